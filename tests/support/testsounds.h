#pragma once
// Wave files for tests, written and read back with libsndfile.
#include <QFile>
#include <QString>
#include <sndfile.h>

#include <cmath>
#include <vector>

namespace TestSounds {

struct Info
{
    int rate = 0;
    int channels = 0;
    int format = 0;
};

inline SNDFILE *openForWrite(const QString &path, int format, int rate, int channels)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    return sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
}

// 16-bit PCM samples, interleaved.
inline bool writeShorts(const QString &path, int rate, int channels, const std::vector<short> &samples)
{
    SNDFILE *sf = openForWrite(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, channels);
    if (!sf)
        return false;
    const bool ok = sf_write_short(sf, samples.data(), sf_count_t(samples.size())) == sf_count_t(samples.size());
    return sf_close(sf) == 0 && ok;
}

// 8-bit PCM, the bytes as they lie in the file (unsigned, 128 is silence).
inline bool writeBytes(const QString &path, int rate, int channels, const std::vector<unsigned char> &bytes)
{
    SNDFILE *sf = openForWrite(path, SF_FORMAT_WAV | SF_FORMAT_PCM_U8, rate, channels);
    if (!sf)
        return false;
    const bool ok = sf_write_raw(sf, bytes.data(), sf_count_t(bytes.size())) == sf_count_t(bytes.size());
    return sf_close(sf) == 0 && ok;
}

// Any format libsndfile writes, from samples between -1 and 1.
inline bool writeFloats(const QString &path, int format, int rate, int channels, const std::vector<float> &samples)
{
    SNDFILE *sf = openForWrite(path, format, rate, channels);
    if (!sf)
        return false;
    const bool ok = sf_write_float(sf, samples.data(), sf_count_t(samples.size())) == sf_count_t(samples.size());
    return sf_close(sf) == 0 && ok;
}

inline std::vector<short> readShorts(const QString &path, Info *info = nullptr)
{
    SF_INFO sfInfo{};
    SNDFILE *sf = sf_open(QFile::encodeName(path).constData(), SFM_READ, &sfInfo);
    if (!sf)
        return {};
    std::vector<short> samples(size_t(sfInfo.frames * sfInfo.channels));
    samples.resize(size_t(sf_read_short(sf, samples.data(), sf_count_t(samples.size()))));
    sf_close(sf);
    if (info)
        *info = {sfInfo.samplerate, sfInfo.channels, sfInfo.format};
    return samples;
}

// A tone that never touches zero, so its first and last samples stand out from silence.
inline std::vector<short> tone(int count, int channels = 1)
{
    std::vector<short> samples(size_t(count * channels));
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < channels; ++c)
            samples[size_t(i * channels + c)] = short(1000 + 900 * std::sin(i * 0.05 + c) + 7 * c);
    return samples;
}

}
