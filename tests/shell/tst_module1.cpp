#include "backup/backup.h"
#include "backup/backupdialogs.h"
#include "cards/form1.h"
#include "childmode/childmodescreen.h"
#include "childmode/holdcorner.h"
#include "data/datafolder.h"
#include "data/family.h"
#include "data/listfile.h"
#include "data/programdirectory.h"
#include "data/settingsfile.h"
#include "data/soundlibrary.h"
#include "family/progresswindow.h"
#include "game/listeninggamewindow.h"
#include "maintenance/form3.h"
#include "pinyin/form5.h"
#include "shell/fatal.h"
#include "shell/frmsplash.h"
#include "shell/module1.h"
#include "shell/singlecopy.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLockFile>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

struct FatalError
{
    QString message;
};

}

// Main end to end: the splash, then the board, from which the pinyin chooser and the
// maintenance window open modally over the board; closing the board returns from Main.
class TestModule1 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void runsSplashThenBoard();
    void parentViewOpensFromTheMaintenanceList();
    void badListEndsBeforeBoard_data();
    void badListEndsBeforeBoard();
    void oneCopyPerFolder_data();
    void oneCopyPerFolder();
    void deadLockIsTakenOverAtOnce_data();
    void deadLockIsTakenOverAtOnce();
    void childModeRunsOnTheBackdropUntilTheParentQuits();
    void secondStartInChildModeShowsNothing();
    void otherComputersLockIsTheParentsCall_data();
    void otherComputersLockIsTheParentsCall();
    void noLockMeansLookAndListenOnly();
    void fullDiskMakesNoLock();
    void startLeavesWhatALinkLeadsTo();
    void startPutsBackWhatNoSaveDropped();
    void restoreCutShortIsSettledAndToldOnce();
    void cardsFromChildModeAndMaintenanceAreTheShellsList();
    void restoreFromChildModeShowsOnTheBoard();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestModule1::initTestCase()
{
    Fatal::setHandlerForTesting([](const QString &message) { throw FatalError{message}; });
}

void TestModule1::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    ProgramDirectory::setForTesting(m_dir->path());
}

void TestModule1::cleanup()
{
    ProgramDirectory::setForTesting({});
    m_dir.reset();
}

void TestModule1::runsSplashThenBoard()
{
    const QString error = ListFile::write(ListFile::path(), {u"中"_s, u"语"_s});
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // Each step waits for the modal window it expects, then acts on it.
    QStringList seen;
    QStringList notices;
    Form1 *board = nullptr;
    QWidget *parentOfPinyin = nullptr;
    QWidget *parentOfMaintenance = nullptr;
    int step = 0;
    QTimer driver;
    connect(&driver, &QTimer::timeout, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) { // a notice from a window, e.g. no microphone
            notices << box->text();
            box->close();
            return;
        }
        if (step == 0 && qobject_cast<frmSplash *>(modal)) {
            seen << u"splash"_s;
            QTest::keyClick(modal, Qt::Key_Space);
            step = 1;
        } else if (step == 1 && (board = qobject_cast<Form1 *>(modal))) {
            seen << u"board %1"_s.arg(board->CharCount());
            step = 2;
            QTimer::singleShot(0, board, [board] { board->Command2()->click(); });
        } else if (step == 2 && qobject_cast<Form5 *>(modal)) {
            seen << u"pinyin"_s;
            parentOfPinyin = modal->parentWidget();
            modal->close();
            step = 3;
            QTimer::singleShot(0, board, [board] { board->Command1(Form1::Maintenance)->click(); });
        } else if (auto *maintenance = qobject_cast<Form3 *>(modal); step == 3 && maintenance) {
            seen << u"maintenance %1"_s.arg(maintenance->List1()->count());
            parentOfMaintenance = modal->parentWidget();
            maintenance->List1()->addItem(u"人"_s);
            step = 4;
            QTimer::singleShot(0, maintenance, [maintenance] { maintenance->Command1(Form3::SaveAndReturn)->click(); });
        } else if (step == 4 && modal == board) {
            // The board shows the saved list from its first page.
            seen << u"board %1, page %2"_s.arg(board->CharCount()).arg(board->CurPage());
            // Three characters without recordings: the game tells the parent it needs four.
            seen << u"game"_s;
            step = 5;
            QTimer::singleShot(0, board, [board] { board->gameButton()->click(); });
        } else if (step == 5 && modal == board) {
            seen << u"exit"_s;
            step = 6;
            QTimer::singleShot(0, board, [board] { board->Command1(Form1::Quit)->click(); });
        }
    });
    driver.start(10);

    Main();

    QCOMPARE(seen,
             (QStringList{u"splash"_s, u"board 2"_s, u"pinyin"_s, u"maintenance 2"_s, u"board 3, page 1"_s, u"game"_s,
                          u"exit"_s}));
    QCOMPARE(ListFile::read(ListFile::path()).characters, (QStringList{u"中"_s, u"语"_s, u"人"_s}));
    QVERIFY2(notices.contains(ListeningGameWindow::tooFewMessage()), "the game did not ask for four recordings");
    if (!notices.isEmpty())
        qInfo() << "notices on the way:" << notices;
    QCOMPARE(parentOfPinyin, static_cast<QWidget *>(board));
    QCOMPARE(parentOfMaintenance, static_cast<QWidget *>(board));
    QVERIFY2(QApplication::topLevelWidgets().isEmpty()
                     || std::none_of(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
                                     [](QWidget *w) { return w->isVisible(); }),
             "a window is still open after Main returned");
}

