// Child mode as a child meets it and as a parent leaves it: the gate's sums and lock-out, the
// held corner that anything else cancels, the board that no click or key closes, and the setting
// kept in the data folder across starts.
#include "backup/pack.h"
#include "backup/packdialogs.h"
#include "cards/form1.h"
#include "cards/form2.h"
#include "childmode/childmodescreen.h"
#include "childmode/holdcorner.h"
#include "childmode/parentgate.h"
#include "childmode/parentmenu.h"
#include "data/settingsfile.h"
#include "pinyin/form5.h"
#include "pinyin/form9.h"
#include "pinyin/pinyinboard.h"
#include "shell/parentactions.h"
#include "support/modalwatcher.h"
#include "support/outsidefile.h"
#include "support/programfolder.h"
#include "widgets/pronunciationwindow.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int shortHold = 150; // the corner's three seconds, shortened

// Answers the gate's sum on its digit pad: right, or off by one.
void answer(ParentGateDialog *gate, ParentGate &rule, bool right)
{
    const int value = rule.sum().value() + (right ? 0 : 1);
    for (const QChar digit : QString::number(value))
        gate->digit(digit.digitValue())->click();
    gate->okButton()->click();
}

// Holds the corner until it reports, or fails.
bool hold(HoldCorner *corner)
{
    QSignalSpy held(corner, &HoldCorner::held);
    QTest::mousePress(corner, Qt::LeftButton);
    const bool done = held.wait(5000);
    QTest::mouseRelease(corner, Qt::LeftButton);
    return done;
}

}

class TestChildMode : public QObject
{
    Q_OBJECT
private slots:
    void gateCountsWrongSumsAndLocksOut();
    void gateSumChangesEveryTime();
    void holdCompletes();
    void holdIsCutShort_data();
    void holdIsCutShort();
    void boardCannotBeLeft_data();
    void boardCannotBeLeft();
    void parentButtonsOpenTheGate_data();
    void parentButtonsOpenTheGate();
    void heldCornerAndRightSumOpenTheMenu_data();
    void heldCornerAndRightSumOpenTheMenu();
    void packImportedFromTheParentMenu();
    void lockedGateStaysShutAcrossOpenings();
    void settingSurvivesARestart();
    void settingIsNotWrittenThroughALink();
    void settingsFileThatIsNoneIsNotRead_data();
    void settingsFileThatIsNoneIsNotRead();
    void boardGoesBackAsItWas();
    void scaleFillsTheScreen_data();
    void scaleFillsTheScreen();
    void homeButtonEndsEveryPage_data();
    void homeButtonEndsEveryPage();
    void characterShowsItsPicture_data();
    void characterShowsItsPicture();
    void parentWindowLiesOnTheScreen_data();
    void parentWindowLiesOnTheScreen();
    void gateGoesBackByItself_data();
    void gateGoesBackByItself();
};

void TestChildMode::gateCountsWrongSumsAndLocksOut()
{
    qint64 now = 0;
    ParentGate gate([&now] { return now; });
    gate.ask();
    // Two wrong answers, then a right one: the count starts again.
    QCOMPARE(gate.answer(gate.sum().value() + 1), ParentGate::Answer::Wrong);
    QCOMPARE(gate.answer(gate.sum().value() + 1), ParentGate::Answer::Wrong);
    QCOMPARE(gate.answer(gate.sum().value()), ParentGate::Answer::Right);
    // Three wrong in a row close it for 30 s; even the right answer is refused meanwhile.
    for (int i = 0; i < ParentGate::Tries - 1; ++i)
        QCOMPARE(gate.answer(gate.sum().value() + 1), ParentGate::Answer::Wrong);
    QCOMPARE(gate.answer(gate.sum().value() + 1), ParentGate::Answer::LockedOut);
    QVERIFY(gate.lockedOut());
    QCOMPARE(gate.secondsLeft(), 30);
    now += ParentGate::LockOutMilliseconds - 1;
    QCOMPARE(gate.answer(gate.sum().value()), ParentGate::Answer::LockedOut);
    now += 1;
    QVERIFY(!gate.lockedOut());
    gate.ask();
    QCOMPARE(gate.answer(gate.sum().value()), ParentGate::Answer::Right);
}

