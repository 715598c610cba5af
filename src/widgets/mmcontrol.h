#pragma once
#include "audio/sounddevice.h"

#include <QString>
#include <QWidget>

class QToolButton;

// The multimedia control: its properties (DeviceType, FileName, Wait, Notify), its Command and
// completion notification, sent to and reported by its wave-audio device (SoundDevice, which holds
// their whole behaviour), and its transport buttons. What a window needs of the device beyond
// these (its mode, the sound recorded, the input level) it asks device() for.
//
// Visible on a window, the control offers record, play and stop buttons (121 × 36 pixels). The
// buttons send their commands with the Notify currently set (they leave it set) and never wait.
// They follow the mode: record while open and not recording, play while there is something to
// play, stop while playing or recording; while recording the record button stays down in red.
// The buttons carry no tool tips of their own, so the control's tool tip shows wherever the
// pointer rests on it; their names are given to accessibility tools instead.
class MMControl : public QWidget
{
    Q_OBJECT
public:
    using NotifyCode = SoundDevice::NotifyCode;
    using enum SoundDevice::NotifyCode;

    explicit MMControl(QWidget *parent = nullptr);
    ~MMControl() override;

    void setDeviceType(const QString &type) { m_device->setDeviceType(type); }
    QString deviceType() const { return m_device->deviceType(); }
    void setFileName(const QString &path) { m_device->setFileName(path); }
    QString fileName() const { return m_device->fileName(); }
    void setWait(bool wait) { m_device->setWait(wait); }
    bool wait() const { return m_device->wait(); }
    void setNotify(bool notify) { m_device->setNotify(notify); }
    bool notify() const { return m_device->notify(); }

    // "open", "play", "record", "stop", "save", "close".
    void setCommand(const QString &command) { m_device->setCommand(command); }

    // The wave-audio device the control drives; the control owns it.
    SoundDevice *device() const { return m_device; }

    QToolButton *recordButton() const { return m_record; }
    QToolButton *playButton() const { return m_play; }
    QToolButton *stopButton() const { return m_stop; }

    QSize sizeHint() const override { return {121, 36}; }

    // The test log of the control's properties, commands and buttons (SoundDevice::setLogForTesting).
    using Log = SoundDevice::Log;
    static void setLogForTesting(Log log) { SoundDevice::setLogForTesting(std::move(log)); }

signals:
    // The completion notification (SoundDevice::done).
    void done(int notifyCode);

private:
    void buttonCommand(const QString &command);
    void updateButtons();

    SoundDevice *m_device;
    QToolButton *m_record = nullptr;
    QToolButton *m_play = nullptr;
    QToolButton *m_stop = nullptr;
};
