#pragma once
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QRect>

class QWidget;

// The program's look, shared by every window: its unit of measure, its Song face,
// its colours and its icon.
namespace Look {

// Places and sizes are designed in twips; 15 twips make one logical pixel.
constexpr int twips(int t)
{
    return (t + 7) / 15;
}
constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

// "宋体" at the given size, falling back to the nearest installed Song (Ming) face.
QFont songFont(qreal pointSize, bool bold = false);

// The colour emoji face the pictures of concrete characters are drawn in (CharacterPictures).
QFont pictureFont(qreal pointSize);

// A picture of CharacterPictures drawn in colour, centred in a transparent square of `side`
// pixels: the colour face named outright and the emoji presentation asked for (U+FE0F), so that
// ☀ ⬆ ⬇ are not drawn as black symbols from a text face. An image, not text, also for PDFs,
// where the colour face's glyphs come out blank. A null image for an empty text.
QImage pictureImage(const QString &picture, int side);

inline const QColor cardGreen{0, 128, 0};
inline const QColor cardText{255, 255, 255};
inline const QColor darkBlue{0, 0, 192};

// The icon every window but the splash carries.
QIcon programIcon();

// The maker's emblem shown on the splash window (50 x 100 pixels).
QPixmap emblem();

}