// Found: 学习情况 opened only from the end of a round. The maintenance list's context menu opens
// it over the maintenance window, on the memory an older version left, now the first child's.
void TestModule1::parentViewOpensFromTheMaintenanceList()
{
    QCOMPARE(ListFile::write(ListFile::path(), {u"中"_s, u"人"_s}), QString());
    const QByteArray oldMemory = "# Tolvani progress: code box right missed last-day\n20013 3 4 1 2024-05-01\n";
    {
        QFile file(m_dir->filePath(u"Tolvani.progress"_s));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(oldMemory) > 0);
    }
    QStringList seen;
    bool overMaintenance = false;
    Form1 *board = nullptr;
    int step = 0;
    QTimer driver;
    connect(&driver, &QTimer::timeout, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (step == 0 && qobject_cast<frmSplash *>(modal)) {
            QTest::keyClick(modal, Qt::Key_Space);
            step = 1;
        } else if (step == 1 && (board = qobject_cast<Form1 *>(modal))) {
            step = 2;
            QTimer::singleShot(0, board, [board] { board->Command1(Form1::Maintenance)->click(); });
        } else if (auto *maintenance = qobject_cast<Form3 *>(modal); step == 2 && maintenance) {
            QVERIFY(maintenance->listMenu()->actions().contains(maintenance->progressAction()));
            QCOMPARE(maintenance->progressAction()->text(), u"学习情况……"_s);
            step = 3;
            QTimer::singleShot(0, maintenance, [maintenance] { maintenance->progressAction()->trigger(); });
        } else if (auto *view = qobject_cast<ProgressWindow *>(modal); step == 3 && view) {
            overMaintenance = qobject_cast<Form3 *>(view->parentWidget()) != nullptr;
            for (int r = 0; r < view->table()->rowCount(); ++r)
                seen << view->table()->item(r, 0)->text() + view->table()->item(r, ProgressWindow::Box)->text();
            step = 4;
            view->close();
        } else if (auto *maintenance = qobject_cast<Form3 *>(modal); step == 4 && maintenance) {
            step = 5;
            maintenance->close();
        } else if (step == 5 && modal == board) {
            step = 6;
            QTimer::singleShot(0, board, [board] { board->Command1(Form1::Quit)->click(); });
        }
    });
    driver.start(10);

    Main();

    QCOMPARE(step, 6);
    QVERIFY2(overMaintenance, "the parent's view did not open over the maintenance window");
    QCOMPARE(seen, (QStringList{u"中★★★☆☆"_s, u"人未练习"_s}));
    QFile moved(Family::memoryPath(1));
    QVERIFY(moved.open(QIODevice::ReadOnly));
    QCOMPARE(moved.readAll(), oldMemory);
}

