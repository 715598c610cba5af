/*
 * Gives the program each character's stroke outlines and medians from a packed text file. The
 * first character() call maps the file read-only and indexes its lines by character. The index
 * holds views into that mapping, so the QFile in source must outlive every entry in lines.
 * parseLine turns an indexed line into a StrokeCharacter through StrokePath, and setFile drops the
 * mapping and the index so the next look-up starts over.
 */
#include "data/strokedata.h"
#include "data/programdirectory.h"
#include "data/strokepath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// The packed file of every character hanzi-writer-data has is under 30 MB; a larger one is not
// ours, and mapping and indexing it would hold the window for seconds.
constexpr qint64 MaxStrokeBytes = 64 * 1024 * 1024;

// Only a regular file of a sensible size is opened: a pipe would never end, a device never stop.
bool acceptable(const QFileInfo &info)
{
    return info.isFile() && info.size() > 0 && info.size() <= MaxStrokeBytes;
}

}

StrokeData::StrokeData(const QString &file)
    : path(file)
{}

StrokeData::~StrokeData() = default;

QString StrokeData::programFile()
{
    const ProgramDirectory::Place place = ProgramDirectory::locate(QCoreApplication::applicationDirPath());
    const QString base = place.shipped.isEmpty() ? QCoreApplication::applicationDirPath() : place.shipped;
    return QDir(base).filePath(u"strokes/strokes.txt"_s);
}

StrokeData &StrokeData::shared()
{
    // Built at the first call from programFile() and kept for the rest of the process; setFile
    // moves it to another file.
    static StrokeData data(programFile());
    return data;
}

void StrokeData::setFile(const QString &file)
{
    // The index goes first because its views point into the mapping, which goes with the QFile
    // that source.reset() destroys.
    lines.clear();
    mapped = nullptr;
    size = 0;
    source.reset();
    tried = false;
    path = file;
}

bool StrokeData::available() const
{
    // Before any look-up this checks only the file on disk; afterwards it reports whether the
    // mapping succeeded.
    return tried ? mapped != nullptr : acceptable(QFileInfo(path));
}

bool StrokeData::open()
{
    // One attempt per file: a failure is kept until setFile, and every later look-up fails at
    // once.
    if (tried)
        return mapped != nullptr;
    tried = true;
    if (!acceptable(QFileInfo(path)))
        return false;
    source = std::make_unique<QFile>(path);
    if (!source->open(QIODevice::ReadOnly) || source->size() == 0 || source->size() > MaxStrokeBytes)
        return false;
    size = source->size();
    mapped = source->map(0, size);
    if (!mapped)
        return false;
    // Index each line by its character, kept as a view into the mapped file.
    const QByteArrayView text(reinterpret_cast<const char *>(mapped), size);
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = text.indexOf('\n', at);
        if (end < 0)
            end = text.size();
        const QByteArrayView line = text.sliced(at, end - at);
        // On a last line without a newline, end is the text's size and at passes it, which ends
        // the loop.
        at = end + 1;
        const qsizetype tab = line.indexOf('\t');
        // Skips comments and lines whose tab is missing (-1) or first, which leaves no character.
        if (line.startsWith('#') || tab <= 0)
            continue;
        const QString character = QString::fromUtf8(line.first(tab));
        // Only a character of one UTF-16 unit is indexed. When a character repeats, its later line
        // replaces the earlier.
        if (character.size() == 1)
            lines.insert(character.front().unicode(), line.sliced(tab + 1));
    }
    return true;
}

std::optional<StrokeCharacter> StrokeData::character(QChar character)
{
    if (!open())
        return std::nullopt;
    const auto found = lines.constFind(character.unicode());
    if (found == lines.cend())
        return std::nullopt;
    return parseLine(*found);
}

std::optional<StrokeCharacter> StrokeData::parseLine(QByteArrayView line)
{
    const QString text = QString::fromLatin1(line);
    QList<QStringView> fields;
    for (QStringView field : qTokenize(text, u'\t'))
        fields.append(field);
    // The fields are the radical stroke indices, then the outlines, then the medians, with strokes
    // separated by ';'. An empty piece, as from a trailing ';', fails in StrokePath and so fails
    // the whole line.
    if (fields.size() != 3)
        return std::nullopt;
    StrokeCharacter result;
    for (QStringView outline : qTokenize(fields[1], u';')) {
        auto path = StrokePath::parse(outline);
        if (!path)
            return std::nullopt;
        result.outlines.append(*path);
    }
    for (QStringView median : qTokenize(fields[2], u';')) {
        auto points = StrokePath::parseMedian(median);
        if (!points)
            return std::nullopt;
        result.medians.append(*points);
    }
    if (result.outlines.isEmpty() || result.outlines.size() != result.medians.size())
        return std::nullopt;
    if (!fields[0].isEmpty()) {
        for (QStringView index : qTokenize(fields[0], u',')) {
            bool ok = false;
            const int stroke = index.toInt(&ok);
            // With 3 outlines, "0,2" is kept while "3" rejects the whole line, so every parsed
            // index names a stroke.
            if (!ok || stroke < 0 || stroke >= result.outlines.size())
                return std::nullopt;
            result.radicalStrokes.append(stroke);
        }
    }
    return result;
}
