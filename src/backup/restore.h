#pragma once
#include "backup/manifest.h"
#include "backup/memberchecks.h"

#include <QByteArray>
#include <QString>

#include <functional>

// Puts a backup back in place of the family's data. The archive is read through twice: first
// to look at every member without writing anything (the preview, and every reason to refuse
// it: each file is read by the program's own reader, MemberChecks), then to unpack it into a
// folder of the program's own inside the data folder, each file checked against the manifest
// and synced to the disk. Only then are the data folder's entries (list, memories, settings,
// sound library) set aside into a second folder of its own and the new ones moved in, one
// rename each, with a mark when the old ones are all aside and a mark when the new ones are all
// in; the old ones are deleted last, the marks after them. Every step reaches the disk (its
// file and its folder synced) before the next, so a failure, a kill or a power cut at any step
// leaves a state from which recover() makes the old or the restored data, whole. Nothing is
// written outside the data folder or through a link (DataFolder's rule).
namespace Restore {

// What a reader of archives accepts at most. An archive beyond any of them is refused whole.
struct Limits
{
    qint64 memberBytes = 64LL * 1024 * 1024; // a recording of 30 s is a few MiB
    int members = 40000;                     // a full list file and a recording for each
    qint64 totalBytes = 8LL * 1024 * 1024 * 1024;
    int ratio = 100; // unpacked bytes per packed byte, beyond the first MiB
};

struct Preview
{
    QString refusal; // empty when the archive may be restored; else why not, naming the member
    Manifest manifest;
    MemberChecks::Counts counts; // counted from the members themselves
    qint64 packedBytes = 0;
    bool ok() const { return refusal.isEmpty(); }
};

// done and total are packed bytes of the archive, for a progress bar.
using Progress = std::function<void(qint64 done, qint64 total)>;

// Reads the whole archive, writing nothing.
Preview inspect(const QString &archive, const Limits &limits = {}, const Progress &progress = {});
// The same for an archive in memory (the fuzzer's way in).
Preview inspectBytes(const QByteArray &bytes, const Limits &limits = {});

struct Result
{
    QString error; // empty on success
    Manifest manifest;
    MemberChecks::Counts counts; // what was restored, counted from the members
    bool ok() const { return error.isEmpty(); }
};

// Reads the whole archive as inspect() does, writing nothing, and hands each member that passed
// its checks to `each` whole, with its path relative to the data folder (never the manifest); a
// text `each` returns refuses the archive with that reason. The manifest is compared after the
// last member: what `each` kept counts only when the preview is ok().
using EachMember = std::function<QString(const QString &relative, const QByteArray &bytes)>;
Preview readMembers(const QString &archive, const EachMember &each, const Limits &limits = {});
Preview readMemberBytes(const QByteArray &bytes, const EachMember &each, const Limits &limits = {});

// Replaces the data in `root` (the program directory when empty) by the archive's.
Result restore(const QString &archive, const QString &root = {}, const Progress &progress = {},
               const Limits &limits = {});

struct Recovery
{
    enum class Outcome {
        Nothing,     // no restore was cut short here
        OldStands,   // cut short while unpacking: nothing had been replaced
        OldPutBack,  // cut short while swapping: the old data is back
        RestoredKept // cut short after the swap: the restored data stays, the old is gone
    };
    Outcome outcome = Outcome::Nothing;
    QString error; // what could not be settled, for the parent; the old data is then kept aside
    // What the parent is told, once: empty when there was nothing to settle.
    QString message() const;
};

// Settles what a restore cut short left in `root`, from the marks it left: before the mark that
// every new entry is in place, the new entries go back into the restore's own folder and the
// old ones come back; after it, the old ones are deleted. Each step is synced, so a recovery
// cut short in its turn is settled by the next. Called at every start before the list is read
// (and before the program decides where the family's folder is: ProgramDirectory).
Recovery recover(const QString &root = {});

// Tests stop a restore or a recovery at its step number `step` (every folder made, member
// unpacked, entry renamed, mark written and entry deleted is one step; none: -1): as a step
// that fails once (a restore puts the old data back at once), or as a kill (that step and every
// later one is never taken, and the folder stays as it is, for the next recover()).
enum class Stop { AsFailure, AsKill };
void stopAtStepForTesting(int step, Stop how = Stop::AsFailure);
// The steps the last restore() or recover() took (or tried, when stopped).
int stepsForTesting();

}
