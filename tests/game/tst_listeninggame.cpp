/*
 * Tests ListeningGame on a fresh temporary program folder, with the list and recordings written
 * through ProgramFolder and an optional progress table put in place before the game is made.
 * makeGame builds the game from the list file, the progress path and child 1's history path, with
 * a clock that moves on two seconds at each reading and a generator that init reseeds, so question
 * order repeats run to run. The tests drive a question as nextQuestion, heard, then choose. They
 * then check the Entry each character keeps, which is box, right, missed and the last day, both in
 * game.memory() and in the file read back through fileTable. A few tests build the game directly
 * to control the clock click by click.
 */
#include "data/datafolder.h"
#include "data/family.h"
#include "game/listeninggame.h"
#include "support/programfolder.h"

#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QDate today(2024, 5, 6);

// Answers the question: first a wrong card when `miss`, then the right one.
void answer(ListeningGame &game, bool miss)
{
    // heard() comes before any choose: a click before the question's sound ended is not counted
    // (see guessesAreNotCounted).
    game.heard();
    const ListeningGame::Question &q = game.question();
    if (miss) {
        // Takes the first card unless it is the answer, then the second. The four cards are
        // distinct, so this is always a wrong card.
        const QString wrong = q.cards.at(q.cards.at(0) == q.answer ? 1 : 0);
        QCOMPARE(game.choose(wrong), ListeningGame::Choice::Wrong);
    }
    QCOMPARE(game.choose(q.answer), ListeningGame::Choice::Right);
}

void putProgress(const MemoryFile::Table &table)
{
    // QVERIFY2 fails the test but returns only from this helper. The caller goes on with whatever
    // file is there.
    const QString error = MemoryFile::write(MemoryFile::path(), table);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

MemoryFile::Table fileTable()
{
    const MemoryFile::LoadResult loaded = MemoryFile::load(MemoryFile::path(), QDateTime::currentDateTime());
    // A file that load kept aside gives a one-entry table keyed "?". A comparison with
    // game.memory() then fails, where an empty table could match an empty memory.
    return loaded.keptAs.isEmpty() ? loaded.table : MemoryFile::Table{{u"?"_s, {}}};
}

}

class TestListeningGame : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void onlyRecordedCharactersTakePart();
    void fourRecordedCharactersAreNeeded_data();
    void fourRecordedCharactersAreNeeded();
    void roundIsTenOrFewerQuestions_data();
    void roundIsTenOrFewerQuestions();
    void dueAfterDays_data();
    void dueAfterDays();
    void asksLowestDueBoxFirst();
    void nothingDueStillAsksLowestBox();
    void neverTheSameTwiceInARow();
    void cardsAreTheAnswerAndThreeOtherRecorded();
    void boxMovesAndCounts_data();
    void boxMovesAndCounts();
    void savesAfterEveryAnswerKeepingDeletedCharacters();
    void fiveRoundsOnOneDayMoveNothingPastBox2();
    void boxFiveTakesAWeek();
    void guessesAreNotCounted_data();
    void guessesAreNotCounted();
    void historyHoldsEveryCountedAnswer();
    void memoryProblemIsForTheParent_data();
    void memoryProblemIsForTheParent();
    void unreadableProgressStartsFresh();

private:
    // The clock moves on two seconds at each reading: the child takes its time.
    ListeningGame makeGame(QDate day = today)
    {
        // The clock starts at 09:00 of the given day. The lambda stores each new time, so every
        // reading is two seconds later than the one before.
        m_time = QDateTime(day, QTime(9, 0));
        return ListeningGame(
                ListFile::read(ListFile::path()).characters, MemoryFile::path(), Family::historyPath(1),
                [this] { return m_time = m_time.addSecs(2); }, &m_random);
    }
    QDateTime m_time;
    std::unique_ptr<ProgramFolder> m_fixture;
    QRandomGenerator m_random;
};

