#include "audio/sounddevice.h"
#include "audio/syntheticvoice.h"
#include "data/characterpictures.h"
#include "data/family.h"
#include "data/readingchoices.h"
#include "data/soundlibrary.h"
#include "data/voices.h"
#include "data/wavefile.h"
#include "family/childwindows.h"
#include "family/progresswindow.h"
#include "game/gamecard.h"
#include "game/holdbutton.h"
#include "game/listeninggame.h"
#include "game/listeninggamewindow.h"
#include "game/starrow.h"
#include "shell/shell.h"
#include "support/fakeaudioengine.h"
#include "support/fakeeventsounds.h"
#include "support/modalwatcher.h"
#include "support/programfolder.h"
#include "tracing/tracingboard.h"
#include "tracing/tracinggamewindow.h"
#include "widgets/mmcontrol.h"
#include "widgets/strokeview.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QDate today(2024, 5, 6);
using Mark = ListeningGame::Mark;

// The way in from the card board: the shell picks the child and opens the game.
int play(const QStringList &characters, const Family::Children &children)
{
    Shell shell(characters, children, children.first().number, false);
    return shell.playGame(nullptr);
}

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
    void firstQuestionWaitsASecondAfterThePick();
    void roundEndsWithStarsAgainAndClose();
    void parentViewOpensOnlyAfterAHold();
    void escapeEndsTheGame();
    void boardWayInNeedsFourRecordings_data();
    void boardWayInNeedsFourRecordings();
    void playsOnTheRealEngine();
    void parentViewListsWeakestFirst();
    void parentChoosesAReadingInTheParentView();
    void parentViewShowsStrokeOrder_data();
    void parentViewShowsStrokeOrder();
    void parentViewNamesTheVoices();
    void questionTakesTurnsBetweenVoices();
    void parentViewGivesMissingVoices();
    void parentViewShowsTheLastWeeks();
    void parentViewShowsWhatWasWritten();
    void oneChildIsNotAsked();
    void twoChildrenPickTheirPictureAndKeepSeparateMemories();
    void pickerSaysItsQuestionAndEachName();
    void parentAddsRenamesAndRemovesChildren();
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
    SoundDevice::setLogForTesting([this](const QString &entry) { m_log << entry; });
}

void TestListeningGameWindow::cleanup()
{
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
            characters, ProgressFile::path(), Family::historyPath(1),
            [] {
                const QDateTime now = QDateTime::currentDateTime();
                return now.addDays(now.date().daysTo(today));
            },
            &m_random);
    m_window = std::make_unique<ListeningGameWindow>(*m_game, nullptr);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

int TestListeningGameWindow::answerIndex() const
{
    for (int i = 0; i < ListeningGame::CardCount; ++i)
        if (m_window->card(i)->text() == m_game->question().answer)
            return i;
    return -1;
}

QStringList TestListeningGameWindow::played() const
{
    QStringList files;
    for (int i = 0; i + 1 < m_log.size(); ++i)
        if (m_log[i].startsWith(u"FileName="_s) && m_log[i + 1] == u"Command=open"_s)
            files << QFileInfo(m_log[i].mid(9)).completeBaseName();
    return files;
}

void TestListeningGameWindow::waitForQuestion(int playsBefore)
{
    QTRY_VERIFY2(played().size() > playsBefore, "no question was spoken");
    QCOMPARE(played().at(playsBefore), m_game->question().answer);
    QVERIFY(answerIndex() >= 0);
    QTRY_VERIFY2(m_game->questionHeard(), "the question's sound did not end");
}

void TestListeningGameWindow::looks()
{
    open(6);
    QCOMPARE(m_window->windowTitle(), u"Tolvani——听音找字"_s);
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
    QCOMPARE(m_window->findChild<SoundDevice *>(u"MMControl1"_s), m_window->MMControl1);
}

