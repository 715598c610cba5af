#include "data/savefile.h"
#include "data/datafolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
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

QString SaveFile::systemReason(int error, const QString &systemText)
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
    case EROFS: return QCoreApplication::translate("SaveFile", "文件夹是只读的，或者没有写入的权限。");
    default: return systemText;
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
            return systemReason(error, file.errorString()); // not a name taken: the folder refuses
    }
    if (!file.isOpen())
        return file.errorString();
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
            return cancel(systemReason(error, file.errorString()));
        done += n;
    }
    // Everything reaches the disk here: a full disk shows now, before the old file is replaced.
    if (!syncToDisk(file)) {
        const int error = errno;
        return cancel(systemReason(error, file.errorString()));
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
    if (!file.open(QIODevice::ReadOnly))
        return {{}, Refusal::Unreadable, file.errorString()};
    // The file's size is asked for, not the limit: a read allocates all it may get at once. A
    // file that grew after the look above is read on, and still no further than the limit.
    QByteArray bytes = file.read(info.size() + 1);
    if (bytes.size() > info.size() && file.error() == QFileDevice::NoError)
        bytes += file.read(maxBytes + 1 - bytes.size());
    if (file.error() != QFileDevice::NoError)
        return {{}, Refusal::Unreadable, file.errorString()};
    if (bytes.size() > maxBytes)
        return {{}, Refusal::TooLarge, {}};
    return {std::move(bytes), Refusal::None, {}};
}
