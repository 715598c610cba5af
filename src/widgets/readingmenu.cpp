#include "widgets/readingmenu.h"
#include "data/pinyintable.h"

#include <QMenu>

QString ReadingMenu::pick(QWidget *parent, QChar character, const QString &current, const QPoint &at)
{
    const QStringList readings = PinyinTable::readings(character);
    if (readings.size() < 2)
        return {};
    QMenu menu(parent);
    for (const QString &reading : readings) {
        QAction *action = menu.addAction(reading);
        action->setCheckable(true);
        action->setChecked(reading == current);
    }
    const QAction *chosen = menu.exec(at);
    return chosen ? chosen->text() : QString();
}
