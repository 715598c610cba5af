#pragma once
#include <QString>

#include <functional>

// Writes everything a parent has made (BackupMembers) into one tar.gz file, streamed with
// libarchive: each file is read and packed in small pieces, never held whole, and the manifest
// with every member's checksum goes last. The archive is written beside its final name and takes
// that name only when complete, so a failed backup never leaves a half file under the name the
// parent chose.
namespace Backup {

struct Result
{
    QString error; // empty on success, else why not, in the parent's words
    int members = 0;
    int characters = 0;
    int recordings = 0;
    qint64 bytes = 0; // the files' bytes before packing
    bool ok() const { return error.isEmpty(); }
};

// done and total are bytes of the files; the callback is called often enough for a progress bar.
using Progress = std::function<void(qint64 done, qint64 total)>;

// A family's backup, or a lesson pack (Pack): the manifest says which, and a restore refuses a pack.
enum class Kind { Backup, Pack };

// Backs up the data folder `root` (the program directory when empty) into `archive`.
Result write(const QString &archive, const QString &root = {}, const Progress &progress = {}, Kind kind = Kind::Backup);

// Why an archive may not be written at `archive`: inside the data folder `root` it would replace
// a file of the family (tolvani --backup sound/一.wav), and so through a link that leads there.
QString targetRefusal(const QString &archive, const QString &root);

// A file name to offer the parent: tolvani-backup-<date>.tar.gz.
QString suggestedName();

}
