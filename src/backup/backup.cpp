#include "backup/backup.h"
#include "backup/libarchive.h"
#include "backup/manifest.h"
#include "backup/members.h"
#include "data/listfile.h"
#include "data/programdirectory.h"
#include "resources/version.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 pieceSize = 64 * 1024;

struct ArchiveCloser
{
    void operator()(archive *a) const { Libarchive::get().archive_write_free(a); }
};
struct EntryFreer
{
    void operator()(archive_entry *e) const { Libarchive::get().archive_entry_free(e); }
};

la_ssize_t writeToSaveFile(archive *, void *file, const void *buffer, size_t length)
{
    const qint64 written = static_cast<QSaveFile *>(file)->write(static_cast<const char *>(buffer), qint64(length));
    return written < 0 ? -1 : la_ssize_t(written);
}

QString archiveError(archive *a)
{
    const char *text = Libarchive::get().archive_error_string(a);
    return text ? QString::fromLocal8Bit(text) : u"未知错误"_s;
}

// The members in the data folder, sorted: only regular files reached without a link.
QStringList membersIn(const QString &root)
{
    QStringList found;
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories); // links are listed, never followed
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        if (info.isSymLink() || info.isJunction() || !info.isFile())
            continue;
        const QString relative = QDir(root).relativeFilePath(info.filePath());
        if (BackupMembers::isMember(relative))
            found << relative;
    }
    found.sort();
    return found;
}

bool writeHeader(archive *a, const QString &name, qint64 size, const QDateTime &time, QString *error)
{
    std::unique_ptr<archive_entry, EntryFreer> entry(Libarchive::get().archive_entry_new());
    Libarchive::get().archive_entry_set_pathname_utf8(entry.get(),
                                                      (BackupMembers::prefix() + name).toUtf8().constData());
    Libarchive::get().archive_entry_set_filetype(entry.get(), AE_IFREG);
    Libarchive::get().archive_entry_set_perm(entry.get(), 0644);
    Libarchive::get().archive_entry_set_size(entry.get(), size);
    Libarchive::get().archive_entry_set_mtime(entry.get(), time.toSecsSinceEpoch(), 0);
    if (Libarchive::get().archive_write_header(a, entry.get()) != ARCHIVE_OK) {
        *error = archiveError(a);
        return false;
    }
    return true;
}

}

Backup::Result Backup::write(const QString &archivePath, const QString &rootOrEmpty, const Progress &progress)
{
    Result result;
    if (const QString problem = Libarchive::problem(); !problem.isEmpty()) {
        result.error = problem;
        return result;
    }
    const QString root = QDir::cleanPath(rootOrEmpty.isEmpty() ? ProgramDirectory::path() : rootOrEmpty);
    const QStringList members = membersIn(root);
    if (!members.contains(ProgramDirectory::listFileName())) {
        result.error = u"%1 里没有字表 %2，没有可备份的东西。"_s.arg(QDir::toNativeSeparators(root),
                                                                     ProgramDirectory::listFileName());
        return result;
    }
    qint64 total = 0;
    for (const QString &member : members)
        total += QFileInfo(root + u'/' + member).size();

    Manifest manifest;
    manifest.version = u"%1.%2.%3"_s.arg(Version::Major).arg(Version::Minor).arg(Version::Revision);
    manifest.date = QDateTime::currentDateTimeUtc();
    manifest.date.setTime(
            QTime(manifest.date.time().hour(), manifest.date.time().minute(), manifest.date.time().second()));
    {
        QFile list(root + u'/' + ProgramDirectory::listFileName());
        const ListFile::ReadResult read = ListFile::read(list.fileName());
        if (!read.ok()) {
            result.error = read.error;
            return result;
        }
        manifest.characters = int(read.characters.size());
    }

    QSaveFile file(archivePath);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = u"无法写入 %1：%2"_s.arg(QDir::toNativeSeparators(archivePath), file.errorString());
        return result;
    }
    std::unique_ptr<archive, ArchiveCloser> a(Libarchive::get().archive_write_new());
    Libarchive::get().archive_write_add_filter_gzip(a.get());
    Libarchive::get().archive_write_set_format_pax_restricted(a.get()); // names in UTF-8, readable by every tar
    Libarchive::get().archive_write_set_bytes_in_last_block(a.get(), 1);
    if (Libarchive::get().archive_write_open2(a.get(), &file, nullptr, writeToSaveFile, nullptr, nullptr)
        != ARCHIVE_OK) {
        result.error = archiveError(a.get());
        return result;
    }

    QByteArray piece(pieceSize, Qt::Uninitialized);
    qint64 done = 0;
    if (progress)
        progress(0, total);
    for (const QString &member : members) {
        QFile source(root + u'/' + member);
        if (!source.open(QIODevice::ReadOnly)) {
            result.error = u"无法读取 %1：%2"_s.arg(QDir::toNativeSeparators(source.fileName()), source.errorString());
            return result;
        }
        const qint64 size = source.size();
        if (!writeHeader(a.get(), member, size, QFileInfo(source).lastModified(), &result.error))
            return result;
        QCryptographicHash hash(QCryptographicHash::Sha256);
        qint64 left = size;
        while (left > 0) {
            const qint64 got = source.read(piece.data(), std::min(left, pieceSize));
            if (got <= 0) {
                result.error = u"读取 %1 时它变短了或读不出来，备份没有完成。"_s.arg(
                        QDir::toNativeSeparators(source.fileName()));
                return result;
            }
            hash.addData(QByteArrayView(piece.constData(), got));
            if (Libarchive::get().archive_write_data(a.get(), piece.constData(), size_t(got)) != got) {
                result.error = archiveError(a.get());
                return result;
            }
            left -= got;
            done += got;
            if (progress)
                progress(done, total);
        }
        manifest.members << Manifest::Member{member, size, hash.result().toHex()};
        if (member.startsWith(u"sound/"_s) && member.count(u'/') == 1)
            ++manifest.recordings;
        if (member.startsWith(u"Tolvani.child-"_s) && member.endsWith(u".progress"_s))
            ++manifest.children;
    }

    const QByteArray text = manifest.format();
    if (!writeHeader(a.get(), BackupMembers::manifestName(), text.size(), manifest.date, &result.error))
        return result;
    if (Libarchive::get().archive_write_data(a.get(), text.constData(), size_t(text.size())) != text.size()
        || Libarchive::get().archive_write_close(a.get()) != ARCHIVE_OK) {
        result.error = archiveError(a.get());
        return result;
    }
    if (!file.commit()) {
        result.error = u"无法写入 %1：%2"_s.arg(QDir::toNativeSeparators(archivePath), file.errorString());
        return result;
    }
    result.members = int(members.size());
    result.characters = manifest.characters;
    result.recordings = manifest.recordings;
    result.bytes = total;
    return result;
}

QString Backup::suggestedName()
{
    return u"tolvani-backup-%1.tar.gz"_s.arg(QDate::currentDate().toString(u"yyyy-MM-dd"_s));
}
