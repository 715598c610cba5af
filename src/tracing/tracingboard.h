#pragma once
#include "widgets/strokeview.h"

// The 田字格 the child writes on: a StrokeView that takes the child's line from the mouse, a pen
// or a finger (touch events) and, when the line ends, reports it in the stroke data's units.
class TracingBoard : public StrokeView
{
    Q_OBJECT
public:
    explicit TracingBoard(QWidget *parent = nullptr);

    // Whether lines are taken; never while a stroke shows itself.
    void setTracing(bool on);
    bool isTracing() const { return m_tracing; }
    // The median of the stroke to draw next (data units), shown while lines are taken as a dot
    // where it starts and an arrow the way it goes; empty for none.
    void setGuide(const QPolygonF &median);
    const QPolygonF &guide() const { return m_guide; }
    // Where the guide's start dot and arrow tip are drawn (widget pixels); empty while none shows.
    QPolygonF guideMarks() const;

signals:
    void traced(const QPolygonF &line);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void begin(const QPointF &at);
    void extend(const QPointF &at);
    void end();

    bool m_tracing = false;
    bool m_drawing = false;
    QPolygonF m_line;  // widget coordinates
    QPolygonF m_guide; // data units
};
