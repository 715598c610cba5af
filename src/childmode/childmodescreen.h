#pragma once
#include "childmode/parentgate.h"
#include "childmode/parentmenu.h"

#include <QEventLoop>
#include <QList>
#include <QPointer>
#include <QWidget>

class FixedWindow;
class Form1;
class HoldCorner;
class QAbstractButton;

// Child mode's screen: a frameless backdrop over the whole of every screen, with the card board
// centred on the first. The child's windows (the pages) are drawn inside it, each centred on a
// sheet of its own over the one before, so that no window manager decorates, moves or hides them;
// a home button in the top left corner closes every page and shows the board again. The
// parent's windows stay windows of their own, placed on the screen. The child cannot leave: the
// board's 退出 and 系统维护 and the marked corner lead to the parent's gate, closing the board or
// the backdrop by any other route is refused, and on X11 the keyboard is grabbed, so the
// desktop's own keys (Alt+Tab, Alt+F4, Super) reach the program as ordinary keys and do nothing;
// the keys a page works itself (Esc, Enter, Space, Tab, the arrows) are handed to the page on top.
class ChildModeScreen : public QWidget
{
    Q_OBJECT
public:
    // The factor at which the board fills most of a screen of this size (never below 1), for
    // Qt's device-independent scaling: every window is then drawn at that size, crisp.
    static qreal scaleFor(const QSize &screen);

    // Takes the board in; give it back with releaseBoard().
    explicit ChildModeScreen(Form1 *board, ParentGate::Clock clock = {}, int holdMilliseconds = 3000,
                             int idleMilliseconds = ParentGateDialog::IdleMilliseconds);
    ~ChildModeScreen() override;

    // Covers every screen and grabs the keyboard where the platform allows.
    void showOnEveryScreen();
    // Runs until the parent leaves through the gate: Quit or ChildModeOff.
    ParentMenu::Choice run();
    // The board back as a window of its own, as it was made.
    void releaseBoard();

    HoldCorner *corner() const { return m_corner; }
    bool keyboardGrabbed() const { return m_grabbed; }
    // Which of the desktop's keys still work while the child plays, for the parent's menu.
    QString liveKeys() const;

    // The gate, then the parent's menu and what the parent chose there.
    void openGate(ParentGateDialog::Start start);

    // The kinds of window drawn as pages inside the screen; any other window is the parent's.
    void setPageKinds(const QList<const QMetaObject *> &kinds);
    // The page on top, or null while the board shows.
    QWidget *currentPage() const;
    QAbstractButton *homeButton() const { return m_home; }
    // Every page closed, the innermost first: the board shows again.
    void goHome();

signals:
    // The parent chose these in the parent's menu; the shell does them, with the list it owns.
    void maintenanceRequested();
    void progressRequested();
    void backupRequested();
    void restoreRequested();
    void exportPackRequested();
    void importPackRequested();
    void printCardsRequested();
    void languageRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void grabKeys();
    void releaseKeys();
    void leave(ParentMenu::Choice choice);
    void present(FixedWindow *window);
    void adopt(FixedWindow *window);
    void dropPage(QWidget *window);
    void placeParentWindow(QWidget *window);
    void frame(QWidget *window, const QRect &inside);
    void dropFrame(QWidget *window);
    void keepOnTop();
    void showTitle();
    void passToPage(QKeyEvent *event);
    void updateGrab();
    bool parentWindowOpen() const;

    struct Page
    {
        QPointer<QWidget> sheet;
        QPointer<QWidget> window;
        QPointer<QWidget> owner; // the window's own parent, given back when it closes
        Qt::WindowFlags flags;
        QPoint place;
    };

    Form1 *m_board;
    QList<QWidget *> m_parentButtons; // 系统维护 and 退出
    Qt::WindowFlags m_boardFlags;
    QPoint m_boardPlace;
    ParentGate m_gate;
    int m_holdMilliseconds;
    int m_idleMilliseconds;
    HoldCorner *m_corner = nullptr;
    QAbstractButton *m_home = nullptr;
    QList<const QMetaObject *> m_pageKinds;
    QList<Page> m_pages;
    QList<Page> m_frames; // the parent's windows too large for the screen, each in a scrolling frame
    QList<QPointer<QWidget>> m_otherScreens;
    QEventLoop m_loop;
    bool m_leaving = false;
    bool m_grabbed = false;
    bool m_grabWorks = false;  // the last grab took the keyboard
    bool m_passingKey = false; // a grabbed key handed to the page on top
    ParentMenu::Choice m_choice = ParentMenu::Quit;
};
