#pragma once
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QString>

// What the listening game remembers of each character, one file a child beside the list file
// (Family::memoryPath; "Tolvani.progress" in the versions before children). One line a character, five fields apart by
// spaces:
//   <code> <box> <right> <missed> <last day>
// the code as in the list file (the UTF-16 code unit as a signed 16-bit number), the box from 1
// to 5, how often the child found the character at the first try and how often not, and the day
// it came into its box (yyyy-MM-dd, "-" before the first time; in the versions before children,
// the last day it was asked, which is never earlier). Lines starting with # are notes.
// Characters deleted from the list keep their lines, so a character added again has its history.
namespace MemoryFile {

struct Entry
{
    int box = 1;
    int right = 0;
    int missed = 0;
    QDate last; // null: never asked
    bool operator==(const Entry &) const = default;
};

// Keyed by the one-character text.
using Table = QMap<QString, Entry>;

constexpr int LowestBox = 1;
constexpr int HighestBox = 5;

// Program directory + "/Tolvani.progress": the one memory of the versions before children.
QString path();

struct ParseResult
{
    Table table;
    QString error; // empty on success; otherwise the line and what is wrong with it, for the parent
    bool ok() const { return error.isEmpty(); }
};
// `file` names the file in the error, a refused line's (LineFile::RefusedLine).
ParseResult parse(const QByteArray &bytes, const QString &file = {});

QByteArray format(const Table &table);

// Replaces the file whole, or leaves it as it was; an empty text on success, otherwise the error.
QString write(const QString &path, const Table &table);

struct LoadResult
{
    Table table;
    QString keptAs; // a file that could not be read now lies here, and the table starts empty
    QString error;  // it could not be read nor moved aside: writing would lose it (for the log)
    bool mayWrite() const { return error.isEmpty(); }
};
// Reads the file; a missing file is an empty table. A file that cannot be read (also one that is
// no regular file nor a link to one, or one of more than a few MB) is renamed to
// <path>.bad-<yyyyMMdd-HHmmss> (with a number behind when that name is taken), so that nothing
// is lost and the game starts afresh.
LoadResult load(const QString &path, const QDateTime &now);

// Reads the file for looking only: nothing is moved; a file that cannot be read gives an empty
// table and the reason.
ParseResult peek(const QString &path);

}