void TestModule1::badListEndsBeforeBoard_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
    QTest::addColumn<QString>("mention");
    QTest::newRow("missing") << QByteArray() << u"找不到"_s;
    QTest::newRow("not a number") << QByteArray(" 97 \r\n x \r\n") << u"第 2 行"_s;
    QTest::newRow("out of range") << QByteArray(" 40000 \r\n") << u"第 1 行"_s;
}

// The splash shows, then the program ends with the reason; the file is left as it was.
void TestModule1::badListEndsBeforeBoard()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, mention);
    QFile::remove(ListFile::path());
    if (!bytes.isEmpty()) {
        QFile file(ListFile::path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    bool splashSeen = false;
    QTimer driver;
    connect(&driver, &QTimer::timeout, this, [&] {
        if (auto *splash = qobject_cast<frmSplash *>(QApplication::activeModalWidget())) {
            splashSeen = true;
            QTest::keyClick(splash, Qt::Key_A);
        }
    });
    driver.start(10);

    QString message;
    try {
        Main();
        QFAIL("Main ran on a bad list file");
    } catch (const FatalError &error) {
        message = error.message;
    }
    QVERIFY(splashSeen);
    QVERIFY2(message.contains(ListFile::path()), qPrintable(message));
    QVERIFY2(message.contains(mention), qPrintable(message));
    if (!bytes.isEmpty()) {
        QFile file(ListFile::path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
    }
}

namespace {

// Runs Main, skipping the splash and leaving the board at once; what modal windows it met. A
// question is answered with the button of that text.
QStringList runMainThrough(QList<QMessageBox::Icon> *icons = nullptr, const QString &answer = {})
{
    QStringList seen;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            seen << u"message: "_s + box->text();
            if (icons)
                icons->append(box->icon());
            if (QAbstractButton *ok = box->button(QMessageBox::Ok)) {
                ok->click();
                return;
            }
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == answer)
                    button->click();
            }
        } else if (auto *splash = qobject_cast<frmSplash *>(modal)) {
            seen << u"splash"_s;
            QTest::keyClick(splash, Qt::Key_Space);
        } else if (auto *board = qobject_cast<Form1 *>(modal); board && board->isVisible()) {
            seen << u"board"_s;
            board->Command1(6)->click();
        }
    });
    driver.start(10);
    Main();
    return seen;
}

}

// A second start on the same folder opens no board while the first runs; the lock a killed
// copy left behind (its process is gone) does not count, nor does one released at the end.
void TestModule1::oneCopyPerFolder_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<bool>("opens");
    QTest::newRow("first copy still running") << u"running"_s << false;
    QTest::newRow("first copy killed") << u"killed"_s << true;
    QTest::newRow("first copy ended") << u"ended"_s << true;
    // A crash before the lock's content reached the disk, or a sync tool, leaves a lock that
    // names nobody: it is taken over.
    QTest::newRow("empty lock") << u"empty"_s << true;
    QTest::newRow("garbled lock") << u"garbled"_s << true;
}

void TestModule1::oneCopyPerFolder()
{
    QFETCH(QString, first);
    QFETCH(bool, opens);
    QVERIFY(ListFile::write(ListFile::path(), {u"中"_s}).isEmpty());
    std::unique_ptr<SingleCopy> running;
    if (first == u"running") {
        running = std::make_unique<SingleCopy>();
        QVERIFY(!running->otherCopyRuns());
    } else if (first == u"killed") {
        const pid_t child = fork();
        if (child == 0) {
            auto *held = new SingleCopy; // never released: the process ends without unlocking
            _exit(held->otherCopyRuns() ? 1 : 0);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QVERIFY2(QFileInfo::exists(SingleCopy::lockPath()), "the killed copy left no lock behind");
    } else if (first == u"empty" || first == u"garbled") {
        QFile lock(SingleCopy::lockPath());
        QVERIFY(lock.open(QIODevice::WriteOnly));
        if (first == u"garbled")
            QVERIFY(lock.write("\x01\xff garbage") > 0);
    } else {
        SingleCopy ended;
    }

    QList<QMessageBox::Icon> icons;
    const QStringList seen = runMainThrough(&icons);
    if (opens) {
        QCOMPARE(seen, (QStringList{u"splash"_s, u"board"_s}));
    } else {
        QCOMPARE(seen, QStringList{u"message: Tolvani 已经打开了，请使用已经打开的窗口。"_s});
        QCOMPARE(icons, QList<QMessageBox::Icon>{QMessageBox::Information});
    }
    QCOMPARE(ListFile::read(ListFile::path()).characters, QStringList{u"中"_s});
}

// An empty or garbled lock left by an earlier session names nobody and no copy is filling it: it
// is taken over at once, not after the seconds a copy that is starting is given to fill its own.
void TestModule1::deadLockIsTakenOverAtOnce_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qint64>("size"); // with a hole after the content; 0: the content alone
    QTest::newRow("empty") << QByteArray() << qint64(0);
    QTest::newRow("garbled") << QByteArray("\x01\xff garbage") << qint64(0);
    // No lock of ours, and never read: its first line alone would be a gigabyte.
    QTest::newRow("a gigabyte of nothing") << QByteArray() << qint64(1) * 1024 * 1024 * 1024;
}

