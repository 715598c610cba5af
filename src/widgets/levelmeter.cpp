/*
 * Paints a bottom-up gradient bar whose height follows a level clamped to 0–1; setLevel and
 * setActive repaint only when their value changes, and going inactive also zeroes the level.
 */
#include "widgets/levelmeter.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

LevelMeter::LevelMeter(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LevelMeter::setLevel(qreal level)
{
    level = std::clamp(level, qreal(0), qreal(1));
    // Adding 1 makes qFuzzyCompare usable near zero, where comparing 0 with a tiny level never
    // counts as equal.
    if (qFuzzyCompare(level + 1, m_level + 1))
        return;
    m_level = level;
    update();
}

void LevelMeter::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (!active)
        m_level = 0;
    update();
}

void LevelMeter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect track = rect();
    painter.fillRect(track, m_active ? QColor(24, 24, 24) : palette().color(QPalette::Mid));

    // Two pixels are left for the border: a 34-pixel meter at level 0.5 gets a 16-pixel bar.
    const int height = qRound(m_level * (track.height() - 2));
    if (m_active && height > 0) {
        // Green for speech, yellow when loud, red near clipping.
        QLinearGradient gradient(track.bottomLeft(), track.topLeft());
        gradient.setColorAt(0.0, QColor(0, 176, 0));
        gradient.setColorAt(0.7, QColor(230, 210, 0));
        gradient.setColorAt(1.0, QColor(220, 0, 0));
        painter.fillRect(QRect(track.left() + 1, track.bottom() - height, track.width() - 2, height), gradient);
    }
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(track.adjusted(0, 0, -1, -1));
}
