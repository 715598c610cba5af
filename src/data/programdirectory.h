#pragma once
#include "data/datafiles.h"

#include <QString>

// Where the family's data lives: the list file and the sound library. Every path the program
// builds starts here; nothing else looks up this folder.
//  - portable: the executable's folder holds a list file (the build's program folder, or that
//    folder copied anywhere writable), or a restore cut short in the middle of its swap: the
//    data lives beside the executable;
//  - installed: otherwise the per-user data folder (~/.local/share/Tolvani on Linux), laid from
//    the data shipped with the program (<executable's folder>/../share/tolvani).
namespace ProgramDirectory {

// The list file's name inside the folder.
inline QString listFileName()
{
    return DataFiles::name(DataFiles::Role::List);
}

// The folder in which a restore keeps the family's old data while it swaps in the restored data.
// A folder holding it is the family's even while its list file is away: the next start settles
// the restore there (Restore::recover) before anything else is read.
inline QString restoreAsideName()
{
    return DataFiles::name(DataFiles::Role::RestoreOld);
}

struct Place
{
    QString folder;  // where the list file and the sound library are
    QString shipped; // the data to lay into it; empty for a portable folder
};

// The place for an executable that lies in `executableFolder`.
Place locate(const QString &executableFolder);

// The folder, without a trailing separator. Decided once, at the first call.
QString path();

// Makes the folder ready before the first window opens: a per-user folder is made and gets
// what it lacks of the shipped data (ShippedData::lay). An error text when that fails, for the
// shell to show; empty when the folder is ready.
QString prepare();

// Tests point the program at a temporary folder; an empty text restores the real one.
void setForTesting(const QString &folder);

}
