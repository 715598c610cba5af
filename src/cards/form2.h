#pragma once
#include "widgets/pronunciationwindow.h"

// The character pronunciation window: shows the card clicked on the board and plays its recording.
class Form2 : public PronunciationWindow
{
    Q_OBJECT
public:
    Form2(const QString &character, const QString &soundFile, QWidget *parent = nullptr);

protected:
    QString soundFile() const override { return m_soundFile; }

private:
    const QString m_soundFile;
};
