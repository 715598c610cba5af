/*
 * Runs the press-and-hold gesture. A left-button press or a touch start calls start(), which
 * starts the single-shot hold timer, a 50 ms repaint timer and an application-wide event filter. A
 * release, a touch end or cancel, or any other press or key elsewhere calls cancel(), which stops
 * both timers and removes the filter. When the hold timer fires, complete() stops the repaint and
 * the filter and emits held(). isHolding() reads only whether the hold timer is active, so
 * paintEvent draws the progress arc only between start() and a timeout or cancel.
 */
#include "childmode/holdcorner.h"
#include "widgets/look.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

HoldCorner::HoldCorner(QWidget *parent, int holdMilliseconds)
    : QWidget(parent)
    , m_holdMilliseconds(holdMilliseconds)
{
    setAttribute(Qt::WA_AcceptTouchEvents);
    setToolTip(u"家长：按住三秒"_s);
    // Single-shot, so once it fires isHolding() turns false, and a later release finds nothing to
    // cancel.
    m_hold.setSingleShot(true);
    connect(&m_hold, &QTimer::timeout, this, &HoldCorner::complete);
    m_repaint.setInterval(50);
    connect(&m_repaint, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void HoldCorner::start()
{
    m_since.start();
    m_hold.start(m_holdMilliseconds);
    m_repaint.start();
    // Installed on the application so that presses and keys aimed at any object reach eventFilter;
    // every way out of a hold removes it again.
    qApp->installEventFilter(this);
    update();
}

void HoldCorner::cancel()
{
    if (!isHolding())
        return;
    m_hold.stop();
    m_repaint.stop();
    qApp->removeEventFilter(this);
    update();
}

void HoldCorner::complete()
{
    m_repaint.stop();
    qApp->removeEventFilter(this);
    update();
    emit held();
}

void HoldCorner::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !isHolding())
        start();
    else
        cancel(); // a second button is another click
}

void HoldCorner::mouseReleaseEvent(QMouseEvent *)
{
    cancel();
}

bool HoldCorner::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin: start(); return true;
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: cancel(); return true;
    default: return QWidget::event(event);
    }
}

// While held: anything else pressed anywhere cancels the hold.
bool HoldCorner::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride: cancel(); break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        // A second press on the corner itself is left to mousePressEvent, which cancels it there.
        if (watched != this)
            cancel();
        break;
    case QEvent::WindowDeactivate:
        if (watched == window())
            cancel();
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void HoldCorner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF ring = QRectF(rect()).adjusted(6, 6, -6, -6);
    painter.setPen(QPen(QColor(255, 255, 255, 90), 4));
    painter.drawEllipse(ring);
    if (isHolding()) {
        // With 3000 ms and 1500 ms elapsed, done is 0.5 and the span is -2880 sixteenths of a
        // degree: a clockwise half turn from twelve o'clock. min caps it at a full turn for a
        // repaint that lands after the timeout.
        const qreal done = std::min<qreal>(1, qreal(m_since.elapsed()) / m_holdMilliseconds);
        painter.setPen(QPen(QColor(255, 255, 255, 230), 6));
        painter.drawArc(ring, 90 * 16, int(-360 * 16 * done));
    }
    painter.setPen(QColor(255, 255, 255, 160));
    painter.setFont(Look::songFont(9));
    painter.drawText(rect(), Qt::AlignCenter, u"家长"_s);
}
