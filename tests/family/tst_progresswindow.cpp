/*
 * Drives ProgressWindow, the parent's table of characters with its week table and chart, through
 * real clicks and keys over a ProgramFolder made afresh for each test. Each test first writes the
 * game list, memory, history or voice files through their own classes, then builds the view and
 * reads its cells by the column constants. Dialogs that block while open are answered by
 * ModalWatcher callbacks, and the reading menu by a timer queued before the call that opens it.
 * Tests given the fixed Monday get the same weeks on every run, while the others check nothing
 * tied to the day.
 */
#include "audio/syntheticvoice.h"
#include "data/family.h"
#include "data/historyfile.h"
#include "data/memoryfile.h"
#include "data/readingchoices.h"
#include "data/soundlibrary.h"
#include "data/voices.h"
#include "family/childwindows.h"
#include "family/progresswindow.h"
#include "support/modalwatcher.h"
#include "support/ownstrokes.h"
#include "support/programfolder.h"
#include "widgets/strokeview.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A Monday; passed as the view's last argument, it fixes which days fall in this week and last.
const QDate today(2024, 5, 6);

}

// The parent's view of what each child has learned, and the parent's dialog for a child, as real
// widgets over a real program folder.
class TestProgressWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after every test function and data row, so each one
    // runs on its own ProgramFolder.
    void init() { m_fixture = std::make_unique<ProgramFolder>(); }
    void cleanup() { m_fixture.reset(); }

    void parentChoosesAReadingInTheParentView();
    void parentViewListsWeakestFirst();
    void parentViewShowsStrokeOrder_data();
    void parentViewShowsStrokeOrder();
    void parentViewNamesTheVoices();
    void parentViewGivesMissingVoices();
    void parentViewShowsTheLastWeeks();
    void parentViewShowsWhatWasWritten();
    void parentAddsRenamesAndRemovesChildren();

private:
    std::unique_ptr<ProgramFolder> m_fixture;
};

// 只 shows zhī with a picture-less cell; the parent picks zhǐ with a right-click on its row, and
// the view, the file of choices and the game from then on show zhǐ. 水 shows its picture.
void TestProgressWindow::parentChoosesAReadingInTheParentView()
{
    const QStringList list = {u"只"_s, u"水"_s};
    QVERIFY(m_fixture->writeGameList(list, list));
    ProgressWindow view(list, {{1, Family::Animal::Cat, u"宝宝"_s}}, 1, nullptr);
    // Finds a character's row by column 0, since sorting decides the row order, and returns that
    // row with its pinyin cell; it returns -1 and an empty string when no row has the character.
    const auto pinyinOf = [&](const QString &character) {
        for (int r = 0; r < view.table()->rowCount(); ++r) {
            if (view.table()->item(r, 0)->text() == character)
                return std::pair{r, view.table()->item(r, 1)->text()};
        }
        return std::pair{-1, QString()};
    };
    QCOMPARE(pinyinOf(u"只"_s).second, u"zhī"_s);
    QCOMPARE(pinyinOf(u"水"_s).second, u"shuǐ 💧"_s);
    // chooseReading waits in its menu's event loop, and this zero-delay timer can only fire inside
    // that loop, so the click must be queued before the call.
    QTimer::singleShot(0, &view, [] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction *action : menu->actions()) { // picked as the parent picks it
            // Clicking the action's centre goes through the menu the way a mouse would.
            if (action->text() == u"zhǐ"_s)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        }
    });
    view.chooseReading(pinyinOf(u"只"_s).first, QPoint(100, 100));
    // The choice shows in the row at once and is stored in ReadingChoices.
    QCOMPARE(pinyinOf(u"只"_s).second, u"zhǐ"_s);
    QCOMPARE(ReadingChoices::shown(u"只"_s), u"zhǐ"_s);
}

