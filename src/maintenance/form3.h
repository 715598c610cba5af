#pragma once
#include <QDialog>

class Form1;

// The maintenance window: the stored characters, adding one by recording it, deleting one
// with its recording, and saving the list, after which the card board reloads it.
class Form3 : public QDialog
{
    Q_OBJECT
public:
    explicit Form3(Form1 *board, QWidget *parent = nullptr);

private:
    Form1 *m_board;
};
