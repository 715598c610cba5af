/*
 * Tests ListeningGameWindow on a fresh program folder, usually with a fake audio device whose
 * SoundDevice log collects every entry. played() turns that log into the base names of the files
 * opened, in order: the question, the answer sounds, card voices and words. open writes the list,
 * makes a game on the real time of day moved onto the test's date, and shows the window. The tests
 * click cards and buttons, wait with QTRY for the sounds and the game's heard state, and check
 * card states, star rows, labels, the writing view and the end screen. The tracing tests catch the
 * 写一写 window through ModalWatcher, and two tests drop the fake to play on the real engine.
 */
#include "audio/sounddevice.h"
#include "audio/syntheticvoice.h"
#include "data/characterpictures.h"
#include "data/family.h"
#include "data/readingchoices.h"
#include "data/soundlibrary.h"
#include "data/voices.h"
#include "data/wavefile.h"
#include "game/gamecard.h"
#include "game/holdbutton.h"
#include "game/listeninggame.h"
#include "game/listeninggamewindow.h"
#include "game/starrow.h"
#include "support/fakeaudioengine.h"
#include "support/fakeeventsounds.h"
#include "support/modalwatcher.h"
#include "support/ownstrokes.h"
#include "support/programfolder.h"
#include "tracing/tracingboard.h"
#include "tracing/tracinggamewindow.h"
#include "widgets/mmcontrol.h"
#include "widgets/strokeview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QDate today(2024, 5, 6);
using Mark = ListeningGame::Mark;

// Counts pixels that are mostly opaque (alpha above 128) and clearly coloured (HSV saturation
// above 60), so white, grey and transparent pixels add nothing.
int colouredPixels(const QImage &image)
{
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            coloured += image.pixelColor(x, y).alpha() > 128 && image.pixelColor(x, y).hsvSaturation() > 60;
    return coloured;
}

}

class TestListeningGameWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void looks();
    void firstQuestionIsSpokenAndCanBeHeardAgain();
    void devicesStayReadyWhileTheChildThinks();
    void rightCardLightsCheersAndMovesOn();
    void foundCharacterIsFollowedByItsWord();
    void wrongCardDimsSpeaksItselfThenTheQuestion();
    void answerSoundsAreTheServersEventSounds_data();
    void answerSoundsAreTheServersEventSounds();
    void pinyinShowsUnderTheRightCard_data();
    void pinyinShowsUnderTheRightCard();
    void questionIsSaidAgainWhenNobodyClicks();
    void rightCardGlowsAfterTwoMisses();
    void idleRoundEndsWithWhatWasFound();
    void roundEndsWithStarsAgainAndClose();
    void parentViewOpensOnlyAfterAHold();
    void escapeEndsTheGame();
    void playsOnTheRealEngine();
    void questionTakesTurnsBetweenVoices();
    void randomClicksAreNotAnswers();
    void foundCharacterWritesItself_data();
    void foundCharacterWritesItself();
    void pencilOpensTracingWithTheRound_data();
    void pencilOpensTracingWithTheRound();
    void tracingSoundsAreTheServersEventSounds();
    void tracingGoesIntoThePlayersHistory();

private:
    // A game on `count` recorded characters and its window, shown; the media control's log
    // collects the files played.
    void open(int count) { open(ProgramFolder::characters(count)); }
    void open(const QStringList &characters);
    int answerIndex() const;
    QStringList played() const;
    void clickCard(int index) { QTest::mouseClick(m_window->card(index), Qt::LeftButton); }
    void waitForQuestion(int playsBefore);
    void playRound(bool missFirst);

    std::unique_ptr<ProgramFolder> m_fixture;
    std::optional<FakeDeviceScope> m_fake;
    QRandomGenerator m_random;
    QStringList m_log;
    std::unique_ptr<ListeningGame> m_game;
    std::unique_ptr<ListeningGameWindow> m_window;
};

void TestListeningGameWindow::init()
{
    m_fixture = std::make_unique<ProgramFolder>();
    QVERIFY(m_fixture->addGameSounds());
    m_random.seed(7);
    m_fake.emplace();
    m_log.clear();
    // Every log entry of every SoundDevice goes into m_log, which played() reads.
    SoundDevice::setLogForTesting([this](const QString &entry) { m_log << entry; });
}

void TestListeningGameWindow::cleanup()
{
    // The window goes before the game it was built on, and the log hook is cleared before the fake
    // device and the folder go.
    m_window.reset();
    m_game.reset();
    SoundDevice::setLogForTesting({});
    m_fake.reset();
    m_fixture.reset();
}

