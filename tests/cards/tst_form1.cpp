/*
 * Qt Test cases for Form1, a dialog that pages a character list onto fifteen cards with navigation
 * buttons and a page indicator, and for the Form2 pronunciation window that a card click opens.
 * Each test builds a board, drives it through Command1 buttons by index (0 first, 1 last, 2
 * previous, 3 next, 4 maintenance, 5 help, 6 exit), and checks CurPage, the Label1 cards and the
 * Label2 indicator. init gives every test a fresh ProgramFolder, which the sound tests fill with
 * recordings, and cleanup drops it. ModalWatcher objects deal with the modal windows the board
 * opens, and the SoundDevice test log records which files play.
 */
#include "audio/sounddevice.h"
#include "cards/form1.h"
#include "cards/form2.h"
#include "data/programdirectory.h"
#include "data/soundlibrary.h"
#include "data/voices.h"
#include "support/modalwatcher.h"
#include "support/programfolder.h"
#include "widgets/look.h"
#include "widgets/songlabel.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Distinct characters, alternately below and above U+8000, so both signs of codes are on the board.
QStringList characters(int count)
{
    // The code alternates two bases, so i = 0, 1, 2 give U+8BED, U+4E01, U+8BEF. The offset i %
    // 4000 wraps, so indexes i and i + 4000 yield the same character.
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QString(QChar(char16_t((i % 2 ? 0x4e00 : 0x8bed) + i % 4000)));
    return list;
}

}

// Test object run by QTEST_MAIN, with one private slot per case and a _data slot for each
// table-driven case.
class TestForm1 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void paging_data();
    void paging();
    void geometryInPixels();
    void looks();
    void cardsShowTheSamePixelsAsDrawnText();
    void neighbourPagesAreDrawnAhead_data();
    void neighbourPagesAreDrawnAhead();
    void helpBox();
    void tabOrderAndFirstFocus_data();
    void tabOrderAndFirstFocus();
    void escapeKeepsBoardOpenEnterWorksFocusedButton();
    void exitButtonCloses();
    void firstAndLastReturnWhenListFills();
    void reloadReturnsToPageOne();
    void longListShowsTheFirst32753();
    void cardClickOpensPronunciation();
    void childModeSaysTheWordAfterTheThreePlays_data();
    void childModeSaysTheWordAfterTheThreePlays();
    void voicesTakeTurnsOrTheChosenOneSpeaks_data();
    void voicesTakeTurnsOrTheChosenOneSpeaks();
    void pronunciationLooks();
    void disabledCardIgnoresClicks();
    void buttonsLeadToOtherWindows();

private:
    // Builds a board for the list and shows it at once, so tests that need geometry, painting or
    // focus get a visible window. The unique_ptr destroys the board when the test ends.
    std::unique_ptr<Form1> openBoard(const QStringList &list) const;
    static void clickButton(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Created in init and destroyed in cleanup, so recordings added by one test never reach the
    // next.
    std::unique_ptr<ProgramFolder> m_folder;
};

void TestForm1::init()
{
    m_folder = std::make_unique<ProgramFolder>();
    QVERIFY2(m_folder->isValid(), "no temporary folder");
}

void TestForm1::cleanup()
{
    m_folder.reset();
}

std::unique_ptr<Form1> TestForm1::openBoard(const QStringList &list) const
{
    auto board = std::make_unique<Form1>(list);
    board->show();
    return board;
}

