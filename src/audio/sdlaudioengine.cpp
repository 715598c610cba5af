#include "sdlaudioengine.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

SDL_AudioFormat sdlFormat(SampleKind kind)
{
    switch (kind) {
    case SampleKind::U8:
        return AUDIO_U8;
    case SampleKind::S8:
        return AUDIO_S8;
    case SampleKind::S16:
        return AUDIO_S16SYS;
    case SampleKind::S32:
        return AUDIO_S32SYS;
    case SampleKind::F32:
        return AUDIO_F32SYS;
    }
    return AUDIO_S16SYS;
}

// Tells standard error once per run that the program goes on without sound.
void tellNoSound(const char *what)
{
    static bool told = false;
    if (told)
        return;
    told = true;
    std::fprintf(stderr, "tolvani: no sound device (%s: %s); going on without sound\n", what, SDL_GetError());
}

constexpr std::int64_t Ms = 1000000;

// Covers the pronunciation window's longest pause between plays (4 s).
std::atomic<std::chrono::milliseconds::rep> holdMs{5000};

// A device period of about 12 ms (a power of two in frames): a play on a held device waits at
// most one period for its first sample.
Uint16 periodFrames(int rate)
{
    Uint16 frames = 64;
    while (frames < 4096 && frames * 2 <= rate / 80)
        frames *= 2;
    return frames;
}

}

SdlAudioEngine::SdlAudioEngine() = default;

SdlAudioEngine::~SdlAudioEngine()
{
    closeCapture();
    closeOutput();
    if (const std::uint32_t device = takeBackHeld())
        SDL_CloseAudioDevice(device);
}

std::chrono::milliseconds SdlAudioEngine::holdTime() { return std::chrono::milliseconds(holdMs.load()); }

void SdlAudioEngine::setHoldTimeForTesting(std::chrono::milliseconds time) { holdMs = time.count(); }

bool SdlAudioEngine::holdsOutput() const
{
    std::lock_guard lock(m_holdLock);
    return m_held != 0;
}

void SdlAudioEngine::finishClosing()
{
    if (m_closing.joinable())
        m_closing.join();
}

std::uint32_t SdlAudioEngine::takeBackHeld()
{
    std::uint32_t device = 0;
    {
        std::lock_guard lock(m_holdLock);
        device = std::exchange(m_held, 0);
    }
    m_takenBack.notify_all();
    finishClosing();
    return device;
}

bool SdlAudioEngine::start()
{
    static const bool started = [] {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Tolvani");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            tellNoSound("SDL audio");
            return false;
        }
        return true;
    }();
    return started;
}

std::int64_t SdlAudioEngine::nanosecondsNow() const
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

bool SdlAudioEngine::openOutput(const SoundFormat &format)
{
    closeOutput();
    if (const std::uint32_t held = takeBackHeld()) {
        if (format == m_outputFormat) {
            m_output = held;
            return true;
        }
        SDL_CloseAudioDevice(held);
    }
    if (!start())
        return false;
    SDL_AudioSpec wanted{};
    wanted.freq = format.rate;
    wanted.format = sdlFormat(format.kind);
    wanted.channels = Uint8(format.channels);
    wanted.samples = periodFrames(format.rate);
    wanted.callback = &SdlAudioEngine::feed;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the device really takes.
    m_output = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (m_output == 0) {
        tellNoSound("playback");
        return false;
    }
    m_outputFormat = format;
    m_silence = obtained.silence;
    m_bufferNs = std::int64_t(obtained.samples) * 1000000000 / std::max(1, obtained.freq);
    return true;
}

void SdlAudioEngine::closeOutput()
{
    if (m_output == 0)
        return;
    // Once paused the device no longer calls feed(), so nothing of this engine is touched again
    // until the device is taken back.
    SDL_PauseAudioDevice(m_output, 1);
    if (const std::uint32_t held = takeBackHeld()) // none while a device is open; never two
        SDL_CloseAudioDevice(held);
    {
        std::lock_guard lock(m_holdLock);
        m_held = std::exchange(m_output, 0);
    }
    m_closing = std::thread([this] {
        std::unique_lock lock(m_holdLock);
        m_takenBack.wait_for(lock, holdTime(), [this] { return m_held == 0; });
        const std::uint32_t device = std::exchange(m_held, 0);
        lock.unlock();
        if (device != 0)
            SDL_CloseAudioDevice(device);
    });
    m_playing.clear();
    m_position = 0;
}

