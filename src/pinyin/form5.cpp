/*
 * Opens a fixed window holding a group box with three buttons in one QButtonGroup. The buttons'
 * ids come from the table's index field, not their position. Any click is routed by id to
 * Command1_Click, which opens the matching pinyin window modally or closes this one.
 */
#include "pinyin/form5.h"

#include "pinyin/form6.h"
#include "pinyin/form7.h"
#include "widgets/look.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

struct ChooserButton
{
    int index;
    const char16_t *caption;
    int left, top; // twips, inside Frame1
};

// The ids skip 2, so Command1(2) finds no button and returns null.
const ChooserButton buttons[] = {
        {0, u"声母", 105, 315},
        {1, u"韵母", 105, 840},
        {3, u"退出学拼音", 105, 1365},
};

}

Form5::Form5(QWidget *parent)
    : FixedWindow(u"学拼音"_s, {4620, 3180, 2235, 2085}, parent)
{

    Frame1 = new QGroupBox(u"请选择要学习的拼音"_s, this);
    Frame1->setGeometry(Look::twipsRect(105, 105, 2010, 1905));

    m_commands = new QButtonGroup(this);
    for (const ChooserButton &b : buttons) {
        auto *button = new QPushButton(QString::fromUtf16(b.caption), Frame1);
        button->setGeometry(Look::twipsRect(b.left, b.top, 1800, 435));
        m_commands->addButton(button, b.index);
    }
    // Keyboard focus starts on the 声母 button.
    Command1(0)->setFocus();

    connect(m_commands, &QButtonGroup::idClicked, this, &Form5::Command1_Click);
}

QPushButton *Form5::Command1(int index) const
{
    return qobject_cast<QPushButton *>(m_commands->button(index));
}

void Form5::Command1_Click(int index)
{
    switch (index) {
    case 0: {
        // Each window lives on the stack for the length of exec() and is destroyed as soon as it
        // closes.
        Form6 w(this);
        w.exec();
        break;
    }
    case 1: {
        Form7 w(this);
        w.exec();
        break;
    }
    case 3: close(); break;
    }
}
