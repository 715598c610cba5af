#pragma once
// Backups made by hand with libarchive, for the restore's tests: any member, any type, with a
// manifest that lists the regular members rightly, so that an archive is refused (or accepted)
// for what a case is about.
#include "support/testsounds.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

using namespace Qt::StringLiterals;

// One member of a hand-made archive.
struct Member
{
    QString name;
    QByteArray bytes;
    mode_t type = AE_IFREG;
    QString link; // a symbolic link's target, or a hard link's
    bool hardLink = false;
    bool inManifest = true; // a regular member under Tolvani/ is listed in the manifest
};

inline Member file(const QString &name, const QByteArray &bytes)
{
    return {name, bytes, AE_IFREG, {}, false, true};
}

inline Member special(const QString &name, mode_t type, const QString &link = {}, bool hardLink = false)
{
    return {name, {}, type, link, hardLink, true};
}

// A tar.gz of the members, followed by a manifest that lists the regular ones correctly, so that
// an archive is refused for the member a case is about.
// `claims` are the manifest's counts for the parent, which a restore must not take on trust.
inline QByteArray tarGz(const QList<Member> &members, bool withManifest = true,
                        const QByteArray &claims = QByteArrayLiteral("characters 1\n"))
{
    QByteArray out;
    archive *a = archive_write_new();
    archive_write_add_filter_gzip(a);
    archive_write_set_format_pax_restricted(a);
    archive_write_open2(
            a, &out, nullptr,
            [](archive *, void *sink, const void *buffer, size_t length) -> la_ssize_t {
                static_cast<QByteArray *>(sink)->append(static_cast<const char *>(buffer), qsizetype(length));
                return la_ssize_t(length);
            },
            nullptr, nullptr);
    QByteArray manifest = "tolvani-backup 1\nversion 1.0.0\ndate 2026-12-01T10:00:00Z\n" + claims;
    const auto add = [a](const Member &member) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname_utf8(entry, member.name.toUtf8().constData());
        archive_entry_set_filetype(entry, member.type);
        archive_entry_set_perm(entry, 0644);
        if (member.hardLink)
            archive_entry_set_hardlink_utf8(entry, member.link.toUtf8().constData());
        else if (member.type == AE_IFLNK)
            archive_entry_set_symlink_utf8(entry, member.link.toUtf8().constData());
        archive_entry_set_size(entry, member.type == AE_IFREG && !member.hardLink ? member.bytes.size() : 0);
        archive_write_header(a, entry);
        if (member.type == AE_IFREG && !member.hardLink)
            archive_write_data(a, member.bytes.constData(), size_t(member.bytes.size()));
        archive_entry_free(entry);
    };
    for (const Member &member : members) {
        add(member);
        if (member.type == AE_IFREG && !member.hardLink && member.inManifest && member.name.startsWith(u"Tolvani/"_s))
            manifest += "member " + QCryptographicHash::hash(member.bytes, QCryptographicHash::Sha256).toHex() + ' '
                    + QByteArray::number(member.bytes.size()) + ' ' + member.name.mid(8).toUtf8() + '\n';
    }
    if (withManifest)
        add(file(u"Tolvani/manifest.txt"_s, manifest));
    archive_write_close(a);
    archive_write_free(a);
    return out;
}

// The bytes of a short real recording (a 20 ms tone), as a member of a backup.
inline QByteArray toneBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"tone.wav"_s);
    QFile file(path);
    if (!TestSounds::writeShorts(path, 22050, 1, TestSounds::tone(441)) || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
