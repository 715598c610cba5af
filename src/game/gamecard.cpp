#include "game/gamecard.h"
#include "widgets/look.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace {

struct Colours
{
    QColor background, text, border;
    int borderWidth;
};

// By State.
const Colours looks[] = {
        {Look::cardGreen, Look::cardText, Qt::black, 1},
        {QColor(0, 168, 0), Look::cardText, QColor(255, 196, 0), 8},
        {QColor(150, 170, 150), QColor(215, 225, 215), QColor(120, 120, 120), 1},
        {QColor(30, 150, 30), Look::cardText, QColor(255, 236, 150), 5},
};

}

GameCard::GameCard(QWidget *parent, std::function<void()> onClick)
    : SongLabel(parent)
    , m_onClick(std::move(onClick))
{
    setAutoFillBackground(true);
    setFont(Look::songFont(99.75)); // as on the card board: about 133 pixels
    // The character is drawn from the top-left corner of the contents: the margin centres it on a
    // card of 150 pixels and leaves room for the widest border.
    setContentsMargins(8, 8, 8, 8);
    m_pulse = new QVariantAnimation(this);
    m_pulse->setStartValue(0.0);
    m_pulse->setKeyValueAt(0.5, 1.0);
    m_pulse->setEndValue(0.0);
    m_pulse->setDuration(PulseMilliseconds);
    m_pulse->setEasingCurve(QEasingCurve::InOutSine);
    m_pulse->setLoopCount(-1);
    connect(m_pulse, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_glow = value.toReal();
        update();
    });
    setState(State::Plain);
}

void GameCard::setState(State state)
{
    m_state = state;
    const Colours &c = looks[int(state)];
    QPalette colours = palette();
    colours.setColor(QPalette::Window, c.background);
    colours.setColor(QPalette::WindowText, c.text);
    setPalette(colours);
    // Only a glowing card pulses.
    if (state == State::Glowing && m_pulse->state() != QAbstractAnimation::Running)
        m_pulse->start();
    else if (state != State::Glowing) {
        m_pulse->stop();
        m_glow = 0;
    }
}

void GameCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_onClick();
}

void GameCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const Colours &c = looks[int(m_state)];
    QColor border = c.border;
    int borderWidth = c.borderWidth;
    if (m_state == State::Glowing) {
        // From a thin pale border to a wide gold one and back.
        const QColor gold = looks[int(State::Lit)].border;
        border = QColor::fromRgbF(border.redF() + (gold.redF() - border.redF()) * m_glow,
                                  border.greenF() + (gold.greenF() - border.greenF()) * m_glow,
                                  border.blueF() + (gold.blueF() - border.blueF()) * m_glow);
        borderWidth = 3 + qRound(m_glow * 5);
    }
    painter.setPen(border);
    for (int i = 0; i < borderWidth; ++i)
        painter.drawRect(rect().adjusted(i, i, -1 - i, -1 - i));
    paintText(painter);
}
