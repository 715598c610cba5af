#pragma once
#include <QByteArray>
#include <QString>

// What a restore reads in each member of a backup before it writes anything: every file is
// handed to the reader the program itself uses for it (the list, the children, a child's memory
// and history, the readings, the settings, a recording's wave header), so that a backup the
// program could not start with, or whose files it could not read, is refused while the family's
// data is still untouched. What the parent is shown is counted here too, from the files
// themselves, never taken from the manifest.
namespace MemberChecks {

struct Counts
{
    int characters = 0; // in the list file
    int recordings = 0; // characters' recordings (sound/<name>.wav), not the prepared sounds
    int children = 0;   // in the children file; without one, the children's memories
    bool operator==(const Counts &) const = default;
};

// Counts the members as they are checked.
class Tally
{
public:
    // Why the member at `relative` (a path BackupMembers::isMember accepts) cannot be restored,
    // in the parent's words; empty when the program reads it. A member read is counted.
    QString check(const QString &relative, const QByteArray &bytes);
    Counts counts() const;

private:
    Counts m_counts;
    int m_childrenInFile = -1; // -1: no children file
    int m_memories = 0;        // the children's memories
    int m_oldMemories = 0;     // the memory of the versions before children
};

}
