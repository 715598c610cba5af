#pragma once
#include <QByteArray>

// How the samples of a sound are laid out in memory: interleaved frames of one sample kind.
enum class SampleKind { U8, S8, S16, S32, F32 };

struct SoundFormat
{
    SampleKind kind = SampleKind::S16;
    int rate = 44100;
    int channels = 1;

    int bytesPerSample() const;
    int bytesPerFrame() const { return bytesPerSample() * channels; }
    friend bool operator==(const SoundFormat &, const SoundFormat &) = default;
};

// A whole sound in memory, as read from a wave file or as recorded.
struct Sound
{
    SoundFormat format;
    QByteArray data;

    bool isEmpty() const { return data.size() < format.bytesPerFrame(); }
    qint64 frames() const { return data.size() / format.bytesPerFrame(); }
};