void TestListeningGameWindow::open(const QStringList &characters)
{
    QVERIFY(m_fixture->writeGameList(characters, characters));
    // The real clock, on the test's day.
    m_game = std::make_unique<ListeningGame>(
            characters, MemoryFile::path(), Family::historyPath(1),
            [] {
                const QDateTime now = QDateTime::currentDateTime();
                // The real time of day, moved onto today: timers run at real speed while the
                // memory's dates fall on the test's day.
                return now.addDays(now.date().daysTo(today));
            },
            &m_random);
    m_window = std::make_unique<ListeningGameWindow>(*m_game, nullptr);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

int TestListeningGameWindow::answerIndex() const
{
    // Returns -1 while no card shows the question's answer, as between questions.
    for (int i = 0; i < ListeningGame::CardCount; ++i)
        if (m_window->card(i)->text() == m_game->question().answer)
            return i;
    return -1;
}

QStringList TestListeningGameWindow::played() const
{
    QStringList files;
    // A file counts as played only when its FileName= entry (9 characters, cut by mid) is followed
    // by Command=open. completeBaseName drops only the last suffix, so a word file keeps its
    // ".word".
    for (int i = 0; i + 1 < m_log.size(); ++i)
        if (m_log[i].startsWith(u"FileName="_s) && m_log[i + 1] == u"Command=open"_s)
            files << QFileInfo(m_log[i].mid(9)).completeBaseName();
    return files;
}

void TestListeningGameWindow::waitForQuestion(int playsBefore)
{
    // Waits for one more play than playsBefore, which must be the question's answer. It then waits
    // for the game to mark the question heard, since clicks before that do not count.
    QTRY_VERIFY2(played().size() > playsBefore, "no question was spoken");
    QCOMPARE(played().at(playsBefore), m_game->question().answer);
    QVERIFY(answerIndex() >= 0);
    QTRY_VERIFY2(m_game->questionHeard(), "the question's sound did not end");
}

void TestListeningGameWindow::looks()
{
    open(6);
    QCOMPARE(m_window->windowTitle(), u"Tolvani——听音找字"_s);
    // Equal minimum and maximum sizes make the window a fixed size.
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    QVERIFY(!m_window->windowIcon().isNull());
    QTRY_VERIFY(!m_window->card(0)->text().isEmpty());
    for (int i = 0; i < ListeningGame::CardCount; ++i) {
        const GameCard *card = m_window->card(i);
        QVERIFY2(card->width() >= 140 && card->height() >= 140, "a card is smaller than 140 pixels");
        QCOMPARE(card->palette().color(QPalette::Window), QColor(0, 128, 0));
        QCOMPARE(card->palette().color(QPalette::WindowText), QColor(255, 255, 255));
        QVERIFY(m_window->rect().contains(card->geometry()));
        for (int j = 0; j < i; ++j)
            QVERIFY2(!card->geometry().intersects(m_window->card(j)->geometry()), "cards overlap");
    }
    QVERIFY(m_window->listenButton()->text().isEmpty());
    QVERIFY(!m_window->listenButton()->icon().isNull());
    QVERIFY(m_window->listenButton()->width() >= 100);
    QCOMPARE(m_window->starRow()->marks(), QList<Mark>(6, Mark::Open));
    QVERIFY2(m_window->findChildren<MMControl *>().isEmpty(), "a media control on the game");
    // The game has no MMControl widget, yet a SoundDevice child named MMControl1 is the window's
    // MMControl1 member.
    QCOMPARE(m_window->findChild<SoundDevice *>(u"MMControl1"_s), m_window->MMControl1);
}

void TestListeningGameWindow::firstQuestionIsSpokenAndCanBeHeardAgain()
{
    open(5);
    waitForQuestion(0);
    QCOMPARE(played().size(), 1);
    // The device closes after the question. A click on the listen button plays the same file
    // again.
    QTRY_VERIFY(m_log.endsWith(u"Command=close"_s));
    QTest::mouseClick(m_window->listenButton(), Qt::LeftButton);
    QTRY_COMPARE(played(), QStringList(2, m_game->question().answer));
}

// The game's sounds answer a click on devices kept ready however long the child thinks (a device
// opened anew at the click is late), and with the steady response, which stays whole.
void TestListeningGameWindow::devicesStayReadyWhileTheChildThinks()
{
    open(5);
    QCOMPARE(m_fake->device->response, AudioEngine::Response::Steady);
    waitForQuestion(0);
    // The wait starts once the device is closed, so the preparations counted below come from
    // keeping it ready, not from the question.
    QTRY_COMPARE(m_window->MMControl1->mode(), SoundDevice::Mode::NotOpen);
    const SoundFormat happy = WaveFile::read(SoundLibrary::gamePath(u"happy"_s)).format;
    const SoundFormat voice = WaveFile::read(SoundLibrary::characterPath(m_game->question().answer)).format;
    for (int turn = 0; turn < 2; ++turn) { // twice: the child thinks longer than one device's hold
        m_fake->device->prepared.clear();
        // Within two KeepReadyIntervals, the happy sound's format and the answer voice's format
        // are each prepared again. The loop checks this twice, for a child who thinks longer than
        // one hold.
        QTRY_VERIFY_WITH_TIMEOUT(m_fake->device->prepared.size() >= 2, ListeningGameWindow::KeepReadyInterval * 2);
        QVERIFY(m_fake->device->prepared.contains(happy));
        QVERIFY(m_fake->device->prepared.contains(voice));
    }
    m_window->close();
    m_fake->device->prepared.clear();
    // Waiting longer than one interval after the close must prepare nothing.
    QTest::qWait(ListeningGameWindow::KeepReadyInterval + 500);
    QVERIFY2(m_fake->device->prepared.isEmpty(), "a closed game still keeps its devices ready");
}

void TestListeningGameWindow::rightCardLightsCheersAndMovesOn()
{
    open(5);
    waitForQuestion(0);
    const QString first = m_game->question().answer;
    const int right = answerIndex();
    clickCard(right);
    // The card lights and the star is marked at the click, before any sound.
    QCOMPARE(m_window->card(right)->state(), GameCard::State::Lit);
    QCOMPARE(m_window->starRow()->marks().first(), Mark::RightFirstTry);
    // After the question come the happy sound and the found character once more.
    QTRY_COMPARE(played().mid(1, 2), (QStringList{u"happy"_s, first}));
    // Clicks while the next question is on its way change nothing.
    clickCard((right + 1) % 4);
    QCOMPARE(m_window->card((right + 1) % 4)->state(), GameCard::State::Plain);
    QCOMPARE(m_game->memory().value(first).missed, 0);
    // The next question is the fourth play: question, happy, the character, then the new question.
    waitForQuestion(3);
    QVERIFY(m_game->question().answer != first);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(m_window->card(i)->state(), GameCard::State::Plain);
    QVERIFY(QFile::exists(MemoryFile::path()));
}

// A character whose example word the parent recorded is followed by the word (小猫 after 猫).
void TestListeningGameWindow::foundCharacterIsFollowedByItsWord()
{
    const QStringList characters = ProgramFolder::characters(5);
    for (const QString &character : characters)
        QVERIFY(TestSounds::writeShorts(SoundLibrary::wordPath(character), 22050, 1, TestSounds::tone(441)));
    open(characters);
    waitForQuestion(0);
    const QString first = m_game->question().answer;
    clickCard(answerIndex());
    QTRY_COMPARE(played().mid(1, 3), (QStringList{u"happy"_s, first, first + u".word"_s}));
}

// With two voices the question is asked in the first, then heard again in the second.
void TestListeningGameWindow::questionTakesTurnsBetweenVoices()
{
    // The turns are reset, so the first ask uses the first voice and the listen button the second
    // (the ".v2" file).
    Voices::resetTurnsForTesting();
    const QStringList characters = ProgramFolder::characters(5);
    QVERIFY(m_fixture->writeGameList(characters, characters));
    for (const QString &character : characters)
        QVERIFY(TestSounds::writeShorts(Voices::path(character, 2), 22050, 1, TestSounds::tone(441)));
    open(characters);
    waitForQuestion(0);
    const QString answer = m_game->question().answer;
    QTest::mouseClick(m_window->listenButton(), Qt::LeftButton);
    QTRY_COMPARE(played(), (QStringList{answer, answer + u".v2"_s}));
}

void TestListeningGameWindow::wrongCardDimsSpeaksItselfThenTheQuestion()
{
    open(5);
    waitForQuestion(0);
    const QString answer = m_game->question().answer;
    const int wrong = (answerIndex() + 1) % 4;
    const QString wrongCharacter = m_window->card(wrong)->text();
    clickCard(wrong);
    QCOMPARE(m_window->card(wrong)->state(), GameCard::State::Dimmed);
    // The wrong card plays gentle, then its own character, then the question again.
    QTRY_COMPARE(played().mid(1), (QStringList{u"gentle"_s, wrongCharacter, answer}));
    // The dimmed card is done with; the question counts as missed once.
    clickCard(wrong);
    QTest::mouseClick(m_window->listenButton(), Qt::LeftButton);
    QTRY_COMPARE(played().mid(4), QStringList{answer});
    clickCard(answerIndex());
    QCOMPARE(m_window->starRow()->marks().first(), Mark::RightAfterMiss);
    QCOMPARE(m_game->memory().value(answer).missed, 1);
    // One miss sends the answer to box 1.
    QCOMPARE(m_game->memory().value(answer).box, 1);
}

void TestListeningGameWindow::answerSoundsAreTheServersEventSounds_data()
{
    QTest::addColumn<bool>("right");
    QTest::newRow("right card") << true;
    QTest::newRow("wrong card") << false;
}

// The answer's sound starts at the click, from the sound server; the card's voice follows through
// the media control when it has run its length.
void TestListeningGameWindow::answerSoundsAreTheServersEventSounds()
{
    QFETCH(bool, right);
    FakeEventSoundsScope events;
    open(5);
    // Both answer sounds are prepared on the sound server when the window opens.
    QCOMPARE(events.server->prepared, (QStringList{u"happy"_s, u"gentle"_s}));
    waitForQuestion(0);
    const int index = right ? answerIndex() : (answerIndex() + 1) % 4;
    const QString character = m_window->card(index)->text();
    QElapsedTimer clock;
    clock.start();
    clickCard(index);
    QCOMPARE(events.server->played, QStringList{right ? u"happy"_s : u"gentle"_s});
    QTRY_VERIFY(played().size() >= 2);
    // The card's voice waits for the server sound's whole length, with 20 ms leeway for timer
    // jitter.
    QVERIFY2(clock.elapsed() >= events.server->length.count() - 20, "the voice came before the answer's sound ended");
    QCOMPARE(played().at(1), character);
    // The answer sounds go through the server only, never through the media control.
    QVERIFY(!played().contains(u"happy"_s) && !played().contains(u"gentle"_s));
    // A close cuts the server's sound off too.
    const int stops = events.server->stops;
    m_window->close();
    // Closing the window stops the server's sound.
    QVERIFY(events.server->stops > stops);
}

void TestListeningGameWindow::pinyinShowsUnderTheRightCard_data()
{
    QTest::addColumn<QStringList>("characters");
    QTest::addColumn<QStringList>("readings");
    QTest::addColumn<QStringList>("choices"); // "只 zhǐ": the parent's reading of a character
    QTest::newRow("characters") << QStringList{u"一"_s, u"二"_s, u"三"_s, u"四"_s}
                                << QStringList{u"yī"_s, u"èr"_s, u"sān"_s, u"sì"_s} << QStringList();
    QTest::newRow("letters, which have none")
            << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s} << QStringList(4) << QStringList();
    // The reading the parent chose, and a picture where the character names a thing.
    QTest::newRow("chosen readings and pictures")
            << QStringList{u"只"_s, u"水"_s, u"马"_s, u"了"_s} << QStringList{u"zhǐ"_s, u"shuǐ"_s, u"mǎ"_s, u"liǎo"_s}
            << QStringList{u"只 zhǐ"_s, u"了 liǎo"_s};
}

