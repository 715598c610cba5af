#include "childmode/childmodescreen.h"
#include "cards/form1.h"
#include "childmode/holdcorner.h"
#include "data/settingsfile.h"
#include "widgets/fixedwindow.h"
#include "widgets/look.h"
#include "widgets/messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QColor backdropColour{16, 64, 32};

QWidget *plainBackdrop(QScreen *screen)
{
    auto *backdrop = new QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    backdrop->setAttribute(Qt::WA_DeleteOnClose, false);
    backdrop->setAutoFillBackground(true);
    QPalette colours = backdrop->palette();
    colours.setColor(QPalette::Window, backdropColour);
    backdrop->setPalette(colours);
    backdrop->setGeometry(screen->geometry());
    return backdrop;
}

// The keys that work a focused button.
bool pressesButton(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Select || key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The keys a child's page works itself: Esc (the initials board's "ch"), Enter and Space on the
// focused button, Tab and the arrows between its buttons; with no modifier but Shift, so that
// Alt+F4 and the desktop's other keys never reach a page.
bool pageKey(const QKeyEvent *key)
{
    if (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    switch (key->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: return true;
    default: return pressesButton(key->key());
    }
}

// The home button's picture: a white house with a red roof, no text.
QIcon housePicture()
{
    QPixmap picture(128, 128);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 40, 20), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(250, 245, 230));
    painter.drawRect(QRectF(26, 58, 76, 58));
    QPainterPath roof;
    roof.moveTo(12, 62);
    roof.lineTo(64, 14);
    roof.lineTo(116, 62);
    roof.closeSubpath();
    painter.setBrush(QColor(210, 50, 40));
    painter.drawPath(roof);
    painter.setBrush(QColor(150, 90, 40));
    painter.drawRect(QRectF(54, 80, 22, 36));
    return QIcon(picture);
}

constexpr int titleBar = 32; // room kept above a parent's window for a window manager's title
constexpr int homeSize = 80; // the button, at the child scale; its picture is 64 px

// The board's size in pixels at scale 1.
QSize boardSize()
{
    return Look::twipsRect(0, 0, 11130, 7545).size();
}

}

qreal ChildModeScreen::scaleFor(const QSize &screen)
{
    // The board as large as it goes with the parent's corner (80 px and a margin, at the same
    // scale) beside it on a wide screen or above it on a tall one, so the two never overlap.
    const QSize board = boardSize();
    constexpr int corner = 88;
    const qreal beside
            = std::min(0.9 * screen.height() / board.height(), 0.97 * screen.width() / (board.width() + 2 * corner));
    const qreal above
            = std::min(0.97 * screen.height() / (board.height() + 2 * corner), 0.95 * screen.width() / board.width());
    return std::max<qreal>(1, std::floor(std::max(beside, above) * 20) / 20);
}

ChildModeScreen::ChildModeScreen(Form1 *board, ParentGate::Clock clock, int holdMilliseconds, int idleMilliseconds)
    : QWidget(nullptr, Qt::FramelessWindowHint)
    , m_board(board)
    , m_boardFlags(board->windowFlags())
    , m_boardPlace(board->pos())
    , m_gate(std::move(clock))
    , m_holdMilliseconds(holdMilliseconds)
    , m_idleMilliseconds(idleMilliseconds)
{
    setWindowTitle(u"Tolvani"_s);
    setWindowIcon(Look::programIcon());
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, backdropColour);
    setPalette(colours);

    m_board->setParent(this, Qt::Widget);
    m_board->setChildMode(true);
    // Its own grey, as a window has it, not the backdrop's colour.
    QPalette boardColours = m_board->palette();
    boardColours.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    m_board->setPalette(boardColours);
    m_board->setAutoFillBackground(true);
    m_board->installEventFilter(this);
    // The parent's buttons lead to the gate instead of working the board (see eventFilter).
    for (int command : {Form1::Maintenance, Form1::Quit}) {
        m_parentButtons << m_board->Command1(command);
        m_parentButtons.last()->installEventFilter(this);
    }

    m_corner = new HoldCorner(this, holdMilliseconds);
    m_corner->resize(m_corner->sizeHint());
    connect(m_corner, &HoldCorner::held, this, [this] { openGate(ParentGateDialog::Start::Sum); });

    auto *home = new QToolButton(this);
    home->setIcon(housePicture());
    home->setIconSize({64, 64});
    home->setFixedSize(homeSize, homeSize);
    home->setFocusPolicy(Qt::NoFocus);
    home->setAccessibleName(tr("回到卡片"));
    m_home = home;
    connect(m_home, &QAbstractButton::clicked, this, &ChildModeScreen::goHome);

    FixedWindow::setPresenter([this](FixedWindow *window) { present(window); });
    qApp->installEventFilter(this);
}

