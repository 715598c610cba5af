/*
 * Builds a throwaway menu of a character's readings, each action carrying its reading as data,
 * runs it at a global point and returns the chosen reading.
 */
#include "widgets/readingmenu.h"
#include "data/examplewords.h"
#include "data/pinyintable.h"

#include <QMenu>

QString ReadingMenu::pick(QWidget *parent, QChar character, const QString &current, const QPoint &at)
{
    const QStringList readings = PinyinTable::readings(character);
    // A character with zero or one reading returns empty without showing a menu.
    if (readings.size() < 2)
        return {};
    QMenu menu(parent);
    for (const QString &reading : readings) {
        // A word tells the readings apart: zhī 一只, zhǐ 只有.
        const QList<ExampleWords::Word> words = ExampleWords::shared().of(character, reading);
        QAction *action = menu.addAction(words.isEmpty() ? reading : reading + u'\t' + words.first().text);
        action->setData(reading);
        action->setCheckable(true);
        action->setChecked(reading == current);
    }
    const QAction *chosen = menu.exec(at);
    return chosen ? chosen->data().toString() : QString();
}
