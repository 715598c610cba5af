/*
 * Animates a character's strokes from a clock. start() records the clock reading and starts a 16
 * ms timer. Each advance() asks positionAt which stroke, and how far into it, the elapsed time has
 * reached, emits strokeWritten for the strokes passed since the last tick and asks for a repaint.
 * paintEvent reads the shared m_shown, m_until and m_position to draw every outline grey, whole
 * strokes in colour, and the stroke under way as a round pen along its median clipped to its
 * outline. setShownStrokes stops the timer and resets that state; finish jumps it to m_until.
 */
#include "widgets/strokeview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPathStroker>

#include <cmath>

const QColor StrokeView::strokeColour{40, 40, 40};
const QColor StrokeView::radicalColour{200, 40, 40};
const QColor StrokeView::outlineColour{221, 221, 221};

namespace {

// Sums the segment lengths; an empty or one-point line gives 0.
qreal lengthOf(const QPolygonF &line)
{
    qreal length = 0;
    for (qsizetype i = 1; i < line.size(); ++i)
        length += std::hypot(line[i].x() - line[i - 1].x(), line[i].y() - line[i - 1].y());
    return length;
}

// The first `part` (0..1) of the line, by length.
QPolygonF beginningOf(const QPolygonF &line, qreal part)
{
    if (line.isEmpty())
        return line;
    // For example, with line (0,0),(100,0),(100,100) and part 0.75, left is 150. The first segment
    // (100) is shorter, so left becomes 50 and (100,0) is kept. The second segment is long enough,
    // so the result ends at (100,50).
    qreal left = lengthOf(line) * part;
    QPolygonF result{line.front()};
    for (qsizetype i = 1; i < line.size(); ++i) {
        const QLineF segment(line[i - 1], line[i]);
        if (segment.length() >= left) {
            // A zero-length segment would divide by zero in pointAt, so its end point is taken
            // instead.
            result.append(segment.length() > 0 ? segment.pointAt(left / segment.length()) : line[i]);
            return result;
        }
        left -= segment.length();
        result.append(line[i]);
    }
    // This is reached when left outlasts every segment (part above 1, or rounding), and the whole
    // line is returned.
    return result;
}

// Broad enough to cover the widest stroke of the data wherever the median runs.
constexpr qreal penWidth = 160;

}

