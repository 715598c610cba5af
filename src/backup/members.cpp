/*
 * Decides which relative paths a backup holds: the fixed files and folders DataFiles marks as
 * backed up, the children's files it marks the same way, and .wav recordings with usable names
 * directly inside a member folder. A restore asks isMember for each path, and topEntries lists
 * what it replaces directly in the data folder.
 */
#include "backup/members.h"
#include "data/datafiles.h"
#include "data/soundlibrary.h"
#include "data/voices.h"

#include <QDir>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// A recording's file name: a usable, visible name ending in ".wav".
bool isRecordingName(const QString &name)
{
    if (!name.endsWith(u".wav"_s) || name.startsWith(u'.'))
        return false;
    const QString stem = name.chopped(4);
    // A stem with spaces around it differs from its trimmed form and is refused.
    return !stem.isEmpty() && stem == SoundLibrary::trimmed(stem) && SoundLibrary::isUsableName(stem);
}

// A child's memory or history, or another file of a child's that a backup holds.
bool isChildMember(const QString &name)
{
    const std::optional<DataFiles::ChildFile> file = DataFiles::childFile(name);
    return file && DataFiles::entry(file->role).backedUp;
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
    if (DataFiles::backedUp(DataFiles::Kind::File).contains(relative) || isChildMember(relative))
        return true;
    const qsizetype slash = relative.lastIndexOf(u'/');
    // The recording must lie in a folder: "a.wav" has no slash and is refused, and "sound/x/a.wav"
    // checks "sound/x" as a whole.
    return slash > 0 && isMemberFolder(relative.left(slash)) && isRecordingName(relative.sliced(slash + 1));
}

bool BackupMembers::isMemberFolder(const QString &relative)
{
    return DataFiles::backedUp(DataFiles::Kind::Folder).contains(relative);
}

QStringList BackupMembers::topEntries(const QStringList &folders)
{
    QStringList entries = DataFiles::backedUp(DataFiles::Kind::File);
    // Only top-level folders are listed, because nested member folders lie inside them.
    for (const QString &folder : DataFiles::backedUp(DataFiles::Kind::Folder))
        if (!folder.contains(u'/'))
            entries << folder;
    for (const QString &folder : folders) {
        for (const QString &name :
             QDir(folder).entryList(DataFiles::childFilesWildcards(), QDir::Files | QDir::System)) {
            // A child's file found in more than one of the folders is listed only once.
            if (isChildMember(name) && !entries.contains(name))
                entries << name;
        }
    }
    return entries;
}
