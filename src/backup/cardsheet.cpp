#include "backup/cardsheet.h"
#include "data/characterpictures.h"
#include "data/examplewords.h"
#include "data/readingchoices.h"
#include "data/savefile.h"
#include "data/strokedata.h"
#include "widgets/look.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QSaveFile>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace {

using CardSheet::dotsPerInch;
constexpr qreal dotsPerMillimetre = dotsPerInch / 25.4;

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

// Each stage of the strokes in its square of the strip.
void drawStrokeStrip(QPainter &painter, const QList<QRectF> &places, const QList<QPainterPath> &stages)
{
    for (qsizetype i = 0; i < stages.size() && i < places.size(); ++i) {
        const QRectF &place = places.at(i);
        painter.save();
        painter.translate(place.topLeft());
        painter.scale(place.width() / 1024.0, place.height() / 1024.0);
        painter.fillPath(stages.at(i), Qt::black);
        painter.restore();
    }
}

void drawCard(QPainter &painter, const QRectF &card, const QString &character, const CardSheet::Options &options,
              const CardSheet::Extras &extras)
{
    const QList<QPainterPath> stages = extras.strokeStages ? extras.strokeStages(character) : QList<QPainterPath>();
    const QImage picture = extras.picture ? extras.picture(character) : QImage();
    const QString words = extras.words ? extras.words(character) : QString();
    const CardSheet::CardLayout layout
            = CardSheet::layOut(card, stages.size(), !picture.isNull(), dotsPerMillimetre, !words.isEmpty());
    const QRectF &box = layout.box;

    if (options.grid)
        drawGrid(painter, box);
    QFont song = Look::songFont(12);
    song.setPixelSize(int(box.height() * 0.82));
    painter.setFont(song);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, character);

    const QString pinyin = ReadingChoices::shown(character);
    if (!pinyin.isEmpty()) {
        QFont small = Look::songFont(12);
        small.setPixelSize(int(layout.pinyin.height() * 0.7));
        painter.setFont(small);
        painter.drawText(layout.pinyin, Qt::AlignCenter, pinyin);
    }
    if (!words.isEmpty()) {
        QFont small = Look::songFont(12);
        small.setPixelSize(int(layout.words.height() * 0.7));
        const qreal width = QFontMetricsF(small).horizontalAdvance(words);
        if (width > layout.words.width()) // a long line is set smaller, never cut
            small.setPixelSize(std::max(1, int(small.pixelSize() * layout.words.width() / width)));
        painter.setFont(small);
        painter.drawText(layout.words, Qt::AlignCenter, words);
    }
    drawStrokeStrip(painter, layout.stages, stages);
    if (!picture.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(layout.picture, picture);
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

// Dashed lines along every edge of the first `used` cards of a page, to cut along; each edge is
// drawn left to right or top to bottom, so that the edge two cards share is one line.
void drawCutLines(QPainter &painter, const QRectF &area, int columns, int rows, int used)
{
    painter.save();
    painter.setPen(QPen(cutGrey, dotsPerInch / 150.0, Qt::DashLine));
    const QSizeF cell(area.width() / columns, area.height() / rows);
    for (int place = 0; place < used; ++place) {
        const QRectF card(
                QPointF(area.left() + cell.width() * (place % columns), area.top() + cell.height() * (place / columns)),
                cell);
        painter.drawLine(card.topLeft(), card.topRight());
        painter.drawLine(card.bottomLeft(), card.bottomRight());
        painter.drawLine(card.topLeft(), card.bottomLeft());
        painter.drawLine(card.topRight(), card.bottomRight());
    }
    painter.restore();
}

}

