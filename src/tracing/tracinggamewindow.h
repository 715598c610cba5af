#pragma once
#include "tracing/tracinggame.h"
#include "widgets/fixedwindow.h"

#include <functional>

class QLabel;
class QPushButton;
class QTimer;
class TracingBoard;

// 写一写: the child writes the characters of a round on a 田字格 over their grey outline, stroke
// by stroke. The stroke to draw shows a dot where it starts and an arrow the way it goes. A stroke
// drawn along its median in the right direction stays drawn, with a short happy sound; a miss
// gives a soft one, and after two misses the stroke writes itself and the child draws it then.
// A finished character is spoken, shows its picture and earns a star, and the next one follows.
// Esc and the close box end the game.
class TracingGameWindow : public FixedWindow
{
    Q_OBJECT
public:
    // Plays the wave files in turn (the game's sounds, a character in the parent's voice), the
    // first at once, then calls `then`.
    using Say = std::function<void(const QStringList &files, std::function<void()> then)>;

    static constexpr int NextCharacterDelay = 1200; // ms after the character has been spoken

    static QString caption();
    // The big pencil that opens the game.
    static QIcon pencil();

    TracingGameWindow(TracingGame &game, Say say, QWidget *parent);

    TracingBoard *board() const { return m_board; }
    QLabel *starsLabel() const { return m_stars; }
    QLabel *hintLabel() const { return m_hint; }
    // The finished character's picture, where it names a thing.
    QLabel *pictureLabel() const { return m_picture; }
    QPushButton *closeButton() const { return m_close; }

    void done(int result) override;

protected:
    void cancelKey() override { close(); }

private:
    void showCharacter();
    void traced(const QPolygonF &line);
    void strokeShown();
    void handle(TracingGame::Outcome outcome);
    void nextCharacter();
    void guideNextStroke();
    void play(const QStringList &files, std::function<void()> then = {});

    TracingGame &m_game;
    Say m_say;
    TracingBoard *m_board = nullptr;
    QLabel *m_stars = nullptr;
    QLabel *m_hint = nullptr;
    QLabel *m_picture = nullptr;
    QPushButton *m_close = nullptr;
    QTimer *m_next = nullptr;
    bool m_showing = false; // a stroke is writing itself after two misses
};
