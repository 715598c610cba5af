#include "data/datafolder.h"
#include "data/historyfile.h"
#include "data/programdirectory.h"
#include "support/smalldisk.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

using Answer = HistoryFile::Answer;
using Tracing = HistoryFile::Tracing;

namespace {

const QDateTime start(QDate(2024, 5, 6), QTime(18, 0, 0));

// 中 below U+8000, 语 above it (a negative code).
QList<Answer> sample()
{
    return {{start, u"中"_s, true, 1830, 2},
            {start.addSecs(7), u"语"_s, false, 950, 1},
            {start.addDays(1), u"a"_s, true, 0, 5}};
}

// Characters written in 写一写: 中 without help, 语 with a stroke that showed itself.
QList<Tracing> written()
{
    return {{start.addSecs(60), u"中"_s, 4, 0, 1}, {start.addSecs(95), u"语"_s, 9, 1, 3}};
}

}

class TestHistoryFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void appendsOneLineAnAnswer();
    void writtenCharactersLieBesideTheAnswers();
    void readsWrittenCharacterLines_data();
    void readsWrittenCharacterLines();
    void tornLastLineIsSkipped_data();
    void tornLastLineIsSkipped();
    void unreadableLinesAreSkipped();
    void refusedWhereTheDataFolderForbids();
    void appendTellsTheDisksRefusal_data();
    void appendTellsTheDisksRefusal();
    void survivesKillsDuringAppends();

