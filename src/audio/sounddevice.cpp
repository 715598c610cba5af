/*
 * Runs a sound device by text commands (open, play, record, stop, save, close) on an AudioEngine,
 * which is SdlAudioEngine unless a test factory supplies another, and tracks a mode of NotOpen,
 * Stopped, Playing or Recording. Commands arrive through setCommand() or transport() and are
 * matched by send(), which either reports done() at once or, for an asynchronous play or a
 * recording, keeps the notify wish until poll() or a stop finishes the command. A synchronous play
 * runs a nested event loop until its sound ends. Recording drains the engine's 16-bit mono capture
 * every poll, reports its peak level and stops itself at WaveFile::MaxSeconds.
 */
#include "audio/sounddevice.h"
#include "audio/sdlaudioengine.h"
#include "data/wavefile.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// Empty unless a test set it; an empty factory makes the constructor build an SdlAudioEngine.
SoundDevice::EngineFactory &engineFactory()
{
    static SoundDevice::EngineFactory factory;
    return factory;
}

// Empty by default, and log() then writes nothing.
SoundDevice::Log &testLog()
{
    static SoundDevice::Log log;
    return log;
}

// Pace of the timer that ends asynchronous plays and drains the capture buffer while recording.
constexpr int PollMs = 30;
// How often a synchronous play looks whether its sound has ended.
constexpr int WaitPollMs = 4;
}

// The engine is chosen here once, so a factory set later only affects devices made after it.
SoundDevice::SoundDevice(QObject *parent)
    : QObject(parent)
    , m_engine(engineFactory() ? engineFactory()() : std::make_unique<SdlAudioEngine>())
    , m_poll(new QTimer(this))
{
    m_poll->setInterval(PollMs);
    connect(m_poll, &QTimer::timeout, this, &SoundDevice::poll);
}

// Releasing the engine here closes its capture and output before the QObject children are
// destroyed.
SoundDevice::~SoundDevice()
{
    m_poll->stop();
    m_engine.reset();
}

void SoundDevice::setEngineFactory(EngineFactory factory)
{
    engineFactory() = std::move(factory);
}
void SoundDevice::setLogForTesting(Log log)
{
    testLog() = std::move(log);
}

void SoundDevice::log(const QString &entry)
{
    if (testLog())
        testLog()(entry);
}

void SoundDevice::setDeviceType(const QString &type)
{
    log(u"DeviceType="_s + type);
    m_deviceType = type;
}

void SoundDevice::setFileName(const QString &path)
{
    log(u"FileName="_s + path);
    m_fileName = path;
}

void SoundDevice::setWait(bool wait)
{
    log(wait ? u"Wait=true"_s : u"Wait=false"_s);
    m_wait = wait;
}

void SoundDevice::setNotify(bool notify)
{
    log(notify ? u"Notify=true"_s : u"Notify=false"_s);
    m_notify = notify;
}

// Wait and notify hold for this one command only: they are cleared before send(), so a command
// sent meanwhile (a stop from the nested loop of a waiting play) starts with both false.
void SoundDevice::setCommand(const QString &command)
{
    log(u"Command="_s + command);
    const bool wait = m_wait;
    const bool notify = m_notify;
    m_wait = false;
    m_notify = false;
    send(command, wait, notify);
}

// Never waits, and leaves m_notify as it is, unlike setCommand().
void SoundDevice::transport(const QString &command)
{
    send(command, false, m_notify);
}

// In frames; 0 when nothing is loaded.
qint64 SoundDevice::length() const
{
    return m_sound.isEmpty() ? 0 : m_sound.frames();
}

// Refused while playing, recording or not open, so a sound in use is never swapped.
bool SoundDevice::replaceSound(const Sound &sound)
{
    if (m_mode != Mode::Stopped)
        return false;
    m_sound = sound;
    emit soundReplaced();
    return true;
}

