#pragma once
#include "data/family.h"

#include <QColor>
#include <QIcon>

// The pictures of the listening game, drawn rather than read: a child who cannot read knows
// them without words.
namespace GamePictures {

QIcon loudspeaker();
QIcon again();
QIcon close();
// A child's animal: a picture a child knows as its own.
QIcon animal(Family::Animal animal);

enum class Star { Empty, Pale, Gold };
// A five-pointed star filling a square of the given side, centred on (x, y).
void drawStar(class QPainter &painter, QPointF centre, qreal side, Star kind);

}
