/*
 * Builds a Form9 by passing the parent to PronunciationWindow, with nothing added.
 */
#include "form9.h"

Form9::Form9(QWidget *parent) : PronunciationWindow(parent) {}
