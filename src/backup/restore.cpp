#include "backup/restore.h"
#include "backup/libarchive.h"
#include "backup/members.h"
#include "data/datafolder.h"
#include "data/programdirectory.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString newFolder = u".tolvani-restore-new"_s;
const QString oldFolder = u".tolvani-restore-old"_s;
const QString emptiedMark = u".emptied"_s; // every old entry is aside
const QString swappedMark = u".swapped"_s; // every new entry is in place

int stopAfter = -1;
Restore::Stop stopHow = Restore::Stop::AsFailure;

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
    const char *text = Libarchive::get().archive_error_string(a);
    return text ? QString::fromLocal8Bit(text) : u"未知错误"_s;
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
    qint64 unpacked = 0;
    int count = 0;
    archive_entry *entry = nullptr;
    for (;;) {
        const int status = Libarchive::get().archive_read_next_header(a, &entry);
        if (status == ARCHIVE_EOF)
            break;
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
            return refuse(u"这个文件不是 Tolvani 能读的备份（tar.gz），或者已经损坏：%1"_s.arg(archiveError(a)));
        const QString name = entryName(entry);
        const QString shown = name.isEmpty() ? u"（没有名字）"_s : name;
        if (++count > limits.members)
            return refuse(u"备份里的文件超过 %1 个，Tolvani 不恢复它。"_s.arg(limits.members));
        if (name.startsWith(u'/') || name.startsWith(u'\\')
            || (name.size() >= 2 && name.at(1) == u':' && name.at(0).isLetter()))
            return refuse(u"备份里的“%1”是绝对路径，Tolvani 不恢复它。"_s.arg(shown));
        const QStringList parts = name.split(u'/');
        if (parts.contains(u".."_s))
            return refuse(u"备份里的“%1”含有“..”，会写到数据文件夹外面，Tolvani 不恢复它。"_s.arg(shown));
        const mode_t type = Libarchive::get().archive_entry_filetype(entry);
        if (type == AE_IFLNK || Libarchive::get().archive_entry_hardlink(entry)
            || Libarchive::get().archive_entry_symlink(entry))
            return refuse(u"备份里的“%1”是一个链接，Tolvani 不恢复它。"_s.arg(shown));
        if (type == AE_IFCHR || type == AE_IFBLK || type == AE_IFIFO || type == AE_IFSOCK)
            return refuse(u"备份里的“%1”是设备或管道，不是普通文件，Tolvani 不恢复它。"_s.arg(shown));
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
            return refuse(u"备份里的“%1”不是 Tolvani 会写的文件，Tolvani 不恢复它。"_s.arg(shown));
        if (names.contains(name))
            return refuse(u"备份里的“%1”出现了不止一次，Tolvani 不恢复它。"_s.arg(shown));
        names.insert(name);
        if (isFolder)
            continue;
        const qint64 limit = isManifest ? 16 * 1024 * 1024 : limits.memberBytes;
        const auto tooLarge = [&] {
            return refuse(u"备份里的“%1”超过 %2 MB，Tolvani 不恢复它。"_s.arg(shown).arg(limit / (1024 * 1024)));
        };
        if (Libarchive::get().archive_entry_size_is_set(entry) && Libarchive::get().archive_entry_size(entry) > limit)
            return tooLarge();

        if (sink && !isManifest) {
            if (const QString error = sink->begin(relative); !error.isEmpty())
                return refuse(error);
        }
        QCryptographicHash hash(QCryptographicHash::Sha256);
        qint64 size = 0;
        const void *block = nullptr;
        size_t length = 0;
        la_int64_t offset = 0;
        for (;;) {
            const int read = Libarchive::get().archive_read_data_block(a, &block, &length, &offset);
            if (read == ARCHIVE_EOF)
                break;
            if (read != ARCHIVE_OK && read != ARCHIVE_WARN)
                return refuse(u"备份已经损坏：%1"_s.arg(archiveError(a)));
            // A sparse member gives its blocks with gaps: a backup never has one.
            if (offset != size)
                return refuse(u"备份里的“%1”不是 Tolvani 写的普通文件，Tolvani 不恢复它。"_s.arg(shown));
            size += qint64(length);
            unpacked += qint64(length);
            if (size > limit)
                return tooLarge();
            if (unpacked > limits.totalBytes)
                return refuse(u"备份展开后超过 %1 GB，Tolvani 不恢复它。"_s.arg(limits.totalBytes >> 30));
            const qint64 packed = Libarchive::get().archive_filter_bytes(a, -1);
            if (unpacked > qint64(limits.ratio) * packed + 1024 * 1024)
                return refuse(u"备份展开后比文件本身大 %1 倍以上，不像 Tolvani 写的备份，Tolvani 不恢复它。"_s.arg(
                        limits.ratio));
            hash.addData(QByteArrayView(static_cast<const char *>(block), qsizetype(length)));
            if (isManifest)
                manifestText.append(static_cast<const char *>(block), qsizetype(length));
            else if (sink) {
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
        const QByteArray sum = hash.result().toHex();
        if (sink) {
            if (const QString error = sink->end(sum); !error.isEmpty())
                return refuse(error);
        }
        seen.insert(relative, {size, sum});
    }
    preview.packedBytes = Libarchive::get().archive_filter_bytes(a, -1);

    if (!haveManifest || !Manifest::parse(manifestText, &preview.manifest))
        return refuse(u"备份里没有 Tolvani 的清单（%1），Tolvani 不恢复它。"_s.arg(BackupMembers::manifestName()));
    if (preview.manifest.members.size() != seen.size())
        return refuse(u"备份里的文件和它的清单对不上，备份可能已经损坏。"_s);
    for (const Manifest::Member &member : std::as_const(preview.manifest.members)) {
        const auto it = seen.constFind(member.path);
        if (it == seen.cend() || it->first != member.size || it->second != member.sha256)
            return refuse(u"备份里的“%1”和清单记下的不一样，备份可能已经损坏。"_s.arg(member.path));
    }
    if (!seen.contains(ProgramDirectory::listFileName()))
        return refuse(u"备份里没有字表 %1。"_s.arg(ProgramDirectory::listFileName()));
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
        preview.refusal = u"无法打开备份 %1。"_s.arg(QDir::toNativeSeparators(path));
        return preview;
    }
    Reader a = newReader();
    if (Libarchive::get().archive_read_open2(a.get(), &file, nullptr, readFromFile, nullptr, nullptr) != ARCHIVE_OK) {
        preview.refusal = u"这个文件不是 Tolvani 能读的备份（tar.gz）：%1"_s.arg(archiveError(a.get()));
        return preview;
    }
    return readAll(a.get(), file.size(), limits, sink, progress);
}

