// Which lines a child may draw for a stroke: the tolerances of StrokeMatch on a long bar, a
// hooked stroke and a dot, in the stroke data's units.
#include "tracing/strokematch.h"

#include <QTest>

using Verdict = StrokeMatch::Verdict;
// Lets QTest::addColumn and QFETCH hold a Verdict in a test row.
Q_DECLARE_METATYPE(Verdict)

namespace {

// The tolerances below are read against these three medians; the dot is about 64 units long (a 40
// by 50 step).
const QPolygonF bar{{100, 400}, {900, 400}};              // left to right, 800 long
const QPolygonF hook{{500, 800}, {500, 100}, {420, 160}}; // down, then a flick up-left
const QPolygonF dot{{480, 700}, {520, 650}};              // shorter than the shortest median

QPolygonF shifted(const QPolygonF &line, qreal dx, qreal dy)
{
    return line.translated(dx, dy);
}

// Takes its argument by value, so the fixture itself stays in its own direction.
QPolygonF reversed(QPolygonF line)
{
    std::reverse(line.begin(), line.end());
    return line;
}

}

class TestStrokeMatch : public QObject
{
    Q_OBJECT

private slots:
    void judges_data()
    {
        QTest::addColumn<QPolygonF>("drawn");
        QTest::addColumn<QPolygonF>("median");
        QTest::addColumn<Verdict>("verdict");
        QTest::newRow("bar traced exactly") << bar << bar << Verdict::Accepted;
        QTest::newRow("bar a wobbly hand's width off")
                << QPolygonF{{130, 460}, {300, 340}, {500, 470}, {700, 350}, {880, 430}} << bar << Verdict::Accepted;
        QTest::newRow("bar backwards") << reversed(bar) << bar << Verdict::WrongDirection;
        // Drawn as long as the bar (700) but across it, from top to bottom.
        QTest::newRow("bar drawn upwards") << QPolygonF{{500, 100}, {500, 800}} << bar << Verdict::WrongDirection;
        // Every point moves by 340 in y, so the bar lies at 740 instead of 400.
        QTest::newRow("bar a third of the box too high") << shifted(bar, 0, 340) << bar << Verdict::WrongStart;
        QTest::newRow("bar started in its middle") << QPolygonF{{500, 400}, {900, 400}} << bar << Verdict::WrongStart;
        // Ends at x 550, 350 short of the median's end, though 450 of its 800 are drawn.
        QTest::newRow("bar stopped halfway") << QPolygonF{{100, 400}, {550, 400}} << bar << Verdict::WrongEnd;
        // Only 200 of the 800, a quarter of the median.
        QTest::newRow("bar barely begun") << QPolygonF{{100, 400}, {300, 400}} << bar << Verdict::TooShort;
        // Five passes of about 800 each, some 4000 in all, five times the median's length.
        QTest::newRow("bar scribbled") << QPolygonF{{100, 400}, {900, 400}, {100, 420},
                                                    {900, 420}, {100, 440}, {900, 400}}
                                       << bar << Verdict::TooLong;
        // The middle runs 300 from the median's line while both ends sit on it.
        QTest::newRow("bar bowed far off its line")
                << QPolygonF{{100, 400}, {300, 700}, {700, 700}, {900, 400}} << bar << Verdict::TooFar;
        QTest::newRow("hook traced") << hook << hook << Verdict::Accepted;
        // The missing flick is 100 long (80 across, 60 down), yet this still passes.
        QTest::newRow("hook without its flick") << QPolygonF{{500, 800}, {500, 100}} << hook << Verdict::Accepted;
        QTest::newRow("hook from the bottom") << reversed(hook) << hook << Verdict::WrongDirection;
        QTest::newRow("dot dabbed") << QPolygonF{{470, 710}, {500, 680}, {530, 640}} << dot << Verdict::Accepted;
        QTest::newRow("dot dabbed the other way") << reversed(dot) << dot << Verdict::WrongDirection;
        // A single point, with no segment to measure.
        QTest::newRow("a tap") << QPolygonF{{480, 700}} << dot << Verdict::TooFew;
    }

    void judges()
    {
        QFETCH(QPolygonF, drawn);
        QFETCH(QPolygonF, median);
        QFETCH(Verdict, verdict);
        QCOMPARE(StrokeMatch::judge(drawn, median), verdict);
    }
};

// No GUI application is needed, since judge works on polygons alone.
QTEST_GUILESS_MAIN(TestStrokeMatch)
#include "tst_strokematch.moc"
