#include "singlecopy.h"
#include "programdirectory.h"

SingleCopy::SingleCopy() : m_lock(lockPath())
{
    // Held for as long as the program runs, so never stale by age; a lock whose process has
    // ended is taken over by tryLock itself.
    m_lock.setStaleLockTime(0);
    m_otherCopyRuns = !m_lock.tryLock() && m_lock.error() == QLockFile::LockFailedError;
}

QString SingleCopy::lockPath() { return ProgramDirectory::path() + QStringLiteral("/Tolvani.lock"); }
