/*
 * Tests the family list: children, each with a number, an animal picture and a name, kept in a
 * children file in the program directory, with a memory file and a history file per child. Before
 * each test, init makes a new temporary folder and points the program directory at it; cleanup
 * undoes both, so no test sees another's files. Family::settle(now) is the start-up step under
 * test: it reads the children file, or hands an old shared memory to the first child, or rebuilds
 * the list from the files it finds. Most checks compare exact file bytes, file names or the
 * Chinese notice shown to a parent.
 */
#include "data/datafolder.h"
#include "data/family.h"
#include "data/memoryfile.h"
#include "data/programdirectory.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using Family::Animal;
using Family::Children;

namespace {

// Files set aside get this moment in their names: 2024-05-06 07:08:09 becomes the suffix
// 20240506-070809.
const QDateTime now(QDate(2024, 5, 6), QTime(7, 8, 9));

// An old memory as the versions before children wrote it, with a note a parent added.
const QByteArray oldMemory = "# Tolvani progress: code box right missed last-day\n"
                             "20013 3 4 1 2024-05-01\n"
                             "# 语 is hard\n"
                             "-29715 1 0 2 2024-05-06\n"
                             "97 5 12 0 2023-12-31\n";

}

class TestFamily : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void roundTripsThroughFile();
    void refusesWhatItCannotRead_data();
    void refusesWhatItCannotRead();
    void refusedLineIsNamedInTheParentsWords_data();
    void refusedLineIsNamedInTheParentsWords();
    void oldMemoryBecomesTheFirstChildsLineForLine();
    void firstStartWithoutMemoryIsOneChild();
    void oldMemoryStaysInUseWhereNothingMayBeWritten();
    void unreadableChildrenWhereNothingMayBeWritten();
    void childrenKeepSeparateFiles();
    void unreadableFileKeepsEveryChildsMemory();
    void removingKeepsTheFilesAside();
    void newChildGetsAPictureNoneHas_data();
    void newChildGetsAPictureNoneHas();

private:
    // Gives the path inside the current test's temporary folder, which is also the program
    // directory.
    QString file(const QString &name) const { return m_dir->filePath(name); }
    void put(const QString &name, const QByteArray &bytes) const
    {
        QFile f(file(name));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    }
    QByteArray bytes(const QString &path) const
    {
        QFile f(path);
        // A missing file reads as "<missing>", so a comparison against expected bytes fails and
        // shows why.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Only files, sorted by name, so the list compares in a fixed order.
    QStringList files() const { return QDir(m_dir->path()).entryList(QDir::Files, QDir::Name); }

    // Kept in a pointer so init can make a new folder for each test and cleanup can delete it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFamily::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY2(m_dir->isValid(), "no temporary folder");
    ProgramDirectory::setForTesting(m_dir->path());
}

void TestFamily::cleanup()
{
    // The program directory is cleared before the folder it names is deleted.
    ProgramDirectory::setForTesting({});
    m_dir.reset();
}

void TestFamily::roundTripsThroughFile()
{
    const Children children{
            {1, Animal::Cat, u"宝宝"_s}, {3, Animal::Panda, u"Anna Lena"_s}, {12, Animal::Bird, u"小明"_s}};
    QCOMPARE(Family::write(children), QString());
    QCOMPARE(bytes(Family::path()),
             QByteArray("# Tolvani children: number animal name\n1 cat 宝宝\n3 panda Anna Lena\n12 bird 小明\n"));
    QCOMPARE(Family::settle(now).children, children);
    QCOMPARE(Family::memoryPath(3), file(u"Tolvani.child-3.progress"_s));
    QCOMPARE(Family::historyPath(3), file(u"Tolvani.child-3.history"_s));
    // The free number is one past the largest, 12, not the gap at 2.
    QCOMPARE(Family::freeNumber(children), 13);
    // Line breaks and extra spaces become single spaces, and the name is shortened; here it comes
    // out as "a very long".
    QCOMPARE(Family::cleanName(u"  a\nvery long name indeed "_s), u"a very long"_s);
}

void TestFamily::refusesWhatItCannotRead_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("no name") << QByteArray("1 cat\n");
    QTest::newRow("no such animal") << QByteArray("1 unicorn 宝宝\n");
    QTest::newRow("number 0") << QByteArray("0 cat 宝宝\n");
    QTest::newRow("not a number") << QByteArray("one cat 宝宝\n");
    QTest::newRow("number twice") << QByteArray("2 cat 宝宝\n2 dog 小明\n");
}

void TestFamily::refusesWhatItCannotRead()
{
    QFETCH(QByteArray, text);
    const Family::ParseResult parsed = Family::parse(text);
    // A refused file gives no children at all, not those before the bad line.
    QVERIFY(!parsed.ok());
    QVERIFY(parsed.children.isEmpty());
}

