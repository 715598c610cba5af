#include "audio/takeprocessor.h"
#include "data/lazylibrary.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// libebur128, opened at the first take measured.
struct Ebur128
{
    LazyLibrary library{u"ebur128"_s, 1};
    LAZY_FUNCTION(library, ebur128_init);
    LAZY_FUNCTION(library, ebur128_destroy);
    LAZY_FUNCTION(library, ebur128_set_max_window);
    LAZY_FUNCTION(library, ebur128_add_frames_float);
    LAZY_FUNCTION(library, ebur128_loudness_window);
    LAZY_FUNCTION(library, ebur128_loudness_global);
    LAZY_FUNCTION(library, ebur128_true_peak);
};

Ebur128 &ebur128Library()
{
    static Ebur128 library;
    return library;
}

// The library, or null where it cannot be used: takes are then kept unlevelled.
const Ebur128 *ebur128()
{
    Ebur128 &library = ebur128Library();
    return library.library.usableOrTell("loudness meter") ? &library : nullptr;
}

// The gate looks at the take in frames of 10 ms.
constexpr int FrameMs = 10;
constexpr double SilenceDb = -120;
// A take whose loudest frame stays below this holds no voice (a muted microphone gives digital
// silence or a faint hiss far below it).
constexpr double QuietestVoiceDb = -60;
// Frames are voiced above the gate level, which never drops below this.
constexpr double GateFloorDb = -65;
// Below this spread between the quiet and the loud frames the take has no quiet background to
// measure: it is all voice, or all noise.
constexpr double BackgroundContrastDb = 10;
// Voice is a run of at least 30 ms of voiced frames: a lone click is not.
constexpr int MinRunFrames = 3;
// From the first voiced run to the end of the last: anything shorter is no syllable.
constexpr int MinVoiceMs = 120;
// Samples at 99 % of full scale or more, in runs of three or longer, were flattened by the
// converter; one millisecond of them in all makes the take clipped (kept, and the parent told).
constexpr float ClipLevel = 0.99f;
constexpr int ClipRun = 3;
constexpr int MaxClippedMs = 1;
// Short fades where the trim cuts into the background, so that the cut does not click.
constexpr int FadeMs = 10;

using Samples = std::vector<float>; // interleaved, full scale at 1

Samples toFloats(const Sound &sound)
{
    const qint64 count = sound.frames() * sound.format.channels;
    Samples out(size_t(std::max<qint64>(count, 0)));
    const char *in = sound.data.constData();
    for (qint64 i = 0; i < count; ++i) {
        float v = 0;
        switch (sound.format.kind) {
        case SampleKind::U8: v = float(int(quint8(in[i])) - 128) / 128.0f; break;
        case SampleKind::S8: v = float(qint8(in[i])) / 128.0f; break;
        case SampleKind::S16: {
            qint16 s;
            std::memcpy(&s, in + 2 * i, 2);
            v = float(s) / 32768.0f;
            break;
        }
        case SampleKind::S32: {
            qint32 s;
            std::memcpy(&s, in + 4 * i, 4);
            v = float(double(s) / 2147483648.0);
            break;
        }
        case SampleKind::F32: std::memcpy(&v, in + 4 * i, 4); break;
        }
        out[size_t(i)] = v;
    }
    return out;
}

Sound toSound16(const Samples &samples, int rate, int channels)
{
    Sound sound{{SampleKind::S16, rate, channels}, QByteArray(qsizetype(samples.size()) * 2, Qt::Uninitialized)};
    auto *out = reinterpret_cast<qint16 *>(sound.data.data());
    for (size_t i = 0; i < samples.size(); ++i)
        out[i] = qint16(std::clamp(std::lround(samples[i] * 32768.0f), -32768L, 32767L));
    return sound;
}

double toDb(double power)
{
    return power > 0 ? std::max(SilenceDb, 10 * std::log10(power)) : SilenceDb;
}

// The level of each frame in dBFS (mean square over all channels; a full-scale square wave is 0).
std::vector<double> frameLevels(const Samples &samples, int channels, qint64 frameLength)
{
    const qint64 values = frameLength * channels;
    std::vector<double> levels;
    levels.reserve(samples.size() / size_t(values) + 1);
    for (size_t at = 0; at < samples.size(); at += size_t(values)) {
        const size_t end = std::min(samples.size(), at + size_t(values));
        double sum = 0;
        for (size_t i = at; i < end; ++i)
            sum += double(samples[i]) * samples[i];
        levels.push_back(toDb(sum / double(end - at)));
    }
    return levels;
}

// The level above which a frame is voiced: well above the background (the quietest tenth of
// the frames), or, when there is no quiet background, well below the loudest frame.
double gateLevel(std::vector<double> levels)
{
    std::sort(levels.begin(), levels.end());
    const double background = levels[levels.size() / 10];
    const double loudest = levels.back();
    const double contrast = loudest - background;
    if (contrast < BackgroundContrastDb)
        return std::max(GateFloorDb, loudest - 30);
    return std::max(GateFloorDb, background + std::min(10.0, contrast / 2));
}

struct Span
{
    qint64 first = 0; // frames of the gate, both included
    qint64 last = 0;
};

// From the first run of voiced frames to the last.
std::optional<Span> voiceSpan(const std::vector<double> &levels, double gate)
{
    std::optional<Span> span;
    const qint64 count = qint64(levels.size());
    for (qint64 i = 0; i < count;) {
        qint64 end = i;
        while (end < count && levels[size_t(end)] > gate)
            ++end;
        if (end - i >= MinRunFrames) {
            if (!span)
                span = Span{i, end - 1};
            span->last = end - 1;
        }
        i = std::max(end, i + 1);
    }
    return span;
}

