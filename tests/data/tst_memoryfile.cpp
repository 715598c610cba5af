/*
 * Checks MemoryFile, which keeps a table per character in a text file beside the list file: under
 * a '#' header, one line per character holds its 16-bit code, three numbers, and a date or '-'.
 * load reads the file for a given time. A missing file starts an empty table, and any file that
 * cannot be read as such a table is renamed aside under a name built from that time, so that a
 * save can follow. peek and parse report the first refused line, write saves through marked
 * temporary files that a later save clears, and the last test kills a saving child process to show
 * the file is always left whole.
 */
#include "data/memoryfile.h"
#include "data/programdirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

using Table = MemoryFile::Table;
using Entry = MemoryFile::Entry;

namespace {

// The fixed time given to every load; names of files set aside are built from it, as in
// .bad-20240506-070809.
const QDateTime now(QDate(2024, 5, 6), QTime(7, 8, 9));

// 中 below U+8000, 语 above it (a negative code), "a", and one never asked.
Table sample()
{
    // Each Entry takes three integers and a date; per the refused rows, the first is a box from 1
    // to 5 and the second a count of 0 or more. An empty QDate is written as '-'.
    return {{u"中"_s, {3, 4, 1, QDate(2024, 5, 1)}},
            {u"语"_s, {1, 0, 2, QDate(2024, 5, 6)}},
            {u"a"_s, {5, 12, 0, QDate(2023, 12, 31)}},
            {u"人"_s, {1, 0, 0, {}}}};
}

}

class TestMemoryFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pathLiesBesideListFile();
    void formatsOneLineACharacter();
    void roundTripsThroughFile();
    void missingFileIsAFreshStart();
    void readsWhatAParentMayEdit();
    void unreadableFileIsKeptAside_data();
    void unreadableFileIsKeptAside();
    void refusedLineIsNamedInTheParentsWords_data();
    void refusedLineIsNamedInTheParentsWords();
    void noMemoryFileIsKeptAside_data();
    void noMemoryFileIsKeptAside();
    void linkIsSetAsideUnfollowed();
    void secondBadFileOnTheSameSecondGetsItsOwnName();
    void saveRemovesLeftTemporaries();
    void killDuringSaveLeavesOldOrNew();

private:
    // Same path as MemoryFile::path() once init has run.
    QString progressPath() const { return m_dir->filePath(u"Tolvani.progress"_s); }
    void putFile(const QByteArray &bytes) const;
    QByteArray fileBytes(const QString &path) const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestMemoryFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY2(m_dir->isValid(), "no temporary folder");
    ProgramDirectory::setForTesting(m_dir->path());
}

void TestMemoryFile::cleanup()
{
    ProgramDirectory::setForTesting({});
    m_dir.reset();
}

