// The stroke animation: its timing read from an injected clock, what it draws at each point of
// it (outline, stroke, radical colour, a stroke part-written along its median), and a tap.
#include "widgets/strokeview.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Our own two strokes in the data's units: a bar from left to right (median 800 long) and a
// radical's downstroke on the right (median 600 long).
StrokeCharacter fixture()
{
    const auto line = StrokeData::parseLine("1\tM 100 380 L 900 380 L 900 420 L 100 420 Z;"
                                            "M 700 0 L 740 0 L 740 600 L 700 600 Z\t"
                                            "100,400 900,400;720,600 720,0");
    Q_ASSERT(line);
    return *line;
}

// 514 pixels wide: the square is 512, half a data unit a pixel, so (x, y) in the data lies at
// (1 + x / 2, 1 + (900 - y) / 2).
QPoint pixelOf(qreal x, qreal y)
{
    return QPoint(int(1 + x / 2), int(1 + (900 - y) / 2));
}

}

class TestStrokeView : public QObject
{
    Q_OBJECT

private slots:
    void strokeTakesMedianLengthPlus600ThirdsOfAMillisecond()
    {
        const StrokeCharacter character = fixture();
        QCOMPARE(StrokeView::strokeDuration(character.medians[0]), 467); // (800 + 600) / 3
        QCOMPARE(StrokeView::strokeDuration(character.medians[1]), 400); // (600 + 600) / 3
        QVERIFY(StrokeView::strokeGap >= 300 && StrokeView::strokeGap <= 500);
    }

    void positionFollowsTime_data()
    {
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<int>("stroke");
        QTest::addColumn<qreal>("part");
        const qint64 second = 467 + StrokeView::strokeGap;
        QTest::newRow("start") << qint64(0) << 0 << 0.0;
        QTest::newRow("half the bar") << qint64(233) << 0 << 0.5;
        QTest::newRow("in the gap") << qint64(467 + 100) << 1 << 0.0;
        QTest::newRow("a quarter of the radical") << second + 100 << 1 << 0.25;
        QTest::newRow("over") << second + 400 << 2 << 0.0;
        QTest::newRow("long over") << qint64(100000) << 2 << 0.0;
    }

    void positionFollowsTime()
    {
        QFETCH(qint64, elapsed);
        QFETCH(int, stroke);
        QFETCH(qreal, part);
        const auto position = StrokeView::positionAt(fixture(), 0, 2, elapsed);
        QCOMPARE(position.stroke, stroke);
        QVERIFY2(std::abs(position.part - part) < 0.01, qPrintable(QString::number(position.part)));
    }

    // With the clock at a chosen time, what is drawn: the written part of the bar in the stroke
    // colour, the rest of it and the radical still grey; then all of it, the radical in its colour.
    void drawsAlongTheMedianAsTimeGoesOn()
    {
        qint64 now = 1000;
        StrokeView view;
        view.setClock([&now] { return now; });
        view.resize(514, 514);
        view.setCharacter(fixture());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        QSignalSpy written(&view, &StrokeView::strokeWritten);
        QSignalSpy finished(&view, &StrokeView::finished);
        view.animate();
        QVERIFY(view.isAnimating());
        now += 233; // half the bar
        QTRY_VERIFY2(view.grab().toImage().pixelColor(pixelOf(200, 400)) == StrokeView::strokeColour,
                     "the beginning of the bar is written");
        QImage image = view.grab().toImage();
        QCOMPARE(image.pixelColor(pixelOf(850, 400)), StrokeView::outlineColour);
        QCOMPARE(image.pixelColor(pixelOf(720, 100)), StrokeView::outlineColour);
        QVERIFY(written.isEmpty());

        now += 467 + StrokeView::strokeGap + 400; // past the end of the radical
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(written.size(), 2);
        QCOMPARE(written[0][0].value<qsizetype>(), 0);
        QCOMPARE(written[1][0].value<qsizetype>(), 1);
        QVERIFY(!view.isAnimating());
        image = view.grab().toImage();
        QCOMPARE(image.pixelColor(pixelOf(850, 400)), StrokeView::strokeColour);
        QCOMPARE(image.pixelColor(pixelOf(720, 100)), StrokeView::radicalColour);
    }

    // A stroke showing itself while tracing writes only the next stroke.
    void writesOneStroke()
    {
        qint64 now = 0;
        StrokeView view;
        view.setClock([&now] { return now; });
        view.setCharacter(fixture());
        view.setShownStrokes(1);
        QSignalSpy finished(&view, &StrokeView::finished);
        view.animateNextStroke();
        now = 400;
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(view.shownStrokes(), 2);
    }

    void tapAndFinishEndTheAnimationAtOnce()
    {
        StrokeView view;
        view.setClock([] { return qint64(0); }); // time stands still
        view.resize(514, 514);
        view.setCharacter(fixture());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy tapped(&view, &StrokeView::tapped);
        QSignalSpy finished(&view, &StrokeView::finished);
        connect(&view, &StrokeView::tapped, &view, &StrokeView::finish);
        view.animate();
        QTest::mouseClick(&view, Qt::LeftButton);
        QCOMPARE(tapped.size(), 1);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(view.shownStrokes(), 2);
        QCOMPARE(view.grab().toImage().pixelColor(pixelOf(720, 100)), StrokeView::radicalColour);
    }
};

QTEST_MAIN(TestStrokeView)
#include "tst_strokeview.moc"
