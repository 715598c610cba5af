#pragma once
#include <QByteArray>
#include <QString>

// Files this program writes whole and reads back: the bytes go to a file beside it, which is
// renamed over the old one only when every byte reached the disk.
namespace SaveFile {

// An empty text on success, otherwise the system's reason.
QString write(const QString &path, const QByteArray &bytes);

// A save killed between writing and renaming leaves its temporary file beside the file, named
// after it with six letters or digits behind a dot; this removes such leftovers.
void removeLeftTemporaries(const QString &path);

enum class Refusal { None, Missing, NotRegular, TooLarge, Unreadable };

struct ReadResult
{
    QByteArray bytes;
    Refusal refusal = Refusal::None;
    QString why; // the system's reason, for Unreadable
};

// Opens only a regular file (or a link to one) of at most maxBytes: a pipe would never end and
// a device would never stop giving bytes.
ReadResult read(const QString &path, qint64 maxBytes);

}