CardSheet::CardLayout CardSheet::layOut(const QRectF &card, qsizetype stages, bool picture, qreal dotsPerMillimetre,
                                        bool words)
{
    const qreal pad = card.width() * 0.07;
    const QRectF inner = card.adjusted(pad, pad, -pad, -pad);
    const qreal gap = 1.5 * dotsPerMillimetre;
    CardLayout layout;

    // The strip: squares of 8 to 12 mm, as many to a row as fit, centred, under everything else.
    qreal step = 0;
    int perRow = 1;
    int stripRows = 0;
    if (stages > 0) {
        step = std::clamp(inner.width() / qreal(stages), 8 * dotsPerMillimetre, 12 * dotsPerMillimetre);
        perRow = std::max(1, int(inner.width() / step));
        stripRows = int((stages + perRow - 1) / perRow);
    }
    const qreal stripHeight = stripRows * step;
    const qreal pinyinHeight = inner.height() * 0.18;
    const qreal wordsHeight = words ? inner.height() * 0.09 : 0;
    const qreal room = inner.height() - pinyinHeight - wordsHeight - stripHeight - (stripRows > 0 ? gap : 0);
    // With a picture the box leaves a column beside it for the picture, half the box's side at most.
    const qreal side = std::max(0.0, std::min(room, picture ? (inner.width() - gap) / 1.4 : inner.width()));
    const qreal pictureSide = picture ? std::min(side / 2, inner.width() - side - gap) : 0;
    const qreal used = side + (picture ? gap + pictureSide : 0);
    layout.box = QRectF(inner.center().x() - used / 2, inner.top(), side, side);
    if (picture)
        layout.picture
                = QRectF(layout.box.right() + gap, layout.box.center().y() - pictureSide / 2, pictureSide, pictureSide);
    layout.pinyin = QRectF(inner.left(), layout.box.bottom(), inner.width(), pinyinHeight);
    layout.words = QRectF(inner.left(), layout.pinyin.bottom(), inner.width(), wordsHeight);
    const qreal stripTop = layout.words.bottom() + gap;
    for (qsizetype i = 0; i < stages; ++i) {
        const int row = int(i / perRow);
        const qsizetype inRow = std::min<qsizetype>(perRow, stages - qsizetype(row) * perRow);
        const qreal left = inner.center().x() - step * qreal(inRow) / 2;
        layout.stages.append(QRectF(left + step * qreal(i % perRow), stripTop + step * row, step, step));
    }
    return layout;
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
    extras.picture = [](const QString &character) { return Look::pictureImage(CharacterPictures::of(character), 256); };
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
        return QCoreApplication::translate("CardSheet", "没有要印的字。");
    if (options.perPage != 6 && options.perPage != 12)
        return QCoreApplication::translate("CardSheet", "每页只能印 6 张或 12 张卡片。");
    const int columns = options.perPage == 6 ? 2 : 3;
    const int rows = options.perPage == 6 ? 3 : 4;

    // The whole PDF is made in memory (a few hundred KB a page) and saved at once.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setTitle(QCoreApplication::translate("CardSheet", "Tolvani 生字卡片"));
    pdf.setCreator(u"Tolvani"_s);
    pdf.setResolution(dotsPerInch);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                  QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&pdf))
        return QCoreApplication::translate("CardSheet", "无法写入 %1。").arg(QDir::toNativeSeparators(path));
    const QRectF area(QPointF(0, 0), QSizeF(pdf.width(), pdf.height()));
    const QSizeF cell(area.width() / columns, area.height() / rows);
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const int place = int(i % options.perPage);
        if (place == 0) {
            if (i > 0)
                pdf.newPage();
            const int used = int(std::min<qsizetype>(characters.size() - i, options.perPage));
            drawCutLines(painter, area, columns, rows, used);
        }
        const QRectF card(
                QPointF(area.left() + cell.width() * (place % columns), area.top() + cell.height() * (place / columns)),
                cell);
        drawCard(painter, card, characters.at(i), options, extras);
    }
    if (!painter.end())
        return QCoreApplication::translate("CardSheet", "无法写入 %1。").arg(QDir::toNativeSeparators(path));
    QStringList named = characters; // and those of the example words
    for (const QString &character : characters) {
        for (const QChar c : extras.words ? extras.words(character) : QString())
            named << QString(c);
    }
    nameGlyphsByTheirCharacters(bytes, named, Look::songFont(12));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        const int error = errno;
        return QCoreApplication::translate("CardSheet", "无法写入 %1：%2")
                .arg(QDir::toNativeSeparators(path), SaveFile::fileReason(file, error, SaveFile::Access::Write));
    }
    return {};
}
