#pragma once
#include <QString>

// The one rule for every file the program writes, moves or deletes: it is a regular file (or
// one of the program's own folders) inside the data folder, reached without following a link.
// A folder copied from elsewhere may carry links (sound/.deleted pointing at someone's home, a
// recording pointing at a file elsewhere); the program never writes, moves or deletes through
// them. A session that could not take the folder's lock writes nothing at all.
//
// Each function takes the data folder as `root`, the program directory unless told otherwise.
namespace DataFolder {

enum class Kind { File, Folder };

// Why the program may not write, move or delete at `path`, in words for the parent; empty when
// it may. `path` itself may be missing; when it exists it must be of the kind asked for.
QString refusal(const QString &path, Kind kind = Kind::File, const QString &root = {});
inline bool mayChange(const QString &path, Kind kind = Kind::File, const QString &root = {})
{
    return refusal(path, kind, root).isEmpty();
}

// Removes the one regular file; false when the rule forbids it or nothing was removed.
bool remove(const QString &path, const QString &root = {});

// Moves a regular file to `to`, replacing a regular file there; false (nothing changed) when
// the rule forbids either end or the rename fails.
bool move(const QString &from, const QString &to, const QString &root = {});

// Renames the entry itself, whatever it is (a link is renamed, never followed), to the free name
// `to`: for setting aside something that is not what the program expects. Both ends lie inside
// the root with no link above them.
bool renameEntry(const QString &from, const QString &to, const QString &root = {});

// Makes the folder and those above it inside the root, none of them through a link.
bool makeFolder(const QString &path, const QString &root = {});

// The whole session may only look and listen: every check above refuses with this reason.
// An empty reason lifts it.
void setReadOnly(const QString &reason);
QString readOnlyReason();

}
