#include "shell/singlecopy.h"
#include "data/datafiles.h"
#include "data/programdirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

using namespace Qt::StringLiterals;

namespace {

// A copy that is starting writes its lock's content right after making the file: a lock this
// young may still be filling.
constexpr int FillingMs = 2000;

// A copy fills its lock within a few microseconds of making it. An empty or garbled lock older
// than this is no copy's that is starting: it names nobody, and it is taken over at once.
constexpr qint64 SettledMs = 500;

// A lock names a process, a program and a computer: a few dozen bytes. QLockFile reads a lock's
// lines whole, so a larger file is never handed to it: it is no lock of ours.
constexpr qint64 MaxLockBytes = 4096;

}

SingleCopy::SingleCopy()
    : m_lock(lockPath())
{
    // Held for as long as the program runs, so never stale by age; a lock whose process has
    // ended on this computer is taken over by tryLock itself.
    m_lock.setStaleLockTime(0);
    claim();
}

void SingleCopy::claim()
{
    const QFileInfo file(lockPath());
    if (file.exists() && !file.isFile()) {
        m_state = State::NoLock;
        m_whyNoLock = QCoreApplication::translate("SingleCopy", "锁文件 %1 不是普通文件。")
                              .arg(QDir::toNativeSeparators(lockPath()));
        return;
    }
    if (file.size() > MaxLockBytes) {
        // Removing it fails while a running copy holds it (QLockFile's native lock).
        m_state = m_lock.removeStaleLockFile() && m_lock.tryLock() ? State::Held : State::OtherCopyRuns;
        return;
    }
    if (m_lock.tryLock()) {
        m_state = State::Held;
        return;
    }
    if (m_lock.error() != QLockFile::LockFailedError) {
        m_state = State::NoLock;
        m_whyNoLock = QCoreApplication::translate("SingleCopy",
                                                  "无法在 %1 建立锁文件（磁盘可能已满，或者文件夹是只读的）。")
                              .arg(QDir::toNativeSeparators(ProgramDirectory::path()));
        return;
    }

    qint64 pid = 0;
    QString host;
    QString application;
    if (!m_lock.getLockInfo(&pid, &host, &application)) {
        // Empty or garbled: unless a copy is filling it right now, it names nobody. Removing it
        // fails while a running copy of this computer holds it (QLockFile's native lock).
        const QDateTime made = QFileInfo(lockPath()).lastModified();
        const qint64 age = made.msecsTo(QDateTime::currentDateTime());
        const bool mayBeFilling = !made.isValid() || age < SettledMs;
        if ((mayBeFilling && m_lock.tryLock(FillingMs)) || (m_lock.removeStaleLockFile() && m_lock.tryLock())) {
            m_state = State::Held;
            return;
        }
        m_state = State::OtherCopyRuns;
        return;
    }
    if (!host.isEmpty() && host != QSysInfo::machineHostName()) {
        m_state = State::OtherComputer;
        m_otherHost = host;
        m_lockedSince = QFileInfo(lockPath()).lastModified();
        return;
    }
    m_state = State::OtherCopyRuns;
}

bool SingleCopy::takeOver()
{
    if (m_state != State::OtherComputer)
        return m_state == State::Held;
    if (m_lock.removeStaleLockFile() && m_lock.tryLock())
        m_state = State::Held;
    return m_state == State::Held;
}

QString SingleCopy::lockPath()
{
    return DataFiles::path(DataFiles::Role::Lock);
}
