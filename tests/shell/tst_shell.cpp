#include "audio/sounddevice.h"
#include "data/family.h"
#include "data/historyfile.h"
#include "data/memoryfile.h"
#include "family/childwindows.h"
#include "family/progresswindow.h"
#include "game/gamecard.h"
#include "game/listeninggame.h"
#include "game/listeninggamewindow.h"
#include "game/starrow.h"
#include "shell/shell.h"
#include "support/fakeaudioengine.h"
#include "support/modalwatcher.h"
#include "support/programfolder.h"
#include "widgets/mmcontrol.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

using Mark = ListeningGame::Mark;

// The way in from the card board: the shell picks the child and opens the game.
int play(const QStringList &characters, const Family::Children &children)
{
    Shell shell(characters, children, children.first().number, false);
    return shell.playGame(nullptr);
}

}

// The shell's routes to the family's windows: the child picked before a game, the game on that
// child's memory, the parent's view the game asks for; real widgets over a real program folder,
// the sound device on a fake engine whose log collects the files played.
class TestShell : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstQuestionWaitsASecondAfterThePick();
    void boardWayInNeedsFourRecordings_data();
    void boardWayInNeedsFourRecordings();
    void oneChildIsNotAsked();
    void twoChildrenPickTheirPictureAndKeepSeparateMemories();
    void pickerSaysItsQuestionAndEachName();
    void parentViewFromTheGameKeepsTheShellsChildren();

private:
    QStringList played() const;

    std::unique_ptr<ProgramFolder> m_fixture;
    std::optional<FakeDeviceScope> m_fake;
    QStringList m_log;
};

void TestShell::init()
{
    m_fixture = std::make_unique<ProgramFolder>();
    QVERIFY(m_fixture->addGameSounds());
    m_fake.emplace();
    m_log.clear();
    SoundDevice::setLogForTesting([this](const QString &entry) { m_log << entry; });
}

void TestShell::cleanup()
{
    SoundDevice::setLogForTesting({});
    m_fake.reset();
    m_fixture.reset();
}

QStringList TestShell::played() const
{
    QStringList files;
    for (int i = 0; i + 1 < m_log.size(); ++i)
        if (m_log[i].startsWith(u"FileName="_s) && m_log[i + 1] == u"Command=open"_s)
            files << QFileInfo(m_log[i].mid(9)).completeBaseName();
    return files;
}

// The child has just picked its picture: the first question waits a second, for the child to
// look at the cards (and comes at once without a choice).
void TestShell::firstQuestionWaitsASecondAfterThePick()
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

void TestShell::boardWayInNeedsFourRecordings_data()
{
    QTest::addColumn<int>("recorded");
    QTest::addColumn<bool>("game");
    QTest::newRow("3 of 8 recorded") << 3 << false;
    QTest::newRow("4 of 8 recorded") << 4 << true;
}

void TestShell::boardWayInNeedsFourRecordings()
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

void TestShell::oneChildIsNotAsked()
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
void TestShell::twoChildrenPickTheirPictureAndKeepSeparateMemories()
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
    const MemoryFile::Table first = MemoryFile::peek(Family::memoryPath(1)).table;
    const MemoryFile::Table second = MemoryFile::peek(Family::memoryPath(2)).table;
    QCOMPARE(first.size(), 1);
    QCOMPARE(second.size(), 1);
    QCOMPARE(HistoryFile::read(Family::historyPath(1)).answers.size(), 1);
    QCOMPARE(HistoryFile::read(Family::historyPath(2)).answers.size(), 1);
}

// The children's pictures speak to a child who cannot read: the question as the window opens,
// then a child's name as its picture is pointed at or reached with the keyboard.
void TestShell::pickerSaysItsQuestionAndEachName()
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

// The game asks for the parent's view; the shell opens it over the game, on the child who plays,
// offers no child mode to a child, and keeps the children the parent changed there as its own.
void TestShell::parentViewFromTheGameKeepsTheShellsChildren()
{
    const QStringList chars = ProgramFolder::characters(4);
    QVERIFY(m_fixture->writeGameList(chars, chars));
    const Family::Children two{{1, Family::Animal::Cat, u"宝宝"_s}, {2, Family::Animal::Panda, u"小明"_s}};
    QCOMPARE(Family::write(two), QString());
    Shell shell(chars, two, 1, false);
    ModalWatcher<ChildPickerWindow> pickers(
            [](ChildPickerWindow *picker) { QTest::mouseClick(picker->childButton(1), Qt::LeftButton); });
    ModalWatcher<ChildDialog> dialogs([](ChildDialog *dialog) {
        dialog->nameEdit()->clear();
        dialog->nameEdit()->insert(u"小红"_s);
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    });
    bool overTheGame = false;
    int shownChild = 0;
    bool childModeOffered = true;
    ModalWatcher<ProgressWindow> views([&](ProgressWindow *view) {
        QCOMPARE(view->windowTitle(), u"Tolvani——学习情况"_s);
        QCOMPARE(view->table()->rowCount(), 4);
        overTheGame = qobject_cast<ListeningGameWindow *>(view->parentWidget()) != nullptr;
        shownChild = view->child();
        childModeOffered = !view->childModeButton()->isHidden();
        QTest::mouseClick(view->addChildButton(), Qt::LeftButton);
        view->close();
    });
    ModalWatcher<ListeningGameWindow> windows([](ListeningGameWindow *window) {
        emit window->progressRequested();
        window->close();
    });
    QCOMPARE(shell.playGame(nullptr), 2);
    QCOMPARE(views.count(), 1);
    QCOMPARE(dialogs.count(), 1);
    QVERIFY2(overTheGame, "the parent's view did not open over the game");
    QCOMPARE(shownChild, 2);
    QVERIFY2(!childModeOffered, "the parent's view from the game offers child mode");
    QCOMPARE(shell.children().size(), 3);
    QCOMPARE(shell.children().last().name, u"小红"_s);
    QCOMPARE(shell.children(), Family::settle(QDateTime::currentDateTime()).children);
    QCOMPARE(shell.lastChild(), 2);
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
