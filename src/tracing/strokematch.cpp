/*
 * Judges a drawn line against a stroke median with the cheap checks first: point count, total
 * length measured against the median, first-to-last direction, start and end distances, and last
 * the mean distance of evenly spaced drawn points from the median. The first check that fails
 * names the verdict.
 */
#include "tracing/strokematch.h"

#include <QLineF>

#include <cmath>

namespace {

qreal lengthOf(const QPolygonF &line)
{
    // Sum of the segment lengths; a single point gives 0.
    qreal length = 0;
    for (qsizetype i = 1; i < line.size(); ++i)
        length += QLineF(line[i - 1], line[i]).length();
    return length;
}

qreal distanceToSegment(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF ab = b - a;
    const qreal squared = QPointF::dotProduct(ab, ab);
    // t is p's projection onto ab, clamped to the segment; a zero-length segment takes a.
    const qreal t = squared > 0 ? qBound(0.0, QPointF::dotProduct(p - a, ab) / squared, 1.0) : 0.0;
    return QLineF(p, a + t * ab).length();
}

qreal distanceToLine(const QPointF &p, const QPolygonF &line)
{
    // A one-point median (a dot) is measured as the distance to that point.
    if (line.size() == 1)
        return QLineF(p, line.front()).length();
    qreal nearest = std::numeric_limits<qreal>::max();
    for (qsizetype i = 1; i < line.size(); ++i)
        nearest = std::min(nearest, distanceToSegment(p, line[i - 1], line[i]));
    return nearest;
}

// The line with a point at least every `step` units, so that the average distance weighs each
// part of the line by its length, not by how fast the hand moved there.
QPolygonF evenly(const QPolygonF &line, qreal step)
{
    QPolygonF result{line.front()};
    for (qsizetype i = 1; i < line.size(); ++i) {
        const QLineF segment(line[i - 1], line[i]);
        // At least one piece per segment. A 25-unit segment with step 10 gives 3 pieces, ending at
        // 1/3, 2/3 and 1. A zero-length segment still adds its end point.
        const int pieces = std::max(1, int(std::ceil(segment.length() / step)));
        for (int k = 1; k <= pieces; ++k)
            result.append(segment.pointAt(qreal(k) / pieces));
    }
    return result;
}

}

StrokeMatch::Verdict StrokeMatch::judge(const QPolygonF &drawn, const QPolygonF &median)
{
    if (drawn.size() < 2 || median.isEmpty())
        return Verdict::TooFew;

    // A 40-unit dot median counts as 150, so the drawn line must be 60 to 375 units long.
    const qreal medianLength = std::max(lengthOf(median), shortestMedian);
    const qreal drawnLength = lengthOf(drawn);
    if (drawnLength < shortest * medianLength)
        return Verdict::TooShort;
    if (drawnLength > longest * medianLength)
        return Verdict::TooLong;

    const QPointF way = median.back() - median.front();
    const QPointF drawnWay = drawn.back() - drawn.front();
    const qreal wayLength = std::hypot(way.x(), way.y());
    const qreal drawnWayLength = std::hypot(drawnWay.x(), drawnWay.y());
    // The direction check is skipped when either line ends where it began, such as a loop or a
    // dot.
    if (wayLength > 0 && drawnWayLength > 0
        && QPointF::dotProduct(way, drawnWay) / (wayLength * drawnWayLength) < direction)
        return Verdict::WrongDirection;
    if (QLineF(drawn.front(), median.front()).length() > endDistance)
        return Verdict::WrongStart;
    if (QLineF(drawn.back(), median.back()).length() > endDistance)
        return Verdict::WrongEnd;

    const QPolygonF points = evenly(drawn, 10);
    qreal total = 0;
    for (const QPointF &p : points)
        total += distanceToLine(p, median);
    // points holds at least as many points as drawn, which is two or more, so the division never
    // divides by zero.
    if (total / points.size() > averageDistance)
        return Verdict::TooFar;
    return Verdict::Accepted;
}
