#include "widgets/songlabel.h"

#include <QCache>
#include <QFontInfo>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <memory>
#include <numeric>

namespace {

// Qt's raster engine keeps images of glyphs up to this many pixels and fills the outline of
// larger ones at every paint: a card's character (133 pixels) would be filled again at every
// page turn. Larger text is kept here, rendered once.
constexpr qreal largestGlyphQtKeeps = 64;

// What decides the rendered picture, apart from its colour.
struct RenderKey
{
    QString text;
    QString font; // QFont::key()
    QSize size;   // the label's contents, in device-independent pixels
    int scale;    // device pixels per device-independent pixel
    int dpi;      // turns the font's points into pixels
    int hints;    // the painter's render hints
    bool operator==(const RenderKey &) const = default;
};

size_t qHash(const RenderKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font, key.size.width(), key.size.height(), key.scale, key.dpi, key.hints);
}

// The text's coverage, one byte a pixel, cut to the pixels it touches.
struct Rendering
{
    QImage coverage; // Format_Alpha8, device pixels; null when no pixel is touched
    QPoint offset;   // of its top-left corner inside the contents, device-independent pixels
};

// Shared by every label: a card shows a character again when its page comes back, in any place.
// A card's character takes about 15 KB, the pronunciation window's about 110 KB: 8 MiB hold some
// 550 cards' characters (36 pages); past that, the characters seen longest ago are dropped.
QCache<RenderKey, Rendering> &renderings()
{
    static QCache<RenderKey, Rendering> cache(8 * 1024 * 1024); // bytes
    return cache;
}

// Texts drawn once: only their second paint keeps a rendering. A page shown for the first time
// costs what it did before anything was kept, and paging through a long list once does not drop
// the pages a child goes back to. The last 1024 are remembered (68 pages of cards).
QCache<RenderKey, bool> &drawnOnce()
{
    static QCache<RenderKey, bool> keys(1024);
    return keys;
}

// The colour at each coverage, premultiplied, as the painter blends it where it draws glyphs
// on nothing: the painter works the table out itself, once per colour.
const std::array<QRgb, 256> &shadesOf(const QColor &colour)
{
    static QColor shadedColour; // none yet
    static std::array<QRgb, 256> shades{};
    if (colour != shadedColour) {
        QImage ramp(256, 1, QImage::Format_Alpha8);
        std::iota(ramp.scanLine(0), ramp.scanLine(0) + 256, uchar(0));
        ramp.convertTo(QImage::Format_ARGB32_Premultiplied); // black at every coverage
        QPainter painter(&ramp);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(ramp.rect(), colour);
        painter.end();
        std::copy_n(reinterpret_cast<const QRgb *>(ramp.constScanLine(0)), 256, shades.begin());
        shadedColour = colour;
    }
    return shades;
}

// The text on nothing, as a label of this font and contents size draws it on a device of this
// scale, resolution and render hints: each pixel is the colour times the share of it the glyphs
// cover, and its alpha that share.
QImage drawnOnNothing(const RenderKey &key, const QFont &font, const QPointF &baseline, const QColor &colour)
{
    QImage picture(key.size * key.scale, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(key.scale);
    const int dotsPerMeter = qRound(key.dpi / 0.0254);
    picture.setDotsPerMeterX(dotsPerMeter);
    picture.setDotsPerMeterY(dotsPerMeter); // the font gets the size it has on the device
    picture.fill(Qt::transparent);
    QPainter onPicture(&picture);
    onPicture.setRenderHints(QPainter::RenderHints(key.hints));
    onPicture.setPen(colour);
    onPicture.setFont(font);
    onPicture.drawText(baseline, key.text);
    return picture;
}

// The picture's alpha, cut to the touched pixels on whole device-independent pixels; *touched
// gets that part of the picture, in device pixels.
std::unique_ptr<Rendering> keptPartOf(const QImage &picture, int scale, QRect *touched)
{
    *touched = QRect();
    for (int y = 0; y < picture.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        const auto *end = row + picture.width();
        const auto *first = std::find_if(row, end, [](QRgb pixel) { return pixel != 0; });
        if (first == end)
            continue;
        const auto last = std::find_if(std::reverse_iterator(end), std::reverse_iterator(first + 1),
                                       [](QRgb pixel) { return pixel != 0; });
        *touched |= QRect(QPoint(int(first - row), y), QPoint(int(last.base() - row) - 1, y));
    }
    auto made = std::make_unique<Rendering>();
    if (touched->isEmpty())
        return made;
    const int s = scale;
    *touched = QRect(QPoint(touched->left() / s * s, touched->top() / s * s),
                     QPoint(touched->right() / s * s + s - 1, touched->bottom() / s * s + s - 1));
    made->offset = touched->topLeft() / s;
    made->coverage = QImage(touched->size(), QImage::Format_Alpha8);
    for (int y = 0; y < touched->height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(picture.constScanLine(touched->top() + y)) + touched->left();
        std::transform(from, from + touched->width(), made->coverage.scanLine(y),
                       [](QRgb pixel) { return uchar(qAlpha(pixel)); });
    }
    return made;
}

void keep(RenderKey key, std::unique_ptr<Rendering> made)
{
    const qsizetype cost = made->coverage.sizeInBytes() + qsizetype(sizeof(Rendering));
    if (cost <= renderings().maxCost()) // else more than the whole store holds: not kept
        renderings().insert(std::move(key), made.release(), cost);
}

QPointF baselineOf(const QFont &font)
{
    return {0, 0.88 * QFontInfo(font).pixelSize()};
}

RenderKey keyFor(const QLabel &label, const QString &text, int scale, int dpi, int hints)
{
    return {text, label.font().key(), label.contentsRect().size(), scale, dpi, hints};
}

}

