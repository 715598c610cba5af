#pragma once
#include "data/sound.h"

#include <QByteArray>
#include <QString>
#include <chrono>

// The engine under the sound device (SoundDevice): one output and one capture stream.
// Nothing here reads or writes files. Every call is made from the user-interface thread.
class AudioEngine
{
public:
    using Clock = std::chrono::steady_clock;

    // How soon a play is heard after it starts. The sound server keeps a buffer of sound ahead of
    // what is heard, and a play waits behind it: Steady keeps a long one, which stays whole on a
    // busy machine (every window's plays); Quick a short one, for sounds that answer a child's
    // click at once. Quick is heard three times sooner but is not yet whole with both cores busy,
    // so no window asks for it: the benches measure it (bench_gamefeedback --quick).
    enum class Response { Steady, Quick };

    virtual ~AudioEngine() = default;

    // For the outputs opened and prepared from now on.
    virtual void setResponse(Response response) { (void)response; }

    // Gets an output device for sounds of this format ready ahead of a play, without waiting:
    // the next openOutput of this format then starts on a running device.
    virtual void prepareOutput(const SoundFormat &format) { (void)format; }
    // Opens the output device for sounds of this format (the device converts if it must).
    virtual bool openOutput(const SoundFormat &format) = 0;
    virtual void closeOutput() = 0;

    // Starts playing the sound on the open output; the engine keeps its own (shared) copy.
    virtual bool startPlayback(const Sound &sound) = 0;
    // True until the last sample has left the device.
    virtual bool isPlaying() const = 0;
    // Ends the playback at once; the rest of the sound is dropped.
    virtual void stopPlayback() = 0;

    // Opens the capture device for 16-bit mono at 44100 Hz (or the device's nearest rate) and
    // starts capturing. On failure says why in *reason.
    virtual bool openCapture(QString *reason) = 0;
    // The rate the capture runs at (valid while open).
    virtual int captureRate() const = 0;
    // The 16-bit mono samples captured since the last call.
    virtual QByteArray takeCaptured() = 0;
    virtual void closeCapture() = 0;

    // When the first sample of the latest playback was handed to the device (for measuring).
    virtual Clock::time_point firstSampleHandedAt() const { return {}; }
};
