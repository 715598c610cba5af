#include "widgets/mmcontrol.h"
#include "audio/sdlaudioengine.h"
#include "data/wavefile.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

MMControl::EngineFactory &engineFactory()
{
    static MMControl::EngineFactory factory;
    return factory;
}

MMControl::Log &testLog()
{
    static MMControl::Log log;
    return log;
}

constexpr int PollMs = 30;
// How often a synchronous play looks whether its sound has ended.
constexpr int WaitPollMs = 4;

enum class Shape { Circle, Triangle, Square };

QPixmap drawShape(Shape shape, const QColor &colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    switch (shape) {
    case Shape::Circle: painter.drawEllipse(QRectF(2, 2, 12, 12)); break;
    case Shape::Triangle: painter.drawPolygon(QPolygonF({QPointF(3, 2), QPointF(14, 8), QPointF(3, 14)})); break;
    case Shape::Square: painter.drawRect(QRectF(3, 3, 10, 10)); break;
    }
    return pixmap;
}
}

MMControl::MMControl(QWidget *parent)
    : QWidget(parent)
    , m_engine(engineFactory() ? engineFactory()() : std::make_unique<SdlAudioEngine>())
    , m_poll(new QTimer(this))
{
    m_poll->setInterval(PollMs);
    connect(m_poll, &QTimer::timeout, this, &MMControl::poll);

    struct ButtonSpec
    {
        QToolButton *MMControl::*button;
        const char16_t *command;
        const char16_t *name;
        Shape shape;
        QColor colour;
    };
    static const ButtonSpec buttons[] = {
            {&MMControl::m_record, u"record", u"录音", Shape::Circle, QColor(200, 0, 0)},
            {&MMControl::m_play, u"play", u"播放", Shape::Triangle, QColor(0, 110, 0)},
            {&MMControl::m_stop, u"stop", u"停止", Shape::Square, QColor(40, 40, 40)},
    };
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (const ButtonSpec &entry : buttons) {
        auto *button = new QToolButton(this);
        const QString command = QString::fromUtf16(entry.command);
        button->setObjectName(command);
        button->setAccessibleName(QString::fromUtf16(entry.name));
        button->setIcon(QIcon(drawShape(entry.shape, entry.colour)));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        connect(button, &QToolButton::clicked, this, [this, command] { buttonCommand(command); });
        layout->addWidget(button);
        this->*entry.button = button;
    }
    // Recording shows at a glance: the record button stays down and turns red.
    m_record->setCheckable(true);
    QIcon recording = m_record->icon();
    recording.addPixmap(drawShape(Shape::Circle, Qt::white), QIcon::Disabled, QIcon::On);
    m_record->setIcon(recording);
    m_record->setStyleSheet(u"QToolButton:checked { background-color: rgb(220, 40, 40); }"_s);
    resize(sizeHint());
    updateButtons();
}

MMControl::~MMControl()
{
    m_poll->stop();
    m_engine.reset();
}

void MMControl::setEngineFactory(EngineFactory factory)
{
    engineFactory() = std::move(factory);
}
void MMControl::setLogForTesting(Log log)
{
    testLog() = std::move(log);
}

void MMControl::log(const QString &entry) const
{
    if (testLog())
        testLog()(entry);
}

void MMControl::setDeviceType(const QString &type)
{
    log(u"DeviceType="_s + type);
    m_deviceType = type;
}

QString MMControl::deviceType() const
{
    return m_deviceType;
}

void MMControl::setFileName(const QString &path)
{
    log(u"FileName="_s + path);
    m_fileName = path;
}

QString MMControl::fileName() const
{
    return m_fileName;
}

void MMControl::setWait(bool wait)
{
    log(wait ? u"Wait=true"_s : u"Wait=false"_s);
    m_wait = wait;
}

bool MMControl::wait() const
{
    return m_wait;
}

void MMControl::setNotify(bool notify)
{
    log(notify ? u"Notify=true"_s : u"Notify=false"_s);
    m_notify = notify;
}

bool MMControl::notify() const
{
    return m_notify;
}

void MMControl::setCommand(const QString &command)
{
    log(u"Command="_s + command);
    const bool wait = m_wait;
    const bool notify = m_notify;
    m_wait = false;
    m_notify = false;
    send(command, wait, notify);
}

void MMControl::buttonCommand(const QString &command)
{
    log(u"Button="_s + command);
    send(command, false, m_notify);
}

qint64 MMControl::length() const
{
    return m_sound.isEmpty() ? 0 : m_sound.frames();
}

bool MMControl::replaceSound(const Sound &sound)
{
    if (m_mode != Mode::Stopped)
        return false;
    m_sound = sound;
    updateButtons();
    return true;
}

void MMControl::send(const QString &command, bool wait, bool notify)
{
    struct Entry
    {
        QStringView name;
        Result (MMControl::*run)(bool wait);
    };
    static const Entry commands[] = {
            {u"open", &MMControl::open}, {u"play", &MMControl::play}, {u"record", &MMControl::record},
            {u"stop", &MMControl::stop}, {u"save", &MMControl::save}, {u"close", &MMControl::close},
    };
    const QString name = command.trimmed().toLower();
    const auto entry
            = std::find_if(std::begin(commands), std::end(commands), [&](const Entry &e) { return e.name == name; });
    QPointer<MMControl> alive(this);
    const Result result = entry == std::end(commands) ? Result::Failed : (this->*entry->run)(wait);
    if (!alive)
        return;
    if (result == Result::Pending)
        m_pendingNotify = notify;
    else if (notify)
        emit done(result == Result::Done ? Successful : result == Result::Aborted ? Aborted : Failure);
}

