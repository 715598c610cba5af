#include "backup/restore.h"
#include "backup/libarchive.h"
#include "backup/members.h"
#include "data/datafiles.h"
#include "data/datafolder.h"
#include "data/programdirectory.h"
#include "data/savefile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <QSettings>

#include <cerrno>
#include <memory>
#include <utility>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

const QString newFolder = DataFiles::name(DataFiles::Role::RestoreNew);
const QString oldFolder = ProgramDirectory::restoreAsideName();
const QString emptiedMark = u".emptied"_s; // every old entry is aside
const QString swappedMark = u".swapped"_s; // every new entry is in place

int stopAt = -1;
Restore::Stop stopHow = Restore::Stop::AsFailure;
int lastSteps = 0;

const QString stoppedForTesting = u"（测试）恢复在这里被中断。"_s;

// The steps of one restore or recovery, each a change on the disk; counted for the tests' stops.
class Steps
{
public:
    ~Steps() { lastSteps = m_taken; }
    // False when a test stops here: the step is not taken (nor, after a kill, any later one).
    bool take()
    {
        const int step = m_taken++;
        if (m_killed)
            return false;
        if (stopAt < 0 || step < stopAt || (step > stopAt && stopHow == Restore::Stop::AsFailure))
            return true;
        m_killed = stopHow == Restore::Stop::AsKill;
        return false;
    }
    bool killed() const { return m_killed; }

private:
    int m_taken = 0;
    bool m_killed = false;
};

// Brings what the system holds of a file or a folder's entries to the disk.
bool syncHandle(int handle)
{
#ifdef Q_OS_WIN
    return _commit(handle) == 0;
#else
    return ::fsync(handle) == 0;
#endif
}

bool syncFolder(const QString &path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return true; // no folder handle to sync there: NTFS journals its renames and deletes itself
#else
    const int handle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return false;
    const bool synced = ::fsync(handle) == 0;
    ::close(handle);
    return synced;
#endif
}

bool exists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString parentOf(const QString &path)
{
    return QFileInfo(path).path();
}

// One step: the entry renamed (a link as itself), both folders synced.
bool renameSynced(Steps &steps, const QString &from, const QString &to, const QString &root)
{
    return steps.take() && DataFolder::renameEntry(from, to, root) && syncFolder(parentOf(from))
            && syncFolder(parentOf(to));
}

// One step: a file or a link deleted as itself (never what it leads to), its folder synced.
bool removeEntrySynced(Steps &steps, const QString &path, const QString &root)
{
    return steps.take() && DataFolder::mayChange(parentOf(path), DataFolder::Kind::Folder, root) && QFile::remove(path)
            && syncFolder(parentOf(path));
}

// One step: a folder made, and the folder above it synced.
bool makeFolderSynced(Steps &steps, const QString &path, const QString &root)
{
    if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
        return true;
    return steps.take() && DataFolder::makeFolder(path, root) && syncFolder(parentOf(path));
}

// Deletes one of the restore's own entries and what it holds, deepest first, one step an entry;
// never follows a link. `keep` names entries of the top folder to leave (the marks).
bool removeTreeSynced(Steps &steps, const QString &path, const QString &root, const QStringList &keep = {})
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isSymLink() || info.isJunction() || !info.isDir())
        return removeEntrySynced(steps, path, root);
    if (!DataFolder::mayChange(path, DataFolder::Kind::Folder, root))
        return false;
    // The files of one folder are deleted in any order and synced once, with their folder: what
    // matters is that every one of them is gone on the disk before the folder itself, and before
    // any mark, goes (a folder of 3,500 recordings would otherwise wait for 3,500 syncs).
    const QFileInfoList entries
            = QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        if (keep.contains(entry.fileName()))
            continue;
        const bool folder = entry.isDir() && !entry.isSymLink() && !entry.isJunction();
        if (folder ? !removeTreeSynced(steps, entry.filePath(), root)
                   : !(steps.take() && QFile::remove(entry.filePath())))
            return false;
    }
    if (!keep.isEmpty())
        return syncFolder(path);
    return syncFolder(path) && steps.take() && QDir().rmdir(path) && syncFolder(parentOf(path));
}

