#include "backup/members.h"
#include "data/programdirectory.h"
#include "data/soundlibrary.h"
#include "data/voices.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

const QStringList soundFolders = {u"shengmu"_s, u"yunmu"_s, u"game"_s};

// The files directly in the data folder with fixed names.
const QStringList fixedFiles
        = {u"Tolvani.progress"_s, u"Tolvani.ini"_s, u"Tolvani.children"_s, u"Tolvani.readings"_s, Voices::fileName()};

// Each child's memory and history: Tolvani.child-<n>.progress and .history.
bool isChildFile(const QString &name)
{
    static const QRegularExpression pattern(u"^Tolvani\\.child-[1-9][0-9]{0,3}\\.(progress|history)$"_s);
    return pattern.match(name).hasMatch();
}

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
    if (relative == ProgramDirectory::listFileName() || fixedFiles.contains(relative) || isChildFile(relative))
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

QStringList BackupMembers::topEntries(const QStringList &folders)
{
    QStringList entries = QStringList{ProgramDirectory::listFileName()} + fixedFiles + QStringList{u"sound"_s};
    for (const QString &folder : folders) {
        for (const QString &name : QDir(folder).entryList({u"Tolvani.child-*"_s}, QDir::Files | QDir::System)) {
            if (isChildFile(name) && !entries.contains(name))
                entries << name;
        }
    }
    return entries;
}
