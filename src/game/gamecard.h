#pragma once
#include "widgets/songlabel.h"

#include <functional>

class QVariantAnimation;

// One of the four large cards of a question: green and white as on the card board. It lights up
// when it is the right one and dims when it is not; it glows softly to show a child who has
// missed it twice where it is, its border slowly swelling and fading.
class GameCard : public SongLabel
{
    Q_OBJECT
public:
    enum class State { Plain, Lit, Dimmed, Glowing };

    GameCard(QWidget *parent, std::function<void()> onClick);

    void setState(State state);
    State state() const { return m_state; }
    // How strongly a glowing card glows now, from 0 to 1 and back in one pulse.
    qreal glow() const { return m_glow; }
    static constexpr int PulseMilliseconds = 1600;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<void()> m_onClick;
    State m_state = State::Plain;
    QVariantAnimation *m_pulse = nullptr;
    qreal m_glow = 0;
};
