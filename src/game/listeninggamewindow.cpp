#include "game/listeninggamewindow.h"
#include "audio/eventsounds.h"
#include "audio/sounddevice.h"
#include "data/characterpictures.h"
#include "data/readingchoices.h"
#include "data/soundlibrary.h"
#include "data/voices.h"
#include "game/gamecard.h"
#include "game/gamepictures.h"
#include "game/holdbutton.h"
#include "game/speaker.h"
#include "game/starrow.h"
#include "tracing/tracinggamewindow.h"
#include "widgets/look.h"
#include "widgets/strokeview.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Pixels inside the window (742 × 503, the card board's place and size).
constexpr int cardSide = 150;
constexpr int cardTop = 196;
constexpr int cardLefts[ListeningGame::CardCount] = {28, 206, 384, 562};
constexpr int pictureSide = 96; // the found card's picture, under its pinyin
constexpr int foundSide = 56;   // each picture of the end screen's row
// The found character writing itself: above the cards, over the stars and the loudspeaker, so
// that it covers no card, nor the pinyin and picture under the found one.
constexpr int writingSide = 188;
constexpr int writingTop = 4;
constexpr int endButtonSide = 150; // the end screen's buttons, in one centred row
constexpr int endButtonGap = 40;
constexpr int endButtonTop = 190;

// The parent's voice, or with several voices the chosen one or the next in turn.
QString voiceOf(const QString &character)
{
    return Voices::toPlay(character);
}
QString happy()
{
    return SoundLibrary::gamePath(u"happy"_s);
}
// The found character in the parent's voice, then its word when the parent recorded one (小猫
// after 猫).
QStringList foundVoices(const QString &character)
{
    QStringList files{happy(), voiceOf(character)};
    if (const QString word = SoundLibrary::wordPath(character); SoundLibrary::exists(word))
        files << word;
    return files;
}
QString gentle()
{
    return SoundLibrary::gamePath(u"gentle"_s);
}

QPushButton *pictureButton(const QIcon &icon, const QRect &place, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setIcon(icon);
    button->setIconSize(place.size() * 3 / 4);
    button->setGeometry(place);
    button->setAutoDefault(false);
    return button;
}

}

QString ListeningGameWindow::caption()
{
    return u"Tolvani——听音找字"_s;
}

QString ListeningGameWindow::tooFewMessage()
{
    return u"听音找字至少需要四个已录音的生字。\n请先在“系统维护”中添加生字并录音。"_s;
}

