/*
 * Checks the naming rules for data files kept in the program directory. It tests which names count
 * as a child's progress or history file, that the table of entries gives each backed-up file a
 * size limit, and how paths are built under a directory set for testing. The name parser and the
 * name builder are tested against each other, so a parsed name must rebuild to exactly the same
 * text.
 */
#include "data/datafiles.h"
#include "data/programdirectory.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestDataFiles : public QObject
{
    Q_OBJECT

private slots:
    // A child's file is known by its name alone: the number as the program writes it, 1 to 9999.
    void knowsAChildsFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number"); // 0: no child's file
        QTest::addColumn<bool>("history");
        QTest::newRow("memory") << u"Tolvani.child-3.progress"_s << 3 << false;
        QTest::newRow("history") << u"Tolvani.child-9999.history"_s << 9999 << true;
        // A leading zero is refused because number 3 rebuilds as child-3, so the round trip below
        // would fail.
        QTest::newRow("leading zero") << u"Tolvani.child-03.progress"_s << 0 << false;
        QTest::newRow("zero") << u"Tolvani.child-0.history"_s << 0 << false;
        QTest::newRow("too large") << u"Tolvani.child-10000.progress"_s << 0 << false;
        QTest::newRow("no number") << u"Tolvani.child-.progress"_s << 0 << false;
        QTest::newRow("sign") << u"Tolvani.child-+3.progress"_s << 0 << false;
        // A name with anything after the ending is not a child's file, even when it starts like
        // one.
        QTest::newRow("kept aside") << u"Tolvani.child-1.progress.bad-20261201-100000"_s << 0 << false;
        QTest::newRow("other ending") << u"Tolvani.child-1.ini"_s << 0 << false;
        QTest::newRow("old memory") << u"Tolvani.progress"_s << 0 << false;
        QTest::newRow("in a folder") << u"sound/Tolvani.child-1.progress"_s << 0 << false;
    }
    void knowsAChildsFiles()
    {
        QFETCH(QString, name);
        QFETCH(int, number);
        QFETCH(bool, history);
        const std::optional<DataFiles::ChildFile> file = DataFiles::childFile(name);
        // Rows with number 0 expect no match at all, not a ChildFile holding 0.
        QCOMPARE(file.has_value(), number != 0);
        if (!file)
            return;
        QCOMPARE(file->number, number);
        QCOMPARE(file->role, history ? DataFiles::Role::History : DataFiles::Role::Memory);
        // Rebuilding from role and number must give back the exact name that was parsed.
        QCOMPARE(DataFiles::name(file->role, number), name);
        // Every accepted name must also match the wildcards, so a listing by pattern finds the
        // same files the parser accepts.
        QVERIFY(QDir::match(DataFiles::childFilesWildcards(), name));
    }

    // A restore refuses a file larger than its reader takes: every file a backup holds has a limit.
    void everyFileBackedUpHasItsReadersLimit()
    {
        // Folders are skipped, and every other backed-up entry needs a positive limit; a failure
        // message names the entry.
        for (const DataFiles::Entry &entry : DataFiles::table)
            if (entry.kind != DataFiles::Kind::Folder && entry.backedUp)
                QVERIFY2(entry.mostBytes > 0, qPrintable(entry.name.toString()));
        QCOMPARE(DataFiles::mostBytes(u"Tolvani.child-4.history"), 64 * DataFiles::MB);
        QCOMPARE(DataFiles::mostBytes(u"Tolvani.ini"), 64 * DataFiles::KB);
        // A sound file yields 0 here, unlike the two data files above.
        QCOMPARE(DataFiles::mostBytes(u"sound/一.wav"), 0);
    }

    // Every entry lies in the program directory under its name.
    void pathsLieInTheProgramDirectory()
    {
        QTemporaryDir folder;
        ProgramDirectory::setForTesting(folder.path());
        QCOMPARE(DataFiles::path(DataFiles::Role::Settings), folder.path() + u"/Tolvani.ini"_s);
        QCOMPARE(DataFiles::path(DataFiles::Role::History, 12), folder.path() + u"/Tolvani.child-12.history"_s);
        QCOMPARE(DataFiles::path(DataFiles::Role::GameSounds), folder.path() + u"/sound/game"_s);
        // The list file's name comes from the same table as DataFiles::name, so the two must
        // agree.
        QCOMPARE(ProgramDirectory::listFileName(), DataFiles::name(DataFiles::Role::List));
        // Resets the directory so later tests do not see the temporary folder, which is removed
        // when this method returns.
        ProgramDirectory::setForTesting({});
    }
};

QTEST_GUILESS_MAIN(TestDataFiles)
#include "tst_datafiles.moc"