void TestListeningGameWindow::firstQuestionIsSpokenAndCanBeHeardAgain()
{
    open(5);
    waitForQuestion(0);
    QCOMPARE(played().size(), 1);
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
    QTRY_COMPARE(m_window->MMControl1->mode(), SoundDevice::Mode::NotOpen);
    const SoundFormat happy = WaveFile::read(SoundLibrary::gamePath(u"happy"_s)).format;
    const SoundFormat voice = WaveFile::read(SoundLibrary::characterPath(m_game->question().answer)).format;
    for (int turn = 0; turn < 2; ++turn) { // twice: the child thinks longer than one device's hold
        m_fake->device->prepared.clear();
        QTRY_VERIFY_WITH_TIMEOUT(m_fake->device->prepared.size() >= 2, ListeningGameWindow::KeepReadyInterval * 2);
        QVERIFY(m_fake->device->prepared.contains(happy));
        QVERIFY(m_fake->device->prepared.contains(voice));
    }
    m_window->close();
    m_fake->device->prepared.clear();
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
    QCOMPARE(m_window->card(right)->state(), GameCard::State::Lit);
    QCOMPARE(m_window->starRow()->marks().first(), Mark::RightFirstTry);
    QTRY_COMPARE(played().mid(1, 2), (QStringList{u"happy"_s, first}));
    // Clicks while the next question is on its way change nothing.
    clickCard((right + 1) % 4);
    QCOMPARE(m_window->card((right + 1) % 4)->state(), GameCard::State::Plain);
    QCOMPARE(m_game->progress().value(first).missed, 0);
    waitForQuestion(3);
    QVERIFY(m_game->question().answer != first);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(m_window->card(i)->state(), GameCard::State::Plain);
    QVERIFY(QFile::exists(ProgressFile::path()));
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
    QTRY_COMPARE(played().mid(1), (QStringList{u"gentle"_s, wrongCharacter, answer}));
    // The dimmed card is done with; the question counts as missed once.
    clickCard(wrong);
    QTest::mouseClick(m_window->listenButton(), Qt::LeftButton);
    QTRY_COMPARE(played().mid(4), QStringList{answer});
    clickCard(answerIndex());
    QCOMPARE(m_window->starRow()->marks().first(), Mark::RightAfterMiss);
    QCOMPARE(m_game->progress().value(answer).missed, 1);
    QCOMPARE(m_game->progress().value(answer).box, 1);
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
    QCOMPARE(events.server->prepared, (QStringList{u"happy"_s, u"gentle"_s}));
    waitForQuestion(0);
    const int index = right ? answerIndex() : (answerIndex() + 1) % 4;
    const QString character = m_window->card(index)->text();
    QElapsedTimer clock;
    clock.start();
    clickCard(index);
    QCOMPARE(events.server->played, QStringList{right ? u"happy"_s : u"gentle"_s});
    QTRY_VERIFY(played().size() >= 2);
    QVERIFY2(clock.elapsed() >= events.server->length.count() - 20, "the voice came before the answer's sound ended");
    QCOMPARE(played().at(1), character);
    QVERIFY(!played().contains(u"happy"_s) && !played().contains(u"gentle"_s));
    // A close cuts the server's sound off too.
    const int stops = events.server->stops;
    m_window->close();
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
    for (const QString &choice : choices)
        chosen.insert(choice.at(0), choice.mid(2));
    QCOMPARE(ReadingChoices::choose(chosen), QString());
    waitForQuestion(0);
    const QLabel *pinyin = m_window->pinyinLabel();
    QVERIFY(!pinyin->isVisible());
    const QString answer = m_game->question().answer;
    const int right = answerIndex();
    clickCard((right + 1) % 4);
    QVERIFY2(!pinyin->isVisible(), "a wrong card shows the pinyin");
    QTRY_COMPARE(played().size(), 4);

    clickCard(right);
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
        QVERIFY2(colouredPixels(picture->pixmap().toImage()) * 20 >= picture->width() * picture->height(),
                 "the picture is not in colour");
    }
    waitForQuestion(6);
    QVERIFY2(!pinyin->isVisible(), "the pinyin stays for the next question");
    QVERIFY(!picture->isVisible());
}

// With no click the question is said again, after a while, three times at most.
void TestListeningGameWindow::questionIsSaidAgainWhenNobodyClicks()
{
    open(5);
    m_window->setWaits(300, 600000);
    waitForQuestion(0);
    const QString answer = m_game->question().answer;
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
    QTRY_COMPARE(played().size(), 4);
    clickCard((right + 2) % 4);
    QCOMPARE(m_window->card(right)->state(), GameCard::State::Glowing);
    QVERIFY(m_window->card(right)->palette().color(QPalette::Window)
            != m_window->card((right + 3) % 4)->palette().color(QPalette::Window));
    // It pulses: its border swells and fades, as drawn.
    GameCard *glowing = m_window->card(right);
    const QPoint inBorder(6, glowing->height() / 2); // inside the widest border, outside the thinnest
    QTRY_VERIFY_WITH_TIMEOUT(glowing->glow() > 0.9, 2 * GameCard::PulseMilliseconds);
    const QColor strong = glowing->grab().toImage().pixelColor(inBorder);
    QTRY_VERIFY_WITH_TIMEOUT(glowing->glow() < 0.1, 2 * GameCard::PulseMilliseconds);
    const QColor weak = glowing->grab().toImage().pixelColor(inBorder);
    QVERIFY2(strong != weak, qPrintable(strong.name() + u" "_s + weak.name()));
    clickCard(right);
    QCOMPARE(m_window->card(right)->state(), GameCard::State::Lit);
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
    QCOMPARE(marks.first(), Mark::RightFirstTry);
    QVERIFY(marks.count(Mark::Open) >= 1);
    const QPixmap found = m_window->foundPicturesLabel()->pixmap();
    QVERIFY(!found.isNull());
    QVERIFY(found.height() >= 50 && found.width() < 2 * found.height());
    QVERIFY(colouredPixels(found.toImage()) > 0);
    QVERIFY(m_window->foundPicturesLabel()->isVisible());
}

// The child has just picked its picture: the first question waits a second, for the child to
// look at the cards (and comes at once without a choice).
void TestListeningGameWindow::firstQuestionWaitsASecondAfterThePick()
{
    const QStringList chars = ProgramFolder::characters(4);
    QVERIFY(m_fixture->writeGameList(chars, chars));
    Family::Children children{{1, Family::Animal::Cat, u"宝宝"_s}, {2, Family::Animal::Panda, u"小明"_s}};
    QElapsedTimer clock;
    ModalWatcher<ChildPickerWindow> pickers([&clock](ChildPickerWindow *picker) {
        clock.start();
        QTest::mouseClick(picker->childButton(1), Qt::LeftButton);
    });
    qint64 asked = -1;
    ModalWatcher<ListeningGameWindow> windows([this, &clock, &asked](ListeningGameWindow *window) {
        auto *poll = new QTimer(window);
        const qsizetype before = played().size(); // the picker's question and names
        connect(poll, &QTimer::timeout, window, [this, window, &clock, &asked, before] {
            if (played().size() <= before)
                return;
            asked = clock.elapsed();
            window->close();
        });
        poll->start(10);
    });
    play(chars, children);
    // A coarse timer may fire 5 % early.
    QVERIFY2(asked >= ListeningGameWindow::AfterChoosingDelay * 9 / 10, qPrintable(QString::number(asked)));
    QVERIFY2(asked < ListeningGameWindow::AfterChoosingDelay + 2000, qPrintable(QString::number(asked)));
}