ListeningGameWindow::ListeningGameWindow(ListeningGame &game, QWidget *parent,
                                         const std::optional<Family::Child> &player)
    : FixedWindow(caption(), {480, 555, 11130, 7545}, parent)
    , MMControl1(new SoundDevice(this))
    , m_game(game)
    , m_eventSounds(EventSounds::make())
    , m_speaker(new Speaker(MMControl1, m_eventSounds.get()))
    , m_next(new QTimer(this))
    , m_keepReady(new QTimer(this))
    , m_pages(new QStackedWidget(this))
    , m_askAgain(new QTimer(this))
    , m_idle(new QTimer(this))
{
    MMControl1->setObjectName(u"MMControl1"_s);
    m_pages->setGeometry(rect());

    auto *questionPage = new QWidget(m_pages);
    m_stars = new StarRow(questionPage);
    m_stars->setGeometry(121, 14, 500, 50);
    // Whose round it is: the child's picture, left of the stars.
    if (player) {
        auto *who = new QLabel(questionPage);
        who->setPixmap(GamePictures::animal(player->animal).pixmap(56, 56));
        who->setGeometry(40, 10, 60, 60);
        who->setAccessibleName(player->name);
        who->setToolTip(player->name);
    }
    m_listen = pictureButton(GamePictures::loudspeaker(), {311, 76, 120, 100}, questionPage);
    connect(m_listen, &QPushButton::clicked, this, &ListeningGameWindow::listenAgain);
    for (int i = 0; i < ListeningGame::CardCount; ++i) {
        m_cards[i] = new GameCard(questionPage, [this, i] { cardClicked(i); });
        m_cards[i]->setGeometry(cardLefts[i], cardTop, cardSide, cardSide);
    }
    m_pinyin = new QLabel(questionPage);
    m_pinyin->setFont(Look::songFont(24));
    m_pinyin->setAlignment(Qt::AlignCenter);
    m_pinyin->hide();
    m_picture = new QLabel(questionPage);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->hide();
    m_pages->addWidget(questionPage);
    m_writing = new StrokeView(questionPage);
    m_writing->setGeometry((width() - writingSide) / 2, writingTop, writingSide, writingSide);
    m_writing->setAutoFillBackground(true);
    m_writing->setPalette(QPalette(Qt::white));
    m_writing->hide();
    connect(m_writing, &StrokeView::tapped, this, &ListeningGameWindow::skipWriting);
    connect(m_writing, &StrokeView::finished, this, &ListeningGameWindow::writingFinished);

    auto *endPage = new QWidget(m_pages);
    m_endStars = new StarRow(endPage);
    m_endStars->setGeometry(21, 60, 700, 70);
    // Placed in their row when the end screen shows (placeEndButtons).
    m_again = pictureButton(GamePictures::again(), {0, endButtonTop, endButtonSide, endButtonSide}, endPage);
    m_close = pictureButton(GamePictures::close(), {0, endButtonTop, endButtonSide, endButtonSide}, endPage);
    connect(m_again, &QPushButton::clicked, this, &ListeningGameWindow::again);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    m_pencil = pictureButton(TracingGameWindow::pencil(), {0, endButtonTop, endButtonSide, endButtonSide}, endPage);
    m_pencil->setObjectName(u"pencil"_s);
    m_pencil->hide();
    connect(m_pencil, &QPushButton::clicked, this, &ListeningGameWindow::trace);
    m_parent = new HoldButton(u"家长：按住两秒，查看学习情况"_s, endPage);
    m_parent->setFont(Look::songFont(9));
    m_parent->setGeometry(512, 460, 220, 30);
    connect(m_parent, &HoldButton::held, this, &ListeningGameWindow::showProgress);
    // For the parent: what went wrong with the memory of the child's answers.
    m_problem = new QLabel(endPage);
    m_problem->setFont(Look::songFont(9));
    m_problem->setWordWrap(true);
    m_problem->setGeometry(12, 400, 490, 90);
    m_problem->setStyleSheet(u"color: #b00000"_s);
    m_foundPictures = new QLabel(endPage);
    m_foundPictures->setGeometry(21, 346, 700, 64);
    m_foundPictures->setAlignment(Qt::AlignCenter);
    m_pages->addWidget(endPage);

    // Precise: a coarse timer may fire 5 % early, 0.4 s of 8 s.
    m_askAgain->setTimerType(Qt::PreciseTimer);
    m_idle->setTimerType(Qt::PreciseTimer);
    m_askAgain->setSingleShot(true);
    m_askAgain->setInterval(AskAgainAfter);
    connect(m_askAgain, &QTimer::timeout, this, &ListeningGameWindow::askAgain);
    m_idle->setSingleShot(true);
    m_idle->setInterval(EndAfterIdle);
    connect(m_idle, &QTimer::timeout, this, &ListeningGameWindow::idleEnd);

    connect(m_keepReady, &QTimer::timeout, this, &ListeningGameWindow::keepReady);
    m_next->setSingleShot(true);
    connect(m_next, &QTimer::timeout, this, [this] { m_game.roundOver() ? showEnd() : ask(); });
    m_stars->setMarks(m_game.marks());
    m_next->start(FirstQuestionDelay);
    m_idle->start();
}

void ListeningGameWindow::chosenJustNow()
{
    if (m_next->isActive() && m_game.question().answer.isEmpty())
        m_next->start(AfterChoosingDelay);
}

void ListeningGameWindow::setWaits(int askAgainAfter, int endAfterIdle)
{
    m_askAgain->setInterval(askAgainAfter);
    m_idle->setInterval(endAfterIdle);
    if (m_idle->isActive())
        m_idle->start();
}

bool ListeningGameWindow::isAtEnd() const
{
    return m_pages->currentIndex() == 1;
}

void ListeningGameWindow::ask()
{
    const ListeningGame::Question &question = m_game.nextQuestion();
    for (int i = 0; i < ListeningGame::CardCount; ++i) {
        m_cards[i]->setText(question.cards.at(i));
        m_cards[i]->setState(GameCard::State::Plain);
    }
    m_pinyin->hide();
    m_picture->hide();
    m_askedAgain = 0;
    m_missed = 0;
    if (!m_asked.contains(question.answer))
        m_asked.append(question.answer);
    m_speaker->say({voiceOf(question.answer)}, [this] { questionHeard(); });
}