void TestChildMode::gateSumChangesEveryTime()
{
    ParentGate gate;
    ParentGate::Sum before = gate.ask();
    for (int i = 0; i < 200; ++i) {
        const ParentGate::Sum sum = gate.ask();
        QVERIFY(sum.left != before.left || sum.right != before.right);
        QVERIFY(sum.left >= 2 && sum.left <= 9 && sum.right >= 2 && sum.right <= 9);
        before = sum;
    }
}

void TestChildMode::holdCompletes()
{
    QWidget window;
    auto *corner = new HoldCorner(&window, shortHold);
    corner->resize(corner->sizeHint());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(hold(corner));
    QVERIFY(!corner->isHolding());
}

void TestChildMode::holdIsCutShort_data()
{
    QTest::addColumn<QString>("interruption");
    QTest::newRow("released early") << u"release"_s;
    QTest::newRow("a key") << u"key"_s;
    QTest::newRow("a click elsewhere") << u"click"_s;
    QTest::newRow("a second button") << u"right button"_s;
}

// Anything else done during the hold cancels it: a child leaning on the corner while pressing
// other things never gets through.
void TestChildMode::holdIsCutShort()
{
    QFETCH(QString, interruption);
    QWidget window;
    window.resize(400, 300);
    auto *corner = new HoldCorner(&window, shortHold);
    corner->resize(corner->sizeHint());
    auto *elsewhere = new QPushButton(u"x"_s, &window);
    elsewhere->move(200, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy held(corner, &HoldCorner::held);

    QTest::mousePress(corner, Qt::LeftButton);
    QVERIFY(corner->isHolding());
    if (interruption == u"release"_s)
        QTest::mouseRelease(corner, Qt::LeftButton);
    else if (interruption == u"key"_s)
        QTest::keyClick(&window, Qt::Key_A);
    else if (interruption == u"click"_s)
        QTest::mouseClick(elsewhere, Qt::LeftButton);
    else
        QTest::mousePress(corner, Qt::RightButton);
    QVERIFY(!corner->isHolding());
    QTest::qWait(shortHold * 3);
    QCOMPARE(held.count(), 0);
}

void TestChildMode::boardCannotBeLeft_data()
{
    QTest::addColumn<QString>("route");
    QTest::newRow("close the board") << u"board"_s;
    QTest::newRow("close the backdrop (Alt+F4)") << u"backdrop"_s;
    QTest::newRow("Esc on the board") << u"escape"_s;
    QTest::newRow("reject the board") << u"reject"_s;
}

void TestChildMode::boardCannotBeLeft()
{
    QFETCH(QString, route);
    ProgramFolder folder({u"一"_s});
    Form1 board(folder.list());
    ChildModeScreen screen(&board, {}, shortHold);
    screen.showOnEveryScreen();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    if (route == u"board"_s)
        board.close();
    else if (route == u"backdrop"_s)
        screen.close();
    else if (route == u"escape"_s)
        QTest::keyClick(&board, Qt::Key_Escape);
    else
        board.reject();
    QTest::qWait(50);
    QVERIFY(screen.isVisible());
    QVERIFY(board.isVisible());
    QVERIFY(!board.isWindow()); // still on the backdrop, not a window of its own
}

void TestChildMode::parentButtonsOpenTheGate_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("byKey");
    QTest::newRow("退出, clicked") << int(Form1::Quit) << false;
    QTest::newRow("退出, Space") << int(Form1::Quit) << true;
    QTest::newRow("系统维护, clicked") << int(Form1::Maintenance) << false;
    QTest::newRow("系统维护, Space") << int(Form1::Maintenance) << true;
}

// In child mode 退出 and 系统维护 ask for the hold first; the board neither closes nor asks for
// the maintenance window.
void TestChildMode::parentButtonsOpenTheGate()
{
    QFETCH(int, command);
    QFETCH(bool, byKey);
    ProgramFolder folder({u"一"_s});
    Form1 board(folder.list());
    QSignalSpy maintenance(&board, &Form1::maintenanceRequested);
    ChildModeScreen screen(&board, {}, shortHold);
    screen.showOnEveryScreen();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));

    bool askedForHold = false;
    bool frameless = false;
    ModalWatcher<ParentGateDialog> watcher([&](ParentGateDialog *gate) {
        askedForHold = !gate->asksSum();
        frameless = gate->windowFlags().testFlag(Qt::FramelessWindowHint);
        return true; // the child walks away: the gate closes
    });
    QPushButton *button = board.Command1(command);
    if (byKey) {
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
    } else {
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QTRY_COMPARE(watcher.count(), 1);
    QVERIFY(askedForHold);
    QVERIFY2(frameless, "the hold page can be dragged by its title bar");
    QCOMPARE(maintenance.count(), 0);
    QVERIFY(board.isVisible());
    QVERIFY(screen.isVisible());
}