MMControl::Result MMControl::open(bool)
{
    if (m_mode != Mode::NotOpen)
        close(false);
    m_openedFile = m_fileName;
    m_sound = WaveFile::read(m_openedFile);
    if (!m_sound.isEmpty())
        openOutputFor(m_sound.format);
    setMode(Mode::Stopped);
    return Result::Done;
}

void MMControl::prepareOutput(const QString &path)
{
    const Sound sound = WaveFile::read(path);
    if (!sound.isEmpty())
        m_engine->prepareOutput(sound.format);
}

void MMControl::setResponse(AudioEngine::Response response)
{
    m_engine->setResponse(response);
    m_outputOpen = false; // the output for the next sound is opened anew, for this response
}

bool MMControl::openOutputFor(const SoundFormat &format)
{
    if (!m_outputOpen || !(m_outputFormat == format)) {
        m_outputOpen = m_engine->openOutput(format);
        m_outputFormat = format;
    }
    return m_outputOpen;
}

void MMControl::endPlayback(NotifyCode code)
{
    m_engine->stopPlayback();
    m_poll->stop();
    setMode(Mode::Stopped);
    finishPending(code);
}

MMControl::Result MMControl::play(bool wait)
{
    // A synchronous play holds the device until its sound has ended or is stopped.
    if (m_mode == Mode::NotOpen || m_mode == Mode::Recording || m_waiting)
        return Result::Failed;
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
MMControl::Result MMControl::waitForEnd()
{
    QPointer<MMControl> alive(this);
    m_waiting = true;
    QEventLoop loop;
    QTimer look;
    look.setTimerType(Qt::PreciseTimer);
    connect(&look, &QTimer::timeout, &loop, [&] {
        if (!alive || m_mode != Mode::Playing || !m_engine->isPlaying())
            loop.quit();
    });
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

MMControl::Result MMControl::record(bool)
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
    m_recordingLimit = qsizetype(rate) * WaveFile::MaxSeconds * m_sound.format.bytesPerFrame();
    m_sound.data.reserve(m_recordingLimit);
    setMode(Mode::Recording);
    m_poll->start();
    return Result::Pending;
}

MMControl::Result MMControl::stop(bool)
{
    if (m_mode == Mode::Recording) {
        collectCaptured();
        if (m_mode == Mode::Recording)
            endRecording();
    } else if (m_mode == Mode::Playing) {
        endPlayback(Aborted);
    }
    return Result::Done;
}

void MMControl::endRecording()
{
    m_engine->closeCapture();
    m_poll->stop();
    setMode(Mode::Stopped);
    emit levelChanged(0.0f);
    finishPending(Aborted);
}

MMControl::Result MMControl::save(bool)
{
    m_saveProblem.clear();
    if (m_mode == Mode::NotOpen || m_mode == Mode::Recording)
        return Result::Failed;
    return WaveFile::write(m_openedFile, m_sound, {}, &m_saveProblem) ? Result::Done : Result::Failed;
}

MMControl::Result MMControl::close(bool)
{
    const bool wasRecording = m_mode == Mode::Recording;
    m_poll->stop();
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

void MMControl::setMode(Mode mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    updateButtons();
    emit modeChanged(mode);
}

void MMControl::poll()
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

void MMControl::collectCaptured()
{
    const QByteArray chunk = m_engine->takeCaptured();
    if (chunk.isEmpty())
        return;
    const auto *samples = reinterpret_cast<const qint16 *>(chunk.constData());
    const qsizetype count = chunk.size() / 2;
    int peak = 0;
    for (qsizetype i = 0; i < count; ++i)
        peak = std::max(peak, std::abs(int(samples[i])));
    m_sound.data.append(chunk.constData(), std::min(count * 2, m_recordingLimit - m_sound.data.size()));
    emit levelChanged(std::min(1.0f, float(peak) / 32768.0f));
    // Unlike the plain device, which records until stopped, the recording ends at the longest
    // sound the readers take: beyond it the take could never be played.
    if (m_sound.data.size() >= m_recordingLimit) {
        QPointer<MMControl> alive(this);
        emit recordingFull();
        if (alive && m_mode == Mode::Recording)
            endRecording();
    }
}

void MMControl::finishPending(int code)
{
    if (!m_pendingNotify)
        return;
    m_pendingNotify = false;
    emit done(code);
}

void MMControl::updateButtons()
{
    const bool open = m_mode != Mode::NotOpen;
    const bool recording = m_mode == Mode::Recording;
    m_record->setChecked(recording);
    m_record->setEnabled(open && !recording);
    m_play->setEnabled(open && !recording && m_mode != Mode::Playing && !m_sound.isEmpty());
    m_stop->setEnabled(recording || m_mode == Mode::Playing);
}
