/*
 * Builds the parent menu as a fixed-size dialog with one button for each line of the items table,
 * laid out in two columns, and the live-keys label spanning both columns below them. Each button
 * stores its choice in m_choice and closes the dialog, so a caller reads choice() after exec
 * returns. button() finds a choice's button by its index in the table, because m_buttons is filled
 * in the table's order.
 */
#include "childmode/parentmenu.h"
#include "widgets/look.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Pairs a choice with its untranslated caption; QT_TRANSLATE_NOOP marks the caption under the
// "ParentMenu" context, so tr() in the constructor finds its translation.
struct Item
{
    ParentMenu::Choice choice;
    const char *caption;
};

// In the menu's order: the first five as they have always been, then taking the data along.
// Two columns, the first five on the left, so that the menu fits a short screen (1366×768 at
// 135 %) whole.
constexpr int firstColumn = 5;
// Placement follows this array's order, not the order of the Choice enum.
constexpr Item items[] = {
        {ParentMenu::Maintenance, QT_TRANSLATE_NOOP("ParentMenu", "系统维护")},
        {ParentMenu::Progress, QT_TRANSLATE_NOOP("ParentMenu", "学习情况")},
        {ParentMenu::Quit, QT_TRANSLATE_NOOP("ParentMenu", "退出")},
        {ParentMenu::ChildModeOff, QT_TRANSLATE_NOOP("ParentMenu", "关闭孩子模式")},
        {ParentMenu::Back, QT_TRANSLATE_NOOP("ParentMenu", "返回")},
        {ParentMenu::Backup, QT_TRANSLATE_NOOP("ParentMenu", "备份到一个文件……")},
        {ParentMenu::Restore, QT_TRANSLATE_NOOP("ParentMenu", "从备份文件恢复……")},
        {ParentMenu::ExportPack, QT_TRANSLATE_NOOP("ParentMenu", "导出课程包……")},
        {ParentMenu::ImportPack, QT_TRANSLATE_NOOP("ParentMenu", "导入课程包……")},
        {ParentMenu::PrintCards, QT_TRANSLATE_NOOP("ParentMenu", "打印生字卡片……")},
        {ParentMenu::Language, QT_TRANSLATE_NOOP("ParentMenu", "语言（Language）……")},
};

}

ParentMenu::ParentMenu(const QString &liveKeys, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Tolvani——家长菜单"));
    setWindowIcon(Look::programIcon());
    setFont(Look::songFont(14.25));
    auto *layout = new QGridLayout(this);
    int index = 0;
    for (const Item &item : items) {
        auto *button = new QPushButton(tr(item.caption), this);
        // Without auto-default, Enter does not press whichever button has the focus.
        button->setAutoDefault(false);
        button->setMinimumHeight(44);
        connect(button, &QPushButton::clicked, this, [this, choice = item.choice] {
            m_choice = choice;
            // Back closes the dialog with reject and every other choice with accept, so exec's
            // result alone tells whether a parent chose something.
            choice == Back ? reject() : accept();
        });
        // Indices 0 to 4 go to rows 0 to 4 of column 0; index 5 (Backup) goes to row 0 of column
        // 1, and index 10 (Language) to row 5 of column 1.
        const bool left = index < firstColumn;
        layout->addWidget(button, left ? index : index - firstColumn, left ? 0 : 1);
        m_buttons << button;
        ++index;
    }
    m_liveKeys = new QLabel(liveKeys, this);
    m_liveKeys->setWordWrap(true);
    m_liveKeys->setFont(Look::songFont(10.5));
    m_liveKeys->setFixedWidth(400);
    // The row is 11 − 5 = 6, just below the longer right column (rows 0 to 5).
    layout->addWidget(m_liveKeys, int(std::size(items)) - firstColumn, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QPushButton *ParentMenu::button(Choice choice) const
{
    // The button's index in m_buttons is its line in items; nullptr only for a choice that has no
    // line.
    for (int i = 0; i < int(std::size(items)); ++i) {
        if (items[i].choice == choice)
            return m_buttons.at(i);
    }
    return nullptr;
}