void ListeningGameWindow::questionHeard()
{
    m_game.heard();
    if (m_askedAgain < MostAskedAgain)
        m_askAgain->start();
}

void ListeningGameWindow::askAgain()
{
    // No click since the question was heard: say it again, as it was said first.
    if (isAtEnd() || m_game.question().answer.isEmpty() || m_next->isActive() || m_writing->isVisible())
        return;
    ++m_askedAgain;
    m_speaker->say({voiceOf(m_game.question().answer)}, [this] { questionHeard(); });
}

void ListeningGameWindow::touched()
{
    m_askAgain->stop();
    if (!isAtEnd())
        m_idle->start();
}

void ListeningGameWindow::idleEnd()
{
    // Nobody has touched the game for a long while: the round ends kindly, with what was found.
    if (isAtEnd())
        return;
    m_next->stop();
    m_askAgain->stop();
    m_writing->setShownStrokes(0);
    m_writing->hide();
    showEnd();
}

void ListeningGameWindow::cardClicked(int index)
{
    // Every click goes to the rules, also on a card already tried: a burst of clicks is a guess.
    touched();
    GameCard *card = m_cards[index];
    const QString chosen = m_game.question().cards.value(index);
    const ListeningGame::Choice choice
            = card->text().isEmpty() ? ListeningGame::Choice::NotAsked : m_game.choose(chosen);
    switch (choice) {
    case ListeningGame::Choice::Right:
        card->setState(GameCard::State::Lit);
        // Its pinyin, and a picture where the character names a thing (水 💧).
        m_pinyin->setText(ReadingChoices::shown(chosen));
        m_pinyin->setGeometry(card->x() - 20, card->geometry().bottom() + 8, card->width() + 40, 44);
        m_pinyin->setVisible(!m_pinyin->text().isEmpty());
        // Its picture in colour under the pinyin, more than a third of the card's height.
        if (const QImage picture = Look::pictureImage(CharacterPictures::of(chosen), pictureSide); !picture.isNull()) {
            m_picture->setPixmap(QPixmap::fromImage(picture));
            m_picture->setGeometry(card->x() + (card->width() - pictureSide) / 2, m_pinyin->geometry().bottom() + 1,
                                   pictureSide, pictureSide);
            m_picture->show();
        }
        if (!m_found.contains(chosen))
            m_found.append(chosen);
        m_stars->setMarks(m_game.marks());
        m_speaker->say(foundVoices(chosen), [this, chosen] { writeFound(chosen); });
        break;
    case ListeningGame::Choice::Wrong:
        card->setState(GameCard::State::Dimmed);
        // Missed twice: the right card glows, gently, to be found.
        if (++m_missed >= MissesBeforeGlow) {
            const int right = int(m_game.question().cards.indexOf(m_game.question().answer));
            if (right >= 0 && m_cards[right]->state() == GameCard::State::Plain)
                m_cards[right]->setState(GameCard::State::Glowing);
        }
        m_speaker->say({gentle(), voiceOf(chosen), voiceOf(m_game.question().answer)}, [this] { questionHeard(); });
        break;
    case ListeningGame::Choice::NotAsked:
    case ListeningGame::Choice::Tried: break;
    }
}

void ListeningGameWindow::writeFound(const QString &character)
{
    const auto strokes = character.size() == 1 ? StrokeData::shared().character(character.front())
                                               : std::optional<StrokeCharacter>();
    if (!strokes) {
        m_next->start(NextQuestionDelay);
        return;
    }
    m_writing->setCharacter(*strokes);
    m_writing->show();
    m_writing->raise();
    m_writing->animate();
}

void ListeningGameWindow::writingFinished()
{
    // Written: spoken once more, then the next question.
    m_speaker->say({voiceOf(m_game.question().answer)}, [this] {
        m_writing->hide();
        m_next->start(NextQuestionDelay);
    });
}

void ListeningGameWindow::skipWriting()
{
    m_writing->setShownStrokes(0);
    m_writing->hide();
    m_speaker->hush();
    touched();
    m_next->start(FirstQuestionDelay);
}

