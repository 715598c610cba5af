/*
 * Enforces one check, refusal(), before every removal, move, rename and folder creation in the
 * data folder. refusal() walks from the root down the path one step at a time with QFileInfo. It
 * refuses a link at any step, a non-folder partway down, or a last entry of the wrong kind. Each
 * changing function calls mayChange first and acts only when no reason comes back. A read-only
 * reason, kept in a function-local static, outranks everything else: while it is non-empty, every
 * check returns it.
 */
#include "data/datafolder.h"
#include "data/programdirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace {

// The single process-wide read-only reason; empty means writing is allowed.
QString &readOnly()
{
    static QString reason;
    return reason;
}

QString rootOr(const QString &root)
{
    // cleanPath makes "/d/" and "/d" compare equal and removes ".." steps; an empty root means the
    // program directory.
    return QDir::cleanPath(root.isEmpty() ? ProgramDirectory::path() : root);
}

// A link, or on Windows a junction: either leads somewhere else.
bool isLink(const QFileInfo &info)
{
    return info.isSymLink() || info.isJunction();
}

QString linkRefusal(const QString &path)
{
    return QCoreApplication::translate("DataFolder", "%1 是一个链接，Tolvani 不通过链接写入、移动或删除文件。")
            .arg(QDir::toNativeSeparators(path));
}

}

QString DataFolder::refusal(const QString &path, Kind kind, const QString &root)
{
    // The read-only reason comes first, so it outranks even an empty path.
    if (!readOnly().isEmpty())
        return readOnly();
    if (path.isEmpty())
        return QCoreApplication::translate("DataFolder", "没有文件名。");
    const QString top = rootOr(root);
    const QString target = QDir::cleanPath(path);
    // The root itself may only be asked for as a folder; as a file it falls to the prefix test
    // below and is refused.
    if (target == top && kind == Kind::Folder)
        return {}; // the folder itself, made by the program
    // The slash matters: with root "/d", the path "/d2/x" is refused, and after cleanPath
    // "/d/../etc" becomes "/etc" and is refused as well.
    if (!target.startsWith(top + u'/'))
        return QCoreApplication::translate("DataFolder", "%1 不在 Tolvani 的数据文件夹 %2 里，没有改动它。")
                .arg(QDir::toNativeSeparators(target), QDir::toNativeSeparators(top));

    // Every folder on the way down from the root is a real folder, or missing (to be made).
    const QStringList steps = target.mid(top.size() + 1).split(u'/');
    // For root "/d" and "/d/sound/game/a.wav", the steps are sound, game and a.wav, and each is
    // checked in turn from the root.
    QString reached = top;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        reached += u'/' + steps.at(i);
        const QFileInfo info(reached);
        if (isLink(info))
            return linkRefusal(reached);
        // The first missing step ends the walk with no refusal, because nothing below a missing
        // entry can exist, so nothing below it can be a link.
        if (!info.exists())
            return {};
        const bool last = i + 1 == steps.size();
        // Every step above the last must be a folder, and so must the last step when a folder was
        // asked for.
        if ((!last || kind == Kind::Folder) && !info.isDir())
            return QCoreApplication::translate("DataFolder", "%1 不是文件夹。").arg(QDir::toNativeSeparators(reached));
        // A file must be a regular file, not a device or some other special entry.
        if (last && kind == Kind::File && !info.isFile())
            return QCoreApplication::translate("DataFolder", "%1 不是普通文件。")
                    .arg(QDir::toNativeSeparators(reached));
    }
    return {};
}

bool DataFolder::remove(const QString &path, const QString &root)
{
    // refusal accepts a missing path, so isFile is checked before removing: a missing file gives
    // false.
    return mayChange(path, Kind::File, root) && QFileInfo(path).isFile() && QFile::remove(path);
}

bool DataFolder::move(const QString &from, const QString &to, const QString &root)
{
    // The source must exist as a regular file; the target may be missing or a regular file.
    if (!mayChange(from, Kind::File, root) || !QFileInfo(from).isFile() || !mayChange(to, Kind::File, root))
        return false;
    // A rename replaces the entry at `to` whole, never writing into what it named.
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                            error);
    return !error;
}

bool DataFolder::renameEntry(const QString &from, const QString &to, const QString &root)
{
    const QFileInfo target(to);
    // exists() follows links, so a dangling link at `to` is caught only by isSymLink.
    if (target.exists() || target.isSymLink())
        return false;
    const auto folderOf = [](const QString &path) { return QFileInfo(path).path(); };
    // For `from`, only its folder is checked, so the entry itself may be a link or anything else;
    // the rename moves the entry itself and does not follow it.
    if (!mayChange(folderOf(from), Kind::Folder, root) || !mayChange(folderOf(to), Kind::Folder, root)
        || !mayChange(to, Kind::File, root))
        return false;
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                            error);
    return !error;
}

bool DataFolder::makeFolder(const QString &path, const QString &root)
{
    // mkpath runs only after the check, and the check accepts the missing steps that mkpath will
    // create.
    return mayChange(path, Kind::Folder, root) && QDir().mkpath(path);
}

void DataFolder::setReadOnly(const QString &reason)
{
    readOnly() = reason;
}

QString DataFolder::readOnlyReason()
{
    return readOnly();
}