void TestListeningGameWindow::playRound(bool missFirst)
{
    for (int q = 0; q < m_game->roundLength(); ++q) {
        QTRY_VERIFY(!m_game->question().answer.isEmpty() && answerIndex() >= 0
                    && m_window->card(answerIndex())->state() == GameCard::State::Plain
                    && m_game->marks().at(q) == Mark::Open && m_game->questionHeard());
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
        QVERIFY2(m_game->progress().value(c).box <= 2, qPrintable(c));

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
    // The shell answers the game's request for the parent's view.
    Shell shell(m_game->list(), {}, 1, false);
    shell.serve(*m_window, 1);

    // Clicks, however many, do not open it.
    ModalWatcher<ProgressWindow> watcher([](ProgressWindow *view) {
        view->close();
        QCOMPARE(view->windowTitle(), u"Tolvani——学习情况"_s);
        QCOMPARE(view->table()->rowCount(), 4);
    });
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(gate, Qt::LeftButton);
    QVERIFY(!gate->isHolding());
    QCOMPARE(watcher.count(), 0);

    QElapsedTimer held;
    held.start();
    QTest::mousePress(gate, Qt::LeftButton);
    QVERIFY(gate->isHolding());
    QTRY_COMPARE_WITH_TIMEOUT(watcher.count(), 1, 10000);
    qInfo("the parent's view opened after %lld ms of holding", held.elapsed());
    QVERIFY(m_window->isVisible());
}

void TestListeningGameWindow::escapeEndsTheGame()
{
    open(4);
    waitForQuestion(0);
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QVERIFY(!m_window->isVisible());
    QTRY_VERIFY(m_log.endsWith(u"Command=close"_s));
}

void TestListeningGameWindow::boardWayInNeedsFourRecordings_data()
{
    QTest::addColumn<int>("recorded");
    QTest::addColumn<bool>("game");
    QTest::newRow("3 of 8 recorded") << 3 << false;
    QTest::newRow("4 of 8 recorded") << 4 << true;
}

void TestListeningGameWindow::boardWayInNeedsFourRecordings()
{
    QFETCH(int, recorded);
    QFETCH(bool, game);
    QVERIFY(m_fixture->writeGameList(ProgramFolder::characters(8), ProgramFolder::characters(recorded)));
    QString message;
    ModalWatcher<QMessageBox> boxes([&](QMessageBox *box) {
        box->close();
        message = box->text();
        QCOMPARE(box->windowTitle(), u"Tolvani——听音找字"_s);
        QCOMPARE(box->icon(), QMessageBox::Information);
        QCOMPARE(box->buttons().size(), 1);
    });
    ModalWatcher<ListeningGameWindow> windows([](ListeningGameWindow *) { return true; });
    Family::Children children{{1, Family::Animal::Cat, u"宝宝"_s}};
    play(ProgramFolder::characters(8), children);
    QCOMPARE(windows.count(), game ? 1 : 0);
    QCOMPARE(message, game ? QString() : ListeningGameWindow::tooFewMessage());
    QVERIFY(ListeningGameWindow::tooFewMessage().contains(u"四个"_s));
}

// The SDL engine on its dummy driver: the sounds take their real time.
void TestListeningGameWindow::playsOnTheRealEngine()
{
    m_fake.reset();
    open(4);
    waitForQuestion(0);
    playRound(true);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isAtEnd(), 20000);
    QCOMPARE(m_game->stars(), 3);
    QCOMPARE(ProgressFile::load(ProgressFile::path(), QDateTime::currentDateTime()).table, m_game->progress());
}

// 只 shows zhī with a picture-less cell; the parent picks zhǐ with a right-click on its row, and
// the view, the file of choices and the game from then on show zhǐ. 水 shows its picture.
void TestListeningGameWindow::parentChoosesAReadingInTheParentView()
{
    const QStringList list = {u"只"_s, u"水"_s};
    QVERIFY(m_fixture->writeGameList(list, list));
    ProgressWindow view(list, {{1, Family::Animal::Cat, u"宝宝"_s}}, 1, nullptr);
    const auto pinyinOf = [&](const QString &character) {
        for (int r = 0; r < view.table()->rowCount(); ++r) {
            if (view.table()->item(r, 0)->text() == character)
                return std::pair{r, view.table()->item(r, 1)->text()};
        }
        return std::pair{-1, QString()};
    };
    QCOMPARE(pinyinOf(u"只"_s).second, u"zhī"_s);
    QCOMPARE(pinyinOf(u"水"_s).second, u"shuǐ 💧"_s);
    QTimer::singleShot(0, &view, [] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction *action : menu->actions()) { // picked as the parent picks it
            if (action->text() == u"zhǐ"_s)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        }
    });
    view.chooseReading(pinyinOf(u"只"_s).first, QPoint(100, 100));
    QCOMPARE(pinyinOf(u"只"_s).second, u"zhǐ"_s);
    QCOMPARE(ReadingChoices::shown(u"只"_s), u"zhǐ"_s);
}

