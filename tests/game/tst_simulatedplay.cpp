// The rules that tell real answers from guesses, tried by simulation with the game's own timing:
// the window's pauses and the lengths of the sounds the program ships (a character's recording
// about 510 ms, the happy and gentle sounds 520 ms, the next question 1500 ms after the right
// card's sounds). Both players print their figures; these are the place they are written down:
// - a child clicking at random, two clicks a second on average (gaps of 150–850 ms), for 10
//   minutes on one day: 1092 clicks, of which 37 counted as answers (3.4 %); no character above
//   box 2;
// - a child who knows 5 of 10 characters, listens to the end, thinks 0.8–2.5 s and picks at
//   random among the cards left when it does not know, 10 minutes a day for 15 days: 2986 clicks,
//   1275 counted (42.7 %); the 5 it knows end in box 5, the 5 it does not in box 1 or 2.
// Over 30 other seeds of both players the figures were alike: the random clicker had 1.8–3.2 % of
// its clicks counted and never a character above box 2; the child had 40.8–42.8 % counted, its
// known characters all ended in box 5 and the unknown ones all in box 1 or 2. (With each
// moved-up character asked only once more, 5 of 30 seeds left an unknown character in box 3 or
// 4.) In the real window, a minute of random clicks on the real sound engine counted 3 of 117
// clicks (tst_listeninggamewindow, which prints it).
#include "data/family.h"
#include "data/historyfile.h"
#include "data/wavefile.h"
#include "game/listeninggame.h"
#include "game/listeninggamewindow.h"
#include "support/programfolder.h"

#include <QRandomGenerator>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

int lengthOf(const QString &path)
{
    const Sound sound = WaveFile::read(path);
    return sound.isEmpty() ? 0 : int(sound.frames() * 1000 / sound.format.rate);
}

// What the window does between clicks, in milliseconds.
struct Timing
{
    int voice = 0;    // a character's recording (the starter recordings' mean)
    int happy = 0;    // the right card's sound
    int gentle = 0;   // the wrong card's sound
    int again = 2000; // from the end screen to the "again" button
};

// A player: given the question and what it has tried, when (ms after `now`) it clicks which card.
struct Click
{
    int after;
    int card;
};
using Player = std::function<Click(const ListeningGame::Question &, const QStringList &tried, bool heard)>;

// Plays with the window's timing on the simulated clock `now` for `minutes`.
void play(ListeningGame &game, QDateTime &now, int minutes, const Timing &t, const Player &player)
{
    const QDateTime end = now.addSecs(minutes * 60);
    game.startRound();
    now = now.addMSecs(ListeningGameWindow::FirstQuestionDelay);
    while (now < end) {
        if (game.roundOver()) {
            now = now.addMSecs(t.again + ListeningGameWindow::FirstQuestionDelay);
            game.startRound();
        }
        const ListeningGame::Question q = game.nextQuestion();
        QDateTime heardAt = now.addMSecs(t.voice); // the question's sound ends
        QStringList tried;
        bool heard = false;
        for (;;) {
            const Click click = player(q, tried, heard);
            const QDateTime at = now.addMSecs(click.after);
            if (!heard && heardAt <= at) {
                now = heardAt;
                game.heard();
                heard = true;
            }
            now = at;
            const QString card = q.cards.at(click.card);
            const ListeningGame::Choice choice = game.choose(card);
            if (choice == ListeningGame::Choice::Wrong) {
                tried << card;
                // The question's sound was cut off: gentle, the wrong card's voice and the
                // question once more, heard at their end.
                if (!heard)
                    heardAt = now.addMSecs(t.gentle + 2 * t.voice);
            } else if (choice == ListeningGame::Choice::Right) {
                // Cheer, the character again, the pause, then the next question. A clicker
                // clicks on in between: those clicks reach the rules too.
                const QDateTime next = now.addMSecs(t.happy + t.voice + ListeningGameWindow::NextQuestionDelay);
                while (true) {
                    const Click more = player(q, {q.answer}, true);
                    if (more.after < 0 || now.addMSecs(more.after) >= next)
                        break;
                    now = now.addMSecs(more.after);
                    game.choose(q.cards.at(more.card));
                }
                now = next;
                break;
            }
        }
    }
}

}

class TestSimulatedPlay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void randomClickerLeavesNoMark();
    void childWhoKnowsHalfIsToldApart();

private:
    Timing m_timing;
};