void TestModule1::deadLockIsTakenOverAtOnce()
{
    QFETCH(QByteArray, content);
    QFETCH(qint64, size);
    QFile lock(SingleCopy::lockPath());
    QVERIFY(lock.open(QIODevice::WriteOnly));
    QCOMPARE(lock.write(content), content.size());
    if (size > 0)
        QVERIFY(lock.resize(size));
    lock.close();
    QVERIFY(lock.open(QIODevice::ReadWrite));
    QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    lock.close();

    // How soon is measured by bench/hostile-files.sh; here, that it is ours once claimed.
    const SingleCopy copy;
    QCOMPARE(copy.state(), SingleCopy::State::Held);
    qint64 pid = 0;
    QString host;
    QString application;
    QVERIFY2(QLockFile(SingleCopy::lockPath()).getLockInfo(&pid, &host, &application),
             "the lock taken over does not name this copy");
    QCOMPARE(pid, QCoreApplication::applicationPid());
}

// `tolvani --child`: the splash, then the board on the backdrop; 退出 on the board asks for the
// hold, Alt+F4 is refused; the held corner and the right sum open the parent's menu, whose 退出
// ends the program. The setting stays on for the next start.
void TestModule1::childModeRunsOnTheBackdropUntilTheParentQuits()
{
    QVERIFY(ListFile::write(ListFile::path(), {u"中"_s}).isEmpty());
    QStringList seen;
    bool holding = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *splash = qobject_cast<frmSplash *>(modal)) {
            seen << u"splash"_s;
            QTest::keyClick(splash, Qt::Key_Space);
        } else if (auto *gate = qobject_cast<ParentGateDialog *>(modal)) {
            if (!gate->asksSum()) { // from 退出 on the board: the child walks away
                seen << u"gate asks for the hold"_s;
                gate->reject();
                return;
            }
            seen << u"gate asks the sum"_s;
            const QStringList parts = gate->question()->text().split(u' ');
            gate->answerBox()->setText(QString::number(parts.at(0).toInt() + parts.at(2).toInt()));
            gate->okButton()->click();
        } else if (auto *menu = qobject_cast<ParentMenu *>(modal)) {
            seen << u"menu"_s;
            menu->button(ParentMenu::Quit)->click();
        } else if (!modal && !holding) {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                auto *screen = qobject_cast<ChildModeScreen *>(window);
                if (!screen || !screen->isVisible())
                    continue;
                auto *board = screen->findChild<Form1 *>();
                if (!seen.contains(u"child screen"_s)) {
                    seen << u"child screen"_s;
                    screen->close(); // Alt+F4: refused
                    board->close();
                    board->Command1(Form1::Quit)->click();
                    QTest::mouseClick(board->Command1(Form1::Quit), Qt::LeftButton);
                    return;
                }
                holding = true;
                QTest::mousePress(screen->corner(), Qt::LeftButton);
                QObject::connect(screen->corner(), &HoldCorner::held, screen->corner(),
                                 [corner = screen->corner()] { QTest::mouseRelease(corner, Qt::LeftButton); });
            }
        }
    });
    driver.start(10);
    Main({u"tolvani"_s, u"--child"_s});
    QCOMPARE(seen,
             (QStringList{u"splash"_s, u"child screen"_s, u"gate asks for the hold"_s, u"gate asks the sum"_s,
                          u"menu"_s}));
    QVERIFY(SettingsFile::childMode());
    QCOMPARE(ListFile::read(ListFile::path()).characters, QStringList{u"中"_s});
}