void TestChildMode::heldCornerAndRightSumOpenTheMenu_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("ends");
    QTest::addColumn<QString>("opens"); // the window the shell opens for the choice, asked by the screen
    QTest::newRow("退出") << int(ParentMenu::Quit) << true << QString();
    QTest::newRow("关闭孩子模式") << int(ParentMenu::ChildModeOff) << true << QString();
    QTest::newRow("系统维护") << int(ParentMenu::Maintenance) << false << QString();
    QTest::newRow("学习情况") << int(ParentMenu::Progress) << false << QString();
    QTest::newRow("返回") << int(ParentMenu::Back) << false << QString();
    QTest::newRow("备份") << int(ParentMenu::Backup) << false << u"QFileDialog"_s;
    QTest::newRow("恢复") << int(ParentMenu::Restore) << false << u"QFileDialog"_s;
    QTest::newRow("打印卡片") << int(ParentMenu::PrintCards) << false << u"CardSheetOptions"_s;
    QTest::newRow("导出课程包") << int(ParentMenu::ExportPack) << false << u"PackChooser"_s;
    QTest::newRow("导入课程包") << int(ParentMenu::ImportPack) << false << u"QFileDialog"_s;
}

void TestChildMode::heldCornerAndRightSumOpenTheMenu()
{
    QFETCH(int, choice);
    QFETCH(bool, ends);
    QFETCH(QString, opens);
    ProgramFolder folder({u"一"_s});
    QVERIFY(SettingsFile::setChildMode(true).isEmpty());
    QStringList opened;
    const QStringList list = folder.list();
    Form1 board(list);
    ChildModeScreen screen(&board, {}, shortHold);
    ParentActions actions(list); // the shell's, as Main wires it
    actions.serve(screen);
    QSignalSpy maintenance(&screen, &ChildModeScreen::maintenanceRequested);
    QSignalSpy progress(&screen, &ChildModeScreen::progressRequested);
    screen.showOnEveryScreen();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));

    ModalWatcher<QDialog> watcher([&](QDialog *window) {
        if (auto *gate = qobject_cast<ParentGateDialog *>(window)) {
            QVERIFY(gate->asksSum()); // the corner was held already
            // A wrong answer first: a new sum, the gate still open.
            const QString asked = gate->question()->text();
            QVERIFY(asked.contains(u'+'));
            const QStringList parts = asked.split(u' ');
            const int sum = parts.at(0).toInt() + parts.at(2).toInt();
            gate->answerBox()->setText(QString::number(sum + 1));
            gate->okButton()->click();
            QVERIFY(gate->isVisible());
            QVERIFY(gate->noteLabel()->text().contains(u"不对"_s));
            const QStringList again = gate->question()->text().split(u' ');
            const QString right = QString::number(again.at(0).toInt() + again.at(2).toInt());
            for (const QChar digit : right)
                gate->digit(digit.digitValue())->click();
            gate->okButton()->click();
        } else if (auto *menu = qobject_cast<ParentMenu *>(window)) {
            QVERIFY(!menu->liveKeysLabel()->text().isEmpty());
            menu->button(ParentMenu::Choice(choice))->click();
        } else {
            opened << QString::fromLatin1(window->metaObject()->className());
            window->close();
        }
    });
    QTimer::singleShot(0, &screen, [&] { QVERIFY(hold(screen.corner())); });
    if (ends) {
        QCOMPARE(int(screen.run()), choice);
        QVERIFY(!screen.isVisible());
    } else {
        QTRY_VERIFY(watcher.count() >= (opens.isEmpty() ? 2 : 3));
        QTest::qWait(50);
        QCOMPARE(opened, opens.isEmpty() ? QStringList() : QStringList{opens});
        QVERIFY(screen.isVisible());
        QCOMPARE(maintenance.count(), choice == ParentMenu::Maintenance ? 1 : 0);
        QCOMPARE(progress.count(), choice == ParentMenu::Progress ? 1 : 0);
    }
    QCOMPARE(SettingsFile::childMode(), choice != ParentMenu::ChildModeOff);
}

