/*
 * Drives a TracingGame through a fixed-layout dialog. The board's traced line goes to the game,
 * and handle turns each outcome into board state, hint text and sound. On ShowStroke the board
 * animates the stroke, and its finished signal, gated by m_showing, tells the game the stroke was
 * shown. On CharacterDone the reading and picture appear, and only after the say callback calls
 * back does the single-shot timer wait NextCharacterDelay before next and showCharacter.
 */
#include "tracing/tracinggamewindow.h"
#include "data/characterpictures.h"
#include "data/readingchoices.h"
#include "data/soundlibrary.h"
#include "tracing/tracingboard.h"
#include "widgets/look.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

QString TracingGameWindow::caption()
{
    return u"Tolvani——写一写"_s;
}

QIcon TracingGameWindow::pencil()
{
    // A yellow pencil lying from the top right to the bottom left, drawn at two sizes.
    QIcon icon;
    // Drawn once on a 64-unit grid and scaled, so both pixmaps share one drawing and go into the
    // same icon.
    for (int side : {64, 128}) {
        QPixmap picture(side, side);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(side / 64.0, side / 64.0);
        painter.translate(32, 32);
        // The pencil is drawn along x, with its point at -28 and the far end at 28; the rotation
        // lays that axis on the diagonal.
        painter.rotate(-45);
        painter.setPen(QPen(QColor(60, 60, 60), 1.5));
        painter.setBrush(QColor(245, 190, 40));
        // A body from -14 to 22, a band out to 28, then a cone to the point at -28 with a dark tip
        // at its end.
        painter.drawRect(QRectF(-14, -6, 36, 12));
        painter.setBrush(QColor(240, 150, 160));
        painter.drawRect(QRectF(22, -6, 6, 12));
        painter.setBrush(QColor(235, 205, 160));
        painter.drawPolygon(QPolygonF{{-14, -6}, {-28, 0}, {-14, 6}});
        painter.setBrush(QColor(40, 40, 40));
        painter.drawPolygon(QPolygonF{{-23, -2.2}, {-28, 0}, {-23, 2.2}});
        painter.end();
        icon.addPixmap(picture);
    }
    return icon;
}

TracingGameWindow::TracingGameWindow(TracingGame &game, Say say, QWidget *parent)
    : FixedWindow(caption(), {480, 555, 11130, 7545}, parent)
    , m_game(game)
    , m_say(std::move(say))
    , m_board(new TracingBoard(this))
    , m_stars(new QLabel(this))
    , m_hint(new QLabel(this))
    , m_picture(new QLabel(this))
    , m_close(new QPushButton(u"关闭"_s, this))
    , m_next(new QTimer(this))
{
    m_board->setGeometry(20, 20, 460, 460);
    m_board->setAutoFillBackground(true);
    m_board->setPalette(QPalette(Qt::white));
    m_stars->setGeometry(500, 30, 230, 120);
    m_stars->setFont(Look::songFont(28));
    m_stars->setWordWrap(true);
    m_stars->setStyleSheet(u"color: #e0a000"_s);
    m_hint->setGeometry(500, 170, 230, 120);
    m_hint->setFont(Look::songFont(16));
    m_hint->setWordWrap(true);
    m_picture->setGeometry(555, 285, 120, 120);
    m_picture->setAlignment(Qt::AlignCenter);
    m_close->setFont(Look::songFont(14));
    m_close->setGeometry(560, 410, 140, 60);
    // Kept from being the dialog's default button, so Enter does not close the game.
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_board, &TracingBoard::traced, this, &TracingGameWindow::traced);
    // finished is connected for every animation; strokeShown acts only on those that ShowStroke
    // started.
    connect(m_board, &StrokeView::finished, this, &TracingGameWindow::strokeShown);
    m_next->setSingleShot(true);
    m_next->setInterval(NextCharacterDelay);
    connect(m_next, &QTimer::timeout, this, &TracingGameWindow::nextCharacter);
    showCharacter();
}

