// Child mode on a real X server (run by tests/e2e/xcb.sh at each screen size, at the child scale
// of that size): the screen takes the whole keyboard while the child plays, lets it go while a
// parent's window is open, so that a child's name can be typed into 添加孩子, and takes it again
// when the last one closes; every parent's window lies wholly on the screen.
#include "cards/form1.h"
#include "childmode/childmodescreen.h"
#include "childmode/parentmenu.h"
#include "family/childwindows.h"
#include "family/progresswindow.h"
#include "maintenance/bulkadddialog.h"
#include "maintenance/form3.h"
#include "pinyin/form6.h"
#include "pinyin/form9.h"
#include "support/programfolder.h"

#include <QApplication>
#include <QScreen>

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace Qt::StringLiterals;

class TestChildKeys : public QObject
{
    Q_OBJECT
private slots:
    void parentsWindowTakesTyping();
    void parentsWindowsLieOnTheScreen_data();
    void parentsWindowsLieOnTheScreen();
    void pageTakesItsOwnKeys_data();
    void pageTakesItsOwnKeys();
};

void TestChildKeys::parentsWindowTakesTyping()
{
    ProgramFolder folder({u"一"_s});
    Form1 board(folder.list());
    ChildModeScreen screen(&board, {}, 150);
    screen.showOnEveryScreen();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QTRY_VERIFY2(screen.keyboardGrabbed(), "the child's screen did not take the keyboard");

    ChildDialog dialog(u"Tolvani——添加孩子"_s, Family::Child{2, Family::Animal::Dog, {}}, &board);
    QString typed;
    bool grabbedMeanwhile = true;
    QTimer::singleShot(0, &dialog, [&] {
        const auto done = qScopeGuard([&] { dialog.reject(); });
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_VERIFY(!screen.keyboardGrabbed());
        grabbedMeanwhile = QWidget::keyboardGrabber() != nullptr;
        dialog.activateWindow();
        dialog.nameEdit()->setFocus();
        QTRY_VERIFY(dialog.nameEdit()->hasFocus());
        // Real keys through the X server, as the parent types them.
        QCOMPARE(QProcess::execute(u"xdotool"_s, {u"type"_s, u"--delay"_s, u"30"_s, u"Ming"_s}), 0);
        QTRY_COMPARE(dialog.nameEdit()->text(), u"Ming"_s);
        typed = dialog.nameEdit()->text();
    });
    QTimer::singleShot(20000, &dialog, &QDialog::reject); // a failing test ends
    dialog.exec();
    QCOMPARE(typed, u"Ming"_s);
    QVERIFY(!grabbedMeanwhile);
    QTRY_VERIFY2(screen.keyboardGrabbed(), "the keyboard was not taken again after the parent's window closed");
}

void TestChildKeys::parentsWindowsLieOnTheScreen_data()
{
    QTest::addColumn<QString>("window");
    for (const char *name : {"系统维护", "学习情况", "添加孩子", "一次加入多个字", "家长菜单"})
        QTest::newRow(name) << QString::fromUtf8(name);
}

void TestChildKeys::parentsWindowsLieOnTheScreen()
{
    QFETCH(QString, window);
    ProgramFolder folder({u"一"_s, u"二"_s});
    Form1 board(folder.list());
    ChildModeScreen screen(&board, {}, 150);
    screen.showOnEveryScreen();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));

    std::unique_ptr<QDialog> shown;
    if (window == u"系统维护"_s)
        shown = std::make_unique<Form3>(folder.list(), &board);
    else if (window == u"学习情况"_s)
        shown = std::make_unique<ProgressWindow>(folder.list(), Family::Children{{1, Family::Animal::Cat, u"宝宝"_s}},
                                                 1, &board);
    else if (window == u"添加孩子"_s)
        shown = std::make_unique<ChildDialog>(u"Tolvani——添加孩子"_s, Family::Child{2, Family::Animal::Dog, {}},
                                              &board);
    else if (window == u"一次加入多个字"_s)
        shown = std::make_unique<BulkAddDialog>(folder.list(), &screen);
    else
        shown = std::make_unique<ParentMenu>(screen.liveKeys(), &screen);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown->window()));
    const QRect room = screen.screen()->geometry();
    const QRect frame = shown->window()->frameGeometry();
    QVERIFY2(room.contains(frame),
             qPrintable(u"%1 at %2,%3 %4×%5 runs off the %6×%7 screen (scale %8)"_s.arg(window)
                                .arg(frame.x())
                                .arg(frame.y())
                                .arg(frame.width())
                                .arg(frame.height())
                                .arg(room.width())
                                .arg(room.height())
                                .arg(QString::fromLatin1(qgetenv("QT_SCALE_FACTOR")))));
    shown->reject();
}

void TestChildKeys::pageTakesItsOwnKeys_data()
{
    QTest::addColumn<QString>("key");   // as xdotool names it
    QTest::addColumn<QString>("shown"); // what the initials board then shows large; empty: nothing
    QTest::newRow("Esc plays ch") << u"Escape"_s << u"ch"_s;
    QTest::newRow("Space on the focused b") << u"space"_s << u"b"_s;
    QTest::newRow("Alt+F4 does nothing") << u"alt+F4"_s << QString();
    QTest::newRow("Ctrl+Esc does nothing") << u"ctrl+Escape"_s << QString();
}

// The initials board as a page of the child's screen, the keyboard grabbed: the board's own
// keys, pressed on the real X server, still work it; the desktop's keys reach nothing.
void TestChildKeys::pageTakesItsOwnKeys()
{
    QFETCH(QString, key);
    QFETCH(QString, shown);
    ProgramFolder folder({u"一"_s});
    Form1 board(folder.list());
    ChildModeScreen screen(&board, {}, 150);
    screen.setPageKinds({&PronunciationWindow::staticMetaObject, &PinyinBoard::staticMetaObject});
    screen.showOnEveryScreen();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));

    Form6 initials(&board);
    QString seen;
    bool boardStayed = false;
    // What shows over the board: a syllable's window runs its own loop inside the key's handling.
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, &screen, [&] {
        if (auto *syllable = qobject_cast<Form9 *>(screen.currentPage())) {
            seen = syllable->Label1->text();
            boardStayed = initials.isVisible() && screen.isVisible();
            screen.goHome();
        }
    });
    QTimer::singleShot(0, &screen, [&] {
        QTRY_VERIFY(screen.currentPage() == &initials && screen.keyboardGrabbed());
        watch.start();
        QCOMPARE(QProcess::execute(u"xdotool"_s, {u"key"_s, key}), 0);
        if (shown.isEmpty()) {
            // Nothing is to come: a wrong key's window is given time to show.
            QTimer::singleShot(1000, &screen, [&] {
                boardStayed = initials.isVisible() && screen.isVisible();
                screen.goHome();
            });
        }
    });
    QTimer::singleShot(20000, &screen, [&] { screen.goHome(); }); // a failing test ends
    initials.exec();
    QCOMPARE(seen, shown);
    QVERIFY(boardStayed);
}

// Drawn at the child scale of the X server's screen, as the program is in child mode.
int main(int argc, char *argv[])
{
    QSize size;
    {
        QGuiApplication probe(argc, argv);
        size = QGuiApplication::primaryScreen()->size();
    }
    qputenv("QT_SCALE_FACTOR", QByteArray::number(ChildModeScreen::scaleFor(size)));
    QApplication app(argc, argv);
    TestChildKeys test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_childkeys.moc"
