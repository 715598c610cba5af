#pragma once
#include "widgets/pronunciationwindow.h"

// The pinyin pronunciation window: shows an initial or a final and plays its prepared recording.
class Form9 : public PronunciationWindow
{
    Q_OBJECT
public:
    Form9(const QString &syllable, const QString &filename, QWidget *parent = nullptr);
    const QString Filename;

protected:
    QString soundFile() const override { return Filename; }
};