ChildModeScreen::~ChildModeScreen()
{
    qApp->removeEventFilter(this);
    FixedWindow::setPresenter({});
    // Pages still open go back to their owners before the sheets go.
    for (const Page &page : std::as_const(m_pages)) {
        if (page.window)
            page.window->setParent(page.owner, page.flags);
    }
    for (const Page &frame : std::as_const(m_frames)) {
        if (frame.window) {
            static_cast<QScrollArea *>(frame.sheet.data())->takeWidget();
            frame.window->setParent(frame.owner, frame.flags);
        }
        delete frame.sheet;
    }
    releaseKeys();
    qDeleteAll(m_otherScreens);
    if (m_board && m_board->parent() == this)
        releaseBoard();
}

void ChildModeScreen::releaseBoard()
{
    m_board->removeEventFilter(this);
    m_board->setChildMode(false);
    m_board->setParent(nullptr, m_boardFlags);
    m_board->move(m_boardPlace);
    for (QWidget *button : std::as_const(m_parentButtons))
        button->removeEventFilter(this); // they work the board's way again
}

void ChildModeScreen::showOnEveryScreen()
{
    const QList<QScreen *> screens = QApplication::screens();
    QScreen *first = QApplication::primaryScreen();
    for (QScreen *screen : screens) {
        if (screen == first)
            continue;
        QWidget *backdrop = plainBackdrop(screen);
        backdrop->showFullScreen();
        m_otherScreens << backdrop;
    }
    setGeometry(first->geometry());
    showFullScreen();
    m_board->show();
    raise();
    activateWindow();
    grabKeys();
}

ParentMenu::Choice ChildModeScreen::run()
{
    m_loop.exec();
    return m_choice;
}

void ChildModeScreen::grabKeys()
{
    // Only X11 lets a program take the whole keyboard; the grab needs the window on screen.
    if (QApplication::platformName() != u"xcb"_s || !isVisible())
        return;
    grabKeyboard();
    m_grabbed = QWidget::keyboardGrabber() == this;
    m_grabWorks = m_grabbed;
}

void ChildModeScreen::releaseKeys()
{
    if (m_grabbed)
        releaseKeyboard();
    m_grabbed = false;
}

QString ChildModeScreen::liveKeys() const
{
    if (m_grabWorks)
        return tr("键盘已锁定：Alt+Tab、Alt+F4、Super 键在孩子模式里不起作用。"
                  "切换控制台（Ctrl+Alt+F1 到 F7）和电源键仍然有效。");
    return tr("这个桌面不让程序锁定键盘：Alt+Tab、Alt+F4、Super 键等系统按键仍然有效，"
              "孩子按到它们时可能离开 Tolvani。想完全锁定，请在登录时选择“Tolvani 孩子模式”会话。");
}

