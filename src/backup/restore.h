#pragma once
#include "backup/manifest.h"

#include <QByteArray>
#include <QString>

#include <functional>

// Puts a backup back in place of the family's data. The archive is read through twice: first
// to look at every member without writing anything (the preview, and every reason to refuse
// it), then to unpack it into a folder of the program's own inside the data folder, each file
// checked against the manifest. Only then are the data folder's entries (list, progress,
// settings, sound library) set aside and the new ones moved in, one rename each; a failure puts
// the old ones back, and so does the next start after a kill (recover()). Nothing is written
// outside the data folder or through a link (DataFolder's rule).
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
    bool ok() const { return error.isEmpty(); }
};

// Replaces the data in `root` (the program directory when empty) by the archive's.
Result restore(const QString &archive, const QString &root = {}, const Progress &progress = {},
               const Limits &limits = {});

// Settles what a restore cut short left in `root`: the old data goes back unless the new data
// was already wholly in place, and the program's own folders of the restore are removed. Called
// at every start before the list is read. An empty text, or what went wrong for the parent.
QString recover(const QString &root = {});

// Tests stop a restore after this many of its renames (none: -1): as a failing rename (the old
// data is put back at once), or as a kill (everything is left as it is, for recover()).
enum class Stop { AsFailure, AsKill };
void stopAfterRenamesForTesting(int renames, Stop how = Stop::AsFailure);

}