// 导入课程包 in the parent's menu: the file, the preview, 导入; the pack's new characters are
// appended to the saved list, and the board, handed the list as the shell hands it, shows them.
void TestChildMode::packImportedFromTheParentMenu()
{
    QTemporaryDir elsewhere;
    const QString archive = elsewhere.filePath(u"pack.tar.gz"_s);
    {
        ProgramFolder teacher({u"一"_s, u"人"_s, u"手"_s});
        QVERIFY(teacher.addTones({u"人"_s}));
        QVERIFY(Pack::write(archive).ok());
    }
    ProgramFolder folder({u"一"_s});
    QVERIFY(SettingsFile::setChildMode(true).isEmpty());
    const QStringList list = folder.list();
    Form1 board(list);
    ChildModeScreen screen(&board, {}, shortHold);
    ParentActions actions(list);
    actions.serve(screen);
    QSignalSpy asked(&screen, &ChildModeScreen::importPackRequested);
    QSignalSpy imported(&actions, &ParentActions::imported);
    connect(&actions, &ParentActions::imported, &board,
            [&board, &folder](const QStringList &) { board.Init_Me(folder.list()); });
    screen.showOnEveryScreen();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));

    QStringList opened;
    ModalWatcher<QDialog> watcher([&](QDialog *window) {
        opened << QString::fromLatin1(window->metaObject()->className());
        if (auto *gate = qobject_cast<ParentGateDialog *>(window)) {
            const QStringList parts = gate->question()->text().split(u' ');
            gate->answerBox()->setText(QString::number(parts.at(0).toInt() + parts.at(2).toInt()));
            gate->okButton()->click();
        } else if (auto *menu = qobject_cast<ParentMenu *>(window)) {
            menu->button(ParentMenu::ImportPack)->click();
        } else if (auto *file = qobject_cast<QFileDialog *>(window)) {
            file->selectFile(archive);
            QMetaObject::invokeMethod(file, "accept");
        } else if (auto *preview = qobject_cast<PackPreview *>(window)) {
            preview->importButton()->click();
        } else {
            window->accept(); // what was added, told
        }
    });
    QTimer::singleShot(0, &screen, [&] { QVERIFY(hold(screen.corner())); });
    QTRY_COMPARE(imported.count(), 1);
    QCOMPARE(asked.count(), 1);
    QCOMPARE(imported.first().first().toStringList(), (QStringList{u"人"_s, u"手"_s}));
    QCOMPARE(folder.list(), (QStringList{u"一"_s, u"人"_s, u"手"_s}));
    QVERIFY(QFileInfo(folder.soundPath(u"人"_s)).isFile());
    QCOMPARE(board.Label1(1)->text(), u"人"_s);
    QCOMPARE(board.Label1(2)->text(), u"手"_s);
    QVERIFY2(opened.contains(u"PackPreview"_s), qPrintable(opened.join(u' ')));
    QVERIFY(screen.isVisible());
}

void TestChildMode::lockedGateStaysShutAcrossOpenings()
{
    qint64 now = 0;
    ParentGate rule([&now] { return now; });
    {
        ParentGateDialog gate(rule, ParentGateDialog::Start::Sum);
        for (int i = 0; i < ParentGate::Tries; ++i)
            answer(&gate, rule, false);
        QVERIFY(!gate.okButton()->isEnabled());
        QVERIFY(gate.noteLabel()->text().contains(u"30 秒"_s));
    }
    // Opened again at once: still shut, whatever is typed.
    ParentGateDialog again(rule, ParentGateDialog::Start::Sum);
    QVERIFY(!again.okButton()->isEnabled());
    QVERIFY(!again.digit(1)->isEnabled());
    now += ParentGate::LockOutMilliseconds;
    ParentGateDialog later(rule, ParentGateDialog::Start::Sum);
    QVERIFY(later.okButton()->isEnabled());
    QSignalSpy accepted(&later, &QDialog::accepted);
    answer(&later, rule, true);
    QCOMPARE(accepted.count(), 1);
}