void TestForm1::paging_data()
{
    QTest::addColumn<int>("count");
    // Button indexes clicked in order after the board opens. An empty list checks only the
    // starting state.
    QTest::addColumn<QList<int>>("clicks"); // Command1 indexes clicked in turn
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("filled");
    // One digit per button in the order first, last, previous, next, where '1' means enabled.
    // "1101" is page 1 of 2.
    QTest::addColumn<QString>("enabled"); // first, last, previous, next
    QTest::addColumn<QString>("indicator");

    using L = QList<int>;
    // With no characters there are zero pages, so all four buttons stay disabled and clicking them
    // keeps the indicator at page 0.
    QTest::newRow("0") << 0 << L{} << 0 << 0 << u"0000"_s << u"共0页|第0页"_s;
    QTest::newRow("0, clicks change nothing") << 0 << L{0, 1, 2, 3} << 0 << 0 << u"0000"_s << u"共0页|第0页"_s;
    QTest::newRow("1") << 1 << L{} << 1 << 1 << u"1100"_s << u"共1页|第1页"_s;
    QTest::newRow("15") << 15 << L{} << 1 << 15 << u"1100"_s << u"共1页|第1页"_s;
    QTest::newRow("15, last") << 15 << L{1} << 1 << 15 << u"1100"_s << u"共1页|第1页"_s;
    // Sixteen characters make (16 + 14) / 15 = 2 pages. Page 1 fills all 15 cards and page 2 holds
    // the one left over.
    QTest::newRow("16") << 16 << L{} << 1 << 15 << u"1101"_s << u"共2页|第1页"_s;
    QTest::newRow("16, next") << 16 << L{3} << 2 << 1 << u"1110"_s << u"共2页|第2页"_s;
    QTest::newRow("16, last") << 16 << L{1} << 2 << 1 << u"1110"_s << u"共2页|第2页"_s;
    QTest::newRow("16, last, previous") << 16 << L{1, 2} << 1 << 15 << u"1101"_s << u"共2页|第1页"_s;
    QTest::newRow("16, last, first") << 16 << L{1, 0} << 1 << 15 << u"1101"_s << u"共2页|第1页"_s;
    QTest::newRow("24") << 24 << L{} << 1 << 15 << u"1101"_s << u"共2页|第1页"_s;
    // Last on 24 characters shows page 2 with 24 − 15 = 9 filled cards.
    QTest::newRow("24, last") << 24 << L{1} << 2 << 9 << u"1110"_s << u"共2页|第2页"_s;
    QTest::newRow("30, last") << 30 << L{1} << 2 << 15 << u"1110"_s << u"共2页|第2页"_s;
    QTest::newRow("31") << 31 << L{} << 1 << 15 << u"1101"_s << u"共3页|第1页"_s;
    QTest::newRow("31, next") << 31 << L{3} << 2 << 15 << u"1111"_s << u"共3页|第2页"_s;
    QTest::newRow("31, next, next") << 31 << L{3, 3} << 3 << 1 << u"1110"_s << u"共3页|第3页"_s;
    QTest::newRow("31, last, previous") << 31 << L{1, 2} << 2 << 15 << u"1111"_s << u"共3页|第2页"_s;
}

void TestForm1::paging()
{
    QFETCH(int, count);
    QFETCH(QList<int>, clicks);
    QFETCH(int, page);
    QFETCH(int, filled);
    QFETCH(QString, enabled);
    QFETCH(QString, indicator);

    const QStringList list = characters(count);
    const auto board = openBoard(list);
    for (int index : clicks)
        clickButton(board->Command1(index));

    QCOMPARE(board->CharCount(), count);
    QCOMPARE(board->CurPage(), page);
    // Rounds up to whole pages of 15, e.g. 31 gives 45 / 15 = 3.
    QCOMPARE(board->PageCount(), (count + 14) / 15);
    for (int k = 0; k < Form1::PageSize; ++k) {
        const QLabel *card = board->Label1(k);
        // Card k on page p shows list[(p − 1) * 15 + k]. Cards past the filled count must be empty
        // and disabled.
        const QString expected = k < filled ? list.at((page - 1) * 15 + k) : QString();
        QVERIFY2(card->text() == expected, qPrintable(u"card %1 shows '%2'"_s.arg(k).arg(card->text())));
        QVERIFY2(card->isEnabled() == (k < filled), qPrintable(u"card %1 enabled state"_s.arg(k)));
    }
    QString states;
    for (int index : {0, 1, 2, 3})
        states += board->Command1(index)->isEnabled() ? u'1' : u'0';
    QCOMPARE(states, enabled);
    QCOMPARE(board->Label2()->text(), indicator);
}

