/*
 * Checks how ListFile saves and reads a list of characters as plain text, one signed 16-bit code
 * per line. The file sits at a fixed name inside a fresh temporary folder, which init hands to
 * ProgramDirectory before each test and cleanup takes back. Tests call ListFile::format, write,
 * read and path directly and compare exact bytes on disk, using putFile to plant content and
 * fileBytes to read it back. Each refusal is checked from both sides: the returned message must
 * name the file and the cause, and the file on disk must stay exactly as it was.
 */
#include "data/listfile.h"
#include "data/programdirectory.h"
#include "support/diskfull.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

class TestListFile : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and every data row, so each row starts in an
    // empty folder with ListFile::path() pointing into it.
    void init();
    // Clears the program directory override before the folder is deleted, so the override never
    // outlives the folder it names.
    void cleanup();

    void pathLiesInProgramDirectory();
    void formatsExactBytes_data();
    void formatsExactBytes();
    void roundTripsThroughFile_data();
    void roundTripsThroughFile();
    void readsWhatOtherWritersMayLeave_data();
    void readsWhatOtherWritersMayLeave();
    void refusesBadContentNamingFileAndLine_data();
    void refusesBadContentNamingFileAndLine();
    void missingFileIsNamed();
    void unreadableFileIsReported();
    void refusedListLeavesFileWhole_data();
    void refusedListLeavesFileWhole();
    void failedSaveIsReported();
    void refusesWhatIsNoListFile_data();
    void refusesWhatIsNoListFile();
    void readsThroughALinkToARegularFile();
    void fullDiskIsNamedBySystemReason();
    void saveRemovesLeftTemporaries();

private:
    // Same place as ListFile::path() once init has run; pathLiesInProgramDirectory checks that the
    // two agree.
    QString listPath() const { return m_dir->filePath(u"Tolvani.dbf"_s); }
    QByteArray fileBytes() const;
    void putFile(const QByteArray &bytes) const;

    // Owned per test: init replaces it and cleanup resets it, and QTemporaryDir removes the folder
    // with everything in it when destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestListFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY2(m_dir->isValid(), "no temporary folder");
    ProgramDirectory::setForTesting(m_dir->path());
}

void TestListFile::cleanup()
{
    ProgramDirectory::setForTesting({});
    m_dir.reset();
}

