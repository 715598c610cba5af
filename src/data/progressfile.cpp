/*
 * Loads and saves the same five-field progress lines as the memory file but reads the file itself,
 * with English messages. parse splits on '\n', trims each line, skips blank and '#' lines, and
 * reports the first bad line as "line N: …" with an empty table. load refuses a symbolic link up
 * front, maps each refusal to a reason, and renames the file to <path>.bad-yyyyMMdd-HHmmss, adding
 * -2, -3 and so on while that name is taken. peek makes the same checks without moving anything; a
 * missing file gives an empty table and no error.
 */
#include "data/progressfile.h"
#include "data/datafiles.h"
#include "data/datafolder.h"
#include "data/savefile.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Far more than a line for every 16-bit character (about 2 MB); anything larger is not a
// progress file this program wrote.
constexpr qint64 MaxProgressBytes = 4 * 1024 * 1024;

constexpr char header[] = "# Tolvani progress: code box right missed last-day\n";

bool readCount(const QByteArray &text, int *value)
{
    bool ok = false;
    *value = text.toInt(&ok);
    // A leading '+' and negatives are refused; empty text fails toInt before front() is reached.
    return ok && *value >= 0 && text.front() != '+';
}

// One line's entry, or an empty text telling what is wrong with it.
QString parseLine(const QList<QByteArray> &fields, QString *character, ProgressFile::Entry *entry)
{
    if (fields.size() != 5)
        return u"%1 fields instead of 5"_s.arg(fields.size());
    bool ok = false;
    const int code = fields[0].toInt(&ok);
    if (!ok || code < -32768 || code > 32767)
        return u"the code “%1” is no 16-bit number"_s.arg(QString::fromLatin1(fields[0]));
    // Negative codes wrap to the upper half: -1 is U+FFFF.
    const QChar unit(char16_t(code < 0 ? code + 65536 : code));
    if (unit.isSurrogate())
        return u"the code %1 is half a surrogate pair"_s.arg(code);
    *character = QString(unit);
    if (!readCount(fields[1], &entry->box) || entry->box < ProgressFile::LowestBox
        || entry->box > ProgressFile::HighestBox)
        return u"the box “%1” is not 1 to 5"_s.arg(QString::fromLatin1(fields[1]));
    if (!readCount(fields[2], &entry->right) || !readCount(fields[3], &entry->missed))
        return u"a count is not a number from 0"_s;
    // "-" leaves last null, meaning never asked.
    if (fields[4] != "-") {
        entry->last = QDate::fromString(QString::fromLatin1(fields[4]), Qt::ISODate);
        if (!entry->last.isValid())
            return u"the day “%1” is no yyyy-MM-dd date"_s.arg(QString::fromLatin1(fields[4]));
    }
    return {};
}

}

QString ProgressFile::path()
{
    return DataFiles::path(DataFiles::Role::OldMemory);
}

ProgressFile::ParseResult ProgressFile::parse(const QByteArray &bytes)
{
    ParseResult result;
    // Splitting on '\n' and then trimming also strips a trailing '\r', so CRLF files parse. n+1 is
    // the one-based line number, which counts blank and note lines too.
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QByteArray line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        QString character;
        Entry entry;
        QString error = parseLine(line.simplified().split(' '), &character, &entry);
        // A second line for the same character refuses the file.
        if (error.isEmpty() && result.table.contains(character))
            error = u"the character %1 comes twice"_s.arg(character);
        if (!error.isEmpty())
            return {{}, u"line %1: %2"_s.arg(n + 1).arg(error)};
        result.table.insert(character, entry);
    }
    return result;
}

QByteArray ProgressFile::format(const Table &table)
{
    QByteArray bytes(header);
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        // Units above 32767 are written as negatives, the inverse of parseLine.
        const int unit = it.key().at(0).unicode();
        const Entry &e = it.value();
        bytes += QByteArray::number(unit > 32767 ? unit - 65536 : unit) + ' ' + QByteArray::number(e.box) + ' '
                + QByteArray::number(e.right) + ' ' + QByteArray::number(e.missed) + ' '
                + (e.last.isValid() ? e.last.toString(Qt::ISODate).toLatin1() : QByteArray("-")) + '\n';
    }
    return bytes;
}

QString ProgressFile::write(const QString &path, const Table &table)
{
    const QString why = SaveFile::write(path, format(table));
    if (why.isEmpty())
        SaveFile::removeLeftTemporaries(path);
    return why;
}

ProgressFile::LoadResult ProgressFile::load(const QString &path, const QDateTime &now)
{
    // Read through a link, the memory could never be written back: it is set aside like a file
    // that cannot be read.
    const bool link = QFileInfo(path).isSymLink();
    // A link is given a NotRegular result without any read, so it takes the same rename path as a
    // non-regular file.
    const SaveFile::ReadResult file = link ? SaveFile::ReadResult{{}, SaveFile::Refusal::NotRegular, {}}
                                           : SaveFile::read(path, MaxProgressBytes);
    QString why;
    switch (file.refusal) {
    case SaveFile::Refusal::None: {
        ParseResult parsed = parse(file.bytes);
        if (parsed.ok())
            return {parsed.table, {}, {}};
        why = parsed.error;
        break;
    }
    // Missing gives an empty table, no keptAs and no error, so mayWrite is true.
    case SaveFile::Refusal::Missing: return {};
    // The reason distinguishes a link from other non-regular entries.
    case SaveFile::Refusal::NotRegular: why = link ? u"a link"_s : u"not a regular file"_s; break;
    case SaveFile::Refusal::TooLarge: why = u"larger than %1 bytes"_s.arg(MaxProgressBytes); break;
    case SaveFile::Refusal::Unreadable: why = file.why; break;
    }

    const QString base = path + u".bad-"_s + now.toString(u"yyyyMMdd-HHmmss"_s);
    QString aside = base;
    // exists follows links and is false for a dangling link, so isSymLink is checked too;
    // otherwise that name would count as free.
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = base + u'-' + QString::number(n);
    // If the rename fails, error is set and mayWrite becomes false, so the original is not
    // overwritten.
    if (!DataFolder::renameEntry(path, aside))
        return {{}, {}, u"%1 cannot be read (%2) nor moved aside"_s.arg(path, why)};
    qWarning("%s cannot be read (%s); kept as %s", qPrintable(path), qPrintable(why), qPrintable(aside));
    return {{}, aside, {}};
}

ProgressFile::ParseResult ProgressFile::peek(const QString &path)
{
    if (QFileInfo(path).isSymLink())
        return {{}, u"%1 is a link"_s.arg(path)};
    const SaveFile::ReadResult file = SaveFile::read(path, MaxProgressBytes);
    switch (file.refusal) {
    case SaveFile::Refusal::None: return parse(file.bytes);
    // A missing file is not an error for peek: the table is empty and ok() is true.
    case SaveFile::Refusal::Missing: return {};
    case SaveFile::Refusal::NotRegular: return {{}, u"%1 is not a regular file"_s.arg(path)};
    case SaveFile::Refusal::TooLarge: return {{}, u"%1 is larger than %2 bytes"_s.arg(path).arg(MaxProgressBytes)};
    case SaveFile::Refusal::Unreadable: return {{}, file.why};
    }
    return {};
}
