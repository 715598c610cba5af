#include "programdirectory.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString &overridden()
{
    static QString folder;
    return folder;
}
}

QString ProgramDirectory::path()
{
    const QString folder = overridden().isEmpty() ? QCoreApplication::applicationDirPath() : overridden();
    return QDir::cleanPath(folder);
}

void ProgramDirectory::setForTesting(const QString &folder)
{
    overridden() = folder;
}
