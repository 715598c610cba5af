#include "savefile.h"

#include <QSaveFile>

QString SaveFile::write(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // QSaveFile buffers: a full disk shows only when the buffer reaches the file, and commit()
    // does not look at that error (Qt 6.4), so the rename would put a cut-off file in place.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return why;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}