void TestListeningGameWindow::pinyinShowsUnderTheRightCard()
{
    QFETCH(QStringList, characters);
    QFETCH(QStringList, readings);
    QFETCH(QStringList, choices);
    open(characters);
    QMap<QChar, QString> chosen;
    // A choice like "只 zhǐ" holds the character at 0 and the reading from 2, after the space.
    for (const QString &choice : choices)
        chosen.insert(choice.at(0), choice.mid(2));
    // An empty string from choose means the chosen readings were stored.
    QCOMPARE(ReadingChoices::choose(chosen), QString());
    waitForQuestion(0);
    const QLabel *pinyin = m_window->pinyinLabel();
    QVERIFY(!pinyin->isVisible());
    const QString answer = m_game->question().answer;
    const int right = answerIndex();
    clickCard((right + 1) % 4);
    QVERIFY2(!pinyin->isVisible(), "a wrong card shows the pinyin");
    // Four plays: the question, gentle, the wrong card's character, and the question again.
    QTRY_COMPARE(played().size(), 4);

    clickCard(right);
    // Letters have empty readings, so for them the label stays hidden.
    const QString reading = readings.at(characters.indexOf(answer));
    QCOMPARE(pinyin->isVisible(), !reading.isEmpty());
    if (!reading.isEmpty()) {
        QCOMPARE(pinyin->text(), reading);
        const QRect card = m_window->card(right)->geometry();
        QCOMPARE(pinyin->geometry().center().x(), card.center().x());
        QVERIFY(pinyin->y() > card.bottom());
        QVERIFY(m_window->rect().contains(pinyin->geometry()));
    }
    // The picture, in colour, under the pinyin and at least a third of the card's height.
    const QLabel *picture = m_window->pictureLabel();
    QCOMPARE(picture->isVisible(), !CharacterPictures::of(answer).isEmpty());
    if (picture->isVisible()) {
        const QRect card = m_window->card(right)->geometry();
        QVERIFY(picture->height() * 3 >= card.height());
        QVERIFY(picture->y() > card.bottom());
        QVERIFY2(!picture->geometry().intersects(pinyin->geometry()), "the picture in the pinyin line");
        QVERIFY(qAbs(picture->geometry().center().x() - card.center().x()) <= 1);
        QVERIFY(m_window->rect().contains(picture->geometry()));
        // At least one pixel in twenty must be coloured for the picture to pass as in colour.
        QVERIFY2(colouredPixels(picture->pixmap().toImage()) * 20 >= picture->width() * picture->height(),
                 "the picture is not in colour");
    }
    // The next question is play 6, after happy (4) and the found character (5).
    waitForQuestion(6);
    QVERIFY2(!pinyin->isVisible(), "the pinyin stays for the next question");
    QVERIFY(!picture->isVisible());
}

