#include "backup/backup.h"
#include "backup/libarchive.h"
#include "backup/manifest.h"
#include "backup/members.h"
#include "data/datafiles.h"
#include "data/listfile.h"
#include "data/programdirectory.h"
#include "data/savefile.h"
#include "data/soundlibrary.h"
#include "data/voices.h"
#include "resources/version.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 pieceSize = 64 * 1024;

// Closed before it is freed, also after a failed write: libarchive's free skips the close of an
// archive whose writes failed, and only the close ends the gzip filter's zlib stream.
struct ArchiveCloser
{
    void operator()(archive *a) const
    {
        Libarchive::get().archive_write_close(a);
        Libarchive::get().archive_write_free(a);
    }
};
struct EntryFreer
{
    void operator()(archive_entry *e) const { Libarchive::get().archive_entry_free(e); }
};

// The archive's file, written unbuffered so that a failing write's errno is its own.
struct Target
{
    QSaveFile file;
    int error = 0; // the errno of the first write that failed
};

la_ssize_t writeToTarget(archive *, void *target, const void *buffer, size_t length)
{
    auto *to = static_cast<Target *>(target);
    const qint64 written = to->file.write(static_cast<const char *>(buffer), qint64(length));
    if (written < 0 && to->error == 0)
        to->error = errno;
    return written < 0 ? -1 : la_ssize_t(written);
}

// Why the archive could not be written, in the parent's words: the system's reason when a
// write failed, never libarchive's English.
QString writeError(const Target &target, const QString &archivePath)
{
    const QString why = target.error != 0 ? SaveFile::systemReason(target.error, target.file.errorString())
                                          : QCoreApplication::translate("Backup", "写入时出了错。");
    return QCoreApplication::translate("Backup", "无法写入 %1：%2").arg(QDir::toNativeSeparators(archivePath), why);
}

// Why the archive's file could not be opened, in the parent's words.
QString openError(const Target &target, int error, const QString &archivePath)
{
    const QFileInfo folder(QFileInfo(archivePath).absolutePath());
    if (!folder.exists())
        return QCoreApplication::translate("Backup", "无法写入 %1：文件夹 %2 不存在。")
                .arg(QDir::toNativeSeparators(archivePath), QDir::toNativeSeparators(folder.filePath()));
    if (!folder.isDir())
        return QCoreApplication::translate("Backup", "无法写入 %1：%2 不是文件夹。")
                .arg(QDir::toNativeSeparators(archivePath), QDir::toNativeSeparators(folder.filePath()));
    return QCoreApplication::translate("Backup", "无法写入 %1：%2")
            .arg(QDir::toNativeSeparators(archivePath), SaveFile::systemReason(error, target.file.errorString()));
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

bool writeHeader(archive *a, const QString &name, qint64 size, const QDateTime &time)
{
    std::unique_ptr<archive_entry, EntryFreer> entry(Libarchive::get().archive_entry_new());
    Libarchive::get().archive_entry_set_pathname_utf8(entry.get(),
                                                      (BackupMembers::prefix() + name).toUtf8().constData());
    Libarchive::get().archive_entry_set_filetype(entry.get(), AE_IFREG);
    Libarchive::get().archive_entry_set_perm(entry.get(), 0644);
    Libarchive::get().archive_entry_set_size(entry.get(), size);
    Libarchive::get().archive_entry_set_mtime(entry.get(), time.toSecsSinceEpoch(), 0);
    return Libarchive::get().archive_write_header(a, entry.get()) == ARCHIVE_OK;
}

}

