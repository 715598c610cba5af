/*
 * Paints a SongLabel: the frame, then its text in the window-text colour, clipped to the contents
 * rectangle.
 */
#include "songlabel.h"

#include <QFontInfo>
#include <QPainter>

void SongLabel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    paintText(painter);
}

void SongLabel::paintText(QPainter &painter) const
{
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    const QRect inside = contentsRect();
    painter.setClipRect(inside);
    const qreal em = QFontInfo(font()).pixelSize();
    // The baseline goes 0.88 em below the top: a 100 px font puts it 88 px down.
    painter.drawText(QPointF(inside.left(), inside.top() + 0.88 * em), text());
}
