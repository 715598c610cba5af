#pragma once
#include <QDateTime>
#include <QLockFile>

// One running copy per program directory: two copies on one list would each save over the
// other's changes. The claim is a lock file beside the list, held while the copy runs.
//  - A lock that names no running copy on this computer (a killed copy's, or one cut off empty
//    or garbled by a crash or a sync tool) is taken over.
//  - A lock written by another computer (a portable folder on a stick pulled out while the
//    program ran there) is the parent's to judge: takeOver() after asking.
//  - Where no lock can be made (a full disk, a read-only folder) this copy must not write: the
//    session only looks and listens.
class SingleCopy
{
public:
    enum class State { Held, OtherCopyRuns, OtherComputer, NoLock };

    SingleCopy();

    State state() const { return m_state; }
    bool otherCopyRuns() const { return m_state == State::OtherCopyRuns; }

    // For OtherComputer: the computer's name and when its copy took the lock.
    QString otherHost() const { return m_otherHost; }
    QDateTime lockedSince() const { return m_lockedSince; }
    // For NoLock: why, in the parent's words.
    QString whyNoLock() const { return m_whyNoLock; }

    // Removes another computer's lock and takes the folder; false when that failed.
    bool takeOver();

    // The lock file in the program directory (DataFiles::Role::Lock).
    static QString lockPath();

private:
    void claim();

    QLockFile m_lock;
    State m_state = State::NoLock;
    QString m_otherHost;
    QDateTime m_lockedSince;
    QString m_whyNoLock;
};
