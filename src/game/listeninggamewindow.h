#pragma once
#include "data/family.h"
#include "game/listeninggame.h"
#include "widgets/fixedwindow.h"

#include <array>
#include <memory>
#include <optional>

class GameCard;
class HoldButton;
class SoundDevice;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class EventSounds;
class Speaker;
class StarRow;
class StrokeView;

// 听音找字: the program speaks a character and the child finds its card among four. A right card
// lights up with its pinyin and its colour picture below it, a happy sound plays and the character
// is spoken again; where
// there is stroke data it then writes itself, large, stroke by stroke, and is spoken once more (a
// tap skips that and asks the next question); a wrong card dims and speaks its own character, then the question is
// asked again; after two wrong cards the right one glows. A child who does not click hears the
// question again, and a game nobody touches ends on the end screen. After a round the stars earned
// and the pictures of what was found show, with "again" and "close"; the parent's view lies behind
// a button held for two seconds. Esc and the close box end the game.
class ListeningGameWindow : public FixedWindow
{
    Q_OBJECT
public:
    static constexpr int FirstQuestionDelay = 200; // ms after opening: the window is drawn first
    // ms after opening when a child has just picked its picture: the child looks at the cards first.
    static constexpr int AfterChoosingDelay = 1000;
    static constexpr int NextQuestionDelay = 1500; // ms after the right card has been spoken
    // While the window is open its sound devices are kept ready, however long the child thinks:
    // a closed device is held for a few seconds only, and one opened anew at a click is late.
    static constexpr int KeepReadyInterval = 2000; // ms
    // A child who does not click: the question is said again after a while, a few times; after
    // a longer while with no input at all the round ends on the end screen.
    static constexpr int AskAgainAfter = 8000; // ms after the question was heard
    static constexpr int MostAskedAgain = 3;
    static constexpr int EndAfterIdle = 60000; // ms
    // After this many wrong cards in one question the right card glows.
    static constexpr int MissesBeforeGlow = 2;

    // The game needs this many recorded characters; with fewer, the parent is told so and no game
    // is played.
    static QString tooFewMessage();
    // The window's caption, also that of the message for the parent.
    static QString caption();

    // `player`: the child whose memory the game keeps, shown by its picture.
    ListeningGameWindow(ListeningGame &game, QWidget *parent, const std::optional<Family::Child> &player = {});
    ~ListeningGameWindow() override;

    GameCard *card(int index) const { return m_cards.at(index); }
    QPushButton *listenButton() const { return m_listen; }
    // The pinyin of the right card, under it once it is found.
    QLabel *pinyinLabel() const { return m_pinyin; }
    // The found card's picture in colour, under its pinyin (where the character names a thing).
    QLabel *pictureLabel() const { return m_picture; }
    // On the end screen: the pictures of the characters found this round.
    QLabel *foundPicturesLabel() const { return m_foundPictures; }
    // The first question waits AfterChoosingDelay: a child has just picked its picture.
    void chosenJustNow();
    // For the tests: the waits of AskAgainAfter and EndAfterIdle.
    void setWaits(int askAgainAfter, int endAfterIdle);
    StarRow *starRow() const { return m_stars; }
    bool isAtEnd() const;
    StarRow *endStarRow() const { return m_endStars; }
    QLabel *memoryProblemLabel() const { return m_problem; }
    QPushButton *againButton() const { return m_again; }
    QPushButton *closeButton() const { return m_close; }
    // 写一写 with the characters of the round; shown on the end screen when there is stroke data.
    QPushButton *pencilButton() const { return m_pencil; }
    // The found character writing itself above the cards, after a right answer (when it has strokes).
    StrokeView *writingView() const { return m_writing; }
    HoldButton *parentButton() const { return m_parent; }
    const ListeningGame &game() const { return m_game; }
    SoundDevice *MMControl1 = nullptr; // the window's wave-audio device, with no control shown

    void done(int result) override;

signals:
    // The parent held the end screen's button: the parent's view of what the children have learned.
    void progressRequested();

protected:
    void cancelKey() override { close(); }
    void showEvent(QShowEvent *event) override;

private:
    void ask();
    void cardClicked(int index);
    void listenAgain();
    void showEnd();
    void placeEndButtons();
    void again();
    void showProgress();
    void trace();
    void writeFound(const QString &character);
    void writingFinished();
    void skipWriting();
    void keepReady();
    void questionHeard();
    void askAgain();
    void touched();
    void idleEnd();

    ListeningGame &m_game;
    // The answer's sounds, played by the sound server as soon as a card is clicked.
    std::unique_ptr<EventSounds> m_eventSounds;
    Speaker *m_speaker = nullptr;
    QTimer *m_next = nullptr;
    QTimer *m_keepReady = nullptr;
    QStackedWidget *m_pages = nullptr;
    std::array<GameCard *, ListeningGame::CardCount> m_cards{};
    QPushButton *m_listen = nullptr;
    QLabel *m_pinyin = nullptr;
    QLabel *m_picture = nullptr;
    QLabel *m_foundPictures = nullptr;
    QTimer *m_askAgain = nullptr;
    QTimer *m_idle = nullptr;
    int m_askedAgain = 0; // times the open question was said again
    int m_missed = 0;     // wrong cards in the open question
    QStringList m_found;  // the characters found this round, for the end screen
    StarRow *m_stars = nullptr;
    StarRow *m_endStars = nullptr;
    QLabel *m_problem = nullptr;
    QPushButton *m_again = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_pencil = nullptr;
    QStringList m_asked; // the characters asked this round, for 写一写
    StrokeView *m_writing = nullptr;
    HoldButton *m_parent = nullptr;
};