// With no click the question is said again, after a while, three times at most.
void TestListeningGameWindow::questionIsSaidAgainWhenNobodyClicks()
{
    open(5);
    // A short wait before saying the question again, and a wait long enough that the round does
    // not end idle during the test.
    m_window->setWaits(300, 600000);
    waitForQuestion(0);
    const QString answer = m_game->question().answer;
    // The question plays 1 + MostAskedAgain times in all. 1.2 s more, four re-ask waits, adds
    // none.
    QTRY_COMPARE(played(), QStringList(1 + ListeningGameWindow::MostAskedAgain, answer));
    QTest::qWait(1200);
    QCOMPARE(played().size(), 1 + ListeningGameWindow::MostAskedAgain);
}

// Two wrong cards and the right one glows; the others stay dimmed.
void TestListeningGameWindow::rightCardGlowsAfterTwoMisses()
{
    open(5);
    waitForQuestion(0);
    const int right = answerIndex();
    clickCard((right + 1) % 4);
    QCOMPARE(m_window->card(right)->state(), GameCard::State::Plain);
    // Waits until the first miss's sounds are done: question, gentle, character, question.
    QTRY_COMPARE(played().size(), 4);
    clickCard((right + 2) % 4);
    QCOMPARE(m_window->card(right)->state(), GameCard::State::Glowing);
    QVERIFY(m_window->card(right)->palette().color(QPalette::Window)
            != m_window->card((right + 3) % 4)->palette().color(QPalette::Window));
    // It pulses: its border swells and fades, as drawn.
    GameCard *glowing = m_window->card(right);
    const QPoint inBorder(6, glowing->height() / 2); // inside the widest border, outside the thinnest
    // The glow is caught near its peak and near its low, each within two pulses. The border pixel
    // must differ between the two grabs.
    QTRY_VERIFY_WITH_TIMEOUT(glowing->glow() > 0.9, 2 * GameCard::PulseMilliseconds);
    const QColor strong = glowing->grab().toImage().pixelColor(inBorder);
    QTRY_VERIFY_WITH_TIMEOUT(glowing->glow() < 0.1, 2 * GameCard::PulseMilliseconds);
    const QColor weak = glowing->grab().toImage().pixelColor(inBorder);
    QVERIFY2(strong != weak, qPrintable(strong.name() + u" "_s + weak.name()));
    clickCard(right);
    QCOMPARE(m_window->card(right)->state(), GameCard::State::Lit);
    // Lighting the card stops its pulse at zero.
    QCOMPARE(glowing->glow(), 0.0);
}

