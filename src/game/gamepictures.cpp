/*
 * Draws the listening game's pictures into 128-pixel transparent pixmaps. Each picture is a lambda
 * that drawn() runs on an antialiased painter before wrapping the pixmap in an icon. The animal
 * faces share face() for the head and ears() or roundEars() for the ears; both ear helpers mirror
 * the left ear across the vertical centre line at x = 64. drawStar paints straight onto a caller's
 * painter and restores that painter's state afterwards.
 */
#include "game/gamepictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <functional>

namespace {

// Every coordinate below assumes this 128-pixel square; ears() and roundEars() mirror with it, so
// changing it alone would pull the right ears away from the faces.
constexpr int side = 128;
const QColor ink{0, 96, 0};

QIcon drawn(const std::function<void(QPainter &)> &draw)
{
    QPixmap pixmap(side, side);
    // The transparent fill leaves all that a picture does not paint see-through, including the
    // whole pixmap for an animal that no case of the switch draws.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return QIcon(pixmap);
}

}

QIcon GamePictures::loudspeaker()
{
    return drawn([](QPainter &p) {
        // A box from x 14 to 38 opening into a cone whose mouth spans y 18 to 110 at x 68.
        QPainterPath body;
        body.moveTo(14, 46);
        body.lineTo(38, 46);
        body.lineTo(68, 18);
        body.lineTo(68, 110);
        body.lineTo(38, 82);
        body.lineTo(14, 82);
        body.closeSubpath();
        p.fillPath(body, ink);
        p.setPen(QPen(ink, 8, Qt::SolidLine, Qt::RoundCap));
        // Qt angles are in sixteenths of a degree, counter-clockwise from three o'clock. Each arc
        // runs from -50° to +50° around (80, 64), so both open to the right, at radii 22 and 40.
        for (int r : {22, 40})
            p.drawArc(QRectF(64 - r, 64 - r, 2 * r, 2 * r).translated(16, 0), -50 * 16, 100 * 16);
    });
}

QIcon GamePictures::again()
{
    return drawn([](QPainter &p) {
        p.setPen(QPen(ink, 14, Qt::SolidLine, Qt::RoundCap));
        // Starts at twelve o'clock, (64, 24), and sweeps 270° counter-clockwise to three o'clock,
        // leaving the top-right quarter open.
        p.drawArc(QRectF(24, 24, 80, 80), 90 * 16, 270 * 16);
        QPainterPath head;
        // The head's base stands at x 64 from y 2 to 46, centred on the arc's starting point, and
        // its tip at (92, 24) points along the gap.
        head.moveTo(64, 2);
        head.lineTo(92, 24);
        head.lineTo(64, 46);
        head.closeSubpath();
        p.fillPath(head, ink);
    });
}