private:
    QString historyPath() const { return m_dir->filePath(u"Tolvani.child-1.history"_s); }
    QByteArray bytes() const
    {
        QFile file(historyPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestHistoryFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY2(m_dir->isValid(), "no temporary folder");
    ProgramDirectory::setForTesting(m_dir->path());
}

void TestHistoryFile::cleanup()
{
    ProgramDirectory::setForTesting({});
    m_dir.reset();
}

void TestHistoryFile::appendsOneLineAnAnswer()
{
    for (const Answer &a : sample())
        QCOMPARE(HistoryFile::append(historyPath(), a), QString());
    QCOMPARE(bytes(),
             QByteArray("# Tolvani history: time code r|m milliseconds box, or time code t strokes shown misses\n"
                        "2024-05-06T18:00:00 20013 r 1830 2\n"
                        "2024-05-06T18:00:07 -29715 m 950 1\n"
                        "2024-05-07T18:00:00 97 r 0 5\n"));
    const HistoryFile::ReadResult read = HistoryFile::read(historyPath());
    QCOMPARE(read.error, QString());
    QCOMPARE(read.skipped, 0);
    QCOMPARE(read.answers, sample());
}

// Answers and written characters appended in turn: each in one line of its kind, read back each
// in its own list, and the answers are those of the file without the written lines.
void TestHistoryFile::writtenCharactersLieBesideTheAnswers()
{
    QCOMPARE(HistoryFile::append(historyPath(), sample().at(0)), QString());
    QCOMPARE(HistoryFile::append(historyPath(), written().at(0)), QString());
    QCOMPARE(HistoryFile::append(historyPath(), sample().at(1)), QString());
    QCOMPARE(HistoryFile::append(historyPath(), written().at(1)), QString());
    QCOMPARE(HistoryFile::append(historyPath(), sample().at(2)), QString());
    const QByteArray lines = "2024-05-06T18:00:00 20013 r 1830 2\n"
                             "2024-05-06T18:01:00 20013 t 4 0 1\n"
                             "2024-05-06T18:00:07 -29715 m 950 1\n"
                             "2024-05-06T18:01:35 -29715 t 9 1 3\n"
                             "2024-05-07T18:00:00 97 r 0 5\n";
    QVERIFY2(bytes().endsWith(lines), bytes().constData());

    const HistoryFile::ReadResult read = HistoryFile::read(historyPath());
    QCOMPARE(read.error, QString());
    QCOMPARE(read.skipped, 0);
    QCOMPARE(read.answers, sample());
    QCOMPARE(read.tracings, written());

    QByteArray answersOnly;
    for (const QByteArray &line : lines.split('\n'))
        if (!line.contains(" t "))
            answersOnly += line + '\n';
    QCOMPARE(HistoryFile::parse(lines).answers, HistoryFile::parse(answersOnly).answers);
    QVERIFY(HistoryFile::parse(answersOnly).tracings.isEmpty());
}

// One line of a written character: read when every field is in its range, skipped otherwise.
void TestHistoryFile::readsWrittenCharacterLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("read");
    QTest::addColumn<Tracing>("tracing");
    const QDateTime at(QDate(2024, 5, 6), QTime(18, 0, 0));
    QTest::newRow("without help") << QByteArray("2024-05-06T18:00:00 20013 t 4 0 1") << true
                                  << Tracing{at, u"中"_s, 4, 0, 1};
    QTest::newRow("every stroke shown") << QByteArray("2024-05-06T18:00:00 -29715 t 9 9 18") << true
                                        << Tracing{at, u"语"_s, 9, 9, 18};
    QTest::newRow("the largest") << QByteArray("2024-05-06T18:00:00 97 t 99 99 999") << true
                                 << Tracing{at, u"a"_s, 99, 99, 999};
    QTest::newRow("spaces and tabs") << QByteArray("  2024-05-06T18:00:00\t20013  t 1 0 0 ") << true
                                     << Tracing{at, u"中"_s, 1, 0, 0};
    const QList<std::pair<const char *, QByteArray>> bad = {
            {"no strokes", "2024-05-06T18:00:00 20013 t 0 0 0"},
            {"too many strokes", "2024-05-06T18:00:00 20013 t 100 0 0"},
            {"more shown than strokes", "2024-05-06T18:00:00 20013 t 4 5 10"},
            {"shown below zero", "2024-05-06T18:00:00 20013 t 4 -1 0"},
            {"misses below zero", "2024-05-06T18:00:00 20013 t 4 0 -1"},
            {"too many misses", "2024-05-06T18:00:00 20013 t 4 0 1000"},
            {"a plus sign", "2024-05-06T18:00:00 20013 t +4 0 1"},
            {"not a number", "2024-05-06T18:00:00 20013 t 4 0 x"},
            {"a field short", "2024-05-06T18:00:00 20013 t 4 0"},
            {"a field more", "2024-05-06T18:00:00 20013 t 4 0 1 7"},
            {"a capital T", "2024-05-06T18:00:00 20013 T 4 0 1"},
            {"an answer's fields", "2024-05-06T18:00:00 20013 t 1830 2"},
            {"r with a written character's fields", "2024-05-06T18:00:00 20013 r 4 0 1"},
            {"half a surrogate pair", "2024-05-06T18:00:00 -10000 t 4 0 1"},
            {"a code out of range", "2024-05-06T18:00:00 65536 t 4 0 1"},
            {"no month 13", "2024-13-06T18:00:00 20013 t 4 0 1"},
            {"not as written", "2024-05-06T18:00:0 20013 t 4 0 1"},
    };
    for (const auto &[name, line] : bad)
        QTest::newRow(name) << line << false << Tracing{};
}

void TestHistoryFile::readsWrittenCharacterLines()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, read);
    QFETCH(Tracing, tracing);
    const HistoryFile::ParseResult parsed = HistoryFile::parse(line + '\n');
    QVERIFY(parsed.answers.isEmpty());
    QCOMPARE(parsed.skipped, read ? 0 : 1);
    QCOMPARE(parsed.tracings, read ? QList<Tracing>{tracing} : QList<Tracing>{});
    if (!read)
        return;
    // Written again, the same line (spaces made plain) reads back the same.
    QCOMPARE(HistoryFile::formatLine(tracing), line.simplified() + '\n');
    QCOMPARE(HistoryFile::parse(HistoryFile::formatLine(tracing)).tracings, QList<Tracing>{tracing});
}

