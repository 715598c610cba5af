#pragma once
// Takes as a parent records them, made by the tests: syllable-like sounds with silence (or a
// faint hiss) around them, at a chosen peak level, and the espeak-ng voice reading a character.
#include "data/sound.h"
#include "data/wavefile.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;

namespace TestTakes {

constexpr int Rate = 44100;
using Samples = std::vector<float>; // mono, full scale at 1

inline int frames(int ms, int rate = Rate)
{
    return int(qint64(ms) * rate / 1000);
}

// The shape of a syllable: a 20 ms rise, a slow fall to half, a 40 ms release.
inline float envelope(int i, int count, int rate = Rate)
{
    const int rise = frames(20, rate), release = frames(40, rate);
    const float fall = 1.0f - 0.5f * float(i) / float(count);
    if (i < rise)
        return fall * float(i) / float(rise);
    if (i >= count - release)
        return fall * float(count - i) / float(release);
    return fall;
}

// A vowel: a 160 Hz buzz with its first harmonics, breath noise under it, and, before it, a
// breathy onset ("h") of onsetMs whose level lies onsetBelowDb under the vowel's.
inline Samples syllable(int vowelMs = 300, int onsetMs = 0, double onsetBelowDb = 25, unsigned seed = 1)
{
    std::mt19937 random(seed);
    std::normal_distribution<float> noise(0.0f, 1.0f);
    const float onsetGain = float(std::pow(10.0, -onsetBelowDb / 20));
    Samples out;
    for (int i = 0; i < frames(onsetMs); ++i)
        out.push_back(onsetGain * 0.3f * noise(random));
    const int count = frames(vowelMs);
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / Rate;
        float v = 0;
        for (int h = 1; h <= 5; ++h)
            v += float(std::sin(2 * std::numbers::pi * 160 * h * t) / h);
        out.push_back(envelope(i, count) * (0.5f * v + 0.05f * noise(random)));
    }
    return out;
}

// White noise under the syllable's shape.
inline Samples noiseBurst(int ms, unsigned seed = 2)
{
    std::mt19937 random(seed);
    std::normal_distribution<float> noise(0.0f, 0.3f);
    Samples out(size_t(frames(ms)));
    for (int i = 0; i < int(out.size()); ++i)
        out[size_t(i)] = envelope(i, int(out.size())) * noise(random);
    return out;
}

inline Samples tone(int ms, double hz = 440)
{
    Samples out(size_t(frames(ms)));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = float(std::sin(2 * std::numbers::pi * hz * double(i) / Rate));
    return out;
}

inline float peak(const Samples &samples)
{
    float top = 0;
    for (float v : samples)
        top = std::max(top, std::abs(v));
    return top;
}

// Scaled so that its peak lies at peakDb dBFS (above 0: flattened at full scale, as a converter does).
inline Samples atPeak(Samples samples, double peakDb)
{
    const float gain = float(std::pow(10.0, peakDb / 20)) / std::max(peak(samples), 1e-9f);
    for (float &v : samples)
        v = std::clamp(v * gain, -1.0f, 1.0f);
    return samples;
}

// Silence (or a hiss at hissDb dBFS rms) before and after the sound.
inline Samples around(int beforeMs, const Samples &sound, int afterMs, double hissDb = -200, int rate = Rate)
{
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0.0f, float(std::pow(10.0, hissDb / 20)));
    Samples out(size_t(frames(beforeMs, rate)), 0.0f);
    out.insert(out.end(), sound.begin(), sound.end());
    out.resize(out.size() + size_t(frames(afterMs, rate)), 0.0f);
    if (hissDb > -150)
        for (float &v : out)
            v += noise(random);
    return out;
}

inline Sound toSound(const Samples &samples, int rate = Rate)
{
    Sound sound{{SampleKind::S16, rate, 1}, QByteArray(qsizetype(samples.size()) * 2, Qt::Uninitialized)};
    auto *out = reinterpret_cast<qint16 *>(sound.data.data());
    for (size_t i = 0; i < samples.size(); ++i)
        out[i] = qint16(std::clamp(std::lround(samples[i] * 32768.0f), -32768L, 32767L));
    return sound;
}

// A 16-bit mono sound's samples.
inline Samples fromSound(const Sound &sound)
{
    Samples out(size_t(sound.data.size() / 2));
    const auto *in = reinterpret_cast<const qint16 *>(sound.data.constData());
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = float(in[i]) / 32768.0f;
    return out;
}

// How much of the start and of the end is digital silence, in milliseconds.
struct Margins
{
    double before = 0;
    double after = 0;
};

inline Margins silentMargins(const Samples &samples, int rate = Rate)
{
    const auto loud = [](float v) { return v != 0.0f; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud);
    return {1000.0 * double(first - samples.begin()) / rate, 1000.0 * double(last - samples.rbegin()) / rate};
}

// The espeak-ng voice reading one syllable in pinyin, as it speaks it (16-bit mono, 22050 Hz);
// empty when espeak-ng is missing.
inline Sound espeak(const QString &pinyin)
{
    const QString program = QStandardPaths::findExecutable(u"espeak-ng"_s);
    QTemporaryDir dir;
    if (program.isEmpty() || !dir.isValid())
        return {};
    const QString file = dir.filePath(u"voice.wav"_s);
    QProcess espeak;
    espeak.start(program, {u"-v"_s, u"cmn-latn-pinyin"_s, u"-w"_s, file, pinyin});
    if (!espeak.waitForFinished(30000) || espeak.exitCode() != 0)
        return {};
    return WaveFile::read(file);
}

}