void SdlAudioEngine::feed(void *user, std::uint8_t *stream, int length)
{
    auto *self = static_cast<SdlAudioEngine *>(user);
    const qsizetype at = self->m_position.load(std::memory_order_acquire);
    const qsizetype n = std::clamp<qsizetype>(self->m_playing.size() - at, 0, length);
    if (n > 0) {
        std::memcpy(stream, self->m_playing.constData() + at, size_t(n));
        const std::int64_t now = self->nanosecondsNow();
        if (at == 0)
            self->m_firstHandedNs.store(now, std::memory_order_relaxed);
        self->m_lastHandedNs.store(now, std::memory_order_relaxed);
        self->m_position.store(at + n, std::memory_order_release);
    }
    if (n < length)
        std::memset(stream + n, self->m_silence, size_t(length - n));
}

bool SdlAudioEngine::startPlayback(const Sound &sound)
{
    if (m_output == 0)
        return false;
    SDL_LockAudioDevice(m_output);
    m_playing = sound.data;
    m_durationNs = sound.frames() * 1000000000 / std::max(1, sound.format.rate);
    m_position = 0;
    m_firstHandedNs = 0;
    m_lastHandedNs = 0;
    SDL_UnlockAudioDevice(m_output);
    SDL_PauseAudioDevice(m_output, 0);
    return true;
}

std::int64_t SdlAudioEngine::endNs() const
{
    // The device may take several buffers ahead of time when it starts, so the last hand-over
    // alone does not tell the end: the sound lasts its duration from its first sample on, and
    // its last sample leaves the device one buffer after it was handed over.
    const std::int64_t first = m_firstHandedNs.load(std::memory_order_relaxed);
    const std::int64_t last = m_lastHandedNs.load(std::memory_order_relaxed);
    return std::max(first + m_durationNs, last) + m_bufferNs;
}

bool SdlAudioEngine::isPlaying() const
{
    if (m_output == 0 || m_playing.isEmpty())
        return false;
    if (m_position.load(std::memory_order_acquire) < m_playing.size())
        return true;
    return nanosecondsNow() < endNs();
}

void SdlAudioEngine::waitForPlayback()
{
    while (isPlaying()) {
        const qsizetype left = m_playing.size() - m_position.load(std::memory_order_acquire);
        const std::int64_t leftNs = left > 0 ? 0 : endNs() - nanosecondsNow();
        SDL_Delay(Uint32(std::clamp<std::int64_t>(leftNs / Ms, 1, 10)));
    }
}

void SdlAudioEngine::stopPlayback()
{
    if (m_output == 0)
        return;
    SDL_PauseAudioDevice(m_output, 1);
    SDL_LockAudioDevice(m_output);
    m_playing.clear();
    m_position = 0;
    SDL_UnlockAudioDevice(m_output);
}

SdlAudioEngine::Clock::time_point SdlAudioEngine::firstSampleHandedAt() const
{
    return Clock::time_point(std::chrono::nanoseconds(m_firstHandedNs.load()));
}

bool SdlAudioEngine::openCapture(QString *reason)
{
    closeCapture();
    if (!start()) {
        if (reason)
            *reason = QString::fromUtf8(SDL_GetError());
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    SDL_AudioSpec obtained{};
    m_capture = SDL_OpenAudioDevice(nullptr, 1, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (m_capture == 0) {
        if (reason)
            *reason = QString::fromUtf8(SDL_GetError());
        return false;
    }
    m_captureRate = obtained.freq;
    SDL_PauseAudioDevice(m_capture, 0);
    return true;
}

QByteArray SdlAudioEngine::takeCaptured()
{
    QByteArray out;
    if (m_capture == 0)
        return out;
    const Uint32 queued = SDL_GetQueuedAudioSize(m_capture) & ~Uint32(1);
    if (queued == 0)
        return out;
    out.resize(qsizetype(queued));
    const Uint32 got = SDL_DequeueAudio(m_capture, out.data(), queued);
    out.resize(qsizetype(got & ~Uint32(1)));
    return out;
}

void SdlAudioEngine::closeCapture()
{
    if (m_capture == 0)
        return;
    SDL_CloseAudioDevice(m_capture);
    m_capture = 0;
}