void TestProgressWindow::parentViewListsWeakestFirst()
{
    // 二 appears twice and a has no pinyin: the table shows six rows, one per distinct entry.
    const QStringList list = {u"一"_s, u"二"_s, u"三"_s, u"四"_s, u"五"_s, u"二"_s, u"a"_s};
    QVERIFY(m_fixture->writeGameList(list, {u"一"_s, u"三"_s}));
    // 一 and 三 get recordings from the second list, and 四 gets a synthetic one, shown as 合成.
    QCOMPARE(SyntheticVoice().record(u"四"_s, SoundLibrary::characterPath(u"四"_s)), QString());
    // Each entry gives the box shown as stars, then the figures in columns 3 and 4, then the last
    // day; 木 is not in the list, so it gets no row.
    const MemoryFile::Table progress = {{u"一"_s, {3, 5, 1, QDate(2024, 5, 1)}},
                                        {u"二"_s, {1, 1, 4, QDate(2024, 5, 2)}},
                                        {u"三"_s, {1, 2, 4, QDate(2024, 5, 3)}},
                                        {u"五"_s, {5, 9, 0, QDate(2024, 5, 4)}},
                                        {u"木"_s, {2, 2, 2, QDate(2024, 5, 5)}}};
    QCOMPARE(MemoryFile::write(Family::memoryPath(1), progress), QString());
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
    // Asked characters come first by box, lowest first, with 二 and 三 in box 1, then 一 and 五, and
    // the never-asked ones after them.
    QCOMPARE(view.table()->rowCount(), 6);
    for (int r = 0; r < 6; ++r) {
        QStringList cells;
        // Due, the last column, depends on the date, so it is checked apart.
        for (int c = 0; c <= ProgressWindow::LastTraced; ++c)
            cells << view.table()->item(r, c)->text();
        QCOMPARE(cells, expected[r]);
    }
    // When 找一找 asks each again (days from today's date: tst_progressnext has them by the day).
    QCOMPARE(view.table()->item(4, ProgressWindow::Due)->text(), u"—"_s);
    // 二 was last asked 2024-05-02 at box 1, and this view has no fixed date, so only the overdue
    // prefix is stable.
    QVERIFY(view.table()->item(0, ProgressWindow::Due)->text().startsWith(u"过了"_s));
    view.show();
    QTest::keyClick(&view, Qt::Key_Escape);
    QVERIFY(!view.isVisible());
}

void TestProgressWindow::parentViewShowsStrokeOrder_data()
{
    QTest::addColumn<bool>("strokeData");
    QTest::newRow("with stroke data") << true;
    QTest::newRow("a build without it") << false;
}

// A click on a row writes its character stroke by stroke in a window of its own; without stroke
// data nothing opens.
void TestProgressWindow::parentViewShowsStrokeOrder()
{
    QFETCH(bool, strokeData);
    const QStringList list = ProgramFolder::characters(4);
    QVERIFY(m_fixture->writeGameList(list, list));
    const OwnStrokes strokes(list, strokeData ? 4 : 0);

    ProgressWindow view(list, {{1, Family::Animal::Cat, u"宝宝"_s}}, 1, nullptr);
    view.show();
    // Exposure gives the table real geometry, so the click lands on the first cell.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QRect cell = view.table()->visualItemRect(view.table()->item(0, 0));
    QTest::mouseClick(view.table()->viewport(), Qt::LeftButton, {}, cell.center());
    if (!strokeData) {
        QVERIFY(!view.strokeOrder());
        return;
    }
    QVERIFY(view.strokeOrder());
    // The new window is named after the clicked character and is already animating its strokes.
    QVERIFY(view.strokeOrder()->windowTitle().endsWith(view.table()->item(0, 0)->text()));
    auto *writing = view.strokeOrder()->findChild<StrokeView *>();
    QVERIFY(writing && writing->isAnimating());
}

// A character recorded in several voices says which in the parent's view; one with its own
// recording alone says 有 as before.
void TestProgressWindow::parentViewNamesTheVoices()
{
    const QStringList list = {u"一"_s, u"三"_s};
    QVERIFY(m_fixture->writeGameList(list, list));
    // A copy under voice 2 gives 三 a second recording, while 一 keeps only its own.
    QVERIFY(QFile::copy(SoundLibrary::characterPath(u"三"_s), Voices::path(u"三"_s, 2)));
    QVERIFY(Voices::save({{{1, u"妈妈"_s}, {2, u"奶奶"_s}}, Voices::TakeTurns}).isEmpty());
    ProgressWindow view(list, {}, 1, nullptr);
    QStringList cells;
    for (int r = 0; r < view.table()->rowCount(); ++r)
        cells << view.table()->item(r, 0)->text() + view.table()->item(r, ProgressWindow::Recording)->text();
    // Sorting drops the row order, which is not under test here.
    cells.sort();
    QCOMPARE(cells, (QStringList{u"一有"_s, u"三有（妈妈、奶奶）"_s}));
}