void TestForm1::geometryInPixels()
{
    const auto board = openBoard(characters(3));
    // The board's position and size are fixed. Equal minimum and maximum sizes mean it cannot be
    // resized.
    QCOMPARE(board->geometry(), QRect(32, 37, 742, 503));
    QCOMPARE(board->minimumSize(), board->maximumSize());
    QCOMPARE(board->windowTitle(), u"Tolvani"_s);
    QVERIFY2(!(board->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)),
             "the board has a minimise or maximise button");

    // Cards are 141 pixels wide on a 147-pixel pitch, leaving a 6-pixel gap, in a grid of five
    // columns by three rows.
    const int lefts[] = {7, 154, 301, 448, 595};
    const int tops[] = {7, 154, 301};
    for (int k = 0; k < 15; ++k)
        QCOMPARE(board->Label1(k)->geometry(), QRect(lefts[k % 5], tops[k / 5], 141, 141));

    // Neighbouring paging buttons are 70 apart but 71 wide, so each overlaps the next by one
    // pixel.
    const QRect buttons[] = {{7, 455, 71, 29},   {77, 455, 71, 29},  {147, 455, 71, 29}, {217, 455, 71, 29},
                             {588, 455, 64, 29}, {651, 455, 43, 29}, {693, 455, 43, 29}};
    const char16_t *captions[] = {u"首页", u"末页", u"上一页", u"下一页", u"系统维护", u"帮助", u"退出"};
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(board->Command1(i)->geometry(), buttons[i]);
        QCOMPARE(board->Command1(i)->text(), QString::fromUtf16(captions[i]));
    }
    QCOMPARE(board->Command2()->geometry(), QRect(287, 455, 68, 29));
    QCOMPARE(board->Command2()->text(), u"学拼音"_s);
    QCOMPARE(board->Label2()->geometry(), QRect(368, 456, 153, 29));

    // The listening game's button lies in the free space between the indicator and "系统维护",
    // in the buttons' face.
    QPushButton *game = board->gameButton();
    // The game button spans x 523 to 583. That falls between the indicator's right edge at 368 +
    // 153 = 521 and the maintenance button at 588.
    QCOMPARE(game->geometry(), QRect(523, 455, 61, 29));
    QCOMPARE(game->text(), u"找一找"_s);
    QCOMPARE(game->font(), board->Command1(4)->font());
    QVERIFY(!game->geometry().intersects(board->Label2()->geometry()));
    QVERIFY(!game->geometry().intersects(board->Command1(4)->geometry()));
}

void TestForm1::looks()
{
    const auto board = openBoard(characters(1));
    const QList<QSize> iconSizes = board->windowIcon().availableSizes();
    QVERIFY2(iconSizes.contains(QSize(32, 32)) && iconSizes.contains(QSize(16, 16)),
             "the board does not carry the program icon in 32 and 16 pixels");
    for (int k : {0, 14}) {
        const QLabel *card = board->Label1(k);
        QCOMPARE(card->palette().color(QPalette::Window), QColor(0, 128, 0));
        // The disabled Window colour is the same green, so an empty card looks like a filled one.
        QCOMPARE(card->palette().color(QPalette::Disabled, QPalette::Window), QColor(0, 128, 0));
        QCOMPARE(card->palette().color(QPalette::WindowText), QColor(255, 255, 255));
        QVERIFY(card->autoFillBackground());
        QCOMPARE(card->toolTip(), u"鼠标按下后发音"_s);
        // Each card uses a fixed 99.75-point face. Font sizes are compared as exact values.
        QCOMPARE(card->font().pointSizeF(), 99.75);
        QVERIFY(!card->font().bold());
    }
    // The substitute Song face is really used, not a sans fallback.
    QCOMPARE(QFontInfo(board->Label1(0)->font()).family(), u"Noto Serif CJK SC"_s);
    QCOMPARE(board->Label2()->font().pointSizeF(), 14.25);
    QVERIFY(!board->Label2()->font().bold());
    QVERIFY(board->Label2()->alignment() & Qt::AlignLeft);

    // A black single border around green, on a filled card and on an empty one.
    for (int k : {0, 14}) {
        const QImage image = board->Label1(k)->grab().toImage();
        // For a 141-pixel card these points are the top-left corner, the middle of the right edge
        // (x 140) and the middle of the bottom edge (y 140).
        for (const QPoint &p : {QPoint(0, 0), QPoint(140, 70), QPoint(70, 140)})
            QVERIFY2(image.pixelColor(p) == QColor(Qt::black),
                     qPrintable(u"card %1 border at %2,%3"_s.arg(k).arg(p.x()).arg(p.y())));
        // The pixels just inside opposite corners must be green, so the border is a single pixel
        // thick.
        QCOMPARE(image.pixelColor(1, 1), QColor(0, 128, 0));
        QCOMPARE(image.pixelColor(139, 139), QColor(0, 128, 0));
    }

    // The character's strokes lie inside the card, starting near its top-left corner.
    const QImage image = board->Label1(0)->grab().toImage();
    QRect ink;
    // The loop skips a 2-pixel margin so the border cannot count as ink. Every pixel with gray
    // above 200 joins the bounding box of the white strokes.
    for (int y = 2; y < image.height() - 2; ++y)
        for (int x = 2; x < image.width() - 2; ++x)
            if (qGray(image.pixel(x, y)) > 200)
                ink |= QRect(x, y, 1, 1);
    QVERIFY2(!ink.isEmpty(), "no white strokes drawn on the card");
    QVERIFY2(ink.top() < 40 && ink.left() < 40, qPrintable(u"strokes start at %1,%2"_s.arg(ink.left()).arg(ink.top())));
    QVERIFY2(ink.bottom() < image.height() - 3, "strokes run off the bottom of the card");
}

