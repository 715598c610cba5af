#pragma once
#include "widgets/fixedwindow.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;

// The pinyin chooser: initials, finals, or back to the card board.
class Form5 : public FixedWindow
{
    Q_OBJECT
public:
    explicit Form5(QWidget *parent = nullptr);

    QGroupBox *Frame1 = nullptr;
    // Command1(0) "声母", Command1(1) "韵母", Command1(3) "退出学拼音"; there is no Command1(2).
    QPushButton *Command1(int index) const;

private:
    void Command1_Click(int index);

    QButtonGroup *m_commands = nullptr;
};
