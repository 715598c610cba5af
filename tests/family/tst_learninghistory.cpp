// What the parent's view reads from a history: the weeks and the last days, with the characters
// written in 写一写 counted beside the answers of 找一找 and changing none of their figures.
#include "family/learninghistory.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using Answer = HistoryFile::Answer;
using Tracing = HistoryFile::Tracing;
using Week = LearningHistory::Week;

namespace {

// Weeks are keyed by their Monday, so with today a Monday this week holds only today, and
// lastMonday, 2024-04-29, opens the week before.
const QDate today(2024, 5, 6); // a Monday
const QDate lastMonday = today.addDays(-7);

// A negative daysBack gives a moment after today, which the last weekly row uses to check that the
// future is ignored.
QDateTime at(int daysBack, int hour = 18)
{
    return QDateTime(today.addDays(-daysBack), QTime(hour, 0));
}

}

class TestLearningHistory : public QObject
{
    Q_OBJECT

private slots:
    void countsCharactersWrittenEachWeek_data();
    void countsCharactersWrittenEachWeek();
    void lastDayEachCharacterWasWritten();
    void streamedSummaryKeepsTheFigures_data();
    void streamedSummaryKeepsTheFigures();
};

void TestLearningHistory::countsCharactersWrittenEachWeek_data()
{
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QList<Tracing>>("tracings");
    QTest::addColumn<QList<Week>>("weeks"); // the last two, the oldest first

    // Every row shares these answers: 04-29, 04-30 and 05-05 fall in last week, giving three days
    // and two characters asked, with 中's box 3 on 04-30 as the one newly known; today's 中 at box 3
    // comes after a box 3 and is not new.
    const QList<Answer> answers = {{at(7), u"中"_s, true, 1500, 2},
                                   {at(6), u"中"_s, true, 1500, 3},
                                   {at(1), u"语"_s, false, 900, 1},
                                   {at(0), u"中"_s, true, 1200, 3}};
    // A Week reads Monday, days played, characters asked, newly known, then characters written,
    // which stays 0 here in both weeks.
    QTest::newRow("nothing written") << answers << QList<Tracing>{}
                                     << QList<Week>{{lastMonday, 3, 2, 1, 0}, {today, 1, 1, 0, 0}};
    // at(6) and at(1, 19) both fall in last week, so 中 written twice still counts as one
    // character.
    QTest::newRow("one character written twice in a week")
            << answers << QList<Tracing>{{at(6), u"中"_s, 4, 0, 0}, {at(1, 19), u"中"_s, 4, 1, 2}}
            << QList<Week>{{lastMonday, 3, 2, 1, 1}, {today, 1, 1, 0, 0}};
    // The count is of distinct characters per week: 中 and 语 on 04-29 make 2, and 语 and 口 today
    // make 2, with 语 counted in each week.
    QTest::newRow("distinct characters in each week") << answers
                                                      << QList<Tracing>{{at(7), u"中"_s, 4, 0, 0},
                                                                        {at(7), u"语"_s, 9, 2, 5},
                                                                        {at(0), u"语"_s, 9, 0, 0},
                                                                        {at(0), u"口"_s, 3, 0, 1}}
                                                      << QList<Week>{{lastMonday, 3, 2, 1, 2}, {today, 1, 1, 0, 2}};
    // A day with only writing adds no day played and no character asked.
    QTest::newRow("written without answers") << QList<Answer>{} << QList<Tracing>{{at(3), u"中"_s, 4, 4, 8}}
                                             << QList<Week>{{lastMonday, 0, 0, 0, 1}, {today, 0, 0, 0, 0}};
    // at(8) is 2024-04-28, the Sunday before lastMonday, and at(-7) is a week after today, so
    // neither tracing is counted.
    QTest::newRow("before the weeks shown and after today")
            << answers << QList<Tracing>{{at(8), u"中"_s, 4, 0, 0}, {at(-7), u"语"_s, 9, 0, 0}}
            << QList<Week>{{lastMonday, 3, 2, 1, 0}, {today, 1, 1, 0, 0}};
}

void TestLearningHistory::countsCharactersWrittenEachWeek()
{
    QFETCH(QList<Answer>, answers);
    QFETCH(QList<Tracing>, tracings);
    QFETCH(QList<Week>, weeks);
    // Asks for the last two weeks, oldest first, ending with today's.
    const QList<Week> counted = LearningHistory::weeks(answers, tracings, today, 2);
    QCOMPARE(counted, weeks);
    // Without the written characters, the same weeks with none written.
    QList<Week> unwritten = counted;
    // The overload without tracings must match the full count with only traced cleared, which
    // shows that tracings change no other figure.
    for (Week &w : unwritten)
        w.traced = 0;
    QCOMPARE(LearningHistory::weeks(answers, today, 2), unwritten);
}

void TestLearningHistory::lastDayEachCharacterWasWritten()
{
    const QList<Tracing> tracings = {{at(2), u"中"_s, 4, 0, 0},
                                     {at(9), u"中"_s, 4, 0, 0},
                                     {at(5), u"语"_s, 9, 1, 2},
                                     {at(5, 8), u"语"_s, 9, 0, 0}};
    // 中's later day, 2 back rather than 9 back, wins, and 语's two tracings on one day at 18:00 and
    // 08:00 give that one date.
    const QMap<QString, QDate> expected = {{u"中"_s, today.addDays(-2)}, {u"语"_s, today.addDays(-5)}};
    QCOMPARE(LearningHistory::lastTraced(tracings), expected);
    QVERIFY(LearningHistory::lastTraced({}).isEmpty());
}