// One step: an empty mark file made and synced with its folder.
bool markSynced(Steps &steps, const QString &path, const QString &root)
{
    if (!steps.take() || !DataFolder::mayChange(path, DataFolder::Kind::File, root))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const bool synced = syncHandle(file.handle());
    file.close();
    return synced && syncFolder(parentOf(path));
}

struct ReaderFreer
{
    void operator()(archive *a) const { Libarchive::get().archive_read_free(a); }
};
using Reader = std::unique_ptr<archive, ReaderFreer>;

Reader newReader()
{
    Reader a(Libarchive::get().archive_read_new());
    Libarchive::get().archive_read_support_filter_gzip(a.get());
    Libarchive::get().archive_read_support_format_tar(a.get());
    return a;
}

QString archiveError(archive *a)
{
    return Libarchive::readProblem(a);
}

QString entryName(archive_entry *entry)
{
    if (const char *utf8 = Libarchive::get().archive_entry_pathname_utf8(entry))
        return QString::fromUtf8(utf8);
    if (const char *raw = Libarchive::get().archive_entry_pathname(entry))
        return QString::fromLocal8Bit(raw);
    return {};
}

// Receives each member's bytes while the archive is read; may refuse (a write failed).
struct Sink
{
    virtual ~Sink() = default;
    virtual QString begin(const QString &relative) = 0;
    virtual QString piece(const char *bytes, qsizetype size) = 0;
    virtual QString end(const QByteArray &sha256) = 0;
};