void TestListeningGameWindow::parentViewListsWeakestFirst()
{
    const QStringList list = {u"一"_s, u"二"_s, u"三"_s, u"四"_s, u"五"_s, u"二"_s, u"a"_s};
    QVERIFY(m_fixture->writeGameList(list, {u"一"_s, u"三"_s}));
    QCOMPARE(SyntheticVoice().record(u"四"_s, SoundLibrary::characterPath(u"四"_s)), QString());
    const ProgressFile::Table progress = {{u"一"_s, {3, 5, 1, QDate(2024, 5, 1)}},
                                          {u"二"_s, {1, 1, 4, QDate(2024, 5, 2)}},
                                          {u"三"_s, {1, 2, 4, QDate(2024, 5, 3)}},
                                          {u"五"_s, {5, 9, 0, QDate(2024, 5, 4)}},
                                          {u"木"_s, {2, 2, 2, QDate(2024, 5, 5)}}};
    QCOMPARE(ProgressFile::write(Family::memoryPath(1), progress), QString());
    ProgressWindow view(list, {{1, Family::Animal::Cat, u"宝宝"_s}}, 1, nullptr);
    QCOMPARE(view.windowTitle(), u"Tolvani——学习情况"_s);
    // Characters never asked (四, a) are not weak: 未练习, after every character asked. None was
    // written in 写一写.
    const QStringList expected[] = {
            {u"二"_s, u"èr"_s, u"★☆☆☆☆"_s, u"1"_s, u"4"_s, u"2024-05-02"_s, u"无"_s, u"—"_s, u"—"_s},
            {u"三"_s, u"sān"_s, u"★☆☆☆☆"_s, u"2"_s, u"4"_s, u"2024-05-03"_s, u"有"_s, u"—"_s, u"—"_s},
            {u"一"_s, u"yī"_s, u"★★★☆☆"_s, u"5"_s, u"1"_s, u"2024-05-01"_s, u"有"_s, u"—"_s, u"—"_s},
            {u"五"_s, u"wǔ"_s, u"★★★★★"_s, u"9"_s, u"0"_s, u"2024-05-04"_s, u"无"_s, u"—"_s, u"—"_s},
            {u"四"_s, u"sì"_s, u"未练习"_s, u"0"_s, u"0"_s, u"—"_s, u"合成"_s, u"—"_s, u"—"_s},
            {u"a"_s, u""_s, u"未练习"_s, u"0"_s, u"0"_s, u"—"_s, u"无"_s, u"—"_s, u"—"_s},
    };
    QCOMPARE(view.table()->rowCount(), 6);
    for (int r = 0; r < 6; ++r) {
        QStringList cells;
        for (int c = 0; c <= ProgressWindow::LastTraced; ++c)
            cells << view.table()->item(r, c)->text();
        QCOMPARE(cells, expected[r]);
    }
    // When 找一找 asks each again (days from today's date: tst_progressnext has them by the day).
    QCOMPARE(view.table()->item(4, ProgressWindow::Due)->text(), u"—"_s);
    QVERIFY(view.table()->item(0, ProgressWindow::Due)->text().startsWith(u"过了"_s));
    view.show();
    QTest::keyClick(&view, Qt::Key_Escape);
    QVERIFY(!view.isVisible());
}

// A character recorded in several voices says which in the parent's view; one with its own
// recording alone says 有 as before.
void TestListeningGameWindow::parentViewNamesTheVoices()
{
    const QStringList list = {u"一"_s, u"三"_s};
    QVERIFY(m_fixture->writeGameList(list, list));
    QVERIFY(QFile::copy(SoundLibrary::characterPath(u"三"_s), Voices::path(u"三"_s, 2)));
    QVERIFY(Voices::save({{{1, u"妈妈"_s}, {2, u"奶奶"_s}}, Voices::TakeTurns}).isEmpty());
    ProgressWindow view(list, {}, 1, nullptr);
    QStringList cells;
    for (int r = 0; r < view.table()->rowCount(); ++r)
        cells << view.table()->item(r, 0)->text() + view.table()->item(r, ProgressWindow::Recording)->text();
    cells.sort();
    QCOMPARE(cells, (QStringList{u"一有"_s, u"三有（妈妈、奶奶）"_s}));
}

// One button gives every listed character without a recording the real synthetic voice; the
// parent's own recordings stay as they are.
void TestListeningGameWindow::parentViewGivesMissingVoices()
{
    const QStringList list = {u"一"_s, u"二"_s, u"三"_s, u"四"_s};
    QVERIFY(m_fixture->writeGameList(list, {u"一"_s, u"三"_s}));
    ProgressWindow view(list, {}, 1, nullptr);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const auto recordingColumn = [&view] {
        QStringList cells;
        for (int r = 0; r < view.table()->rowCount(); ++r)
            cells << view.table()->item(r, 0)->text() + view.table()->item(r, 6)->text();
        return cells;
    };
    QCOMPARE(recordingColumn(), (QStringList{u"一有"_s, u"二无"_s, u"三有"_s, u"四无"_s}));
    QVERIFY(view.voiceButton()->isEnabled());

    QString summary;
    ModalWatcher<QMessageBox> boxes([&summary](QMessageBox *box) {
        summary = box->text();
        return true;
    });
    QTest::mouseClick(view.voiceButton(), Qt::LeftButton);
    QTRY_COMPARE(boxes.count(), 1);
    QVERIFY2(summary.contains(u"二 四"_s), qPrintable(summary));
    QCOMPARE(recordingColumn(), (QStringList{u"一有"_s, u"二合成"_s, u"三有"_s, u"四合成"_s}));
    for (const QString &character : list)
        QCOMPARE(SoundLibrary::isSynthetic(SoundLibrary::characterPath(character)),
                 character == u"二" || character == u"四");
    QVERIFY2(!view.voiceButton()->isEnabled(), "the button still offers voices when none is missing");
}