void TestListeningGame::init()
{
    m_fixture = std::make_unique<ProgramFolder>();
    QVERIFY2(m_fixture->isValid(), "no temporary folder");
    // A fixed seed makes the cards and the question order the same on every run.
    m_random.seed(20240506);
}

void TestListeningGame::cleanup()
{
    m_fixture.reset();
}

void TestListeningGame::onlyRecordedCharactersTakePart()
{
    // 一 and 四 have no recording, 二 appears twice and "/" is not a character. The game must keep
    // only 二 三 五 六, once each and in list order.
    const QStringList list = {u"一"_s, u"二"_s, u"三"_s, u"二"_s, u"四"_s, u"五"_s, u"六"_s, u"/"_s};
    QVERIFY(m_fixture->writeGameList(list, {u"二"_s, u"三"_s, u"五"_s, u"六"_s}));
    ListeningGame game = makeGame();
    QCOMPARE(game.recorded(), (QStringList{u"二"_s, u"三"_s, u"五"_s, u"六"_s}));
    QVERIFY(game.canPlay());
    // Twenty questions check both the answer and all four cards, so no unrecorded character
    // appears even as a distractor.
    for (int i = 0; i < 20; ++i) {
        const ListeningGame::Question &q = game.nextQuestion();
        QVERIFY(game.recorded().contains(q.answer));
        for (const QString &card : q.cards)
            QVERIFY2(game.recorded().contains(card), qPrintable(card));
    }
}

void TestListeningGame::fourRecordedCharactersAreNeeded_data()
{
    QTest::addColumn<int>("recorded");
    QTest::addColumn<bool>("canPlay");
    // Rows from 0 to 5 recorded characters: play is possible only from four, the number of cards a
    // question shows.
    for (int n = 0; n <= 5; ++n)
        QTest::addRow("%d recorded", n) << n << (n >= 4);
}

void TestListeningGame::fourRecordedCharactersAreNeeded()
{
    QFETCH(int, recorded);
    QFETCH(bool, canPlay);
    QVERIFY(m_fixture->writeGameList(ProgramFolder::characters(8), ProgramFolder::characters(recorded)));
    QCOMPARE(makeGame().canPlay(), canPlay);
}

void TestListeningGame::roundIsTenOrFewerQuestions_data()
{
    QTest::addColumn<int>("recorded");
    QTest::addColumn<int>("length");
    // The round length is the number recorded, capped at ten: 30 recorded gives 10.
    QTest::newRow("4") << 4 << 4;
    QTest::newRow("9") << 9 << 9;
    QTest::newRow("10") << 10 << 10;
    QTest::newRow("30") << 30 << 10;
}

void TestListeningGame::roundIsTenOrFewerQuestions()
{
    QFETCH(int, recorded);
    QFETCH(int, length);
    QVERIFY(m_fixture->writeGameList(ProgramFolder::characters(recorded), ProgramFolder::characters(recorded)));
    ListeningGame game = makeGame();
    QCOMPARE(game.roundLength(), length);
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < length; ++i) {
            // The round is not over after nextQuestion; only the answer to its last question ends
            // it.
            QVERIFY(!game.roundOver());
            game.nextQuestion();
            QVERIFY2(!game.roundOver(), "the round ended before the answer");
            // Questions 1, 4, 7 … are missed first. For length 10 that is 3 = (10+1)/3 misses, so
            // 7 stars: only first-try answers earn a star.
            answer(game, i % 3 == 1);
        }
        QVERIFY(game.roundOver());
        QCOMPARE(game.stars(), length - (length + 1) / 3);
        QCOMPARE(game.marks().count(ListeningGame::Mark::RightAfterMiss), (length + 1) / 3);
        // startRound begins a new round, with the stars back at 0.
        game.startRound();
        QCOMPARE(game.stars(), 0);
    }
}