// A child clicking the program's icon again while child mode runs gets no message over the
// board, and nothing else changes.
void TestModule1::secondStartInChildModeShowsNothing()
{
    QVERIFY(ListFile::write(ListFile::path(), {u"中"_s}).isEmpty());
    QVERIFY(SettingsFile::setChildMode(true).isEmpty());
    SingleCopy running;
    QVERIFY(!running.otherCopyRuns());
    QCOMPARE(runMainThrough(), QStringList());
    QCOMPARE(ListFile::read(ListFile::path()).characters, QStringList{u"中"_s});
}

namespace {

// A lock as a copy on the computer `host` writes it, naming a process that runs.
void writeLockOf(const QString &host)
{
    QTemporaryDir here;
    QLockFile own(here.filePath(u"own.lock"_s));
    QVERIFY(own.tryLock());
    QFile file(here.filePath(u"own.lock"_s));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = file.readAll().split('\n');
    QVERIFY(lines.size() >= 3);
    lines[2] = host.toUtf8();
    QFile lock(SingleCopy::lockPath());
    QVERIFY(lock.open(QIODevice::WriteOnly) && lock.write(lines.join('\n')) > 0);
}

}

// A lock written by another computer (a folder on a stick pulled out while it ran there): the
// parent is told the computer's name and decides.
void TestModule1::otherComputersLockIsTheParentsCall_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("opens");
    QTest::newRow("take over") << u"接着用"_s << true;
    QTest::newRow("quit") << u"退出"_s << false;
}

void TestModule1::otherComputersLockIsTheParentsCall()
{
    QFETCH(QString, answer);
    QFETCH(bool, opens);
    QVERIFY(ListFile::write(ListFile::path(), {u"中"_s}).isEmpty());
    writeLockOf(u"kitchen-laptop"_s);
    if (QTest::currentTestFailed())
        return;
    const QStringList seen = runMainThrough(nullptr, answer);
    QVERIFY2(!seen.isEmpty() && seen.first().contains(u"kitchen-laptop"_s), qPrintable(seen.join(u" | "_s)));
    QCOMPARE(seen.mid(1), opens ? (QStringList{u"splash"_s, u"board"_s}) : QStringList{});
}

// Where no lock can be made (a full disk, a read-only folder), another copy could write beside
// this one: this one opens for looking and listening only and says why, once.
void TestModule1::noLockMeansLookAndListenOnly()
{
    QVERIFY(ListFile::write(ListFile::path(), {u"中"_s}).isEmpty());
    QVERIFY(QDir().mkpath(SingleCopy::lockPath()));            // a lock file that cannot be made
    const QString beside = m_dir->path() + u"/sound/学.wav"_s; // a take no list names
    QVERIFY(QDir().mkpath(QFileInfo(beside).path()));
    QFile take(beside);
    QVERIFY(take.open(QIODevice::WriteOnly) && take.write("RIFF") == 4);
    take.close();

    QStringList seen;
    QTimer driver;
    bool askedForMaintenance = false;
    connect(&driver, &QTimer::timeout, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            seen << u"message"_s;
            box->button(QMessageBox::Ok)->click();
        } else if (auto *splash = qobject_cast<frmSplash *>(modal)) {
            seen << u"splash"_s;
            QTest::keyClick(splash, Qt::Key_Space);
        } else if (qobject_cast<Form3 *>(modal)) {
            seen << u"maintenance"_s;
            modal->close();
        } else if (auto *board = qobject_cast<Form1 *>(modal); board && board->isVisible()) {
            seen << u"board"_s;
            if (!askedForMaintenance) {
                askedForMaintenance = true;
                QTimer::singleShot(0, board, [board] { board->Command1(4)->click(); });
            } else {
                board->Command1(6)->click();
            }
        }
    });
    driver.start(10);
    Main();
    QCOMPARE(seen, (QStringList{u"message"_s, u"splash"_s, u"board"_s, u"message"_s, u"board"_s}));
    QVERIFY2(QFileInfo::exists(beside), "a look-and-listen session moved a recording");
    QVERIFY2(DataFolder::readOnlyReason().isEmpty(), "the next session would start read-only");
}

