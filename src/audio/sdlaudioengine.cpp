#include "audio/sdlaudioengine.h"
#include "audio/audiodevicethread.h"
#include "data/lazylibrary.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <mutex>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

// One open output device and what its callback plays: silence, or the sound handed over.
struct SdlAudioEngine::Output
{
    SDL_AudioDeviceID device = 0;
    SoundFormat format;
    AudioEngine::Response response = AudioEngine::Response::Steady;
    std::uint8_t silence = 0;
    std::int64_t bufferNs = 0; // one device period

    std::mutex lock; // the sound and the position, between the callback and startPlayback
    QByteArray sound;
    qsizetype position = 0;
    std::atomic<qsizetype> left{0}; // bytes of the sound not yet handed to the device
    std::atomic<std::int64_t> firstHandedNs{0};
    std::atomic<std::int64_t> lastHandedNs{0};
    std::atomic<std::int64_t> fedNs{0}; // the callback's last turn (from the device's open on)

    AudioDeviceThread::Clock::time_point heldUntil; // the device thread's, while held
};

// One open capture device and what it captured since the last take.
struct SdlAudioEngine::Capture
{
    SDL_AudioDeviceID device = 0;
    std::mutex lock;
    QByteArray samples;
};

namespace {

// SDL2, opened by the first engine that starts, on the device thread.
struct Sdl
{
#ifdef Q_OS_WIN
    LazyLibrary library{u"SDL2"_s, 0};
#else
    LazyLibrary library{u"SDL2-2.0"_s, 0};
#endif
    LAZY_FUNCTION(library, SDL_SetHint);
    LAZY_FUNCTION(library, SDL_InitSubSystem);
    LAZY_FUNCTION(library, SDL_GetError);
    LAZY_FUNCTION(library, SDL_OpenAudioDevice);
    LAZY_FUNCTION(library, SDL_PauseAudioDevice);
    LAZY_FUNCTION(library, SDL_CloseAudioDevice);
};

// Every call but the first comes after start() has found the library usable.
Sdl &sdl()
{
    static Sdl library;
    return library;
}

using Output = SdlAudioEngine::Output;
using Capture = SdlAudioEngine::Capture;

SDL_AudioFormat sdlFormat(SampleKind kind)
{
    switch (kind) {
    case SampleKind::U8: return AUDIO_U8;
    case SampleKind::S8: return AUDIO_S8;
    case SampleKind::S16: return AUDIO_S16SYS;
    case SampleKind::S32: return AUDIO_S32SYS;
    case SampleKind::F32: return AUDIO_F32SYS;
    }
    return AUDIO_S16SYS;
}

// Tells standard error once per run that the program goes on without sound (on the device
// thread, where SDL keeps its error text).
void tellNoSound(const char *what, const QString &why)
{
    static bool told = false;
    if (told)
        return;
    told = true;
    std::fprintf(stderr, "tolvani: no sound device (%s: %s); going on without sound\n", what, qPrintable(why));
}

QString sdlError()
{
    return QString::fromUtf8(sdl().SDL_GetError());
}

constexpr std::int64_t Ms = 1000000;

std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(AudioEngine::Clock::now().time_since_epoch()).count();
}

// Covers the pronunciation window's longest pause between plays (4 s).
std::atomic<std::chrono::milliseconds::rep> holdMs{5000};

// The device period: a power of two in frames, about 12 ms. A play on a running device waits
// about one period for its first sample.
Uint16 periodFrames(int rate)
{
    Uint16 frames = 64;
    while (frames < 4096 && frames * 2 <= rate / 80)
        frames *= 2;
    return frames;
}

// The sound server's buffer for an output stream. SDL asks PulseAudio for one device period
// (the stream's target length is SDL's buffer), and any stall of SDL's audio thread or of the
// server's longer than that is a hole in the sound: 5-30 ms holes idle, up to 70 ms with both
// cores busy. libpulse takes the target length from PULSE_LATENCY_MSEC when that is set, so it
// is set while an output device opens (on the device thread), unless the user set it already.
// A play waits behind what the buffer holds, so the two responses differ. Steady: 150 ms kept
// every play whole even with other builds loading the machine (load average above 20, where 45
// and 60 ms left a hole now and then), and a click in the game was heard 110 ms later. Quick:
// at 40 ms a click is heard after 31-33 ms (median), but the game's bench found one hole in 100
// answers (idle and busy alike) and a steady tone two holes in nine plays with both cores busy;
// 30 ms left holes of up to 15 ms idle, and 60 ms was no wholer but up to 70 ms late.
int serverBufferMs(AudioEngine::Response response)
{
    return response == AudioEngine::Response::Quick ? 40 : 150;
}

