#include "shell/module1.h"
#include "audio/sdlaudioengine.h"
#include "backup/pack.h"
#include "backup/restore.h"
#include "cards/form1.h"
#include "childmode/childmodescreen.h"
#include "data/datafolder.h"
#include "data/family.h"
#include "data/listfile.h"
#include "data/programdirectory.h"
#include "data/settingsfile.h"
#include "data/soundlibrary.h"
#include "data/wavefile.h"
#include "game/childwindows.h"
#include "game/listeninggamewindow.h"
#include "game/progresswindow.h"
#include "maintenance/form3.h"
#include "pinyin/form5.h"
#include "pinyin/pinyinboard.h"
#include "shell/fatal.h"
#include "shell/frmsplash.h"
#include "shell/parentactions.h"
#include "shell/singlecopy.h"
#include "tracing/tracinggamewindow.h"
#include "widgets/messages.h"
#include "widgets/pronunciationwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QThreadPool>

using namespace Qt::StringLiterals;

namespace {

void tell(const QString &text)
{
    Messages::tell(nullptr, u"Tolvani"_s, text);
}

QString ageText(const QDateTime &since)
{
    const qint64 minutes = std::max<qint64>(0, since.secsTo(QDateTime::currentDateTime()) / 60);
    if (minutes < 60)
        return QCoreApplication::translate("Main", "%1 分钟前").arg(minutes);
    if (minutes < 48 * 60)
        return QCoreApplication::translate("Main", "%1 小时前").arg(minutes / 60);
    return QCoreApplication::translate("Main", "%1 天前").arg(minutes / (24 * 60));
}

// Another computer's lock: the parent knows whether that copy still runs.
bool takeOverAsked(SingleCopy &copy)
{
    QMessageBox box(QMessageBox::Question, u"Tolvani"_s,
                    QCoreApplication::translate(
                            "Main",
                            "这个文件夹正在被另一台电脑“%1”上的 Tolvani 使用（%2打开）。\n"
                            "如果那台电脑上的 Tolvani 已经关掉了（比如 U 盘是在它运行时拔下来的），可以在这里接着用；"
                            "如果它还开着，两边都保存会丢掉对方加的字。")
                            .arg(copy.otherHost(), ageText(copy.lockedSince())),
                    QMessageBox::NoButton);
    QPushButton *takeOver = box.addButton(QCoreApplication::translate("Main", "接着用"), QMessageBox::AcceptRole);
    box.addButton(QCoreApplication::translate("Main", "退出"), QMessageBox::RejectRole);
    box.exec();
    if (box.clickedButton() != takeOver)
        return false;
    if (!copy.takeOver()) {
        tell(QCoreApplication::translate("Main", "无法接管锁文件 %1。").arg(SingleCopy::lockPath()));
        return false;
    }
    return true;
}

QString readOnlyText(const QString &why)
{
    return why
            + QCoreApplication::translate(
                    "Main", "\n这次 Tolvani 只能看卡片、听声音：不能保存字表、录音或删除字，学习情况也不记录。");
}

}

