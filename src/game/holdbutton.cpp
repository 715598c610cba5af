/*
 * A push button emits held() only after staying pressed for HoldMilliseconds. Pressing starts a
 * single-shot hold timer and a 40 ms repaint timer, and releasing stops both. While the hold timer
 * runs, paintEvent draws a bar from the elapsed time.
 */
#include "game/holdbutton.h"

#include <QPainter>
#include <QTimer>

HoldButton::HoldButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
    , m_hold(new QTimer(this))
    , m_repaint(new QTimer(this))
{
    setAutoDefault(false);
    m_hold->setSingleShot(true);
    m_hold->setTimerType(Qt::PreciseTimer);
    m_hold->setInterval(HoldMilliseconds);
    m_repaint->setInterval(40);
    connect(this, &QPushButton::pressed, this, [this] {
        m_since.start();
        m_hold->start();
        m_repaint->start();
    });
    connect(this, &QPushButton::released, this, &HoldButton::release);
    connect(m_repaint, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    // Once this fires, the hold timer is no longer active, so isHolding() is false and the update
    // removes the bar.
    connect(m_hold, &QTimer::timeout, this, [this] {
        m_repaint->stop();
        setDown(false); // the window it opens takes the mouse: no release comes back here
        update();
        emit held();
    });
}

bool HoldButton::isHolding() const
{
    return m_hold->isActive();
}

void HoldButton::release()
{
    m_hold->stop();
    m_repaint->stop();
    update();
}

void HoldButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    if (!isHolding())
        return;
    QPainter painter(this);
    // One second into a hold, done = 0.5 and the bar is half as wide as the button. It is clamped
    // at 1 because a repaint can come after the two seconds have passed.
    const qreal done = std::min(1.0, m_since.elapsed() / qreal(HoldMilliseconds));
    painter.fillRect(QRectF(0, height() - 5, width() * done, 5), QColor(0, 128, 0));
}