class ServerBuffer
{
public:
    explicit ServerBuffer(AudioEngine::Response response)
        : m_set(!qEnvironmentVariableIsSet(Name))
    {
        if (m_set)
            qputenv(Name, QByteArray::number(serverBufferMs(response)));
    }
    ~ServerBuffer()
    {
        if (m_set)
            qunsetenv(Name);
    }
    ServerBuffer(const ServerBuffer &) = delete;
    ServerBuffer &operator=(const ServerBuffer &) = delete;

private:
    static constexpr const char *Name = "PULSE_LATENCY_MSEC";
    const bool m_set;
};

// A device whose callback has not run for this long is dead: its sound server stopped answering
// (SDL's audio thread waits in libpulse for as long as the server does). The callback runs every
// period (about 12 ms) for as long as the device is open, silence or not, and SDL goes on calling
// it at that pace when the server goes away for good; 70 ms was the longest stall seen with both
// cores busy.
constexpr std::int64_t StallNs = 1500 * Ms;

bool stalled(const Output &out)
{
    return nowNs() - out.fedNs.load(std::memory_order_relaxed) > StallNs;
}

void feed(void *user, std::uint8_t *stream, int length)
{
    auto *out = static_cast<Output *>(user);
    out->fedNs.store(nowNs(), std::memory_order_relaxed);
    qsizetype n = 0;
    {
        std::lock_guard lock(out->lock);
        n = std::clamp<qsizetype>(out->sound.size() - out->position, 0, length);
        if (n > 0) {
            std::memcpy(stream, out->sound.constData() + out->position, size_t(n));
            const std::int64_t now = nowNs();
            if (out->position == 0)
                out->firstHandedNs.store(now, std::memory_order_relaxed);
            out->lastHandedNs.store(now, std::memory_order_relaxed);
            out->position += n;
            out->left.store(out->sound.size() - out->position, std::memory_order_release);
        }
    }
    if (n < length)
        std::memset(stream + n, out->silence, size_t(length - n));
}

void capture(void *user, std::uint8_t *stream, int length)
{
    auto *in = static_cast<Capture *>(user);
    std::lock_guard lock(in->lock);
    in->samples.append(reinterpret_cast<const char *>(stream), length);
}

// The closed output devices still open. Any thread takes one back or holds one; only the device
// thread opens and closes them.
struct HeldOutputs
{
    std::mutex lock;
    std::vector<std::shared_ptr<Output>> devices; // with their heldUntil
};

// Never destroyed: the device thread releases the last held devices while the program exits,
// after the statics made later than the thread are gone.
HeldOutputs &held()
{
    static HeldOutputs &outputs = *new HeldOutputs;
    return outputs;
}

void closeDevice(const std::shared_ptr<Output> &out)
{
    sdl().SDL_CloseAudioDevice(out->device);
}

std::shared_ptr<Output> openDevice(const SoundFormat &format, AudioEngine::Response response)
{
    auto out = std::make_shared<Output>();
    SDL_AudioSpec wanted{};
    wanted.freq = format.rate;
    wanted.format = sdlFormat(format.kind);
    wanted.channels = Uint8(format.channels);
    wanted.samples = periodFrames(format.rate);
    wanted.callback = &feed;
    wanted.userdata = out.get();
    out->fedNs.store(nowNs(), std::memory_order_relaxed);
    SDL_AudioSpec obtained{};
    const ServerBuffer buffer(response);
    // No changes allowed: SDL converts to whatever the device really takes.
    out->device = sdl().SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (out->device == 0) {
        tellNoSound("playback", sdlError());
        return {};
    }
    out->format = format;
    out->response = response;
    out->silence = obtained.silence;
    out->bufferNs = std::int64_t(obtained.samples) * 1000000000 / std::max(1, obtained.freq);
    sdl().SDL_PauseAudioDevice(out->device, 0); // silence until a sound is handed over
    return out;
}

// The capture device, its rate, and why there is none.
using OpenedCapture = std::tuple<std::shared_ptr<Capture>, int, QString>;