void TestChildMode::settingSurvivesARestart()
{
    ProgramFolder folder;
    QVERIFY(!SettingsFile::childMode());
    QVERIFY(SettingsFile::setChildMode(true).isEmpty());
    QVERIFY(SettingsFile::childMode());
    QFile file(SettingsFile::path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY2(text.contains("[child]") && text.contains("mode=true"), text.constData());
    file.close();
    QVERIFY(SettingsFile::setChildMode(false).isEmpty());
    QVERIFY(!SettingsFile::childMode());
}

// A folder from elsewhere with a link in the settings file's place: refused, the target untouched.
void TestChildMode::settingIsNotWrittenThroughALink()
{
    ProgramFolder folder;
    const OutsideFile notes;
    QVERIFY(notes.linkFrom(SettingsFile::path()));
    QVERIFY(!SettingsFile::setChildMode(true).isEmpty());
    QCOMPARE(notes.bytes(), QByteArray("mine\n"));
}

// Every start reads the settings file: a pipe in its place would hold the program before any
// window, and a file of megabytes would be read whole (twice) at every start. Such a file counts
// as one that cannot be read: no child mode, and nothing written over it.
void TestChildMode::settingsFileThatIsNoneIsNotRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("pipe") << u"pipe"_s;
    QTest::newRow("link to an endless device") << u"/dev/zero"_s;
    QTest::newRow("60 MB") << u"60 MB"_s;
    QTest::newRow("one byte over 64 KB") << u"64 KB + 1"_s;
}

void TestChildMode::settingsFileThatIsNoneIsNotRead()
{
    QFETCH(QString, kind);
    ProgramFolder folder;
    const QString path = SettingsFile::path();
    qint64 size = 0;
    if (kind == u"pipe") {
        QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (kind == u"/dev/zero") {
        QVERIFY(QFile::link(kind, path));
    } else {
        // Child mode on at its top, the rest a hole: sparse, so nothing much is written.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("[child]\nmode=true\n") > 0);
        size = kind == u"60 MB" ? 60LL * 1024 * 1024 : 64 * 1024 + 1;
        QVERIFY(file.resize(size));
    }
    QVERIFY2(!SettingsFile::childMode(), "child mode read from it");
    QVERIFY2(!SettingsFile::setChildMode(true).isEmpty(), "written over");
    QVERIFY(!SettingsFile::childMode());
    if (size > 0)
        QCOMPARE(QFileInfo(path).size(), size);
}

// Child mode turned off in the session: the board is a window again, its cards' pages say no
// word after the character any more, and 退出 closes it.
void TestChildMode::boardGoesBackAsItWas()
{
    ProgramFolder folder({u"一"_s});
    Form1 board(folder.list());
    const QPoint place = board.pos();
    QVERIFY(!board.childMode());
    {
        ChildModeScreen screen(&board, {}, shortHold);
        QVERIFY2(board.childMode(), "the board in the child's screen does not know it is in child mode");
        screen.showOnEveryScreen();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        screen.releaseBoard();
    }
    QVERIFY(!board.childMode());
    QVERIFY(board.isWindow());
    QCOMPARE(board.pos(), place);
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    QTest::mouseClick(board.Command1(Form1::Quit), Qt::LeftButton);
    QVERIFY(!board.isVisible());
}

void TestChildMode::scaleFillsTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1280×1024") << QSize(1280, 1024);
    QTest::newRow("1920×1080") << QSize(1920, 1080);
    QTest::newRow("3840×2160") << QSize(3840, 2160);
    QTest::newRow("800×600, no larger") << QSize(800, 600);
}

void TestChildMode::scaleFillsTheScreen()
{
    QFETCH(QSize, screen);
    ProgramFolder folder;
    const QSize board = Form1(folder.list()).size();
    const qreal scale = ChildModeScreen::scaleFor(screen);
    QVERIFY(scale >= 1);
    if (scale == 1)
        return; // a small screen: the board as it is
    const QSizeF scaled = QSizeF(board) * scale;
    QVERIFY(scaled.width() <= screen.width() && scaled.height() <= screen.height());
    QVERIFY2(scaled.height() >= 0.7 * screen.height(), qPrintable(QString::number(scaled.height())));
    // Room for the parent's corner (80 px at the same scale) above or beside the centred board.
    const QSizeF margins = (QSizeF(screen) - scaled) / 2 / scale;
    QVERIFY(margins.width() >= 80 || margins.height() >= 80);
}

