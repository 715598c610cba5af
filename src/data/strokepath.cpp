/*
 * Reads the stroke data's outlines and medians from SVG-like text into Qt geometry. Reader is a
 * cursor over the text: each read first skips spaces and commas, then takes one command letter or
 * one number, and point() pairs two numbers. parse walks the command letters and takes the points
 * each one needs, while parseMedian takes points only. Any malformed piece makes the whole result
 * nullopt.
 */
#include "data/strokepath.h"

#include <cmath>

namespace {

// Coordinates lie in the 1024 box with margins; anything far outside is not stroke data.
constexpr double largestCoordinate = 100000.0;

class Reader
{
public:
    explicit Reader(QStringView text)
        : text(text)
    {}

    void skipSeparators()
    {
        // Spaces and commas count alike, so "10,20", "10 20" and "10 ,, 20" all read the same.
        while (at < text.size() && (text[at].isSpace() || text[at] == u','))
            ++at;
    }

    bool atEnd()
    {
        skipSeparators();
        return at >= text.size();
    }

    // The next command letter, or a null character when the next thing is not a letter.
    QChar command()
    {
        skipSeparators();
        // A number where a letter should be gives a null QChar. So SVG's repeated coordinates
        // after one command, as in "L 1 2 3 4", fail in parse.
        if (at < text.size() && text[at].isLetter())
            return text[at++];
        return {};
    }

    std::optional<double> number()
    {
        skipSeparators();
        const qsizetype start = at;
        if (at < text.size() && (text[at] == u'-' || text[at] == u'+'))
            ++at;
        const qsizetype digits = at;
        // Only digits and dots are taken, with no exponent. In "1e5" the number ends at "1", and e
        // is then read as a command, which parse rejects.
        while (at < text.size() && (text[at].isDigit() || text[at] == u'.'))
            ++at;
        if (at == digits)
            return std::nullopt;
        bool ok = false;
        const double value = text.sliced(start, at - start).toDouble(&ok);
        if (!ok || !std::isfinite(value) || std::abs(value) > largestCoordinate)
            return std::nullopt;
        return value;
    }

    std::optional<QPointF> point()
    {
        const auto x = number();
        if (!x)
            return std::nullopt;
        const auto y = number();
        if (!y)
            return std::nullopt;
        return QPointF(*x, *y);
    }

private:
    QStringView text;
    qsizetype at = 0;
};

}

std::optional<QPainterPath> StrokePath::parse(QStringView text)
{
    Reader reader(text);
    QPainterPath path;
    bool started = false;
    while (!reader.atEnd()) {
        const QChar command = reader.command();
        if (command == u'Z') {
            if (!started)
                return std::nullopt;
            path.closeSubpath();
            continue;
        }
        // Any command but M before the first M fails. Lower-case relative commands match no branch
        // below and fail as well.
        if (command != u'M' && !started)
            return std::nullopt;
        if (command == u'M' || command == u'L') {
            const auto to = reader.point();
            if (!to)
                return std::nullopt;
            command == u'M' ? path.moveTo(*to) : path.lineTo(*to);
            started = true;
        } else if (command == u'Q') {
            const auto control = reader.point();
            // Each point is read only when the one before it succeeded, so a single missing number
            // fails the command.
            const auto to = control ? reader.point() : std::nullopt;
            if (!to)
                return std::nullopt;
            path.quadTo(*control, *to);
        } else if (command == u'C') {
            const auto first = reader.point();
            const auto second = first ? reader.point() : std::nullopt;
            const auto to = second ? reader.point() : std::nullopt;
            if (!to)
                return std::nullopt;
            path.cubicTo(*first, *second, *to);
        } else {
            return std::nullopt;
        }
    }
    // An empty or all-separator text never reaches an M, so it gives nullopt.
    if (!started)
        return std::nullopt;
    return path;
}

std::optional<QPolygonF> StrokePath::parseMedian(QStringView text)
{
    Reader reader(text);
    QPolygonF points;
    // Because commas and spaces count alike, "1 2 3 4" also reads as two points; an odd count of
    // numbers fails.
    while (!reader.atEnd()) {
        const auto point = reader.point();
        if (!point)
            return std::nullopt;
        points.append(*point);
    }
    if (points.isEmpty())
        return std::nullopt;
    return points;
}
