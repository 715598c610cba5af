#include "game/gamepictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <functional>

namespace {

constexpr int side = 128;
const QColor ink{0, 96, 0};

QIcon drawn(const std::function<void(QPainter &)> &draw)
{
    QPixmap pixmap(side, side);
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
        for (int r : {22, 40})
            p.drawArc(QRectF(64 - r, 64 - r, 2 * r, 2 * r).translated(16, 0), -50 * 16, 100 * 16);
    });
}

QIcon GamePictures::again()
{
    return drawn([](QPainter &p) {
        p.setPen(QPen(ink, 14, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(24, 24, 80, 80), 90 * 16, 270 * 16);
        QPainterPath head;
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

QIcon GamePictures::animal(Family::Animal animal)
{
    return drawn([animal](QPainter &p) {
        QFont font(QStringLiteral("Noto Color Emoji"));
        font.setPixelSize(side * 3 / 4);
        p.setFont(font);
        p.drawText(QRect(0, 0, side, side), Qt::AlignCenter, Family::animalEmoji(animal));
    });
}

void GamePictures::drawStar(QPainter &painter, QPointF centre, qreal size, Star kind)
{
    QPainterPath star;
    const qreal outer = size / 2, inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        const qreal r = i % 2 ? inner : outer;
        const QPointF point = centre + QPointF(r * std::cos(angle), r * std::sin(angle));
        i ? star.lineTo(point) : star.moveTo(point);
    }
    star.closeSubpath();
    static const QColor fills[] = {Qt::transparent, QColor(200, 200, 170), QColor(255, 196, 0)};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(150, 110, 0), std::max(1.0, size / 24)));
    painter.setBrush(fills[int(kind)]);
    painter.drawPath(star);
    painter.restore();
}