// The history's last weeks and the day each character was last found.
void TestListeningGameWindow::parentViewShowsTheLastWeeks()
{
    const QStringList list = {u"一"_s, u"二"_s, u"三"_s};
    QVERIFY(m_fixture->writeGameList(list, list));
    const auto at = [](int daysBack, int hour) { return QDateTime(today.addDays(-daysBack), QTime(hour, 0)); };
    // today is a Monday: this week has one day, the week before three.
    const QList<HistoryFile::Answer> answers = {
            {at(7, 18), u"一"_s, true, 1500, 2}, {at(7, 18), u"二"_s, false, 1500, 1},
            {at(6, 18), u"一"_s, true, 1500, 3}, {at(4, 18), u"二"_s, true, 1500, 2},
            {at(4, 19), u"一"_s, false, 900, 1}, {at(0, 9), u"三"_s, true, 2100, 2},
    };
    for (const HistoryFile::Answer &a : answers)
        QCOMPARE(HistoryFile::append(Family::historyPath(1), a), QString());
    QCOMPARE(ProgressFile::write(Family::memoryPath(1),
                                 {{u"一"_s, {1, 2, 1, at(4, 0).date()}},
                                  {u"二"_s, {2, 1, 1, at(4, 0).date()}},
                                  {u"三"_s, {2, 1, 0, today}}}),
             QString());
    ProgressWindow view(list, {{1, Family::Animal::Cat, u"宝宝"_s}}, 1, nullptr, {}, today);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    const QList<LearningHistory::Week> weeks = view.weekChart()->weeks();
    QCOMPARE(weeks.size(), ProgressWindow::WeekCount);
    QCOMPARE(weeks.last(), (LearningHistory::Week{today, 1, 1, 0}));
    QCOMPARE(weeks.at(weeks.size() - 2), (LearningHistory::Week{today.addDays(-7), 3, 2, 1}));
    QCOMPARE(weeks.first().daysPlayed, 0);
    QCOMPARE(view.weekTable()->rowCount(), ProgressWindow::WeekCount);
    QCOMPARE(view.weekTable()->item(1, 0)->text(), u"2024-04-29"_s);
    QCOMPARE(view.weekTable()->item(1, 3)->text(), u"1"_s);

    QMap<QString, QString> lastRight;
    for (int r = 0; r < view.table()->rowCount(); ++r)
        lastRight[view.table()->item(r, 0)->text()] = view.table()->item(r, ProgressWindow::LastRight)->text();
    QCOMPARE(lastRight.value(u"一"_s), u"2024-04-30"_s);
    QCOMPARE(lastRight.value(u"二"_s), u"2024-05-02"_s);
    QCOMPARE(lastRight.value(u"三"_s), u"2024-05-06"_s);
    QVERIFY(!view.weekChart()->grab().isNull());
}

// The characters written in 写一写 beside the weeks and each character, after what was there.
void TestListeningGameWindow::parentViewShowsWhatWasWritten()
{
    const QStringList list = {u"一"_s, u"二"_s, u"三"_s};
    QVERIFY(m_fixture->writeGameList(list, list));
    const auto at = [](int daysBack, int hour) { return QDateTime(today.addDays(-daysBack), QTime(hour, 0)); };
    QCOMPARE(HistoryFile::append(Family::historyPath(1), HistoryFile::Answer{at(7, 18), u"一"_s, true, 1500, 2}),
             QString());
    // today is a Monday: 一 written last week and today, 二 last Sunday, 三 never.
    for (const HistoryFile::Tracing &t : QList<HistoryFile::Tracing>{{at(6, 18), u"一"_s, 1, 0, 0},
                                                                     {at(1, 18), u"二"_s, 2, 1, 3},
                                                                     {at(1, 19), u"二"_s, 2, 0, 0},
                                                                     {at(0, 9), u"一"_s, 1, 0, 1}})
        QCOMPARE(HistoryFile::append(Family::historyPath(1), t), QString());
    ProgressWindow view(list, {{1, Family::Animal::Cat, u"宝宝"_s}}, 1, nullptr, {}, today);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    QTableWidget *weeks = view.weekTable();
    QStringList weekHeaders;
    for (int c = 0; c < weeks->columnCount(); ++c)
        weekHeaders << weeks->horizontalHeaderItem(c)->text();
    QCOMPARE(weekHeaders, (QStringList{u"周一"_s, u"玩了几天"_s, u"练习的字"_s, u"新学会"_s, u"写的字"_s}));
    QCOMPARE(weeks->item(0, ProgressWindow::Traced)->text(), u"1"_s);
    QCOMPARE(weeks->item(1, ProgressWindow::Traced)->text(), u"2"_s);
    QCOMPARE(weeks->item(2, ProgressWindow::Traced)->text(), u"0"_s);
    QCOMPARE(weeks->item(1, ProgressWindow::DaysPlayed)->text(), u"1"_s); // writing is no day of 找一找
    QCOMPARE(view.weekChart()->weeks().last().traced, 1);
    const QHeaderView *header = weeks->horizontalHeader();
    QVERIFY2(header->sectionViewportPosition(ProgressWindow::Traced) + header->sectionSize(ProgressWindow::Traced)
                     <= weeks->viewport()->width(),
             "the column of characters written is cut off");

    QTableWidget *table = view.table();
    QCOMPARE(table->columnCount(), ProgressWindow::Due + 1);
    QCOMPARE(table->horizontalHeaderItem(ProgressWindow::LastRight)->text(), u"最近答对"_s);
    QCOMPARE(table->horizontalHeaderItem(ProgressWindow::LastTraced)->text(), u"最近写过"_s);
    QMap<QString, QString> lastTraced;
    for (int r = 0; r < table->rowCount(); ++r)
        lastTraced[table->item(r, 0)->text()] = table->item(r, ProgressWindow::LastTraced)->text();
    QCOMPARE(lastTraced,
             (QMap<QString, QString>{{u"一"_s, u"2024-05-06"_s}, {u"二"_s, u"2024-05-05"_s}, {u"三"_s, u"—"_s}}));
    QCOMPARE(view.problemLabel()->text(), QString());
}

