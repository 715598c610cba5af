#pragma once
#include "audio/sounddevice.h"

#include <QString>
#include <QWidget>

class QToolButton;

// The multimedia control: the wave-audio device (SoundDevice, which holds the whole behaviour of
// its properties and commands) with its transport buttons. Its properties, commands, signals and
// test log are the device's; see SoundDevice.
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
    using Mode = SoundDevice::Mode;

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

    void prepareOutput(const QString &path) { m_device->prepareOutput(path); }
    void setResponse(AudioEngine::Response response) { m_device->setResponse(response); }

    Mode mode() const { return m_device->mode(); }
    qint64 length() const { return m_device->length(); }
    const Sound &sound() const { return m_device->sound(); }
    QString saveProblem() const { return m_device->saveProblem(); }
    bool replaceSound(const Sound &sound);

    QToolButton *recordButton() const { return m_record; }
    QToolButton *playButton() const { return m_play; }
    QToolButton *stopButton() const { return m_stop; }

    QSize sizeHint() const override { return {121, 36}; }

    // The device's engine and test log (SoundDevice::setEngineFactory, setLogForTesting).
    using EngineFactory = SoundDevice::EngineFactory;
    static void setEngineFactory(EngineFactory factory) { SoundDevice::setEngineFactory(std::move(factory)); }
    using Log = SoundDevice::Log;
    static void setLogForTesting(Log log) { SoundDevice::setLogForTesting(std::move(log)); }

signals:
    // The device's signals, passed on (SoundDevice).
    void done(int notifyCode);
    void levelChanged(float peak);
    void modeChanged(MMControl::Mode mode);
    void recordingFull();
    void captureUnavailable(const QString &reason);

private:
    void buttonCommand(const QString &command);
    void updateButtons();

    SoundDevice *m_device;
    QToolButton *m_record = nullptr;
    QToolButton *m_play = nullptr;
    QToolButton *m_stop = nullptr;
};