// Qt's raster engine does not shade the edges of a large glyph the same way every time it
// fills the outline (up to about 36 of 255 apart); a glyph moved or swapped differs by far more.
static bool alikeButForAntialiasing(const QImage &a, const QImage &b)
{
    // Images of different sizes never match.
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // Each channel may differ by up to 64. That allows the observed jitter of about 36,
            // while a moved glyph breaks the limit on its edge pixels.
            if (qAbs(qRed(p) - qRed(q)) > 64 || qAbs(qGreen(p) - qGreen(q)) > 64 || qAbs(qBlue(p) - qBlue(q)) > 64)
                return false;
        }
    return true;
}

// A card as drawing its text with a painter shows it.
static QImage drawnAsText(const QLabel *card)
{
    // The reference image is green with a black one-pixel frame, like a card.
    QImage image(card->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0, 128, 0));
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    // Disabled cards use the palette's disabled text colour, so empty cards compare against the
    // same picture.
    painter.setPen(card->isEnabled() ? Qt::white : card->palette().color(QPalette::Disabled, QPalette::WindowText));
    painter.setFont(card->font());
    // Clipping to contentsRect keeps large glyphs from painting over the frame.
    painter.setClipRect(card->contentsRect());
    // The baseline sits 0.88 of the pixel size below the top inset. A 100-pixel font, for example,
    // puts it at y = 89.
    painter.drawText(QPointF(1, 1 + 0.88 * QFontInfo(card->font()).pixelSize()), card->text());
    return image;
}

// The first card of the board whose picture is not its text drawn, as "card k (“text”)";
// empty when every card shows its text drawn.
static QString cardDifferingFromDrawnText(const Form1 &board)
{
    // Stops at the first card that fails, so the message names one card and its text.
    for (int k = 0; k < Form1::PageSize; ++k) {
        QLabel *card = board.Label1(k);
        // The grab is converted to the reference image's format so pixel reads compare like with
        // like.
        const QImage shown = card->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (!alikeButForAntialiasing(shown, drawnAsText(card)))
            return u"card %1 (“%2”)"_s.arg(k).arg(card->text());
    }
    return {};
}

// The cards keep their characters rendered: the picture is the one drawing the text gives, on
// the first paints of a page and when it comes back.
void TestForm1::cardsShowTheSamePixelsAsDrawnText()
{
    // Twenty characters give a full first page and a second page with 5 filled and 10 empty cards,
    // so both kinds are checked.
    const auto board = openBoard(characters(20));
    const auto compareCards = [&](const char *when) {
        const QString differing = cardDifferingFromDrawnText(*board);
        QVERIFY2(differing.isEmpty(),
                 qPrintable(u"%1 %2 differs from its text drawn"_s.arg(differing, QLatin1StringView(when))));
    };
    // A text is drawn as text at its first paint and kept at the second, then copied.
    for (int button : {-1, 3, 0, 3, 0, 3, 0}) { // as shown, then back and forth
        if (button >= 0)
            clickButton(board->Command1(button));
        compareCards(button < 0 ? "on the first page" : button == 3 ? "on the second page" : "on the first page again");
        // QVERIFY2 inside the lambda returns only from the lambda, so the loop must stop here
        // after the first failure.
        if (QTest::currentTestFailed())
            return;
    }
}

void TestForm1::neighbourPagesAreDrawnAhead_data()
{
    QTest::addColumn<int>("count");
    // Each row starts at its own code point, so a drawing kept from another row or test cannot
    // satisfy keeps().
    QTest::addColumn<char16_t>("firstCharacter"); // characters no other test draws
    QTest::addColumn<QList<int>>("buttons");      // Command1 clicked once the board is shown
    QTest::addColumn<QList<int>>("pagesAhead");
    QTest::addColumn<QList<int>>("pagesNotAhead");

    // Forty-five characters make 3 pages. From page 1, only page 2 is a neighbour and page 3 must
    // stay undrawn.
    QTest::newRow("first of three: the next") << 45 << u'\u5000' << QList<int>{} << QList<int>{2} << QList<int>{3};
    QTest::newRow("middle of three: both") << 45 << u'\u5100' << QList<int>{3} << QList<int>{1, 3} << QList<int>{};
    // Fifty characters make (50 + 14) / 15 = 4 pages. Last shows page 4 with 5 cards, whose only
    // neighbour is page 3.
    QTest::newRow("last of four, part filled: the one before")
            << 50 << u'\u5200' << QList<int>{1} << QList<int>{3} << QList<int>{1};
}