void SoundDevice::send(const QString &command, bool wait, bool notify)
{
    struct Entry
    {
        QStringView name;
        Result (SoundDevice::*run)(bool wait);
    };
    static const Entry commands[] = {
            {u"open", &SoundDevice::open}, {u"play", &SoundDevice::play}, {u"record", &SoundDevice::record},
            {u"stop", &SoundDevice::stop}, {u"save", &SoundDevice::save}, {u"close", &SoundDevice::close},
    };
    // Trimmed and lowered, so " Play " runs play(); any name not in the table gives Failed.
    const QString name = command.trimmed().toLower();
    const auto entry
            = std::find_if(std::begin(commands), std::end(commands), [&](const Entry &e) { return e.name == name; });
    // A waiting play lets events run, and one of them may delete this device; then nothing more is
    // touched.
    QPointer<SoundDevice> alive(this);
    const Result result = entry == std::end(commands) ? Result::Failed : (this->*entry->run)(wait);
    if (!alive)
        return;
    // A pending command keeps its notify wish for finishPending(); any other result is told at
    // once, Done as Successful and Failed as Failure.
    if (result == Result::Pending)
        m_pendingNotify = notify;
    else if (notify)
        emit done(result == Result::Done ? Successful : result == Result::Aborted ? Aborted : Failure);
}

// An unreadable file still leaves the device Stopped with an empty sound, on which play() then
// fails.
SoundDevice::Result SoundDevice::open(bool)
{
    if (m_mode != Mode::NotOpen)
        close(false);
    m_openedFile = m_fileName;
    m_sound = WaveFile::read(m_openedFile);
    // Opening the output now spares the first play the wait for a device.
    if (!m_sound.isEmpty())
        openOutputFor(m_sound.format);
    setMode(Mode::Stopped);
    return Result::Done;
}

void SoundDevice::prepareOutput(const QString &path)
{
    const Sound sound = WaveFile::read(path);
    if (!sound.isEmpty())
        m_engine->prepareOutput(sound.format);
}

void SoundDevice::setResponse(AudioEngine::Response response)
{
    m_engine->setResponse(response);
    m_outputOpen = false; // the output for the next sound is opened anew, for this response
}

// Reopens only when nothing is open or the format changed; a failed open leaves m_outputOpen
// false, so the next call tries again.
bool SoundDevice::openOutputFor(const SoundFormat &format)
{
    if (!m_outputOpen || !(m_outputFormat == format)) {
        m_outputOpen = m_engine->openOutput(format);
        m_outputFormat = format;
    }
    return m_outputOpen;
}

void SoundDevice::endPlayback(NotifyCode code)
{
    m_engine->stopPlayback();
    m_poll->stop();
    setMode(Mode::Stopped);
    finishPending(code);
}

// m_waiting refuses a play sent from inside the nested loop of a synchronous play.
SoundDevice::Result SoundDevice::play(bool wait)
{
    // A synchronous play holds the device until its sound has ended or is stopped.
    if (m_mode == Mode::NotOpen || m_mode == Mode::Recording || m_waiting)
        return Result::Failed;
    // The earlier pending play is told Superseded before this one replaces it.
    if (m_mode == Mode::Playing)
        endPlayback(Superseded);
    if (m_sound.isEmpty() || !openOutputFor(m_sound.format) || !m_engine->startPlayback(m_sound))
        return Result::Failed;
    setMode(Mode::Playing);
    if (!wait) {
        m_poll->start();
        return Result::Pending;
    }
    return waitForEnd();
}

// Returns when the sound has ended, or when a stop or close sent meanwhile ended it. The window
// keeps handling its events (its close box above all) while the sound plays. Why, where the plain
// device froze the program for the length of the sound: a window then answered nothing, not even
// its close box, for seconds on end.
SoundDevice::Result SoundDevice::waitForEnd()
{
    QPointer<SoundDevice> alive(this);
    m_waiting = true;
    QEventLoop loop;
    QTimer look;
    look.setTimerType(Qt::PreciseTimer);
    // Ends the loop when the device is gone, a stop or close changed the mode, or the engine
    // finished the sound.
    connect(&look, &QTimer::timeout, &loop, [&] {
        if (!alive || m_mode != Mode::Playing || !m_engine->isPlaying())
            loop.quit();
    });
    // A 4 ms precise timer notices the end within about 4 ms, far sooner than the 30 ms poll.
    look.start(WaitPollMs);
    loop.exec();
    if (!alive)
        return Result::Aborted;
    m_waiting = false;
    if (m_mode != Mode::Playing)
        return Result::Aborted;
    setMode(Mode::Stopped);
    return Result::Done;
}

