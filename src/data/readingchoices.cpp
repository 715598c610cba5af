/*
 * Keeps the readings a parent chose over a character's citation form, one "character reading" line
 * each, with the parsed map cached in memory. load rereads the file only when its path,
 * modification time or size differ from the cache. choose merges new picks, drops any that equal
 * the default or that the table does not know, writes only when the map changed, and clears the
 * cache so the next load rereads. shown returns the chosen reading, or the table's default when
 * none is chosen.
 */
#include "data/readingchoices.h"
#include "data/datafiles.h"
#include "data/pinyintable.h"
#include "data/savefile.h"

#include <QDateTime>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

constexpr char header[] = "# Tolvani readings: character reading\n";
constexpr qint64 maxBytes = DataFiles::entry(DataFiles::Role::Readings).mostBytes;

// The file read once and again only when it changed.
struct Cache
{
    QString path;
    QDateTime modified;
    // With an empty path stored, the first load never matches and always reads.
    qint64 size = -1;
    QMap<QChar, QString> choices;
};
Cache &cache()
{
    static Cache instance;
    return instance;
}

}

QMap<QChar, QString> ReadingChoices::parse(const QByteArray &bytes)
{
    QMap<QChar, QString> choices;
    for (const QByteArray &line : bytes.split('\n')) {
        if (line.startsWith('#'))
            continue;
        // simplified drops a trailing CR and extra blanks before the split.
        const QStringList fields = QString::fromUtf8(line).simplified().split(u' ', Qt::SkipEmptyParts);
        // Malformed lines are skipped silently rather than refusing the file; the character must
        // be a single code unit.
        if (fields.size() != 2 || fields[0].size() != 1)
            continue;
        const QChar character = fields[0].at(0);
        // A reading the table does not list for the character is dropped, so stale or mistyped
        // entries disappear.
        if (PinyinTable::readings(character).contains(fields[1]))
            choices.insert(character, fields[1]);
    }
    return choices;
}

QByteArray ReadingChoices::format(const QMap<QChar, QString> &choices)
{
    QByteArray bytes(header);
    // QMap iterates by code unit, so the file is written in code-unit order.
    for (auto it = choices.begin(); it != choices.end(); ++it)
        bytes += QString(it.key()).toUtf8() + ' ' + it.value().toUtf8() + '\n';
    return bytes;
}

QString ReadingChoices::path()
{
    return DataFiles::path(DataFiles::Role::Readings);
}

QMap<QChar, QString> ReadingChoices::load(const QString &folder)
{
    // An empty folder means the program's own data folder.
    const QString file = folder.isEmpty() ? path() : folder + u'/' + DataFiles::name(DataFiles::Role::Readings);
    const QFileInfo info(file);
    Cache &known = cache();
    // An unchanged file is served from the cache without being read.
    if (known.path == file && known.modified == info.lastModified() && known.size == info.size())
        return known.choices;
    // The cache is reset before reading, so a refused read caches an empty map until the file
    // changes.
    known = {file, info.lastModified(), info.size(), {}};
    if (info.exists()) {
        const SaveFile::ReadResult read = SaveFile::read(file, maxBytes);
        if (read.refusal == SaveFile::Refusal::None)
            known.choices = parse(read.bytes);
    }
    return known.choices;
}

QString ReadingChoices::choose(const QMap<QChar, QString> &readings)
{
    const QMap<QChar, QString> before = load();
    QMap<QChar, QString> choices = before;
    for (auto it = readings.begin(); it != readings.end(); ++it) {
        // Choosing the citation form or an unknown reading removes the override: for 只, zhī
        // removes it and zhǐ stores it.
        if (it.value() == PinyinTable::reading(it.key()) || !PinyinTable::readings(it.key()).contains(it.value()))
            choices.remove(it.key());
        else
            choices.insert(it.key(), it.value());
    }
    // An unchanged map is not written, so a file that does not exist is not created.
    if (choices == before)
        return {}; // nothing new: the file stays as it is, or is not made at all
    const QString why = SaveFile::write(path(), format(choices));
    if (why.isEmpty())
        SaveFile::removeLeftTemporaries(path());
    // The cache is cleared even when the write fails, so the next load reflects what is really on
    // disk.
    cache() = {};
    return why;
}

QString ReadingChoices::shown(const QString &text)
{
    if (text.size() != 1)
        return {};
    // value gives an empty text for a character with no choice, which selects the table's default.
    const QString chosen = load().value(text.at(0));
    return chosen.isEmpty() ? PinyinTable::reading(text.at(0)) : chosen;
}