void TestMemoryFile::putFile(const QByteArray &bytes) const
{
    QFile file(progressPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray TestMemoryFile::fileBytes(const QString &path) const
{
    QFile file(path);
    // Returns a marker value so a missing file cannot pass for empty content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void TestMemoryFile::pathLiesBesideListFile()
{
    QCOMPARE(MemoryFile::path(), m_dir->path() + u"/Tolvani.progress"_s);
}

void TestMemoryFile::formatsOneLineACharacter()
{
    const QByteArray bytes = MemoryFile::format(sample());
    const QList<QByteArray> lines = bytes.split('\n');
    QVERIFY2(lines.first().startsWith('#'), bytes.constData());
    // Lines follow the characters' order a, 中, 人, 语, so 语's line comes last although its written
    // code, -29715, is the smallest; the empty last piece comes from the final newline.
    QCOMPARE(lines.mid(1),
             (QList<QByteArray>{"97 5 12 0 2023-12-31", "20013 3 4 1 2024-05-01", "20154 1 0 0 -",
                                "-29715 1 0 2 2024-05-06", ""}));
}

void TestMemoryFile::roundTripsThroughFile()
{
    QCOMPARE(MemoryFile::write(progressPath(), sample()), QString());
    const MemoryFile::LoadResult loaded = MemoryFile::load(progressPath(), now);
    // mayWrite() with nothing kept aside means the file was read as it stands; the folder listing
    // then shows the save left no temporary file behind.
    QVERIFY2(loaded.mayWrite() && loaded.keptAs.isEmpty(), qPrintable(loaded.error + loaded.keptAs));
    QCOMPARE(loaded.table, sample());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{u"Tolvani.progress"_s});
}

void TestMemoryFile::missingFileIsAFreshStart()
{
    // Unlike ListFile::read, a missing file is no error here: the table starts empty and saving is
    // allowed.
    const MemoryFile::LoadResult loaded = MemoryFile::load(progressPath(), now);
    QVERIFY(loaded.table.isEmpty());
    QVERIFY(loaded.mayWrite());
    QVERIFY(loaded.keptAs.isEmpty());
}

void TestMemoryFile::readsWhatAParentMayEdit()
{
    // Comment lines, blank lines, CRLF and LF, leading tabs and spaces, runs of spaces and a last
    // line without a newline are all accepted.
    putFile("# notes\r\n\r\n  20013   3 4 1 2024-05-01  \r\n\t-29715 1 0 2 2024-05-06\r\n97 5 12 0 2023-12-31\n"
            "20154 1 0 0 -");
    const MemoryFile::LoadResult loaded = MemoryFile::load(progressPath(), now);
    QVERIFY2(loaded.keptAs.isEmpty(), qPrintable(loaded.keptAs));
    QCOMPARE(loaded.table, sample());
}

void TestMemoryFile::unreadableFileIsKeptAside_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // Every row is a whole-file refusal: one bad line empties the table and sets the whole file
    // aside.
    QTest::newRow("cut short") << QByteArray("20013 3 4 1 2024-05-01\n19968 2 1");
    QTest::newRow("too many fields") << QByteArray("20013 3 4 1 2024-05-01 x\n");
    QTest::newRow("box 0") << QByteArray("20013 0 4 1 2024-05-01\n");
    QTest::newRow("box 6") << QByteArray("20013 6 4 1 2024-05-01\n");
    QTest::newRow("negative count") << QByteArray("20013 3 -4 1 2024-05-01\n");
    // 40000 is above 32767, so it is not a signed 16-bit code.
    QTest::newRow("code out of range") << QByteArray("40000 3 4 1 2024-05-01\n");
    // -10240 wraps to 55296, U+D800, half a surrogate pair.
    QTest::newRow("half a surrogate") << QByteArray("-10240 3 4 1 2024-05-01\n");
    QTest::newRow("not a date") << QByteArray("20013 3 4 1 2024-13-01\n");
    // A character may appear only once.
    QTest::newRow("twice the same") << QByteArray("20013 3 4 1 2024-05-01\n20013 1 0 0 -\n");
    // The literal is split so the hex escape stops after 7f instead of taking in the hex letters
    // that follow, and the explicit length keeps the zero bytes that would end a plain C string.
    QTest::newRow("binary") << QByteArray("\x7f"
                                          "ELF\x02\x01\x01\0\0\0",
                                          10);
}

void TestMemoryFile::unreadableFileIsKeptAside()
{
    QFETCH(QByteArray, bytes);
    putFile(bytes);

    const MemoryFile::LoadResult loaded = MemoryFile::load(progressPath(), now);
    QVERIFY(loaded.table.isEmpty());
    QVERIFY2(loaded.mayWrite(), qPrintable(loaded.error));
    // The kept name is the path plus .bad- and the time as yyyyMMdd-hhmmss; the bytes are
    // unchanged and the original name is left free for the next save.
    QCOMPARE(loaded.keptAs, progressPath() + u".bad-20240506-070809"_s);
    QCOMPARE(fileBytes(loaded.keptAs), bytes);
    QVERIFY2(!QFile::exists(progressPath()), "the unreadable file is still in the way");
}

// The parent reads which line of which file is refused and why, in Chinese, never an English
// reason inside a Chinese sentence.
void TestMemoryFile::refusedLineIsNamedInTheParentsWords_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");

    const QByteArray first = "# notes\n20013 3 4 1 2024-05-01\n";
    QTest::newRow("fields") << first + "19968 2 1\n" << 3 << u"有 3 项，不是 5 项"_s;
    QTest::newRow("code") << first + "40000 3 4 1 -\n" << 3 << u"代码“40000”不是 16 位的数"_s;
    QTest::newRow("surrogate") << first + "-10240 3 4 1 -\n" << 3 << u"代码 -10240 是半个代理对"_s;
    QTest::newRow("box") << first + "19968 6 4 1 -\n" << 3 << u"盒子“6”不在 1 到 5 之间"_s;
    QTest::newRow("count") << first + "19968 3 -4 1 -\n" << 3 << u"次数不是 0 或更大的数"_s;
    // The blank line after the header still counts, so the bad line is the fourth.
    QTest::newRow("day") << first + "\n19968 3 4 1 2024-13-01\n" << 4 << u"日期“2024-13-01”不是 yyyy-MM-dd 的日期"_s;
    QTest::newRow("twice") << first + "20013 1 0 0 -\n" << 3 << u"字“中”出现了两次"_s;
}

