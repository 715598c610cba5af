#pragma once
// A small file system of its own (tmpfs) mounted over a folder while it lives: a disk that
// really fills up, or really turns read-only, so that the program meets the system's own errors
// (ENOSPC, EROFS), for the superuser too. Mounting needs the superuser: mounted() says whether
// it could, and a test skips otherwise.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

using namespace Qt::StringLiterals;

class SmallDisk
{
public:
    explicit SmallDisk(const QString &folder)
        : m_folder(folder)
    {
        QDir().mkpath(folder);
        m_mounted
                = QProcess::execute(u"mount"_s, {u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=1m"_s, u"tmpfs"_s, folder}) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted && QProcess::execute(u"umount"_s, {m_folder}) != 0)
            QProcess::execute(u"umount"_s, {u"-l"_s, m_folder});
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }

    // Fills it to the last byte, with a hidden file of no meaning to the program.
    void fill() const
    {
        QFile filler(m_folder + u"/.filler"_s);
        if (!filler.open(QIODevice::WriteOnly))
            return;
        while (filler.write(QByteArray(4096, 'x')) > 0 && filler.flush()) {}
        while (filler.write("x", 1) > 0 && filler.flush()) {}
    }

    bool makeReadOnly() const { return QProcess::execute(u"mount"_s, {u"-o"_s, u"remount,ro"_s, m_folder}) == 0; }

private:
    QString m_folder;
    bool m_mounted = false;
};
