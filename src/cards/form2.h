#pragma once
#include "widgets/pronunciationwindow.h"

// The character pronunciation window: shows the card clicked on the board and plays its recording.
// In child mode the board hands it the character's word in the parent's voice (小猫 for 猫) as
// well, played once after the three plays of the character.
class Form2 : public PronunciationWindow
{
    Q_OBJECT
public:
    Form2(const QString &character, const QString &soundFile, QWidget *parent = nullptr, const QString &wordFile = {});

protected:
    QString soundFile() const override { return m_soundFile; }
    QString afterSoundFile() const override { return m_wordFile; }

private:
    const QString m_soundFile;
    const QString m_wordFile;
};
