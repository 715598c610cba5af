#pragma once
#include <QPainterPath>
#include <QPolygonF>
#include <QStringView>
#include <optional>

// The outline of one stroke as the stroke data writes it: SVG path data with absolute commands
// M, L, Q, C and Z only, numbers separated by spaces or commas, in the data's 1024-unit box
// (y up: 900 at the top, -124 at the bottom). The path keeps those units; StrokeView turns them
// into the widget's.
namespace StrokePath {

// The path, or nothing when the text is not such path data (another command, a missing or
// malformed number, a path not starting with M, a number too large for the box's scale).
std::optional<QPainterPath> parse(QStringView text);

// The points of a stroke's median written as "x,y x,y …"; nothing when malformed or empty.
std::optional<QPolygonF> parseMedian(QStringView text);

}
