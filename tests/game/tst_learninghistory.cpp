// What the parent's view reads from a history: the weeks and the last days, with the characters
// written in 写一写 counted beside the answers of 找一找 and changing none of their figures.
#include "game/learninghistory.h"

#include <QTest>

using namespace Qt::StringLiterals;

using Answer = HistoryFile::Answer;
using Tracing = HistoryFile::Tracing;
using Week = LearningHistory::Week;

namespace {

// Because today is a Monday, it starts the current week, and lastMonday starts the week shown
// before it. Days 1 to 7 back fall in the earlier week, and day 8 back is the Sunday before either
// week.
const QDate today(2024, 5, 6); // a Monday
const QDate lastMonday = today.addDays(-7);

// Gives an hour on the day daysBack before today, at 18:00 unless another hour is passed. A
// negative daysBack gives a day after today.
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
};

void TestLearningHistory::countsCharactersWrittenEachWeek_data()
{
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QList<Tracing>>("tracings");
    QTest::addColumn<QList<Week>>("weeks"); // the last two, the oldest first

    // at(7), at(6) and at(1) fall in lastMonday's week and at(0) in today's, which gives three
    // answers against one.
    const QList<Answer> answers = {{at(7), u"中"_s, true, 1500, 2},
                                   {at(6), u"中"_s, true, 1500, 3},
                                   {at(1), u"语"_s, false, 900, 1},
                                   {at(0), u"中"_s, true, 1200, 3}};
    QTest::newRow("nothing written") << answers << QList<Tracing>{}
                                     << QList<Week>{{lastMonday, 3, 2, 1, 0}, {today, 1, 1, 0, 0}};
    // Both tracings of 中 lie in the earlier week (days 6 and 1 back), so traced is 1 there and not
    // 2.
    QTest::newRow("one character written twice in a week")
            << answers << QList<Tracing>{{at(6), u"中"_s, 4, 0, 0}, {at(1, 19), u"中"_s, 4, 1, 2}}
            << QList<Week>{{lastMonday, 3, 2, 1, 1}, {today, 1, 1, 0, 0}};
    // 语 is written in both weeks and counts once in each, so each week has two distinct
    // characters.
    QTest::newRow("distinct characters in each week") << answers
                                                      << QList<Tracing>{{at(7), u"中"_s, 4, 0, 0},
                                                                        {at(7), u"语"_s, 9, 2, 5},
                                                                        {at(0), u"语"_s, 9, 0, 0},
                                                                        {at(0), u"口"_s, 3, 0, 1}}
                                                      << QList<Week>{{lastMonday, 3, 2, 1, 2}, {today, 1, 1, 0, 2}};
    // A day with only writing adds no day played and no character asked.
    QTest::newRow("written without answers") << QList<Answer>{} << QList<Tracing>{{at(3), u"中"_s, 4, 4, 8}}
                                             << QList<Week>{{lastMonday, 0, 0, 0, 1}, {today, 0, 0, 0, 0}};
    // at(8) is before lastMonday and at(-7) is a week after today, so traced stays 0 in both
    // weeks.
    QTest::newRow("before the weeks shown and after today")
            << answers << QList<Tracing>{{at(8), u"中"_s, 4, 0, 0}, {at(-7), u"语"_s, 9, 0, 0}}
            << QList<Week>{{lastMonday, 3, 2, 1, 0}, {today, 1, 1, 0, 0}};
}

void TestLearningHistory::countsCharactersWrittenEachWeek()
{
    QFETCH(QList<Answer>, answers);
    QFETCH(QList<Tracing>, tracings);
    QFETCH(QList<Week>, weeks);
    // The 2 asks for two weeks, ending with the week that holds today.
    const QList<Week> counted = LearningHistory::weeks(answers, tracings, today, 2);
    QCOMPARE(counted, weeks);
    // Without the written characters, the same weeks with none written.
    QList<Week> unwritten = counted;
    for (Week &w : unwritten)
        w.traced = 0;
    // The overload without tracings must give the same figures with traced at zero, so the written
    // characters can change none of the answer counts.
    QCOMPARE(LearningHistory::weeks(answers, today, 2), unwritten);
}

void TestLearningHistory::lastDayEachCharacterWasWritten()
{
    // 中 is written 2 and 9 days back, and only the later date is kept. 语 is written twice on day 5
    // at 18:00 and 08:00, which gives that date once.
    const QList<Tracing> tracings = {{at(2), u"中"_s, 4, 0, 0},
                                     {at(9), u"中"_s, 4, 0, 0},
                                     {at(5), u"语"_s, 9, 1, 2},
                                     {at(5, 8), u"语"_s, 9, 0, 0}};
    const QMap<QString, QDate> expected = {{u"中"_s, today.addDays(-2)}, {u"语"_s, today.addDays(-5)}};
    QCOMPARE(LearningHistory::lastTraced(tracings), expected);
    QVERIFY(LearningHistory::lastTraced({}).isEmpty());
}

QTEST_GUILESS_MAIN(TestLearningHistory)
#include "tst_learninghistory.moc"