bool isClipped(const Samples &samples, int channels, int rate)
{
    const qint64 frames = qint64(samples.size()) / channels;
    qint64 clipped = 0;
    for (int c = 0; c < channels; ++c) {
        qint64 run = 0;
        for (qint64 f = 0; f <= frames; ++f) {
            if (f < frames && std::abs(samples[size_t(f * channels + c)]) >= ClipLevel) {
                ++run;
                continue;
            }
            if (run >= ClipRun)
                clipped += run;
            run = 0;
        }
    }
    return clipped * 1000 >= qint64(MaxClippedMs) * rate * channels;
}

void fade(Samples &samples, int channels, qint64 frames, bool in, bool out)
{
    const qint64 total = qint64(samples.size()) / channels;
    frames = std::min(frames, total / 2);
    for (qint64 f = 0; f < frames; ++f) {
        const float ramp = float(f) / float(frames);
        for (int c = 0; c < channels; ++c) {
            if (in)
                samples[size_t(f * channels + c)] *= ramp;
            if (out)
                samples[size_t((total - 1 - f) * channels + c)] *= ramp;
        }
    }
}

struct Measure
{
    double loudness = -HUGE_VAL; // LUFS
    double truePeak = 0;         // full scale at 1
};

Measure measure(const Samples &samples, int channels, int rate)
{
    Measure result;
    const qint64 frames = qint64(samples.size()) / channels;
    if (frames == 0)
        return result;
    const Ebur128 *meter = ebur128();
    if (!meter)
        return result;
    const auto destroy = [meter](ebur128_state *state) { meter->ebur128_destroy(&state); };
    const std::unique_ptr<ebur128_state, decltype(destroy)> state(
            meter->ebur128_init(unsigned(channels), unsigned(rate), EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK), destroy);
    if (!state)
        return result;
    const unsigned long lengthMs = (unsigned long)(frames * 1000 / rate);
    const bool shortSound = lengthMs < 400; // shorter than one gating block
    if (shortSound && lengthMs > 0)
        meter->ebur128_set_max_window(state.get(), std::max(lengthMs, 1UL));
    if (meter->ebur128_add_frames_float(state.get(), samples.data(), size_t(frames)) != EBUR128_SUCCESS)
        return result;
    if (shortSound)
        meter->ebur128_loudness_window(state.get(), std::max(lengthMs, 1UL), &result.loudness);
    else
        meter->ebur128_loudness_global(state.get(), &result.loudness);
    for (int c = 0; c < channels; ++c) {
        double peak = 0;
        if (meter->ebur128_true_peak(state.get(), unsigned(c), &peak) == EBUR128_SUCCESS)
            result.truePeak = std::max(result.truePeak, peak);
    }
    return result;
}

}

TakeProcessor::Result TakeProcessor::process(const Sound &take)
{
    Result result;
    if (take.isEmpty())
        return result;
    const int channels = take.format.channels;
    const int rate = take.format.rate;
    const Samples samples = toFloats(take);
    const qint64 frames = qint64(samples.size()) / channels;
    const qint64 frameLength = std::max<qint64>(1, qint64(rate) * FrameMs / 1000);

    const std::vector<double> levels = frameLevels(samples, channels, frameLength);
    if (*std::max_element(levels.begin(), levels.end()) < QuietestVoiceDb)
        return result;
    const std::optional<Span> voice = voiceSpan(levels, gateLevel(levels));
    if (!voice || (voice->last - voice->first + 1) * FrameMs < MinVoiceMs) {
        result.verdict = Verdict::TooShort;
        return result;
    }
    result.clipped = isClipped(samples, channels, rate);

    const qint64 first = std::max<qint64>(0, voice->first * frameLength - qint64(rate) * LeadMs / 1000);
    const qint64 end = std::min(frames, (voice->last + 1) * frameLength + qint64(rate) * TailMs / 1000);
    Samples trimmed(samples.begin() + first * channels, samples.begin() + end * channels);
    fade(trimmed, channels, qint64(rate) * FadeMs / 1000, first > 0, end < frames);

    double gainDb = 0;
    if (ebur128()) {
        const Measure before = measure(trimmed, channels, rate);
        if (!std::isfinite(before.loudness) || before.truePeak <= 0)
            return result; // below the meter's absolute gate: nothing a listener would hear as voice
        const double ceilingGain = PeakCeilingDbtp - 20 * std::log10(before.truePeak);
        gainDb = std::min(TargetLufs - before.loudness, ceilingGain);
    } else {
        // Without the meter the take keeps its loudness; only its sample peak is held under the
        // ceiling (a clipped take is brought down).
        float samplePeak = 0;
        for (const float v : trimmed)
            samplePeak = std::max(samplePeak, std::abs(v));
        gainDb = std::min(0.0, PeakCeilingDbtp - 20 * std::log10(double(samplePeak)));
        result.levelled = false;
    }
    const float factor = float(std::pow(10.0, gainDb / 20));
    for (float &v : trimmed)
        v *= factor;
    result.sound = toSound16(trimmed, rate, channels);
    result.verdict = Verdict::Ok;
    return result;
}

QString TakeProcessor::meterProblem()
{
    return ebur128Library().library.problem();
}

double TakeProcessor::loudness(const Sound &sound)
{
    if (sound.isEmpty())
        return -HUGE_VAL;
    return measure(toFloats(sound), sound.format.channels, sound.format.rate).loudness;
}
