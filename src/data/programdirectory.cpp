/*
 * Decides where the family's data folder lies and lets tests override it. locate chooses the
 * executable's folder when it holds a list file or a real restore-aside folder; otherwise it
 * chooses the per-user data folder and names the shipped data to lay into it. path caches the
 * first answer for the life of the process, and prepare does the laying.
 */
#include "data/programdirectory.h"
#include "data/shippeddata.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString &overridden()
{
    static QString folder;
    return folder;
}

QString executableFolder()
{
    return QCoreApplication::applicationDirPath();
}
}

ProgramDirectory::Place ProgramDirectory::locate(const QString &executableFolder)
{
    const QDir beside(executableFolder);
    const QFileInfo aside(beside.filePath(restoreAsideName()));
    // A symbolic link named like the aside folder does not make the folder portable.
    if (QFileInfo::exists(beside.filePath(listFileName())) || (aside.isDir() && !aside.isSymLink()))
        return {QDir::cleanPath(beside.path()), {}};
    // With no organisation set this is <data home>/<application name>, ~/.local/share/Tolvani.
    const QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return {QDir::cleanPath(perUser), QDir::cleanPath(beside.filePath(QString::fromUtf8(TOLVANI_SHIPPED_DATA)))};
}

QString ProgramDirectory::path()
{
    if (!overridden().isEmpty())
        return QDir::cleanPath(overridden());
    // Computed once and kept for the process; later changes on disk do not move it, though a test
    // override still wins.
    static const QString folder = locate(executableFolder()).folder;
    return folder;
}

QString ProgramDirectory::prepare()
{
    // Under a test override nothing is laid.
    if (!overridden().isEmpty())
        return {};
    const Place place = locate(executableFolder());
    // A portable folder has no shipped data, so there is nothing to prepare.
    return place.shipped.isEmpty() ? QString()
                                   : ShippedData::lay(place.shipped, place.folder, ProgramDirectory::listFileName());
}

void ProgramDirectory::setForTesting(const QString &folder)
{
    overridden() = folder;
}
