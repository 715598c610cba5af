// Where the family's data lives (beside a portable executable, or in the per-user folder) and
// how the per-user folder is laid from the shipped data on the first and on later starts.
#include "data/listfile.h"
#include "data/programdirectory.h"
#include "data/shippeddata.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString starterList = u" 20013 \r\n 22303 \r\n"_s; // 中 土
const QStringList shippedFiles = {u"Tolvani.dbf"_s,          u"sound/中.wav"_s,       u"sound/土.wav"_s,
                                  u"sound/shengmu/b1.wav"_s, u"sound/yunmu/ü1.wav"_s, u"sound/game/happy.wav"_s};

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void setWritable(const QString &folder, bool writable)
{
    const auto extra = QFile::WriteOwner | QFile::WriteUser;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList entries{folder};
    while (it.hasNext())
        entries.append(it.next());
    for (const QString &entry : std::as_const(entries)) {
        const auto permissions = QFile::permissions(entry);
        QFile::setPermissions(entry, writable ? permissions | extra : permissions & ~extra);
    }
}

}

class TestProgramDirectory : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_shipped; // what an install puts in share/tolvani
    QString m_family;  // the per-user folder, not made yet

    QString shipped(const QString &relative) const { return m_shipped + u'/' + relative; }
    QString family(const QString &relative) const { return m_family + u'/' + relative; }

