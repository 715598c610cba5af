#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>

// The files and folders of the data folder, in one table. Every reader and writer, the lock and
// the backup take their names from here, and a backup holds exactly the entries marked for it:
// a new file of the family's is backed up by adding its line to the table.
namespace DataFiles {

enum class Role {
    List,           // the character list
    Children,       // the children who play
    Memory,         // what the game remembers of each character, one file a child
    History,        // every counted answer and written character, one file a child
    OldMemory,      // the one memory of the versions before children
    Readings,       // the readings the parent chose
    Voices,         // the names of a character's other voices, and which one the child hears
    Settings,       // the program's settings
    Lock,           // held by the copy of the program that runs
    Sounds,         // the sound library: a recording a character
    Initials,       // the prepared sounds of the pinyin initials
    Finals,         // the prepared sounds of the pinyin finals
    GameSounds,     // the prepared sounds of the listening game
    SetAsideSounds, // recordings the parent deleted, kept a while
    PackNew,        // a lesson pack's files, laid out whole before an import moves them in
    RestoreNew,     // a restore's unpacked data, before the swap
    RestoreOld      // the family's data a restore set aside for the swap (the last role)
};
constexpr int RoleCount = int(Role::RestoreOld) + 1;

enum class Kind {
    File,      // one file directly in the data folder
    ChildFile, // one file a child directly in the data folder; the name holds %1 for the child's number
    Folder     // a folder in the data folder, "/" between the parts; one a backup holds has recordings (.wav)
};

struct Entry
{
    Role role;
    Kind kind;
    QStringView name; // relative to the data folder
    bool backedUp;    // a backup holds it and a restore writes it
    qint64 mostBytes; // the most its reader takes, and so a restore; 0 for the lock and the folders
};

constexpr qint64 KB = 1024;
constexpr qint64 MB = 1024 * KB;

// clang-format off
inline constexpr std::array table{
    Entry{Role::List,           Kind::File,      u"Tolvani.dbf",               true,  4 * MB},
    Entry{Role::OldMemory,      Kind::File,      u"Tolvani.progress",          true,  4 * MB},
    Entry{Role::Settings,       Kind::File,      u"Tolvani.ini",               true,  64 * KB},
    Entry{Role::Children,       Kind::File,      u"Tolvani.children",          true,  64 * KB},
    Entry{Role::Readings,       Kind::File,      u"Tolvani.readings",          true,  1 * MB},
    Entry{Role::Voices,         Kind::File,      u"Tolvani.voices",            true,  64 * KB},
    Entry{Role::Lock,           Kind::File,      u"Tolvani.lock",              false, 0},
    Entry{Role::Memory,         Kind::ChildFile, u"Tolvani.child-%1.progress", true,  4 * MB},
    Entry{Role::History,        Kind::ChildFile, u"Tolvani.child-%1.history",  true,  64 * MB},
    Entry{Role::Sounds,         Kind::Folder,    u"sound",                     true,  0},
    Entry{Role::Initials,       Kind::Folder,    u"sound/shengmu",             true,  0},
    Entry{Role::Finals,         Kind::Folder,    u"sound/yunmu",               true,  0},
    Entry{Role::GameSounds,     Kind::Folder,    u"sound/game",                true,  0},
    Entry{Role::SetAsideSounds, Kind::Folder,    u"sound/.deleted",            false, 0},
    Entry{Role::PackNew,        Kind::Folder,    u".tolvani-pack-new",         false, 0},
    Entry{Role::RestoreNew,     Kind::Folder,    u".tolvani-restore-new",      false, 0},
    Entry{Role::RestoreOld,     Kind::Folder,    u".tolvani-restore-old",      false, 0},
};
// clang-format on

// A child's number in a file name: 1 to 9999, no leading zero.
constexpr int MostChildren = 9999;

constexpr bool everyRoleOnce()
{
    for (int role = 0; role < RoleCount; ++role) {
        int lines = 0;
        for (const Entry &e : table)
            lines += int(e.role) == role;
        if (lines != 1)
            return false;
    }
    return true;
}
static_assert(everyRoleOnce(), "every role has one line in the table");

constexpr const Entry &entry(Role role)
{
    for (const Entry &e : table)
        if (e.role == role)
            return e;
    return table.front(); // never reached: every role has its line
}

// The entry's name relative to the data folder ("Tolvani.ini", "sound/game"); a child's file
// takes the child's number.
QString name(Role role);
QString name(Role role, int child);
// The same inside the program directory.
QString path(Role role);
QString path(Role role, int child);

// Which child's file a name directly in the data folder is, if it is one.
struct ChildFile
{
    Role role;
    int number;
};
std::optional<ChildFile> childFile(QStringView name);
// Wildcards for QDir that every child's file matches (and a few other names).
QStringList childFilesWildcards();

// The most the reader of the file named `relative` takes (a file or a child's file of the
// table); 0 for any other name.
qint64 mostBytes(QStringView relative);

// The names of the entries of a kind that a backup holds, in the table's order (a child's file
// with its %1).
QStringList backedUp(Kind kind);

}
