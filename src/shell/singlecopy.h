#pragma once
#include <QLockFile>

// One running copy per program directory: two copies on one list would each save over the
// other's changes. The claim is a lock file beside the list, held while the copy runs; the lock
// of a copy that was killed names a process that is gone and does not count.
class SingleCopy
{
public:
    SingleCopy();

    // Another running copy holds the program directory. A folder where no lock can be made
    // (read-only) holds no list this copy could save either, and does not keep it from starting.
    bool otherCopyRuns() const { return m_otherCopyRuns; }

    // Program directory + "/Tolvani.lock".
    static QString lockPath();

private:
    QLockFile m_lock;
    bool m_otherCopyRuns = false;
};