// One button gives every listed character without a recording the real synthetic voice; the
// parent's own recordings stay as they are.
void TestProgressWindow::parentViewGivesMissingVoices()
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
    // QTRY_COMPARE keeps processing events until the summary box has been seen.
    QTRY_COMPARE(boxes.count(), 1);
    QVERIFY2(summary.contains(u"二 四"_s), qPrintable(summary));
    QCOMPARE(recordingColumn(), (QStringList{u"一有"_s, u"二合成"_s, u"三有"_s, u"四合成"_s}));
    // Only 二 and 四 become synthetic, and the parent's recordings for 一 and 三 stay as they were.
    for (const QString &character : list)
        QCOMPARE(SoundLibrary::isSynthetic(SoundLibrary::characterPath(character)),
                 character == u"二" || character == u"四");
    QVERIFY2(!view.voiceButton()->isEnabled(), "the button still offers voices when none is missing");
}

// The history's last weeks and the day each character was last found.
void TestProgressWindow::parentViewShowsTheLastWeeks()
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
    // Each answer is appended as its own history line, and an empty string means success.
    for (const HistoryFile::Answer &a : answers)
        QCOMPARE(HistoryFile::append(Family::historyPath(1), a), QString());
    // 一's last day in memory is 05-02, yet its last right day below, 04-30, comes from the
    // history.
    QCOMPARE(MemoryFile::write(Family::memoryPath(1),
                               {{u"一"_s, {1, 2, 1, at(4, 0).date()}},
                                {u"二"_s, {2, 1, 1, at(4, 0).date()}},
                                {u"三"_s, {2, 1, 0, today}}}),
             QString());
    ProgressWindow view(list, {{1, Family::Animal::Cat, u"宝宝"_s}}, 1, nullptr, {}, today);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    const QList<LearningHistory::Week> weeks = view.weekChart()->weeks();
    QCOMPARE(weeks.size(), ProgressWindow::WeekCount);
    // This week has only 三 at box 2 today: one day, one character, none newly known.
    QCOMPARE(weeks.last(), (LearningHistory::Week{today, 1, 1, 0}));
    // Last week covers 04-29, 04-30 and 05-02, with 一 and 二 asked and 一's box 3 on 04-30 as the
    // one newly known.
    QCOMPARE(weeks.at(weeks.size() - 2), (LearningHistory::Week{today.addDays(-7), 3, 2, 1}));
    QCOMPARE(weeks.first().daysPlayed, 0);
    QCOMPARE(view.weekTable()->rowCount(), ProgressWindow::WeekCount);
    // The week table lists the newest week first, so row 1 is last week and column 3 is its newly
    // known count.
    QCOMPARE(view.weekTable()->item(1, 0)->text(), u"2024-04-29"_s);
    QCOMPARE(view.weekTable()->item(1, 3)->text(), u"1"_s);

    QMap<QString, QString> lastRight;
    for (int r = 0; r < view.table()->rowCount(); ++r)
        lastRight[view.table()->item(r, 0)->text()] = view.table()->item(r, ProgressWindow::LastRight)->text();
    // 一's wrong answer on 05-02 leaves its last right day at 04-30.
    QCOMPARE(lastRight.value(u"一"_s), u"2024-04-30"_s);
    QCOMPARE(lastRight.value(u"二"_s), u"2024-05-02"_s);
    QCOMPARE(lastRight.value(u"三"_s), u"2024-05-06"_s);
    // A non-null grab shows that the chart paints these weeks.
    QVERIFY(!view.weekChart()->grab().isNull());
}