// Nobody touches the game: the round ends on the end screen, with the pictures of what was found.
void TestListeningGameWindow::idleRoundEndsWithWhatWasFound()
{
    open(QStringList{u"水"_s, u"火"_s, u"山"_s, u"月"_s, u"日"_s});
    m_window->setWaits(600000, 1500);
    waitForQuestion(0);
    clickCard(answerIndex());
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isAtEnd(), 10000);
    const QList<Mark> marks = m_window->endStarRow()->marks();
    // The end star row keeps the one answer found and leaves at least one question open.
    QCOMPARE(marks.first(), Mark::RightFirstTry);
    QVERIFY(marks.count(Mark::Open) >= 1);
    const QPixmap found = m_window->foundPicturesLabel()->pixmap();
    QVERIFY(!found.isNull());
    // The found pictures make a strip at least 50 pixels tall and narrower than twice its height,
    // with some colour in it.
    QVERIFY(found.height() >= 50 && found.width() < 2 * found.height());
    QVERIFY(colouredPixels(found.toImage()) > 0);
    QVERIFY(m_window->foundPicturesLabel()->isVisible());
}

void TestListeningGameWindow::playRound(bool missFirst)
{
    for (int q = 0; q < m_game->roundLength(); ++q) {
        // Waits until the question is ready: its answer is on a plain card, its mark is still open
        // and it has been heard. A click sooner could be ignored or not counted.
        QTRY_VERIFY(!m_game->question().answer.isEmpty() && answerIndex() >= 0
                    && m_window->card(answerIndex())->state() == GameCard::State::Plain
                    && m_game->marks().at(q) == Mark::Open && m_game->questionHeard());
        // Only the first question is missed, on the card after the answer's.
        if (missFirst && q == 0)
            clickCard((answerIndex() + 1) % 4);
        clickCard(answerIndex());
    }
}

void TestListeningGameWindow::roundEndsWithStarsAgainAndClose()
{
    open(4);
    playRound(true);
    QTRY_VERIFY(m_window->isAtEnd());
    QCOMPARE(m_window->endStarRow()->marks(),
             (QList<Mark>{Mark::RightAfterMiss, Mark::RightFirstTry, Mark::RightFirstTry, Mark::RightFirstTry}));
    QVERIFY(!m_window->againButton()->icon().isNull() && m_window->againButton()->text().isEmpty());
    QVERIFY(!m_window->closeButton()->icon().isNull() && m_window->closeButton()->text().isEmpty());
    QVERIFY(m_window->againButton()->width() >= 100 && m_window->closeButton()->width() >= 100);

    QTest::mouseClick(m_window->againButton(), Qt::LeftButton);
    QVERIFY(!m_window->isAtEnd());
    QCOMPARE(m_window->starRow()->marks(), QList<Mark>(4, Mark::Open));
    playRound(false);
    QTRY_VERIFY(m_window->isAtEnd());
    QCOMPARE(m_game->stars(), 4);
    // Found: rounds on one day moved characters up a box each round.
    for (const QString &c : m_game->recorded())
        QVERIFY2(m_game->memory().value(c).box <= 2, qPrintable(c));

    QTest::mouseClick(m_window->closeButton(), Qt::LeftButton);
    QVERIFY(!m_window->isVisible());
}

