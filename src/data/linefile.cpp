/*
 * Builds the parent-facing texts for refused line files, reads whole line files through SaveFile,
 * and finds free names for setting a file aside. readFile turns each SaveFile refusal into one of
 * the translated reasons below, so a caller gets the bytes, a missing flag, or a single error
 * naming the file.
 */
#include "data/linefile.h"
#include "data/savefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

QString LineFile::RefusedLine::text() const
{
    if (file.isEmpty())
        return QCoreApplication::translate("LineFile", "第 %1 行：%2").arg(line).arg(reason);
    return QCoreApplication::translate("LineFile", "%1 第 %2 行：%3")
            .arg(QDir::toNativeSeparators(file))
            .arg(line)
            .arg(reason);
}

LineFile::Contents LineFile::readFile(const QString &path, qint64 most)
{
    // The link check comes before SaveFile::read, so a link is refused before anything is read.
    if (QFileInfo(path).isSymLink())
        return {{}, false, isLink(path)};
    SaveFile::ReadResult file = SaveFile::read(path, most);
    switch (file.refusal) {
    case SaveFile::Refusal::None: return {std::move(file.bytes), false, {}};
    case SaveFile::Refusal::Missing: return {{}, true, {}};
    case SaveFile::Refusal::NotRegular: return {{}, false, notRegular(path)};
    case SaveFile::Refusal::TooLarge: return {{}, false, tooLarge(path, most)};
    // Unreadable leaves the switch and takes the system's reason from file.why below.
    case SaveFile::Refusal::Unreadable: break;
    }
    return {{}, false, unreadable(path, file.why)};
}

QString LineFile::isLink(const QString &path)
{
    return QCoreApplication::translate("LineFile", "%1 是一个链接，Tolvani 不读它。")
            .arg(QDir::toNativeSeparators(path));
}

QString LineFile::notRegular(const QString &path)
{
    return QCoreApplication::translate("LineFile", "%1 不是普通文件，Tolvani 不读它。")
            .arg(QDir::toNativeSeparators(path));
}

QString LineFile::tooLarge(const QString &path, qint64 most)
{
    return QCoreApplication::translate("LineFile", "%1 超过 %2 字节，Tolvani 不读它。")
            .arg(QDir::toNativeSeparators(path))
            .arg(most);
}

QString LineFile::unreadable(const QString &path, const QString &why)
{
    return QCoreApplication::translate("LineFile", "%1 读不出来：%2").arg(QDir::toNativeSeparators(path), why);
}

QString LineFile::asideName(const QString &path, const QString &mark, const QDateTime &now)
{
    const QString base = path + mark + now.toString(u"yyyyMMdd-HHmmss"_s);
    QString aside = base;
    // A name held by a file or by a dangling link moves on to base-2, base-3 and so on; exists
    // alone would miss a link pointing nowhere.
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = base + u'-' + QString::number(n);
    return aside;
}