// The characters written in 写一写 beside the weeks and each character, after what was there.
void TestProgressWindow::parentViewShowsWhatWasWritten()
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
    // Newest first: 一 today makes 1, 一 and 二 last week make 2 (二's two tracings on 05-05 count
    // once), and the week before has 0.
    QCOMPARE(weeks->item(0, ProgressWindow::Traced)->text(), u"1"_s);
    QCOMPARE(weeks->item(1, ProgressWindow::Traced)->text(), u"2"_s);
    QCOMPARE(weeks->item(2, ProgressWindow::Traced)->text(), u"0"_s);
    QCOMPARE(weeks->item(1, ProgressWindow::DaysPlayed)->text(), u"1"_s); // writing is no day of 找一找
    QCOMPARE(view.weekChart()->weeks().last().traced, 1);
    const QHeaderView *header = weeks->horizontalHeader();
    // The Traced section's right edge must lie inside the viewport, so the column is fully visible
    // without scrolling.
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
    // 一's tracing today wins over 04-30, 二's is 05-05, and 三 was never written.
    QCOMPARE(lastTraced,
             (QMap<QString, QString>{{u"一"_s, u"2024-05-06"_s}, {u"二"_s, u"2024-05-05"_s}, {u"三"_s, u"—"_s}}));
    QCOMPARE(view.problemLabel()->text(), QString());
}

void TestProgressWindow::parentAddsRenamesAndRemovesChildren()
{
    const QStringList list = {u"一"_s, u"二"_s, u"三"_s, u"四"_s};
    QVERIFY(m_fixture->writeGameList(list, list));
    QCOMPARE(MemoryFile::write(Family::memoryPath(1), {{u"一"_s, {3, 2, 0, today}}}), QString());
    const Family::Children one{{1, Family::Animal::Cat, u"宝宝"_s}};
    QCOMPARE(Family::write(one), QString());
    ProgressWindow view(list, one, 1, nullptr, {}, today);
    QList<Family::Children> reported;
    // Every emitted list is kept, both to count the changes and to check the last list.
    connect(&view, &ProgressWindow::childrenChanged, this, [&reported](const Family::Children &c) { reported << c; });
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY2(!view.removeChildButton()->isEnabled(), "the only child can be removed");

    // Add: a name and a picture.
    {
        // The callback runs while the dialog is open, filling it in and pressing OK before the
        // click on the add button returns.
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
    // Family::settle reads back the same two children, so the addition was saved as well as shown.
    QCOMPARE(Family::settle(QDateTime::currentDateTime()).children, two);
    // Adding selects the new child, id 2.
    QCOMPARE(view.child(), 2);
    QCOMPARE(view.childBox()->count(), 2);
    // The new child has asked nothing yet.
    for (int r = 0; r < view.table()->rowCount(); ++r)
        QCOMPARE(view.table()->item(r, ProgressWindow::Box)->text(), u"未练习"_s);
    // Back on child 1, row 0 is 一, its only asked character, at box 3.
    view.childBox()->setCurrentIndex(0);
    QCOMPARE(view.table()->item(0, ProgressWindow::Box)->text(), u"★★★☆☆"_s);

    // Rename the first.
    {
        ModalWatcher<ChildDialog> dialogs([](ChildDialog *dialog) {
            // Rename opens on the selected child with its current name.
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
        // Records the question and presses the button named by answer: 取消 must keep the child,
        // then 移除 removes it.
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
    // The removed child's memory file is moved aside, and exactly one removed- file keeps its
    // table.
    QVERIFY(!QFile::exists(Family::memoryPath(1)));
    const QStringList aside = QDir(m_fixture->path()).entryList({u"Tolvani.child-1.progress.removed-*"_s});
    QCOMPARE(aside.size(), 1);
    QCOMPARE(MemoryFile::peek(m_fixture->path() + u'/' + aside.first()).table.value(u"一"_s).box, 3);
    // Three lists were emitted, for add, rename and remove; the cancelled removal emits none.
    QCOMPARE(reported.size(), 3);
    QCOMPARE(reported.last(), view.children());
}

// QTEST_MAIN creates a QApplication, which these widgets need.
QTEST_MAIN(TestProgressWindow)
#include "tst_progresswindow.moc"