void TestListeningGameWindow::oneChildIsNotAsked()
{
    QVERIFY(m_fixture->writeGameList(ProgramFolder::characters(4), ProgramFolder::characters(4)));
    ModalWatcher<ChildPickerWindow> pickers([](ChildPickerWindow *) { return true; });
    ModalWatcher<ListeningGameWindow> windows([](ListeningGameWindow *) { return true; });
    Family::Children children{{1, Family::Animal::Cat, u"宝宝"_s}};
    QCOMPARE(play(ProgramFolder::characters(4), children), 1);
    QCOMPARE(pickers.count(), 0);
    QCOMPARE(windows.count(), 1);
}

// Found: a family with two children had one memory for both.
void TestListeningGameWindow::twoChildrenPickTheirPictureAndKeepSeparateMemories()
{
    const QStringList chars = ProgramFolder::characters(4);
    QVERIFY(m_fixture->writeGameList(chars, chars));
    Family::Children children{{1, Family::Animal::Cat, u"宝宝"_s}, {2, Family::Animal::Panda, u"小明"_s}};
    for (int pick : {1, 0}) {
        ModalWatcher<ChildPickerWindow> pickers([pick](ChildPickerWindow *picker) {
            QCOMPARE(picker->windowTitle(), u"Tolvani——谁来玩？"_s);
            QVERIFY2(picker->childButton(0)->width() >= 140, "the pictures are small");
            QVERIFY(!picker->childButton(0)->icon().isNull());
            QTest::mouseClick(picker->childButton(pick), Qt::LeftButton);
        });
        // The child answers the first question right once it has been heard, then closes.
        ModalWatcher<ListeningGameWindow> windows([this, name = children.at(pick).name](ListeningGameWindow *window) {
            auto *poll = new QTimer(window);
            connect(poll, &QTimer::timeout, window, [this, window, poll, name] {
                if (window->card(0)->text().isEmpty() || played().isEmpty() || !m_log.endsWith(u"Command=close"_s))
                    return;
                poll->stop();
                // Whose round it is stays in sight: the chosen child's picture.
                const QList<QLabel *> labels = window->findChildren<QLabel *>();
                QVERIFY2(std::any_of(labels.cbegin(), labels.cend(),
                                     [&name](const QLabel *label) {
                                         return label->accessibleName() == name && label->isVisible()
                                                 && !label->pixmap().isNull();
                                     }),
                         "the game does not show whose round it is");
                for (int i = 0; i < ListeningGame::CardCount; ++i)
                    if (window->card(i)->text() == played().last())
                        QTest::mouseClick(window->card(i), Qt::LeftButton);
                QCOMPARE(window->starRow()->marks().first(), Mark::RightFirstTry);
                window->close();
            });
            poll->start(20);
        });
        QCOMPARE(play(chars, children), children.at(pick).number);
        QCOMPARE(pickers.count(), 1);
        QCOMPARE(windows.count(), 1);
    }
    // Esc on the pictures plays no game.
    ModalWatcher<ChildPickerWindow> escape([](ChildPickerWindow *picker) { QTest::keyClick(picker, Qt::Key_Escape); });
    ModalWatcher<ListeningGameWindow> none([](ListeningGameWindow *) { return true; });
    QCOMPARE(play(chars, children), 0);
    QCOMPARE(none.count(), 0);

    // Each child's answer went to its own memory and history.
    const ProgressFile::Table first = ProgressFile::peek(Family::memoryPath(1)).table;
    const ProgressFile::Table second = ProgressFile::peek(Family::memoryPath(2)).table;
    QCOMPARE(first.size(), 1);
    QCOMPARE(second.size(), 1);
    QCOMPARE(HistoryFile::read(Family::historyPath(1)).answers.size(), 1);
    QCOMPARE(HistoryFile::read(Family::historyPath(2)).answers.size(), 1);
}

// The children's pictures speak to a child who cannot read: the question as the window opens,
// then a child's name as its picture is pointed at or reached with the keyboard.
void TestListeningGameWindow::pickerSaysItsQuestionAndEachName()
{
    const QStringList chars = ProgramFolder::characters(4);
    QVERIFY(m_fixture->writeGameList(chars, chars));
    Family::Children children{{1, Family::Animal::Cat, u"宝宝"_s}, {2, Family::Animal::Panda, u"小明"_s}};
    QStringList heard;
    ModalWatcher<ChildPickerWindow> pickers([this, &heard](ChildPickerWindow *picker) {
        QTRY_COMPARE(played(), QStringList{u"who"_s});
        QVERIFY2(picker->findChildren<MMControl *>().isEmpty(), "a media control on the picker");
        QVERIFY(picker->findChild<SoundDevice *>(u"MMControl1"_s));
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
        QApplication::sendEvent(picker->childButton(0), &enter);
        QTRY_COMPARE(played().size(), 2);
        picker->childButton(1)->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(played().size(), 3);
        heard = played();
        QTest::keyClick(picker, Qt::Key_Escape);
    });
    QCOMPARE(play(chars, children), 0);
    QCOMPARE(heard,
             (QStringList{u"who"_s, ChildPickerWindow::nameVoice(u"宝宝"_s), ChildPickerWindow::nameVoice(u"小明"_s)}));
}