void TestListeningGame::dueAfterDays_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("daysAgo");
    QTest::addColumn<bool>("due");
    // The days a character waits in boxes 1 to 5. Each box with a wait gets a row one day short,
    // which is not due, and a row on the day, which is due: box 4 is not due after 3 days and due
    // after 4.
    const int waits[] = {0, 1, 2, 4, 8};
    for (int box = 1; box <= 5; ++box) {
        if (waits[box - 1] > 0)
            QTest::addRow("box %d, %d days", box, waits[box - 1] - 1) << box << waits[box - 1] - 1 << false;
        QTest::addRow("box %d, %d days", box, waits[box - 1]) << box << waits[box - 1] << true;
    }
    // An invalid last date (daysAgo -1) is due in any box, and so is a last date after today
    // (daysAgo -3 means three days ahead).
    QTest::newRow("never asked") << 5 << -1 << true;
    QTest::newRow("last day after today") << 4 << -3 << true;
}

void TestListeningGame::dueAfterDays()
{
    QFETCH(int, box);
    QFETCH(int, daysAgo);
    QFETCH(bool, due);
    const QDate last = daysAgo == -1 ? QDate() : today.addDays(-daysAgo);
    // Entry here is {box, right, missed, last}, as the other tests read its fields.
    QCOMPARE(ListeningGame::isDue({box, 0, 0, last}, today), due);
}

void TestListeningGame::asksLowestDueBoxFirst()
{
    const QStringList chars = ProgramFolder::characters(5); // A B C D E
    QVERIFY(m_fixture->writeGameList(chars, chars));
    const QDate yesterday = today.addDays(-1);
    // A and B wait one day in box 2 and are due. C waited two days in box 3 and is due. D (box 4)
    // and E (box 5), both asked yesterday, are not due.
    putProgress({{chars[0], {2, 1, 0, yesterday}},
                 {chars[1], {2, 1, 0, yesterday}},
                 {chars[2], {3, 2, 0, today.addDays(-2)}},
                 {chars[3], {4, 3, 0, yesterday}},
                 {chars[4], {5, 4, 0, yesterday}}});
    ListeningGame game = makeGame();

    // Box 2 is the lowest due: A or B. A miss puts it in box 1.
    const QString first = game.nextQuestion().answer;
    QVERIFY2(first == chars[0] || first == chars[1], qPrintable(first));
    answer(game, true);
    QCOMPARE(game.memory().value(first).box, 1);
    // Box 1 now holds the character just asked: the other of box 2 comes next.
    const QString second = game.nextQuestion().answer;
    QCOMPARE(second, first == chars[0] ? chars[1] : chars[0]);
    answer(game, false);
    QCOMPARE(game.memory().value(second).box, 3);
    // Then C, due in box 3 and not asked today: a known character gets its turn on its day even
    // while weak ones wait in box 1.
    QCOMPARE(game.nextQuestion().answer, chars[2]);
    answer(game, false);
    QCOMPARE(game.memory().value(chars[2]).box, 4);
    // Each due one has been asked today. Those moved up today come again before box 1: into
    // box n, n more times (B to box 3, C to box 4), never the same twice in a row; then the
    // missed one, back in box 1.
    QStringList checks;
    // The loop asks until the missed character comes back, answering each right. checks caps the
    // loop at ten in case it never does.
    for (QString next = game.nextQuestion().answer; next != first; next = game.nextQuestion().answer) {
        checks << next;
        QVERIFY2(checks.size() < 10, qPrintable(checks.join(u' ')));
        answer(game, false);
    }
    // B and C alternate, three times each, before the missed one returns.
    QCOMPARE(checks, (QStringList{second, chars[2], second, chars[2], second, chars[2]}));
}

void TestListeningGame::nothingDueStillAsksLowestBox()
{
    const QStringList chars = ProgramFolder::characters(4);
    QVERIFY(m_fixture->writeGameList(chars, chars));
    // Each was asked today, so none is due. The lowest box, 3, holds B and D, and the first
    // question must be one of them.
    putProgress({{chars[0], {4, 3, 0, today}},
                 {chars[1], {3, 2, 0, today}},
                 {chars[2], {5, 4, 0, today}},
                 {chars[3], {3, 2, 0, today}}});
    ListeningGame game = makeGame();
    const QString first = game.nextQuestion().answer;
    QVERIFY2(first == chars[1] || first == chars[3], qPrintable(first));
}