QByteArray TestListFile::fileBytes() const
{
    QFile file(listPath());
    // Returns a marker value instead of an empty array, so a missing or unreadable file cannot
    // pass for the empty list's zero bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void TestListFile::putFile(const QByteArray &bytes) const
{
    QFile file(listPath());
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    // Compares the written count with the size, so a short write fails the test at setup and not
    // in later checks.
    QCOMPARE(file.write(bytes), bytes.size());
}

void TestListFile::pathLiesInProgramDirectory()
{
    QCOMPARE(ListFile::path(), QDir(m_dir->path()).filePath(u"Tolvani.dbf"_s));
}

void TestListFile::formatsExactBytes_data()
{
    QTest::addColumn<QStringList>("characters");
    QTest::addColumn<QByteArray>("bytes");

    // An empty list gives an empty file, with no line end at all.
    QTest::newRow("empty list") << QStringList{} << QByteArray();
    QTest::newRow("a") << QStringList{u"a"_s} << QByteArray(" 97 \r\n");
    QTest::newRow("中") << QStringList{u"中"_s} << QByteArray(" 20013 \r\n");
    // Each line is a sign column (a space or a minus), the first UTF-16 unit read as a signed
    // 16-bit number, a space and CRLF. For example 语 is U+8BED, which is 35821 and wraps to 35821
    // - 65536 = -29715; U+8000 gives -32768 and U+FFFF gives -1.
    QTest::newRow("语 negative") << QStringList{u"语"_s} << QByteArray("-29715 \r\n");
    QTest::newRow("U+0000") << QStringList{QString(QChar(0))} << QByteArray(" 0 \r\n");
    QTest::newRow("U+7FFF") << QStringList{QString(QChar(0x7fff))} << QByteArray(" 32767 \r\n");
    QTest::newRow("U+8000") << QStringList{QString(QChar(0x8000))} << QByteArray("-32768 \r\n");
    QTest::newRow("U+FFFF") << QStringList{QString(QChar(0xffff))} << QByteArray("-1 \r\n");
    // Only the first unit of an entry is written: "ab" becomes 97 and the b is dropped, so such an
    // entry does not round-trip.
    QTest::newRow("first unit only") << QStringList{u"ab"_s} << QByteArray(" 97 \r\n");
    QTest::newRow("mixed in order") << QStringList{u"a"_s, u"中"_s, u"语"_s, u"Z"_s}
                                    << QByteArray(" 97 \r\n 20013 \r\n-29715 \r\n 90 \r\n");
}

void TestListFile::formatsExactBytes()
{
    QFETCH(QStringList, characters);
    QFETCH(QByteArray, bytes);

    // Preset so the test sees format replace the buffer on success; refusedListLeavesFileWhole
    // checks the opposite case.
    QByteArray formatted("untouched");
    QCOMPARE(ListFile::format(characters, &formatted), QString());
    QCOMPARE(formatted, bytes);

    // write must put on disk the same bytes that format produced.
    QCOMPARE(ListFile::write(listPath(), characters), QString());
    QCOMPARE(fileBytes(), bytes);
}

void TestListFile::roundTripsThroughFile_data()
{
    QTest::addColumn<QStringList>("characters");

    QTest::newRow("empty") << QStringList{};
    QTest::newRow("ascii") << QStringList{u"a"_s, u"B"_s, u"7"_s, u" "_s, u","_s};
    QTest::newRow("chinese, positive and negative codes")
            << QStringList{u"中"_s, u"语"_s, u"学"_s, u"字"_s, u"鼠"_s, u"一"_s};
    QTest::newRow("mixed with repeats") << QStringList{u"x"_s, u"语"_s, u"x"_s, u"中"_s, u"语"_s};
    QTest::newRow("extremes") << QStringList{QString(QChar(0)), QString(QChar(0x7fff)), QString(QChar(0x8000)),
                                             QString(QChar(0xffff))};
}

void TestListFile::roundTripsThroughFile()
{
    QFETCH(QStringList, characters);

    QCOMPARE(ListFile::write(ListFile::path(), characters), QString());
    // ok() is checked before the characters so that a failure prints the reader's message.
    const ListFile::ReadResult back = ListFile::read(ListFile::path());
    QVERIFY2(back.ok(), qPrintable(back.error));
    QCOMPARE(back.characters, characters);

    // A second save of what was read gives the same bytes.
    const QByteArray first = fileBytes();
    QCOMPARE(ListFile::write(ListFile::path(), back.characters), QString());
    QCOMPARE(fileBytes(), first);
}

void TestListFile::readsWhatOtherWritersMayLeave_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("characters");

    QTest::newRow("empty file") << QByteArray() << QStringList{};
    // Blank or whitespace-only lines add nothing to the list.
    QTest::newRow("blank lines only") << QByteArray("  \r\n\r\n ") << QStringList{};
    QTest::newRow("no line end after last") << QByteArray(" 97 \r\n 98") << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("LF only") << QByteArray("97\n-29715\n") << QStringList{u"a"_s, u"语"_s};
    // Commas, spaces and tabs all separate values, and several values may share a line.
    QTest::newRow("commas") << QByteArray("97,98, 99\r\n") << QStringList{u"a"_s, u"b"_s, u"c"_s};
    QTest::newRow("several on a line") << QByteArray(" 97  20013 \r\n") << QStringList{u"a"_s, u"中"_s};
    QTest::newRow("plus sign, tabs") << QByteArray("\t+97\t\r\n") << QStringList{u"a"_s};
    // The reader must handle any number of digits without a 64-bit conversion: 27 digits of zeros
    // before 97 still give 97, -000…32768 gives U+8000, and -0 gives U+0000.
    QTest::newRow("leading zeros, more digits than a 64-bit number holds")
            << QByteArray("000000000000000000000000097\r\n-00000000000000000000000032768\r\n-0\r\n")
            << QStringList{u"a"_s, QString(QChar(0x8000)), QString(QChar(0))};
}

