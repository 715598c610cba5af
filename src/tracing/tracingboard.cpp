#include "tracing/tracingboard.h"

#include <QMouseEvent>
#include <QTouchEvent>

TracingBoard::TracingBoard(QWidget *parent)
    : StrokeView(parent)
{
    setAttribute(Qt::WA_AcceptTouchEvents);
    setCursor(Qt::CrossCursor);
}

void TracingBoard::setTracing(bool on)
{
    m_tracing = on;
    m_drawing = false;
    m_line.clear();
    setInk({});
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
        if (touch->points().isEmpty())
            return true;
        const QPointF at = touch->points().front().position();
        if (event->type() == QEvent::TouchBegin)
            begin(at);
        else
            extend(at);
        if (event->type() == QEvent::TouchEnd)
            end();
        event->accept();
        return true;
    }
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
    StrokeView::mousePressEvent(event);
}

void TracingBoard::mouseMoveEvent(QMouseEvent *event)
{
    extend(event->position());
}

void TracingBoard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        extend(event->position());
        end();
    }
}