void TestChildMode::homeButtonEndsEveryPage_data()
{
    QTest::addColumn<int>("lesson");    // the chooser's button
    QTest::addColumn<bool>("syllable"); // a syllable shown large over the board as well
    QTest::newRow("学拼音 → 声母") << 0 << false;
    QTest::newRow("学拼音 → 韵母") << 1 << false;
    QTest::newRow("学拼音 → 声母 → b") << 0 << true;
}

// The pinyin lessons in child mode: each window is a page inside the screen, centred, with the
// home button over it in the top left corner; one click on it closes them all, back to the board.
void TestChildMode::homeButtonEndsEveryPage()
{
    QFETCH(int, lesson);
    QFETCH(bool, syllable);
    ProgramFolder folder({u"一"_s});
    Form1 board(folder.list());
    ChildModeScreen screen(&board, {}, shortHold);
    screen.setPageKinds(
            {&PronunciationWindow::staticMetaObject, &Form5::staticMetaObject, &PinyinBoard::staticMetaObject});
    screen.showOnEveryScreen();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));

    Form5 chooser(&board);
    QStringList seen; // the pages on top, in turn
    const auto atHome = [&] {
        QWidget *page = screen.currentPage();
        QVERIFY(page);
        seen << screen.windowTitle();
        QVERIFY2(!page->isWindow(), "a child's window is a window of its own");
        QVERIFY(page->isVisible());
        const QRect place(page->mapTo(&screen, QPoint(0, 0)), page->size());
        QVERIFY(qAbs(place.center().x() - screen.rect().center().x()) <= 1);
        QVERIFY(qAbs(place.center().y() - screen.rect().center().y()) <= 1);
        QAbstractButton *home = screen.homeButton();
        QVERIFY(home->isVisible());
        QVERIFY(home->width() >= 64 && home->height() >= 64);
        QVERIFY(home->x() < 16 && home->y() < 16);
        QVERIFY(home->text().isEmpty() && !home->icon().isNull());
        // Nothing covers it or the parent's ring.
        QCOMPARE(screen.childAt(home->geometry().center()), home);
        QCOMPARE(screen.childAt(screen.corner()->geometry().center()), screen.corner());
        QTest::mouseClick(home, Qt::LeftButton);
    };
    QTimer::singleShot(0, &screen, [&] {
        QTimer::singleShot(0, &screen, [&] {
            if (!syllable) {
                atHome();
                return;
            }
            auto *lessonBoard = qobject_cast<PinyinBoard *>(screen.currentPage());
            QVERIFY(lessonBoard);
            QTimer::singleShot(0, &screen, atHome);
            lessonBoard->Command1(0)->click();
        });
        chooser.Command1(lesson)->click();
    });
    QTimer::singleShot(10000, &screen, [&] { screen.goHome(); }); // a failing test ends
    QCOMPARE(chooser.exec(), int(QDialog::Rejected));
    QTRY_VERIFY(!screen.currentPage());
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first(), syllable ? u"Tolvani——拼音朗读"_s : lesson == 0 ? u"学声母"_s : u"学韵母"_s);
    QCOMPARE(screen.windowTitle(), u"Tolvani"_s);
    QVERIFY(board.isVisible());
    QWidget *seenAtCentre = screen.childAt(board.geometry().center());
    QVERIFY2(seenAtCentre == &board || board.isAncestorOf(seenAtCentre), "a closed page still covers the board");
    // The windows are their own again, as they were made.
    QVERIFY(chooser.isWindow());
}

void TestChildMode::characterShowsItsPicture_data()
{
    QTest::addColumn<bool>("childMode");
    QTest::addColumn<QString>("character");
    QTest::addColumn<bool>("picture");
    QTest::newRow("child mode, 山") << true << u"山"_s << true;
    QTest::newRow("child mode, 一 has none") << true << u"一"_s << false;
    QTest::newRow("the window of its own, 山") << false << u"山"_s << false;
}

