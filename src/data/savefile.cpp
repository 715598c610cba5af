#include "savefile.h"

#include <QSaveFile>

QString SaveFile::write(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const auto cancel = [&file] {
        const QString why = file.errorString();
        file.cancelWriting();
        return why;
    };
    // A write the disk cut short reports no error of its own; writing the rest again fails at
    // once and brings the system's reason (a full disk, a size limit).
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return cancel();
        done += n;
    }
    // QSaveFile buffers: a full disk shows only when the buffer reaches the file, and commit()
    // does not look at that error (Qt 6.4), so the rename would put a cut-off file in place.
    if (!file.flush())
        return cancel();
    if (!file.commit())
        return file.errorString();
    return {};
}
