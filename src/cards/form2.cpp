#include "form2.h"
#include "form1.h"

Form2::Form2(const Form1 &board, QWidget *parent) : PronunciationWindow(parent) { Q_UNUSED(board); }
QString Form2::soundFile() const { return {}; }