QIcon GamePictures::close()
{
    return drawn([](QPainter &p) {
        p.setPen(QPen(QColor(176, 32, 32), 18, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(30, 30, 98, 98);
        p.drawLine(98, 30, 30, 98);
    });
}

namespace {

// A round face with eyes, a nose and a mouth, in the given colours; the ears are drawn before it.
void face(QPainter &p, const QColor &fur, const QColor &muzzle)
{
    p.setPen(QPen(QColor(60, 40, 20), 3));
    p.setBrush(fur);
    // The 84-wide head spans x 22 to 106, centred on 64; the eyes (centres 49 and 79) and the nose
    // (58 to 70) are placed symmetrically about that line.
    p.drawEllipse(QRectF(22, 30, 84, 80));
    p.setPen(Qt::NoPen);
    p.setBrush(muzzle);
    p.drawEllipse(QRectF(44, 70, 40, 30));
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(QRectF(44, 56, 10, 12));
    p.drawEllipse(QRectF(74, 56, 10, 12));
    p.drawEllipse(QRectF(58, 74, 12, 8));
    p.setPen(QPen(QColor(30, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // From 200° through 340°: the lower part of the ellipse, a smile.
    p.drawArc(QRectF(54, 78, 20, 14), 200 * 16, 140 * 16);
}

void ears(QPainter &p, const QColor &colour, const QPolygonF &left)
{
    p.setPen(QPen(QColor(60, 40, 20), 3));
    p.setBrush(colour);
    p.drawPolygon(left);
    QPolygonF right;
    // x becomes side - x: the cat's point (28, 56) becomes (100, 56).
    for (const QPointF &point : left)
        right << QPointF(side - point.x(), point.y());
    p.drawPolygon(right);
}

void roundEars(QPainter &p, const QColor &colour, QRectF left)
{
    p.setPen(QPen(QColor(60, 40, 20), 3));
    p.setBrush(colour);
    p.drawEllipse(left);
    // Shifting by side - 2·cx moves the centre cx to side - cx. For the rabbit, cx = 45, so the
    // shift is 38 and the right ear spans x 72 to 94.
    p.drawEllipse(left.translated(side - 2 * left.center().x(), 0));
}

}

QIcon GamePictures::animal(Family::Animal animal)
{
    // Drawn, like the game's other pictures: no font needed, and each animal has its own colour.
    return drawn([animal](QPainter &p) {
        const QColor white(250, 250, 245), black(40, 40, 40);
        switch (animal) {
        case Family::Animal::Cat:
            // Ears are drawn before the face so that the head covers their bases.
            ears(p, QColor(240, 160, 60), {{28, 56}, {30, 14}, {60, 36}});
            face(p, QColor(240, 160, 60), QColor(255, 230, 200));
            p.setPen(QPen(black, 2));
            // For dy = -4 the left whisker runs from (40, 80) to (14, 72); for dy = 4 it runs from
            // (40, 88) to (14, 88), so the pair fans outward.
            for (int dy : {-4, 4}) {
                p.drawLine(QPointF(40, 84 + dy), QPointF(14, 80 + 2 * dy));
                p.drawLine(QPointF(88, 84 + dy), QPointF(114, 80 + 2 * dy));
            }
            break;
        case Family::Animal::Dog:
            face(p, QColor(200, 150, 100), QColor(240, 220, 190));
            p.setPen(QPen(QColor(60, 40, 20), 3));
            p.setBrush(QColor(120, 70, 30));
            // The dog's ears are drawn after the face, so they hang over its sides.
            p.drawEllipse(QRectF(8, 30, 28, 56));
            p.drawEllipse(QRectF(92, 30, 28, 56));
            break;
        case Family::Animal::Rabbit:
            roundEars(p, white, {34, 0, 22, 56});
            face(p, white, QColor(255, 200, 210));
            break;
        case Family::Animal::Panda:
            roundEars(p, black, {18, 22, 34, 34});
            face(p, white, white);
            p.setPen(Qt::NoPen);
            p.setBrush(black);
            // The patches cover the dark eyes face() drew at y 56 to 68; the small white ovals
            // that follow sit inside them.
            p.drawEllipse(QRectF(38, 50, 22, 24));
            p.drawEllipse(QRectF(68, 50, 22, 24));
            p.setBrush(white);
            p.drawEllipse(QRectF(46, 57, 8, 9));
            p.drawEllipse(QRectF(74, 57, 8, 9));
            break;
        case Family::Animal::Tiger:
            roundEars(p, QColor(245, 140, 30), {22, 22, 30, 30});
            face(p, QColor(245, 140, 30), white);
            p.setPen(QPen(black, 4, Qt::SolidLine, Qt::RoundCap));
            for (int x : {52, 64, 76})
                p.drawLine(QPointF(x, 34), QPointF(x, 46));
            p.drawLine(QPointF(24, 64), QPointF(36, 66));
            p.drawLine(QPointF(104, 64), QPointF(92, 66));
            break;
        case Family::Animal::Monkey:
            roundEars(p, QColor(240, 200, 160), {6, 48, 30, 30});
            face(p, QColor(140, 90, 50), QColor(240, 200, 160));
            break;
        case Family::Animal::Fish:
            p.setPen(QPen(QColor(20, 60, 120), 3));
            p.setBrush(QColor(70, 150, 230));
            // The tail comes first, so the body covers its base between x 92 and 104.
            p.drawPolygon(QPolygonF{{92, 64}, {124, 36}, {124, 92}});
            p.drawEllipse(QRectF(8, 34, 96, 60));
            p.setBrush(white);
            p.drawEllipse(QRectF(24, 50, 16, 16));
            p.setBrush(black);
            p.drawEllipse(QRectF(29, 55, 7, 7));
            break;
        case Family::Animal::Bird:
            p.setPen(QPen(QColor(120, 90, 0), 3));
            p.setBrush(QColor(250, 210, 40));
            p.drawEllipse(QRectF(20, 26, 88, 88));
            p.setBrush(QColor(240, 120, 20));
            p.drawPolygon(QPolygonF{{56, 72}, {72, 72}, {64, 88}});
            p.setBrush(black);
            p.drawEllipse(QRectF(44, 54, 10, 12));
            p.drawEllipse(QRectF(74, 54, 10, 12));
            p.setBrush(QColor(230, 180, 20));
            // The wings come after the body, so they overlap its sides.
            p.drawEllipse(QRectF(8, 66, 28, 20));
            p.drawEllipse(QRectF(92, 66, 28, 20));
            break;
        }
    });
}

void GamePictures::drawStar(QPainter &painter, QPointF centre, qreal size, Star kind)
{
    QPainterPath star;
    // A size of 48 gives points 24 pixels out and notches 10.8 pixels out.
    const qreal outer = size / 2, inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        // The ten vertices are 36° apart, starting at -90°, which is straight up because y grows
        // downward. Even-numbered vertices are points and odd-numbered ones are notches.
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        const qreal r = i % 2 ? inner : outer;
        const QPointF point = centre + QPointF(r * std::cos(angle), r * std::sin(angle));
        i ? star.lineTo(point) : star.moveTo(point);
    }
    star.closeSubpath();
    // Indexed by Star in the order Empty, Pale, Gold; an empty star has a transparent fill and
    // shows only its outline.
    static const QColor fills[] = {Qt::transparent, QColor(200, 200, 170), QColor(255, 196, 0)};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline scales with the star, at a 48-pixel star two pixels wide, but never falls below
    // one pixel.
    painter.setPen(QPen(QColor(150, 110, 0), std::max(1.0, size / 24)));
    painter.setBrush(fills[int(kind)]);
    painter.drawPath(star);
    painter.restore();
}
