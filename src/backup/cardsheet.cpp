#include "backup/cardsheet.h"
#include "data/characterpictures.h"
#include "data/examplewords.h"
#include "data/readingchoices.h"
#include "data/strokedata.h"
#include "widgets/look.h"

#include <QBuffer>
#include <QDir>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

constexpr int dotsPerInch = 300;

const QColor gridRed{214, 96, 96};
const QColor cutGrey{150, 150, 150};

// The 田字格: a square with a dashed cross through its middle.
void drawGrid(QPainter &painter, const QRectF &box)
{
    painter.save();
    painter.setPen(QPen(gridRed, dotsPerInch / 100.0));
    painter.drawRect(box);
    QPen dashed(gridRed, dotsPerInch / 200.0, Qt::DashLine);
    painter.setPen(dashed);
    painter.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.bottom()));
    painter.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
    painter.restore();
}

// Each stage of the strokes in a small square, left to right.
void drawStrokeStrip(QPainter &painter, const QRectF &strip, const QList<QPainterPath> &stages)
{
    if (stages.isEmpty())
        return;
    const qreal side = std::min(strip.height(), strip.width() / qreal(stages.size()));
    for (qsizetype i = 0; i < stages.size(); ++i) {
        painter.save();
        painter.translate(strip.left() + side * qreal(i), strip.top());
        painter.scale(side / 1024.0, side / 1024.0);
        painter.fillPath(stages.at(i), Qt::black);
        painter.restore();
    }
}

void drawCard(QPainter &painter, const QRectF &card, const QString &character, const CardSheet::Options &options,
              const CardSheet::Extras &extras)
{
    const qreal pad = card.width() * 0.07;
    const QRectF inner = card.adjusted(pad, pad, -pad, -pad);
    const QList<QPainterPath> stages = extras.strokeStages ? extras.strokeStages(character) : QList<QPainterPath>();
    const qreal stripHeight = stages.isEmpty() ? 0 : inner.height() * 0.12;
    const qreal pinyinHeight = inner.height() * 0.18;
    const QString words = extras.words ? extras.words(character) : QString();
    const qreal wordsHeight = words.isEmpty() ? 0 : inner.height() * 0.09;
    const qreal side = std::min(inner.width(), inner.height() - pinyinHeight - wordsHeight - stripHeight);
    const QRectF box(inner.center().x() - side / 2, inner.top(), side, side);

    if (options.grid)
        drawGrid(painter, box);
    QFont song = Look::songFont(12);
    song.setPixelSize(int(side * 0.82));
    painter.setFont(song);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, character);

    const QString pinyin = ReadingChoices::shown(character);
    if (!pinyin.isEmpty()) {
        QFont small = Look::songFont(12);
        small.setPixelSize(int(pinyinHeight * 0.7));
        painter.setFont(small);
        painter.drawText(QRectF(inner.left(), box.bottom(), inner.width(), pinyinHeight), Qt::AlignCenter, pinyin);
    }
    if (!words.isEmpty()) {
        QFont small = Look::songFont(12);
        small.setPixelSize(int(wordsHeight * 0.7));
        const qreal width = QFontMetricsF(small).horizontalAdvance(words);
        if (width > inner.width()) // a long line is set smaller, never cut
            small.setPixelSize(std::max(1, int(small.pixelSize() * inner.width() / width)));
        painter.setFont(small);
        painter.drawText(QRectF(inner.left(), box.bottom() + pinyinHeight, inner.width(), wordsHeight), Qt::AlignCenter,
                         words);
    }
    drawStrokeStrip(painter,
                    QRectF(inner.left(), box.bottom() + pinyinHeight + wordsHeight, inner.width(), stripHeight),
                    stages);
    if (extras.picture) {
        if (const QImage picture = extras.picture(character); !picture.isNull()) {
            const qreal corner = side * 0.25;
            painter.drawImage(QRectF(inner.right() - corner, inner.top(), corner, corner), picture);
        }
    }
}