Backup::Result Backup::write(const QString &archivePath, const QString &rootOrEmpty, const Progress &progress,
                             Kind kind)
{
    Result result;
    if (const QString problem = Libarchive::problem(); !problem.isEmpty()) {
        result.error = problem;
        return result;
    }
    const QString root = QDir::cleanPath(rootOrEmpty.isEmpty() ? ProgramDirectory::path() : rootOrEmpty);
    const QStringList members = membersIn(root);
    if (!members.contains(ProgramDirectory::listFileName())) {
        result.error = QCoreApplication::translate("Backup", "%1 里没有字表 %2，没有可备份的东西。")
                               .arg(QDir::toNativeSeparators(root), ProgramDirectory::listFileName());
        return result;
    }
    qint64 total = 0;
    for (const QString &member : members)
        total += QFileInfo(root + u'/' + member).size();

    Manifest manifest;
    manifest.pack = kind == Kind::Pack;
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

    // Nothing is written into the data folder, nor through a link into it.
    if (const QString refusal = targetRefusal(archivePath, root); !refusal.isEmpty()) {
        result.error = refusal;
        return result;
    }
    Target target;
    target.file.setFileName(archivePath);
    if (!target.file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        result.error = openError(target, errno, archivePath);
        return result;
    }
    std::unique_ptr<archive, ArchiveCloser> a(Libarchive::get().archive_write_new());
    Libarchive::get().archive_write_add_filter_gzip(a.get());
    Libarchive::get().archive_write_set_format_pax_restricted(a.get()); // names in UTF-8, readable by every tar
    Libarchive::get().archive_write_set_bytes_in_last_block(a.get(), 1);
    if (Libarchive::get().archive_write_open2(a.get(), &target, nullptr, writeToTarget, nullptr, nullptr)
        != ARCHIVE_OK) {
        result.error = writeError(target, archivePath);
        return result;
    }

    QByteArray piece(pieceSize, Qt::Uninitialized);
    qint64 done = 0;
    if (progress)
        progress(0, total);
    const QString recordings = DataFiles::name(DataFiles::Role::Sounds) + u'/';
    for (const QString &member : members) {
        QFile source(root + u'/' + member);
        if (!source.open(QIODevice::ReadOnly)) {
            const int error = errno;
            result.error = QCoreApplication::translate("Backup", "无法读取 %1：%2")
                                   .arg(QDir::toNativeSeparators(source.fileName()),
                                        SaveFile::fileReason(source, error, SaveFile::Access::Read));
            return result;
        }
        const qint64 size = source.size();
        if (!writeHeader(a.get(), member, size, QFileInfo(source).lastModified())) {
            result.error = writeError(target, archivePath);
            return result;
        }
        QCryptographicHash hash(QCryptographicHash::Sha256);
        qint64 left = size;
        while (left > 0) {
            const qint64 got = source.read(piece.data(), std::min(left, pieceSize));
            if (got <= 0) {
                result.error = QCoreApplication::translate("Backup", "读取 %1 时它变短了或读不出来，备份没有完成。")
                                       .arg(QDir::toNativeSeparators(source.fileName()));
                return result;
            }
            hash.addData(QByteArrayView(piece.constData(), got));
            if (Libarchive::get().archive_write_data(a.get(), piece.constData(), size_t(got)) != got) {
                result.error = writeError(target, archivePath);
                return result;
            }
            left -= got;
            done += got;
            if (progress)
                progress(done, total);
        }
        manifest.members << Manifest::Member{member, size, hash.result().toHex()};
        // A character's recording; a word recording and the other voices ride along uncounted.
        if (member.startsWith(recordings) && member.count(u'/') == 1 && !SoundLibrary::isWordFileName(member)
            && !Voices::isVoiceFileName(member))
            ++manifest.recordings;
        if (const std::optional<DataFiles::ChildFile> file = DataFiles::childFile(member);
            file && file->role == DataFiles::Role::Memory)
            ++manifest.children;
    }

    const QByteArray text = manifest.format();
    if (!writeHeader(a.get(), BackupMembers::manifestName(), text.size(), manifest.date)
        || Libarchive::get().archive_write_data(a.get(), text.constData(), size_t(text.size())) != text.size()
        || Libarchive::get().archive_write_close(a.get()) != ARCHIVE_OK) {
        result.error = writeError(target, archivePath);
        return result;
    }
    // The file reaches the disk here (QSaveFile syncs it before the rename): a full disk shows now.
    if (!target.file.commit()) {
        target.error = target.error != 0 ? target.error : errno;
        result.error = writeError(target, archivePath);
        return result;
    }
    result.members = int(members.size());
    result.characters = manifest.characters;
    result.recordings = manifest.recordings;
    result.bytes = total;
    return result;
}

// Why a backup may not be written at `archivePath`: inside the data folder it would replace a
// file of the family (tolvani --backup sound/一.wav), and so through a link that leads there.
QString Backup::targetRefusal(const QString &archivePath, const QString &root)
{
    QStringList roots{QDir::cleanPath(root)};
    if (const QString canonical = QFileInfo(root).canonicalFilePath(); !canonical.isEmpty())
        roots << canonical;
    const auto inside = [&roots](const QString &path) {
        const QString clean = QDir::cleanPath(path);
        return std::any_of(roots.cbegin(), roots.cend(),
                           [&clean](const QString &top) { return clean == top || clean.startsWith(top + u'/'); });
    };
    const QFileInfo target(archivePath);
    QStringList reached{target.absoluteFilePath()};
    // The folder it lies in, with every link on the way followed.
    if (const QString folder = QFileInfo(target.absolutePath()).canonicalFilePath(); !folder.isEmpty())
        reached << folder + u'/' + target.fileName();
    // A link in its place: where it leads, to the end of a chain, or as far as it goes.
    if (target.isSymLink()) {
        reached << QDir(target.absolutePath()).absoluteFilePath(target.symLinkTarget());
        if (const QString end = target.canonicalFilePath(); !end.isEmpty())
            reached << end;
    }
    if (std::any_of(reached.cbegin(), reached.cend(), inside))
        return QCoreApplication::translate(
                       "Backup",
                       "备份不能存进 Tolvani 的数据文件夹 %1（它会替换那里的文件）：请存到 U 盘、网盘或别的文件夹。")
                .arg(QDir::toNativeSeparators(root));
    return {};
}

QString Backup::suggestedName()
{
    return u"tolvani-backup-%1.tar.gz"_s.arg(QDate::currentDate().toString(u"yyyy-MM-dd"_s));
}