void SongLabel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    paintText(painter);
}

void SongLabel::paintText(QPainter &painter)
{
    const QRect inside = contentsRect();
    const QPointF baseline = baselineOf(font());
    const qreal em = QFontInfo(font()).pixelSize();
    const QColor colour = palette().color(QPalette::WindowText);

    // A kept picture lands exactly on the device's pixels only when the painter moves by whole
    // pixels and scales by a whole factor, and blends as the glyphs would only when it covers
    // plainly in an opaque colour; anything else is drawn as text.
    const QTransform toDevice = painter.deviceTransform();
    const qreal scale = toDevice.m11();
    const QPointF corner = toDevice.map(QPointF(inside.topLeft()));
    const bool keepable = toDevice.type() <= QTransform::TxScale && toDevice.m22() == scale && scale >= 1
            && scale == std::round(scale) && corner == corner.toPoint() && em * scale > largestGlyphQtKeeps
            && painter.opacity() == 1 && painter.compositionMode() == QPainter::CompositionMode_SourceOver
            && colour.alpha() == 255;
    const int dpi = painter.device()->logicalDpiY();
    if (keepable)
        m_device = Device{int(scale), dpi, int(painter.renderHints())};
    bool keep = keepable && !text().isEmpty();
    RenderKey key = keyFor(*this, text(), int(scale), dpi, int(painter.renderHints()));
    if (keep && !renderings().contains(key) && !drawnOnce().remove(key)) {
        drawnOnce().insert(key, new bool(true));
        keep = false;
    }
    if (!keep) {
        painter.setPen(colour);
        painter.setFont(font());
        painter.setClipRect(inside);
        painter.drawText(inside.topLeft() + baseline, text());
        return;
    }

    if (const Rendering *kept = renderings().object(key)) {
        // The coverage in the text's colour, pixel by pixel through a table: a painter filling
        // the whole picture would share the work out to other threads and wait for them.
        if (kept->coverage.isNull())
            return;
        const std::array<QRgb, 256> &shades = shadesOf(colour);
        QImage coloured(kept->coverage.size(), QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < coloured.height(); ++y) {
            const uchar *from = kept->coverage.constScanLine(y);
            std::transform(from, from + coloured.width(), reinterpret_cast<QRgb *>(coloured.scanLine(y)),
                           [&](uchar covered) { return shades[covered]; });
        }
        coloured.setDevicePixelRatio(scale);
        painter.drawImage(inside.topLeft() + kept->offset, coloured);
        return;
    }

    const QImage picture = drawnOnNothing(key, font(), baseline, colour);
    QRect touched;
    std::unique_ptr<Rendering> made = keptPartOf(picture, int(scale), &touched);
    if (!touched.isEmpty())
        painter.drawImage(QPointF(inside.topLeft() + made->offset), picture, QRectF(touched));
    ::keep(std::move(key), std::move(made));
}

bool SongLabel::keeps(const QString &text) const
{
    return m_device && renderings().contains(keyFor(*this, text, m_device->scale, m_device->dpi, m_device->hints));
}

void SongLabel::drawAhead(const QString &text)
{
    if (!m_device || text.isEmpty() || keeps(text))
        return;
    // Drawn in the colour the label has when it is enabled: the coverage is the same in any
    // opaque colour.
    const QColor colour = palette().color(QPalette::Active, QPalette::WindowText);
    if (colour.alpha() != 255)
        return;
    RenderKey key = keyFor(*this, text, m_device->scale, m_device->dpi, m_device->hints);
    const QImage picture = drawnOnNothing(key, font(), baselineOf(font()), colour);
    QRect touched;
    ::keep(std::move(key), keptPartOf(picture, m_device->scale, &touched));
}