void ListeningGameWindow::listenAgain()
{
    // Once the right card is found the next question is on its way.
    if (m_game.question().answer.isEmpty() || m_next->isActive()
        || std::any_of(m_cards.cbegin(), m_cards.cend(),
                       [](GameCard *c) { return c->state() == GameCard::State::Lit; }))
        return;
    touched();
    m_speaker->say({voiceOf(m_game.question().answer)}, [this] { questionHeard(); });
}

void ListeningGameWindow::showEnd()
{
    m_endStars->setMarks(m_game.marks());
    m_problem->setText(m_game.memoryProblem());
    m_pencil->setVisible(StrokeData::shared().available());
    placeEndButtons();
    m_askAgain->stop();
    m_idle->stop();
    // What was found this round, each by its picture where it has one.
    QList<QImage> pictures;
    for (const QString &character : std::as_const(m_found)) {
        if (QImage picture = Look::pictureImage(CharacterPictures::of(character), foundSide); !picture.isNull())
            pictures.append(picture);
    }
    QPixmap row;
    if (!pictures.isEmpty()) {
        row = QPixmap(int(pictures.size()) * (foundSide + 8), foundSide);
        row.fill(Qt::transparent);
        QPainter painter(&row);
        for (qsizetype i = 0; i < pictures.size(); ++i)
            painter.drawImage(QPoint(int(i) * (foundSide + 8) + 4, 0), pictures.at(i));
    }
    m_foundPictures->setPixmap(row);
    m_pages->setCurrentIndex(1);
    m_speaker->say({happy()});
}

void ListeningGameWindow::placeEndButtons()
{
    // The buttons shown, in one row centred in the window: "again" and "close", the pencil after them.
    QList<QPushButton *> row{m_again, m_close};
    if (!m_pencil->isHidden())
        row.append(m_pencil);
    const int rowWidth = int(row.size()) * endButtonSide + int(row.size() - 1) * endButtonGap;
    int left = (width() - rowWidth) / 2;
    for (QPushButton *button : std::as_const(row)) {
        button->move(left, endButtonTop);
        left += endButtonSide + endButtonGap;
    }
}

void ListeningGameWindow::again()
{
    m_speaker->hush();
    m_game.startRound();
    m_asked.clear();
    m_found.clear();
    m_picture->hide();
    m_idle->start();
    m_writing->setShownStrokes(0);
    m_writing->hide();
    m_stars->setMarks(m_game.marks());
    for (GameCard *card : m_cards) {
        card->setText({});
        card->setState(GameCard::State::Plain);
    }
    m_pinyin->hide();
    m_pages->setCurrentIndex(0);
    m_next->start(FirstQuestionDelay);
}

void ListeningGameWindow::showProgress()
{
    m_speaker->hush();
    emit progressRequested();
}

void ListeningGameWindow::trace()
{
    m_speaker->hush();
    // What is written goes into the history of the child who played the round.
    TracingGame game(m_asked, StrokeData::shared(), m_game.historyPath());
    if (!game.canPlay())
        return;
    TracingGameWindow window(
            game,
            [this](const QStringList &files, std::function<void()> then) { m_speaker->say(files, std::move(then)); },
            this);
    window.exec();
}

ListeningGameWindow::~ListeningGameWindow()
{
    m_speaker->hush(); // before the event sounds go
}

void ListeningGameWindow::showEvent(QShowEvent *event)
{
    // The sound device is running, in the format of the game's own sounds, by the first question.
    if (!event->spontaneous()) {
        m_eventSounds->prepare(happy());
        m_eventSounds->prepare(gentle());
        MMControl1->prepareOutput(happy());
        m_keepReady->start(KeepReadyInterval);
    }
    FixedWindow::showEvent(event);
}

void ListeningGameWindow::keepReady()
{
    // Between plays: the devices for the answer's sounds and for the question's voice.
    if (MMControl1->mode() != SoundDevice::Mode::NotOpen)
        return;
    MMControl1->prepareOutput(happy());
    if (!m_game.question().answer.isEmpty())
        MMControl1->prepareOutput(SoundLibrary::characterPath(m_game.question().answer)); // takes no turn
}

void ListeningGameWindow::done(int result)
{
    m_next->stop();
    m_askAgain->stop();
    m_idle->stop();
    m_keepReady->stop();
    m_writing->setShownStrokes(0);
    m_speaker->hush();
    FixedWindow::done(result);
}