void TestListeningGameWindow::parentViewOpensOnlyAfterAHold()
{
    open(4);
    playRound(false);
    QTRY_VERIFY(m_window->isAtEnd());
    HoldButton *gate = m_window->parentButton();
    QVERIFY(gate->isVisible());
    // The game asks the shell for the parent's view (tst_shell has the view it opens).
    QSignalSpy asked(m_window.get(), &ListeningGameWindow::progressRequested);

    // Clicks, however many, do not ask for it.
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(gate, Qt::LeftButton);
    // Clicks start no hold, however many there are.
    QVERIFY(!gate->isHolding());
    QCOMPARE(asked.count(), 0);

    QElapsedTimer held;
    held.start();
    // Pressed without release: the hold begins, the request comes within ten seconds, and the game
    // window stays open.
    QTest::mousePress(gate, Qt::LeftButton);
    QVERIFY(gate->isHolding());
    QTRY_COMPARE_WITH_TIMEOUT(asked.count(), 1, 10000);
    qInfo("the parent's view was asked for after %lld ms of holding", held.elapsed());
    QVERIFY(m_window->isVisible());
}

void TestListeningGameWindow::escapeEndsTheGame()
{
    open(4);
    waitForQuestion(0);
    // Escape hides the window and closes the device, the last log entry.
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QVERIFY(!m_window->isVisible());
    QTRY_VERIFY(m_log.endsWith(u"Command=close"_s));
}

// The SDL engine on its dummy driver: the sounds take their real time.
void TestListeningGameWindow::playsOnTheRealEngine()
{
    // Without the fake scope, the SDL engine plays, at real speed.
    m_fake.reset();
    open(4);
    waitForQuestion(0);
    playRound(true);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isAtEnd(), 20000);
    // One miss in a four-question round leaves three stars. The saved file must equal the game's
    // memory.
    QCOMPARE(m_game->stars(), 3);
    QCOMPARE(MemoryFile::load(MemoryFile::path(), QDateTime::currentDateTime()).table, m_game->memory());
}

// Found: random clicking in the game counted as answers. A minute of clicks on random cards,
// two a second on average, on the real engine: fewer than one in four count.
void TestListeningGameWindow::randomClicksAreNotAnswers()
{
    m_fake.reset();
    open(ProgramFolder::characters(6));
    // A fixed seed makes the clicks repeat. Gaps of 150 to 849 ms average about half a second,
    // which gives two clicks a second.
    QRandomGenerator clicker(60);
    QElapsedTimer playing;
    playing.start();
    QTimer click;
    click.setSingleShot(true);
    connect(&click, &QTimer::timeout, this, [&] {
        // On the end screen the timer presses the again button, so the minute keeps playing
        // rounds.
        if (m_window->isAtEnd())
            QTest::mouseClick(m_window->againButton(), Qt::LeftButton);
        else
            clickCard(int(clicker.bounded(ListeningGame::CardCount)));
        click.start(150 + int(clicker.bounded(700)));
    });
    click.start(300);
    // The event loop runs for a minute of clicking, with 90 s allowed.
    QTRY_VERIFY_WITH_TIMEOUT(playing.elapsed() >= 60000, 90000);
    click.stop();
    int highest = 0;
    for (const QString &c : m_game->recorded())
        highest = std::max(highest, m_game->memory().value(c).box);
    qInfo("a minute of random clicks: %d clicks, %d counted, highest box %d", m_game->clicks(),
          m_game->countedAnswers(), highest);
    QVERIFY(m_game->clicks() > 60);
    QVERIFY2(m_game->countedAnswers() * 4 < m_game->clicks(), "a quarter or more of random clicks counted");
    // The counted clicks may raise no character above box 2.
    QVERIFY(highest <= 2);
}

// After a right answer the found character writes itself, then is spoken once more, then the
// next question comes; a tap on it skips to the next question at once, unspoken.
void TestListeningGameWindow::foundCharacterWritesItself_data()
{
    QTest::addColumn<bool>("tap");
    QTest::newRow("written to the end") << false;
    QTest::newRow("tapped") << true;
}