OpenedCapture openCaptureDevice()
{
    auto in = std::make_shared<Capture>();
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    wanted.callback = &capture;
    wanted.userdata = in.get();
    SDL_AudioSpec obtained{};
    in->device = sdl().SDL_OpenAudioDevice(nullptr, 1, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (in->device == 0)
        return {nullptr, 44100, sdlError()};
    sdl().SDL_PauseAudioDevice(in->device, 0);
    return {in, obtained.freq, QString()};
}

std::shared_ptr<Output> takeHeld(const SoundFormat &format, AudioEngine::Response response)
{
    std::lock_guard lock(held().lock);
    auto &devices = held().devices;
    // A dead device stays held until its release: it would play nothing.
    const auto found = std::find_if(devices.begin(), devices.end(), [&](const auto &out) {
        return out->format == format && out->response == response && !stalled(*out);
    });
    if (found == devices.end())
        return {};
    std::shared_ptr<Output> out = std::move(*found);
    devices.erase(found);
    return out;
}

// On the device thread, when the hold time of a device has run out.
void releaseIfDue(const std::shared_ptr<Output> &out)
{
    {
        std::lock_guard lock(held().lock);
        auto &devices = held().devices;
        const auto found = std::find(devices.begin(), devices.end(), out);
        if (found == devices.end()
            || (out->heldUntil > AudioDeviceThread::Clock::now() && !AudioDeviceThread::instance().ending()))
            return; // taken back meanwhile (and perhaps held again, for longer)
        devices.erase(found);
    }
    closeDevice(out);
}

void hold(std::shared_ptr<Output> out)
{
    const auto until = AudioDeviceThread::Clock::now() + SdlAudioEngine::holdTime();
    {
        std::lock_guard lock(held().lock);
        out->heldUntil = until;
        held().devices.push_back(out);
    }
    AudioDeviceThread::instance().postAt(until, [out = std::move(out)] { releaseIfDue(out); });
}

}

SdlAudioEngine::SdlAudioEngine() = default;

SdlAudioEngine::~SdlAudioEngine()
{
    closeCapture();
    closeOutput();
}

std::chrono::milliseconds SdlAudioEngine::holdTime()
{
    return std::chrono::milliseconds(holdMs.load());
}

void SdlAudioEngine::setHoldTimeForTesting(std::chrono::milliseconds time)
{
    holdMs = time.count();
}

int SdlAudioEngine::heldOutputs()
{
    std::lock_guard lock(held().lock);
    return int(held().devices.size());
}

void SdlAudioEngine::releaseHeldOutputs()
{
    std::vector<std::shared_ptr<Output>> devices;
    {
        std::lock_guard lock(held().lock);
        devices = std::exchange(held().devices, {});
    }
    AudioDeviceThread::instance().call([&devices] {
        for (const auto &out : devices)
            closeDevice(out);
    });
}

bool SdlAudioEngine::openLibrary()
{
    return sdl().library.usable();
}

bool SdlAudioEngine::start()
{
    // Once per run, on the device thread. A sound server that does not answer holds SDL's start
    // (its PulseAudio driver connects to the server): until it comes, there is no sound.
    static const std::shared_future<bool> started = [] {
        auto task = std::make_shared<std::packaged_task<bool()>>([] {
            if (!sdl().library.usable()) { // no SDL2 here: no sound, the rest goes on
                tellNoSound("SDL2", sdl().library.problem());
                return false;
            }
            sdl().SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
            sdl().SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Tolvani");
            if (sdl().SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                tellNoSound("SDL audio", sdlError());
                return false;
            }
            return true;
        });
        std::shared_future<bool> result = task->get_future().share();
        AudioDeviceThread::instance().post([task] { (*task)(); });
        return result;
    }();
    const auto wait
            = AudioDeviceThread::instance().stuck() ? std::chrono::milliseconds(0) : AudioDeviceThread::CallWait;
    return started.wait_for(wait) == std::future_status::ready && started.get();
}

void SdlAudioEngine::prepareOutput(const SoundFormat &format)
{
    if (!start())
        return;
    AudioDeviceThread::instance().post([format, response = m_response] {
        std::shared_ptr<Output> out = takeHeld(format, response);
        if (!out)
            out = openDevice(format, response);
        if (out)
            hold(std::move(out)); // for a full hold time from now
    });
}

