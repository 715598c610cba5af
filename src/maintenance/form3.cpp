#include "form3.h"

Form3::Form3(Form1 *board, QWidget *parent) : QDialog(parent), m_board(board) {}