void TestListFile::readsWhatOtherWritersMayLeave()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, characters);

    putFile(bytes);
    const ListFile::ReadResult result = ListFile::read(listPath());
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.characters, characters);
}

void TestListFile::refusesBadContentNamingFileAndLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("token");

    // Each row gives the 1-based line the error must name and a piece the message must contain;
    // blank lines count, as the row with three empty lines before the bad one shows.
    QTest::newRow("word") << QByteArray(" 97 \r\n abc \r\n") << 2 << u"“abc”不是数字"_s;
    QTest::newRow("decimal point") << QByteArray(" 97 \r\n 98 \r\n 1.5 \r\n") << 3 << u"1.5"_s;
    QTest::newRow("sign alone") << QByteArray("-\r\n") << 1 << u"-"_s;
    // The accepted range is -32768 to 32767, so 32768 and -32769 are refused, not wrapped.
    QTest::newRow("above 32767") << QByteArray(" 32768 \r\n") << 1 << u"32768 超出"_s;
    QTest::newRow("below -32768") << QByteArray(" 97 \r\n-32769 \r\n") << 2 << u"-32769"_s;
    // Long tokens are cut to their first 12 characters plus an ellipsis: twelve nines here, and
    // the sign plus eleven nines in the negative row.
    QTest::newRow("far too long") << QByteArray("\r\n\r\n\r\n 99999999999999999999999 \r\n") << 4
                                  << u"999999999999… 超出"_s;
    QTest::newRow("far too long, negative")
            << QByteArray("-99999999999999999999999 \r\n") << 1 << u"-99999999999… 超出"_s;
    // Three million digits with no line end must be refused with the same cut quote, which keeps
    // the message under the 200-character check below.
    QTest::newRow("a line of three million digits") << QByteArray(3'000'000, '7') << 1 << u"777777777777… 超出"_s;
    QTest::newRow("a long word") << " 97 \r\n" + QByteArray(100'000, 'x') << 2 << u"“xxxxxxxxxxxx…”不是数字"_s;
    // -10240 wraps to 65536 - 10240 = 55296, U+D800, the first half of a surrogate pair, which is
    // refused although it is in range.
    QTest::newRow("half a surrogate pair") << QByteArray(" 97 \r\n-10240 \r\n") << 2 << u"-10240"_s;
    // With an empty token column the token check asks nothing of the message, so only the file and
    // the line are tested.
    QTest::newRow("empty field") << QByteArray("97,,98\r\n") << 1 << QString();
    // UTF-8 bytes that are not digits are quoted back as the text they decode to.
    QTest::newRow("utf-8 text") << QByteArray(" 97 \r\n中\r\n") << 2 << u"“中”不是数字"_s;
}

void TestListFile::refusesBadContentNamingFileAndLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(QString, token);

    putFile(bytes);
    const ListFile::ReadResult result = ListFile::read(listPath());
    QVERIFY2(!result.ok(), "bad content was taken as a list");
    // A refused read hands out no characters at all, not even those of the lines before the bad
    // one.
    QVERIFY2(result.characters.isEmpty(), "a refused file still handed out characters");
    QVERIFY2(result.error.contains(listPath()), qPrintable(result.error));
    QVERIFY2(result.error.contains(u"第 %1 行"_s.arg(line)), qPrintable(result.error));
    QVERIFY2(result.error.contains(token), qPrintable(result.error));
    QVERIFY2(result.error.size() < 200, "the message quotes more than the start of the token");
    // Reading never changes the file, even when it is refused.
    QCOMPARE(fileBytes(), bytes);
}

void TestListFile::missingFileIsNamed()
{
    const ListFile::ReadResult result = ListFile::read(listPath());
    // Unlike an empty file, which reads as an empty list, a missing file is an error with its own
    // wording.
    QVERIFY2(!result.ok(), "a missing file was read as an empty list");
    QVERIFY2(result.error.contains(listPath()), qPrintable(result.error));
    QVERIFY2(result.error.contains(u"找不到"_s), qPrintable(result.error));
    QVERIFY2(!QFile::exists(listPath()), "reading created the file");
}