void TestListeningGameWindow::foundCharacterWritesItself()
{
    QFETCH(bool, tap);
    const QStringList characters{u"水"_s, u"火"_s, u"山"_s, u"日"_s};
    // Stroke data for all four characters, each a single stroke.
    const OwnStrokes strokes(characters, 4);

    open(characters);
    qint64 now = 0;
    StrokeView *writing = m_window->writingView();
    // The writing view reads the test's clock, so its animation moves only when now does.
    writing->setClock([&now] { return now; });
    QTRY_VERIFY(answerIndex() >= 0 && played().size() == 1);
    const QString answer = m_game->question().answer;
    clickCard(answerIndex());
    QTRY_VERIFY2(writing->isVisible() && writing->isAnimating(), "the found character writes itself");
    QCOMPARE(writing->character().strokeCount(), 1);
    // So far: the question, happy, and the found character.
    QCOMPARE(played(), (QStringList{answer, u"happy"_s, answer}));
    // Its picture beside it, uncovered, inside the window.
    const QLabel *picture = m_window->pictureLabel();
    QVERIFY(picture->isVisible());
    // The picture sits beside the writing, not under it.
    QVERIFY(!picture->geometry().intersects(writing->geometry()));
    QVERIFY(m_window->rect().contains(picture->geometry()));
    // It covers no card, nor the pinyin under the found one.
    for (int i = 0; i < ListeningGame::CardCount; ++i)
        QVERIFY2(!writing->geometry().intersects(m_window->card(i)->geometry()), qPrintable(QString::number(i)));
    QVERIFY(!writing->geometry().intersects(m_window->pinyinLabel()->geometry()));
    QVERIFY(m_window->rect().contains(writing->geometry()));

    if (tap) {
        QTest::mouseClick(writing, Qt::LeftButton);
        QVERIFY(!writing->isVisible());
    } else {
        // Moving the clock past the one stroke's length ends the writing, and then the character
        // is spoken once more.
        now += StrokeView::strokeDuration(writing->character().medians[0]);
        QTRY_COMPARE(played(), (QStringList{answer, u"happy"_s, answer, answer}));
        QVERIFY2(writing->shownStrokes() == 1, "the whole character stays while it is spoken");
    }
    // A tap skips that last saying, so the next question is play 4 instead of play 5, and the
    // writing view is hidden either way.
    QTRY_VERIFY(played().size() == (tap ? 4 : 5) && !writing->isVisible());
    // The next question differs from the found one, unless the round is over.
    QVERIFY(m_game->question().answer != answer || m_game->roundOver());
}

// With stroke data the end screen has a pencil that opens 写一写 on the characters of the round
// that have strokes; without it (a build that could not fetch the data) there is no pencil.
void TestListeningGameWindow::pencilOpensTracingWithTheRound_data()
{
    QTest::addColumn<bool>("withStrokes");
    QTest::newRow("stroke data") << true;
    QTest::newRow("no stroke data") << false;
}

void TestListeningGameWindow::pencilOpensTracingWithTheRound()
{
    QFETCH(bool, withStrokes);
    const QStringList characters = ProgramFolder::characters(4);
    // Three of the four characters have strokes, or none do.
    const OwnStrokes strokes(characters, withStrokes ? 3 : 0); // the fourth has no strokes

    open(characters);
    playRound(false);
    QTRY_VERIFY(m_window->isAtEnd());
    QCOMPARE(m_window->pencilButton()->isVisible(), withStrokes);
    // The buttons shown lie in one row centred in the window, with or without the pencil.
    QList<QPushButton *> row{m_window->againButton(), m_window->closeButton()};
    if (withStrokes)
        row << m_window->pencilButton();
    const int rowLeft = row.first()->geometry().left();
    const int rowRight = row.last()->geometry().right();
    // The row's middle lies within a pixel of the window's centre.
    QVERIFY2(qAbs((rowLeft + rowRight) / 2 - m_window->rect().center().x()) <= 1,
             qPrintable(u"the row runs from %1 to %2"_s.arg(rowLeft).arg(rowRight)));
    for (qsizetype i = 1; i < row.size(); ++i)
        QVERIFY(row.at(i)->y() == row.first()->y() && row.at(i)->x() > row.at(i - 1)->geometry().right());
    if (!withStrokes)
        return;
    QVERIFY(!m_window->pencilButton()->icon().isNull() && m_window->pencilButton()->width() >= 100);

    // The watcher hands the tracing window to this callback. It checks the window and closes it so
    // the pencil's click can return, and count() tells how many came.
    ModalWatcher<TracingGameWindow> watcher([&](TracingGameWindow *tracing) {
        QCOMPARE(tracing->windowTitle(), u"Tolvani——写一写"_s);
        QCOMPARE(tracing->board()->character().strokeCount(), 1);
        QVERIFY(tracing->board()->isTracing());
        tracing->close();
    });
    QTest::mouseClick(m_window->pencilButton(), Qt::LeftButton);
    QTRY_COMPARE(watcher.count(), 1);
    QVERIFY(m_window->isVisible());
}