// Reads every member of the opened archive, checking each against the limits and the names a
// restore may write, and the whole against its manifest. The first fault refuses the archive.
Restore::Preview readAll(archive *a, qint64 packedSize, const Restore::Limits &limits, Sink *sink,
                         const Restore::Progress &progress)
{
    Restore::Preview preview;
    const auto refuse = [&preview](const QString &why) {
        preview.refusal = why;
        return preview;
    };
    QHash<QString, std::pair<qint64, QByteArray>> seen; // relative path → size, SHA-256
    QSet<QString> names;
    QByteArray manifestText;
    bool haveManifest = false;
    MemberChecks::Tally tally;
    qint64 unpacked = 0;
    int count = 0;
    archive_entry *entry = nullptr;
    for (;;) {
        const int status = Libarchive::get().archive_read_next_header(a, &entry);
        if (status == ARCHIVE_EOF)
            break;
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
            return refuse(QCoreApplication::translate("Restore",
                                                      "这个文件不是 Tolvani 能读的备份（tar.gz），或者已经损坏：%1")
                                  .arg(archiveError(a)));
        const QString name = entryName(entry);
        const QString shown = name.isEmpty() ? QCoreApplication::translate("Restore", "（没有名字）") : name;
        if (++count > limits.members)
            return refuse(QCoreApplication::translate("Restore", "备份里的文件超过 %1 个，Tolvani 不恢复它。")
                                  .arg(limits.members));
        if (name.startsWith(u'/') || name.startsWith(u'\\')
            || (name.size() >= 2 && name.at(1) == u':' && name.at(0).isLetter()))
            return refuse(
                    QCoreApplication::translate("Restore", "备份里的“%1”是绝对路径，Tolvani 不恢复它。").arg(shown));
        const QStringList parts = name.split(u'/');
        if (parts.contains(u".."_s))
            return refuse(QCoreApplication::translate("Restore",
                                                      "备份里的“%1”含有“..”，会写到数据文件夹外面，Tolvani 不恢复它。")
                                  .arg(shown));
        const mode_t type = Libarchive::get().archive_entry_filetype(entry);
        if (type == AE_IFLNK || Libarchive::get().archive_entry_hardlink(entry)
            || Libarchive::get().archive_entry_symlink(entry))
            return refuse(
                    QCoreApplication::translate("Restore", "备份里的“%1”是一个链接，Tolvani 不恢复它。").arg(shown));
        if (type == AE_IFCHR || type == AE_IFBLK || type == AE_IFIFO || type == AE_IFSOCK)
            return refuse(
                    QCoreApplication::translate("Restore", "备份里的“%1”是设备或管道，不是普通文件，Tolvani 不恢复它。")
                            .arg(shown));
        const QString prefix = BackupMembers::prefix();
        const bool isFolder = type == AE_IFDIR;
        QString relative = name;
        if (isFolder && relative.endsWith(u'/'))
            relative.chop(1);
        const bool underPrefix = relative.startsWith(prefix);
        relative = underPrefix ? relative.mid(prefix.size()) : QString();
        const bool isManifest = !isFolder && relative == BackupMembers::manifestName();
        const bool known = isFolder
                ? (name == prefix || (underPrefix && BackupMembers::isMemberFolder(relative)))
                : (type == AE_IFREG && underPrefix && (isManifest || BackupMembers::isMember(relative)));
        if (!known)
            return refuse(
                    QCoreApplication::translate("Restore", "备份里的“%1”不是 Tolvani 会写的文件，Tolvani 不恢复它。")
                            .arg(shown));
        if (names.contains(name))
            return refuse(QCoreApplication::translate("Restore", "备份里的“%1”出现了不止一次，Tolvani 不恢复它。")
                                  .arg(shown));
        names.insert(name);
        if (isFolder)
            continue;
        const qint64 limit = isManifest ? 16 * 1024 * 1024 : limits.memberBytes;
        const auto tooLarge = [&] {
            return refuse(QCoreApplication::translate("Restore", "备份里的“%1”超过 %2 MB，Tolvani 不恢复它。")
                                  .arg(shown)
                                  .arg(limit / (1024 * 1024)));
        };
        if (Libarchive::get().archive_entry_size_is_set(entry) && Libarchive::get().archive_entry_size(entry) > limit)
            return tooLarge();

        if (sink && !isManifest) {
            if (const QString error = sink->begin(relative); !error.isEmpty())
                return refuse(error);
        }
        QCryptographicHash hash(QCryptographicHash::Sha256);
        QByteArray content; // the member whole, for its reader
        qint64 size = 0;
        const void *block = nullptr;
        size_t length = 0;
        la_int64_t offset = 0;
        for (;;) {
            const int read = Libarchive::get().archive_read_data_block(a, &block, &length, &offset);
            if (read == ARCHIVE_EOF)
                break;
            if (read != ARCHIVE_OK && read != ARCHIVE_WARN)
                return refuse(QCoreApplication::translate("Restore", "备份已经损坏：%1").arg(archiveError(a)));
            // A sparse member gives its blocks with gaps: a backup never has one.
            if (offset != size)
                return refuse(QCoreApplication::translate("Restore",
                                                          "备份里的“%1”不是 Tolvani 写的普通文件，Tolvani 不恢复它。")
                                      .arg(shown));
            size += qint64(length);
            unpacked += qint64(length);
            if (size > limit)
                return tooLarge();
            if (unpacked > limits.totalBytes)
                return refuse(QCoreApplication::translate("Restore", "备份展开后超过 %1 GB，Tolvani 不恢复它。")
                                      .arg(limits.totalBytes >> 30));
            const qint64 packed = Libarchive::get().archive_filter_bytes(a, -1);
            if (unpacked > qint64(limits.ratio) * packed + 1024 * 1024)
                return refuse(QCoreApplication::translate(
                                      "Restore",
                                      "备份展开后比文件本身大 %1 倍以上，不像 Tolvani 写的备份，Tolvani 不恢复它。")
                                      .arg(limits.ratio));
            hash.addData(QByteArrayView(static_cast<const char *>(block), qsizetype(length)));
            if (isManifest)
                manifestText.append(static_cast<const char *>(block), qsizetype(length));
            else
                content.append(static_cast<const char *>(block), qsizetype(length));
            if (!isManifest && sink) {
                if (const QString error = sink->piece(static_cast<const char *>(block), qsizetype(length));
                    !error.isEmpty())
                    return refuse(error);
            }
            if (progress)
                progress(Libarchive::get().archive_filter_bytes(a, -1), packedSize);
        }
        if (isManifest) {
            haveManifest = true;
            continue;
        }
        if (const QString problem = tally.check(relative, content); !problem.isEmpty())
            return refuse(problem);
        const QByteArray sum = hash.result().toHex();
        if (sink) {
            if (const QString error = sink->end(sum); !error.isEmpty())
                return refuse(error);
        }
        seen.insert(relative, {size, sum});
    }
    preview.packedBytes = Libarchive::get().archive_filter_bytes(a, -1);

    if (!haveManifest || !Manifest::parse(manifestText, &preview.manifest))
        return refuse(QCoreApplication::translate("Restore", "备份里没有 Tolvani 的清单（%1），Tolvani 不恢复它。")
                              .arg(BackupMembers::manifestName()));
    if (preview.manifest.members.size() != seen.size())
        return refuse(QCoreApplication::translate("Restore", "备份里的文件和它的清单对不上，备份可能已经损坏。"));
    for (const Manifest::Member &member : std::as_const(preview.manifest.members)) {
        const auto it = seen.constFind(member.path);
        if (it == seen.cend() || it->first != member.size || it->second != member.sha256)
            return refuse(QCoreApplication::translate("Restore", "备份里的“%1”和清单记下的不一样，备份可能已经损坏。")
                                  .arg(member.path));
    }
    if (!seen.contains(ProgramDirectory::listFileName()))
        return refuse(
                QCoreApplication::translate("Restore", "备份里没有字表 %1。").arg(ProgramDirectory::listFileName()));
    preview.counts = tally.counts();
    return preview;
}