void TestListFile::unreadableFileIsReported()
{
    // A folder at the list's path exists but cannot be read as a file.
    QVERIFY(QDir(m_dir->path()).mkdir(u"Tolvani.dbf"_s));
    const ListFile::ReadResult result = ListFile::read(listPath());
    QVERIFY2(!result.ok(), "a folder in place of the list was read as a list");
    QVERIFY2(result.error.contains(listPath()), qPrintable(result.error));
}

void TestListFile::refusedListLeavesFileWhole_data()
{
    QTest::addColumn<QStringList>("characters");
    QTest::addColumn<QString>("reason");

    // Each refused list names its cause: the 1-based index of the bad entry, or the character
    // itself when it lies beyond U+FFFF and so takes two UTF-16 units.
    QTest::newRow("entry without a character") << QStringList{u"a"_s, QString(), u"b"_s} << u"第 2 项"_s;
    QTest::newRow("beyond the basic plane") << QStringList{u"中"_s, u"𠀀"_s} << u"𠀀"_s;
    QTest::newRow("lone low surrogate") << QStringList{QString(QChar(0xdc00))} << u"第 1 项"_s;
}

void TestListFile::refusedListLeavesFileWhole()
{
    QFETCH(QStringList, characters);
    QFETCH(QString, reason);

    const QByteArray old(" 97 \r\n-29715 \r\n");
    putFile(old);

    QByteArray bytes("untouched");
    const QString formatError = ListFile::format(characters, &bytes);
    QVERIFY2(formatError.contains(reason), qPrintable(formatError));
    // A refused format leaves the output buffer as it was, and a refused write leaves the old file
    // in place.
    QCOMPARE(bytes, QByteArray("untouched"));

    const QString error = ListFile::write(listPath(), characters);
    QVERIFY2(error.contains(listPath()), qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(fileBytes(), old);
}

void TestListFile::failedSaveIsReported()
{
    // A folder where the list should be: the save cannot replace it and must say so.
    QVERIFY(QDir(m_dir->path()).mkdir(u"Tolvani.dbf"_s));
    QString error = ListFile::write(listPath(), {u"a"_s});
    QVERIFY2(!error.isEmpty(), "a failed save was taken as success");
    QVERIFY2(error.contains(listPath()), qPrintable(error));
    // The failed save neither removes nor replaces the folder.
    QVERIFY(QFileInfo(listPath()).isDir());

    const QString nowhere = m_dir->filePath(u"missing/Tolvani.dbf"_s);
    // A parent folder that does not exist is reported, and nothing is created for it.
    error = ListFile::write(nowhere, {u"a"_s});
    QVERIFY2(error.contains(nowhere), qPrintable(error));
    QVERIFY(!QFile::exists(nowhere));
}

// What stands at the list's place but is no list is refused at once, without reading it.
void TestListFile::refusesWhatIsNoListFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("pipe") << u"fifo"_s << u"不是普通文件"_s;
    QTest::newRow("link to an endless device") << u"/dev/zero"_s << u"不是普通文件"_s;
    QTest::newRow("link to a pipe") << u"link to fifo"_s << u"不是普通文件"_s;
    QTest::newRow("200 MB of records") << u"200 MB"_s << u"太大"_s;
    QTest::newRow("one byte over the limit") << u"4 MB + 1"_s << u"太大"_s;
}

