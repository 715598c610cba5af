#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// Every counted answer of a child, one line each, appended as it happens:
//   <yyyy-MM-ddTHH:mm:ss> <code> <r|m> <milliseconds> <box>
// the moment of the answer, the character's code as in the list file, right at the first try or
// missed, the time from the end of the question's sound to the click, and the box the character
// is in after the answer. Lines starting with # are notes.
//
// An append is one write of one whole line. A program killed in the middle of one can leave at
// most a torn last line: the reader skips every line it cannot read, and the next append starts
// on a line of its own, so the file never stops being readable.
namespace HistoryFile {

struct Answer
{
    QDateTime at;
    QString character;
    bool right = false;
    int milliseconds = 0;
    int box = 1;
    bool operator==(const Answer &) const = default;
};

QByteArray formatLine(const Answer &answer);

struct ParseResult
{
    QList<Answer> answers;
    int skipped = 0; // lines that could not be read (a torn last line after a kill)
};
ParseResult parse(const QByteArray &bytes);

// Appends the answer; an empty text on success, otherwise why not (the data folder's rule, a
// full disk). Never follows a link, never writes outside the data folder.
QString append(const QString &path, const Answer &answer);

// The file's answers; a missing file has none. A file that is no regular file, or larger than
// the reader takes, reads as none with the reason in `error`; the file is left as it is.
struct ReadResult
{
    QList<Answer> answers;
    int skipped = 0;
    QString error;
};
ReadResult read(const QString &path);

}