// Once a page is shown, the characters of the pages before and after it are drawn ahead, while
// the board is idle; turning to such a page shows the same picture as its text drawn.
void TestForm1::neighbourPagesAreDrawnAhead()
{
    QFETCH(int, count);
    QFETCH(char16_t, firstCharacter);
    QFETCH(QList<int>, buttons);
    QFETCH(QList<int>, pagesAhead);
    QFETCH(QList<int>, pagesNotAhead);

    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QString(QChar(char16_t(firstCharacter + i)));
    const auto board = openBoard(list);
    // Drawing ahead happens after the window is exposed, so the test waits for exposure before
    // clicking.
    QVERIFY(QTest::qWaitForWindowExposed(board.get()));
    for (int button : buttons) {
        // Each click waits for the drawing ahead to finish, so a new page never interrupts work on
        // the previous one.
        QTRY_VERIFY(!board->isDrawingAhead());
        clickButton(board->Command1(button));
    }
    const auto keptOnCards = [&](int page) {
        // Checks each filled position of the page against the card at the same index. For a partly
        // filled page it stops at count, so empty slots are not tested.
        for (int i = 0; i < Form1::PageSize && (page - 1) * Form1::PageSize + i < count; ++i)
            if (!qobject_cast<SongLabel *>(board->Label1(i))->keeps(list.at((page - 1) * Form1::PageSize + i)))
                return false;
        return true;
    };
    for (int page : pagesAhead)
        QTRY_VERIFY2(keptOnCards(page), qPrintable(u"page %1 is not drawn ahead"_s.arg(page)));
    // Once every expected page has been kept, the board must be idle. Unexpected pages are checked
    // only then, when no more drawing can arrive.
    QVERIFY(!board->isDrawingAhead());
    for (int page : pagesNotAhead)
        QVERIFY2(!keptOnCards(page), qPrintable(u"page %1 is drawn ahead"_s.arg(page)));

    for (int page : pagesAhead) {
        // A page before the current one is reached with previous (2) and one after with next (3).
        // The opposite button then returns, so every page in the list is measured from the same
        // starting page.
        const bool before = page < board->CurPage();
        clickButton(board->Command1(before ? 2 : 3));
        const QString differing = cardDifferingFromDrawnText(*board);
        QVERIFY2(differing.isEmpty(),
                 qPrintable(u"%1 on page %2, drawn ahead, differs from its text drawn"_s.arg(differing).arg(page)));
        clickButton(board->Command1(before ? 3 : 2)); // back
    }
}

void TestForm1::helpBox()
{
    const auto board = openBoard(characters(1));
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttonCount = 0;
    // The callback reads the box while it is still open and closes it with OK, so the click on
    // help below returns.
    ModalWatcher<> watcher([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttonCount = int(box->buttons().size());
        box->button(QMessageBox::Ok)->click();
    });
    clickButton(board->Command1(5));

    // Exactly one modal box must appear per help click.
    QCOMPARE(watcher.count(), 1);
    QCOMPARE(title, u"Tolvani——帮助"_s);
    QCOMPARE(text,
             u"1. 用鼠标在显示的字上按以下，将自动发音三次！\n2. 可用系统维护按钮进行生字的添加、删除等操作！\n"_s);
    QCOMPARE(icon, QMessageBox::Information);
    QCOMPARE(buttonCount, 1);
    QVERIFY(board->isVisible());
}

void TestForm1::tabOrderAndFirstFocus_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("clicks");
    // The first entry is the button focused when the window becomes active. Each later entry is
    // where Tab lands next, and the last entry checks that the order wraps.
    QTest::addColumn<QStringList>("order"); // captions visited by Tab, starting with the first focus

    // On page 2 of 3, all four paging buttons are enabled and take part in the Tab order.
    QTest::newRow("all enabled") << 31 << QList<int>{3}
                                 << QStringList{u"首页"_s, u"末页"_s, u"上一页"_s, u"下一页"_s, u"系统维护"_s,
                                                u"帮助"_s, u"退出"_s, u"学拼音"_s, u"找一找"_s, u"首页"_s};
    // With an empty list the paging buttons are disabled and skipped, so focus starts on the
    // maintenance button.
    QTest::newRow("empty list") << 0 << QList<int>{} << QStringList{u"系统维护"_s, u"帮助"_s,   u"退出"_s,
                                                                    u"学拼音"_s,   u"找一找"_s, u"系统维护"_s};
}