la_ssize_t readFromFile(archive *, void *file, const void **buffer)
{
    static thread_local QByteArray piece(64 * 1024, Qt::Uninitialized);
    const qint64 got = static_cast<QFile *>(file)->read(piece.data(), piece.size());
    *buffer = piece.constData();
    return got < 0 ? -1 : la_ssize_t(got);
}

// Opens the archive (a regular file, never a pipe or device) and reads it all.
Restore::Preview readFile(const QString &path, const Restore::Limits &limits, Sink *sink,
                          const Restore::Progress &progress)
{
    Restore::Preview preview;
    if (const QString problem = Libarchive::problem(); !problem.isEmpty()) {
        preview.refusal = problem;
        return preview;
    }
    const QFileInfo info(path);
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        preview.refusal
                = QCoreApplication::translate("Restore", "无法打开备份 %1。").arg(QDir::toNativeSeparators(path));
        return preview;
    }
    Reader a = newReader();
    if (Libarchive::get().archive_read_open2(a.get(), &file, nullptr, readFromFile, nullptr, nullptr) != ARCHIVE_OK) {
        preview.refusal = QCoreApplication::translate("Restore", "这个文件不是 Tolvani 能读的备份（tar.gz）：%1")
                                  .arg(archiveError(a.get()));
        return preview;
    }
    return readAll(a.get(), file.size(), limits, sink, progress);
}

// A lesson pack holds a few characters and no child's memory: restored, it would replace the
// family's whole data by them. It is merged instead (Pack).
Restore::Preview refusingPacks(Restore::Preview preview)
{
    if (preview.ok() && preview.manifest.pack)
        preview.refusal = QCoreApplication::translate(
                "Restore",
                "这是一个课程包，不是备份：恢复会用它替换你们所有的数据。请在“导入课程包……”里把它加进字表。");
    return preview;
}

// Unpacks the members into the restore's own folder, each checked against the manifest read
// in the first pass.
class Unpacker : public Sink
{
public:
    Unpacker(Steps &steps, const QString &root, const QString &folder, const Manifest &manifest)
        : m_steps(steps)
        , m_root(root)
        , m_folder(folder)
    {
        for (const Manifest::Member &member : manifest.members)
            m_expected.insert(member.path, member.sha256);
    }

