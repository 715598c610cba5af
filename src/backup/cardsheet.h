#pragma once
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>

// Flash cards to print: an A4 PDF of 6 or 12 cards a page, with dashed cut lines between them.
// Each card holds the character large in the Song face as real text (a reader can search and
// copy it), its pinyin with tone marks below, and optionally the 田字格 grid behind it.
namespace CardSheet {

struct Options
{
    int perPage = 6; // 6 (2 × 3) or 12 (3 × 4)
    bool grid = false;
};

// What later features draw on a card, empty until they exist. strokeStages gives each stage
// of the character's strokes as outlines in a 1024 box, y down, drawn as a strip in a row of
// its own under the pinyin; picture gives the character's picture, drawn as an image beside the
// character's box, never over it (colour emoji do not survive into a PDF as text).
struct Extras
{
    std::function<QList<QPainterPath>(const QString &character)> strokeStages;
    std::function<QImage(const QString &character)> picture;
    // One line of example words with their pinyin, printed under the pinyin (小猫 xiǎo māo).
    std::function<QString(const QString &character)> words;
};

// Where the parts of one card go, in the page's units (`dotsPerMillimetre` of them to a
// millimetre): the character's box (the 田字格), its pinyin under it, the picture beside the box
// (empty without one), the line of example words under the pinyin (empty without them) and each
// stage of the stroke strip, at least 8 mm square, row under row.
struct CardLayout
{
    QRectF box;
    QRectF pinyin;
    QRectF picture;
    QRectF words;
    QList<QRectF> stages;
};
CardLayout layOut(const QRectF &card, qsizetype stages, bool picture, qreal dotsPerMillimetre, bool words = false);
// The page's units of the PDF: dots per inch.
constexpr int dotsPerInch = 300;

// The stroke strip from the program's stroke data (where it was built in), the pictures of
// concrete characters and the example words (where built in): what the parent's cards carry.
Extras programExtras();

// Writes the cards for `characters`, in order, to the PDF at `path`; an empty text on
// success, otherwise why not, in the parent's words.
QString write(const QString &path, const QStringList &characters, const Options &options = {},
              const Extras &extras = {});

}