private slots:
    void initTestCase()
    {
        // As main() names the program; no organisation, so no folder of the maker's name.
        QCoreApplication::setApplicationName(u"Tolvani"_s);
        QCoreApplication::setOrganizationName({});
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY2(m_dir->isValid(), "no temporary folder");
        m_shipped = m_dir->filePath(u"usr/share/tolvani"_s);
        m_family = m_dir->filePath(u"home/.local/share/Tolvani"_s);
        for (const QString &relative : shippedFiles) {
            const QByteArray bytes
                    = relative == u"Tolvani.dbf"_s ? starterList.toLatin1() : "shipped " + relative.toUtf8();
            QVERIFY2(writeFile(shipped(relative), bytes), qPrintable(relative));
        }
    }

    void cleanup()
    {
        setWritable(m_dir->path(), true);
        m_dir.reset();
    }

    void locate_data()
    {
        QTest::addColumn<QString>("beside");   // a file beside the executable; empty: none
        QTest::addColumn<QString>("dataHome"); // XDG_DATA_HOME; empty: unset
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("shipped");
        QTest::newRow("portable: a list beside the executable")
                << u"Tolvani.dbf"_s << u"xdg"_s << u"usr/bin"_s << QString();
        // A restore killed after it set the old list aside and before it moved the new one in.
        QTest::newRow("portable: a restore cut short in its swap")
                << u".tolvani-restore-old/Tolvani.dbf"_s << u"xdg"_s << u"usr/bin"_s << QString();
        QTest::newRow("installed: the data home's Tolvani")
                << QString() << u"xdg"_s << u"xdg/Tolvani"_s << u"usr/share/tolvani"_s;
        QTest::newRow("installed: ~/.local/share/Tolvani")
                << QString() << QString() << u"home/.local/share/Tolvani"_s << u"usr/share/tolvani"_s;
    }
    void locate()
    {
        QFETCH(QString, beside);
        QFETCH(QString, dataHome);
        QFETCH(QString, folder);
        QFETCH(QString, shipped);
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", oldHome);
            oldDataHome.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", oldDataHome);
        });
        qputenv("HOME", QFile::encodeName(m_dir->filePath(u"home"_s)));
        if (dataHome.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir->filePath(dataHome)));
        const QString executableFolder = m_dir->filePath(u"usr/bin"_s);
        QVERIFY(QDir().mkpath(executableFolder));
        if (!beside.isEmpty())
            QVERIFY(writeFile(executableFolder + u'/' + beside, {}));

        const ProgramDirectory::Place place = ProgramDirectory::locate(executableFolder + u"/"_s);
        QCOMPARE(place.folder, m_dir->filePath(folder));
        QCOMPARE(place.shipped, shipped.isEmpty() ? QString() : m_dir->filePath(shipped));
    }

    void firstStartLaysEverything()
    {
        const QString error = ShippedData::lay(m_shipped, m_family, ProgramDirectory::listFileName());
        QVERIFY2(error.isEmpty(), qPrintable(error));
        for (const QString &relative : shippedFiles)
            QCOMPARE(contentsOf(family(relative)), contentsOf(shipped(relative)));
        const ListFile::ReadResult list = ListFile::read(family(u"Tolvani.dbf"_s));
        QCOMPARE(list.characters, QStringList({u"中"_s, u"土"_s}));
    }

    // The stroke data is read where it was installed: thirty megabytes are not copied for each user.
    void strokeDataStaysWhereItWasShipped()
    {
        QVERIFY(writeFile(shipped(u"strokes/strokes.txt"_s), "# notice\n"));
        QVERIFY(writeFile(shipped(u"strokes/ARPHICPL.TXT"_s), "licence"));
        const QString error = ShippedData::lay(m_shipped, m_family, ProgramDirectory::listFileName());
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(QFileInfo::exists(family(u"Tolvani.dbf"_s)));
        QVERIFY2(!QFileInfo::exists(family(u"strokes"_s)), "the stroke data was laid into the family's folder");
    }

    // Later starts and upgrades: the parent's list and recordings stay as the parent left them;
    // prepared sounds that went missing, or that an upgrade ships anew, are laid.
    void laterStartLaysOnlyMissingPreparedSounds()
    {
        QVERIFY(ShippedData::lay(m_shipped, m_family, ProgramDirectory::listFileName()).isEmpty());
        const QByteArray parentsList = " 20013 \r\n";
        QVERIFY(writeFile(family(u"Tolvani.dbf"_s), parentsList));
        QVERIFY(writeFile(family(u"sound/中.wav"_s), "the parent's voice"));
        QVERIFY(QFile::remove(family(u"sound/土.wav"_s)));
        QVERIFY(QFile::remove(family(u"sound/shengmu/b1.wav"_s)));
        QVERIFY(QFile::remove(family(u"sound/game/happy.wav"_s)));
        QVERIFY(writeFile(shipped(u"sound/game/gentle.wav"_s), "new in this version"));
        QVERIFY(writeFile(shipped(u"sound/口.wav"_s), "a new starter character"));

        const QString error = ShippedData::lay(m_shipped, m_family, ProgramDirectory::listFileName());
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(contentsOf(family(u"Tolvani.dbf"_s)), parentsList);
        QCOMPARE(contentsOf(family(u"sound/中.wav"_s)), "the parent's voice");
        QVERIFY2(!QFile::exists(family(u"sound/土.wav"_s)), "a deleted recording came back");
        QVERIFY2(!QFile::exists(family(u"sound/口.wav"_s)), "a character recording was laid");
        QCOMPARE(contentsOf(family(u"sound/shengmu/b1.wav"_s)), contentsOf(shipped(u"sound/shengmu/b1.wav"_s)));
        QCOMPARE(contentsOf(family(u"sound/game/happy.wav"_s)), contentsOf(shipped(u"sound/game/happy.wav"_s)));
        QCOMPARE(contentsOf(family(u"sound/game/gentle.wav"_s)), "new in this version");
    }

    // A first start cut short left recordings but no list: the next start finishes it,
    // overwriting nothing.
    void startCutShortIsFinished()
    {
        QVERIFY(writeFile(family(u"sound/中.wav"_s), "laid before the cut"));
        const QString error = ShippedData::lay(m_shipped, m_family, ProgramDirectory::listFileName());
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(contentsOf(family(u"sound/中.wav"_s)), "laid before the cut");
        QCOMPARE(contentsOf(family(u"Tolvani.dbf"_s)), starterList.toLatin1());
        QVERIFY(QFile::exists(family(u"sound/土.wav"_s)));
    }

    // Installed files belong to root and cannot be written; the family's copies can.
    void readOnlyShippedFolder()
    {
        setWritable(m_shipped, false);
        const QString error = ShippedData::lay(m_shipped, m_family, ProgramDirectory::listFileName());
        QVERIFY2(error.isEmpty(), qPrintable(error));
        for (const QString &relative : shippedFiles)
            QVERIFY2(QFile::permissions(family(relative)) & QFile::WriteOwner, qPrintable(relative));
        ProgramDirectory::setForTesting(m_family);
        const auto restore = qScopeGuard([] { ProgramDirectory::setForTesting({}); });
        const QString saved = ListFile::write(family(u"Tolvani.dbf"_s), {u"语"_s});
        QVERIFY2(saved.isEmpty(), qPrintable(saved));
        QCOMPARE(ListFile::read(family(u"Tolvani.dbf"_s)).characters, QStringList{u"语"_s});
    }

    // An installed program whose shipped folder went missing still starts on a complete folder.
    void completeFolderNeedsNoShippedData()
    {
        QVERIFY(ShippedData::lay(m_shipped, m_family, ProgramDirectory::listFileName()).isEmpty());
        QVERIFY(QDir(m_shipped).removeRecursively());
        const QString error = ShippedData::lay(m_shipped, m_family, ProgramDirectory::listFileName());
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(contentsOf(family(u"Tolvani.dbf"_s)), starterList.toUtf8());
    }

    void failure_data()
    {
        QTest::addColumn<QString>("inTheWay"); // a file where a folder must go; empty: none
        QTest::addColumn<bool>("shippedMissing");
        QTest::addColumn<QString>("named"); // the path the error names
        QTest::newRow("no shipped data") << QString() << true << u"usr/share/tolvani/Tolvani.dbf"_s;
        QTest::newRow("data home cannot be made") << u"home/.local"_s << false << u"home/.local/share/Tolvani"_s;
        QTest::newRow("sound folder cannot be made")
                << u"home/.local/share/Tolvani/sound/game"_s << false << u"home/.local/share/Tolvani/sound/game"_s;
    }
    void failure()
    {
        QFETCH(QString, inTheWay);
        QFETCH(bool, shippedMissing);
        QFETCH(QString, named);
        if (shippedMissing)
            QVERIFY(QDir(m_shipped).removeRecursively());
        if (!inTheWay.isEmpty())
            QVERIFY(writeFile(m_dir->filePath(inTheWay), "a file"));

        const QString error = ShippedData::lay(m_shipped, m_family, ProgramDirectory::listFileName());
        QVERIFY2(error.contains(m_dir->filePath(named)), qPrintable(u"error: "_s + error));
        // No list means the next start tries again from the beginning.
        QVERIFY2(!QFile::exists(family(u"Tolvani.dbf"_s)), "a list was laid although laying failed");
    }
};

QTEST_GUILESS_MAIN(TestProgramDirectory)
#include "tst_programdirectory.moc"