void ChildModeScreen::openGate(ParentGateDialog::Start start)
{
    // The parent's turn: the parent types (characters, answers) in these windows.
    releaseKeys();
    const auto regrab = qScopeGuard(
            [this] { QMetaObject::invokeMethod(this, &ChildModeScreen::updateGrab, Qt::QueuedConnection); });
    {
        ParentGateDialog gate(m_gate, start, this, m_holdMilliseconds, m_idleMilliseconds);
        // The hold page is the child's to meet: no title bar a window manager would let it drag by.
        gate.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        if (gate.exec() != QDialog::Accepted)
            return;
    }
    ParentMenu menu(liveKeys(), this);
    menu.exec();
    switch (menu.choice()) {
    case ParentMenu::Back: return;
    case ParentMenu::Maintenance: emit maintenanceRequested(); return;
    case ParentMenu::Progress: emit progressRequested(); return;
    case ParentMenu::Quit: leave(ParentMenu::Quit); return;
    case ParentMenu::ChildModeOff:
        if (const QString error = SettingsFile::setChildMode(false); !error.isEmpty()) {
            Messages::tell(this, u"Tolvani"_s, error);
            return;
        }
        leave(ParentMenu::ChildModeOff);
        return;
    case ParentMenu::Backup: emit backupRequested(); return;
    case ParentMenu::Restore: emit restoreRequested(); return;
    case ParentMenu::ExportPack: emit exportPackRequested(); return;
    case ParentMenu::ImportPack: emit importPackRequested(); return;
    case ParentMenu::PrintCards: emit printCardsRequested(); return;
    case ParentMenu::Language: emit languageRequested(); return;
    }
}

void ChildModeScreen::leave(ParentMenu::Choice choice)
{
    m_leaving = true;
    m_choice = choice;
    releaseKeys();
    hide();
    for (QWidget *backdrop : std::as_const(m_otherScreens))
        backdrop->hide();
    m_loop.exit();
}

void ChildModeScreen::closeEvent(QCloseEvent *event)
{
    // Alt+F4 or a window manager's close: only the parent leaves, through the gate.
    if (!m_leaving)
        event->ignore();
}

void ChildModeScreen::keyPressEvent(QKeyEvent *event)
{
    passToPage(event);
    event->accept(); // the grabbed keyboard's keys end here, whatever they are
}

void ChildModeScreen::keyReleaseEvent(QKeyEvent *event)
{
    passToPage(event); // Space clicks a button as it is let go
    event->accept();
}

void ChildModeScreen::passToPage(QKeyEvent *event)
{
    // Only what the grab took: without it the keys reach the page's focus first, and what the
    // page leaves comes up here; a key handed on and left by the page comes back up here too.
    QWidget *page = currentPage();
    if (!page || m_passingKey || QWidget::keyboardGrabber() != this || !pageKey(event))
        return;
    QWidget *focus = QApplication::focusWidget();
    if (!focus || (focus != page && !page->isAncestorOf(focus)))
        focus = page;
    m_passingKey = true;
    const auto passed = qScopeGuard([this] { m_passingKey = false; });
    QKeyEvent key(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                  ushort(event->count()));
    QCoreApplication::sendEvent(focus, &key);
}

void ChildModeScreen::resizeEvent(QResizeEvent *)
{
    m_board->move((width() - m_board->width()) / 2, (height() - m_board->height()) / 2);
    for (const Page &page : std::as_const(m_pages)) {
        if (!page.sheet || !page.window)
            continue;
        page.sheet->setGeometry(rect());
        page.window->move((width() - page.window->width()) / 2, (height() - page.window->height()) / 2);
    }
    m_corner->move(width() - m_corner->width() - 8, 8);
    m_home->move(8, 8);
}

void ChildModeScreen::setPageKinds(const QList<const QMetaObject *> &kinds)
{
    m_pageKinds = kinds;
}

QWidget *ChildModeScreen::currentPage() const
{
    for (auto page = m_pages.crbegin(); page != m_pages.crend(); ++page) {
        if (page->window)
            return page->window;
    }
    return nullptr;
}