// The same on a real full disk (a small memory file system, where this test may mount one):
// the lock cannot be written, and this copy takes no claim it cannot keep.
void TestModule1::fullDiskMakesNoLock()
{
    const QString mountPoint = m_dir->path() + u"/small"_s;
    QVERIFY(QDir().mkpath(mountPoint));
    if (QProcess::execute(u"mount"_s, {u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=64k"_s, u"tmpfs"_s, mountPoint}) != 0)
        QSKIP("cannot mount a small file system here (not root)");
    const auto unmount = qScopeGuard([&] { QProcess::execute(u"umount"_s, {mountPoint}); });
    ProgramDirectory::setForTesting(mountPoint);
    QVERIFY(ListFile::write(ListFile::path(), {u"中"_s}).isEmpty());
    QFile filler(mountPoint + u"/filler"_s);
    QVERIFY(filler.open(QIODevice::WriteOnly));
    while (filler.write(QByteArray(4096, 'x')) > 0 && filler.flush()) {}
    filler.close();

    const SingleCopy copy;
    QCOMPARE(copy.state(), SingleCopy::State::NoLock);
    QVERIFY2(!copy.whyNoLock().isEmpty(), "no reason for the parent");
    QVERIFY2(!QFileInfo::exists(SingleCopy::lockPath()), "an empty lock was left behind");
}

// A folder copied from elsewhere whose hidden set-aside folder links to a home folder: the start
// leaves every file there, sets the link aside and tells the parent.
void TestModule1::startLeavesWhatALinkLeadsTo()
{
    QVERIFY(ListFile::write(ListFile::path(), {u"中"_s}).isEmpty());
    QTemporaryDir home;
    for (const QString &name : {u".bashrc"_s, u".profile"_s, u"notes.txt"_s}) {
        QFile file(home.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("mine") == 4);
    }
    QVERIFY(QDir().mkpath(m_dir->path() + u"/sound"_s));
    QVERIFY(QFile::link(home.path(), m_dir->path() + u"/sound/.deleted"_s));

    const QStringList seen = runMainThrough();
    QVERIFY2(!seen.isEmpty() && seen.first().contains(u".deleted"_s), qPrintable(seen.join(u" | "_s)));
    QCOMPARE(seen.mid(1), (QStringList{u"splash"_s, u"board"_s}));
    QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{u".bashrc"_s, u".profile"_s, u"notes.txt"_s}));
}

void TestModule1::startPutsBackWhatNoSaveDropped()
{
    QVERIFY(ListFile::write(ListFile::path(), {u"中"_s, u"语"_s}).isEmpty());
    const QString aside = m_dir->path() + u"/sound/.deleted/"_s;
    QVERIFY(QDir().mkpath(aside));
    for (const QString &name : {u"中.wav"_s, u"学.wav"_s}) {
        QFile file(aside + name);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("RIFF") == 4);
    }
    QCOMPARE(runMainThrough(), (QStringList{u"splash"_s, u"board"_s}));
    QVERIFY2(SoundLibrary::exists(SoundLibrary::characterPath(u"中"_s)), "a recording the list names was not put back");
    // One no list names comes back too (an older version set such recordings aside at every
    // start): it is the parent's, shown in the maintenance window to add or delete.
    QVERIFY2(SoundLibrary::exists(SoundLibrary::characterPath(u"学"_s)), "a recording no list names stays aside");
    QVERIFY2(!QFileInfo::exists(aside), "recordings are still kept aside");
}

