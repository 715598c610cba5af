#pragma once
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

// Several voices for one character (妈妈, 爸爸, 奶奶, 老师, or a name the parent typed). Voice 1 is
// the character's own recording, sound/<character>.wav, as it always was; voice n (2 to 9) is
// recorded beside it as sound/<character>.v<n>.wav. The list keeps one UTF-16 code unit a
// character, so no character's recording is ever named like a voice. The names, and which voice
// the child hears, are kept in "Tolvani.voices" beside the list file, one line each, UTF-8:
//   # Tolvani voices
//   1	妈妈
//   2	爸爸
//   play	0
// A voice's number, never its name, is part of a file name: a name is only ever shown. "play" is
// the voice the child hears (0: the voices take turns, the default). A voice file whose number
// the file does not name is shown under a name made from its number.
namespace Voices {

constexpr int Most = 9;         // voice 1 and eight more
constexpr int LongestName = 16; // UTF-16 code units
constexpr int TakeTurns = 0;

// "Tolvani.voices", relative to the data folder.
QString fileName();

// Whether the text, trimmed of spaces, may name a voice: 1 to LongestName code units, no control
// or format character, no line or paragraph separator, no half character, no "/" or "\", no "..".
bool isUsableName(const QString &name);

struct Book
{
    QMap<int, QString> names; // voice number (1 to Most) → name
    int play = TakeTurns;     // the voice the child hears, or TakeTurns
    bool operator==(const Book &) const = default;
};

struct ParseResult
{
    Book book;
    QString error; // empty when every line reads
    bool ok() const { return error.isEmpty(); }
};

// Strict: a line that is not a comment, a voice number with a usable name, or "play" with 0 to
// Most is an error (the restore refuses a backup with such a file).
ParseResult parse(const QByteArray &bytes);
QByteArray format(const Book &book);

// The book of the data folder `root` (the program directory when empty); a missing or
// unreadable file is an empty book.
Book load(const QString &root = {});
// Saves the book whole; an error text for the parent, empty when saved.
QString save(const Book &book, const QString &root = {});

// What the parent is shown for voice `number`: its name, or one made from its number.
QString shownName(const Book &book, int number);
// The number of the voice called `name`, or 0.
int numberOf(const Book &book, const QString &name);
// A voice number no voice uses yet (named or recorded for any character), or 0 when all are.
int freeNumber(const Book &book, const QString &root = {});

// The voice's recording: sound/<character>.wav for 1, sound/<character>.v<n>.wav for 2 to Most,
// relative to the data folder; empty for a number out of range or a character no file can be
// named after.
QString member(const QString &character, int number);
// The same in the program directory.
QString path(const QString &character, int number);
// Whether a file name of the library (no folder) is that of a voice other than the first.
bool isVoiceFileName(const QString &fileName);

// The voices a character has recordings of, in order of their numbers (1 first when recorded).
QList<int> of(const QString &character, const QString &root = {});

// The recording the child hears now for the character: the chosen voice where the character has
// it, otherwise each call the next of its voices in turn, the first voice first. With its own
// recording alone (or nothing) it is always that recording, as it was before there were voices.
QString toPlay(const QString &character);
void resetTurnsForTesting();

}