void TestForm1::tabOrderAndFirstFocus()
{
    QFETCH(int, count);
    QFETCH(QList<int>, clicks);
    QFETCH(QStringList, order);

    Form1 board(characters(count));
    // The clicks run before show through click(), so the starting page is set before focus is
    // assigned.
    for (int index : clicks)
        board.Command1(index)->click();
    board.show();
    // The window must be active for focusWidget() and the key clicks to reach it.
    QApplication::setActiveWindow(&board);
    QVERIFY(QTest::qWaitForWindowActive(&board));

    QStringList visited;
    for (int i = 0; i < order.size(); ++i) {
        auto *button = qobject_cast<QPushButton *>(QApplication::focusWidget());
        visited << (button ? button->text() : u"<not a button>"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, order);
}

void TestForm1::escapeKeepsBoardOpenEnterWorksFocusedButton()
{
    Form1 board(characters(31));
    board.show();
    QApplication::setActiveWindow(&board);
    QVERIFY(QTest::qWaitForWindowActive(&board));

    // Form1 is a QDialog, whose default Escape handling closes it. This checks that the board
    // stays open.
    QTest::keyClick(&board, Qt::Key_Escape);
    QVERIFY2(board.isVisible(), "Esc closed the board");

    // With the focus on "first", Enter works "first" (nothing to see on page 1) and no other button.
    QCOMPARE(QApplication::focusWidget(), board.Command1(0));
    // Return on the focused "first" button keeps page 1 and must not trigger another button, such
    // as exit.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(board.CurPage(), 1);
    QVERIFY(board.isVisible());

    board.Command1(3)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(board.CurPage(), 2);
    // Both Return and Enter press the focused button, so page 2 becomes page 3.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    QCOMPARE(board.CurPage(), 3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(board.isVisible());
}

void TestForm1::exitButtonCloses()
{
    const auto board = openBoard(characters(2));
    int result = -1;
    ModalWatcher<> guard;
    // The zero-delay timer fires only once exec() below is running its event loop, so the exit
    // click ends that loop.
    QTimer::singleShot(0, board.get(), [&] { clickButton(board->Command1(6)); });
    result = board->exec();
    QVERIFY2(!board->isVisible(), "the exit button left the board open");
    // exec() returns QDialog::Rejected once the exit button has closed the board.
    QCOMPARE(result, int(QDialog::Rejected));
}

// Why first and last come back, where the older rule left them disabled for good: after a save
// of an empty list they stayed dead even once the list had characters again.
void TestForm1::firstAndLastReturnWhenListFills()
{
    const auto board = openBoard({});
    QVERIFY(!board->Command1(0)->isEnabled());
    QVERIFY(!board->Command1(1)->isEnabled());

    // Init_Me reloads the list in place. With 16 characters there are two pages, so first and last
    // must work again.
    board->Init_Me(characters(16)); // as the shell hands it after a save
    QVERIFY2(board->Command1(0)->isEnabled(), "first stays disabled after the list filled");
    QVERIFY2(board->Command1(1)->isEnabled(), "last stays disabled after the list filled");
    clickButton(board->Command1(1));
    QCOMPARE(board->CurPage(), 2);
    clickButton(board->Command1(0));
    QCOMPARE(board->CurPage(), 1);

    // Reloading an empty list disables them again and resets the indicator to zero pages.
    board->Init_Me({});
    QVERIFY(!board->Command1(0)->isEnabled());
    QVERIFY(!board->Command1(1)->isEnabled());
    QCOMPARE(board->Label2()->text(), u"共0页|第0页"_s);
}

void TestForm1::reloadReturnsToPageOne()
{
    const auto board = openBoard(characters(31));
    // Thirty-one characters make 3 pages, and last lands on page 3.
    clickButton(board->Command1(1));
    QCOMPARE(board->CurPage(), 3);

    // Eighteen characters make (18 + 14) / 15 = 2 pages. After a reload the board starts again at
    // page 1.
    const QStringList shorter = characters(20).mid(2);
    board->Init_Me(shorter);
    QCOMPARE(board->CharCount(), 18);
    QCOMPARE(board->CurPage(), 1);
    QCOMPARE(board->Label1(0)->text(), shorter.first());
    QCOMPARE(board->Label2()->text(), u"共2页|第1页"_s);
}

// The counters are 16-bit: a longer list shows its first 32753 characters; the list itself, as
// the shell keeps it, is not cut.
void TestForm1::longListShowsTheFirst32753()
{
    const QStringList list = characters(32760);
    Form1 board(list);
    QCOMPARE(board.CharCount(), 32753);
    // 32753 characters need (32753 + 14) / 15 = 2184 pages. Page 2184 starts at index 2183 × 15 =
    // 32745, so it fills cards 0 to 7 and card 8 is empty.
    QCOMPARE(board.PageCount(), 2184);
    board.Command1(Form1::Last)->click();
    QCOMPARE(board.Label2()->text(), u"共2184页|第2184页"_s);
    QCOMPARE(board.Label1(7)->text(), list.at(32752));
    QVERIFY(!board.Label1(8)->isEnabled());
    // Capping the list must not open a modal window.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void TestForm1::cardClickOpensPronunciation()
{
    const QStringList list = characters(31);
    const auto board = openBoard(list);
    // Next shows page 2, so card 6 holds list[15 + 6] = list[21].
    clickButton(board->Command1(3));

    QWidget *parent = nullptr;
    qint16 indexWhileOpen = -1;
    QString shown;
    ModalWatcher<> watcher([&](QWidget *modal) {
        auto *window = qobject_cast<Form2 *>(modal);
        QVERIFY(window);
        parent = modal->parentWidget();
        // IndIi1 is read while Form2 is open, so the clicked card's index must be set before the
        // window opens.
        indexWhileOpen = board->IndIi1;
        shown = window->Label1->text();
        modal->close();
    });
    QTest::mouseClick(board->Label1(6), Qt::LeftButton);

    QCOMPARE(watcher.count(), 1);
    QCOMPARE(indexWhileOpen, 6);
    QCOMPARE(board->IndIi1, 6);
    // Form2 is parented to the board.
    QCOMPARE(parent, board.get());
    QCOMPARE(board->Label1(6)->text(), list.at(21));
    QCOMPARE(shown, list.at(21));
}

// In child mode the character's page says its word in the parent's voice once after its three
// plays (小猫 after 猫); outside child mode, or without a word recorded, it plays as ever.
void TestForm1::childModeSaysTheWordAfterTheThreePlays_data()
{
    QTest::addColumn<bool>("childMode");
    QTest::addColumn<bool>("wordRecorded");
    QTest::addColumn<QStringList>("played");
    const QString cat = u"猫.wav"_s;
    const QString word = u"猫.word.wav"_s;
    QTest::newRow("child mode, word recorded") << true << true << QStringList{cat, cat, cat, word};
    QTest::newRow("child mode, no word") << true << false << QStringList{cat, cat, cat};
    QTest::newRow("outside child mode") << false << true << QStringList{cat, cat, cat};
}

void TestForm1::childModeSaysTheWordAfterTheThreePlays()
{
    QFETCH(bool, childMode);
    QFETCH(bool, wordRecorded);
    QFETCH(QStringList, played);
    // addRecording makes the character's recording. The ".word" name is made only for rows that
    // record a word.
    m_folder->addRecording(u"猫"_s);
    if (wordRecorded)
        m_folder->addRecording(u"猫.word"_s);
    // Confirms that SoundLibrary::wordPath names the same file the folder wrote, so a missing word
    // play cannot come from a path mismatch.
    QCOMPARE(QFileInfo(SoundLibrary::wordPath(u"猫"_s)).fileName(), u"猫.word.wav"_s);
    const auto board = openBoard({u"猫"_s});
    board->setChildMode(childMode);
    QStringList files;
    SoundDevice::setLogForTesting([&files](const QString &entry) {
        // mid(9) strips the 9-character "FileName=" prefix. Only the file name is kept, so the
        // folder path does not matter.
        if (entry.startsWith(u"FileName="_s))
            files << QFileInfo(entry.mid(9)).fileName();
    });
    // The page runs its schedule to the end and closes itself; a watcher closes it only if it hangs.
    const ModalWatcher<> guard(std::chrono::milliseconds(20000));
    // The click returns only after the modal page has finished, so every play is logged before the
    // log is detached.
    QTest::mouseClick(board->Label1(0), Qt::LeftButton);
    SoundDevice::setLogForTesting({});
    QCOMPARE(files, played);
}

// A character recorded in two voices is heard in the first on one open and in the second on the
// next (each open plays one voice three times), unless the parent chose the voice the child hears.
void TestForm1::voicesTakeTurnsOrTheChosenOneSpeaks_data()
{
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QStringList>("played");
    const QString first = u"猫.wav"_s;
    const QString second = u"猫.v2.wav"_s;
    // Taking turns plays the first voice three times on the first open and the second voice three
    // times on the second.
    QTest::newRow("taking turns") << Voices::TakeTurns << QStringList{first, first, first, second, second, second};
    QTest::newRow("the second chosen") << 2 << QStringList{second, second, second, second, second, second};
}

void TestForm1::voicesTakeTurnsOrTheChosenOneSpeaks()
{
    QFETCH(int, chosen);
    QFETCH(QStringList, played);
    // Clears the turn state left by earlier tests, so the first open always starts with the first
    // voice.
    Voices::resetTurnsForTesting();
    m_folder->addRecording(u"猫"_s);
    m_folder->addRecording(u"猫.v2"_s);
    // Saving returns an empty result on success. Voices 1 and 2 are named, and chosen is either
    // turn-taking or voice 2.
    QVERIFY(Voices::save({{{1, u"妈妈"_s}, {2, u"爸爸"_s}}, chosen}).isEmpty());
    const auto board = openBoard({u"猫"_s});
    QStringList files;
    SoundDevice::setLogForTesting([&files](const QString &entry) {
        if (entry.startsWith(u"FileName="_s))
            files << QFileInfo(entry.mid(9)).fileName();
    });
    // The two opens run one after another, so the limit is twice the single-open one.
    const ModalWatcher<> guard(std::chrono::milliseconds(40000));
    QTest::mouseClick(board->Label1(0), Qt::LeftButton);
    QTest::mouseClick(board->Label1(0), Qt::LeftButton);
    SoundDevice::setLogForTesting({});
    QCOMPARE(files, played);
}

// The character's pronunciation window: its place, and the character large in the Song face.
void TestForm1::pronunciationLooks()
{
    // Form2 is built directly with its character and sound path, without a board.
    Form2 window(u"大"_s, m_folder->soundPath(u"大"_s));
    QCOMPARE(window.windowTitle(), u"Tolvani——朗读"_s);
    // Window and label places are given through Look::twipsRect, the same conversion the window's
    // layout is expected to use.
    QCOMPARE(window.geometry(), Look::twipsRect(2670, 1425, 6300, 5970));
    QCOMPARE(window.Label1->geometry(), Look::twipsRect(210, 105, 5895, 5685));
    QCOMPARE(window.Label1->font().pointSizeF(), 279.75);
    QCOMPARE(window.Label1->text(), u"大"_s);
}

void TestForm1::disabledCardIgnoresClicks()
{
    const auto board = openBoard(characters(16));
    // Last shows page 2 of 16 characters, with only card 0 filled, so card 5 is empty and
    // disabled.
    clickButton(board->Command1(1));
    // Giving IndIi1 a known value shows whether the ignored click still changed it.
    board->IndIi1 = 3;
    ModalWatcher<> watcher([](QWidget *modal) { modal->close(); });
    QTest::mouseClick(board->Label1(5), Qt::LeftButton);
    QCOMPARE(watcher.count(), 0);
    QCOMPARE(board->IndIi1, 3);
}

void TestForm1::buttonsLeadToOtherWindows()
{
    const auto board = openBoard(characters(2));
    int pinyin = 0, maintenance = 0, game = 0;
    // Each signal gets its own counter, so a button that emitted the wrong signal shows as a wrong
    // count.
    connect(board.get(), &Form1::pinyinRequested, this, [&] { ++pinyin; });
    connect(board.get(), &Form1::maintenanceRequested, this, [&] { ++maintenance; });
    connect(board.get(), &Form1::gameRequested, this, [&] { ++game; });
    clickButton(board->Command2());
    QCOMPARE(pinyin, 1);
    QCOMPARE(maintenance, 0);
    clickButton(board->Command1(4));
    QCOMPARE(pinyin, 1);
    QCOMPARE(maintenance, 1);
    clickButton(board->gameButton());
    QCOMPARE(game, 1);
    // Across the three clicks, exactly one pinyin and one maintenance request came in.
    QCOMPARE(pinyin + maintenance, 2);
}

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because Q_OBJECT is declared in this source file.
QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
