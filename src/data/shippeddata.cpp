#include "data/shippeddata.h"
#include "data/datafiles.h"
#include "data/datafolder.h"
#include "data/savefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace {

// sound/<folder>/…: a prepared sound, laid whenever it is missing.
bool isPreparedSound(const QString &relative)
{
    return relative.startsWith(DataFiles::name(DataFiles::Role::Sounds) + u'/') && relative.count(u'/') >= 2;
}

QString layFile(const QString &from, const QString &to, const QString &root)
{
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
        return {};
    const QString folder = QFileInfo(to).path();
    if (!DataFolder::makeFolder(folder, root))
        return QCoreApplication::translate("ShippedData", "无法建立文件夹：%1").arg(folder);
    if (const QString refused = DataFolder::refusal(to, DataFolder::Kind::File, root); !refused.isEmpty())
        return QCoreApplication::translate("ShippedData", "无法把 %1 复制到 %2：%3").arg(from, to, refused);
    QFile source(from);
    if (!source.copy(to)) {
        const int error = errno;
        return QCoreApplication::translate("ShippedData", "无法把 %1 复制到 %2：%3")
                .arg(from, to, SaveFile::fileReason(source, error, SaveFile::Access::Write));
    }
    QFile::setPermissions(to, QFile::permissions(to) | QFile::ReadOwner | QFile::WriteOwner);
    return {};
}

}

QString ShippedData::lay(const QString &from, const QString &to, const QString &listFile)
{
    const QString familyList = QDir(to).filePath(listFile);
    const bool familyOwnsList = QFileInfo::exists(familyList);
    const QDir shipped(from);
    if (!QFileInfo(shipped.filePath(listFile)).isFile()) {
        // A complete folder needs nothing from an install whose shipped data went missing.
        return familyOwnsList ? QString()
                              : QCoreApplication::translate("ShippedData", "找不到随程序安装的数据：%1")
                                        .arg(shipped.filePath(listFile));
    }
    if (!QDir().mkpath(to))
        return QCoreApplication::translate("ShippedData", "无法建立存放字表和录音的文件夹：%1").arg(to);

    QStringList files;
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = shipped.relativeFilePath(it.next());
        // The stroke data and the example words are read where they were installed, never copied
        // into a family's folder.
        if (relative.startsWith(u"strokes/"_s) || relative.startsWith(u"words/"_s))
            continue;
        if (relative != listFile && (!familyOwnsList || isPreparedSound(relative)))
            files.append(relative);
    }

    // Only the list is needed to start; a sound that cannot be laid stays silent, as a missing
    // recording does, and is tried again at the next start.
    for (const QString &relative : std::as_const(files)) {
        if (const QString error = layFile(shipped.filePath(relative), QDir(to).filePath(relative), to);
            !error.isEmpty()) {
            if (!familyOwnsList)
                return error; // the list is laid last: a first start cut short lays it all again
            qWarning("%s", qPrintable(error));
        }
    }
    return familyOwnsList ? QString() : layFile(shipped.filePath(listFile), familyList, to);
}