void TestMemoryFile::refusedLineIsNamedInTheParentsWords()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(QString, reason);
    putFile(bytes);
    // peek reads from a path and puts that path, in native separators, plus a space before the
    // line number; parse gets only bytes, so its message starts at the line number.
    const QString expected = QDir::toNativeSeparators(progressPath()) + u" 第 %1 行："_s.arg(line) + reason;
    QCOMPARE(MemoryFile::peek(progressPath()).error, expected);
    QCOMPARE(MemoryFile::parse(bytes).error, u"第 %1 行："_s.arg(line) + reason);
}

// What stands at the file's place but is no progress file is moved aside without reading it.
void TestMemoryFile::noMemoryFileIsKeptAside_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("pipe") << u"fifo"_s;
    QTest::newRow("link to an endless device") << u"/dev/zero"_s;
    QTest::newRow("200 MB") << u"200 MB"_s;
    QTest::newRow("one byte over the limit") << u"4 MB + 1"_s;
}

void TestMemoryFile::noMemoryFileIsKeptAside()
{
    QFETCH(QString, kind);
    // Each kind is planted at the file's own path: a pipe, a symbolic link to an endless device,
    // or a sparse file past the size limit.
    if (kind == u"fifo")
        QVERIFY(mkfifo(QFile::encodeName(progressPath()).constData(), 0600) == 0);
    if (kind == u"/dev/zero")
        QVERIFY(QFile::link(kind, progressPath()));
    if (kind.contains(u"MB")) {
        QFile file(progressPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Sparse, so the test writes nothing much; the reader must not look inside anyway.
        QVERIFY(file.resize(kind == u"200 MB" ? 200 * 1024 * 1024 : 4 * 1024 * 1024 + 1));
    }

    const MemoryFile::LoadResult loaded = MemoryFile::load(progressPath(), now);
    QVERIFY(loaded.table.isEmpty());
    QVERIFY2(loaded.mayWrite(), qPrintable(loaded.error));
    QCOMPARE(loaded.keptAs, progressPath() + u".bad-20240506-070809"_s);
    const QFileInfo kept(loaded.keptAs);
    // isSymLink is checked as well, since exists() looks through a link to its target.
    QVERIFY2(kept.isSymLink() || kept.exists(), "nothing lies under the name it was kept as");
    // Both checks are needed, because exists() follows links and would call a dangling link
    // absent.
    QVERIFY2(!QFileInfo(progressPath()).isSymLink() && !QFileInfo::exists(progressPath()), "it is still in the way");
    // Once the way is clear, a save and a load work normally.
    QCOMPARE(MemoryFile::write(progressPath(), sample()), QString());
    QCOMPARE(MemoryFile::load(progressPath(), now).table, sample());
}

// Saves never write through a link, so a memory read through one could never be kept: the link
// is set aside unfollowed, what it leads to stays as it was, and the next save is a file of its own.
void TestMemoryFile::linkIsSetAsideUnfollowed()
{
    // The link's target lies in a second temporary folder, outside the program directory.
    QTemporaryDir elsewhere;
    const QString real = elsewhere.filePath(u"elsewhere.progress"_s);
    QFile file(real);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(MemoryFile::format(sample())) > 0);
    file.close();
    QVERIFY(QFile::link(real, progressPath()));
    const MemoryFile::LoadResult loaded = MemoryFile::load(progressPath(), now);
    // keptAs names the link itself, and the table is empty although the target holds a valid
    // table.
    QVERIFY2(QFileInfo(loaded.keptAs).isSymLink(), qPrintable(loaded.keptAs));
    QVERIFY(loaded.table.isEmpty());
    // The save makes a regular file at the path, and the target keeps the bytes it had.
    QCOMPARE(MemoryFile::write(progressPath(), {}), QString());
    QVERIFY(!QFileInfo(progressPath()).isSymLink());
    QCOMPARE(fileBytes(real), MemoryFile::format(sample()));
}

