#pragma once
#include "audio/audioengine.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QTimer;

// The wave-audio device: driven by properties and commands, as the multimedia control drives it,
// with no window of its own (a window that only plays sound keeps one of these).
//
// Setting Command sends that command to the device at once: "open", "play", "record", "stop",
// "save", "close" (any letter case; anything else is ignored). Wait and Notify apply to the next
// command set through Command and are reset to false by it:
//  - With Wait set, the command returns only when it has finished ("play": when the last sample
//    has left the device). A "record" never waits (only stop ends it). While a play waits, the
//    program goes on handling events; a "stop" or "close" sent meanwhile ends the play and the
//    wait, and another "play" or "record" is refused until the wait is over.
//  - With Notify set, the command reports its completion through done(): Successful when it
//    finished, Failure when it could not run, Aborted when a stop ended it (the user's stop of a
//    recording or playback), Superseded when another command interrupted it.
// "open" opens the file named by FileName (a missing or unreadable file opens empty, silently);
// "record" replaces what is open by a new 16-bit mono recording; "save" writes it as a wave file
// to the FileName given before "open" (whole or not at all; an empty recording writes no file);
// "close" ends everything at once and drops a pending completion without reporting it.
// A recording ends by itself, as a stop would end it, when it reaches the longest sound the
// program reads (WaveFile::MaxSeconds): a longer one could never be played, and a recording
// forgotten on would grow without end. Nothing beyond that length is kept.
// No sound device at all: every command is silent and the program goes on.
class SoundDevice : public QObject
{
    Q_OBJECT
public:
    enum NotifyCode { Successful = 1, Superseded = 2, Aborted = 4, Failure = 8 };
    enum class Mode { NotOpen, Stopped, Playing, Recording };
    Q_ENUM(Mode)

    explicit SoundDevice(QObject *parent = nullptr);
    ~SoundDevice() override;

    void setDeviceType(const QString &type);
    QString deviceType() const { return m_deviceType; }
    void setFileName(const QString &path);
    QString fileName() const { return m_fileName; }
    void setWait(bool wait);
    bool wait() const { return m_wait; }
    void setNotify(bool notify);
    bool notify() const { return m_notify; }

    // "open", "play", "record", "stop", "save", "close".
    void setCommand(const QString &command);
    // A transport command, as a control's buttons send it: with Notify as it is now (left set),
    // never waiting, and not written to the log as a Command.
    void transport(const QString &command);

    // Gets the sound device ready to play this file without delay (a window that will play it
    // calls this when it opens). Sends no command and changes no property.
    void prepareOutput(const QString &path);
    // How soon its plays are heard (AudioEngine::Response); Steady unless told. Sends no command
    // and changes no property; the next open takes it up.
    void setResponse(AudioEngine::Response response);

    Mode mode() const { return m_mode; }
    // Frames of the sound that is open (recorded so far while recording).
    qint64 length() const;
    // The sound that is open: the file opened, or the recording made since.
    const Sound &sound() const { return m_sound; }
    // Why the last "save" wrote no file, in the parent's words; empty after a save that did.
    QString saveProblem() const { return m_saveProblem; }
    // Puts another sound in the place of the one that is open (a processed take, say), for the
    // next "play" or "save", and tells soundReplaced(). Refused (false) while nothing is open,
    // playing or recording.
    bool replaceSound(const Sound &sound);

    // The engine each device created afterwards drives: main() installs SDL2's; a device made
    // with none installed (an empty function) drives SDL2 too. Tests and benches install their own.
    using EngineFactory = std::function<std::unique_ptr<AudioEngine>()>;
    static void setEngineFactory(EngineFactory factory);

    // Test seam: a log that receives every property set and command of every device, and of the
    // control that drives one, as "DeviceType=Waveaudio", "FileName=<path>", "Wait=true",
    // "Notify=false", "Command=open", and "Button=record" for a control's transport button the
    // user pressed, in the order they happen.
    using Log = std::function<void(const QString &entry)>;
    static void setLogForTesting(Log log);
    static void log(const QString &entry);

signals:
    // The completion of a command sent with Notify set, or of a recording or playback the
    // user stopped (code Aborted).
    void done(int notifyCode);
    // While recording, about every 30 ms: the peak of the input since the last report,
    // 0 (silence) to 1 (full scale); 0 once more when the recording ends.
    void levelChanged(float peak);
    // The device changed between not open, stopped, playing and recording.
    void modeChanged(SoundDevice::Mode mode);
    // replaceSound() put another sound in place (the mode stays Stopped).
    void soundReplaced();
    // A recording reached the longest sound the program reads and ended by itself; done(Aborted)
    // follows, as for a stop.
    void recordingFull();
    // "record" found no capture device (no microphone, no sound server); nothing was recorded
    // and nothing will be saved. Emitted at each failed attempt; the reason is the system's.
    void captureUnavailable(const QString &reason);

private:
    enum class Result { Done, Failed, Pending, Aborted };

    void send(const QString &command, bool wait, bool notify);
    Result open(bool wait);
    // Ends a play in progress and reports it with code.
    void endPlayback(NotifyCode code);
    Result play(bool wait);
    Result waitForEnd();
    Result record(bool wait);
    Result stop(bool wait);
    void endRecording();
    Result save(bool wait);
    Result close(bool wait);
    bool openOutputFor(const SoundFormat &format);

    void setMode(Mode mode);
    void poll();
    void collectCaptured();
    void finishPending(int code);

    std::unique_ptr<AudioEngine> m_engine;
    QString m_deviceType;
    QString m_fileName;
    QString m_openedFile;
    bool m_wait = false;
    bool m_notify = false;

    Mode m_mode = Mode::NotOpen;
    Sound m_sound;
    qsizetype m_recordingLimit = 0; // bytes a recording may hold
    QString m_saveProblem;
    bool m_outputOpen = false;
    SoundFormat m_outputFormat;
    bool m_pendingNotify = false; // the playback or recording under way reports its end
    bool m_waiting = false;       // a synchronous play waits for its sound to end
    QTimer *m_poll = nullptr;
};
