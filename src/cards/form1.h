#pragma once
#include "widgets/fixedwindow.h"
#include "widgets/songlabel.h"

#include <QList>
#include <QStringList>
#include <QTimer>
#include <array>
#include <utility>

class QLabel;
class QPushButton;
class QButtonGroup;

// The card board: the main window with fifteen character cards a page.
class Form1 : public FixedWindow
{
    Q_OBJECT
public:
    static constexpr int PageSize = 15;
    static constexpr int MaxCharacters = 32753;
    // Command1's buttons by index.
    enum Command { First = 0, Last = 1, Previous = 2, Next = 3, Maintenance = 4, Help = 5, Quit = 6 };

    // The board over the saved list; whoever opens it has read the list file.
    explicit Form1(const QStringList &characters, QWidget *parent = nullptr);

    // Takes the list (after a save) and shows page 1 (page 0 for an empty list).
    void Init_Me(const QStringList &characters);

    // Index (0 to 14) of the card clicked last.
    qint16 IndIi1 = 0;

    QLabel *Label1(int index) const { return m_cards.at(index); }
    QPushButton *Command1(int index) const;
    QPushButton *Command2() const { return m_pinyin; }
    QLabel *Label2() const { return m_indicator; }
    // "找一找": the listening game, last in the tab order.
    QPushButton *gameButton() const { return m_game; }

    qint16 CharCount() const { return m_charCount; }
    qint16 CurPage() const { return m_curPage; }
    qint16 PageCount() const { return m_pageCount; }

    // In child mode a card's pronunciation page also says the character's word in the parent's
    // voice, when there is one; the child's screen turns it on while it holds the board.
    void setChildMode(bool on) { m_childMode = on; }
    bool childMode() const { return m_childMode; }

    // The text of the help box.
    static QString helpText();

    // From a page turn until the characters of the pages before and after it have been drawn
    // ahead, which starts once the page has been painted.
    bool isDrawingAhead() const { return m_drawAhead.isActive() || (m_pageToBePainted && !m_ahead.isEmpty()); }

signals:
    // The pinyin lessons, the maintenance window and the listening game live in other parts of
    // the program; whoever builds the board connects these to a modal show of those windows.
    void pinyinRequested();
    void maintenanceRequested();
    void gameRequested();
    // A page has been painted, after it was shown or turned to.
    void pagePainted();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ShowPage();
    void command1Clicked(int index);
    void cardClicked(int index);
    void showHelp();
    void cardPainted();
    void drawNextCharacterAhead();

    QStringList m_chars; // Chars(1) .. Chars(CharCount) are m_chars[0] .. m_chars[CharCount - 1]
    qint16 m_charCount = 0;
    qint16 m_curPage = 0;
    qint16 m_pageCount = 0;

    std::array<SongLabel *, PageSize> m_cards{};
    // Once a page has been painted, the characters of its neighbours are drawn ahead in idle
    // time, one at each tick, so that turning to either only copies them; as card and text.
    bool m_pageToBePainted = false;
    QList<std::pair<int, QString>> m_ahead;
    QTimer m_drawAhead;
    bool m_childMode = false;
    QButtonGroup *m_commands = nullptr;
    QPushButton *m_pinyin = nullptr;
    QLabel *m_indicator = nullptr;
    QPushButton *m_game = nullptr;
};
