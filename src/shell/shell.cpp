#include "shell/shell.h"
#include "audio/sdlaudioengine.h"
#include "cards/form1.h"
#include "childmode/childmodescreen.h"
#include "data/datafolder.h"
#include "data/settingsfile.h"
#include "data/wavefile.h"
#include "family/childwindows.h"
#include "family/progresswindow.h"
#include "game/listeninggamewindow.h"
#include "maintenance/form3.h"
#include "pinyin/form5.h"
#include "pinyin/pinyinboard.h"
#include "tracing/tracinggamewindow.h"
#include "widgets/messages.h"
#include "widgets/pronunciationwindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QThreadPool>

using namespace Qt::StringLiterals;

Shell::Shell(QStringList list, Family::Children children, int lastChild, bool childMode)
    : m_list(std::move(list))
    , m_children(std::move(children))
    , m_lastChild(lastChild)
    , m_childMode(childMode)
    , m_actions(m_list)
{
    // A restore replaced the family's data: the list and the children as they now are.
    connect(&m_actions, &ParentActions::restored, this, [this](const QStringList &restored) {
        m_list = restored;
        m_children = Family::settle(QDateTime::currentDateTime()).children;
        m_lastChild = m_children.first().number;
        showList();
    });
    // A lesson pack appended characters to the list.
    connect(&m_actions, &ParentActions::imported, this, [this](const QStringList &added) {
        m_list += added;
        showList();
    });
}

Shell::~Shell() = default;

void Shell::showList()
{
    if (m_board)
        m_board->Init_Me(m_list);
}

void Shell::askChildMode(QWidget *over)
{
    if (const QString error = SettingsFile::setChildMode(true); !error.isEmpty()) {
        Messages::tell(over, u"Tolvani"_s, error);
        return;
    }
    m_childModeAsked = true;
    Messages::tell(over, u"Tolvani"_s,
                   QCoreApplication::translate("Main",
                                               "孩子模式已经打开：关上这个窗口，卡片就会铺满屏幕。"
                                               "以后每次打开 Tolvani 都是孩子模式；"
                                               "家长按住右上角的圆圈三秒，才能把它关掉。"));
}

void Shell::openProgress(QWidget *over)
{
    m_lastChild = openProgress(over, m_lastChild, {}, childModeOffered());
}

int Shell::openProgress(QWidget *over, int child, const QString &problem, bool offerChildMode)
{
    ProgressWindow view(m_list, m_children, child, over, problem);
    view.offerChildMode(offerChildMode);
    connect(&view, &ProgressWindow::childModeRequested, &view, [this, &view] {
        askChildMode(&view);
        view.offerChildMode(false);
    });
    connect(&view, &ProgressWindow::childrenChanged, this,
            [this](const Family::Children &changed) { m_children = changed; });
    view.exec();
    return view.child();
}

void Shell::openMaintenance(QWidget *over)
{
    if (!DataFolder::readOnlyReason().isEmpty()) {
        Messages::tell(nullptr, u"Tolvani"_s, DataFolder::readOnlyReason());
        return;
    }
    Form3 window(m_list, over);
    serve(window);
    window.exec();
    // Child mode turned on here: the board goes into the child's screen.
    if (m_childModeAsked && !m_childMode && m_board)
        m_board->done(QDialog::Accepted);
}

void Shell::serve(Form3 &window)
{
    connect(&window, &Form3::listSaved, this, [this](const QStringList &saved) {
        m_list = saved;
        showList();
    });
    // The parent's view without a round played, over the maintenance window.
    connect(&window, &Form3::progressRequested, &window, [this, &window] { openProgress(&window); });
    m_actions.serve(window);
    window.childModeAction()->setVisible(childModeOffered());
    connect(&window, &Form3::childModeRequested, &window, [this, &window] {
        askChildMode(&window);
        window.childModeAction()->setVisible(false);
    });
}

void Shell::serve(ChildModeScreen &screen)
{
    connect(&screen, &ChildModeScreen::maintenanceRequested, this, [this] { openMaintenance(m_board); });
    m_actions.serve(screen);
    connect(&screen, &ChildModeScreen::progressRequested, this, [this] { openProgress(m_board); });
}

int Shell::playGame(QWidget *over)
{
    if (ListeningGame::recordedOf(m_list).size() < ListeningGame::MinimumCharacters) {
        Messages::tell(over, ListeningGameWindow::caption(), ListeningGameWindow::tooFewMessage());
        return 0;
    }
    int child = m_children.isEmpty() ? 1 : m_children.first().number;
    if (m_children.size() > 1) {
        ChildPickerWindow picker(m_children, over);
        if (picker.exec() != QDialog::Accepted)
            return 0;
        child = picker.chosen();
    }
    std::optional<Family::Child> player;
    for (const Family::Child &c : std::as_const(m_children)) {
        if (c.number == child)
            player = c;
    }
    ListeningGame game(m_list, Family::memoryPath(child), Family::historyPath(child), &QDateTime::currentDateTime,
                       QRandomGenerator::global());
    ListeningGameWindow window(game, over, player);
    if (m_children.size() > 1)
        window.chosenJustNow();
    serve(window, child);
    window.exec();
    m_lastChild = child;
    return child;
}

void Shell::serve(ListeningGameWindow &window, int player)
{
    // The parent's view from the end screen: on the child who plays, with what went wrong with its
    // memory; child mode is not offered to a child.
    connect(&window, &ListeningGameWindow::progressRequested, this,
            [this, &window, player] { openProgress(&window, player, window.game().memoryProblem(), false); });
}

void Shell::run()
{
    Form1 board(m_list);
    m_board = &board;
    connect(&board, &Form1::pinyinRequested, &board, [&board] {
        Form5 window(&board);
        window.exec();
    });
    connect(&board, &Form1::maintenanceRequested, &board, [this, &board] { openMaintenance(&board); });
    connect(&board, &Form1::gameRequested, &board, [this, &board] { playGame(&board); });
    // The shared libraries for sound are opened at their first use; once the board is up, they are
    // opened in the background, so that the first card clicked does not wait for them either.
    connect(
            &board, &Form1::pagePainted, &board,
            [] {
                QThreadPool::globalInstance()->start([] {
                    WaveFile::openLibrary();
                    SdlAudioEngine::openLibrary();
                });
            },
            Qt::SingleShotConnection);

    for (;;) {
        if (m_childMode) {
            ChildModeScreen screen(&board);
            // The child's windows, drawn as pages of the child's screen.
            screen.setPageKinds({&PronunciationWindow::staticMetaObject, &Form5::staticMetaObject,
                                 &PinyinBoard::staticMetaObject, &ChildPickerWindow::staticMetaObject,
                                 &ListeningGameWindow::staticMetaObject, &TracingGameWindow::staticMetaObject});
            serve(screen);
            screen.showOnEveryScreen();
            if (screen.run() == ParentMenu::Quit)
                return;
            // Child mode turned off: the board goes on as a window of its own.
            screen.releaseBoard();
            m_childMode = m_childModeAsked = false;
        }
        board.exec();
        if (!m_childModeAsked)
            return;
        m_childMode = true; // turned on in a parent's window: the board goes into the child's screen
    }
}