    QString begin(const QString &relative) override
    {
        m_relative = relative;
        const QString path = m_folder + u'/' + relative;
        if (!m_steps.take())
            return stoppedForTesting;
        if (!DataFolder::makeFolder(QFileInfo(path).path(), m_root))
            return DataFolder::refusal(QFileInfo(path).path(), DataFolder::Kind::Folder, m_root);
        if (const QString refusal = DataFolder::refusal(path, DataFolder::Kind::File, m_root); !refusal.isEmpty())
            return refusal;
        m_file.setFileName(path);
        // Unbuffered: a failing write's errno is its own (a full disk in the parent's words).
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return cannotWrite(errno);
        return {};
    }
    QString piece(const char *bytes, qsizetype size) override
    {
        if (m_file.write(bytes, size) != size)
            return cannotWrite(errno);
        return {};
    }
    QString end(const QByteArray &sha256) override
    {
#ifndef Q_OS_LINUX
        // On the disk before the swap: a power cut after it finds every restored byte. (Linux
        // syncs the whole unpacked tree at once, syncTree.)
        const bool synced = syncHandle(m_file.handle());
        const int error = errno;
        m_file.close();
        if (!synced)
            return cannotWrite(error);
#else
        m_file.close();
#endif
        if (m_expected.value(m_relative) != sha256)
            return QCoreApplication::translate("Restore", "备份在读的时候变了（“%1”和清单不一样），没有恢复。")
                    .arg(m_relative);
        return {};
    }

private:
    QString cannotWrite(int error) const
    {
        return QCoreApplication::translate("Restore", "无法写入 %1：%2")
                .arg(QDir::toNativeSeparators(m_file.fileName()), SaveFile::systemReason(error, m_file.errorString()));
    }

    Steps &m_steps;
    QString m_root;
    QString m_folder;
    QString m_relative;
    QHash<QString, QByteArray> m_expected;
    QFile m_file;
};

// What reached the disk is read back and compared with the manifest.
QString verify(const QString &folder, const Manifest &manifest)
{
    QByteArray piece(64 * 1024, Qt::Uninitialized);
    for (const Manifest::Member &member : manifest.members) {
        QFile file(folder + u'/' + member.path);
        if (!file.open(QIODevice::ReadOnly) || file.size() != member.size)
            return QCoreApplication::translate("Restore", "恢复出来的“%1”不完整。").arg(member.path);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (qint64 got; (got = file.read(piece.data(), piece.size())) > 0;)
            hash.addData(QByteArrayView(piece.constData(), got));
        if (hash.result().toHex() != member.sha256)
            return QCoreApplication::translate("Restore", "恢复出来的“%1”和清单不一样。").arg(member.path);
    }
    return {};
}

QString rootOr(const QString &root)
{
    return QDir::cleanPath(root.isEmpty() ? ProgramDirectory::path() : root);
}

// The unpacked tree on the disk, files and folders: the renames of the swap then move entries
// whose contents are already there. Linux syncs the file system in one call (one sync for 3,500
// recordings, not 3,500); elsewhere each file was synced as it was written, and each folder is.
bool syncTree(const QString &folder)
{
#ifdef Q_OS_LINUX
    const int handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return false;
    const bool synced = ::syncfs(handle) == 0;
    ::close(handle);
    return synced;
#else
    const QStringList names
            = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (!syncTree(folder + u'/' + name))
            return false;
    }
    return syncFolder(folder);
#endif
}

