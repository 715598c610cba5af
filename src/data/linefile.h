#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <optional>

// The family's line files (the children, each child's memory and history): one record a line,
// lines starting with # are notes. One reader walks their lines; a line a reader refuses is
// named one way, and every reason a parent may read is in the parent's words.
namespace LineFile {

// A line a reader refuses: the file, the line's number and why.
struct RefusedLine
{
    QString file;       // as the parent knows it; empty when only the bytes were read
    qsizetype line = 0; // from 1
    QString reason;     // in the parent's words
    // "<file> 第 <line> 行：<reason>", translated.
    QString text() const;
};

// Hands `take` each line of `bytes` that holds something (neither blank nor a # note), without
// the white space around it, with its number from 1 and whether a line feed ends it (only the
// last line can lack one). `take` gives an empty text for a line it takes, otherwise why not:
// the reading stops there, and that line is the refused one.
template<typename Take>
std::optional<RefusedLine> read(QByteArrayView bytes, const QString &file, Take &&take)
{
    qsizetype number = 0;
    for (qsizetype at = 0; at < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', at);
        const bool ended = end >= 0;
        if (!ended)
            end = bytes.size();
        ++number;
        const QByteArrayView line = bytes.sliced(at, end - at).trimmed();
        at = end + 1;
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (QString reason = take(line, ended); !reason.isEmpty())
            return RefusedLine{file, number, std::move(reason)};
    }
    return std::nullopt;
}

// A whole line file of at most `most` bytes, never read through a link.
struct Contents
{
    QByteArray bytes;
    bool missing = false; // no such file: no lines
    QString error;        // why it is not read, naming the file, in the parent's words
    bool ok() const { return error.isEmpty(); }
};
Contents readFile(const QString &path, qint64 most);

// A free name beside `path` for setting the file aside: <path><mark><yyyyMMdd-HHmmss>, with a
// number behind when that is taken (".bad-" for a file that cannot be read).
QString asideName(const QString &path, const QString &mark, const QDateTime &now);

// Why a file is not read, naming it, in the parent's words.
QString isLink(const QString &path);
QString notRegular(const QString &path);
QString tooLarge(const QString &path, qint64 most);
// `why`: the system's reason.
QString unreadable(const QString &path, const QString &why);

}