void TestListeningGameWindow::parentAddsRenamesAndRemovesChildren()
{
    const QStringList list = {u"一"_s, u"二"_s, u"三"_s, u"四"_s};
    QVERIFY(m_fixture->writeGameList(list, list));
    QCOMPARE(ProgressFile::write(Family::memoryPath(1), {{u"一"_s, {3, 2, 0, today}}}), QString());
    const Family::Children one{{1, Family::Animal::Cat, u"宝宝"_s}};
    QCOMPARE(Family::write(one), QString());
    ProgressWindow view(list, one, 1, nullptr, {}, today);
    QList<Family::Children> reported;
    connect(&view, &ProgressWindow::childrenChanged, this, [&reported](const Family::Children &c) { reported << c; });
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY2(!view.removeChildButton()->isEnabled(), "the only child can be removed");

    // Add: a name and a picture.
    {
        ModalWatcher<ChildDialog> dialogs([](ChildDialog *dialog) {
            QCOMPARE(dialog->windowTitle(), u"Tolvani——添加孩子"_s);
            dialog->nameEdit()->clear();
            QVERIFY2(!dialog->okButton()->isEnabled(), "a child without a name can be added");
            dialog->nameEdit()->insert(u"小明"_s);
            QTest::mouseClick(dialog->animalButton(int(Family::Animal::Tiger)), Qt::LeftButton);
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        });
        QTest::mouseClick(view.addChildButton(), Qt::LeftButton);
        QCOMPARE(dialogs.count(), 1);
    }
    const Family::Children two{{1, Family::Animal::Cat, u"宝宝"_s}, {2, Family::Animal::Tiger, u"小明"_s}};
    QCOMPARE(view.children(), two);
    QCOMPARE(Family::settle(QDateTime::currentDateTime()).children, two);
    QCOMPARE(view.child(), 2);
    QCOMPARE(view.childBox()->count(), 2);
    // The new child has asked nothing yet.
    for (int r = 0; r < view.table()->rowCount(); ++r)
        QCOMPARE(view.table()->item(r, ProgressWindow::Box)->text(), u"未练习"_s);
    view.childBox()->setCurrentIndex(0);
    QCOMPARE(view.table()->item(0, ProgressWindow::Box)->text(), u"★★★☆☆"_s);

    // Rename the first.
    {
        ModalWatcher<ChildDialog> dialogs([](ChildDialog *dialog) {
            QCOMPARE(dialog->nameEdit()->text(), u"宝宝"_s);
            dialog->nameEdit()->setText(u"大宝"_s);
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        });
        QTest::mouseClick(view.renameChildButton(), Qt::LeftButton);
    }
    QCOMPARE(view.children().first().name, u"大宝"_s);
    QCOMPARE(view.childBox()->itemText(0), u"大宝"_s);

    // Remove it: asked first; "取消" keeps it, "移除" takes it out and keeps its memory aside.
    for (const QString &answer : {u"取消"_s, u"移除"_s}) {
        QString asked;
        ModalWatcher<QMessageBox> boxes([&](QMessageBox *box) {
            asked = box->text();
            for (QAbstractButton *b : box->buttons())
                if (b->text() == answer)
                    b->click();
        });
        QTest::mouseClick(view.removeChildButton(), Qt::LeftButton);
        QVERIFY2(asked.contains(u"大宝"_s), qPrintable(asked));
    }
    QCOMPARE(view.children(), (Family::Children{{2, Family::Animal::Tiger, u"小明"_s}}));
    QVERIFY(!QFile::exists(Family::memoryPath(1)));
    const QStringList aside = QDir(m_fixture->path()).entryList({u"Tolvani.child-1.progress.removed-*"_s});
    QCOMPARE(aside.size(), 1);
    QCOMPARE(ProgressFile::peek(m_fixture->path() + u'/' + aside.first()).table.value(u"一"_s).box, 3);
    QCOMPARE(reported.size(), 3);
    QCOMPARE(reported.last(), view.children());
}

// Found: random clicking in the game counted as answers. A minute of clicks on random cards,
// two a second on average, on the real engine: fewer than one in four count.
void TestListeningGameWindow::randomClicksAreNotAnswers()
{
    m_fake.reset();
    open(ProgramFolder::characters(6));
    QRandomGenerator clicker(60);
    QElapsedTimer playing;
    playing.start();
    QTimer click;
    click.setSingleShot(true);
    connect(&click, &QTimer::timeout, this, [&] {
        if (m_window->isAtEnd())
            QTest::mouseClick(m_window->againButton(), Qt::LeftButton);
        else
            clickCard(int(clicker.bounded(ListeningGame::CardCount)));
        click.start(150 + int(clicker.bounded(700)));
    });
    click.start(300);
    QTRY_VERIFY_WITH_TIMEOUT(playing.elapsed() >= 60000, 90000);
    click.stop();
    int highest = 0;
    for (const QString &c : m_game->recorded())
        highest = std::max(highest, m_game->progress().value(c).box);
    qInfo("a minute of random clicks: %d clicks, %d counted, highest box %d", m_game->clicks(),
          m_game->countedAnswers(), highest);
    QVERIFY(m_game->clicks() > 60);
    QVERIFY2(m_game->countedAnswers() * 4 < m_game->clicks(), "a quarter or more of random clicks counted");
    QVERIFY(highest <= 2);
}

