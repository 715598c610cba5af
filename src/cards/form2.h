#pragma once
#include "widgets/pronunciationwindow.h"

class Form1;

// The character pronunciation window: shows the card last clicked on the board and plays its recording.
class Form2 : public PronunciationWindow
{
    Q_OBJECT
public:
    explicit Form2(const Form1 &board, QWidget *parent = nullptr);

protected:
    QString soundFile() const override;
};