void TestListeningGame::neverTheSameTwiceInARow()
{
    QVERIFY(m_fixture->writeGameList(ProgramFolder::characters(4), ProgramFolder::characters(4)));
    ListeningGame game = makeGame();
    QString previous;
    QSet<QString> asked;
    // 200 questions span many rounds, and startRound is called whenever one ends.
    for (int i = 0; i < 200; ++i) {
        if (game.roundOver())
            game.startRound();
        const QString now = game.nextQuestion().answer;
        QVERIFY2(now != previous, qPrintable(u"asked %1 twice in a row at question %2"_s.arg(now).arg(i)));
        asked.insert(now);
        previous = now;
        answer(game, true); // every character stays in box 1, always due
    }
    // All four characters come up, despite the rule against asking the same character twice in a
    // row.
    QCOMPARE(asked.size(), 4);
}

void TestListeningGame::cardsAreTheAnswerAndThreeOtherRecorded()
{
    QVERIFY(m_fixture->writeGameList(ProgramFolder::characters(12), ProgramFolder::characters(12)));
    ListeningGame game = makeGame();
    QSet<int> answerPlaces;
    QSet<QString> shown;
    // Over 300 questions, each has four distinct cards including the answer. The answer appears in
    // each of the four places at some point, and all twelve characters are shown.
    for (int i = 0; i < 300; ++i) {
        const ListeningGame::Question &q = game.nextQuestion();
        QCOMPARE(q.cards.size(), 4);
        QCOMPARE(QSet<QString>(q.cards.cbegin(), q.cards.cend()).size(), 4);
        QVERIFY(q.cards.contains(q.answer));
        answerPlaces.insert(int(q.cards.indexOf(q.answer)));
        for (const QString &card : q.cards)
            shown.insert(card);
    }
    QCOMPARE(answerPlaces.size(), 4);
    QCOMPARE(shown.size(), 12);
}

void TestListeningGame::boxMovesAndCounts_data()
{
    QTest::addColumn<MemoryFile::Entry>("before");
    QTest::addColumn<int>("wrongCards");
    QTest::addColumn<MemoryFile::Entry>("after");
    // A last day long before today makes the character due in any box.
    const QDate old(2024, 1, 1);
    QTest::newRow("new, right") << MemoryFile::Entry{} << 0 << MemoryFile::Entry{2, 1, 0, today};
    QTest::newRow("box 3, right") << MemoryFile::Entry{3, 5, 2, old} << 0 << MemoryFile::Entry{4, 6, 2, today};
    QTest::newRow("box 5 stays") << MemoryFile::Entry{5, 9, 1, old} << 0 << MemoryFile::Entry{5, 10, 1, today};
    QTest::newRow("box 4, one miss") << MemoryFile::Entry{4, 7, 0, old} << 1 << MemoryFile::Entry{1, 7, 1, today};
    // Three wrong cards on one question still count as a single miss: missed goes from 3 to 4, and
    // box 5 falls to 1.
    QTest::newRow("three wrong cards, one miss")
            << MemoryFile::Entry{5, 7, 3, old} << 3 << MemoryFile::Entry{1, 7, 4, today};
    // Before its day a right answer is counted and moves nothing; a miss still sends it back.
    QTest::newRow("box 2 since today, right")
            << MemoryFile::Entry{2, 1, 0, today} << 0 << MemoryFile::Entry{2, 2, 0, today};
    QTest::newRow("box 4 since yesterday, right")
            << MemoryFile::Entry{4, 3, 0, today.addDays(-1)} << 0 << MemoryFile::Entry{4, 4, 0, today.addDays(-1)};
    QTest::newRow("box 3 since today, one miss")
            << MemoryFile::Entry{3, 2, 0, today} << 1 << MemoryFile::Entry{1, 2, 1, today};
}

