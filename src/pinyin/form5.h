#pragma once
#include <QDialog>

// The pinyin chooser: initials, finals, or back to the card board.
class Form5 : public QDialog
{
    Q_OBJECT
public:
    explicit Form5(QWidget *parent = nullptr);
};