// A kill in the middle of an append leaves part of a line: it is skipped, and the next answer
// starts a line of its own.
void TestHistoryFile::tornLastLineIsSkipped_data()
{
    QTest::addColumn<bool>("writtenLine"); // the torn line is a written character's, not an answer's
    QTest::addColumn<int>("cut");          // bytes of the torn line that reached the disk
    for (bool writtenLine : {false, true}) {
        const int length = int(writtenLine ? HistoryFile::formatLine(written().at(1)).size()
                                           : HistoryFile::formatLine(sample().at(1)).size());
        for (int cut : {1, 10, 19, 20, 26, length - 3, length - 1})
            QTest::addRow("%s, %d of %d bytes", writtenLine ? "written" : "answer", cut, length) << writtenLine << cut;
    }
}

void TestHistoryFile::tornLastLineIsSkipped()
{
    QFETCH(bool, writtenLine);
    QFETCH(int, cut);
    const QByteArray torn
            = writtenLine ? HistoryFile::formatLine(written().at(1)) : HistoryFile::formatLine(sample().at(1));
    QCOMPARE(HistoryFile::append(historyPath(), sample().at(0)), QString());
    {
        QFile file(historyPath());
        QVERIFY(file.open(QIODevice::Append));
        file.write(torn.left(cut));
    }
    HistoryFile::ReadResult read = HistoryFile::read(historyPath());
    QCOMPARE(read.answers, sample().mid(0, 1));
    QVERIFY(read.tracings.isEmpty());
    QCOMPARE(read.skipped, 1);

    QCOMPARE(HistoryFile::append(historyPath(), sample().at(2)), QString());
    QCOMPARE(HistoryFile::append(historyPath(), written().at(0)), QString());
    read = HistoryFile::read(historyPath());
    const int whole = cut == torn.size() - 1 ? 1 : 0; // only the line feed lost
    QCOMPARE(read.answers.size(), 2 + (writtenLine ? 0 : whole));
    QCOMPARE(read.answers.first(), sample().at(0));
    QCOMPARE(read.answers.last(), sample().at(2));
    QCOMPARE(read.tracings.size(), 1 + (writtenLine ? whole : 0));
    QCOMPARE(read.tracings.last(), written().at(0));
    QCOMPARE(read.skipped, 1 - whole);
}