bool SdlAudioEngine::openOutput(const SoundFormat &format)
{
    closeOutput();
    if (!start())
        return false;
    // A held device is taken back here, without a turn of the device thread; a device being
    // prepared is held by the time a call to the thread comes back.
    m_output = takeHeld(format, m_response);
    if (!m_output) {
        const auto open = [format, response = m_response] {
            std::shared_ptr<Output> out = takeHeld(format, response);
            return out ? out : openDevice(format, response);
        };
        const auto holdLate = [](std::shared_ptr<Output> late) {
            if (late)
                hold(std::move(late));
        };
        m_output = AudioDeviceThread::instance().callFor(open, holdLate).value_or(nullptr);
    }
    return m_output != nullptr;
}

void SdlAudioEngine::closeOutput()
{
    if (!m_output)
        return;
    stopPlayback();
    m_firstHandedNs = m_output->firstHandedNs.load(std::memory_order_relaxed);
    hold(std::exchange(m_output, {}));
}

bool SdlAudioEngine::startPlayback(const Sound &sound)
{
    if (!m_output)
        return false;
    QByteArray previous;
    {
        std::lock_guard lock(m_output->lock);
        previous = std::exchange(m_output->sound, sound.data);
        m_output->position = 0;
        m_output->firstHandedNs.store(0, std::memory_order_relaxed);
        m_output->lastHandedNs.store(0, std::memory_order_relaxed);
        m_output->left.store(sound.data.size(), std::memory_order_release);
    }
    m_playingBytes = sound.data.size();
    m_durationNs = sound.frames() * 1000000000 / std::max(1, sound.format.rate);
    return true;
}

std::int64_t SdlAudioEngine::endNs() const
{
    // The device may take several buffers ahead of time, so the last hand-over alone does not
    // tell the end: the sound lasts its duration from its first sample on, and its last sample
    // leaves the device one buffer after it was handed over.
    const std::int64_t first = m_output->firstHandedNs.load(std::memory_order_relaxed);
    const std::int64_t last = m_output->lastHandedNs.load(std::memory_order_relaxed);
    return std::max(first + m_durationNs, last) + m_output->bufferNs;
}

bool SdlAudioEngine::isPlaying() const
{
    if (!m_output || m_playingBytes == 0)
        return false;
    if (stalled(*m_output))
        return false; // the device died: its sound has ended, unheard
    if (m_output->left.load(std::memory_order_acquire) > 0)
        return true;
    return nowNs() < endNs();
}

void SdlAudioEngine::stopPlayback()
{
    if (!m_output)
        return;
    QByteArray previous;
    {
        std::lock_guard lock(m_output->lock);
        previous = std::exchange(m_output->sound, {});
        m_output->position = 0;
        m_output->left.store(0, std::memory_order_release);
    }
    m_playingBytes = 0;
}

SdlAudioEngine::Clock::time_point SdlAudioEngine::firstSampleHandedAt() const
{
    const std::int64_t ns = m_output ? m_output->firstHandedNs.load() : m_firstHandedNs;
    return Clock::time_point(std::chrono::nanoseconds(ns));
}

bool SdlAudioEngine::openCapture(QString *reason)
{
    closeCapture();
    // A reason for the log, in the sound system's own English as SDL's are.
    const OpenedCapture noAnswer(nullptr, 44100, u"the sound server does not answer"_s);
    QString why;
    if (start()) {
        const auto dropLate = [](OpenedCapture late) {
            if (const auto &in = std::get<0>(late))
                sdl().SDL_CloseAudioDevice(in->device);
        };
        std::tie(m_capture, m_captureRate, why)
                = AudioDeviceThread::instance().callFor(&openCaptureDevice, dropLate).value_or(noAnswer);
    } else {
        why = AudioDeviceThread::instance()
                      .callFor([] { return sdlError(); }, [](const QString &) {})
                      .value_or(std::get<2>(noAnswer));
    }
    if (!m_capture && reason)
        *reason = why;
    return m_capture != nullptr;
}

QByteArray SdlAudioEngine::takeCaptured()
{
    QByteArray out;
    if (!m_capture)
        return out;
    std::lock_guard lock(m_capture->lock);
    const qsizetype whole = m_capture->samples.size() & ~qsizetype(1);
    // A copy of its own: the capture's buffer is never shared with this thread.
    out = QByteArray(m_capture->samples.constData(), whole);
    m_capture->samples.remove(0, whole);
    return out;
}

void SdlAudioEngine::closeCapture()
{
    if (!m_capture)
        return;
    AudioDeviceThread::instance().post([in = std::move(m_capture)] { sdl().SDL_CloseAudioDevice(in->device); });
    m_capture.reset();
}