// Stroke data of the test's own in the place of the program's while it lives: one bar each for
// the first `count` characters; with none, no file at all (a build without stroke data).
class OwnStrokes
{
public:
    OwnStrokes(const QStringList &characters, int count)
    {
        const QString file = m_dir.filePath(u"strokes.txt"_s);
        StrokeData::shared().setFile(file);
        if (count == 0)
            return;
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        for (int i = 0; i < count; ++i)
            out.write(characters[i].toUtf8() + "\t\tM 100 400 L 900 400 L 900 360 L 100 360 Z\t100,380 900,380\n");
    }
    ~OwnStrokes() { StrokeData::shared().setFile(StrokeData::programFile()); }
    OwnStrokes(const OwnStrokes &) = delete;
    OwnStrokes &operator=(const OwnStrokes &) = delete;

private:
    QTemporaryDir m_dir;
};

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
    const OwnStrokes strokes(characters, 4);

    open(characters);
    qint64 now = 0;
    StrokeView *writing = m_window->writingView();
    writing->setClock([&now] { return now; });
    QTRY_VERIFY(answerIndex() >= 0 && played().size() == 1);
    const QString answer = m_game->question().answer;
    clickCard(answerIndex());
    QTRY_VERIFY2(writing->isVisible() && writing->isAnimating(), "the found character writes itself");
    QCOMPARE(writing->character().strokeCount(), 1);
    QCOMPARE(played(), (QStringList{answer, u"happy"_s, answer}));
    // Its picture beside it, uncovered, inside the window.
    const QLabel *picture = m_window->pictureLabel();
    QVERIFY(picture->isVisible());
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
        now += StrokeView::strokeDuration(writing->character().medians[0]);
        QTRY_COMPARE(played(), (QStringList{answer, u"happy"_s, answer, answer}));
        QVERIFY2(writing->shownStrokes() == 1, "the whole character stays while it is spoken");
    }
    QTRY_VERIFY(played().size() == (tap ? 4 : 5) && !writing->isVisible());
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
    QVERIFY2(qAbs((rowLeft + rowRight) / 2 - m_window->rect().center().x()) <= 1,
             qPrintable(u"the row runs from %1 to %2"_s.arg(rowLeft).arg(rowRight)));
    for (qsizetype i = 1; i < row.size(); ++i)
        QVERIFY(row.at(i)->y() == row.first()->y() && row.at(i)->x() > row.at(i - 1)->geometry().right());
    if (!withStrokes)
        return;
    QVERIFY(!m_window->pencilButton()->icon().isNull() && m_window->pencilButton()->width() >= 100);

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
        QTRY_COMPARE(played().size(), voices + 1);
        QVERIFY(characters.contains(played().last()));
        tracing->close();
    });
    QTest::mouseClick(m_window->pencilButton(), Qt::LeftButton);
    QTRY_COMPARE(watcher.count(), 1);
    QCOMPARE(heard, (QStringList{u"gentle"_s, u"happy"_s}));
}

void TestListeningGameWindow::parentViewShowsStrokeOrder_data()
{
    QTest::addColumn<bool>("strokeData");
    QTest::newRow("with stroke data") << true;
    QTest::newRow("a build without it") << false;
}

// A click on a row writes its character stroke by stroke in a window of its own; without stroke
// data nothing opens.
void TestListeningGameWindow::parentViewShowsStrokeOrder()
{
    QFETCH(bool, strokeData);
    const QStringList list = ProgramFolder::characters(4);
    QVERIFY(m_fixture->writeGameList(list, list));
    const OwnStrokes strokes(list, strokeData ? 4 : 0);

    ProgressWindow view(list, {{1, Family::Animal::Cat, u"宝宝"_s}}, 1, nullptr);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QRect cell = view.table()->visualItemRect(view.table()->item(0, 0));
    QTest::mouseClick(view.table()->viewport(), Qt::LeftButton, {}, cell.center());
    if (!strokeData) {
        QVERIFY(!view.strokeOrder());
        return;
    }
    QVERIFY(view.strokeOrder());
    QVERIFY(view.strokeOrder()->windowTitle().endsWith(view.table()->item(0, 0)->text()));
    auto *writing = view.strokeOrder()->findChild<StrokeView *>();
    QVERIFY(writing && writing->isAnimating());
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
    m_game = std::make_unique<ListeningGame>(characters, Family::memoryPath(2), Family::historyPath(2),
                                             &QDateTime::currentDateTime, &m_random);
    const Family::Children children{{1, Family::Animal::Cat, u"宝宝"_s}, {2, Family::Animal::Panda, u"小明"_s}};
    m_window = std::make_unique<ListeningGameWindow>(*m_game, nullptr, children.at(1));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    playRound(true);
    QTRY_VERIFY(m_window->isAtEnd());

    const auto memoryBytes = [] {
        QFile file(Family::memoryPath(2));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray memory = memoryBytes();
    QVERIFY(!memory.isEmpty());
    const ProgressFile::Table boxes = m_game->progress();
    const QList<HistoryFile::Answer> answers = HistoryFile::read(Family::historyPath(2)).answers;
    QCOMPARE(answers.size(), m_game->countedAnswers());

    ModalWatcher<TracingGameWindow> watcher([&](TracingGameWindow *tracing) {
        TracingBoard *board = tracing->board();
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
    QVERIFY(qAbs(history.tracings[0].at.secsTo(QDateTime::currentDateTime())) < 60);
    QCOMPARE(history.answers, answers);
    QCOMPARE(memoryBytes(), memory);
    QCOMPARE(m_game->progress(), boxes);
    QVERIFY2(!QFile::exists(Family::historyPath(1)), "written into another child's history");
}