// Unpacks the members into the restore's own folder, each checked against the manifest read
// in the first pass.
class Unpacker : public Sink
{
public:
    Unpacker(const QString &root, const QString &folder, const Manifest &manifest)
        : m_root(root)
        , m_folder(folder)
    {
        for (const Manifest::Member &member : manifest.members)
            m_expected.insert(member.path, member.sha256);
    }

    QString begin(const QString &relative) override
    {
        m_relative = relative;
        const QString path = m_folder + u'/' + relative;
        if (!DataFolder::makeFolder(QFileInfo(path).path(), m_root))
            return DataFolder::refusal(QFileInfo(path).path(), DataFolder::Kind::Folder, m_root);
        if (const QString refusal = DataFolder::refusal(path, DataFolder::Kind::File, m_root); !refusal.isEmpty())
            return refusal;
        m_file.setFileName(path);
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return u"无法写入 %1：%2"_s.arg(QDir::toNativeSeparators(path), m_file.errorString());
        return {};
    }
    QString piece(const char *bytes, qsizetype size) override
    {
        if (m_file.write(bytes, size) != size)
            return u"无法写入 %1：%2"_s.arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString());
        return {};
    }
    QString end(const QByteArray &sha256) override
    {
        const bool flushed = m_file.flush();
        m_file.close();
        if (!flushed)
            return u"无法写入 %1：%2"_s.arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString());
        if (m_expected.value(m_relative) != sha256)
            return u"备份在读的时候变了（“%1”和清单不一样），没有恢复。"_s.arg(m_relative);
        return {};
    }

private:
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
            return u"恢复出来的“%1”不完整。"_s.arg(member.path);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (qint64 got; (got = file.read(piece.data(), piece.size())) > 0;)
            hash.addData(QByteArrayView(piece.constData(), got));
        if (hash.result().toHex() != member.sha256)
            return u"恢复出来的“%1”和清单不一样。"_s.arg(member.path);
    }
    return {};
}

// Removes one of the restore's own folders, never through a link.
bool removeTree(const QString &path, const QString &root)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isSymLink() || !info.isDir())
        return DataFolder::remove(path, root) || QFile::remove(path);
    // removeRecursively removes links inside as entries, never following them.
    return DataFolder::mayChange(path, DataFolder::Kind::Folder, root) && QDir(path).removeRecursively();
}

bool exists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool mark(const QString &path)
{
    QFile file(path);
    return DataFolder::mayChange(path) && file.open(QIODevice::WriteOnly) && file.flush();
}

// Counts the restore's renames, for the tests' stops.
struct Renames
{
    int done = 0;
    enum Outcome { Renamed, Failed, Killed };
    Outcome rename(const QString &from, const QString &to, const QString &root)
    {
        if (stopAfter >= 0 && done >= stopAfter)
            return stopHow == Restore::Stop::AsKill ? Killed : Failed;
        if (!DataFolder::renameEntry(from, to, root))
            return Failed;
        ++done;
        return Renamed;
    }
};

