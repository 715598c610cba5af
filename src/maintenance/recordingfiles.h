#pragma once
#include "programdirectory.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

// Interim: the recording of one character in the sound library, until the store's
// sound library helpers are in.
namespace RecordingFiles {

inline QString characterPath(const QString &character)
{
    const QString name = character.trimmed();
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.contains(QChar(0)))
        return {};
    return ProgramDirectory::path() + QStringLiteral("/sound/") + name + QStringLiteral(".wav");
}

inline bool exists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile() && !info.isHidden();
}

inline QString remove(const QString &path)
{
    QFile file(path);
    return file.remove() ? QString() : file.errorString();
}

}
