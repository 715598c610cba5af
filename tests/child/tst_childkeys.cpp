// Child mode's keyboard on a real X server (run by tests/e2e/xcb.sh): the screen takes the whole
// keyboard while the child plays, lets it go while a parent's window is open, so that a child's
// name can be typed into 添加孩子, and takes it again when the last one closes.
#include "cards/form1.h"
#include "child/childscreen.h"
#include "game/childwindows.h"
#include "support/programfolder.h"

#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class TestChildKeys : public QObject
{
    Q_OBJECT
private slots:
    void parentsWindowTakesTyping();
};

void TestChildKeys::parentsWindowTakesTyping()
{
    ProgramFolder folder({u"一"_s});
    Form1 board(folder.list());
    ChildScreen screen(&board, {}, 150);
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

QTEST_MAIN(TestChildKeys)
#include "tst_childkeys.moc"
