#include "shippeddata.h"
#include "programdirectory.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// sound/<folder>/…: a prepared sound, laid whenever it is missing.
bool isPreparedSound(const QString &relative)
{
    return relative.startsWith(u"sound/"_s) && relative.count(u'/') >= 2;
}

QString layFile(const QString &from, const QString &to)
{
    if (QFileInfo::exists(to))
        return {};
    const QString folder = QFileInfo(to).path();
    if (!QDir().mkpath(folder))
        return u"无法建立文件夹：%1"_s.arg(folder);
    QFile source(from);
    if (!source.copy(to))
        return u"无法把 %1 复制到 %2：%3"_s.arg(from, to, source.errorString());
    QFile::setPermissions(to, QFile::permissions(to) | QFile::ReadOwner | QFile::WriteOwner);
    return {};
}

}

QString ShippedData::lay(const QString &from, const QString &to)
{
    const QString listFile = ProgramDirectory::listFileName();
    const QDir shipped(from);
    if (!QFileInfo(shipped.filePath(listFile)).isFile())
        return u"找不到随程序安装的数据：%1"_s.arg(shipped.filePath(listFile));
    if (!QDir().mkpath(to))
        return u"无法建立存放字表和录音的文件夹：%1"_s.arg(to);

    const bool familyOwnsList = QFileInfo::exists(QDir(to).filePath(listFile));
    QStringList files;
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = shipped.relativeFilePath(it.next());
        if (relative != listFile && (!familyOwnsList || isPreparedSound(relative)))
            files.append(relative);
    }
    if (!familyOwnsList)
        files.append(listFile);

    for (const QString &relative : std::as_const(files)) {
        const QString error = layFile(shipped.filePath(relative), QDir(to).filePath(relative));
        if (!error.isEmpty())
            return error;
    }
    return {};
}
