#include "backup/members.h"
#include "data/programdirectory.h"
#include "data/soundlibrary.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

const QStringList soundFolders = {u"shengmu"_s, u"yunmu"_s, u"game"_s};

// A recording's file name: a usable, visible name ending in ".wav".
bool isRecordingName(const QString &name)
{
    if (!name.endsWith(u".wav"_s) || name.startsWith(u'.'))
        return false;
    const QString stem = name.chopped(4);
    return !stem.isEmpty() && stem == SoundLibrary::trimmed(stem) && SoundLibrary::isUsableName(stem);
}

}

QString BackupMembers::prefix()
{
    return u"Tolvani/"_s;
}

QString BackupMembers::manifestName()
{
    return u"manifest.txt"_s;
}

bool BackupMembers::isMember(const QString &relative)
{
    if (relative == ProgramDirectory::listFileName() || relative == u"Tolvani.progress"_s
        || relative == u"Tolvani.ini"_s)
        return true;
    const QStringList parts = relative.split(u'/');
    if (parts.size() == 2)
        return parts[0] == u"sound"_s && isRecordingName(parts[1]);
    if (parts.size() == 3)
        return parts[0] == u"sound"_s && soundFolders.contains(parts[1]) && isRecordingName(parts[2]);
    return false;
}

bool BackupMembers::isMemberFolder(const QString &relative)
{
    const QStringList parts = relative.split(u'/');
    return parts[0] == u"sound"_s && (parts.size() == 1 || (parts.size() == 2 && soundFolders.contains(parts[1])));
}

QStringList BackupMembers::topEntries()
{
    return {ProgramDirectory::listFileName(), u"Tolvani.progress"_s, u"Tolvani.ini"_s, u"sound"_s};
}
