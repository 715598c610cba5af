/*
 * Only hands the parent to QDialog; Label1 stays null here.
 */
#include "pronunciationwindow.h"

PronunciationWindow::PronunciationWindow(QWidget *parent) : QDialog(parent) {}
