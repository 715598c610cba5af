#pragma once
#include "audioengine.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

// The sound device through SDL2's audio subsystem (no video). Output runs on a callback that
// copies from the sound handed to startPlayback; capture is drained from the user-interface
// thread. If no audio driver can start, every call fails silently and one line goes to
// standard error, once per run.
//
// Closing the output returns at once: the device stops taking samples but stays open, paused,
// for holdTime(); an open for the same format within that time takes it back, so the next
// sound starts at the device's next period. A freshly opened stream starts late: PulseAudio
// asks for its second buffer some 40-50 ms after the first, and when SDL's audio thread wrote
// that first buffer before the play began, the sound waits behind it. A helper thread releases
// the device when the time is up (SDL waits up to a device period or two for its audio
// thread); it is joined before the next open and when the engine goes, which also releases the
// device. SDL's disk driver starts a new file at every open: plays on one engine within the
// hold time go to the same file.
class SdlAudioEngine : public AudioEngine
{
public:
    SdlAudioEngine();
    ~SdlAudioEngine() override;

    static std::chrono::milliseconds holdTime();
    static void setHoldTimeForTesting(std::chrono::milliseconds time);
    // True while a closed output device is still held open (for tests).
    bool holdsOutput() const;

    bool openOutput(const SoundFormat &format) override;
    void closeOutput() override;
    bool startPlayback(const Sound &sound) override;
    bool isPlaying() const override;
    void waitForPlayback() override;
    void stopPlayback() override;

    bool openCapture(QString *reason) override;
    int captureRate() const override { return m_captureRate; }
    QByteArray takeCaptured() override;
    void closeCapture() override;

    Clock::time_point firstSampleHandedAt() const override;

    // Starts the audio subsystem once per run; false (after telling standard error) if it cannot.
    static bool start();

private:
    static void feed(void *user, std::uint8_t *stream, int length);
    std::int64_t nanosecondsNow() const;
    std::int64_t endNs() const;

    void finishClosing();
    std::uint32_t takeBackHeld();

    std::uint32_t m_output = 0;
    SoundFormat m_outputFormat;
    // The closed device while held; the helper thread releases it unless openOutput takes it back.
    mutable std::mutex m_holdLock;
    std::condition_variable m_takenBack;
    std::uint32_t m_held = 0;
    std::thread m_closing;
    std::uint32_t m_capture = 0;
    int m_captureRate = 44100;
    std::uint8_t m_silence = 0;
    std::int64_t m_bufferNs = 0; // one device buffer
    std::int64_t m_durationNs = 0; // of the sound playing

    // Shared with the audio thread; the sound bytes stay untouched while it plays.
    QByteArray m_playing;
    std::atomic<qsizetype> m_position{0};
    std::atomic<std::int64_t> m_firstHandedNs{0};
    std::atomic<std::int64_t> m_lastHandedNs{0};
};