SoundDevice::Result SoundDevice::record(bool)
{
    if (m_mode == Mode::NotOpen || m_mode == Mode::Recording || m_waiting)
        return Result::Failed;
    if (m_mode == Mode::Playing)
        endPlayback(Superseded);
    QString reason;
    if (!m_engine->openCapture(&reason)) {
        emit captureUnavailable(reason);
        return Result::Failed;
    }
    const int rate = m_engine->captureRate();
    m_sound = Sound{{SampleKind::S16, rate, 1}, {}};
    // Bytes for the longest take: at 44100 Hz each second of 16-bit mono adds 88200 bytes.
    m_recordingLimit = qsizetype(rate) * WaveFile::MaxSeconds * m_sound.format.bytesPerFrame();
    // Reserving the whole take keeps appends from reallocating while recording.
    m_sound.data.reserve(m_recordingLimit);
    setMode(Mode::Recording);
    m_poll->start();
    return Result::Pending;
}

SoundDevice::Result SoundDevice::stop(bool)
{
    // The last captured samples are kept first; collectCaptured() may itself end a full recording,
    // hence the second check.
    if (m_mode == Mode::Recording) {
        collectCaptured();
        if (m_mode == Mode::Recording)
            endRecording();
    } else if (m_mode == Mode::Playing) {
        endPlayback(Aborted);
    }
    return Result::Done;
}

void SoundDevice::endRecording()
{
    m_engine->closeCapture();
    m_poll->stop();
    setMode(Mode::Stopped);
    emit levelChanged(0.0f);
    finishPending(Aborted);
}

SoundDevice::Result SoundDevice::save(bool)
{
    m_saveProblem.clear();
    if (m_mode == Mode::NotOpen || m_mode == Mode::Recording)
        return Result::Failed;
    // On failure the reason stays in m_saveProblem; it is cleared first so an earlier reason never
    // lingers.
    return WaveFile::write(m_openedFile, m_sound, {}, &m_saveProblem) ? Result::Done : Result::Failed;
}

SoundDevice::Result SoundDevice::close(bool)
{
    const bool wasRecording = m_mode == Mode::Recording;
    m_poll->stop();
    // Cleared first, so a command pending at close never reports done().
    m_pendingNotify = false;
    m_engine->closeCapture();
    m_engine->stopPlayback();
    m_engine->closeOutput();
    m_outputOpen = false;
    m_sound = {};
    m_openedFile.clear();
    setMode(Mode::NotOpen);
    if (wasRecording)
        emit levelChanged(0.0f);
    return Result::Done;
}

void SoundDevice::setMode(Mode mode)
{
    // Emits only on a real change, so setting the same mode twice is silent.
    if (m_mode == mode)
        return;
    m_mode = mode;
    emit modeChanged(mode);
}

// Drains the capture while recording, ends a play whose sound is over, and stops the timer in any
// other mode.
void SoundDevice::poll()
{
    if (m_mode == Mode::Recording) {
        collectCaptured();
    } else if (m_mode == Mode::Playing && !m_engine->isPlaying()) {
        m_poll->stop();
        setMode(Mode::Stopped);
        finishPending(Successful);
    } else if (m_mode != Mode::Playing) {
        m_poll->stop();
    }
}

void SoundDevice::collectCaptured()
{
    const QByteArray chunk = m_engine->takeCaptured();
    if (chunk.isEmpty())
        return;
    const auto *samples = reinterpret_cast<const qint16 *>(chunk.constData());
    // Whole 16-bit samples only; an odd last byte is not read.
    const qsizetype count = chunk.size() / 2;
    int peak = 0;
    for (qsizetype i = 0; i < count; ++i)
        peak = std::max(peak, std::abs(int(samples[i])));
    // Clipped to the limit: with 100 bytes left and a 300-byte chunk, only 100 bytes are appended,
    // though the peak counts the whole chunk.
    m_sound.data.append(chunk.constData(), std::min(count * 2, m_recordingLimit - m_sound.data.size()));
    // abs(-32768) gives exactly 1.0; the min keeps the level at most 1.
    emit levelChanged(std::min(1.0f, float(peak) / 32768.0f));
    // Unlike the plain device, which records until stopped, the recording ends at the longest
    // sound the readers take: beyond it the take could never be played.
    if (m_sound.data.size() >= m_recordingLimit) {
        // A handler of recordingFull() may delete this device or stop the recording itself.
        QPointer<SoundDevice> alive(this);
        emit recordingFull();
        if (alive && m_mode == Mode::Recording)
            endRecording();
    }
}

// Reports a pending command once; later calls do nothing until another command is pending.
void SoundDevice::finishPending(int code)
{
    if (!m_pendingNotify)
        return;
    m_pendingNotify = false;
    emit done(code);
}