QString rootOr(const QString &root)
{
    return QDir::cleanPath(root.isEmpty() ? ProgramDirectory::path() : root);
}

}

Restore::Preview Restore::inspect(const QString &archive, const Limits &limits, const Progress &progress)
{
    return readFile(archive, limits, nullptr, progress);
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

QString Restore::recover(const QString &rootOrEmpty)
{
    const QString root = rootOr(rootOrEmpty);
    const QString fresh = root + u'/' + newFolder;
    const QString aside = root + u'/' + oldFolder;
    if (QFileInfo(aside).isDir() && !QFileInfo(aside).isSymLink() && !QFileInfo::exists(aside + u'/' + swappedMark)) {
        // Cut short while swapping: whatever of the new data is in place goes, the old comes back.
        const bool emptied = QFileInfo::exists(aside + u'/' + emptiedMark);
        for (const QString &entry : BackupMembers::topEntries({root, aside, fresh})) {
            const QString inPlace = root + u'/' + entry;
            const QString old = aside + u'/' + entry;
            if (!exists(old) && !emptied)
                continue; // never set aside: it is the old one
            if (exists(inPlace) && !removeTree(inPlace, root))
                return u"无法拿走恢复到一半的 %1，原来的数据在 %2 里。"_s.arg(QDir::toNativeSeparators(inPlace),
                                                                              QDir::toNativeSeparators(aside));
            if (exists(old) && !DataFolder::renameEntry(old, inPlace, root))
                return u"无法把原来的 %1 放回去，它在 %2 里。"_s.arg(entry, QDir::toNativeSeparators(aside));
        }
    }
    if (!removeTree(aside, root) || !removeTree(fresh, root))
        return u"无法删除恢复留下的文件夹 %1。"_s.arg(QDir::toNativeSeparators(aside));
    return {};
}

Restore::Result Restore::restore(const QString &archive, const QString &rootOrEmpty, const Progress &progress,
                                 const Limits &limits)
{
    Result result;
    const QString root = rootOr(rootOrEmpty);
    if (!DataFolder::makeFolder(root, root)) {
        result.error = DataFolder::refusal(root, DataFolder::Kind::Folder, root);
        return result;
    }
    if (const QString error = recover(root); !error.isEmpty()) {
        result.error = error;
        return result;
    }
    // First pass: the whole archive is looked at before anything is written.
    const Preview preview = readFile(archive, limits, nullptr, {});
    if (!preview.ok()) {
        result.error = preview.refusal;
        return result;
    }
    result.manifest = preview.manifest;

    // Second pass: unpacked into the restore's own folder and read back.
    const QString fresh = root + u'/' + newFolder;
    const QString aside = root + u'/' + oldFolder;
    const auto fail = [&](const QString &why) {
        recover(root);
        result.error = why;
        return result;
    };
    if (!DataFolder::makeFolder(fresh, root))
        return fail(DataFolder::refusal(fresh, DataFolder::Kind::Folder, root));
    Unpacker unpacker(root, fresh, preview.manifest);
    const Preview unpacked = readFile(archive, limits, &unpacker, progress);
    if (!unpacked.ok())
        return fail(unpacked.refusal);
    if (const QString error = verify(fresh, preview.manifest); !error.isEmpty())
        return fail(error);

    // The swap: every old entry aside, then every new one in, one rename each.
    Renames renames;
    const auto stopped = [&](Renames::Outcome outcome) {
        if (outcome == Renames::Killed) {
            result.error = u"（测试）恢复在这里被中断。"_s;
            return result;
        }
        return fail(u"无法替换数据文件夹里的文件，原来的数据已经放回去了。"_s);
    };
    if (!DataFolder::makeFolder(aside, root))
        return fail(DataFolder::refusal(aside, DataFolder::Kind::Folder, root));
    for (const QString &entry : BackupMembers::topEntries({root, aside, fresh})) {
        if (!exists(root + u'/' + entry))
            continue;
        if (const auto outcome = renames.rename(root + u'/' + entry, aside + u'/' + entry, root);
            outcome != Renames::Renamed)
            return stopped(outcome);
    }
    if (!mark(aside + u'/' + emptiedMark))
        return fail(u"无法在数据文件夹里写入文件。"_s);
    for (const QString &entry : BackupMembers::topEntries({root, aside, fresh})) {
        if (!exists(fresh + u'/' + entry))
            continue;
        if (const auto outcome = renames.rename(fresh + u'/' + entry, root + u'/' + entry, root);
            outcome != Renames::Renamed)
            return stopped(outcome);
    }
    if (!mark(aside + u'/' + swappedMark))
        return fail(u"无法在数据文件夹里写入文件。"_s);
    recover(root); // the old data is no longer needed
    return result;
}

void Restore::stopAfterRenamesForTesting(int renames, Stop how)
{
    stopAfter = renames;
    stopHow = how;
}
