#include "data/savefile.h"
#include "data/datafolder.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Every temporary file of a save carries this between the file's name and six random letters,
// so that a clean-up never takes a parent's own copy (Tolvani.dbf.backup, Tolvani.dbf.202412).
const QString temporaryMark = u".tolvani-save-"_s;

QString randomLetters()
{
    static constexpr char16_t letters[] = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString text(6, Qt::Uninitialized);
    for (QChar &c : text)
        c = letters[QRandomGenerator::global()->bounded(int(std::size(letters) - 1))];
    return text;
}

bool syncToDisk(QFile &file)
{
#ifdef Q_OS_WIN
    return _commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

}

namespace {

// The errors a parent can understand or act on, by name; empty for the others.
QString namedReason(int error, SaveFile::Access access)
{
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QCoreApplication::translate("SaveFile", "磁盘已满，请先腾出一些空间。");
    case EFBIG: return QCoreApplication::translate("SaveFile", "文件超过了系统允许的大小（文件大小限制或磁盘配额）。");
    case EACCES:
    case EPERM:
        if (access == SaveFile::Access::Read)
            return QCoreApplication::translate("SaveFile", "没有读取这个文件的权限。");
        [[fallthrough]];
    case EROFS: return QCoreApplication::translate("SaveFile", "文件夹是只读的，或者没有写入的权限。");
    case ENOENT: return QCoreApplication::translate("SaveFile", "文件或文件夹不存在。");
    case ENOTDIR: return QCoreApplication::translate("SaveFile", "路径里有一段不是文件夹。");
    case EISDIR: return QCoreApplication::translate("SaveFile", "这是一个文件夹，不是文件。");
    case ENAMETOOLONG: return QCoreApplication::translate("SaveFile", "文件名太长。");
    case EEXIST: return QCoreApplication::translate("SaveFile", "文件已经存在。");
    case EIO: return QCoreApplication::translate("SaveFile", "磁盘读写出错，磁盘或 U 盘可能坏了。");
    case EBUSY:
#ifdef ETXTBSY
    case ETXTBSY:
#endif
        return QCoreApplication::translate("SaveFile", "文件正在被别的程序使用。");
    case EMFILE:
    case ENFILE:
    case ENOMEM: return QCoreApplication::translate("SaveFile", "系统资源不够（内存或者能同时打开的文件数）。");
    default: return {};
    }
}

QString numberedReason(int error)
{
    return error != 0 ? QCoreApplication::translate("SaveFile", "系统报告了错误（错误号 %1）。").arg(error)
                      : QCoreApplication::translate("SaveFile", "系统没有说明原因。");
}

}

QString SaveFile::systemReason(int error, const QString &systemText)
{
    qWarning().noquote() << u"tolvani: system error %1: %2"_s.arg(error).arg(systemText);
    const QString named = namedReason(error, Access::Write);
    return named.isEmpty() ? numberedReason(error) : named;
}

QString SaveFile::fileReason(const QFileDevice &file, int error, Access access)
{
    qWarning().noquote() << u"tolvani: %1: %2 (errno %3)"_s.arg(file.fileName(), file.errorString()).arg(error);
    if (const QString named = namedReason(error, access); !named.isEmpty())
        return named;
    switch (file.error()) {
    case QFileDevice::ReadError: return QCoreApplication::translate("SaveFile", "读取时出了错。");
    case QFileDevice::WriteError: return QCoreApplication::translate("SaveFile", "写入时出了错。");
    case QFileDevice::OpenError:
        return access == Access::Read ? QCoreApplication::translate("SaveFile", "无法打开文件来读取。")
                                      : QCoreApplication::translate("SaveFile", "无法打开文件来写入。");
    case QFileDevice::PermissionsError: return namedReason(EACCES, access);
    case QFileDevice::ResourceError: return namedReason(ENOMEM, access);
    default: return numberedReason(error);
    }
}

QString SaveFile::write(const QString &path, const QByteArray &bytes)
{
    if (const QString refused = DataFolder::refusal(path); !refused.isEmpty())
        return refused;
    // A new file of its own beside the target: NewOnly never opens an existing entry, so not a
    // link that a folder copied from elsewhere may have left there either.
    // Unbuffered, so that each write reaches the system at once and its errno is the write's own;
    // errno is read right after the call that failed, before anything else can change it.
    QFile file;
    for (int attempt = 0; attempt < 16; ++attempt) {
        file.setFileName(path + temporaryMark + randomLetters());
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            break;
        const int error = errno;
        const QFileInfo clash(file.fileName());
        if (!clash.exists() && !clash.isSymLink())
            return fileReason(file, error, Access::Write); // not a name taken: the folder refuses
    }
    if (!file.isOpen())
        return fileReason(file, EEXIST, Access::Write);
    const auto cancel = [&file](const QString &why) {
        file.close();
        file.remove();
        return why;
    };
    // A write the disk cut short reports no error of its own; writing the rest again fails at
    // once and brings the system's reason (a full disk, a size limit).
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        const int error = errno;
        if (n <= 0)
            return cancel(fileReason(file, error, Access::Write));
        done += n;
    }
    // Everything reaches the disk here: a full disk shows now, before the old file is replaced.
    if (!syncToDisk(file)) {
        const int error = errno;
        return cancel(systemReason(error, QString::fromLocal8Bit(std::strerror(error))));
    }
    file.close();
    // The rename replaces the entry at `path` whole: the old file stays until the new one is complete.
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(file.fileName().toStdU16String()),
                            std::filesystem::path(path.toStdU16String()), error);
    if (error)
        return cancel(systemReason(error.value(), QString::fromLocal8Bit(error.message())));
    return {};
}

void SaveFile::removeLeftTemporaries(const QString &path)
{
    const QFileInfo saved(path);
    const QRegularExpression temporary(QRegularExpression::anchoredPattern(
            QRegularExpression::escape(saved.fileName() + temporaryMark) + u"[A-Za-z0-9]{6}"_s));
    const QDir folder = saved.dir();
    const QStringList names = folder.entryList({saved.fileName() + temporaryMark + u'*'},
                                               QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (temporary.match(name).hasMatch())
            DataFolder::remove(folder.filePath(name));
    }
}

bool SaveFile::isLeftTemporary(const QString &fileName)
{
    static const QRegularExpression temporary(QRegularExpression::anchoredPattern(
            u".+"_s + QRegularExpression::escape(temporaryMark) + u"[A-Za-z0-9]{6}"_s));
    return temporary.match(fileName).hasMatch();
}

SaveFile::ReadResult SaveFile::read(const QString &path, qint64 maxBytes)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {{}, Refusal::Missing, {}};
    if (!info.isFile())
        return {{}, Refusal::NotRegular, {}};
    if (info.size() > maxBytes)
        return {{}, Refusal::TooLarge, {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        const int error = errno;
        return {{}, Refusal::Unreadable, fileReason(file, error, Access::Read)};
    }
    // The file's size is asked for, not the limit: a read allocates all it may get at once. A
    // file that grew after the look above is read on, and still no further than the limit.
    QByteArray bytes = file.read(info.size() + 1);
    if (bytes.size() > info.size() && file.error() == QFileDevice::NoError)
        bytes += file.read(maxBytes + 1 - bytes.size());
    const int error = errno;
    if (file.error() != QFileDevice::NoError)
        return {{}, Refusal::Unreadable, fileReason(file, error, Access::Read)};
    if (bytes.size() > maxBytes)
        return {{}, Refusal::TooLarge, {}};
    return {std::move(bytes), Refusal::None, {}};
}