void TracingGameWindow::showCharacter()
{
    // One star per finished character: three finished give ★★★.
    m_stars->setText(QString(m_game.stars(), u'★'));
    m_picture->clear();
    if (m_game.isOver()) {
        m_board->setTracing(false);
        m_board->setGuide({});
        m_hint->setText(u"写完了！"_s);
        return;
    }
    m_board->setCharacter(m_game.current().strokes);
    m_board->setTracing(true);
    guideNextStroke();
    m_hint->setText(u"跟着灰色的字，一笔一笔写。"_s);
}

void TracingGameWindow::guideNextStroke()
{
    // value() gives an empty polygon past the last median, which hides the guide.
    m_board->setGuide(m_game.isOver() ? QPolygonF() : m_game.current().strokes.medians.value(m_game.stroke()));
}

void TracingGameWindow::play(const QStringList &files, std::function<void()> then)
{
    // Without a say function the continuation runs at once, so the next character still follows.
    if (m_say)
        m_say(files, std::move(then));
    else if (then)
        then();
}

void TracingGameWindow::traced(const QPolygonF &line)
{
    handle(m_game.trace(line));
}

void TracingGameWindow::strokeShown()
{
    // Ignores finished signals from animations that ShowStroke did not start.
    if (!m_showing)
        return;
    m_showing = false;
    // Seen: now the child draws it.
    m_game.strokeShown();
    m_board->setShownStrokes(m_game.stroke());
    // Tracing was turned off when the animation began; lines are taken again only now.
    m_board->setTracing(true);
    guideNextStroke();
    m_hint->setText(u"该你写了。"_s);
}

void TracingGameWindow::handle(TracingGame::Outcome outcome)
{
    switch (outcome) {
    case TracingGame::Outcome::Accepted:
        // stroke() already points past the accepted stroke, so the accepted strokes stay drawn.
        m_board->setShownStrokes(m_game.stroke());
        m_board->setTracing(true);
        guideNextStroke();
        m_hint->setText(u"对了！写下一笔。"_s);
        play({SoundLibrary::gamePath(u"happy"_s)});
        break;
    case TracingGame::Outcome::Missed:
        m_board->setTracing(true);
        m_hint->setText(u"再试一次。"_s);
        play({SoundLibrary::gamePath(u"gentle"_s)});
        break;
    case TracingGame::Outcome::ShowStroke:
        play({SoundLibrary::gamePath(u"gentle"_s)});
        // Tracing goes off before the animation, so the child's lines cannot interrupt it.
        m_board->setTracing(false);
        m_hint->setText(u"看，这一笔这样写。"_s);
        // Set before the animation starts, so a finished signal sent from within animateNextStroke
        // is still caught.
        m_showing = true;
        m_board->animateNextStroke();
        break;
    case TracingGame::Outcome::CharacterDone: {
        m_board->setTracing(false);
        // All of the character's strokes stay drawn while it is spoken.
        m_board->setShownStrokes(m_game.current().strokes.strokeCount());
        m_stars->setText(QString(m_game.stars(), u'★'));
        // Its reading, and its picture in colour where the character names a thing (上 ⬆️).
        const QString character = m_game.current().character;
        m_hint->setText(u"写好了！\n"_s + ReadingChoices::shown(character));
        m_picture->setPixmap(QPixmap::fromImage(Look::pictureImage(CharacterPictures::of(character), 110)));
        // A happy sound, then the character in the parent's voice.
        play({SoundLibrary::gamePath(u"happy"_s), SoundLibrary::characterPath(character)}, [this] { m_next->start(); });
        break;
    }
    }
}

void TracingGameWindow::nextCharacter()
{
    // After the last character, next moves past the end and showCharacter shows the closing hint.
    m_game.next();
    showCharacter();
}

void TracingGameWindow::done(int result)
{
    // Stops a pending next character, so it cannot fire after the window has closed.
    m_next->stop();
    m_board->setTracing(false);
    FixedWindow::done(result);
}