void TestMemoryFile::secondBadFileOnTheSameSecondGetsItsOwnName()
{
    putFile("first");
    const QString first = MemoryFile::load(progressPath(), now).keptAs;
    putFile("second");
    // Both loads use the same time, so the second kept name would clash; it gets -2 appended and
    // the first file keeps its own contents.
    const QString second = MemoryFile::load(progressPath(), now).keptAs;
    QCOMPARE(second, first + u"-2"_s);
    QCOMPARE(fileBytes(first), QByteArray("first"));
    QCOMPARE(fileBytes(second), QByteArray("second"));
}

// Saves killed before their rename leave their marked temporary files; the next save removes
// them, and nothing else: a parent's Tolvani.progress.backup stays.
void TestMemoryFile::saveRemovesLeftTemporaries()
{
    // The survivors include an earlier set-aside file and a name with the list file's own save
    // marker, which a progress save must not remove; only names carrying the progress file's
    // marker are cleared.
    const QStringList others{u"Tolvani.progress.bad-20240506-070809"_s,
                             u"Tolvani.progress.abc1234"_s,
                             u"Tolvani.dbf.AbCdEf"_s,
                             u"Tolvani.progress.lock"_s,
                             u"Tolvani.progress.backup"_s,
                             u"Tolvani.progress.AbCdEf"_s,
                             u"Tolvani.dbf.tolvani-save-AbCdEf"_s};
    const QStringList leftovers{u"Tolvani.progress.tolvani-save-AbCdEf"_s, u"Tolvani.progress.tolvani-save-q1W2e3"_s};
    for (const QString &name : others + leftovers) {
        QFile file(m_dir->filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(MemoryFile::write(progressPath(), sample()), QString());
    QStringList expected = others + QStringList{u"Tolvani.progress"_s};
    expected.sort();
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

// A child process saves two tables in turn as fast as it can and is killed at some point of a
// save; what lies on disk is always one of the two whole.
void TestMemoryFile::killDuringSaveLeavesOldOrNew()
{
    // The second table differs in 中's box and adds 400 entries from U+4E00 onward.
    Table other = sample();
    other[u"中"_s].box = 4;
    for (int i = 0; i < 400; ++i) // long enough that a kill often lands inside the write
        other.insert(QString(QChar(char16_t(0x4e00 + i))), {2, i, 1, QDate(2024, 1, 1).addDays(i)});
    const Table tables[] = {sample(), other};
    QCOMPARE(MemoryFile::write(progressPath(), tables[0]), QString());

    for (int round = 0; round < 25; ++round) {
        // The child writes one byte to the pipe after each finished save, so the parent can count
        // saves before it kills.
        int pipeEnds[2];
        QVERIFY(pipe(pipeEnds) == 0);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        // The child loops forever and ends only by the kill; it closes the read end of the pipe,
        // which it does not use.
        if (child == 0) {
            close(pipeEnds[0]);
            for (int n = 0;; ++n) {
                MemoryFile::write(progressPath(), tables[n % 2]);
                (void)!write(pipeEnds[1], "s", 1);
            }
        }
        // Closing the unused write end in the parent leaves the child as the only writer.
        close(pipeEnds[1]);
        // Let it finish a different number of saves each round, then kill it wherever it is.
        char c;
        // round % 7 makes the count of finished saves run from 1 to 7, shifting where the kill
        // lands.
        for (int saves = 0; saves < 1 + round % 7; ++saves)
            QVERIFY(read(pipeEnds[0], &c, 1) == 1);
        kill(child, SIGKILL);
        int status = 0;
        // Reaping the child before loading makes sure it no longer writes to the file.
        waitpid(child, &status, 0);
        close(pipeEnds[0]);

        const MemoryFile::LoadResult loaded = MemoryFile::load(progressPath(), now);
        // A mixed or torn file would be set aside and named in keptAs; an empty keptAs and a table
        // equal to one of the two show the file is whole.
        QVERIFY2(loaded.keptAs.isEmpty(), qPrintable(u"round %1: a mixed file: %2"_s.arg(round).arg(loaded.keptAs)));
        QVERIFY2(loaded.table == tables[0] || loaded.table == tables[1],
                 qPrintable(u"round %1: neither the old nor the new table"_s.arg(round)));
    }
}

QTEST_GUILESS_MAIN(TestMemoryFile)
#include "tst_memoryfile.moc"