void TestListFile::refusesWhatIsNoListFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString fifo = m_dir->filePath(u"fifo"_s);
    // Opening a pipe for reading blocks until a writer opens it, so a reader that opened before
    // checking the file's type would hang this test instead of failing it.
    if (kind == u"fifo" || kind == u"link to fifo")
        QVERIFY(mkfifo(QFile::encodeName(kind == u"fifo" ? listPath() : fifo).constData(), 0600) == 0);
    if (kind == u"link to fifo")
        QVERIFY(QFile::link(fifo, listPath()));
    if (kind == u"/dev/zero")
        QVERIFY(QFile::link(kind, listPath()));
    // The one-byte-over row puts the refused size at 4 * 1024 * 1024 + 1 bytes; the file is
    // refused by its size alone.
    if (kind.endsWith(u"MB") || kind.endsWith(u"+ 1")) {
        QFile file(listPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Sparse, so the test writes nothing much; the reader must not look inside anyway.
        QVERIFY(file.resize(kind == u"200 MB" ? 200 * 1024 * 1024 : 4 * 1024 * 1024 + 1));
    }

    // The time is only logged, not checked; a reader that scanned /dev/zero or the 200 MB file
    // would show here as a long run or one that never ends.
    QElapsedTimer clock;
    clock.start();
    const ListFile::ReadResult result = ListFile::read(listPath());
    qInfo("%s refused in %lld ms", qPrintable(kind), clock.elapsed());
    QVERIFY2(!result.ok(), "no list file was read as a list");
    QVERIFY(result.characters.isEmpty());
    QVERIFY2(result.error.contains(listPath()), qPrintable(result.error));
    QVERIFY2(result.error.contains(reason), qPrintable(result.error));
}

void TestListFile::readsThroughALinkToARegularFile()
{
    const QString real = m_dir->filePath(u"elsewhere.dbf"_s);
    // The target is written with ListFile itself and then reached through a symbolic link at the
    // list's path.
    QVERIFY(ListFile::write(real, {u"中"_s, u"语"_s}).isEmpty());
    QVERIFY(QFile::link(real, listPath()));
    const ListFile::ReadResult result = ListFile::read(listPath());
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.characters, (QStringList{u"中"_s, u"语"_s}));
}

// A list larger than the file's buffer meets the full disk part way through a write, which
// Qt reports without a reason of its own; the system's reason is told in the parent's words.
void TestListFile::fullDiskIsNamedBySystemReason()
{
    const QByteArray old(" 97 \r\n");
    putFile(old);
    // 20000 copies of 中 at 9 bytes a line (" 20013 \r\n") make 180000 bytes of output.
    const QStringList many(20000, u"中"_s);
    QString error;
    {
        // The braces end DiskFull's lifetime right after the write, so the checks below run
        // without it.
        DiskFull full;
        error = ListFile::write(listPath(), many);
    }
    QVERIFY2(error.contains(listPath()), qPrintable(error));
    QVERIFY2(error.contains(u"文件超过了系统允许的大小"_s), qPrintable(error));
    // The system's own text for EFBIG must not appear; only the program's wording may.
    QVERIFY2(!error.contains(QString::fromLocal8Bit(std::strerror(EFBIG))), qPrintable(error));
    // The old file keeps its bytes and no other file is left beside it, so the failed save cleaned
    // up whatever it had started.
    QCOMPARE(fileBytes(), old);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"Tolvani.dbf"_s});
}

// Only this program's own marked temporaries are removed: a parent's copies beside the list, six
// letters or digits behind a dot or not, are theirs.
void TestListFile::saveRemovesLeftTemporaries()
{
    // None of these has this program's save marker right after the list's full name, so all must
    // survive, including the marker placed behind another file's name.
    const QStringList others{u"Tolvani.dbf.bak"_s,     u"Tolvani.dbf.lock"_s,
                             u"Tolvani.dbf.abc1234"_s, u"Other.dbf.AbCdEf"_s,
                             u"Tolvani.dbf.backup"_s,  u"Tolvani.dbf.before"_s,
                             u"Tolvani.dbf.202412"_s,  u"Tolvani.dbf.orig01"_s,
                             u"Tolvani.dbf.AbCdEf"_s,  u"Other.dbf.tolvani-save-AbCdEf"_s};
    const QStringList leftovers{u"Tolvani.dbf.tolvani-save-AbCdEf"_s, u"Tolvani.dbf.tolvani-save-q1W2e3"_s};
    // Empty files are enough, since only the names matter.
    for (const QString &name : others + leftovers) {
        QFile file(m_dir->filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(ListFile::write(listPath(), {u"a"_s}).isEmpty());
    QStringList left = QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // Sorted to match the name order asked of entryList.
    QStringList expected = others + QStringList{u"Tolvani.dbf"_s};
    expected.sort();
    QCOMPARE(left, expected);
}

QTEST_GUILESS_MAIN(TestListFile)
#include "tst_listfile.moc"
