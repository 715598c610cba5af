#pragma once
// Someone's own file outside the program folder, and a link to it laid in the folder where the
// program would write: a folder copied from elsewhere may carry such links.
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

class OutsideFile
{
public:
    static constexpr char content[] = "mine\n";

    OutsideFile()
    {
        QFile file(path());
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    }

    QString path() const { return m_dir.filePath(u"notes.txt"_s); }
    // Lays a link to the file at `inFolder`; false when that failed.
    bool linkFrom(const QString &inFolder) const { return QFile::link(path(), inFolder); }
    // What the file holds now: content, as long as nothing wrote through the link.
    QByteArray bytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
};