// The prepared sounds (sound/<folder>/…) a backup does not hold are the family's own, copied
// into the unpacked tree, so that no restore leaves the pinyin boards or the game silent.
QString keepPreparedSounds(Steps &steps, const QString &root, const QString &fresh)
{
    const QString sound = root + u'/' + DataFiles::name(DataFiles::Role::Sounds);
    if (!QFileInfo(sound).isDir() || QFileInfo(sound).isSymLink())
        return {};
    const QStringList folders = QDir(sound).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString &folder : folders) {
        const QStringList names = QDir(sound + u'/' + folder).entryList(QDir::Files | QDir::NoSymLinks);
        for (const QString &name : names) {
            const QString relative = DataFiles::name(DataFiles::Role::Sounds) + u'/' + folder + u'/' + name;
            const QString to = fresh + u'/' + relative;
            if (!BackupMembers::isMember(relative) || exists(to))
                continue;
            if (!makeFolderSynced(steps, parentOf(to), root) || !steps.take())
                return QCoreApplication::translate("Restore", "无法在数据文件夹里写入文件。");
            QFile copy(to);
            QFile from(root + u'/' + relative);
            if (!from.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly | QIODevice::NewOnly)
                || copy.write(from.readAll()) != from.size() || !copy.flush() || !syncHandle(copy.handle())) {
                const int error = errno;
                const bool reading = from.error() != QFileDevice::NoError;
                return QCoreApplication::translate("Restore", "无法把原来的 %1 留下：%2")
                        .arg(relative,
                             SaveFile::fileReason(reading ? from : copy, error,
                                                  reading ? SaveFile::Access::Read : SaveFile::Access::Write));
            }
        }
    }
    return {};
}

}

QString Restore::Recovery::message() const
{
    switch (outcome) {
    case Outcome::Nothing: return error;
    case Outcome::OldStands:
        return QCoreApplication::translate("Restore",
                                           "上次从备份恢复的时候 Tolvani "
                                           "被中断了，那时还没有替换任何数据：字表、录音和学习情况都和恢复以前一样。");
    case Outcome::OldPutBack:
        return error.isEmpty()
                ? QCoreApplication::translate("Restore",
                                              "上次从备份恢复的时候 Tolvani "
                                              "被中断了：原来的字表、录音和学习情况已经全部放回去了，备份没有恢复。")
                : error;
    case Outcome::RestoredKept:
        return QCoreApplication::translate(
                "Restore",
                "上次从备份恢复的时候 Tolvani "
                "被中断了，但备份里的数据那时已经全部放好：现在用的是从备份恢复的字表、录音和学习情况。");
    }
    return error;
}

namespace {

// recover() with the steps of the restore that calls it.
Restore::Recovery recoverIn(const QString &root, Steps &steps)
{
    using Outcome = Restore::Recovery::Outcome;
    Restore::Recovery recovery;
    const QString fresh = root + u'/' + newFolder;
    const QString aside = root + u'/' + oldFolder;
    const auto failed = [&](const QString &why) {
        recovery.error = steps.killed() ? stoppedForTesting : why;
        return recovery;
    };
    const QFileInfo asideInfo(aside);
    if (!exists(aside) || asideInfo.isSymLink() || !asideInfo.isDir()) {
        // Cut short while unpacking, or nothing to settle: the old data stands as it is.
        if (exists(fresh))
            recovery.outcome = Outcome::OldStands;
        if ((exists(aside) && !removeEntrySynced(steps, aside, root)) || !removeTreeSynced(steps, fresh, root))
            return failed(QCoreApplication::translate("Restore", "无法删除恢复留下的文件夹 %1。")
                                  .arg(QDir::toNativeSeparators(fresh)));
        return recovery;
    }
    const QStringList marks{emptiedMark, swappedMark};
    if (exists(aside + u'/' + swappedMark)) {
        // Every new entry was in place: the old ones go, the marks last, then the folders.
        recovery.outcome = Outcome::RestoredKept;
        if (!removeTreeSynced(steps, aside, root, marks)
            || (exists(aside + u'/' + emptiedMark) && !removeEntrySynced(steps, aside + u'/' + emptiedMark, root))
            || !removeEntrySynced(steps, aside + u'/' + swappedMark, root) || !removeTreeSynced(steps, aside, root)
            || !removeTreeSynced(steps, fresh, root))
            return failed(QCoreApplication::translate("Restore", "无法删除恢复留下的文件夹 %1。")
                                  .arg(QDir::toNativeSeparators(aside)));
        return recovery;
    }

    // Cut short while swapping: the new entries in place go back where they were unpacked...
    recovery.outcome = Outcome::OldPutBack;
    const QString keptAside = QCoreApplication::translate("Restore", "原来的数据在 %1 里，没有丢。")
                                      .arg(QDir::toNativeSeparators(aside));
    if (exists(aside + u'/' + emptiedMark)) {
        if (!makeFolderSynced(steps, fresh, root))
            return failed(QCoreApplication::translate("Restore", "无法拿走恢复到一半的数据。") + keptAside);
        for (const QString &entry : BackupMembers::topEntries({root, aside, fresh})) {
            const QString inPlace = root + u'/' + entry;
            if (!exists(inPlace))
                continue;
            if (exists(fresh + u'/' + entry) || !renameSynced(steps, inPlace, fresh + u'/' + entry, root))
                return failed(QCoreApplication::translate("Restore", "无法拿走恢复到一半的 %1。")
                                      .arg(QDir::toNativeSeparators(inPlace))
                              + keptAside);
        }
        // ...and only then may an entry in place be taken for an old one.
        if (!removeEntrySynced(steps, aside + u'/' + emptiedMark, root))
            return failed(QCoreApplication::translate("Restore", "无法拿走恢复到一半的数据。") + keptAside);
    }
    // The old entries come back.
    const QStringList old
            = QDir(aside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString &entry : old) {
        if (marks.contains(entry))
            continue;
        const QString inPlace = root + u'/' + entry;
        if (exists(inPlace) || !renameSynced(steps, aside + u'/' + entry, inPlace, root))
            return failed(QCoreApplication::translate("Restore", "无法把原来的 %1 放回去。").arg(entry) + keptAside);
    }
    if (!removeTreeSynced(steps, aside, root) || !removeTreeSynced(steps, fresh, root))
        return failed(QCoreApplication::translate("Restore", "无法删除恢复留下的文件夹 %1。")
                              .arg(QDir::toNativeSeparators(fresh)));
    return recovery;
}

}