void TestListeningGame::boxMovesAndCounts()
{
    QFETCH(MemoryFile::Entry, before);
    QFETCH(int, wrongCards);
    QFETCH(MemoryFile::Entry, after);
    const QStringList chars = ProgramFolder::characters(4);
    QVERIFY(m_fixture->writeGameList(chars, chars));
    // The other three wait in box 5, so the one under test is the one asked.
    MemoryFile::Table table;
    // The other three sit in box 5 since today, eight days from due. Even when nothing is due, the
    // one under test is in a lower box and is asked first.
    for (const QString &c : chars)
        table.insert(c, {5, 0, 0, today});
    // A default Entry has an invalid last date. The character then gets no line, as if never
    // asked.
    if (before.last.isValid()) // else it has no line yet
        table.insert(chars[2], before);
    else
        table.remove(chars[2]);
    putProgress(table);
    ListeningGame game = makeGame();
    const ListeningGame::Question &q = game.nextQuestion();
    QCOMPARE(q.answer, chars[2]);
    game.heard();
    int wrong = 0;
    for (const QString &card : q.cards)
        if (card != q.answer && wrong++ < wrongCards)
            QCOMPARE(game.choose(card), ListeningGame::Choice::Wrong);
    QCOMPARE(game.choose(q.answer), ListeningGame::Choice::Right);
    QCOMPARE(game.memory().value(chars[2]), after);
    // A question already answered right takes no more clicks.
    QCOMPARE(game.choose(q.answer), ListeningGame::Choice::NotAsked);
    QCOMPARE(game.marks().first(),
             wrongCards ? ListeningGame::Mark::RightAfterMiss : ListeningGame::Mark::RightFirstTry);
    // The file read back must equal the memory, so the game saved after this answer.
    QCOMPARE(fileTable(), game.memory());
}

void TestListeningGame::savesAfterEveryAnswerKeepingDeletedCharacters()
{
    const QStringList chars = ProgramFolder::characters(4);
    QVERIFY(m_fixture->writeGameList(chars, chars));
    // 木 is not on the list. The game's save must still write its line unchanged.
    const MemoryFile::Entry deleted{3, 4, 5, QDate(2023, 3, 3)};
    putProgress({{u"木"_s, deleted}});
    ListeningGame game = makeGame();
    const ListeningGame::Question &q = game.nextQuestion();
    game.heard();
    const QString wrong = q.cards.at(q.cards.at(0) == q.answer ? 1 : 0);
    game.choose(wrong);
    // Right after the wrong click, the file already holds the miss (box 1, missed 1, today): the
    // game saves before the right answer comes.
    QCOMPARE(fileTable().value(q.answer), (MemoryFile::Entry{1, 0, 1, today}));
    game.choose(q.answer);
    QCOMPARE(fileTable(), game.memory());
    QCOMPARE(fileTable().value(u"木"_s), deleted);
}

void TestListeningGame::unreadableProgressStartsFresh()
{
    QVERIFY(m_fixture->writeGameList(ProgramFolder::characters(4), ProgramFolder::characters(4)));
    QFile file(MemoryFile::path());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("this is no progress file\n");
    file.close();

    ListeningGame game = makeGame();
    // keptAs names the unreadable file's kept-aside copy, which must exist. The game then starts
    // with an empty memory, and its first answer saves a one-entry file.
    QVERIFY2(!game.keptAs().isEmpty(), "the unreadable file was not kept aside");
    QVERIFY(QFile::exists(game.keptAs()));
    QVERIFY(game.memory().isEmpty());
    game.nextQuestion();
    answer(game, false);
    QCOMPARE(fileTable(), game.memory());
    QCOMPARE(fileTable().size(), 1);
}

