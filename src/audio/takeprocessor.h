#pragma once
#include "data/sound.h"

// Turns a raw take (record pressed a little early, stopped a little late, at whatever level the
// microphone gave) into a sound fit to be a character's recording: the silence at both ends is
// trimmed down to a short natural margin and the take is levelled to one loudness (EBU R128,
// through libebur128) under a peak ceiling. A take that cannot become a good recording is
// refused with the reason. A pure function over samples: no files, no device.
//
// Two takes are kept with a note rather than refused, since refusing them would block every add:
// a clipped take (a hot microphone, or one with automatic gain, clips on every take), levelled
// down like any other; and every take while libebur128 cannot be used, kept at its own level
// under the ceiling, since the missing meter is not the parent's to fix at the microphone.
namespace TakeProcessor {

enum class Verdict {
    Ok,
    NoVoice,  // nothing above the quietest voice: a muted or missing microphone, or silence
    TooShort, // a click or a breath, shorter than any syllable
};

// The loudness every take is levelled to, and the highest true peak it may reach.
constexpr double TargetLufs = -18.0;
constexpr double PeakCeilingDbtp = -1.0;
// The margins kept around the voice.
constexpr int LeadMs = 100;
constexpr int TailMs = 150;

struct Result
{
    Verdict verdict = Verdict::NoVoice;
    // The trimmed and levelled take, 16-bit at the take's own rate and channels; empty unless Ok.
    Sound sound;
    // The voice reached full scale and was flattened (too loud, or too close to the microphone).
    bool clipped = false;
    // False when the loudness meter could not be used: the take is kept at its own loudness,
    // only brought under the peak ceiling.
    bool levelled = true;
};

// Any sample kind, rate and channel count.
Result process(const Sound &take);

// Why takes cannot be levelled (libebur128 missing or incomplete), in a line; empty when they can.
QString meterProblem();

// The integrated loudness of a sound in LUFS; a sound shorter than one 400 ms gating block is
// measured over its whole length. Minus infinity for silence or an empty sound.
double loudness(const Sound &sound);

}
