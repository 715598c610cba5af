// The initials and finals boards: every button, its place, and the Form9 it opens; keys, tab
// order and focus.
#include "audio/sounddevice.h"
#include "data/programdirectory.h"
#include "pinyin/form6.h"
#include "pinyin/form7.h"
#include "pinyin/form9.h"
#include "support/modalwatcher.h"
#include "support/programfolder.h"
#include "widgets/look.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Picks which PinyinBoard subclass a data row tests; it is a test-data column, hence the
// Q_DECLARE_METATYPE below.
enum class Board { Initials, Finals };

// Form6 is the initials board and Form7 the finals board; returning the base type lets each test
// reach Command1 the same way for both.
std::unique_ptr<PinyinBoard> makeBoard(Board board)
{
    if (board == Board::Initials)
        return std::make_unique<Form6>();
    return std::make_unique<Form7>();
}

// What one opening of Form9 showed.
struct Shown
{
    // Label1's text, which is expected to match the clicked button's caption.
    QString text;
    // The recording's full path, compared with sound(...) of the expected relative file.
    QString filename;
    QWidget *parent = nullptr;
    bool modal = false;
};

// Runs `action` and returns every Form9 it opened, each closed as soon as it was seen.
template<typename Action>
QList<Shown> form9sOpenedBy(Action action)
{
    QList<Shown> shown;
    // Returning true makes the watcher close each Form9 once it is recorded; each window is
    // recorded only once.
    ModalWatcher<Form9> watcher([&](Form9 *w) {
        shown.append({w->Label1->text(), w->Filename, w->parentWidget(), w->isModal()});
        return true;
    });
    // action runs synchronously; a modal Form9 it opens spins its own loop, in which the watcher's
    // 5 ms timer still fires.
    action();
    // The watcher is destroyed on return, so its timer does not outlive the call.
    return shown;
}

// Both ends are included: range(0, 3) gives 0, 1, 2, 3.
QList<int> range(int from, int to)
{
    QList<int> list;
    for (int i = from; i <= to; ++i)
        list.append(i);
    return list;
}

}

Q_DECLARE_METATYPE(Board)

class TestPinyinBoards : public QObject
{
    Q_OBJECT

private:
    ProgramFolder programDir;

    // For example, sound("sound/shengmu/zh1.wav") gives programDir.path() +
    // "/sound/shengmu/zh1.wav".
    QString sound(const QString &relative) const { return programDir.path() + u'/' + relative; }

    // Shows the board as a real window and waits until it takes the keyboard.
    static bool showActive(QWidget &w)
    {
        // show rather than exec, so the test keeps control; the wait returns false if the board
        // never became active.
        w.show();
        return QTest::qWaitForWindowActive(&w);
    }

private slots:
    void initTestCase() { QVERIFY2(programDir.isValid(), "no temporary program directory"); }

