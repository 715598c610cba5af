#pragma once
#include "tracing/tracinggame.h"
#include "widgets/fixedwindow.h"

#include <functional>

class QLabel;
class QPushButton;
class QTimer;
class TracingBoard;

// 写一写: the child writes the characters of a round on a 田字格 over their grey outline, stroke
// by stroke. A stroke drawn along its median in the right direction stays drawn; after two misses
// the stroke writes itself. A finished character is spoken and earns a star, and the next one
// follows. Esc and the close box end the game.
class TracingGameWindow : public FixedWindow
{
    Q_OBJECT
public:
    // Speaks a character in the parent's voice, then calls `then`.
    using Say = std::function<void(const QString &character, std::function<void()> then)>;

    static constexpr int NextCharacterDelay = 1200; // ms after the character has been spoken

    static QString caption();
    // The big pencil that opens the game.
    static QIcon pencil();

    TracingGameWindow(TracingGame &game, Say say, QWidget *parent);

    TracingBoard *board() const { return m_board; }
    QLabel *starsLabel() const { return m_stars; }
    QLabel *hintLabel() const { return m_hint; }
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

    TracingGame &m_game;
    Say m_say;
    TracingBoard *m_board = nullptr;
    QLabel *m_stars = nullptr;
    QLabel *m_hint = nullptr;
    QPushButton *m_close = nullptr;
    QTimer *m_next = nullptr;
    bool m_showing = false; // a stroke is writing itself after two misses
};