void Main(const QStringList &arguments)
{
    // The lock is taken before anything is laid into the folder, so that two first starts do
    // not lay it at once.
    QDir().mkpath(ProgramDirectory::path());
    SingleCopy copy;
    switch (copy.state()) {
    case SingleCopy::State::Held: break;
    case SingleCopy::State::OtherCopyRuns:
        // In child mode the other copy covers the screen and a child may have started this one:
        // nothing is shown.
        if (!SettingsFile::childMode())
            tell(QCoreApplication::translate("Main", "Tolvani 已经打开了，请使用已经打开的窗口。"));
        return;
    case SingleCopy::State::OtherComputer:
        if (!takeOverAsked(copy))
            return;
        break;
    case SingleCopy::State::NoLock:
        // Without the lock another copy could write beside this one: this one writes nothing.
        DataFolder::setReadOnly(readOnlyText(copy.whyNoLock()));
        tell(DataFolder::readOnlyReason());
        break;
    }
    const auto writable = qScopeGuard([] { DataFolder::setReadOnly({}); });
    // A restore cut short by a kill: the old data goes back, or the new stays if it was whole,
    // before anything is laid into the folder or read from it; the parent is told which, once.
    if (DataFolder::readOnlyReason().isEmpty()) {
        if (const QString told = Restore::recover().message(); !told.isEmpty())
            tell(told);
        // A lesson pack's import cut short: finished when it was marked, else undone.
        if (const QString why = Pack::recover(); !why.isEmpty())
            tell(why);
    }
    if (const QString notReady = ProgramDirectory::prepare(); !notReady.isEmpty())
        Fatal::fail(nullptr, notReady);

    // The list is read once here; the windows are handed it and report what they saved.
    const ListFile::ReadResult read = ListFile::read(ListFile::path());
    QStringList list = read.characters;

    // Recordings a killed copy kept aside go back to their places; what a take left half-written
    // is set aside. A recording the list does not name stays where it is.
    if (read.ok() && DataFolder::readOnlyReason().isEmpty()) {
        if (const QString notice = SoundLibrary::settle(list, SoundLibrary::Settle::WithoutSave); !notice.isEmpty())
            tell(notice);
    }

    // The children, each with a memory; the first start of this version gives the one memory
    // there was to the first child.
    const Family::SettleResult family = Family::settle(QDateTime::currentDateTime());
    Family::Children children = family.children;
    int lastChild = children.first().number;

    {
        frmSplash splash;
        splash.exec();
    }
    if (!read.ok())
        Fatal::fail(nullptr, read.error);
    if (!family.notice.isEmpty())
        tell(family.notice);

    // Child mode, asked for now or remembered from before.
    if (arguments.contains(u"--child"_s)) {
        if (const QString error = SettingsFile::setChildMode(true); !error.isEmpty())
            tell(error);
    }
    bool childMode = arguments.contains(u"--child"_s) || SettingsFile::childMode();
    // Turned on from a parent's window: kept at once, and the child's screen comes when the
    // parent's windows have closed.
    bool childModeAsked = false;
    const auto askChildMode = [&](QWidget *window) {
        if (const QString error = SettingsFile::setChildMode(true); !error.isEmpty()) {
            Messages::tell(window, u"Tolvani"_s, error);
            return;
        }
        childModeAsked = true;
        Messages::tell(window, u"Tolvani"_s,
                       QCoreApplication::translate("Main",
                                                   "孩子模式已经打开：关上这个窗口，卡片就会铺满屏幕。"
                                                   "以后每次打开 Tolvani 都是孩子模式；"
                                                   "家长按住右上角的圆圈三秒，才能把它关掉。"));
    };

    Form1 board(list);
    const auto enterIfAsked = [&] {
        if (childModeAsked && !childMode)
            board.done(QDialog::Accepted);
    };
    QObject::connect(&board, &Form1::pinyinRequested, &board, [&board] {
        Form5 window(&board);
        window.exec();
    });
    // The parent's view of what the children have learned, over `parent`.
    const auto openProgress = [&](QWidget *parent) {
        ProgressWindow view(list, children, lastChild, parent);
        view.offerChildMode(!childMode && !childModeAsked);
        QObject::connect(&view, &ProgressWindow::childModeRequested, &view, [&] {
            askChildMode(&view);
            view.offerChildMode(false);
        });
        QObject::connect(&view, &ProgressWindow::childrenChanged, &view,
                         [&children](const Family::Children &changed) { children = changed; });
        view.exec();
        lastChild = view.child();
    };
    // The backup, the restore, lesson packs, the cards and the language, asked for in the
    // maintenance window or child mode's parent menu.
    ParentActions actions(list);
    // A restore replaced the family's data: the list and the children as they now are.
    QObject::connect(&actions, &ParentActions::restored, &board, [&](const QStringList &restored) {
        list = restored;
        children = Family::settle(QDateTime::currentDateTime()).children;
        lastChild = children.first().number;
        board.Init_Me(list);
    });
    // A lesson pack appended characters to the list.
    QObject::connect(&actions, &ParentActions::imported, &board, [&](const QStringList &added) {
        list += added;
        board.Init_Me(list);
    });
    const auto openMaintenance = [&] {
        if (!DataFolder::readOnlyReason().isEmpty()) {
            tell(DataFolder::readOnlyReason());
            return;
        }
        Form3 window(list, &board);
        QObject::connect(&window, &Form3::listSaved, &board, [&](const QStringList &saved) {
            list = saved;
            board.Init_Me(list);
        });
        // The parent's view without a round played, over the maintenance window.
        QObject::connect(&window, &Form3::progressRequested, &window, [&] { openProgress(&window); });
        actions.serve(window);
        window.childModeAction()->setVisible(!childMode && !childModeAsked);
        QObject::connect(&window, &Form3::childModeRequested, &window, [&] {
            askChildMode(&window);
            window.childModeAction()->setVisible(false);
        });
        window.exec();
        enterIfAsked();
    };
    QObject::connect(&board, &Form1::maintenanceRequested, &board, openMaintenance);
    QObject::connect(&board, &Form1::gameRequested, &board, [&] {
        if (const int played = ListeningGameWindow::play(list, children, &board))
            lastChild = played;
    });
    // The shared libraries for sound are opened at their first use; once the board is up, they are
    // opened in the background, so that the first card clicked does not wait for them either.
    QObject::connect(
            &board, &Form1::pagePainted, &board,
            [] {
                QThreadPool::globalInstance()->start([] {
                    WaveFile::openLibrary();
                    SdlAudioEngine::openLibrary();
                });
            },
            Qt::SingleShotConnection);

    for (;;) {
        if (childMode) {
            ChildModeScreen screen(&board);
            // The child's windows, drawn as pages of the child's screen.
            screen.setPageKinds({&PronunciationWindow::staticMetaObject, &Form5::staticMetaObject,
                                 &PinyinBoard::staticMetaObject, &ChildPickerWindow::staticMetaObject,
                                 &ListeningGameWindow::staticMetaObject, &TracingGameWindow::staticMetaObject});
            QObject::connect(&screen, &ChildModeScreen::maintenanceRequested, &board, openMaintenance);
            actions.serve(screen);
            QObject::connect(&screen, &ChildModeScreen::progressRequested, &board, [&] { openProgress(&board); });
            screen.showOnEveryScreen();
            if (screen.run() == ParentMenu::Quit)
                return;
            // Child mode turned off: the board goes on as a window of its own.
            screen.releaseBoard();
            childMode = childModeAsked = false;
        }
        board.exec();
        if (!childModeAsked)
            return;
        childMode = true; // turned on in a parent's window: the board goes into the child's screen
    }
}