    void window_data()
    {
        QTest::addColumn<Board>("board");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QRect>("client");
        QTest::addColumn<int>("buttons");
        QTest::newRow("initials") << Board::Initials << u"学声母"_s << Look::twipsRect(2220, 3180, 8145, 2490) << 23;
        QTest::newRow("finals") << Board::Finals << u"学韵母"_s << Look::twipsRect(2880, 3405, 6030, 2760) << 24;
    }
    void window()
    {
        QFETCH(Board, board);
        QFETCH(QString, title);
        QFETCH(QRect, client);
        QFETCH(int, buttons);
        auto w = makeBoard(board);
        QCOMPARE(w->windowTitle(), title);
        QCOMPARE(w->geometry(), client);
        // Both limits are equal to the client size, so the board is fixed in size.
        QCOMPARE(w->minimumSize(), client.size());
        QCOMPARE(w->maximumSize(), client.size());
        QVERIFY2(!(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)),
                 "a board has no minimise or maximise button");
        QVERIFY2(!w->windowIcon().pixmap(32).isNull(), "a board carries the program icon");
        QCOMPARE(w->findChildren<QPushButton *>().size(), buttons);
        // Indices 0 to buttons-1 must all exist, with no gaps in the numbering.
        for (int i = 0; i < buttons; ++i)
            QVERIFY2(w->Command1(i), qPrintable(u"Command1(%1) is missing"_s.arg(i)));
    }

    // Every button of both boards: caption, place, font, and the Form9 a click opens.
    void button_data()
    {
        QTest::addColumn<Board>("board");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<qreal>("pointSize");
        QTest::addColumn<QString>("file");

        // column and row are 1-based indices into the lefts and tops arrays below.
        struct Row
        {
            const char16_t *caption;
            int column, row;
        };
        // Columns are 1155 twips apart and rows 525 apart; every initials button is 960×435.
        const int initialLefts[] = {105, 1260, 2415, 3570, 4725, 5880, 7035};
        const int initialTops[] = {210, 735, 1260, 1785};
        const Row initials[] = {
                {u"b", 1, 1},  {u"p", 1, 2},  {u"m", 1, 3}, {u"f", 1, 4}, {u"d", 2, 1}, {u"t", 2, 2},
                {u"n", 2, 3},  {u"l", 2, 4},  {u"g", 3, 1}, {u"k", 3, 2}, {u"h", 3, 3}, {u"j", 4, 1},
                {u"q", 4, 2},  {u"x", 4, 3},  {u"z", 5, 1}, {u"c", 5, 2}, {u"s", 5, 3}, {u"zh", 6, 1},
                {u"ch", 6, 2}, {u"sh", 6, 3}, {u"r", 6, 4}, {u"w", 7, 2}, {u"y", 7, 1},
        };
        // Example: i = 17, "zh", at column 6, row 1, gives the rect (5880, 210, 960, 435) and the
        // file sound/shengmu/zh1.wav.
        for (int i = 0; i < 23; ++i) {
            const Row &r = initials[i];
            const QString caption = QString::fromUtf16(r.caption);
            QTest::addRow("initials %d %s", i, qPrintable(caption))
                    << Board::Initials << i << caption
                    << Look::twipsRect(initialLefts[r.column - 1], initialTops[r.row - 1], 960, 435) << 15.75
                    << u"sound/shengmu/"_s + caption + u"1.wav"_s;
        }
        // Finals columns are 840 twips apart and rows 525 apart; every button is 750×435.
        const int finalLefts[] = {105, 945, 1785, 2625, 3465, 4305, 5145};
        const int finalTops[] = {105, 630, 1155, 1680, 2205};
        const Row finals[] = {
                {u"a", 1, 1},  {u"o", 1, 2},       {u"e", 1, 3},   {u"i", 2, 1},   {u"u", 2, 2},   {u"\u00fc", 2, 3},
                {u"ai", 3, 1}, {u"ei", 3, 2},      {u"ui", 3, 3},  {u"ao", 4, 1},  {u"ou", 4, 2},  {u"iu", 4, 3},
                {u"ie", 5, 1}, {u"ue", 5, 2},      {u"er", 5, 3},  {u"an", 6, 1},  {u"en", 6, 2},  {u"in", 6, 3},
                {u"un", 6, 4}, {u"\u00fcn", 6, 5}, {u"ang", 7, 1}, {u"eng", 7, 2}, {u"ing", 7, 3}, {u"ong", 7, 4},
        };
        for (int i = 0; i < 24; ++i) {
            const Row &r = finals[i];
            const QString caption = QString::fromUtf16(r.caption);
            // The row name goes through toUtf8 so that "ü" and "ün" come out whole; for example,
            // index 5, "ü", at column 2, row 3, lands at (945, 1155).
            QTest::addRow("finals %d %s", i, caption.toUtf8().constData())
                    << Board::Finals << i << caption
                    << Look::twipsRect(finalLefts[r.column - 1], finalTops[r.row - 1], 750, 435) << 14.25
                    << u"sound/yunmu/"_s + caption + u"1.wav"_s;
        }
    }
    void button()
    {
        QFETCH(Board, board);
        QFETCH(int, index);
        QFETCH(QString, caption);
        QFETCH(QRect, place);
        QFETCH(qreal, pointSize);
        QFETCH(QString, file);

        auto w = makeBoard(board);
        QAbstractButton *b = w->Command1(index);
        QVERIFY2(b, "no such button");
        QCOMPARE(b->text(), caption);
        QCOMPARE(b->parentWidget(), w.get());
        QCOMPARE(b->geometry(), place);
        QCOMPARE(b->font().family(), u"宋体"_s);
        QCOMPARE(b->font().pointSizeF(), pointSize);

        const QList<Shown> shown = form9sOpenedBy([&] { QTest::mouseClick(b, Qt::LeftButton); });
        // Exactly one Form9 per click, modal and parented to the board that opened it.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, caption);
        QCOMPARE(shown[0].filename, sound(file));
        QVERIFY2(shown[0].modal, "Form9 must be modal");
        QCOMPARE(shown[0].parent, w.get());
    }

    // The path is built from the trimmed caption.
    void captionIsTrimmed()
    {
        Form6 w;
        // Index 17 is "zh", as listed in button_data.
        QAbstractButton *b = w.Command1(17);
        // The padded caption must still give "zh" and zh1.wav, with no spaces in either.
        b->setText(u"  zh "_s);
        const QList<Shown> shown = form9sOpenedBy([&] { b->click(); });
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, u"zh"_s);
        QCOMPARE(shown[0].filename, sound(u"sound/shengmu/zh1.wav"_s));
    }

    // "ü" is the one character U+00FC, and its file name is stored as UTF-8 on disk.
    void umlautFile()
    {
        Form7 w;
        const QList<Shown> shown = form9sOpenedBy([&] { w.Command1(5)->click(); });
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text.size(), 1);
        // One UTF-16 code unit 0x00FC, not "u" followed by a combining diaeresis, which would make
        // the size 2.
        QCOMPARE(shown[0].text.at(0).unicode(), char16_t(0x00FC));
        QVERIFY2(shown[0].filename.endsWith(u"/sound/yunmu/\u00fc1.wav"_s), qPrintable(shown[0].filename));
        // The literal is split because "\xbc1" would read the 1 as another hex digit; "\xc3\xbc"
        // is the UTF-8 form of U+00FC.
        QVERIFY2(QFile::encodeName(shown[0].filename)
                         .endsWith("/yunmu/\xc3\xbc"
                                   "1.wav"),
                 "not UTF-8 on disk");
    }

    void tabOrder_data()
    {
        QTest::addColumn<Board>("board");
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("initials") << Board::Initials << range(0, 22);
        // 24 entries: 0 to 18, then 20 to 23, and ün (index 19) comes last in the Tab order.
        QTest::newRow("finals, ün last") << Board::Finals << (range(0, 18) + range(20, 23) + QList<int>{19});
    }
    // Opening puts the focus on the first button; Tab walks the order and comes round again.
    void tabOrder()
    {
        QFETCH(Board, board);
        QFETCH(QList<int>, order);
        auto w = makeBoard(board);
        QVERIFY2(showActive(*w), "the board never became active");
        QCOMPARE(w->focusWidget(), w->Command1(order.first()));
        // After order.size() Tabs the focus must be back on the first button.
        for (int step = 1; step <= order.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // step % size gives the wrap; for example, on finals, step 23 expects order[23] = 19
            // (ün), and step 24 expects order[0] = 0.
            const int expected = order[step % order.size()];
            QVERIFY2(QApplication::focusWidget() == w->Command1(expected),
                     qPrintable(u"after %1 Tab the focus should be on Command1(%2), it is on \"%3\""_s.arg(step)
                                        .arg(expected)
                                        .arg(QApplication::focusWidget()->property("text").toString())));
        }
    }

    void keyClicksFocusedButton_data()
    {
        QTest::addColumn<Board>("board");
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("caption");
        QTest::newRow("initials, Space on b") << Board::Initials << 0 << int(Qt::Key_Space) << u"b"_s;
        QTest::newRow("initials, Enter on b") << Board::Initials << 0 << int(Qt::Key_Return) << u"b"_s;
        // The initials Tab order is 0 to 22 in index order, so 17 Tabs from b reach zh;
        // Qt::Key_Enter is the keypad Enter.
        QTest::newRow("initials, keypad Enter on zh") << Board::Initials << 17 << int(Qt::Key_Enter) << u"zh"_s;
        QTest::newRow("initials, Space on y") << Board::Initials << 22 << int(Qt::Key_Space) << u"y"_s;
        QTest::newRow("finals, Space on a") << Board::Finals << 0 << int(Qt::Key_Space) << u"a"_s;
        // For finals, 22 Tabs land on order[22] = 23 ("ong") and 23 Tabs land on order[23] = 19
        // ("ün").
        QTest::newRow("finals, Enter on ong") << Board::Finals << 22 << int(Qt::Key_Return) << u"ong"_s;
        QTest::newRow("finals, Space on ün") << Board::Finals << 23 << int(Qt::Key_Space) << u"\u00fcn"_s;
    }
    void keyClicksFocusedButton()
    {
        QFETCH(Board, board);
        QFETCH(int, tabs);
        QFETCH(int, key);
        QFETCH(QString, caption);
        auto w = makeBoard(board);
        QVERIFY2(showActive(*w), "the board never became active");
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QList<Shown> shown = form9sOpenedBy([&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key)); });
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, caption);
        QVERIFY2(w->isVisible(), "the board closed");
    }

    void escape_data()
    {
        QTest::addColumn<Board>("board");
        QTest::addColumn<int>("tabs");
        QTest::addColumn<QStringList>("opened");
        // On the initials board, Esc opens "ch" whichever button has focus, as the "y" row shows.
        QTest::newRow("initials, focus on b: plays ch") << Board::Initials << 0 << QStringList{u"ch"_s};
        QTest::newRow("initials, focus on y: plays ch") << Board::Initials << 22 << QStringList{u"ch"_s};
        QTest::newRow("finals: nothing") << Board::Finals << 0 << QStringList{};
        QTest::newRow("finals, focus on ün: nothing") << Board::Finals << 23 << QStringList{};
    }
    // Esc on the initials board clicks "ch"; on the finals board it does nothing. Neither closes.
    void escape()
    {
        QFETCH(Board, board);
        QFETCH(int, tabs);
        QFETCH(QStringList, opened);
        auto w = makeBoard(board);
        QVERIFY2(showActive(*w), "the board never became active");
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The focused button is saved before Esc so that the check below can show Esc did not move
        // the focus.
        QWidget *focused = QApplication::focusWidget();
        const QList<Shown> shown = form9sOpenedBy([&] { QTest::keyClick(focused, Qt::Key_Escape); });
        QStringList texts;
        for (const Shown &s : shown)
            texts.append(s.text);
        QCOMPARE(texts, opened);
        QVERIFY2(w->isVisible(), "Esc closed the board");
        // 0 means done() was never called, so Esc did not end the board's dialog.
        QCOMPARE(w->result(), 0);
        QCOMPARE(w->focusWidget(), focused); // the board keeps its focus button
    }

    // The pinyin pronunciation window: its place, and the part large in the Song face.
    void form9Looks()
    {
        // Built directly from the text and the path, without any board.
        Form9 window(u"zh"_s, sound(u"sound/shengmu/zh1.wav"_s));
        QCOMPARE(window.windowTitle(), u"Tolvani——拼音朗读"_s);
        QCOMPARE(window.geometry(), Look::twipsRect(4185, 3405, 3330, 1770));
        QCOMPARE(window.Label1->geometry(), Look::twipsRect(210, 210, 2955, 1380));
        QCOMPARE(window.Label1->font().pointSizeF(), 72.0);
        QCOMPARE(window.Label1->text(), u"zh"_s);
        QCOMPARE(window.Filename, sound(u"sound/shengmu/zh1.wav"_s));
    }

    // Every button asks for a recording the program ships: 23 initials and 24 finals, no two
    // buttons sharing one.
    void everyButtonAsksForAShippedRecording_data()
    {
        QTest::addColumn<Board>("board");
        QTest::addColumn<int>("buttons");
        QTest::newRow("initials") << Board::Initials << 23;
        QTest::newRow("finals") << Board::Finals << 24;
    }
    void everyButtonAsksForAShippedRecording()
    {
        QFETCH(Board, board);
        QFETCH(int, buttons);
        auto w = makeBoard(board);
        // All buttons are clicked in one action; the watcher records and closes each Form9 before
        // the next click.
        const QList<Shown> shown = form9sOpenedBy([&] {
            for (int i = 0; i < buttons; ++i)
                w->Command1(i)->click();
        });
        QSet<QString> files;
        for (const Shown &s : shown) {
            // For example, a path under programDir becomes "sound/yunmu/a1.wav", which is then
            // looked up under TOLVANI_DATA_DIR.
            const QString relative = QDir(programDir.path()).relativeFilePath(s.filename);
            QVERIFY2(QFileInfo(QString::fromUtf8(TOLVANI_DATA_DIR) + u'/' + relative).isFile(),
                     qPrintable(u"“%1” asks for %2, which is not shipped"_s.arg(s.text, relative)));
            files.insert(relative);
        }
        // Duplicate paths collapse in the set, so a size equal to the button count means every
        // button asked for a different file.
        QCOMPARE(files.size(), buttons);
    }

    void twiceInARowPlaysThreeTimesEach_data()
    {
        QTest::addColumn<Board>("board");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("file");
        QTest::newRow("initials, zh") << Board::Initials << 17 << u"sound/shengmu/zh1.wav"_s;
        QTest::newRow("finals, ü") << Board::Finals << 5 << u"sound/yunmu/\u00fc1.wav"_s;
    }
    // Form9 runs its whole schedule and closes itself; each opening plays the prepared file
    // three times, the second opening as well as the first.
    void twiceInARowPlaysThreeTimesEach()
    {
        QFETCH(Board, board);
        QFETCH(int, index);
        QFETCH(QString, file);
        // The parent folder is made first, and any old copy is removed, because QFile::copy does
        // not overwrite an existing file.
        QVERIFY(QDir(programDir.path()).mkpath(QFileInfo(sound(file)).path()));
        QFile::remove(sound(file));
        QVERIFY2(QFile::copy(QString::fromUtf8(TOLVANI_DATA_DIR) + u'/' + file, sound(file)),
                 "cannot lay the recording");

        QStringList log;
        // Every SoundDevice log entry lands in log, which is cleared before each opening so that
        // each one is counted on its own.
        SoundDevice::setLogForTesting([&](const QString &entry) { log.append(entry); });
        auto w = makeBoard(board);
        int openings = 0;
        bool stuck = false;
        // Returning false leaves Form9 to run its own schedule; only the backstop below closes it
        // from outside.
        ModalWatcher<Form9> watcher([&](Form9 *form9) {
            ++openings;
            // A safety net only: Form9 is expected to close itself well before this.
            QTimer::singleShot(30000, form9, [&stuck, form9] {
                stuck = true;
                form9->close();
            });
            return false;
        });
        for (int opening = 1; opening <= 2; ++opening) {
            log.clear();
            // click blocks until Form9's modal loop ends.
            w->Command1(index)->click();
            QVERIFY2(!stuck, "Form9 did not close itself");
            QCOMPARE(openings, opening);
            QCOMPARE(log.count(u"Command=play"_s), 3);
            const QStringList names = log.filter(u"FileName="_s);
            // All FileName entries collapse to one value: every play used the file laid above.
            QCOMPARE(QSet<QString>(names.begin(), names.end()), QSet<QString>{u"FileName="_s + sound(file)});
        }
        // The hook is cleared because its lambda refers to log, which does not outlive this test.
        SoundDevice::setLogForTesting({});
    }
};

// QTEST_MAIN creates the QApplication that the boards and QTest's window waits need.
QTEST_MAIN(TestPinyinBoards)
#include "tst_pinyinboards.moc"
