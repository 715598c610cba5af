/*
 * Turns mouse and touch input into a line in widget pixels and shows it as ink while it grows.
 * When the line ends, it is mapped back through the inverse of the data-to-widget transform and
 * emitted as traced. begin starts a line only while tracing is on and no stroke animates; extend
 * and end do nothing unless a line is open. Over the stroke view's own painting, the guide is
 * drawn: a green start dot and an orange arrow along the first part of the next stroke's median.
 */
#include "tracing/tracingboard.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>

TracingBoard::TracingBoard(QWidget *parent)
    : StrokeView(parent)
{
    // Without this attribute Qt delivers no touch events to the widget.
    setAttribute(Qt::WA_AcceptTouchEvents);
    setCursor(Qt::CrossCursor);
}

void TracingBoard::setTracing(bool on)
{
    m_tracing = on;
    // Switching either way drops any line in progress, so a line begun earlier is never reported.
    m_drawing = false;
    m_line.clear();
    setInk({});
    update();
}

void TracingBoard::setGuide(const QPolygonF &median)
{
    m_guide = median;
    update();
}

QPolygonF TracingBoard::guideMarks() const
{
    if (!m_tracing || isAnimating() || m_guide.size() < 2)
        return {};
    // The arrow runs along the first part of the stroke: a third of it, at most a quarter of the box.
    const QPolygonF line = dataToWidget().map(m_guide);
    qreal length = 0;
    for (qsizetype i = 1; i < line.size(); ++i)
        length += QLineF(line[i - 1], line[i]).length();
    // Example: a 600-pixel median on a 460-pixel-wide board gives min(200, 115) = 115 pixels of
    // arrow.
    qreal left = std::min(length / 3, width() / 4.0);
    QPointF tip = line.front();
    // Walks the pieces while length is left; the tip lands inside the piece where it runs out. The
    // 1e-9 floor keeps a zero-length piece from dividing by zero.
    for (qsizetype i = 1; i < line.size() && left > 0; ++i) {
        const QLineF piece(line[i - 1], line[i]);
        tip = piece.pointAt(std::min(1.0, left / std::max(piece.length(), 1e-9)));
        left -= piece.length();
    }
    return {line.front(), tip};
}

void TracingBoard::paintEvent(QPaintEvent *event)
{
    StrokeView::paintEvent(event);
    const QPolygonF marks = guideMarks();
    if (marks.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF start = marks[0];
    const QPointF tip = marks[1];
    // Sizes scale with the board: at 460 pixels wide the unit is 11.5.
    const qreal unit = width() / 40.0;
    // The arrow, orange, from the start to its tip with a head there.
    const QColor arrow(255, 140, 0);
    painter.setPen(QPen(arrow, unit * 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(start, tip);
    QLineF back(tip, start);
    if (back.length() > 0) {
        back.setLength(unit * 2.2);
        QLineF side = back;
        // The two head strokes leave the tip 30° to either side of the line back to the start.
        side.setAngle(back.angle() + 30);
        painter.drawLine(side);
        side.setAngle(back.angle() - 30);
        painter.drawLine(side);
    }
    // The start: a green dot with a white ring.
    painter.setPen(QPen(Qt::white, unit * 0.4));
    painter.setBrush(QColor(0, 170, 70));
    painter.drawEllipse(start, unit * 1.2, unit * 1.2);
}

void TracingBoard::begin(const QPointF &at)
{
    if (!m_tracing || isAnimating())
        return;
    m_drawing = true;
    m_line = {at};
    setInk(m_line);
}

void TracingBoard::extend(const QPointF &at)
{
    if (!m_drawing)
        return;
    m_line.append(at);
    setInk(m_line);
}

void TracingBoard::end()
{
    if (!m_drawing)
        return;
    m_drawing = false;
    // Back to data units, so StrokeMatch compares the line with the median in one coordinate
    // space.
    const QPolygonF line = dataToWidget().inverted().map(m_line);
    m_line.clear();
    emit traced(line);
}

bool TracingBoard::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        const auto *touch = static_cast<QTouchEvent *>(event);
        // A touch event without points is consumed and changes nothing.
        if (touch->points().isEmpty())
            return true;
        const QPointF at = touch->points().front().position();
        if (event->type() == QEvent::TouchBegin)
            begin(at);
        else
            extend(at);
        // TouchEnd first extends the line with its last point, then ends it, as a mouse release
        // does.
        if (event->type() == QEvent::TouchEnd)
            end();
        event->accept();
        return true;
    }
    // A cancelled touch drops the line without emitting traced.
    case QEvent::TouchCancel:
        m_drawing = false;
        m_line.clear();
        setInk({});
        return true;
    default: return StrokeView::event(event);
    }
}

void TracingBoard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        begin(event->position());
    // The base view still gets every press.
    StrokeView::mousePressEvent(event);
}

void TracingBoard::mouseMoveEvent(QMouseEvent *event)
{
    // Moves arrive with or without a button held; extend ignores them unless a line is open.
    extend(event->position());
}

void TracingBoard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        extend(event->position());
        end();
    }
}
