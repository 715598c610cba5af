// The input level meter: an upright bar filled from the bottom as far as the level reaches.
#include "widgets/levelmeter.h"

#include <QImage>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// How many rows of the bar's middle column are lit (clearly green, yellow or red).
int litRows(LevelMeter &meter)
{
    // grab() renders the meter as it stands now, so the bar reflects the last setActive and
    // setLevel calls without a pass through the event loop.
    const QImage image = meter.grab().toImage();
    const int x = image.width() / 2;
    int lit = 0;
    // The outermost row at each end is skipped, which leaves height minus two rows that can light;
    // fillsFromTheBottom counts the same span.
    for (int y = 1; y < image.height() - 1; ++y) {
        const QColor c = image.pixelColor(x, y);
        // A pixel is lit when the stronger of its red and green exceeds 150 while blue stays under
        // 60, so green, yellow and red all count.
        lit += std::max({c.red(), c.green()}) > 150 && c.blue() < 60;
    }
    return lit;
}

}

class TestLevelMeter : public QObject
{
    Q_OBJECT
private slots:
    void fillsFromTheBottom_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<qreal>("level");
        QTest::addColumn<qreal>("litShare");
        QTest::newRow("idle shows nothing") << false << 0.8 << 0.0;
        QTest::newRow("silence") << true << 0.0 << 0.0;
        QTest::newRow("half") << true << 0.5 << 0.5;
        QTest::newRow("full scale") << true << 1.0 << 1.0;
        QTest::newRow("beyond full scale is clamped") << true << 3.0 << 1.0;
        QTest::newRow("below silence is clamped") << true << -1.0 << 0.0;
    }

    void fillsFromTheBottom()
    {
        QFETCH(bool, active);
        QFETCH(qreal, level);
        QFETCH(qreal, litShare);
        LevelMeter meter;
        // At 34 pixels tall there are 32 countable rows, so a level of 0.5 should light about 16
        // of them; the check allows one row either way for rounding.
        meter.resize(8, 34);
        meter.setActive(active);
        meter.setLevel(level);
        const int rows = meter.height() - 2;
        QVERIFY2(std::abs(litRows(meter) - litShare * rows) <= 1,
                 qPrintable(u"%1 of %2 rows lit"_s.arg(litRows(meter)).arg(rows)));
        if (litShare > 0 && litShare < 1) {
            const QImage image = meter.grab().toImage();
            // The meter is 8 pixels wide, so x = 4 is its middle column. In a half bar, y = 31
            // near the bottom must be lit and y = 3 near the top must not.
            QVERIFY2(image.pixelColor(4, image.height() - 3).green() > 150, "the bar does not start at the bottom");
            QVERIFY2(image.pixelColor(4, 3).green() < 100, "the top of a half bar is lit");
        }
    }

    void endingTheRecordingEmptiesTheBar()
    {
        LevelMeter meter;
        meter.resize(8, 34);
        meter.setActive(true);
        meter.setLevel(0.9);
        meter.setActive(false);
        // Deactivating resets the level to zero, so reactivating afterwards shows an empty bar
        // rather than the old 0.9.
        QCOMPARE(meter.level(), 0.0);
        meter.setActive(true);
        QCOMPARE(litRows(meter), 0);
    }
};

QTEST_MAIN(TestLevelMeter)
#include "tst_levelmeter.moc"
