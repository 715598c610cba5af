#pragma once
#include <QByteArray>
#include <QString>

// Replaces a file whole or leaves it as it was: the bytes go to a file beside it, which is
// renamed over the old one only when every byte reached the disk.
namespace SaveFile {

// An empty text on success, otherwise the system's reason.
QString write(const QString &path, const QByteArray &bytes);

}