// A character shown large in child mode: its picture, large, beside it and over nothing of it;
// the window of its own (outside child mode) is as it always was.
void TestChildMode::characterShowsItsPicture()
{
    QFETCH(bool, childMode);
    QFETCH(QString, character);
    QFETCH(bool, picture);
    ProgramFolder folder({character});
    Form1 board(folder.list());
    std::unique_ptr<ChildModeScreen> screen;
    if (childMode) {
        screen = std::make_unique<ChildModeScreen>(&board, ParentGate::Clock{}, shortHold);
        screen->setPageKinds({&PronunciationWindow::staticMetaObject});
        screen->showOnEveryScreen();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
    }
    Form2 window(character, folder.soundPath(character), &board);
    window.show();
    const QLabel *shownPicture = window.findChild<QLabel *>(u"picture"_s);
    QCOMPARE(shownPicture != nullptr, picture);
    if (picture) {
        QVERIFY(shownPicture->isVisible());
        QVERIFY(!shownPicture->pixmap().isNull());
        QVERIFY2(shownPicture->height() >= window.height() * 2 / 3, "the picture is large");
        QVERIFY(!shownPicture->geometry().intersects(window.Label1->geometry()));
        QVERIFY(window.rect().contains(shownPicture->geometry()));
        const QRect place(window.mapTo(screen.get(), QPoint(0, 0)), window.size());
        QVERIFY(screen->rect().contains(place));
        QVERIFY(!place.intersects(screen->homeButton()->geometry()));
        QVERIFY(!place.intersects(screen->corner()->geometry()));
    } else {
        // The window as drawn outside child mode: 6300 × 5970 twips.
        QCOMPARE(window.size(), QSize(420, 398));
    }
    window.close();
}

void TestChildMode::parentWindowLiesOnTheScreen_data()
{
    QTest::addColumn<QRect>("twips");
    QTest::newRow("small, placed off centre") << QRect(6000, 6000, 6000, 3000);
    QTest::newRow("wider and taller than the screen") << QRect(600, 450, 15000 * 2, 8400 * 2);
}

// A parent's window lies wholly on the screen: moved there, or in a scrolling frame that fits
// when it is larger than the screen; closed, it is its own window again.
void TestChildMode::parentWindowLiesOnTheScreen()
{
    QFETCH(QRect, twips);
    ProgramFolder folder({u"一"_s});
    Form1 board(folder.list());
    ChildModeScreen screen(&board, {}, shortHold);
    screen.setPageKinds({&Form5::staticMetaObject});
    screen.showOnEveryScreen();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    FixedWindow parentWindow(u"学习情况"_s, twips, &board);
    const QSize size = parentWindow.size();
    parentWindow.show();
    QVERIFY(!screen.currentPage());
    QWidget *shown = parentWindow.window();
    QVERIFY(shown != &screen);
    const QRect room = screen.screen()->availableGeometry();
    QVERIFY2(room.contains(shown->geometry()), "the parent's window runs off the screen");
    QCOMPARE(parentWindow.size(), size); // drawn whole, as it was made
    parentWindow.hide();
    QTRY_VERIFY(parentWindow.isWindow());
    QCOMPARE(parentWindow.parentWidget(), &board);
}

void TestChildMode::gateGoesBackByItself_data()
{
    QTest::addColumn<bool>("fromCorner");
    QTest::newRow("the hold page, from 退出") << false;
    QTest::newRow("the sum, from the held corner") << true;
}

// A child who reached the gate by chance is back at the board after a while without a parent.
void TestChildMode::gateGoesBackByItself()
{
    QFETCH(bool, fromCorner);
    constexpr int idle = 400;
    ProgramFolder folder({u"一"_s});
    Form1 board(folder.list());
    ChildModeScreen screen(&board, {}, shortHold, idle);
    screen.showOnEveryScreen();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));

    QElapsedTimer shown;
    bool closedByItself = false;
    ModalWatcher<ParentGateDialog> watcher(
            [&](ParentGateDialog *gate) {
                shown.start();
                connect(gate, &QDialog::finished, gate, [&] { closedByItself = true; });
                return false; // nobody answers
            },
            std::chrono::seconds(10));
    if (fromCorner)
        QVERIFY(hold(screen.corner()));
    else
        QTest::mouseClick(board.Command1(Form1::Quit), Qt::LeftButton);
    QTRY_COMPARE(watcher.count(), 1);
    QTRY_VERIFY(closedByItself);
    QVERIFY2(shown.elapsed() >= idle - 50, qPrintable(QString::number(shown.elapsed())));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(screen.isVisible());
}

QTEST_MAIN(TestChildMode)
#include "tst_childmode.moc"
