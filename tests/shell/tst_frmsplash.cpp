/*
 * Exercises the splash dialog frmSplash: which keys and clicks close it, that it closes itself
 * after about three seconds, and its pixel geometry, texts, fonts and window flags. Each test
 * builds its own frmSplash and inspects its public member widgets and Timer1 directly.
 * closingRules is data driven: each row names a receiving widget through Target and sends it
 * either a key or a left click at a point. It then checks whether the dialog is still visible and
 * whether the timer still runs. closesItselfAfterThreeSeconds instead runs the dialog modally and
 * times how long exec takes to return.
 */
#include "shell/frmsplash.h"
#include "support/modalwatcher.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class TestFrmSplash : public QObject
{
    Q_OBJECT

private slots:
    void closingRules_data();
    void closingRules();
    void closesItselfAfterThreeSeconds();
    void geometryInPixels();
    void texts();
    void fontsAndAlignment();
    void windowHasNoTitleBarAndStaysOffTaskBar();
};

namespace {

// Rows store a Target rather than a widget pointer, because the dialog a row aims at only exists
// once closingRules has built it.
enum class Target { Window, Frame, Picture, CompanyProductLabel, PlatformLabel, CompanyLabel };

// Resolves a row's Target against the splash just built, so the receiver always belongs to the
// dialog under test; nullptr is reached only for a value outside the enum.
QWidget *widget(frmSplash &splash, Target target)
{
    switch (target) {
    case Target::Window: return &splash;
    case Target::Frame: return splash.Frame1;
    case Target::Picture: return splash.Picture1;
    case Target::CompanyProductLabel: return splash.lblCompanyProduct;
    case Target::PlatformLabel: return splash.lblPlatform;
    case Target::CompanyLabel: return splash.lblCompany;
    }
    return nullptr;
}

}

void TestFrmSplash::closingRules_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<int>("key"); // 0: a mouse click at `at` instead
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("closes");

    const QPoint none;
    // Character keys, sent to the window and to one of its controls (key preview).
    QTest::newRow("letter") << Target::Window << int(Qt::Key_A) << none << true;
    QTest::newRow("digit") << Target::Window << int(Qt::Key_7) << none << true;
    QTest::newRow("punctuation") << Target::Window << int(Qt::Key_Comma) << none << true;
    QTest::newRow("space") << Target::Window << int(Qt::Key_Space) << none << true;
    QTest::newRow("enter") << Target::Window << int(Qt::Key_Return) << none << true;
    QTest::newRow("esc") << Target::Window << int(Qt::Key_Escape) << none << true;
    QTest::newRow("backspace") << Target::Window << int(Qt::Key_Backspace) << none << true;
    QTest::newRow("letter at a label") << Target::CompanyLabel << int(Qt::Key_Q) << none << true;
    QTest::newRow("esc at the frame") << Target::Frame << int(Qt::Key_Escape) << none << true;
    // Keys that produce no character.
    QTest::newRow("left arrow") << Target::Window << int(Qt::Key_Left) << none << false;
    QTest::newRow("down arrow at a label") << Target::PlatformLabel << int(Qt::Key_Down) << none << false;
    QTest::newRow("F1") << Target::Window << int(Qt::Key_F1) << none << false;
    QTest::newRow("shift") << Target::Window << int(Qt::Key_Shift) << none << false;
    QTest::newRow("ctrl") << Target::Window << int(Qt::Key_Control) << none << false;
    QTest::newRow("alt") << Target::Window << int(Qt::Key_Alt) << none << false;
    // Clicks: the frame's own area closes; its controls and the window's margin do not.
    QTest::newRow("click frame top left") << Target::Frame << 0 << QPoint(20, 20) << true;
    QTest::newRow("click frame bottom right") << Target::Frame << 0 << QPoint(470, 260) << true;
    // x = 0 is the frame's leftmost pixel column, checking that the edge counts as frame area.
    QTest::newRow("click frame edge") << Target::Frame << 0 << QPoint(0, 100) << true;
    QTest::newRow("click picture") << Target::Picture << 0 << QPoint(25, 50) << false;
    QTest::newRow("click product label") << Target::CompanyProductLabel << 0 << QPoint(3, 3) << false;
    QTest::newRow("click platform label") << Target::PlatformLabel << 0 << QPoint(3, 3) << false;
    QTest::newRow("click company label") << Target::CompanyLabel << 0 << QPoint(3, 3) << false;
    // The frame starts at window x = 7, so x = 3 falls in the left margin; below, y = 270 lies
    // under the frame's bottom at 267 but inside the window's height of 273.
    QTest::newRow("click left margin") << Target::Window << 0 << QPoint(3, 100) << false;
    QTest::newRow("click bottom margin") << Target::Window << 0 << QPoint(200, 270) << false;
}

void TestFrmSplash::closingRules()
{
    QFETCH(Target, target);
    QFETCH(int, key);
    QFETCH(QPoint, at);
    QFETCH(bool, closes);

    frmSplash splash;
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    QWidget *receiver = widget(splash, target);
    // A margin click must land on the dialog itself; if the point hit a child, the row would
    // silently test that child instead.
    if (target == Target::Window && key == 0)
        QVERIFY2(splash.childAt(at) == nullptr, "the margin point lies on a control");

    if (key)
        QTest::keyClick(receiver, Qt::Key(key));
    else
        QTest::mouseClick(receiver, Qt::LeftButton, {}, at);

    // Passes when closing rows left the dialog hidden and the other rows left it shown.
    QVERIFY2(splash.isVisible() != closes, closes ? "the splash stayed open" : "the splash closed");
    // An input that does not close the splash must leave the self-close timer running.
    QVERIFY2(splash.Timer1->isActive() || closes, "the three-second timer stopped");
}

