/*
 * Loads and saves the listening game's memory of each character, held as a table keyed by
 * one-character strings. LineFile splits the bytes into lines and hands each one to parse's
 * callback. The callback checks the five fields with parseLine and rejects duplicates; the first
 * refused line becomes the file's error, and no partial table is returned. load adds recovery: a
 * file that cannot be read or parsed is renamed aside, so the game starts from an empty table
 * without destroying it. peek reads the same way but moves nothing, and format writes the header
 * and then one line per entry in key order.
 */
#include "data/memoryfile.h"
#include "data/datafiles.h"
#include "data/datafolder.h"
#include "data/linefile.h"
#include "data/savefile.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Far more than a line for every 16-bit character (about 2 MB); anything larger is not a
// memory file this program wrote.
constexpr qint64 MaxMemoryBytes = DataFiles::entry(DataFiles::Role::Memory).mostBytes;
// The old memory file shares this cap, so load and peek treat either path alike.
static_assert(DataFiles::entry(DataFiles::Role::OldMemory).mostBytes == MaxMemoryBytes);

constexpr char header[] = "# Tolvani progress: code box right missed last-day\n";

bool readCount(const QByteArray &text, int *value)
{
    bool ok = false;
    *value = text.toInt(&ok);
    // toInt accepts a leading '+', so it is refused here, as are negatives: "3" passes, while "+3"
    // and "-1" fail. Empty text fails toInt, so front() is reached only on non-empty text.
    return ok && *value >= 0 && text.front() != '+';
}

// One line's entry, or an empty text telling what is wrong with it.
QString parseLine(const QList<QByteArray> &fields, QString *character, MemoryFile::Entry *entry)
{
    // The fields come from a simplified line split on single spaces, so runs of blanks count as
    // one separator.
    if (fields.size() != 5)
        return QCoreApplication::translate("LineFile", "有 %1 项，不是 5 项").arg(fields.size());
    bool ok = false;
    const int code = fields[0].toInt(&ok);
    if (!ok || code < -32768 || code > 32767)
        return QCoreApplication::translate("LineFile", "代码“%1”不是 16 位的数").arg(QString::fromLatin1(fields[0]));
    // This is the same mapping as the list file: code -1 is U+FFFF.
    const QChar unit(char16_t(code < 0 ? code + 65536 : code));
    if (unit.isSurrogate())
        return QCoreApplication::translate("LineFile", "代码 %1 是半个代理对").arg(code);
    *character = QString(unit);
    // The box must lie between LowestBox and HighestBox inclusive.
    if (!readCount(fields[1], &entry->box) || entry->box < MemoryFile::LowestBox || entry->box > MemoryFile::HighestBox)
        return QCoreApplication::translate("LineFile", "盒子“%1”不在 1 到 5 之间").arg(QString::fromLatin1(fields[1]));
    if (!readCount(fields[2], &entry->right) || !readCount(fields[3], &entry->missed))
        return QCoreApplication::translate("LineFile", "次数不是 0 或更大的数");
    // "-" leaves last as a null date, meaning the character was never asked.
    if (fields[4] != "-") {
        entry->last = QDate::fromString(QString::fromLatin1(fields[4]), Qt::ISODate);
        if (!entry->last.isValid())
            return QCoreApplication::translate("LineFile", "日期“%1”不是 yyyy-MM-dd 的日期")
                    .arg(QString::fromLatin1(fields[4]));
    }
    return {};
}

}

QString MemoryFile::path()
{
    return DataFiles::path(DataFiles::Role::OldMemory);
}

MemoryFile::ParseResult MemoryFile::parse(const QByteArray &bytes, const QString &file)
{
    ParseResult result;
    const std::optional<LineFile::RefusedLine> refused
            = LineFile::read(bytes, file, [&result](QByteArrayView line, bool) -> QString {
                  QString character;
                  Entry entry;
                  QString error = parseLine(line.toByteArray().simplified().split(' '), &character, &entry);
                  // A character may appear only once, so the second line for it is refused.
                  if (error.isEmpty() && result.table.contains(character))
                      error = QCoreApplication::translate("LineFile", "字“%1”出现了两次").arg(character);
                  if (error.isEmpty())
                      result.table.insert(character, entry);
                  return error;
              });
    // On a refused line the partly filled table is dropped and only the line's text is returned.
    if (refused)
        return {{}, refused->text()};
    return result;
}

QByteArray MemoryFile::format(const Table &table)
{
    QByteArray bytes(header);
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        // Units above 32767 are written as negatives (U+FFFF as -1), the inverse of parseLine.
        const int unit = it.key().at(0).unicode();
        const Entry &e = it.value();
        bytes += QByteArray::number(unit > 32767 ? unit - 65536 : unit) + ' ' + QByteArray::number(e.box) + ' '
                + QByteArray::number(e.right) + ' ' + QByteArray::number(e.missed) + ' '
                + (e.last.isValid() ? e.last.toString(Qt::ISODate).toLatin1() : QByteArray("-")) + '\n';
    }
    return bytes;
}

QString MemoryFile::write(const QString &path, const Table &table)
{
    const QString why = SaveFile::write(path, format(table));
    if (why.isEmpty())
        SaveFile::removeLeftTemporaries(path);
    return why;
}

MemoryFile::LoadResult MemoryFile::load(const QString &path, const QDateTime &now)
{
    // Read through a link, the memory could never be written back: it is set aside like a file
    // that cannot be read.
    const LineFile::Contents file = LineFile::readFile(path, MaxMemoryBytes);
    // A missing file gives an empty table with no error, so mayWrite is true.
    if (file.missing)
        return {};
    // The read error stands unless the bytes were read; in that case a parse error replaces it.
    QString why = file.error;
    if (file.ok()) {
        ParseResult parsed = parse(file.bytes, path);
        if (parsed.ok())
            return {parsed.table, {}, {}};
        why = parsed.error;
    }

    const QString aside = LineFile::asideName(path, u".bad-"_s, now);
    // If the rename fails, error is set and mayWrite becomes false, so the caller must not write
    // over the file.
    if (!DataFolder::renameEntry(path, aside))
        return {{}, {}, u"%1 cannot be read (%2) nor moved aside"_s.arg(path, why)};
    qWarning("%s cannot be read (%s); kept as %s", qPrintable(path), qPrintable(why), qPrintable(aside));
    return {{}, aside, {}};
}

MemoryFile::ParseResult MemoryFile::peek(const QString &path)
{
    const LineFile::Contents file = LineFile::readFile(path, MaxMemoryBytes);
    if (!file.ok())
        return {{}, file.error};
    return parse(file.bytes, path);
}