StrokeView::StrokeView(QWidget *parent)
    : QWidget(parent)
{
    // By default the clock reads milliseconds since construction; start() stores a reading, so
    // only differences matter.
    m_monotonic.start();
    m_clock = [this] { return m_monotonic.elapsed(); };
    // Timing comes from the clock, not from counting ticks, so a late tick only skips frames.
    m_timer.setInterval(16);
    connect(&m_timer, &QTimer::timeout, this, &StrokeView::advance);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Together with heightForWidth returning the width, this lets layouts keep the view square.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void StrokeView::setClock(std::function<qint64()> clock)
{
    m_clock = std::move(clock);
}

void StrokeView::setCharacter(const StrokeCharacter &character)
{
    m_character = character;
    // The ink was traced over the previous character.
    m_ink.clear();
    setShownStrokes(0);
}

void StrokeView::setShownStrokes(qsizetype count)
{
    m_timer.stop();
    // Clamped to the character: with 12 strokes, -3 gives 0 and 20 gives 12. m_until equal to
    // m_shown means nothing is left to animate.
    m_shown = qBound(qsizetype(0), count, m_character.strokeCount());
    m_until = m_shown;
    m_position = {m_shown, 0};
    update();
}

void StrokeView::animate()
{
    start(m_character.strokeCount());
}

void StrokeView::animateNextStroke()
{
    // On the last stroke this gives to == m_shown, so start emits finished at once.
    start(qMin(m_shown + 1, m_character.strokeCount()));
}

void StrokeView::start(qsizetype to)
{
    m_until = to;
    // The animation begins at the first stroke not yet drawn whole, with none of it drawn.
    m_position = {m_shown, 0};
    m_started = m_clock();
    // When there is nothing to write, finished is emitted and the timer never starts.
    if (m_shown >= m_until) {
        emit finished();
        return;
    }
    m_timer.start();
    update();
}

void StrokeView::finish()
{
    // With no animation running there is nothing to end, and finished is not emitted.
    if (!m_timer.isActive())
        return;
    m_timer.stop();
    for (qsizetype stroke = m_shown; stroke < m_until; ++stroke)
        emit strokeWritten(stroke);
    // m_shown catches up, so paintEvent draws these strokes whole with the timer stopped.
    m_shown = m_until;
    m_position = {m_shown, 0};
    update();
    emit finished();
}

void StrokeView::advance()
{
    // Positions are counted from m_shown, which was the first stroke when start set m_started.
    const Position position = positionAt(m_character, m_shown, m_until, m_clock() - m_started);
    // Strokes wholly written since the last tick are drawn whole from now on.
    while (m_position.stroke < position.stroke) {
        emit strokeWritten(m_position.stroke);
        ++m_position.stroke;
    }
    m_position = position;
    update();
    // positionAt returns {m_until, 0} once the last stroke's time is over.
    if (position.stroke >= m_until) {
        m_timer.stop();
        m_shown = m_until;
        emit finished();
    }
}

int StrokeView::strokeDuration(const QPolygonF &median)
{
    // A median 300 units long takes (300 + 600) / 3 = 300 ms; an empty median takes 200 ms.
    return int(std::lround((lengthOf(median) + 600) / 3));
}

StrokeView::Position StrokeView::positionAt(const StrokeCharacter &character, qsizetype from, qsizetype to,
                                            qint64 elapsed)
{
    qint64 strokeStart = 0;
    for (qsizetype stroke = from; stroke < to; ++stroke) {
        // value() gives an empty polygon for a stroke without a median, so that stroke lasts 200
        // ms.
        const int duration = strokeDuration(character.medians.value(stroke));
        // Two strokes of 300 ms with the 400 ms gap: at 500 ms the first is over and the second
        // starts at 700, so the result is {1, 0}. At 850 it is {1, 0.5}.
        if (elapsed < strokeStart + duration)
            return {stroke, elapsed <= strokeStart ? 0.0 : qreal(elapsed - strokeStart) / duration};
        strokeStart += duration + strokeGap;
    }
    return {to, 0};
}

void StrokeView::setInk(const QPolygonF &ink)
{
    m_ink = ink;
    update();
}

QRectF StrokeView::square() const
{
    // Two pixels less than the smaller side, so the 2-px border pen, centred on the edge, stays
    // inside the widget.
    const qreal side = qMin(width(), height()) - 2;
    return QRectF((width() - side) / 2, (height() - side) / 2, side, side);
}

QTransform StrokeView::dataToWidget() const
{
    const QRectF box = square();
    // A square of side 400 gives a scale of 400 / 1024 = 0.390625.
    const qreal scale = box.width() / 1024;
    // x from 0, y from 900 down to -124.
    return QTransform(scale, 0, 0, -scale, box.left(), box.top() + 900 * scale);
}

void StrokeView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = square();

    // 田字格: a red square with its middle lines dashed.
    const QColor guide(220, 90, 90);
    painter.setPen(QPen(guide, 2));
    painter.drawRect(box);
    QPen dashed(guide, 1, Qt::DashLine);
    painter.setPen(dashed);
    painter.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.bottom()));
    painter.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));

    // Outlines, medians and the pen width below are in data units from here on.
    painter.setTransform(dataToWidget());
    painter.setPen(Qt::NoPen);
    const qsizetype strokes = m_character.strokeCount();
    for (qsizetype stroke = 0; stroke < strokes; ++stroke) {
        const QPainterPath &outline = m_character.outlines[stroke];
        const QColor colour = m_character.isRadicalStroke(stroke) ? radicalColour : strokeColour;
        // A stroke is whole if it was shown before the animation, or if the running animation has
        // already passed it.
        const bool whole = stroke < m_shown || (isAnimating() && stroke < m_position.stroke);
        // Strokes not yet whole are filled light grey first; the pen's progress is painted over
        // that fill.
        painter.setBrush(whole ? colour : outlineColour);
        painter.drawPath(outline);
        // With part 0 (the very start, or a gap between strokes) no pen is drawn.
        if (!whole && isAnimating() && stroke == m_position.stroke && m_position.part > 0) {
            // The pen so far along the median, kept inside the stroke's outline.
            QPainterPathStroker pen;
            pen.setWidth(penWidth);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            QPainterPath travelled;
            travelled.addPolygon(beginningOf(m_character.medians[stroke], m_position.part));
            painter.setBrush(colour);
            // Intersecting with the outline trims the pen's round caps and width to the stroke's
            // own shape.
            painter.drawPath(pen.createStroke(travelled).intersected(outline));
        }
    }

    // A polyline needs two points. The ink is in widget coordinates, so the data transform is
    // dropped first.
    if (m_ink.size() > 1) {
        painter.resetTransform();
        // Wide enough to see on a small view (at least 6 px); otherwise 1/40 of the square.
        painter.setPen(
                QPen(QColor(30, 90, 200), qMax(6.0, box.width() / 40), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(m_ink);
    }
}

void StrokeView::mousePressEvent(QMouseEvent *event)
{
    emit tapped();
    // The base handler still runs after the signal.
    QWidget::mousePressEvent(event);
}