// A progress file that cannot be read or saved is told to the parent (the end screen and the
// parent's view show it), not only on standard error.
void TestListeningGame::memoryProblemIsForTheParent_data()
{
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("said"); // a word of what the parent reads; empty: nothing
    // A row's problem names the setup: garbled writes a non-progress file, and read-only makes the
    // data folder read-only after the game has loaded.
    QTest::newRow("all well") << QString() << QString();
    QTest::newRow("unreadable, kept aside") << u"garbled"_s << u"改名为"_s;
    QTest::newRow("cannot be saved") << u"read-only"_s << u"没有保存"_s;
}

void TestListeningGame::memoryProblemIsForTheParent()
{
    QFETCH(QString, problem);
    QFETCH(QString, said);
    QVERIFY(m_fixture->writeGameList(ProgramFolder::characters(4), ProgramFolder::characters(4)));
    if (problem == u"garbled") {
        QFile file(MemoryFile::path());
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not a progress file\n") > 0);
    }
    ListeningGame game = makeGame();
    // The guard clears the read-only setting even when a check below fails, so later tests can
    // save.
    const auto writable = qScopeGuard([] { DataFolder::setReadOnly({}); });
    if (problem == u"read-only")
        DataFolder::setReadOnly(u"只能看和听"_s);
    game.startRound();
    game.nextQuestion();
    answer(game, false);
    if (said.isEmpty())
        QCOMPARE(game.memoryProblem(), QString());
    else
        QVERIFY2(game.memoryProblem().contains(said), qPrintable(game.memoryProblem()));
}

// Found: five rounds of right answers on one day put every character of a four-character list
// in box 5.
void TestListeningGame::fiveRoundsOnOneDayMoveNothingPastBox2()
{
    const QStringList chars = ProgramFolder::characters(4);
    QVERIFY(m_fixture->writeGameList(chars, chars));
    ListeningGame game = makeGame();
    // All five rounds run on one clock day. Each of the 20 right answers counts, but after the
    // first move to box 2 the next step waits a day.
    for (int round = 0; round < 5; ++round) {
        game.startRound();
        while (!game.roundOver()) {
            game.nextQuestion();
            answer(game, false);
        }
        QCOMPARE(game.stars(), 4);
    }
    int right = 0;
    for (const QString &c : chars) {
        QCOMPARE(game.memory().value(c).box, 2);
        right += game.memory().value(c).right;
    }
    QCOMPARE(right, 20);
}

// A round of right answers every day: box 5 first on the seventh day after the first.
void TestListeningGame::boxFiveTakesAWeek()
{
    const QStringList chars = ProgramFolder::characters(4);
    QVERIFY(m_fixture->writeGameList(chars, chars));
    // Indexed by box, 0 to HighestBox, with -1 until the first character is first seen in that
    // box.
    QList<int> firstDayInBox(MemoryFile::HighestBox + 1, -1);
    for (int day = 0; day < 12; ++day) {
        // A new game each day loads the memory that the previous day's game saved.
        ListeningGame game = makeGame(today.addDays(day));
        game.startRound();
        while (!game.roundOver()) {
            game.nextQuestion();
            answer(game, false);
        }
        const int box = game.memory().value(chars[0]).box;
        if (firstDayInBox[box] < 0)
            firstDayInBox[box] = day;
    }
    // Box 2 on day 0, then box 3 on day 1 (a one-day wait), box 4 on day 3 (two days) and box 5 on
    // day 7 (four days).
    QCOMPARE(firstDayInBox.mid(2), (QList<int>{0, 1, 3, 7}));
}

// A question's answer is its first click; it counts only after the question's sound ended and
// a whole BurstGap after the click before it.
void TestListeningGame::guessesAreNotCounted_data()
{
    QTest::addColumn<bool>("heard");
    QTest::addColumn<int>("gap"); // ms since the click before
    QTest::addColumn<bool>("counted");
    QTest::newRow("heard, 3 s after the last click") << true << 3000 << true;
    // A gap of exactly BurstGap counts; one millisecond less does not.
    QTest::newRow("heard, 1 s after") << true << ListeningGame::BurstGap << true;
    QTest::newRow("heard, in a burst") << true << ListeningGame::BurstGap - 1 << false;
    QTest::newRow("heard, 0.2 s after") << true << 200 << false;
    QTest::newRow("before the sound ended") << false << 5000 << false;
}