void TestSimulatedPlay::initTestCase()
{
    const QString data = QString::fromUtf8(TOLVANI_DATA_DIR);
    m_timing.happy = lengthOf(data + u"/sound/game/happy.wav"_s);
    m_timing.gentle = lengthOf(data + u"/sound/game/gentle.wav"_s);
    int total = 0;
    const QStringList starters
            = {u"一"_s, u"二"_s, u"三"_s, u"人"_s, u"口"_s, u"手"_s, u"大"_s, u"小"_s, u"山"_s, u"水"_s};
    for (const QString &c : starters)
        total += lengthOf(data + u"/sound/"_s + c + u".wav"_s);
    m_timing.voice = total / int(starters.size());
    QVERIFY2(m_timing.happy > 0 && m_timing.gentle > 0 && m_timing.voice > 0, "the shipped sounds cannot be read");
    qInfo("timing: a character %d ms, happy %d ms, gentle %d ms, next question after %d ms", m_timing.voice,
          m_timing.happy, m_timing.gentle, ListeningGameWindow::NextQuestionDelay);
}

// A child clicking cards at random, two clicks a second on average (a gap of 150 to 850 ms),
// for ten minutes on one day.
void TestSimulatedPlay::randomClickerLeavesNoMark()
{
    ProgramFolder folder;
    const QStringList chars = ProgramFolder::characters(10);
    QVERIFY(folder.writeGameList(chars, chars));
    QRandomGenerator random(24), clicker(2024);
    QDateTime now(QDate(2024, 5, 6), QTime(18, 0));
    ListeningGame game(
            chars, Family::memoryPath(1), Family::historyPath(1), [&now] { return now; }, &random);
    play(game, now, 10, m_timing, [&clicker](const ListeningGame::Question &, const QStringList &, bool) {
        return Click{150 + int(clicker.bounded(700)), int(clicker.bounded(ListeningGame::CardCount))};
    });

    int highest = 0;
    for (const QString &c : chars)
        highest = std::max(highest, game.memory().value(c).box);
    const double share = double(game.countedAnswers()) / game.clicks();
    qInfo("random clicker, 10 minutes: %d clicks, %d counted as answers (%.1f %%), highest box %d", game.clicks(),
          game.countedAnswers(), 100 * share, highest);
    QVERIFY2(highest <= 2, "a random clicker moved a character above box 2");
    QVERIFY2(share < 0.25, "a quarter or more of the random clicks counted as answers");
    QCOMPARE(HistoryFile::read(Family::historyPath(1)).answers.size(), game.countedAnswers());
}

// A child who knows 5 of 10 characters listens to the end, thinks for 0.8 to 2.5 s and clicks
// the right card when it knows it, a card at random among those left when not; ten minutes a
// day for fifteen days.
void TestSimulatedPlay::childWhoKnowsHalfIsToldApart()
{
    ProgramFolder folder;
    const QStringList chars = ProgramFolder::characters(10);
    QVERIFY(folder.writeGameList(chars, chars));
    const QStringList known = chars.mid(0, 5);
    QRandomGenerator random(15), child(510);
    int clicks = 0, counted = 0;
    for (int day = 0; day < 15; ++day) {
        QDateTime now(QDate(2024, 5, 6).addDays(day), QTime(18, 0));
        ListeningGame game(
                chars, Family::memoryPath(1), Family::historyPath(1), [&now] { return now; }, &random);
        QCOMPARE(game.memoryProblem(), QString());
        play(game, now, 10, m_timing,
             [&](const ListeningGame::Question &q, const QStringList &tried, bool heard) -> Click {
                 if (tried.contains(q.answer))
                     return {-1, 0}; // waits for the next question
                 // It waits for the sound to end (the question's, or the one after a wrong card).
                 const int wait
                         = (heard ? 0 : (tried.isEmpty() ? m_timing.voice : m_timing.gentle + 2 * m_timing.voice)) + 800
                         + int(child.bounded(1700));
                 if (known.contains(q.answer))
                     return {wait, int(q.cards.indexOf(q.answer))};
                 QList<int> left;
                 for (int i = 0; i < q.cards.size(); ++i)
                     if (!tried.contains(q.cards[i]))
                         left << i;
                 return {wait, left.at(child.bounded(int(left.size())))};
             });
        clicks += game.clicks();
        counted += game.countedAnswers();
    }
    const MemoryFile::Table memory = MemoryFile::load(Family::memoryPath(1), QDateTime()).table;
    QStringList boxes;
    for (const QString &c : chars)
        boxes << u"%1:%2"_s.arg(known.contains(c) ? u"known"_s : u"unknown"_s).arg(memory.value(c).box);
    qInfo("child who knows 5 of 10, 15 days of 10 minutes: %d clicks, %d counted (%.1f %%); boxes %s", clicks, counted,
          100.0 * counted / clicks, qPrintable(boxes.join(u' ')));
    for (const QString &c : chars) {
        const int box = memory.value(c).box;
        if (known.contains(c))
            QVERIFY2(box >= 4, qPrintable(u"known %1 ends in box %2"_s.arg(c).arg(box)));
        else
            QVERIFY2(box <= 2, qPrintable(u"unknown %1 ends in box %2"_s.arg(c).arg(box)));
    }
}

QTEST_GUILESS_MAIN(TestSimulatedPlay)
#include "tst_simulatedplay.moc"