Restore::Preview Restore::inspect(const QString &archive, const Limits &limits, const Progress &progress)
{
    return refusingPacks(readFile(archive, limits, nullptr, progress));
}

namespace {

// Hands each member whole to the caller once it is read and checked.
class Collector : public Sink
{
public:
    explicit Collector(const Restore::EachMember &each)
        : m_each(each)
    {}
    QString begin(const QString &relative) override
    {
        m_relative = relative;
        m_bytes.clear();
        return {};
    }
    QString piece(const char *bytes, qsizetype size) override
    {
        m_bytes.append(bytes, size);
        return {};
    }
    QString end(const QByteArray &) override { return m_each(m_relative, std::exchange(m_bytes, {})); }

private:
    const Restore::EachMember &m_each;
    QString m_relative;
    QByteArray m_bytes;
};

}

Restore::Preview Restore::readMembers(const QString &archive, const EachMember &each, const Limits &limits)
{
    Collector collector(each);
    return readFile(archive, limits, &collector, {});
}

Restore::Preview Restore::readMemberBytes(const QByteArray &bytes, const EachMember &each, const Limits &limits)
{
    if (const QString problem = Libarchive::problem(); !problem.isEmpty()) {
        Preview preview;
        preview.refusal = problem;
        return preview;
    }
    Reader a = newReader();
    if (Libarchive::get().archive_read_open_memory(a.get(), bytes.constData(), size_t(bytes.size())) != ARCHIVE_OK) {
        Preview preview;
        preview.refusal = archiveError(a.get());
        return preview;
    }
    Collector collector(each);
    return readAll(a.get(), bytes.size(), limits, &collector, {});
}

Restore::Preview Restore::inspectBytes(const QByteArray &bytes, const Limits &limits)
{
    if (const QString problem = Libarchive::problem(); !problem.isEmpty()) {
        Preview preview;
        preview.refusal = problem;
        return preview;
    }
    Reader a = newReader();
    if (Libarchive::get().archive_read_open_memory(a.get(), bytes.constData(), size_t(bytes.size())) != ARCHIVE_OK) {
        Preview preview;
        preview.refusal = archiveError(a.get());
        return preview;
    }
    return readAll(a.get(), bytes.size(), limits, nullptr, {});
}

