#pragma once
#include <QByteArray>
#include <QString>

class QFileDevice;

// Files this program writes whole and reads back: the bytes go to a new file beside it, which is
// renamed over the old one only when every byte reached the disk. Only a path the data folder's
// rule allows is written (DataFolder::refusal): never through a link, never outside the folder.
namespace SaveFile {

// An empty text on success, otherwise why not: the rule's refusal, a full disk or a read-only
// folder in the parent's words, or the system's reason.
QString write(const QString &path, const QByteArray &bytes);

// The system's error `error` (an errno) in the parent's words, in the program's language: what the
// parent can act on (a full disk, a size limit, a read-only folder, a missing folder) by name,
// anything else by its number. `systemText`, the system's own wording (English whatever the
// language), goes to the log only.
QString systemReason(int error, const QString &systemText);

enum class Access { Read, Write };
// Why `file` could not be opened, read or written, in the parent's words: by `error`, the errno
// read right after the call that failed, when it names the cause; otherwise by the kind of
// failure the file reports. The file's own (English) text goes to the log only.
QString fileReason(const QFileDevice &file, int error, Access access);

// A save killed between writing and renaming leaves its temporary file beside the file, named
// after it, a mark of this program's own (".tolvani-save-") and six letters or digits; this
// removes such leftovers and nothing else (a parent's Tolvani.dbf.backup stays).
void removeLeftTemporaries(const QString &path);
// Whether the file name is such a leftover of a save of any file.
bool isLeftTemporary(const QString &fileName);

enum class Refusal { None, Missing, NotRegular, TooLarge, Unreadable };

struct ReadResult
{
    QByteArray bytes;
    Refusal refusal = Refusal::None;
    QString why; // the system's reason in the parent's words, for Unreadable
};

// Opens only a regular file (or a link to one) of at most maxBytes: a pipe would never end and
// a device would never stop giving bytes.
ReadResult read(const QString &path, qint64 maxBytes);

}