void TestListeningGame::guessesAreNotCounted()
{
    QFETCH(bool, heard);
    QFETCH(int, gap);
    QFETCH(bool, counted);
    const QStringList chars = ProgramFolder::characters(4);
    QVERIFY(m_fixture->writeGameList(chars, chars));
    // This clock moves only when the test moves it, so each gap below is exact.
    QDateTime now(today, QTime(9, 0));
    ListeningGame game(
            chars, MemoryFile::path(), Family::historyPath(1), [&now] { return now; }, &m_random);
    // The first question, answered with care.
    game.nextQuestion();
    // The first question: heard one second after it was asked and answered two seconds later, so
    // it counts. Its click is the one the later gap is measured from.
    now = now.addSecs(1);
    game.heard();
    now = now.addSecs(2);
    QCOMPARE(game.choose(game.question().answer), ListeningGame::Choice::Right);
    QVERIFY(game.counted());

    const ListeningGame::Question &q = game.nextQuestion();
    const MemoryFile::Entry before = game.memory().value(q.answer);
    if (heard)
        game.heard();
    now = now.addMSecs(gap);
    const QString wrong = q.cards.at(q.cards.at(0) == q.answer ? 1 : 0);
    QCOMPARE(game.choose(wrong), ListeningGame::Choice::Wrong);
    QCOMPARE(game.counted(), counted);
    // A counted miss raises missed by one; an uncounted click leaves the entry as it was.
    QCOMPARE(game.memory().value(q.answer).missed, before.missed + (counted ? 1 : 0));
    // Later clicks of the question never count, however slow.
    now = now.addSecs(5);
    game.heard();
    // After the question's first click, a wrong card again is Tried and the right card is Right,
    // but neither changes right or missed.
    QCOMPARE(game.choose(wrong), ListeningGame::Choice::Tried);
    QCOMPARE(game.choose(q.answer), ListeningGame::Choice::Right);
    QCOMPARE(game.memory().value(q.answer).right, before.right);
    QCOMPARE(game.marks().at(1), ListeningGame::Mark::RightAfterMiss);
    // Four clicks: the first answer, the wrong card twice, and the right card.
    QCOMPARE(game.clicks(), 4);
    QCOMPARE(game.countedAnswers(), counted ? 2 : 1);
    // The history holds only counted answers: one or two.
    QCOMPARE(HistoryFile::read(Family::historyPath(1)).answers.size(), counted ? 2 : 1);
}

void TestListeningGame::historyHoldsEveryCountedAnswer()
{
    const QStringList chars = ProgramFolder::characters(4);
    QVERIFY(m_fixture->writeGameList(chars, chars));
    ListeningGame game = makeGame();
    QList<bool> rights;
    QStringList asked;
    for (int i = 0; i < 4; ++i) {
        asked << game.nextQuestion().answer;
        // Only question 1 is missed first and recorded as not right, since the history keeps the
        // question's first click.
        answer(game, i == 1);
        rights << (i != 1);
    }
    const HistoryFile::ReadResult history = HistoryFile::read(Family::historyPath(1));
    QCOMPARE(history.error, QString());
    QCOMPARE(history.answers.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const HistoryFile::Answer &a = history.answers[i];
        QCOMPARE(a.character, asked[i]);
        QCOMPARE(a.right, rights[i]);
        QCOMPARE(a.at.date(), today);
        QCOMPARE(a.milliseconds, 2000); // the clock moves on 2 s from heard() to the click
        QCOMPARE(a.box, game.memory().value(asked[i]).box);
    }
}

QTEST_GUILESS_MAIN(TestListeningGame)
#include "tst_listeninggame.moc"
