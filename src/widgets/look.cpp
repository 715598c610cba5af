#include "widgets/look.h"

#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

using namespace Qt::StringLiterals;

QFont Look::pictureFont(qreal pointSize)
{
    QFont font(u"Noto Color Emoji"_s);
    font.setPointSizeF(pointSize);
    return font;
}

QImage Look::pictureImage(const QString &picture, int side)
{
    if (picture.isEmpty() || side <= 0)
        return {};
    QString text = picture;
    if (!text.endsWith(QChar(0xFE0F)) && text.toUcs4().size() == 1)
        text += QChar(0xFE0F);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    QFont font = pictureFont(12);
    font.setPixelSize(std::max(1, side * 4 / 5));
    painter.setFont(font);
    painter.drawText(QRect(0, 0, side, side), Qt::AlignCenter, text);
    return image;
}

QFont Look::songFont(qreal pointSize, bool bold)
{
    static const bool substituted = [] {
        QFont::insertSubstitutions(u"宋体"_s, {u"SimSun"_s, u"Noto Serif CJK SC"_s, u"AR PL UMing CN"_s});
        return true;
    }();
    Q_UNUSED(substituted);
    QFont font(u"宋体"_s);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

// The pictures are compiled into this static library; make sure the linker keeps them.
static void loadPictures()
{
    static const bool loaded = [] {
        Q_INIT_RESOURCE(tolvani);
        return true;
    }();
    Q_UNUSED(loaded);
}

// A picture of the program's own, in a format the toolkit reads without its image plugins (PNG,
// BMP): read with the format told and nothing guessed, so that no plugin is loaded to be asked
// whether it knows the picture better, and the first window is painted sooner.
static QPixmap picture(const QString &path, const char *format)
{
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QIcon Look::programIcon()
{
    loadPictures();
    // The sizes of icon.ico as PNG pictures (see picture()).
    static const QIcon icon = [] {
        QIcon sizes;
        for (const int size : {16, 32})
            sizes.addPixmap(picture(u":/tolvani/icon-%1.png"_s.arg(size), "png"));
        return sizes;
    }();
    return icon;
}

QPixmap Look::emblem()
{
    loadPictures();
    return picture(u":/tolvani/emblem.bmp"_s, "bmp");
}
