#pragma once
#include <QString>

// Which files of the data folder a backup holds (the entries DataFiles marks for it), and so the
// only names a restore writes: the list file, the children with each child's memory and history
// (and the memory of the time before children), the settings, the readings the parent chose, and
// the recordings of the sound library with the prepared ones in its folders. Paths are relative
// to the data folder, with "/" between the parts. Anything else (the lock, the program's
// temporary files, the recordings set aside, a damaged memory file kept for the parent, the
// executable of a portable folder) is neither saved nor restored.
namespace BackupMembers {

// The folder every member lies in inside an archive ("Tolvani/"), so that unpacking it by hand
// makes one folder.
QString prefix();
// The manifest's name inside the archive, after the members.
QString manifestName();

// Whether a restore may write this relative path.
bool isMember(const QString &relative);
// Whether the relative path names one of the folders a member lies in (the sound library and
// its folders of prepared sounds).
bool isMemberFolder(const QString &relative);

// The entries directly in the data folder that a restore replaces as a whole: the fixed names,
// and the children's files found directly in any of `folders`.
QStringList topEntries(const QStringList &folders);

}
