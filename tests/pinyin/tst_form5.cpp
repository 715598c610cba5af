// The pinyin chooser: its frame and buttons, which board each button opens, closing, keys.
#include "data/programdirectory.h"
#include "pinyin/form5.h"
#include "pinyin/form6.h"
#include "pinyin/form7.h"
#include "support/modalwatcher.h"
#include "support/programfolder.h"
#include "widgets/look.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// Each slot builds its own Form5, so no focus, visibility or result carries from one test to the
// next; only programDir is shared, and initTestCase checks it once.
class TestForm5 : public QObject
{
    Q_OBJECT

private:
    // If this folder is not valid, the QVERIFY2 in initTestCase fails, and Qt Test then skips
    // every test slot.
    ProgramFolder programDir;

    // Runs the chooser modally, does `step` once its loop runs, and makes sure the loop ends.
    // Returns whether the chooser was still open after the step.
    template<typename Step>
    static bool runChooser(Form5 &w, Step step)
    {
        // The lambda captures this by reference and writes it inside the chooser's loop; it is
        // read only after exec has returned.
        bool stillOpen = false;
        ModalWatcher<> guard;
        // exec blocks, so the step is queued with a zero timer and runs once the chooser's own
        // event loop is running; using &w as the context ties the queued call to the chooser.
        QTimer::singleShot(0, &w, [&] {
            // Waiting for activation lets the step's keys and focus queries reach the chooser
            // rather than whatever window was active before.
            QVERIFY(QTest::qWaitForWindowActive(&w));
            step();
            // Visibility is read right after the step: a step that closes the chooser leaves it
            // hidden, so this becomes false.
            stillOpen = w.isVisible();
            // done(-1) ends exec when the step left the chooser open, so the test never hangs on
            // the modal loop.
            if (stillOpen)
                w.done(-1);
        });
        w.exec();
        return stillOpen;
    }

private slots:
    void initTestCase() { QVERIFY2(programDir.isValid(), "no temporary program directory"); }

    // The geometry is given in twips and converted by Look::twipsRect, the same way as in the
    // other tests.
    void layout()
    {
        Form5 w;
        QCOMPARE(w.windowTitle(), u"学拼音"_s);
        QCOMPARE(w.geometry(), Look::twipsRect(4620, 3180, 2235, 2085));
        // A minimum size equal to the maximum size means the chooser cannot be resized.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QVERIFY2(!(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)),
                 "the chooser has no minimise or maximise button");
        QVERIFY2(!w.windowIcon().pixmap(32).isNull(), "the chooser carries the program icon");
        QCOMPARE(w.Frame1->title(), u"请选择要学习的拼音"_s);
        QCOMPARE(w.Frame1->geometry(), Look::twipsRect(105, 105, 2010, 1905));

        // Together with the missing Command1(2), this pins the buttons to indices 0, 1 and 3 only.
        QCOMPARE(w.findChildren<QPushButton *>().size(), 3);
        QVERIFY2(!w.Command1(2), "the chooser has no Command1(2)");
        const struct
        {
            int index;
            QString caption;
            int top;
        } buttons[] = {{0, u"声母"_s, 315}, {1, u"韵母"_s, 840}, {3, u"退出学拼音"_s, 1365}};
        for (const auto &b : buttons) {
            QAbstractButton *button = w.Command1(b.index);
            QVERIFY2(button, qPrintable(u"no Command1(%1)"_s.arg(b.index)));
            QCOMPARE(button->text(), b.caption);
            QCOMPARE(button->parentWidget(), w.Frame1);
            QCOMPARE(button->geometry(), Look::twipsRect(105, b.top, 1800, 435));
            // The chooser keeps the toolkit's default font.
            QCOMPARE(button->font(), QApplication::font(button));
        }
    }

    void focusAndTabOrder()
    {
        Form5 w;
        QList<QWidget *> focus;
        // The Tab presses run inside the chooser's loop so that a focused widget exists to receive
        // them.
        runChooser(w, [&] {
            focus.append(QApplication::focusWidget());
            for (int i = 0; i < 3; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                focus.append(QApplication::focusWidget());
            }
        });
        // The fourth entry comes from the third Tab: after 退出学拼音 the focus wraps back to 声母.
        const QList<QWidget *> expected{w.Command1(0), w.Command1(1), w.Command1(3), w.Command1(0)};
        QCOMPARE(focus, expected);
    }

    void opensBoard_data()
    {
        QTest::addColumn<int>("index");
        // Any non-zero value is a Qt::Key pressed on the focused button.
        QTest::addColumn<int>("key"); // 0: a mouse click
        QTest::addColumn<QString>("title");
        QTest::newRow("声母 clicked") << 0 << 0 << u"学声母"_s;
        QTest::newRow("韵母 clicked") << 1 << 0 << u"学韵母"_s;
        QTest::newRow("Space on 声母") << 0 << int(Qt::Key_Space) << u"学声母"_s;
        QTest::newRow("Enter on 声母") << 0 << int(Qt::Key_Return) << u"学声母"_s;
        QTest::newRow("Enter on 韵母") << 1 << int(Qt::Key_Return) << u"学韵母"_s;
    }
    // Each board is shown modally over the chooser, which stays open when it closes.
    void opensBoard()
    {
        QFETCH(int, index);
        QFETCH(int, key);
        QFETCH(QString, title);
        Form5 w;
        QStringList shown;
        // The board's title is recorded, and a wrong parent adds a second entry so the comparison
        // below fails; returning true closes the board so that its loop ends and the step can
        // return.
        ModalWatcher<PinyinBoard> watcher([&](PinyinBoard *board) {
            shown.append(board->windowTitle());
            if (board->parentWidget() != &w)
                shown.append(u"parent is not the chooser"_s);
            return true;
        });
        const bool stillOpen = runChooser(w, [&] {
            QAbstractButton *button = w.Command1(index);
            if (key) {
                // The button takes focus first, as it would before a user presses Space or Enter
                // on it.
                button->setFocus();
                QTest::keyClick(button, Qt::Key(key));
            } else {
                QTest::mouseClick(button, Qt::LeftButton);
            }
        });
        // Exactly one entry is expected: a second board, or the parent message, would make the
        // list longer.
        QCOMPARE(shown, QStringList{title});
        QVERIFY2(stillOpen, "the chooser closed with its board");
    }

    void quitCloses()
    {
        Form5 w;
        // runChooser returns false when the step itself closed the chooser.
        QVERIFY2(!runChooser(w, [&] { QTest::mouseClick(w.Command1(3), Qt::LeftButton); }),
                 "退出学拼音 left the chooser open");
    }

    // The chooser has no cancel button: Esc neither closes it nor clicks anything.
    void escapeDoesNothing()
    {
        Form5 w;
        // This watcher only counts boards; any board that Esc opened would be counted and closed.
        ModalWatcher<PinyinBoard> watcher([](PinyinBoard *) { return true; });
        // true here means the chooser was still visible after Esc.
        QVERIFY2(runChooser(w, [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }),
                 "Esc closed the chooser");
        QCOMPARE(watcher.count(), 0);
    }
};

QTEST_MAIN(TestForm5)
#include "tst_form5.moc"
