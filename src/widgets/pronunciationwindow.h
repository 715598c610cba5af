#pragma once
#include "widgets/fixedwindow.h"
#include <QRect>

class QLabel;
class QTimer;
class SoundDevice;

// Shows one character or pinyin part large and plays its recording three times:
// 500 ms after opening, 1000 ms after the first play, 4000 ms after the second,
// and closes itself 500 ms after the third. Esc does nothing; the close box ends the
// schedule at once.
class PronunciationWindow : public FixedWindow
{
    Q_OBJECT
public:
    QLabel *Label1 = nullptr;
    SoundDevice *MMControl1 = nullptr; // the window's wave-audio device, with no control shown
    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;
    QTimer *Timer3 = nullptr;

    // Ticks of Timer1 since the window was made.
    qint16 PlayCount() const { return m_playCount; }

    void done(int result) override;

    // A variant's look: caption, client area and Label1 in twips, Label1's size in points.
    struct Design
    {
        const char16_t *caption;
        QRect window;
        QRect label;
        qreal fontPoints;
    };

protected:
    PronunciationWindow(const Design &design, QWidget *parent);
    // The file to play, asked for at each play.
    virtual QString soundFile() const = 0;
    // A file played once right after the third play, before the window closes; none by default.
    virtual QString afterSoundFile() const { return {}; }

    void showEvent(QShowEvent *event) override;

private:
    bool PlayOnce(const QString &file);
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    void stopSchedule();

    qint16 m_playCount = 0;
    bool m_ended = false; // closed: no timer starts again
};
