#pragma once
// What a folder holds, to compare before and after: every file under it, hidden ones too, by its
// relative path → its bytes' checksum.
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>

inline QMap<QString, QByteArray> checksums(const QString &folder)
{
    QMap<QString, QByteArray> sums;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            sums.insert(QDir(folder).relativeFilePath(file.fileName()),
                        QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
    }
    return sums;
}
