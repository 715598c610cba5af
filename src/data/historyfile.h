#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

// What a child did, one line each, appended as it happens. Two kinds of line:
//   <yyyy-MM-ddTHH:mm:ss> <code> <r|m> <milliseconds> <box>
// a counted answer of 找一找: the moment of the answer, the character's code as in the list file,
// right at the first try or missed, the time from the end of the question's sound to the click,
// and the box the character is in after the answer;
//   <yyyy-MM-ddTHH:mm:ss> <code> t <strokes> <shown> <misses>
// a character written in 写一写: the moment it was finished, its code, its number of strokes, how
// many of them showed themselves after two misses, and the misses over all its strokes. Lines
// starting with # are notes.
//
// Only answers move a character between the boxes; a written character is kept apart from them
// (`tracings`), so what reads answers reads the same answers as before. A reader that knows only
// the answer lines skips the written ones as lines it cannot read: they have a field more, and t
// is neither r nor m.
//
// An append is one write of one whole line. A program killed in the middle of one can leave at
// most a torn last line: the reader skips every line it cannot read, and the next append starts
// on a line of its own, so the file never stops being readable.
namespace HistoryFile {

struct Answer
{
    QDateTime at; // as read: local time, or the day's offset from UTC where the clock did not change that day
    QString character;
    bool right = false;
    int milliseconds = 0;
    int box = 1;
    bool operator==(const Answer &) const = default;
};

// A character written in 写一写 to its last stroke.
struct Tracing
{
    static constexpr int MostStrokes = 99;
    static constexpr int MostMisses = 999;

    QDateTime at;
    QString character;
    int strokes = 1; // 1 to MostStrokes
    int shown = 0;   // strokes that showed themselves, at most `strokes`
    int misses = 0;  // 0 to MostMisses
    bool operator==(const Tracing &) const = default;
};

QByteArray formatLine(const Answer &answer);
QByteArray formatLine(const Tracing &tracing);

struct ParseResult
{
    QList<Answer> answers;
    QList<Tracing> tracings;
    int skipped = 0; // lines that could not be read (a torn last line after a kill)
};
ParseResult parse(const QByteArray &bytes);

// Appends the answer; an empty text on success, otherwise why not (the data folder's rule, a
// full disk). Never follows a link, never writes outside the data folder.
QString append(const QString &path, const Answer &answer);
QString append(const QString &path, const Tracing &tracing);

// The file's answers and written characters; a missing file has none. A file that is no regular file, or larger than
// the reader takes, reads as none with the reason in `error`; the file is left as it is.
struct ReadResult
{
    QList<Answer> answers;
    QList<Tracing> tracings;
    int skipped = 0;
    QString error;
};
ReadResult read(const QString &path);

// The same file read line by line, each answer and written character handed over as it comes and
// none kept: years of history cost no more memory than a line. What read() refuses is refused
// here with the same reason in `error`; on an error the lines handed over before it are void.
struct ScanResult
{
    int skipped = 0;
    QString error;
};
ScanResult scan(const QString &path, const std::function<void(const Answer &)> &answer,
                const std::function<void(const Tracing &)> &tracing);

}
