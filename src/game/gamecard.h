#pragma once
#include "widgets/songlabel.h"

#include <functional>

// One of the four large cards of a question: green and white as on the card board. It lights up
// when it is the right one and dims when it is not; it glows softly to show a child who has
// missed it twice where it is.
class GameCard : public SongLabel
{
    Q_OBJECT
public:
    enum class State { Plain, Lit, Dimmed, Glowing };

    GameCard(QWidget *parent, std::function<void()> onClick);

    void setState(State state);
    State state() const { return m_state; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<void()> m_onClick;
    State m_state = State::Plain;
};