void TestHistoryFile::unreadableLinesAreSkipped()
{
    const QByteArray text = "# a note\n"
                            "2024-05-06T18:00:00 20013 r 1830 2\n"
                            "2024-05-06T18:00:00 20013 x 1830 2\n"  // neither r nor m
                            "2024-05-06T18:00:00 -10000 r 1830 2\n" // half a surrogate pair
                            "2024-05-06T18:00:00 20013 r 1830 6\n"  // no box 6
                            "2024-13-06T18:00:00 20013 r 1830 2\n"  // no month 13
                            "2024-05-06T18:00-07 20013 r 1830 2\n"  // a time with an offset
                            "2024-05-06T18:00:0 20013 r 1830 2\n"   // not as written
                            "garbage\n"
                            "2024-05-07T18:00:00 97 r 0 5\n";
    // Lines longer than any of ours: garbage is skipped, a long note and a long blank line are not
    // counted.
    const QByteArray longLines
            = QByteArray(1000, 'x') + '\n' + '#' + QByteArray(1000, 'n') + '\n' + QByteArray(1000, ' ') + '\n';
    const HistoryFile::ParseResult parsed = HistoryFile::parse(text + longLines);
    QCOMPARE(parsed.answers.size(), 2);
    QCOMPARE(parsed.skipped, 8);
    QCOMPARE(parsed.answers.last(), sample().at(2));

    // Read from the file line by line, the same.
    QFile file(historyPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(longLines + text + longLines);
    file.close();
    const HistoryFile::ReadResult read = HistoryFile::read(historyPath());
    QCOMPARE(read.answers, parsed.answers);
    QCOMPARE(read.skipped, 9);
}

// A disk that is full or read-only is told to the parent in the parent's words, not the system's
// English.
void TestHistoryFile::appendTellsTheDisksRefusal_data()
{
    QTest::addColumn<bool>("full");
    QTest::addColumn<QString>("why");
    QTest::newRow("full") << true << u"磁盘已满，请先腾出一些空间。"_s;
    QTest::newRow("read-only") << false << u"文件夹是只读的，或者没有写入的权限。"_s;
}

void TestHistoryFile::appendTellsTheDisksRefusal()
{
    QFETCH(bool, full);
    QFETCH(QString, why);
    const QString folder = m_dir->filePath(u"disk"_s);
    SmallDisk disk(folder);
    if (!disk.mounted())
        QSKIP("mounting a small disk needs the superuser");
    ProgramDirectory::setForTesting(folder);
    if (full)
        disk.fill();
    else
        QVERIFY(disk.makeReadOnly());
    QCOMPARE(HistoryFile::append(folder + u"/Tolvani.child-1.history"_s, sample().at(0)), why);
}

void TestHistoryFile::refusedWhereTheDataFolderForbids()
{
    // A link in the file's place is neither followed nor written through.
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(u"someone's file"_s);
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("theirs\n") > 0);
    }
    QVERIFY(QFile::link(target, historyPath()));
    QVERIFY(!HistoryFile::append(historyPath(), sample().at(0)).isEmpty());
    // Told to the parent in Chinese, naming the file.
    QCOMPARE(HistoryFile::read(historyPath()).error,
             QDir::toNativeSeparators(historyPath()) + u" 是一个链接，Tolvani 不读它。"_s);
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("theirs\n"));
    QVERIFY(QFile::remove(historyPath()));

    // A session that may only look and listen writes nothing.
    const auto writable = qScopeGuard([] { DataFolder::setReadOnly({}); });
    DataFolder::setReadOnly(u"只能看和听"_s);
    QCOMPARE(HistoryFile::append(historyPath(), sample().at(0)), u"只能看和听"_s);
    QVERIFY(!QFile::exists(historyPath()));
}

// A child process appends as fast as it can and is killed at some point of an append, a hundred
// times; the file always reads, every line but a torn last one is whole, and no answer
// acknowledged before the kill is lost.
void TestHistoryFile::survivesKillsDuringAppends()
{
    int acknowledged = 0;
    for (int round = 0; round < 100; ++round) {
        int pipeEnds[2];
        QVERIFY(pipe(pipeEnds) == 0);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            close(pipeEnds[0]);
            for (int n = 0;; ++n) {
                const Answer a{start.addSecs(n), u"中"_s, n % 2 == 0, n % 5000, 1 + n % 5};
                if (HistoryFile::append(historyPath(), a).isEmpty())
                    (void)!write(pipeEnds[1], "a", 1);
            }
        }
        close(pipeEnds[1]);
        char c;
        for (int appends = 0; appends < 1 + round % 5; ++appends) {
            QVERIFY(read(pipeEnds[0], &c, 1) == 1);
            ++acknowledged;
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(pipeEnds[0]);

        const HistoryFile::ReadResult history = HistoryFile::read(historyPath());
        QVERIFY2(history.error.isEmpty(), qPrintable(history.error));
        QVERIFY2(history.answers.size() >= acknowledged,
                 qPrintable(u"round %1: %2 answers read, %3 acknowledged"_s.arg(round)
                                    .arg(history.answers.size())
                                    .arg(acknowledged)));
        QVERIFY2(history.skipped <= round + 1,
                 qPrintable(u"round %1: %2 lines skipped"_s.arg(round).arg(history.skipped)));
        acknowledged = int(history.answers.size());
    }
    qInfo("100 kills: %d answers kept, %d torn lines skipped", acknowledged, HistoryFile::read(historyPath()).skipped);
}

QTEST_GUILESS_MAIN(TestHistoryFile)
#include "tst_historyfile.moc"