Restore::Recovery Restore::recover(const QString &rootOrEmpty)
{
    Steps steps;
    return recoverIn(rootOr(rootOrEmpty), steps);
}

Restore::Result Restore::restore(const QString &archive, const QString &rootOrEmpty, const Progress &progress,
                                 const Limits &limits)
{
    Result result;
    Steps steps;
    const QString root = rootOr(rootOrEmpty);
    if (!DataFolder::makeFolder(root, root)) {
        result.error = DataFolder::refusal(root, DataFolder::Kind::Folder, root);
        return result;
    }
    if (const Recovery recovery = recoverIn(root, steps); !recovery.error.isEmpty()) {
        result.error = recovery.error;
        return result;
    }
    // First pass: the whole archive is looked at, every member read, before anything is written.
    const Preview preview = refusingPacks(readFile(archive, limits, nullptr, {}));
    if (!preview.ok()) {
        result.error = preview.refusal;
        return result;
    }
    result.manifest = preview.manifest;
    result.counts = preview.counts;

    // Second pass: unpacked into the restore's own folder, synced, and read back.
    const QString fresh = root + u'/' + newFolder;
    const QString aside = root + u'/' + oldFolder;
    const QString cannotWrite = QCoreApplication::translate("Restore", "无法在数据文件夹里写入文件。");
    const auto fail = [&](const QString &why) {
        recoverIn(root, steps);
        result.error = steps.killed() ? stoppedForTesting : why.isEmpty() ? cannotWrite : why;
        return result;
    };
    if (!makeFolderSynced(steps, fresh, root))
        return fail(DataFolder::refusal(fresh, DataFolder::Kind::Folder, root));
    Unpacker unpacker(steps, root, fresh, preview.manifest);
    const Preview unpacked = readFile(archive, limits, &unpacker, progress);
    if (!unpacked.ok())
        return fail(unpacked.refusal);
    if (const QString error = verify(fresh, preview.manifest); !error.isEmpty())
        return fail(error);
    const QString settings = fresh + u'/' + DataFiles::name(DataFiles::Role::Settings);
    if (exists(settings) && QSettings(settings, QSettings::IniFormat).status() != QSettings::NoError)
        return fail(QCoreApplication::translate("Restore", "备份里的设置文件 %1 读不出来，Tolvani 不恢复它。")
                            .arg(DataFiles::name(DataFiles::Role::Settings)));
    if (const QString error = keepPreparedSounds(steps, root, fresh); !error.isEmpty())
        return fail(error);
    if (!syncTree(fresh))
        return fail(cannotWrite);

    // The swap: every old entry aside, a mark; every new one in, a mark.
    if (!makeFolderSynced(steps, aside, root))
        return fail(cannotWrite);
    for (const QString &entry : BackupMembers::topEntries({root, aside, fresh})) {
        if (exists(root + u'/' + entry) && !renameSynced(steps, root + u'/' + entry, aside + u'/' + entry, root))
            return fail(QCoreApplication::translate("Restore", "无法替换数据文件夹里的文件，原来的数据已经放回去了。"));
    }
    if (!markSynced(steps, aside + u'/' + emptiedMark, root))
        return fail(cannotWrite);
    for (const QString &entry : BackupMembers::topEntries({root, aside, fresh})) {
        if (exists(fresh + u'/' + entry) && !renameSynced(steps, fresh + u'/' + entry, root + u'/' + entry, root))
            return fail(QCoreApplication::translate("Restore", "无法替换数据文件夹里的文件，原来的数据已经放回去了。"));
    }
    if (!markSynced(steps, aside + u'/' + swappedMark, root))
        return fail(cannotWrite);
    // Restored. The old data is no longer needed; what is left of it goes at the next start.
    recoverIn(root, steps);
    if (steps.killed())
        result.error = stoppedForTesting;
    else if (root == rootOr({}))
        ProgramDirectory::prepare(); // prepared sounds neither the backup nor the family had
    return result;
}

void Restore::stopAtStepForTesting(int step, Stop how)
{
    stopAt = step;
    stopHow = how;
}

int Restore::stepsForTesting()
{
    return lastSteps;
}