// The refused line is named with its file and number, the reason in Chinese.
void TestFamily::refusedLineIsNamedInTheParentsWords_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("fields") << QByteArray("# children\n1 cat\n") << u"/f/Tolvani.children 第 2 行：不到 3 项"_s;
    QTest::newRow("number") << QByteArray("0 cat 宝宝\n")
                            << u"/f/Tolvani.children 第 1 行：编号“0”不在 1 到 9999 之间"_s;
    QTest::newRow("animal") << QByteArray("1 unicorn 宝宝\n")
                            << u"/f/Tolvani.children 第 1 行：没有“unicorn”这种动物"_s;
    QTest::newRow("name") << QByteArray("1 cat \x01\x02 \n") << u"/f/Tolvani.children 第 1 行：没有名字"_s;
    QTest::newRow("twice") << QByteArray("2 cat 宝宝\n\n2 dog 小明\n")
                           << u"/f/Tolvani.children 第 3 行：编号 2 出现了两次"_s;
}

void TestFamily::refusedLineIsNamedInTheParentsWords()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    // Family gives the path with native separators, so the expected text is converted the same
    // way.
    QCOMPARE(Family::parse(text, u"/f/Tolvani.children"_s).error, QDir::toNativeSeparators(error));
}

// Found: a family with two children had one memory for both. The one memory there was is the
// first child's now, every line of it.
void TestFamily::oldMemoryBecomesTheFirstChildsLineForLine()
{
    put(u"Tolvani.progress"_s, oldMemory);
    const Family::SettleResult settled = Family::settle(now);
    QCOMPARE(settled.notice, QString());
    QCOMPARE(settled.children, (Children{{1, Animal::Cat, u"宝宝"_s}}));
    // The old memory moves byte for byte, the parent's note included, and the old file is gone.
    QCOMPARE(bytes(Family::memoryPath(1)), oldMemory);
    QVERIFY(!QFile::exists(file(u"Tolvani.progress"_s)));
    const MemoryFile::LoadResult loaded = MemoryFile::load(Family::memoryPath(1), now);
    QCOMPARE(loaded.table.size(), 3);
    // The first data line, 20013 3 4 1 2024-05-01, is read as 中 (20013 is its code) with the
    // values 3, 4 and 1 and that date.
    QCOMPARE(loaded.table.value(u"中"_s), (MemoryFile::Entry{3, 4, 1, QDate(2024, 5, 1)}));
    // The next start reads the children file and moves nothing.
    QCOMPARE(Family::settle(now).children, settled.children);
    QCOMPARE(bytes(Family::memoryPath(1)), oldMemory);
}

void TestFamily::firstStartWithoutMemoryIsOneChild()
{
    // With no files at all, one child, cat 宝宝 number 1, is made and written as the children file.
    QCOMPARE(Family::settle(now).children, (Children{{1, Animal::Cat, u"宝宝"_s}}));
    QCOMPARE(files(), QStringList{u"Tolvani.children"_s});
}

// A session that may only look and listen moves nothing: the old memory is read where it lies.
void TestFamily::oldMemoryStaysInUseWhereNothingMayBeWritten()
{
    put(u"Tolvani.progress"_s, oldMemory);
    // The guard makes the folder writable again even when a check below fails and leaves the test
    // early.
    const auto writable = qScopeGuard([] { DataFolder::setReadOnly({}); });
    DataFolder::setReadOnly(u"只能看和听"_s);
    QCOMPARE(Family::settle(now).children, (Children{{1, Animal::Cat, u"宝宝"_s}}));
    QCOMPARE(files(), QStringList{u"Tolvani.progress"_s});
    // Nothing was moved, so the first child's memory is the old file where it lies.
    QCOMPARE(Family::memoryPath(1), file(u"Tolvani.progress"_s));
    QCOMPARE(MemoryFile::peek(Family::memoryPath(1)).table.size(), 3);
}

// Children that cannot be read nor set aside: one child this time, and the parent reads which line
// of which file and why, in Chinese.
void TestFamily::unreadableChildrenWhereNothingMayBeWritten()
{
    put(u"Tolvani.children"_s, "1 cat 宝宝\n2 unicorn 小明\n");
    const auto writable = qScopeGuard([] { DataFolder::setReadOnly({}); });
    DataFolder::setReadOnly(u"只能看和听"_s);
    const Family::SettleResult settled = Family::settle(now);
    // The first line could be read, but the whole file is refused; the one child is the same cat
    // 宝宝 number 1 a first start gets.
    QCOMPARE(settled.children, (Children{{1, Animal::Cat, u"宝宝"_s}}));
    QCOMPARE(settled.notice,
             u"孩子名单读不出来（%1 第 2 行：没有“unicorn”这种动物），这次只有一个孩子。"_s.arg(
                     QDir::toNativeSeparators(Family::path())));
    // Read-only, so the bad file is not set aside but left in place.
    QCOMPARE(files(), QStringList{u"Tolvani.children"_s});
}

