#include "widgets/pronunciationwindow.h"
#include "audio/sounddevice.h"
#include "widgets/look.h"
#include "widgets/songlabel.h"

#include <QLabel>
#include <QPointer>
#include <QShowEvent>
#include <QTimer>

using namespace Qt::StringLiterals;

PronunciationWindow::PronunciationWindow(const Design &design, QWidget *parent)
    : FixedWindow(QString::fromUtf16(design.caption), design.window, parent)
    , Label1(new SongLabel(this))
    , MMControl1(new SoundDevice(this))
    , Timer1(new QTimer(this))
    , Timer2(new QTimer(this))
    , Timer3(new QTimer(this))
{
    Label1->setObjectName(u"Label1"_s);
    Label1->setGeometry(
            Look::twipsRect(design.label.x(), design.label.y(), design.label.width(), design.label.height()));
    Label1->setFont(Look::songFont(design.fontPoints));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setAutoFillBackground(true);
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::Window, Look::cardGreen);
    palette.setColor(QPalette::WindowText, Look::cardText);
    Label1->setPalette(palette);

    MMControl1->setObjectName(u"MMControl1"_s);

    // The schedule counts whole milliseconds from the end of each play.
    for (QTimer *timer : {Timer1, Timer2, Timer3})
        timer->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &PronunciationWindow::Timer1_Timer);
    connect(Timer2, &QTimer::timeout, this, &PronunciationWindow::Timer2_Timer);
    connect(Timer3, &QTimer::timeout, this, &PronunciationWindow::Timer3_Timer);

    // Load.
    MMControl1->setDeviceType(u"Waveaudio"_s);
    m_playCount = 0;
    Timer1->start(500);
}

// False when the window was closed while the sound played: the schedule has ended.
bool PronunciationWindow::PlayOnce(const QString &file)
{
    const QPointer<PronunciationWindow> alive(this);
    MMControl1->setFileName(file);
    MMControl1->setCommand(u"open"_s);
    MMControl1->setWait(true);
    MMControl1->setCommand(u"play"_s); // the window handles its close box meanwhile
    if (!alive)
        return false;
    MMControl1->setCommand(u"close"_s);
    return !m_ended;
}

void PronunciationWindow::Timer1_Timer()
{
    Timer1->stop();
    m_playCount += 1;
    if (m_playCount != 3) {
        if (PlayOnce(soundFile()))
            Timer1->start(1000);
    } else {
        Timer2->start(3000);
    }
}

void PronunciationWindow::Timer2_Timer()
{
    Timer2->stop();
    if (!PlayOnce(soundFile()))
        return;
    if (const QString after = afterSoundFile(); !after.isEmpty() && !PlayOnce(after))
        return;
    Timer3->start(500);
}

void PronunciationWindow::Timer3_Timer()
{
    close();
}

void PronunciationWindow::stopSchedule()
{
    Timer1->stop();
    Timer2->stop();
    Timer3->stop();
}

void PronunciationWindow::done(int result)
{
    m_ended = true;
    stopSchedule();
    // Closed while a sound plays: the play ends at once, and with it the wait inside PlayOnce.
    if (MMControl1->mode() == SoundDevice::Mode::Playing)
        MMControl1->setCommand(u"stop"_s);
    QDialog::done(result);
}

void PronunciationWindow::showEvent(QShowEvent *event)
{
    // The sound device is running by the first play, so that the sound starts with the tick.
    if (!event->spontaneous())
        MMControl1->prepareOutput(soundFile());
    FixedWindow::showEvent(event);
}
