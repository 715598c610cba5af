#pragma once
#include "data/sound.h"

#include <QString>

// Wave files through libsndfile.
namespace WaveFile {

// A character is spoken in under two seconds; a longer file is no recording of this program,
// and the readers refuse it.
constexpr int MaxSeconds = 30;

// Every variant libsndfile reads (8/16/24/32-bit integer, float, ADPCM, any rate, mono or
// stereo), kept in the nearest sample kind the device takes: 8-bit as U8, 16-bit as S16,
// 24/32-bit as S32, everything else as F32. A missing, empty or unreadable file gives an
// empty sound; a file cut short gives the samples that are there. Only a regular file (or a
// link to one) is opened, and a sound longer than 30 s is refused with an empty sound.
Sound read(const QString &path);

// Whether read() would give a sound from a file holding these bytes: a wave file whose header
// libsndfile reads, of a sane format and at most 30 s long, with at least one frame. Only the
// header is read (a restore looks at every recording of a backup this way).
bool readable(const QByteArray &bytes);

// Writes the sound as a 16-bit PCM wave file, with the comment (if any) in its text chunk.
// The file appears whole or not at all (written beside it, then renamed); an empty sound
// writes no file. False on failure, and why in *why (a full disk or a read-only folder in the
// parent's words).
bool write(const QString &path, const Sound &sound, const QString &comment = {}, QString *why = nullptr);

// The comment of a wave file's text chunk; empty when it has none or cannot be read.
QString comment(const QString &path);

// Opens libsndfile ahead of the first wave file (from any thread); false where it cannot be used.
bool openLibrary();

}
