/*
 * Writes a backup's manifest as plain text and reads it back. format puts the magic line first,
 * then one key and value a line, then a member line for each file. parse needs that exact magic
 * line and a valid date, skips blank lines and unknown keys, and fills the caller's manifest only
 * when every line reads.
 */
#include "backup/manifest.h"

using namespace Qt::StringLiterals;

namespace {

const QByteArray magic = QByteArrayLiteral("tolvani-backup 1");

}

QByteArray Manifest::format() const
{
    QByteArray text = magic + '\n';
    text += "version " + version.toUtf8() + '\n';
    // The date goes out in UTC, in ISO form such as 2026-12-13T12:00:00Z, which parse reads back
    // with the same format.
    text += "date " + date.toUTC().toString(Qt::ISODate).toUtf8() + '\n';
    text += "characters " + QByteArray::number(characters) + '\n';
    text += "recordings " + QByteArray::number(recordings) + '\n';
    text += "children " + QByteArray::number(children) + '\n';
    if (pack)
        text += "kind pack\n";
    for (const Member &member : members)
        text += "member " + member.sha256 + ' ' + QByteArray::number(member.size) + ' ' + member.path.toUtf8() + '\n';
    return text;
}

bool Manifest::parse(const QByteArray &text, Manifest *manifest)
{
    // The newline that format puts after its last line leaves an empty last entry here, which the
    // loop skips.
    const QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty() || lines.first() != magic)
        return false;
    Manifest read;
    bool haveDate = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        if (line.isEmpty())
            continue;
        const qsizetype space = line.indexOf(' ');
        // A line with no space, or one that starts with a space, refuses the whole manifest.
        if (space <= 0)
            return false;
        const QByteArray key = line.left(space);
        const QByteArray value = line.mid(space + 1);
        bool ok = true;
        if (key == "version") {
            read.version = QString::fromUtf8(value);
        } else if (key == "date") {
            read.date = QDateTime::fromString(QString::fromLatin1(value), Qt::ISODate);
            ok = read.date.isValid();
            haveDate = true;
        } else if (key == "characters") {
            read.characters = value.toInt(&ok);
        } else if (key == "recordings") {
            read.recordings = value.toInt(&ok);
        } else if (key == "children") {
            read.children = value.toInt(&ok);
        } else if (key == "kind") {
            // Any kind but "pack" reads as a family's backup.
            read.pack = value == "pack";
        } else if (key == "member") {
            const QList<QByteArray> fields = value.split(' ');
            // 64 is the length of a SHA-256 in hex.
            if (fields.size() < 3 || fields[0].size() != 64)
                return false;
            Member member;
            member.sha256 = fields[0];
            member.size = fields[1].toLongLong(&ok);
            // The path is everything after the hash, the size and their two spaces, so a path with
            // spaces survives: "<hash> 12 sound/a b.wav" splits into four fields, but the path
            // read is still "sound/a b.wav".
            member.path = QString::fromUtf8(value.mid(fields[0].size() + fields[1].size() + 2));
            ok = ok && member.size >= 0 && !member.path.isEmpty();
            read.members << member;
        }
        // Unknown keys are facts a later version added: they are skipped.
        if (!ok)
            return false;
    }
    // The date is the only key a manifest must have; missing counts stay 0.
    if (!haveDate)
        return false;
    *manifest = read;
    return true;
}
