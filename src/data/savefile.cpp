#include "savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

using namespace Qt::StringLiterals;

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

void SaveFile::removeLeftTemporaries(const QString &path)
{
    const QFileInfo saved(path);
    const QRegularExpression temporary(QRegularExpression::anchoredPattern(
            QRegularExpression::escape(saved.fileName()) + u"\\.[A-Za-z0-9]{6}"_s));
    QDir folder = saved.dir();
    for (const QString &name : folder.entryList({saved.fileName() + u".*"_s}, QDir::Files | QDir::Hidden | QDir::System)) {
        if (temporary.match(name).hasMatch())
            folder.remove(name);
    }
}

SaveFile::ReadResult SaveFile::read(const QString &path, qint64 maxBytes)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {{}, Refusal::Missing, {}};
    if (!info.isFile())
        return {{}, Refusal::NotRegular, {}};
    if (info.size() > maxBytes)
        return {{}, Refusal::TooLarge, {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, Refusal::Unreadable, file.errorString()};
    // The file's size is asked for, not the limit: a read allocates all it may get at once. A
    // file that grew after the look above is read on, and still no further than the limit.
    QByteArray bytes = file.read(info.size() + 1);
    if (bytes.size() > info.size() && file.error() == QFileDevice::NoError)
        bytes += file.read(maxBytes + 1 - bytes.size());
    if (file.error() != QFileDevice::NoError)
        return {{}, Refusal::Unreadable, file.errorString()};
    if (bytes.size() > maxBytes)
        return {{}, Refusal::TooLarge, {}};
    return {std::move(bytes), Refusal::None, {}};
}
