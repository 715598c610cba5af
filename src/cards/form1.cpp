#include "form1.h"

Form1::Form1(QWidget *parent) : QDialog(parent) {}
void Form1::Init_Me() {}
QPushButton *Form1::Command1(int) const { return nullptr; }
