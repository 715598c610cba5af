#include "look.h"

#include <QWidget>

QFont Look::songFont(qreal pointSize, bool bold)
{
    static const bool substituted = [] {
        QFont::insertSubstitutions(QStringLiteral("宋体"),
                                   {QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"),
                                    QStringLiteral("AR PL UMing CN")});
        return true;
    }();
    Q_UNUSED(substituted);
    QFont font(QStringLiteral("宋体"));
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

QIcon Look::programIcon()
{
    loadPictures();
    return QIcon(QStringLiteral(":/tolvani/icon.ico"));
}

QPixmap Look::emblem()
{
    loadPictures();
    return QPixmap(QStringLiteral(":/tolvani/emblem.bmp"));
}