void ChildModeScreen::present(FixedWindow *window)
{
    if (m_leaving)
        return;
    const bool page = std::any_of(m_pageKinds.cbegin(), m_pageKinds.cend(),
                                  [window](const QMetaObject *kind) { return window->metaObject()->inherits(kind); });
    if (page)
        adopt(window);
    else if (window->isWindow())
        placeParentWindow(window);
}

void ChildModeScreen::adopt(FixedWindow *window)
{
    if (window->parentWidget() && window->parentWidget()->parentWidget() == this && !window->isWindow())
        return; // already a page
    auto *sheet = new QWidget(this);
    sheet->setAutoFillBackground(true);
    sheet->setGeometry(rect());
    m_pages.append({sheet, window, window->parentWidget(), window->windowFlags(), window->pos()});
    const QPointer<QWidget> focus = window->focusWidget(); // its first button, as it opens
    window->setParent(sheet, Qt::Widget);
    QPalette colours = window->palette();
    colours.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    window->setPalette(colours);
    window->setAutoFillBackground(true);
    window->move((width() - window->width()) / 2, (height() - window->height()) / 2);
    window->installEventFilter(this);
    sheet->show();
    if (focus && window->isAncestorOf(focus))
        focus->setFocus();
    keepOnTop();
    showTitle();
}

void ChildModeScreen::showTitle()
{
    // The screen carries the caption of what it shows, for task lists and screen readers.
    const QWidget *page = currentPage();
    setWindowTitle(page ? page->windowTitle() : m_board->windowTitle());
}

void ChildModeScreen::dropPage(QWidget *window)
{
    for (qsizetype i = m_pages.size() - 1; i >= 0; --i) {
        Page page = m_pages.at(i);
        if (page.window && page.window != window)
            continue;
        if (page.window && page.window->isVisible())
            continue; // shown again meanwhile
        m_pages.removeAt(i);
        if (page.window) {
            page.window->removeEventFilter(this);
            page.window->setParent(page.owner, page.flags);
            page.window->move(page.place);
        }
        delete page.sheet;
    }
    showTitle();
}

void ChildModeScreen::goHome()
{
    // Innermost first: each window's own ending runs (a pronunciation stops, a round ends
    // without the question asked); the loops of the windows under it end as they unwind.
    for (auto page = m_pages.crbegin(); page != m_pages.crend(); ++page) {
        if (auto *dialog = qobject_cast<QDialog *>(page->window.data()); dialog && dialog->isVisible())
            dialog->done(QDialog::Rejected);
    }
    // A window that opened another as its own closed: that one goes too.
    if (currentPage())
        QMetaObject::invokeMethod(this, &ChildModeScreen::goHome, Qt::QueuedConnection);
}

void ChildModeScreen::keepOnTop()
{
    m_home->raise();
    m_corner->raise();
}

void ChildModeScreen::placeParentWindow(QWidget *window)
{
    // Wholly on the screen the child plays on, centred, below a window manager's title bar.
    const QRect room = screen() ? screen()->availableGeometry() : QApplication::primaryScreen()->availableGeometry();
    const QRect inside = room.adjusted(0, titleBar, 0, 0);
    QRect place = window->geometry();
    if (place.width() > inside.width() || place.height() > inside.height()) {
        // Drawn at the child scale, it would run off the screen: it scrolls in a frame that fits.
        frame(window, inside);
        return;
    }
    place.moveCenter(inside.center());
    window->move(place.topLeft());
}

void ChildModeScreen::frame(QWidget *window, const QRect &inside)
{
    auto *frame = new QScrollArea(this); // a window over the child's screen, kept above it
    frame->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    frame->setWindowTitle(window->windowTitle());
    frame->setWindowIcon(window->windowIcon());
    frame->setWindowModality(Qt::ApplicationModal);
    m_frames.append({frame, window, window->parentWidget(), window->windowFlags(), window->pos()});
    frame->setWidget(window);
    window->installEventFilter(this);
    frame->installEventFilter(this);
    const int edges = 2 * frame->frameWidth();
    QRect place({}, (window->size() + QSize(edges, edges)).boundedTo(inside.size()));
    place.moveCenter(inside.center());
    frame->setGeometry(place);
    frame->show();
}

