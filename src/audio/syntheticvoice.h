#pragma once
#include "data/sound.h"

#include <QString>

// A voice for a character that has no recording yet: espeak-ng, in-process, with its voice
// cmn-latn-pinyin (which reads characters with their tones; the plain cmn voice misreads them).
// The synthesiser is one per process; every call is made from the user-interface thread.
class SyntheticVoice
{
public:
    // dataFolder is espeak-ng's data folder (the one holding phondata); empty for the
    // library's own. A folder without the data leaves the voice unready with a clear error.
    explicit SyntheticVoice(const QString &dataFolder = {});

    // The folder espeak-ng looks in by itself.
    static QString libraryDataFolder();
    // Tests give the voices made without a folder another one; an empty text restores the library's.
    static void setDataFolderForTesting(const QString &folder);

    bool isReady() const { return m_error.isEmpty(); }
    // Why the voice cannot speak, in words for the parent; empty when it can.
    QString error() const { return m_error; }

    // The text spoken once: 16-bit mono at the synthesiser's rate, as it comes out of
    // espeak-ng. Empty when the voice is not ready or says nothing.
    Sound speak(const QString &text);

    // The phonemes the voice would speak for the text, tones as numbers (duo3 → "t'uo214").
    QString phonemes(const QString &text);

    // Speaks the character's reading (the one the program shows, as numbered pinyin), passes it through the processing
    // a parent's take gets and writes it as the wave file at path, marked synthetic (SoundLibrary::isSynthetic). An
    // existing file is replaced whole. An empty text on success, otherwise why not.
    QString record(const QString &character, const QString &path);

private:
    QString m_error;
};
