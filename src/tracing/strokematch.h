#pragma once
#include <QPolygonF>

// Whether a line the child drew follows a stroke's median, both in the stroke data's 1024-unit
// box. The tolerances are set for a four-year-old's hand: wide in place, strict in direction.
namespace StrokeMatch {

// Every point drawn lies on average at most this far from the median (about a sixth of the box).
constexpr qreal averageDistance = 170;
// The line starts this near the median's first point and ends this near its last.
constexpr qreal endDistance = 250;
// The line runs the median's way: the cosine of the angle between the two, first point to last,
// at least this (60° off at most).
constexpr qreal direction = 0.5;
// The line is at least this part of the median's length, and at most that many times it; a
// median shorter than shortestMedian counts as that long (dots).
constexpr qreal shortest = 0.4;
constexpr qreal longest = 2.5;
constexpr qreal shortestMedian = 150;

enum class Verdict {
    Accepted,
    TooFew,         // fewer than two points: a tap
    TooFar,         // off the median on average
    WrongStart,     // begins away from the median's first point
    WrongEnd,       // ends away from the median's last point
    WrongDirection, // runs against the median
    TooShort,
    TooLong,
};

Verdict judge(const QPolygonF &drawn, const QPolygonF &median);

}