// 写一写's answer sounds are the game's event sounds, played at the end of the child's line: a
// soft one for a miss, a happy one for a stroke taken, then the character in the parent's voice.
void TestListeningGameWindow::tracingSoundsAreTheServersEventSounds()
{
    FakeEventSoundsScope events;
    const QStringList characters = ProgramFolder::characters(4);
    const OwnStrokes strokes(characters, 4);
    open(characters);
    playRound(false);
    QTRY_VERIFY(m_window->isAtEnd());
    events.server->played.clear();
    QStringList heard;
    ModalWatcher<TracingGameWindow> watcher([&](TracingGameWindow *tracing) {
        TracingBoard *board = tracing->board();
        const QTransform toBoard = board->dataToWidget();
        // Each drag maps data points through dataToWidget, in ten steps. After the release it
        // takes the server's latest sound, which is empty when it played none.
        const auto drag = [&](QPointF from, QPointF to) {
            QTest::mousePress(board, Qt::LeftButton, {}, toBoard.map(from).toPoint());
            for (int k = 1; k < 10; ++k)
                QTest::mouseMove(board, toBoard.map(QLineF(from, to).pointAt(k / 10.0)).toPoint());
            QTest::mouseRelease(board, Qt::LeftButton, {}, toBoard.map(to).toPoint());
            heard.append(events.server->played.value(events.server->played.size() - 1));
        };
        const qsizetype voices = played().size();
        drag({900, 380}, {100, 380}); // backwards
        drag({100, 380}, {900, 380}); // the one stroke: the character is written
        // Finishing the stroke also speaks the written character through the media control, one
        // more play.
        QTRY_COMPARE(played().size(), voices + 1);
        QVERIFY(characters.contains(played().last()));
        tracing->close();
    });
    QTest::mouseClick(m_window->pencilButton(), Qt::LeftButton);
    QTRY_COMPARE(watcher.count(), 1);
    // The backwards line plays gentle and the stroke taken plays happy.
    QCOMPARE(heard, (QStringList{u"gentle"_s, u"happy"_s}));
}

QTEST_MAIN(TestListeningGameWindow)
#include "tst_listeninggamewindow.moc"

// What the child writes after the round goes into the history of the child who played it (the
// second here), and moves no character between the boxes: the memory and the answers stay as the
// round left them.
void TestListeningGameWindow::tracingGoesIntoThePlayersHistory()
{
    const QStringList characters = ProgramFolder::characters(4);
    const OwnStrokes strokes(characters, 4);
    QVERIFY(m_fixture->writeGameList(characters, characters));
    // The memory and history paths of child 2, on the real clock.
    m_game = std::make_unique<ListeningGame>(characters, Family::memoryPath(2), Family::historyPath(2),
                                             &QDateTime::currentDateTime, &m_random);
    const Family::Children children{{1, Family::Animal::Cat, u"宝宝"_s}, {2, Family::Animal::Panda, u"小明"_s}};
    // The window is given the second child, whose tracing must go into the history at
    // historyPath(2).
    m_window = std::make_unique<ListeningGameWindow>(*m_game, nullptr, children.at(1));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    playRound(true);
    QTRY_VERIFY(m_window->isAtEnd());

    // Raw bytes, so that any rewrite of the memory file shows, not only a changed table.
    const auto memoryBytes = [] {
        QFile file(Family::memoryPath(2));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray memory = memoryBytes();
    QVERIFY(!memory.isEmpty());
    const MemoryFile::Table boxes = m_game->memory();
    const QList<HistoryFile::Answer> answers = HistoryFile::read(Family::historyPath(2)).answers;
    // Before tracing, the history holds exactly the counted answers.
    QCOMPARE(answers.size(), m_game->countedAnswers());

    ModalWatcher<TracingGameWindow> watcher([&](TracingGameWindow *tracing) {
        TracingBoard *board = tracing->board();
        // One straight line across the board in data coordinates, drawn in twenty moves.
        const QPolygonF line = board->dataToWidget().map(QPolygonF{{100, 380}, {500, 380}, {900, 380}});
        QTest::mousePress(board, Qt::LeftButton, {}, line[0].toPoint());
        for (int k = 1; k <= 20; ++k)
            QTest::mouseMove(board, QLineF(line[0], line[2]).pointAt(k / 20.0).toPoint());
        QTest::mouseRelease(board, Qt::LeftButton, {}, line[2].toPoint());
        QVERIFY2(!board->isTracing(), "the character was not finished");
        tracing->close();
    });
    QTest::mouseClick(m_window->pencilButton(), Qt::LeftButton);
    QTRY_COMPARE(watcher.count(), 1);

    const HistoryFile::ReadResult history = HistoryFile::read(Family::historyPath(2));
    QCOMPARE(history.skipped, 0);
    QCOMPARE(history.tracings.size(), 1);
    QVERIFY2(characters.contains(history.tracings[0].character), qPrintable(history.tracings[0].character));
    QCOMPARE(history.tracings[0].strokes, 1);
    QCOMPARE(history.tracings[0].shown, 0);
    // The tracing was stamped within a minute of now.
    QVERIFY(qAbs(history.tracings[0].at.secsTo(QDateTime::currentDateTime())) < 60);
    // The answers, the memory file's bytes and the boxes stay exactly as the round left them.
    QCOMPARE(history.answers, answers);
    QCOMPARE(memoryBytes(), memory);
    QCOMPARE(m_game->memory(), boxes);
    // No history file appears for child 1.
    QVERIFY2(!QFile::exists(Family::historyPath(1)), "written into another child's history");
}
