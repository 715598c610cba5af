#pragma once
#include <QDialog>

class QLabel;
class QTimer;
class MMControl;

// Shows one character or pinyin part large and plays its recording three times:
// 500 ms after opening, 1000 ms after the first play, 4000 ms after the second,
// and closes itself 500 ms after the third.
class PronunciationWindow : public QDialog
{
    Q_OBJECT
public:
    QLabel *Label1 = nullptr;

protected:
    PronunciationWindow(QWidget *parent);
    // The file to play, asked for at each play.
    virtual QString soundFile() const = 0;
};