void ChildModeScreen::dropFrame(QWidget *window)
{
    for (qsizetype i = m_frames.size() - 1; i >= 0; --i) {
        const Page frame = m_frames.at(i);
        if ((frame.window && frame.window != window) || (frame.window && frame.window->isVisible()))
            continue;
        m_frames.removeAt(i);
        if (frame.window) {
            static_cast<QScrollArea *>(frame.sheet.data())->takeWidget();
            frame.window->removeEventFilter(this);
            frame.window->setParent(frame.owner, frame.flags);
            frame.window->move(frame.place);
        }
        delete frame.sheet;
    }
}

bool ChildModeScreen::parentWindowOpen() const
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [this](QWidget *window) {
        const Qt::WindowType type = window->windowType();
        // A message a child's page shows (找一找 with too few recordings) keeps the keys locked.
        return window != this && window->isVisible() && (type == Qt::Window || type == Qt::Dialog)
                && !m_otherScreens.contains(window) && !qobject_cast<QMessageBox *>(window);
    });
}

void ChildModeScreen::updateGrab()
{
    // The parent types in the parent's windows; the child's keys end at the screen.
    if (m_leaving || !isVisible())
        return;
    if (parentWindowOpen())
        releaseKeys();
    else if (!m_grabbed)
        grabKeys();
}

bool ChildModeScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->isWindow())
            QMetaObject::invokeMethod(this, &ChildModeScreen::updateGrab, Qt::QueuedConnection);
        const auto holds = [widget](const Page &page) { return page.window == widget; };
        if (event->type() == QEvent::Hide && widget && std::any_of(m_pages.cbegin(), m_pages.cend(), holds))
            QMetaObject::invokeMethod(
                    this, [this, page = QPointer<QWidget>(widget)] { dropPage(page); }, Qt::QueuedConnection);
        if (event->type() == QEvent::Hide && widget && std::any_of(m_frames.cbegin(), m_frames.cend(), holds))
            QMetaObject::invokeMethod(
                    this, [this, window = QPointer<QWidget>(widget)] { dropFrame(window); }, Qt::QueuedConnection);
    }
    // A frame's close box closes the window in it.
    if (event->type() == QEvent::Close) {
        for (const Page &frame : std::as_const(m_frames)) {
            if (frame.sheet != watched)
                continue;
            if (auto *dialog = qobject_cast<QDialog *>(frame.window.data()))
                dialog->reject();
            event->ignore();
            return true;
        }
    }
    // 系统维护 and 退出 never see a press: a click or Space on them opens the gate.
    if (m_parentButtons.contains(watched)) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: return true;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
                && static_cast<QWidget *>(watched)->rect().contains(
                        static_cast<QMouseEvent *>(event)->position().toPoint()))
                QMetaObject::invokeMethod(
                        this, [this] { openGate(ParentGateDialog::Start::Hold); }, Qt::QueuedConnection);
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (!pressesButton(key->key()))
                break; // Tab and the arrows still move on
            if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat())
                QMetaObject::invokeMethod(
                        this, [this] { openGate(ParentGateDialog::Start::Hold); }, Qt::QueuedConnection);
            return true;
        }
        default: break;
        }
    }
    // The board stays: 退出 leads to the gate, and any other way of closing it is refused.
    if (watched == m_board && event->type() == QEvent::Close && !m_leaving) {
        event->ignore();
        return true;
    }
    if (watched == m_board && event->type() == QEvent::Hide && !m_leaving)
        QMetaObject::invokeMethod(m_board, &QWidget::show, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}
