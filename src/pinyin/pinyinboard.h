#pragma once
#include "widgets/fixedwindow.h"
#include <QList>
#include <QString>

class QButtonGroup;
class QPushButton;

// One board of pinyin buttons. A click shows the caption large in Form9, which plays the
// prepared recording of that initial or final three times. The initials and the finals
// board differ only by the table they are built from.
class PinyinBoard : public FixedWindow
{
    Q_OBJECT
public:
    struct Button
    {
        const char16_t *caption;
        int column; // 1-based, as the board is drawn
        int row;    // 1-based
    };

    struct Table
    {
        const char16_t *caption;
        int left, top, width, height;              // client area, twips
        QList<int> columnLefts;                    // twips
        QList<int> rowTops;                        // twips
        int buttonWidth, buttonHeight;             // twips
        qreal fontSize;                            // points, "宋体"
        QList<Button> buttons;                     // in index order
        QList<int> tabOrder;                       // indexes; the first takes the focus on opening
        int cancelIndex;                           // the button Esc clicks, or -1: Esc does nothing
        QString (*soundFile)(const QString &text); // the prepared recording of a trimmed caption
    };

    // The board's buttons, in the table's index order.
    QPushButton *Command1(int index) const;

protected:
    PinyinBoard(const Table &table, QWidget *parent);
    void cancelKey() override;

private:
    void Command1_Click(int index);

    const Table &table;
    QButtonGroup *m_commands = nullptr;
};
