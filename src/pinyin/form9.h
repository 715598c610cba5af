#pragma once
#include "widgets/pronunciationwindow.h"

// The pinyin pronunciation window; its opener sets Label1's text and Filename before showing it.
class Form9 : public PronunciationWindow
{
    Q_OBJECT
public:
    explicit Form9(QWidget *parent = nullptr);
    QString Filename;

protected:
    QString soundFile() const override { return Filename; }
};