// A restore killed in its swap (the old list set aside, the restored one not yet in): the next
// start puts the old data back before it reads the list, shows the board with it, and tells the
// parent once what happened; the start after says nothing.
void TestModule1::restoreCutShortIsSettledAndToldOnce()
{
    const QString aside = m_dir->filePath(u".tolvani-restore-old"_s);
    const QString fresh = m_dir->filePath(u".tolvani-restore-new"_s);
    QVERIFY(QDir().mkpath(aside) && QDir().mkpath(fresh));
    QVERIFY(ListFile::write(aside + u"/Tolvani.dbf"_s, {u"中"_s, u"语"_s}).isEmpty());
    QVERIFY(ListFile::write(fresh + u"/Tolvani.dbf"_s, {u"人"_s}).isEmpty());
    QVERIFY(!QFileInfo::exists(ListFile::path()));

    const QStringList first = runMainThrough();
    QCOMPARE(first.size(), 3);
    QVERIFY2(first.at(0).startsWith(u"message: "_s) && first.at(0).contains(u"放回去"_s), qPrintable(first.join(u'|')));
    QCOMPARE(first.mid(1), (QStringList{u"splash"_s, u"board"_s}));
    QCOMPARE(ListFile::read(ListFile::path()).characters, (QStringList{u"中"_s, u"语"_s}));
    QVERIFY(!QFileInfo::exists(aside) && !QFileInfo::exists(fresh));

    QCOMPARE(runMainThrough(), (QStringList{u"splash"_s, u"board"_s}));
}

namespace {

// The parent's gate, answered with the right sum.
void answerTheSum(ParentGateDialog *gate)
{
    const QStringList parts = gate->question()->text().split(u' ');
    gate->answerBox()->setText(QString::number(parts.at(0).toInt() + parts.at(2).toInt()));
    gate->okButton()->click();
}

// The child screen on show, if there is one yet.
ChildModeScreen *shownChildModeScreen()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *screen = qobject_cast<ChildModeScreen *>(window); screen && screen->isVisible())
            return screen;
    }
    return nullptr;
}

// The parent's gate asking the sum on `screen`, as the held corner opens it, once the driver
// that calls this has returned to the event loop.
void openTheGate(ChildModeScreen *screen)
{
    QMetaObject::invokeMethod(
            screen, [screen] { screen->openGate(ParentGateDialog::Start::Sum); }, Qt::QueuedConnection);
}

}

// 打印卡片 in child mode's parent menu and 打印生字卡片 in 系统维护 (opened from the same menu) go
// the one way through the shell: both print the list the shell read at the start and keeps, not
// a list file changed behind its back since.
void TestModule1::cardsFromChildModeAndMaintenanceAreTheShellsList()
{
    QVERIFY2(!QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty(),
             "pdftotext is missing: bash scripts/install-deps --tests");
    QVERIFY(ListFile::write(ListFile::path(), {u"中"_s, u"人"_s}).isEmpty());
    QTemporaryDir out;
    QVERIFY(out.isValid());
    const QStringList menuChoices{u"cards"_s, u"maintenance"_s, u"quit"_s};
    int choice = -1;  // the menu's opening
    QString printing; // where the PDF is kept once written
    QString written;  // where the dialog wrote it
    QStringList printed;
    QStringList cardCounts;
    ChildModeScreen *screen = nullptr;
    bool gateAsked = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *splash = qobject_cast<frmSplash *>(modal)) {
            QTest::keyClick(splash, Qt::Key_Space);
        } else if (auto *gate = qobject_cast<ParentGateDialog *>(modal)) {
            answerTheSum(gate);
        } else if (auto *menu = qobject_cast<ParentMenu *>(modal)) {
            ++choice;
            if (menuChoices.value(choice) == u"cards"_s) {
                printing = out.filePath(u"child.pdf"_s);
                menu->button(ParentMenu::PrintCards)->click();
            } else if (menuChoices.value(choice) == u"maintenance"_s) {
                menu->button(ParentMenu::Maintenance)->click();
            } else {
                menu->button(ParentMenu::Quit)->click();
            }
        } else if (auto *maintenance = qobject_cast<Form3 *>(modal)) {
            if (printing.endsWith(u"maintenance.pdf"_s)) {
                if (printed.contains(printing)) {
                    maintenance->close(); // the parent's turn ends
                    gateAsked = false;
                }
                return;
            }
            printing = out.filePath(u"maintenance.pdf"_s);
            QTimer::singleShot(0, maintenance, [maintenance] { maintenance->printCardsAction()->trigger(); });
        } else if (auto *options = qobject_cast<CardSheetOptions *>(modal)) {
            const QLabel *count = options->findChild<QLabel *>();
            cardCounts << (count ? count->text() : QString());
            options->accept();
        } else if (auto *file = qobject_cast<QFileDialog *>(modal)) {
            // The name the dialog offers, as it stands when 保存 is pressed.
            written = file->selectedFiles().value(0);
            QMetaObject::invokeMethod(file, "accept");
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            if (!written.isEmpty() && box->text().contains(QDir::toNativeSeparators(written))
                && QFile::rename(written, printing))
                printed << printing;
            written.clear();
            box->close();
            gateAsked = printing.endsWith(u"maintenance.pdf"_s); // child mode's turn ends here
        } else if (!modal && !gateAsked) {
            if (ChildModeScreen *shown = shownChildModeScreen())
                screen = shown;
            if (!screen)
                return;
            if (choice == -1) // the list file changes behind the shell's back
                QVERIFY(ListFile::write(ListFile::path(), {u"爸"_s}).isEmpty());
            gateAsked = true;
            openTheGate(screen);
        }
    });
    driver.start(10);
    Main({u"tolvani"_s, u"--child"_s});
    driver.stop();

    QCOMPARE(choice, 2);
    QCOMPARE(printed, (QStringList{out.filePath(u"child.pdf"_s), out.filePath(u"maintenance.pdf"_s)}));
    QCOMPARE(cardCounts.size(), 2);
    QCOMPARE(cardCounts.at(0), cardCounts.at(1));
    for (const QString &pdf : std::as_const(printed)) {
        QProcess text;
        text.start(u"pdftotext"_s, {pdf, u"-"_s});
        QVERIFY(text.waitForFinished(30000));
        const QString cards = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(cards.contains(u"中"_s) && cards.contains(u"人"_s), qPrintable(pdf + u": "_s + cards));
        QVERIFY2(!cards.contains(u"爸"_s), qPrintable(pdf + u": "_s + cards));
    }
}

