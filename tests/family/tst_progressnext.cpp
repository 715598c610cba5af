// What the parent's view says to teach next: the next batch, and per character whether 找一找
// asks it today, is overdue or rests until a later day.
#include "data/pinyintable.h"
#include "family/progresswindow.h"

#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include "support/programfolder.h"

using namespace Qt::StringLiterals;

class TestProgressNext : public QObject
{
    Q_OBJECT

private slots:
    void dueText_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("text");
        const QDate today(2024, 5, 10);
        QTest::newRow("never asked") << 1 << QDate() << false << u"—"_s;
        QTest::newRow("box 1, asked today: due again today") << 1 << today << true << u"今天该练"_s;
        QTest::newRow("box 2, yesterday: due today") << 2 << today.addDays(-1) << true << u"今天该练"_s;
        QTest::newRow("box 2, today: resting a day") << 2 << today << true << u"休息到 5月11日"_s;
        QTest::newRow("box 5, three days ago: resting") << 5 << today.addDays(-3) << true << u"休息到 5月15日"_s;
        QTest::newRow("box 3, five days ago: overdue by three") << 3 << today.addDays(-5) << true << u"过了 3 天"_s;
        QTest::newRow("a last day after today: due") << 4 << today.addDays(2) << true << u"今天该练"_s;
    }
    void dueText()
    {
        QFETCH(int, box);
        QFETCH(QDate, last);
        QFETCH(bool, asked);
        QFETCH(QString, text);
        ProgressWindow::Row row;
        row.character = u"山"_s;
        row.entry.box = box;
        row.entry.last = last;
        row.asked = asked;
        QCOMPARE(ProgressWindow::dueText(row, QDate(2024, 5, 10)), text);
    }

    // The next ten of the first-taught order that are not in the list, as 推荐下一批 offers them.
    void nextBatchLine()
    {
        ProgramFolder folder;
        const QStringList list = {u"人"_s, u"口"_s, u"山"_s};
        ProgressWindow view(list, {}, 1, nullptr);
        const QStringList next = PinyinTable::nextToTeach(list, 10);
        QCOMPARE(next.size(), 10);
        QVERIFY2(view.nextLabel()->text().contains(next.join(u' ')), qPrintable(view.nextLabel()->text()));
        QVERIFY(!view.nextLabel()->text().contains(u"人"_s));
        QVERIFY(view.rect().contains(view.nextLabel()->geometry()));
        QCOMPARE(view.table()->horizontalHeaderItem(ProgressWindow::Due)->text(), u"复习"_s);
    }
};

QTEST_MAIN(TestProgressNext)
#include "tst_progressnext.moc"