// Qt's PDF writer names each glyph, for searching and copying, by the lowest code point the
// face maps to it. Noto Serif CJK draws 一 and the Kangxi radical ⼀ (U+2F00), or 鱼 and the
// radical ⻥ (U+2EE5), with one glyph, so a reader would find the radical instead of the character.
// The names are fixed-width hex numbers in the font's ToUnicode map: each radical that stands
// for a character on the cards is renamed to that character, byte for byte the same length.
void nameGlyphsByTheirCharacters(QByteArray &pdf, const QStringList &characters, const QFont &font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return;
    const auto glyphOf = [&raw](char16_t c) {
        const QList<quint32> glyphs = raw.glyphIndexesForString(QString(QChar(c)));
        return glyphs.isEmpty() ? 0u : glyphs.first();
    };
    QHash<quint32, char16_t> radicalOfGlyph;
    for (char16_t radical = 0x2E80; radical <= 0x2FDF; ++radical) {
        if (const quint32 glyph = glyphOf(radical); glyph != 0 && !radicalOfGlyph.contains(glyph))
            radicalOfGlyph.insert(glyph, radical);
    }
    const auto hex = [](char16_t c) -> QByteArray {
        return '<' + QByteArray::number(c, 16).toUpper().rightJustified(4, '0') + '>';
    };
    QList<std::pair<QByteArray, QByteArray>> renames;
    for (const QString &character : characters) {
        if (character.size() != 1)
            continue;
        const char16_t c = character.at(0).unicode();
        if (const auto it = radicalOfGlyph.constFind(glyphOf(c)); it != radicalOfGlyph.cend() && *it < c)
            renames.append({hex(*it), hex(c)});
    }
    for (const char *section : {"bfrange", "bfchar"}) {
        const QByteArray begin = QByteArray("begin") + section;
        const QByteArray end = QByteArray("end") + section;
        for (qsizetype from = pdf.indexOf(begin); from >= 0; from = pdf.indexOf(begin, from)) {
            const qsizetype to = pdf.indexOf(end, from);
            if (to < 0)
                break;
            QByteArray map = pdf.mid(from, to - from);
            for (const auto &[radical, character] : renames)
                map.replace(radical, character);
            pdf.replace(from, map.size(), map); // the same length: no offset in the file moves
            from = to;
        }
    }
}

// Dashed lines along every edge of every card, across the whole page, to cut along.
void drawCutLines(QPainter &painter, const QRectF &area, int columns, int rows)
{
    painter.save();
    painter.setPen(QPen(cutGrey, dotsPerInch / 150.0, Qt::DashLine));
    for (int c = 0; c <= columns; ++c) {
        const qreal x = area.left() + area.width() * c / columns;
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
    for (int r = 0; r <= rows; ++r) {
        const qreal y = area.top() + area.height() * r / rows;
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }
    painter.restore();
}

}

CardSheet::Extras CardSheet::programExtras()
{
    Extras extras;
    extras.strokeStages = [](const QString &character) {
        QList<QPainterPath> stages;
        if (character.size() != 1 || !StrokeData::shared().available())
            return stages;
        const std::optional<StrokeCharacter> strokes = StrokeData::shared().character(character.at(0));
        if (!strokes)
            return stages;
        // The data's box has y up, 900 at the top; a card's has y down.
        const QTransform yDown(1, 0, 0, -1, 0, 900);
        QPainterPath written;
        for (const QPainterPath &outline : strokes->outlines) {
            written.addPath(yDown.map(outline));
            stages << written;
        }
        return stages;
    };
    extras.picture = [](const QString &character) {
        const QString picture = CharacterPictures::of(character);
        if (picture.isEmpty())
            return QImage();
        QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QFont font = Look::pictureFont(12);
        font.setPixelSize(200);
        painter.setFont(font);
        painter.drawText(image.rect(), Qt::AlignCenter, picture);
        return image;
    };
    extras.words = [](const QString &character) {
        return character.size() == 1 ? ExampleWords::shared().line(character.at(0), ReadingChoices::shown(character), 2)
                                     : QString();
    };
    return extras;
}

QString CardSheet::write(const QString &path, const QStringList &characters, const Options &options,
                         const Extras &extras)
{
    if (characters.isEmpty())
        return u"没有要印的字。"_s;
    if (options.perPage != 6 && options.perPage != 12)
        return u"每页只能印 6 张或 12 张卡片。"_s;
    const int columns = options.perPage == 6 ? 2 : 3;
    const int rows = options.perPage == 6 ? 3 : 4;

    // The whole PDF is made in memory (a few hundred KB a page) and saved at once.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setTitle(u"Tolvani 生字卡片"_s);
    pdf.setCreator(u"Tolvani"_s);
    pdf.setResolution(dotsPerInch);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                  QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&pdf))
        return u"无法写入 %1。"_s.arg(QDir::toNativeSeparators(path));
    const QRectF area(QPointF(0, 0), QSizeF(pdf.width(), pdf.height()));
    const QSizeF cell(area.width() / columns, area.height() / rows);
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const int place = int(i % options.perPage);
        if (place == 0) {
            if (i > 0)
                pdf.newPage();
            const qsizetype left = characters.size() - i;
            const int used = int(std::min<qsizetype>(left, options.perPage));
            drawCutLines(painter,
                         QRectF(area.topLeft(), QSizeF(area.width(), cell.height() * ((used + columns - 1) / columns))),
                         columns, (used + columns - 1) / columns);
        }
        const QRectF card(
                QPointF(area.left() + cell.width() * (place % columns), area.top() + cell.height() * (place / columns)),
                cell);
        drawCard(painter, card, characters.at(i), options, extras);
    }
    if (!painter.end())
        return u"无法写入 %1。"_s.arg(QDir::toNativeSeparators(path));
    QStringList named = characters; // and those of the example words
    for (const QString &character : characters) {
        for (const QChar c : extras.words ? extras.words(character) : QString())
            named << QString(c);
    }
    nameGlyphsByTheirCharacters(bytes, named, Look::songFont(12));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return u"无法写入 %1：%2"_s.arg(QDir::toNativeSeparators(path), file.errorString());
    return {};
}