void TestFamily::childrenKeepSeparateFiles()
{
    const Children children{{1, Animal::Cat, u"宝宝"_s}, {2, Animal::Dog, u"小明"_s}};
    QCOMPARE(Family::write(children), QString());
    QCOMPARE(MemoryFile::write(Family::memoryPath(1), {{u"中"_s, {2, 1, 0, now.date()}}}), QString());
    QCOMPARE(MemoryFile::write(Family::memoryPath(2), {{u"人"_s, {1, 0, 1, now.date()}}}), QString());
    QCOMPARE(MemoryFile::load(Family::memoryPath(1), now).table.keys(), QStringList{u"中"_s});
    QCOMPARE(MemoryFile::load(Family::memoryPath(2), now).table.keys(), QStringList{u"人"_s});
    // Two children, so the next number is 3.
    QCOMPARE(Family::freeNumber(children), 3);
}

// The children file cannot be read: it is kept aside, and every child with a memory or a history
// in the folder is found again.
void TestFamily::unreadableFileKeepsEveryChildsMemory()
{
    put(u"Tolvani.children"_s, "this is no children file\n");
    put(u"Tolvani.child-1.progress"_s, oldMemory);
    put(u"Tolvani.child-4.history"_s, "");
    put(u"Tolvani.child-4.history.removed-20240101-000000"_s, "");
    const Family::SettleResult settled = Family::settle(now);
    // The unreadable file is renamed with the .bad- suffix and now's time, and the notice names
    // it.
    QVERIFY2(settled.notice.contains(u"Tolvani.children.bad-20240506-070809"_s), qPrintable(settled.notice));
    // Child 1 is found by its memory, child 4 by its history; its set-aside history does not make
    // it a second child.
    QCOMPARE(settled.children.size(), 2);
    QCOMPARE(settled.children.at(0).number, 1);
    QCOMPARE(settled.children.at(1).number, 4);
    QCOMPARE(bytes(file(u"Tolvani.children.bad-20240506-070809"_s)), QByteArray("this is no children file\n"));
    QCOMPARE(bytes(Family::memoryPath(1)), oldMemory);
}

void TestFamily::removingKeepsTheFilesAside()
{
    Children children{{1, Animal::Cat, u"宝宝"_s}, {2, Animal::Dog, u"小明"_s}};
    QCOMPARE(Family::write(children), QString());
    put(u"Tolvani.child-2.progress"_s, oldMemory);
    put(u"Tolvani.child-2.history"_s, "2024-05-06T18:00:00 20013 r 1830 2\n");
    // The list is changed in place and the children file rewritten; the removed child's files are
    // renamed with .removed- and now's time.
    QCOMPARE(Family::remove(children, 2, now), QString());
    QCOMPARE(children, (Children{{1, Animal::Cat, u"宝宝"_s}}));
    QCOMPARE(Family::settle(now).children, children);
    QCOMPARE(bytes(file(u"Tolvani.child-2.progress.removed-20240506-070809"_s)), oldMemory);
    QCOMPARE(bytes(file(u"Tolvani.child-2.history.removed-20240506-070809"_s)),
             QByteArray("2024-05-06T18:00:00 20013 r 1830 2\n"));
    // A child added later gets a fresh memory.
    QCOMPARE(Family::freeNumber(children), 2);
    QVERIFY(!QFile::exists(Family::memoryPath(2)));
}

void TestFamily::newChildGetsAPictureNoneHas_data()
{
    using A = Family::Animal;
    QTest::addColumn<QList<A>>("taken");
    QTest::addColumn<A>("expected");
    // The animal chosen is the first of the order cat, dog, rabbit, panda, tiger, monkey, fish,
    // bird that no child has.
    QTest::newRow("none") << QList<A>{} << A::Cat;
    QTest::newRow("dog and rabbit: not the rabbit again") << QList<A>{A::Dog, A::Rabbit} << A::Cat;
    QTest::newRow("cat and dog") << QList<A>{A::Cat, A::Dog} << A::Rabbit;
    QTest::newRow("all but the bird") << QList<A>{A::Cat, A::Dog, A::Rabbit, A::Panda, A::Tiger, A::Monkey, A::Fish}
                                      << A::Bird;
    // When every animal is taken, the cat twice, the choice is dog: the first in order among those
    // used least.
    QTest::newRow("all, the cat twice") << QList<A>{A::Cat,    A::Dog,  A::Rabbit, A::Panda, A::Tiger,
                                                    A::Monkey, A::Fish, A::Bird,   A::Cat}
                                        << A::Dog;
}

void TestFamily::newChildGetsAPictureNoneHas()
{
    QFETCH(QList<Family::Animal>, taken);
    QFETCH(Family::Animal, expected);
    Family::Children children;
    for (Family::Animal animal : taken)
        children.append({int(children.size()) + 1, animal, u"x"_s});
    QCOMPARE(Family::freeAnimal(children), expected);
}

QTEST_GUILESS_MAIN(TestFamily)
#include "tst_family.moc"
