/*
 * Builds a board of push buttons from a Table. Each button is placed by its column and row,
 * registered in a button group under its table index, and linked into the table's tab order. A
 * click trims the caption and opens Form9 modally with the recording the table's soundFile names.
 * Esc goes through cancelKey.
 */
#include "pinyin/pinyinboard.h"

#include "pinyin/form9.h"
#include "widgets/look.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

PinyinBoard::PinyinBoard(const Table &table, QWidget *parent)
    : FixedWindow(QString::fromUtf16(table.caption), {table.left, table.top, table.width, table.height}, parent)
    , table(table)
{

    m_commands = new QButtonGroup(this);
    const QFont font = Look::songFont(table.fontSize);
    for (qsizetype i = 0; i < table.buttons.size(); ++i) {
        const Button &b = table.buttons[i];
        auto *button = new QPushButton(QString::fromUtf16(b.caption), this);
        button->setFont(font);
        // Column and row are 1-based, hence the -1. Each must lie between 1 and the length of its
        // list.
        button->setGeometry(Look::twipsRect(table.columnLefts[b.column - 1], table.rowTops[b.row - 1],
                                            table.buttonWidth, table.buttonHeight));
        m_commands->addButton(button, int(i));
    }
    for (qsizetype i = 1; i < table.tabOrder.size(); ++i)
        setTabOrder(Command1(table.tabOrder[i - 1]), Command1(table.tabOrder[i]));
    // tabOrder must hold at least one index, since first() reads it.
    Command1(table.tabOrder.first())->setFocus();

    connect(m_commands, &QButtonGroup::idClicked, this, &PinyinBoard::Command1_Click);
}

QPushButton *PinyinBoard::Command1(int index) const
{
    return qobject_cast<QPushButton *>(m_commands->button(index));
}

void PinyinBoard::Command1_Click(int index)
{
    const QString syllable = QString::fromUtf16(table.buttons[index].caption).trimmed();
    // exec() blocks until Form9 closes, so this stack object outlives its window.
    Form9 w(syllable, table.soundFile(syllable), this);
    w.exec();
}

// Esc clicks the board's cancel button, if it has one.
void PinyinBoard::cancelKey()
{
    if (table.cancelIndex >= 0)
        Command1(table.cancelIndex)->click();
}