// 恢复 in child mode's parent menu: the shell takes the restored list, and the board the child
// plays on shows it as soon as the parent's windows close.
void TestModule1::restoreFromChildModeShowsOnTheBoard()
{
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString archive = elsewhere.filePath(u"family.tar.gz"_s);
    QVERIFY(ListFile::write(ListFile::path(), {u"人"_s, u"口"_s}).isEmpty());
    QVERIFY(Backup::write(archive).ok());
    QVERIFY(ListFile::write(ListFile::path(), {u"中"_s}).isEmpty());
    QStringList seen;
    bool gateAsked = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *splash = qobject_cast<frmSplash *>(modal)) {
            QTest::keyClick(splash, Qt::Key_Space);
        } else if (auto *gate = qobject_cast<ParentGateDialog *>(modal)) {
            answerTheSum(gate);
        } else if (auto *menu = qobject_cast<ParentMenu *>(modal)) {
            menu->button(seen.size() == 1 ? ParentMenu::Restore : ParentMenu::Quit)->click();
        } else if (auto *file = qobject_cast<QFileDialog *>(modal)) {
            // Typed as a parent would: the dialog may still be loading its folder and resetting its selection.
            auto *name = file->findChild<QLineEdit *>(u"fileNameEdit"_s);
            QVERIFY(name);
            name->setText(archive);
            QMetaObject::invokeMethod(file, "accept");
        } else if (auto *preview = qobject_cast<RestorePreview *>(modal)) {
            preview->restoreButton()->click();
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            box->close(); // the restore, told: the parent's turn ends
            gateAsked = false;
        } else if (!modal && !gateAsked) {
            ChildModeScreen *screen = shownChildModeScreen();
            if (!screen)
                return;
            const auto *board = screen->findChild<Form1 *>();
            QStringList shown;
            for (int card = 0; card < board->CharCount(); ++card)
                shown << board->Label1(card)->text();
            seen << shown.join(u' ');
            gateAsked = true;
            openTheGate(screen);
        }
    });
    driver.start(10);
    Main({u"tolvani"_s, u"--child"_s});
    driver.stop();

    QCOMPARE(seen, (QStringList{u"中"_s, u"人 口"_s}));
    QCOMPARE(ListFile::read(ListFile::path()).characters, (QStringList{u"人"_s, u"口"_s}));
}

QTEST_MAIN(TestModule1)
#include "tst_module1.moc"