void TestFrmSplash::closesItselfAfterThreeSeconds()
{
    frmSplash splash;
    // Checked before show, so the timer is configured and started by construction alone.
    QCOMPARE(splash.Timer1->interval(), 3000);
    QVERIFY(splash.Timer1->isActive());

    QElapsedTimer clock;
    clock.start();
    int result = -1;
    ModalWatcher<> guard;
    // A zero-delay shot fires inside exec's event loop, proving the dialog is on screen while exec
    // waits.
    QTimer::singleShot(0, &splash, [&] { QVERIFY(splash.isVisible()); });
    result = splash.exec();
    const qint64 elapsed = clock.elapsed();
    // Allows 100 ms early and up to a second late for timer and event-loop slack.
    QVERIFY2(elapsed >= 2900 && elapsed < 4000, qPrintable(u"closed after %1 ms"_s.arg(elapsed)));
    QVERIFY(!splash.isVisible());
    // A close driven by the timer ends exec with Rejected, not Accepted.
    QCOMPARE(result, int(QDialog::Rejected));
}

void TestFrmSplash::geometryInPixels()
{
    frmSplash splash;
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));

    QCOMPARE(splash.size(), QSize(492, 273));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(splash.minimumSize(), splash.maximumSize());
    const QPoint screenCentre = splash.screen()->geometry().center();
    const QPoint offset = splash.geometry().center() - screenCentre;
    // One pixel of tolerance covers rounding: the height of 273 is odd, so the centre cannot match
    // exactly.
    QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
             qPrintable(u"off centre by %1,%2"_s.arg(offset.x()).arg(offset.y())));

    QCOMPARE(splash.Frame1->geometry(), QRect(7, 0, 477, 267));
    QCOMPARE(splash.Picture1->geometry(), QRect(35, 63, 53, 102));
    QCOMPARE(splash.Picture1->pixmap().size(), QSize(50, 100));
    QCOMPARE(splash.Picture1->pixmap().depth(), 32); // 24-bit colour, held as RGB32
    QCOMPARE(splash.lblCompany->geometry(), QRect(296, 216, 161, 17));

    // Self-sizing labels keep their top-left corner, or their right edge at 450 (6750 twips).
    QCOMPARE(splash.lblCompanyProduct->pos(), QPoint(157, 45));
    QCOMPARE(splash.lblProductName->pos(), QPoint(160, 80));
    // Each of these labels must be exactly its size hint, which is what makes them self-sizing.
    for (QLabel *label : {splash.lblCompanyProduct, splash.lblProductName, splash.lblPlatform, splash.lblVersion})
        QCOMPARE(label->size(), label->sizeHint());
    QCOMPARE(splash.lblPlatform->x() + splash.lblPlatform->width(), 450);
    QCOMPARE(splash.lblPlatform->y(), 133);
    QCOMPARE(splash.lblVersion->x() + splash.lblVersion->width(), 450);
    QCOMPARE(splash.lblVersion->y(), 160);
    // The right edge is fixed at 450, so the text must be wider than 34 px for the left edge to
    // fall below 416.
    QVERIFY2(splash.lblPlatform->x() < 416, "the platform line did not grow to the left");
}

void TestFrmSplash::texts()
{
    frmSplash splash;
    QCOMPARE(splash.lblVersion->text(), u"版本 1.0.0"_s);
    QCOMPARE(splash.lblProductName->text(), u"Tolvani"_s);
    QCOMPARE(splash.lblCompanyProduct->text(), u"Varnholt"_s);
    QCOMPARE(splash.lblCompany->text(), u"Varnholt"_s);
    QCOMPARE(splash.lblPlatform->text(), u"应用于Win98/Win2000等操作系统"_s);
    // The splash has no title text at all.
    QCOMPARE(splash.windowTitle(), QString());
}

void TestFrmSplash::fontsAndAlignment()
{
    frmSplash splash;
    struct Expected
    {
        QLabel *label;
        qreal points;
        bool bold;
        Qt::Alignment horizontal;
    };
    const Expected expected[] = {
            {splash.lblCompanyProduct, 18, true, Qt::AlignLeft}, {splash.lblProductName, 32.25, true, Qt::AlignLeft},
            {splash.lblPlatform, 12, true, Qt::AlignRight},      {splash.lblVersion, 12, true, Qt::AlignRight},
            {splash.lblCompany, 9, false, Qt::AlignLeft},
    };
    for (const Expected &e : expected) {
        // Compared as a float, so fractional sizes such as 32.25 points must match exactly.
        QCOMPARE(e.label->font().pointSizeF(), e.points);
        QCOMPARE(e.label->font().bold(), e.bold);
        // Vertical alignment bits are masked off; only the horizontal choice is checked.
        QCOMPARE(e.label->alignment() & Qt::AlignHorizontal_Mask, e.horizontal);
        // QFontInfo reports the family actually resolved, so this fails if the font is missing and
        // a fallback is used.
        QCOMPARE(QFontInfo(e.label->font()).family(), u"Noto Serif CJK SC"_s);
    }
}

void TestFrmSplash::windowHasNoTitleBarAndStaysOffTaskBar()
{
    frmSplash splash;
    const Qt::WindowFlags flags = splash.windowFlags();
    QVERIFY2(flags & Qt::FramelessWindowHint, "the splash has a title bar");
    // The window type bits must be exactly Qt::Tool, not merely include it.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
}

// QTEST_MAIN sets up a QApplication, which the widget tests need, and runs every private slot.
QTEST_MAIN(TestFrmSplash)
#include "tst_frmsplash.moc"