// 学习情况 reads a history once, line by line, keeping only the weeks it shows and each
// character's box before them: the figures are those of the whole history put in time order,
// whatever the order of the lines and however old the answers that decide them.
void TestLearningHistory::streamedSummaryKeepsTheFigures_data()
{
    QTest::addColumn<QList<QByteArray>>("lines"); // in file order
    QTest::addColumn<QList<Week>>("weeks");       // last week, this week
    // Every line concerns 中 with the same 1000 figure, so lines differ only in moment, rightness
    // and box.
    const auto answer = [](int daysBack, int hour, bool right, int box) {
        return HistoryFile::formatLine(Answer{at(daysBack, hour), u"中"_s, right, 1000, box});
    };
    const auto written = [](int daysBack) { return HistoryFile::formatLine(Tracing{at(daysBack), u"中"_s, 4, 0, 1}); };

    // The box-3 answer 30 days back lies outside both weeks, yet it still decides that yesterday's
    // box 3 is not newly known.
    QTest::newRow("known weeks before, so not newly known")
            << QList<QByteArray>{answer(30, 18, true, 3), answer(1, 18, true, 3)}
            << QList<Week>{{lastMonday, 1, 1, 0}, {today}};
    // The same lines in reverse file order must give the same figures, so the summary has to go by
    // time, not by line.
    QTest::newRow("an old line after the new ones")
            << QList<QByteArray>{answer(1, 18, true, 3), answer(30, 18, true, 3)}
            << QList<Week>{{lastMonday, 1, 1, 0}, {today}};
    // A box-1 miss in between makes yesterday's box 3 newly known again.
    QTest::newRow("missed weeks before: newly known")
            << QList<QByteArray>{answer(30, 18, true, 3), answer(29, 18, false, 1), answer(1, 18, true, 3)}
            << QList<Week>{{lastMonday, 1, 1, 1}, {today}};
    // At one moment the later line is taken as the state before yesterday: here it is the miss,
    // giving 1, and the next row swaps the two lines and gets 0.
    QTest::newRow("two old answers at one moment: the later line counts")
            << QList<QByteArray>{answer(30, 18, true, 3), answer(30, 18, false, 1), answer(1, 18, true, 3)}
            << QList<Week>{{lastMonday, 1, 1, 1}, {today}};
    QTest::newRow("the same two the other way round")
            << QList<QByteArray>{answer(30, 18, false, 1), answer(30, 18, true, 3), answer(1, 18, true, 3)}
            << QList<Week>{{lastMonday, 1, 1, 0}, {today}};
    // 04-30 at box 3 is new in last week and 05-01 adds a second day there; today's box 3 after
    // that miss is new again in this week.
    QTest::newRow("known and missed within the weeks shown")
            << QList<QByteArray>{answer(6, 18, true, 3), answer(5, 18, false, 1), answer(0, 9, true, 3)}
            << QList<Week>{{lastMonday, 2, 1, 1}, {today, 1, 1, 1}};
    // written(40) is too old for the weeks but must still reach lastTraced; written(3) shares its
    // day with an answer, so it adds no extra day.
    QTest::newRow("written long ago and last week")
            << QList<QByteArray>{written(40), written(3), answer(3, 18, true, 2)}
            << QList<Week>{{lastMonday, 1, 1, 0, 1}, {today}};
}

void TestLearningHistory::streamedSummaryKeepsTheFigures()
{
    QFETCH(QList<QByteArray>, lines);
    QFETCH(QList<Week>, weeks);
    // QTemporaryDir removes its folder, and the history with it, when the test returns.
    QTemporaryDir dir;
    QFile file(dir.filePath(u"history"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Each line is written exactly as formatLine returned it, so the file keeps the listed order.
    for (const QByteArray &line : lines)
        file.write(line);
    file.close();

    LearningHistory::Summary summary(today, 2);
    // scan hands each entry to one of two callbacks, answers to the first and tracings to the
    // second, and the summary adds them one at a time.
    const HistoryFile::ScanResult scanned = HistoryFile::scan(
            file.fileName(), [&summary](const Answer &a) { summary.add(a); },
            [&summary](const Tracing &t) { summary.add(t); });
    QCOMPARE(scanned.error, QString());
    QCOMPARE(summary.weeks(), weeks);

    // Read whole, the same figures and the same last days.
    const HistoryFile::ReadResult whole = HistoryFile::read(file.fileName());
    QCOMPARE(LearningHistory::weeks(whole.answers, whole.tracings, today, 2), weeks);
    QCOMPARE(summary.lastRight(), LearningHistory::lastRight(whole.answers));
    QCOMPARE(summary.lastTraced(), LearningHistory::lastTraced(whole.tracings));
    // The last practised day is the latest answer of any kind per character, built here by hand
    // from the full list.
    QMap<QString, QDate> practised;
    for (const Answer &a : whole.answers)
        practised[a.character] = std::max(practised.value(a.character), a.at.date());
    QCOMPARE(summary.lastPractised(), practised);
}

// Runs the tests under QCoreApplication, since nothing in them needs widgets.
QTEST_GUILESS_MAIN(TestLearningHistory)
#include "tst_learninghistory.moc"
