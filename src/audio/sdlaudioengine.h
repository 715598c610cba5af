#pragma once
#include "audio/audioengine.h"

#include <chrono>
#include <cstdint>
#include <memory>

// The sound device through SDL2's audio subsystem (no video). Every SDL call runs on the
// program's one AudioDeviceThread; the user-interface thread only hands sounds over and takes
// captured samples, under the device's own small lock, and never waits for a device to close.
// If no audio driver can start, every call fails silently and one line goes to standard error,
// once per run.
//
// An output device runs from its open on: it plays silence until a sound is handed over, and the
// sound starts at the device's next period. Closing the output returns at once: the device goes
// on playing silence, held for holdTime(), and an open for the same format (from any engine)
// takes it back. A freshly opened stream is not steady at first (PulseAudio asks for its second
// buffer some 40-50 ms after the first), so a window that is about to play calls prepareOutput()
// when it opens. SDL's disk driver starts a new file at every open: plays within the hold time
// go to the same file. Held devices are kept apart by format and by response (setResponse): a
// quick play never waits behind a steady device's long buffer.
//
// A sound server that stops answering stops the device's callback, and holds SDL's calls on the
// device thread: a play on such a device ends (isPlaying() turns false) within a second and a half,
// unheard, and an open or a capture the device thread does not answer in time fails, as with no
// sound device. The device comes back with its server.
class SdlAudioEngine : public AudioEngine
{
public:
    SdlAudioEngine();
    ~SdlAudioEngine() override;

    static std::chrono::milliseconds holdTime();
    static void setHoldTimeForTesting(std::chrono::milliseconds time);
    // Closed output devices still held open, and their release now (for tests and benchmarks;
    // both wait for the device thread).
    static int heldOutputs();
    static void releaseHeldOutputs();

    void setResponse(Response response) override { m_response = response; }
    void prepareOutput(const SoundFormat &format) override;
    bool openOutput(const SoundFormat &format) override;
    void closeOutput() override;
    bool startPlayback(const Sound &sound) override;
    bool isPlaying() const override;
    void stopPlayback() override;

    bool openCapture(QString *reason) override;
    int captureRate() const override { return m_captureRate; }
    QByteArray takeCaptured() override;
    void closeCapture() override;

    Clock::time_point firstSampleHandedAt() const override;

    // Starts the audio subsystem once per run; false (after telling standard error) if it cannot.
    static bool start();
    // Opens SDL2 ahead of the first start (from any thread), without starting anything; false
    // where it cannot be used.
    static bool openLibrary();

    struct Output;
    struct Capture;

private:
    std::int64_t endNs() const;

    std::shared_ptr<Output> m_output;
    std::shared_ptr<Capture> m_capture;
    int m_captureRate = 44100;
    Response m_response = Response::Steady;
    qsizetype m_playingBytes = 0;     // of the sound handed over, 0 when none
    std::int64_t m_durationNs = 0;    // of the sound playing
    std::int64_t m_firstHandedNs = 0; // of the last playback that started, once its output closed
};
