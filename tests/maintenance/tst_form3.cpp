// The maintenance window without recording: its look, the list, delete, help and save.
#define QTEST_QPA_MOUSE_HANDLING
#include "maintenance/form3.h"
#include "support/diskfull.h"
#include "support/messageboxes.h"
#include "support/programfolder.h"
#include "support/smalldisk.h"

#include "data/soundlibrary.h"
#include "data/wavefile.h"
#include "widgets/look.h"
#include "widgets/mmcontrol.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <memory>
#include <optional>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// One row of the layout table: the object name looked up under Frame1, the caption, the rectangle
// in twips relative to Frame1, whether the text must be RGB(0,0,192), and the tool tip. An empty
// text or tool tip means the control must have none.
struct ExpectedControl
{
    const char *name;
    QString text;
    QRect place; // inside Frame1, twips
    bool darkBlue;
    QString toolTip;
};

// Nine controls, one data row each. The Command1(n) names are matched literally by findChild, so
// each button's object name carries its index in parentheses.
const ExpectedControl expectedControls[] = {
        {"Label1", u"已存字符"_s, {210, 315, 1170, 330}, true, {}},
        {"List1", {}, {105, 735, 1485, 2700}, false, u"双击鼠标可进行删除操作"_s},
        {"Label2", u"待增加字符："_s, {1785, 420, 1485, 330}, true, {}},
        {"Text1", {}, {3150, 315, 435, 360}, false, {}},
        {"Command1(0)", u"新增生字"_s, {1785, 840, 1800, 540}, false, {}},
        {"MMControl1", {}, {1785, 1365, 1815, 540}, false, u"录音停止"_s},
        {"Command1(1)", u"删除老字"_s, {1785, 1890, 1800, 540}, false, {}},
        {"Command1(2)", u"帮助"_s, {1785, 2415, 1800, 540}, false, {}},
        {"Command1(3)", u"保存并返回"_s, {1785, 2940, 1800, 540}, false, {}},
};

// Only labels and push buttons carry a caption here. Any other widget reads as empty, which is
// what the table expects for List1, Text1 and MMControl1.
QString textOf(QWidget *control)
{
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    if (auto *button = qobject_cast<QPushButton *>(control))
        return button->text();
    return {};
}

// Reads List1 top to bottom, so comparisons check the displayed order against the order of the
// list file.
QStringList entries(const Form3 &form)
{
    QStringList result;
    for (int i = 0; i < form.List1()->count(); ++i)
        result.append(form.List1()->item(i)->text());
    return result;
}

// The point is in viewport coordinates, which is what the QTest mouse calls on List1's viewport
// expect.
QPoint entryCentre(const Form3 &form, int row)
{
    return form.List1()->visualItemRect(form.List1()->item(row)).center();
}

// Half-way across, 5 pixels above the viewport's bottom edge. This lands below the last entry only
// while the entries do not fill the list, as with the two- and three-entry lists used with it.
QPoint emptyPartOfList(const Form3 &form)
{
    return QPoint(form.List1()->viewport()->width() / 2, form.List1()->viewport()->height() - 5);
}

// Typed text arrives as an input method's commit, as Chinese characters do.
void type(QWidget *control, const QString &text)
{
    // A commit with no preedit string inserts its whole text at the cursor in one event. This is
    // how Text1 meets several characters at once, which key clicks would deliver one at a time.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(control, &commit);
}

// Brings up the list's menu, by a right-click on the second entry or by the Menu key, and closes
// it with Esc. The right-click's release goes to the menu, never to the list.
void openAndDismissListMenu(Form3 &form, bool rightClick)
{
    QWidget *viewport = form.List1()->viewport();
    if (rightClick)
        QTest::mousePress(viewport, Qt::RightButton, {}, entryCentre(form, 1));
    else {
        // As the system delivers the Menu key: the key, then a context-menu request from the keyboard.
        form.List1()->setFocus();
        QTest::keyClick(form.List1(), Qt::Key_Menu);
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(4, 4));
        QApplication::sendEvent(form.List1(), &request);
    }
    // QTRY waits, because the menu may appear only after further events are processed.
    QTRY_VERIFY2(form.listMenu()->isVisible(), "the list shows no menu");
    if (rightClick)
        QCOMPARE(form.List1()->currentRow(), 1);
    // Esc goes to the menu itself and runs none of its actions, so only the opening of the menu
    // can change List1's state.
    QTest::keyClick(form.listMenu(), Qt::Key_Escape);
    QTRY_VERIFY(!form.listMenu()->isVisible());
}

// Clicks and key presses sent before the window is exposed could miss it. Geometry is also only
// final once it is on screen.
void showAndWait(QWidget &window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

}

// Each test builds its own ProgramFolder before its Form3, so the form starts from that folder's
// list and recordings and tests cannot see each other's files.
class TestForm3 : public QObject
{
    Q_OBJECT
private slots:
    void windowLook();
    void controls_data();
    void controls();
    void tabOrderAndFocus();
    void escapeAndEnterKeepTheWindowOpen();
    void loadsTheListInFileOrder();
    void syntheticEntriesSaySo();
    void addFollowsText1_data();
    void addFollowsText1();
    void text1RefusesACharacterOutsideTheBmp();
    void text1KeepsTheFirstOfSeveralCharacters_data();
    void text1KeepsTheFirstOfSeveralCharacters();
    void addRefusesACharacterThatCannotNameAFile();
    void deleteEnabling_data();
    void deleteEnabling();
    void deleteRemovesEntryAndOnlyItsRecording_data();
    void deleteRemovesEntryAndOnlyItsRecording();
    void deleteWithNothingSelectedDoesNothing();
    void helpBox();
    void saveWritesTheListAndReportsIt();
    void saveOfAnEmptyList();
    void deletedRecordingsComeBackWithoutASave_data();
    void deletedRecordingsComeBackWithoutASave();
    void failedSaveKeepsTheOldListAndTheWindow_data();
    void failedSaveKeepsTheOldListAndTheWindow();
};

void TestForm3::windowLook()
{
    ProgramFolder folder;
    // Form3 is given the characters as the folder reads them from its list file.
    Form3 form(folder.list());
    QCOMPARE(form.windowTitle(), u"Tolvani——系统维护"_s);
    QCOMPARE(form.Frame1()->title(), u"Tolvani——系统维护"_s);
    // The expected rectangles pass through Look::twipsRect rather than being fixed pixel counts,
    // so the checks do not depend on the conversion factor.
    QCOMPARE(form.Frame1()->geometry(), Look::twipsRect(105, 105, 3795, 3690));
    // Before showing, only the size is compared. The position 3975, 2745 is checked after show,
    // once the window system has placed the window.
    QCOMPARE(form.size(), Look::twipsRect(3975, 2745, 4065, 3915).size());
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QVERIFY2(!(form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)),
             "the window offers no minimise or maximise button");
    showAndWait(form);
    QCOMPARE(form.geometry(), Look::twipsRect(3975, 2745, 4065, 3915));

    const QFont song = Look::songFont(12);
    QCOMPARE(form.font().family(), u"宋体"_s);
    // Only direct children of Frame1 are checked. Widgets nested deeper, such as anything inside
    // MMControl1, are not.
    for (QWidget *control : form.Frame1()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        QVERIFY2(control->font().family() == song.family() && control->font().pointSizeF() == 12.0,
                 qPrintable(control->objectName() + u" has the font "_s + control->font().toString()));
    }
    QCOMPARE(form.Frame1()->font().pointSizeF(), 12.0);
}

void TestForm3::controls_data()
{
    QTest::addColumn<int>("index");
    // Each row is named after its control, so a failing row names the control that differs.
    for (int i = 0; i < int(std::size(expectedControls)); ++i)
        QTest::newRow(expectedControls[i].name) << i;
}

void TestForm3::controls()
{
    QFETCH(int, index);
    const ExpectedControl &expected = expectedControls[index];
    ProgramFolder folder;
    Form3 form(folder.list());
    // findChild searches recursively, so the next check makes sure the control sits directly in
    // Frame1, where the table's twips coordinates apply.
    auto *control = form.Frame1()->findChild<QWidget *>(QString::fromLatin1(expected.name));
    QVERIFY2(control, "the frame holds the control");
    QCOMPARE(control->parentWidget(), form.Frame1());
    QCOMPARE(textOf(control), expected.text);
    const QRect &p = expected.place;
    QCOMPARE(control->geometry(), Look::twipsRect(p.x(), p.y(), p.width(), p.height()));
    QCOMPARE(control->toolTip(), expected.toolTip);
    // Only Label1 and Label2 are marked darkBlue. No other control's text colour is checked.
    if (expected.darkBlue)
        QCOMPARE(control->palette().color(QPalette::WindowText), QColor(0, 0, 192));
}

void TestForm3::tabOrderAndFocus()
{
    ProgramFolder folder({u"中"_s});
    Form3 form(folder.list());
    showAndWait(form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // List1 must hold the focus as soon as the window is active, before any Tab is pressed.
    QCOMPARE(QApplication::focusWidget(), form.List1());

    QList<QWidget *> order{form.List1()};
    // Walks the focus chain once round, starting after List1. It keeps only widgets that Tab can
    // reach and that are visible within the form, so click-only or hidden widgets do not count.
    for (QWidget *w = form.List1()->nextInFocusChain(); w != form.List1(); w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&form))
            order.append(w);
    }
    const QList<QWidget *> fixed{form.List1(),     form.Text1(),     form.Command1(0),
                                 form.Command1(1), form.Command1(2), form.Command1(3)};
    // The six named controls come first, in exactly this order. Whatever follows must belong to
    // MMControl1, whose number of tab stops is not fixed here.
    QCOMPARE(order.mid(0, fixed.size()), fixed);
    const QList<QWidget *> rest = order.mid(fixed.size());
    QVERIFY2(!rest.isEmpty(), "the media control's buttons come last in the tab order");
    for (QWidget *w : rest)
        QVERIFY2(w == form.MMControl1() || form.MMControl1()->isAncestorOf(w),
                 qPrintable(w->objectName() + u" is in the tab order after the media control"_s));
}

void TestForm3::escapeAndEnterKeepTheWindowOpen()
{
    ProgramFolder folder({u"中"_s});
    Form3 form(folder.list());
    showAndWait(form);
    // Esc and Return go first to List1, then to Text1 once it holds a character. None of them may
    // close or accept the dialog.
    QTest::keyClick(form.List1(), Qt::Key_Escape);
    QTest::keyClick(form.List1(), Qt::Key_Return);
    form.Text1()->setText(u"a"_s);
    QTest::keyClick(form.Text1(), Qt::Key_Return);
    QTest::keyClick(form.Text1(), Qt::Key_Escape);
    QVERIFY2(form.isVisible(), "the window has no cancel or default button");
    // result() is still Rejected, QDialog's initial value, so no key accepted the dialog either.
    QCOMPARE(form.result(), int(QDialog::Rejected));
    // Return in Text1 with "a" typed must not start an add: the media control has been given no
    // file name.
    QCOMPARE(form.MMControl1()->fileName(), QString());
}

void TestForm3::loadsTheListInFileOrder()
{
    // Unsorted, and mixing Chinese, a Latin letter and *. List1 must show these exactly as the
    // file holds them.
    const QStringList list{u"中"_s, u"a"_s, u"语"_s, u"国"_s, u"*"_s};
    ProgramFolder folder(list);
    Form3 form(folder.list());
    QCOMPARE(entries(form), list);
    // Add starts disabled because Text1 is empty. Delete starts disabled because nothing has been
    // double-clicked yet.
    QVERIFY(!form.Command1(Form3::Add)->isEnabled());
    QVERIFY(!form.Command1(Form3::Delete)->isEnabled());
    QVERIFY(form.Command1(Form3::Help)->isEnabled());
    QVERIFY(form.Command1(Form3::SaveAndReturn)->isEnabled());
}

// The entries stay the characters alone; resting the pointer on one whose recording is the
// synthetic voice says so, one with the parent's recording says nothing.
void TestForm3::syntheticEntriesSaySo()
{
    ProgramFolder folder({u"中"_s, u"一"_s});
    // 4410 bytes of 16-bit mono at 22050 Hz is 2205 samples, a tenth of a second.
    const Sound tone{{SampleKind::S16, 22050, 1}, QByteArray(4410, '\x20')};
    // Only 中's file carries SoundLibrary::syntheticMark, so only its tool tip may mention 合成语音.
    QVERIFY(WaveFile::write(folder.soundPath(u"中"_s), tone, SoundLibrary::syntheticMark()));
    QVERIFY(WaveFile::write(folder.soundPath(u"一"_s), tone));
    Form3 form(folder.list());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(entries(form), (QStringList{u"中"_s, u"一"_s}));
    QWidget *viewport = form.List1()->viewport();
    const auto tipAt = [&](int row) {
        const QPoint at = form.List1()->visualItemRect(form.List1()->item(row)).center();
        // The tool tip event goes straight to the viewport at the entry's centre, with both local
        // and global positions, as a hover would send it.
        QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
        QCoreApplication::sendEvent(viewport, &help);
    };
    tipAt(0);
    QVERIFY(QToolTip::isVisible() && QToolTip::text().contains(u"合成语音"_s));
    tipAt(1);
    // QTRY, because the tip left by row 0 may take time to hide once row 1 has none.
    QTRY_VERIFY(!QToolTip::isVisible());
}

void TestForm3::addFollowsText1_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("addEnabled");
    QTest::newRow("a character") << u"中"_s << u"中"_s << true;
    QTest::newRow("a letter") << u"a"_s << u"a"_s << true;
    // The space stays in Text1 but leaves Add disabled. Add follows the text with spaces trimmed,
    // as the check in text1KeepsTheFirstOfSeveralCharacters also states.
    QTest::newRow("a space") << u" "_s << u" "_s << false;
    // Each unit is typed as its own commit, so 国 arrives while 中 already fills the box and is
    // dropped.
    QTest::newRow("two characters: only the first gets in") << u"中国"_s << u"中"_s << true;
    // \b here stands for a Backspace key press, not a character to type.
    QTest::newRow("typed and erased") << u"中\b"_s << QString() << false;
}

void TestForm3::addFollowsText1()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, addEnabled);
    ProgramFolder folder;
    Form3 form(folder.list());
    showAndWait(form);
    form.Text1()->setFocus();
    // Iterating by QChar splits nothing in these rows, since none of them goes beyond U+FFFF.
    for (const QChar c : typed) {
        if (c == u'\b')
            QTest::keyClick(form.Text1(), Qt::Key_Backspace);
        else
            type(form.Text1(), QString(c));
    }
    QCOMPARE(form.Text1()->text(), shown);
    QCOMPARE(form.Command1(Form3::Add)->isEnabled(), addEnabled);
}

void TestForm3::text1RefusesACharacterOutsideTheBmp()
{
    ProgramFolder folder;
    Form3 form(folder.list());
    showAndWait(form);
    MessageBoxes boxes;
    const QString outside = u"𠀀"_s; // U+20000, two UTF-16 code units
    form.Text1()->setFocus();
    type(form.Text1(), outside);
    // QTRY, because the box may open after the commit has been handled. MessageBoxes notes it and
    // presses OK.
    QTRY_COMPARE(boxes.seen.size(), 1);
    QVERIFY2(boxes.seen[0].text.contains(outside), qPrintable(boxes.seen[0].text));
    QCOMPARE(boxes.seen[0].title, u"Tolvani"_s);
    // After the box, Text1 is emptied, Add stays off, the media control gets no file and nothing
    // is written under sound.
    QCOMPARE(form.Text1()->text(), QString());
    QVERIFY(!form.Command1(Form3::Add)->isEnabled());
    QCOMPARE(form.MMControl1()->fileName(), QString());
    QCOMPARE(folder.soundFiles(), QStringList());
}

// An input method commits a whole word at once (中国 typed as zhongguo), and a paste may hold
// several characters: Text1 keeps the first, in place of what was selected.
void TestForm3::text1KeepsTheFirstOfSeveralCharacters_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("commit into the empty box") << QString() << false << u"commit"_s << u"中国"_s << u"中"_s;
    QTest::newRow("commit over a selected character") << u"人"_s << true << u"commit"_s << u"中国"_s << u"中"_s;
    // With 人 in the box and nothing selected, the box is already full. The whole commit is dropped
    // and 人 stays.
    QTest::newRow("commit after a character") << u"人"_s << false << u"commit"_s << u"中国"_s << u"人"_s;
    QTest::newRow("paste") << QString() << false << u"paste"_s << u"中国人"_s << u"中"_s;
    // The selected 人 is replaced by 国, the first pasted character, not by the whole 国人.
    QTest::newRow("paste over a selected character") << u"人"_s << true << u"paste"_s << u"国人"_s << u"国"_s;
}

void TestForm3::text1KeepsTheFirstOfSeveralCharacters()
{
    QFETCH(QString, before);
    QFETCH(bool, selectAll);
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    ProgramFolder folder;
    Form3 form(folder.list());
    showAndWait(form);
    QLineEdit *text1 = form.Text1();
    text1->setFocus();
    if (!before.isEmpty())
        type(text1, before);
    if (selectAll)
        text1->selectAll();
    if (how == u"paste") {
        // The paste goes through the system clipboard and Ctrl+V, the same route a real paste
        // takes in a QLineEdit.
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(text1, Qt::Key_V, Qt::ControlModifier);
    } else {
        type(text1, text);
    }
    QCOMPARE(text1->text(), shown);
    // Add is enabled exactly when the kept text is not only spaces.
    QCOMPARE(form.Command1(Form3::Add)->isEnabled(), !shown.trimmed().isEmpty());
}

void TestForm3::addRefusesACharacterThatCannotNameAFile()
{
    ProgramFolder folder({u"中"_s});
    Form3 form(folder.list());
    showAndWait(form);
    MessageBoxes boxes;
    // The / is accepted into Text1 and even enables Add. The refusal comes only when Add is
    // clicked.
    type(form.Text1(), u"/"_s);
    QVERIFY(form.Command1(Form3::Add)->isEnabled());
    QTest::mouseClick(form.Command1(Form3::Add), Qt::LeftButton);
    // No QTRY: the box opens and is answered during the click itself.
    QCOMPARE(boxes.seen.size(), 1);
    QVERIFY2(boxes.seen[0].text.contains(u"“/”"_s), qPrintable(boxes.seen[0].text));
    // The sound device is never opened, so no recording begins for the refused character.
    QCOMPARE(form.MMControl1()->device()->mode(), SoundDevice::Mode::NotOpen);
    QCOMPARE(folder.soundFiles(), QStringList());
    // The program directory still holds only the list file Tolvani.dbf, so the refusal leaves no
    // stray file behind.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{u"Tolvani.dbf"_s});
}

// Events in the list, in order: click and dblclick on the first entry, dblempty on an empty
// part of the list, key (an arrow key), rightclick on the second entry (its press opens the list's
// menu, which takes the release; Esc then closes the menu), menukey (the Menu key on the list).
void TestForm3::deleteEnabling_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("deleteEnabled");
    QTest::newRow("nothing yet") << QStringList() << false;
    QTest::newRow("click") << QStringList{u"click"_s} << false;
    // Delete is enabled only by a double-click. A click, an arrow key, a right-click or the Menu
    // key afterwards disables it again, and a later double-click enables it once more.
    QTest::newRow("double-click") << QStringList{u"dblclick"_s} << true;
    QTest::newRow("double-click, click") << QStringList{u"dblclick"_s, u"click"_s} << false;
    QTest::newRow("double-click, key") << QStringList{u"dblclick"_s, u"key"_s} << false;
    QTest::newRow("click, double-click") << QStringList{u"click"_s, u"dblclick"_s} << true;
    QTest::newRow("key, double-click") << QStringList{u"key"_s, u"dblclick"_s} << true;
    QTest::newRow("double-click twice") << QStringList{u"dblclick"_s, u"dblclick"_s} << true;
    // A double-click on empty space still enables Delete, even though nothing is selected.
    // deleteWithNothingSelectedDoesNothing checks that the delete then removes nothing.
    QTest::newRow("double-click on an empty part") << QStringList{u"dblempty"_s} << true;
    QTest::newRow("double-click, click, double-click") << QStringList{u"dblclick"_s, u"click"_s, u"dblclick"_s} << true;
    // Two separate clicks after a double-click do not count as a double-click, so Delete stays
    // disabled.
    QTest::newRow("double-click, click, click") << QStringList{u"dblclick"_s, u"click"_s, u"click"_s} << false;
    // Found: double-click 中, right-click 语, Esc, 删除老字 deleted 语, which was never double-clicked.
    QTest::newRow("double-click, right-click") << QStringList{u"dblclick"_s, u"rightclick"_s} << false;
    QTest::newRow("double-click, Menu key") << QStringList{u"dblclick"_s, u"menukey"_s} << false;
    QTest::newRow("right-click, double-click") << QStringList{u"rightclick"_s, u"dblclick"_s} << true;
}

void TestForm3::deleteEnabling()
{
    QFETCH(QStringList, events);
    QFETCH(bool, deleteEnabled);
    // Two entries, so the second can be right-clicked while the first stays the one that was
    // double-clicked.
    ProgramFolder folder({u"中"_s, u"语"_s});
    Form3 form(folder.list());
    showAndWait(form);
    QWidget *viewport = form.List1()->viewport();
    for (const QString &event : events) {
        if (event == u"click")
            QTest::mouseClick(viewport, Qt::LeftButton, {}, entryCentre(form, 0));
        else if (event == u"dblclick")
            QTest::mouseDClick(viewport, Qt::LeftButton, {}, entryCentre(form, 0));
        else if (event == u"dblempty")
            QTest::mouseDClick(viewport, Qt::LeftButton, {}, emptyPartOfList(form));
        else if (event == u"key")
            QTest::keyClick(form.List1(), Qt::Key_Down);
        else if (event == u"rightclick" || event == u"menukey")
            openAndDismissListMenu(form, event == u"rightclick");
    }
    QCOMPARE(form.Command1(Form3::Delete)->isEnabled(), deleteEnabled);
    // QAbstractButton::click does nothing on a disabled button, so this confirms that both entries
    // survive when Delete is off.
    if (!deleteEnabled) {
        form.Command1(Form3::Delete)->click();
        QCOMPARE(entries(form), (QStringList{u"中"_s, u"语"_s}));
    }
}

void TestForm3::deleteRemovesEntryAndOnlyItsRecording_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QStringList>("recordings");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("recordingsLeft");
    const QStringList list{u"中"_s, u"国"_s, u"人"_s};
    // row is the index deleted. recordingsLeft is the set of files expected afterwards, compared
    // after sorting.
    QTest::newRow("with its recording") << list << list << 1 << QStringList{u"中.wav"_s, u"人.wav"_s};
    QTest::newRow("without a recording") << list << QStringList{u"中"_s, u"人"_s} << 1
                                         << QStringList{u"中.wav"_s, u"人.wav"_s};
    // * must be taken literally, not as a wildcard. Deleting it must leave a.wav, ab.wav and
    // b.wav, all of which a glob would match.
    QTest::newRow("a star names only itself")
            << QStringList{u"a"_s, u"*"_s, u"b"_s} << QStringList{u"a"_s, u"*"_s, u"b"_s, u"ab"_s} << 1
            << QStringList{u"a.wav"_s, u"ab.wav"_s, u"b.wav"_s};
    // With no *.wav present, deleting * must not remove any other recording.
    QTest::newRow("a star without its recording leaves the others")
            << QStringList{u"a"_s, u"*"_s} << QStringList{u"a"_s, u"b"_s} << 1 << QStringList{u"a.wav"_s, u"b.wav"_s};
    // ? must likewise name only ?.wav, and not any single-character name such as a.wav or b.wav.
    QTest::newRow("a question mark names only itself")
            << QStringList{u"?"_s, u"a"_s} << QStringList{u"?"_s, u"a"_s, u"b"_s} << 0
            << QStringList{u"a.wav"_s, u"b.wav"_s};
    QTest::newRow("a question mark without its recording")
            << QStringList{u"?"_s, u"a"_s} << QStringList{u"a"_s, u"b"_s} << 0 << QStringList{u"a.wav"_s, u"b.wav"_s};
    // Deleting the last row removes only its own recording and leaves the two before it.
    QTest::newRow("the last entry") << list << list << 2 << QStringList{u"中.wav"_s, u"国.wav"_s};
}

void TestForm3::deleteRemovesEntryAndOnlyItsRecording()
{
    QFETCH(QStringList, list);
    QFETCH(QStringList, recordings);
    QFETCH(int, row);
    QFETCH(QStringList, recordingsLeft);
    ProgramFolder folder(list, recordings);
    // A delete must not touch the list file. Only a save writes it, as the final comparison with
    // these bytes checks.
    const QByteArray listBefore = folder.listBytes();
    Form3 form(folder.list());
    showAndWait(form);
    MessageBoxes boxes;

    // The double-click on the row both selects it and enables Delete.
    QTest::mouseDClick(form.List1()->viewport(), Qt::LeftButton, {}, entryCentre(form, row));
    QVERIFY(form.Command1(Form3::Delete)->isEnabled());
    QTest::mouseClick(form.Command1(Form3::Delete), Qt::LeftButton);

    QStringList expected = list;
    expected.removeAt(row);
    QCOMPARE(entries(form), expected);
    QStringList left = folder.soundFiles();
    // Both sides are sorted the same way, so the order of the expected table does not matter.
    left.sort();
    recordingsLeft.sort();
    QCOMPARE(left, recordingsLeft);
    // After a delete, Delete is disabled again until the next double-click.
    QVERIFY(!form.Command1(Form3::Delete)->isEnabled());
    QVERIFY2(boxes.seen.isEmpty(), "deleting raises no message");
    QCOMPARE(folder.listBytes(), listBefore);
}

void TestForm3::deleteWithNothingSelectedDoesNothing()
{
    const QStringList list{u"中"_s, u"国"_s};
    ProgramFolder folder(list, list);
    Form3 form(folder.list());
    showAndWait(form);
    QTest::mouseDClick(form.List1()->viewport(), Qt::LeftButton, {}, emptyPartOfList(form));
    // The double-click on empty space leaves no item selected, yet Delete becomes enabled.
    QVERIFY(form.List1()->selectedItems().isEmpty());
    QVERIFY(form.Command1(Form3::Delete)->isEnabled());
    QTest::mouseClick(form.Command1(Form3::Delete), Qt::LeftButton);
    // Clicking Delete then removes no entry and no recording.
    QCOMPARE(entries(form), list);
    QCOMPARE(folder.soundFiles(), (QStringList{u"中.wav"_s, u"国.wav"_s}));
}

void TestForm3::helpBox()
{
    ProgramFolder folder;
    Form3 form(folder.list());
    showAndWait(form);
    MessageBoxes boxes;
    QTest::mouseClick(form.Command1(Form3::Help), Qt::LeftButton);
    QCOMPARE(boxes.seen.size(), 1);
    const MessageBoxes::Seen &box = boxes.seen[0];
    QCOMPARE(box.title, u"Tolvani——系统维护"_s);
    QCOMPARE(box.icon, QMessageBox::Information);
    // Exactly one button, and that button is OK, which MessageBoxes presses.
    QCOMPARE(box.buttonCount, 1);
    QVERIFY(box.hasOk);
    // The text is compared exactly, including the four-space indents and the line breaks.
    QCOMPARE(box.text,
             u"1. 如何添加新字：\n"
             u"    "
             u"在“待增加字符”框中写如新字后，按“添加新字”按钮既可进行录音操作，录音完成后，按“录音停止”按钮，新字添加完"
             u"成！\n"
             u"2. 如何删除老字：\n"
             u"    在“已存字符”框中双击待删除字符，按“删除老字”按钮即可删除老字！"_s);
    // Closing the help box leaves the maintenance window open.
    QVERIFY(form.isVisible());
}

void TestForm3::saveWritesTheListAndReportsIt()
{
    QStringList list;
    // Twenty consecutive code points starting at U+4E00, enough entries to fill more than one page
    // of the list.
    for (char16_t c = u'一'; list.size() < 20; ++c)
        list.append(QString(QChar(c)));
    ProgramFolder folder(list);
    Form3 form(folder.list());
    std::optional<QStringList> reported;
    connect(&form, &Form3::listSaved, this, [&](const QStringList &saved) { reported = saved; });
    showAndWait(form);
    // Row 0 is selected and Delete enabled directly, without a double-click, so the first entry is
    // deleted.
    form.List1()->item(0)->setSelected(true);
    form.Command1(Form3::Delete)->setEnabled(true);
    form.Command1(Form3::Delete)->click();
    // 语 is put straight into List1 without a recording, to show that save writes whatever List1
    // holds.
    form.List1()->addItem(u"语"_s);
    QTest::mouseClick(form.Command1(Form3::SaveAndReturn), Qt::LeftButton);

    QStringList saved = list.mid(1);
    saved.append(u"语"_s);
    // The file holds the 19 remaining characters with 语 last, in List1's order.
    QCOMPARE(ListFile::read(ListFile::path()).characters, saved);
    QVERIFY(folder.listBytes().endsWith("-29715 \r\n"));
    QVERIFY2(!form.isVisible(), "save and return closes the window");
    // Only save-and-return accepts the dialog. Esc and Return never do, as
    // escapeAndEnterKeepTheWindowOpen checks.
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(reported, std::optional(saved)); // for the board, which the shell then shows from page 1
}

void TestForm3::saveOfAnEmptyList()
{
    ProgramFolder folder({u"中"_s, u"国"_s});
    Form3 form(folder.list());
    std::optional<QStringList> reported;
    connect(&form, &Form3::listSaved, this, [&](const QStringList &saved) { reported = saved; });
    // List1 is emptied directly, without showing the window. Saving must still write the file, not
    // keep the old one or refuse.
    form.List1()->clear();
    form.Command1(Form3::SaveAndReturn)->click();
    // The list file is written with no bytes at all.
    QCOMPARE(folder.listBytes(), QByteArray());
    QVERIFY(!form.isVisible());
    // listSaved still fires, carrying an empty list.
    QCOMPARE(reported, std::optional(QStringList()));
}

// Why a deleted recording is kept aside, not deleted as the plain delete would: the saved list
// may still name it, and its card must not turn silent for ever.
// A deleted recording leaves its place at once and comes back unless a save drops its character:
// after the close box, after a failed save and the close box, and after a kill (the window gone
// without closing) followed by the next start's settling.
void TestForm3::deletedRecordingsComeBackWithoutASave_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QStringList>("recordingsLeft");
    const QStringList all{u"中.wav"_s, u"人.wav"_s, u"国.wav"_s};
    // Every ending except a successful save must bring 国.wav back with its original bytes.
    QTest::newRow("close box") << u"close box"_s << all;
    QTest::newRow("failed save, then close box") << u"failed save"_s << all;
    QTest::newRow("killed, then started again") << u"kill"_s << all;
    // After a save that dropped 国, only 中.wav and 人.wav remain.
    QTest::newRow("saved") << u"save"_s << QStringList{u"中.wav"_s, u"人.wav"_s};
}

void TestForm3::deletedRecordingsComeBackWithoutASave()
{
    QFETCH(QString, ending);
    QFETCH(QStringList, recordingsLeft);
    const QStringList list{u"中"_s, u"国"_s, u"人"_s};
    ProgramFolder folder(list, list);
    // The bytes ProgramFolder wrote into 国.wav. The final check uses them to prove the returned
    // file is that same recording.
    const QByteArray recording = QByteArrayLiteral("RIFF recording of ") + u"国"_s.toUtf8();
    {
        // The inner block ends the form's life before the checks, so whatever the form does when
        // it closes or is destroyed has already happened.
        Form3 form(folder.list());
        showAndWait(form);
        MessageBoxes boxes;
        QTest::mouseDClick(form.List1()->viewport(), Qt::LeftButton, {}, entryCentre(form, 1));
        QTest::mouseClick(form.Command1(Form3::Delete), Qt::LeftButton);
        // 大 is added without a recording, so after a save the reopened form must show it, and
        // after any other ending it must not.
        form.List1()->addItem(u"大"_s);
        // Right after Delete, 国.wav has already left sound/, and SoundLibrary::exists no longer
        // finds it, although nothing has been saved.
        QCOMPARE(folder.soundFiles(), (QStringList{u"中.wav"_s, u"人.wav"_s}));
        QVERIFY2(!SoundLibrary::exists(folder.soundPath(u"国"_s)), "the deleted recording is still seen");
        if (ending == u"failed save") {
            {
                // DiskFull lives only for this click, so the close box that follows runs on a
                // working disk.
                DiskFull full;
                QTest::mouseClick(form.Command1(Form3::SaveAndReturn), Qt::LeftButton);
            }
            // The failed save raises one message and keeps the window, and 国.wav is still away.
            QTRY_COMPARE(boxes.seen.size(), 1);
            QVERIFY(form.isVisible());
            QCOMPARE(folder.soundFiles(), (QStringList{u"中.wav"_s, u"人.wav"_s}));
        }
        if (ending == u"save")
            QTest::mouseClick(form.Command1(Form3::SaveAndReturn), Qt::LeftButton);
        else if (ending != u"kill")
            QVERIFY(form.close());
    }
    // For kill, the form was only destroyed, never closed. The list file is unchanged, so settling
    // WithoutSave against it must restore 国.wav.
    if (ending == u"kill")
        SoundLibrary::settle(ListFile::read(ListFile::path()).characters,
                             SoundLibrary::Settle::WithoutSave); // what a start does

    QStringList left = folder.soundFiles();
    left.sort();
    recordingsLeft.sort();
    QCOMPARE(left, recordingsLeft);
    // The .deleted folder under sound must be gone in every ending, so no recording is left kept
    // aside.
    QVERIFY2(!QFileInfo::exists(folder.path() + u"/sound/.deleted"_s), "recordings are still kept aside");
    QFile back(folder.soundPath(u"国"_s));
    QCOMPARE(back.open(QIODevice::ReadOnly) ? back.readAll() : QByteArray(),
             ending == u"save" ? QByteArray() : recording);
    // A fresh form shows the list file as it now stands: unchanged unless saved, and 中, 人, 大 after
    // a save.
    Form3 again(folder.list());
    QCOMPARE(entries(again), ending == u"save" ? (QStringList{u"中"_s, u"人"_s, u"大"_s}) : list);
}

// Each in the parent's words, never in the system's English: a folder whose permissions forbid
// writing, a file-size limit, and on a small file system of its own (where the test may mount
// one, the superuser too) a read-only mount and a full disk.
void TestForm3::failedSaveKeepsTheOldListAndTheWindow_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("told");
    QTest::newRow("read-only directory") << u"permissions"_s << u"只读"_s;
    // This row is named "disk full" but its cause is a process file-size limit, and the message
    // must speak of file size.
    QTest::newRow("disk full") << u"file-size limit"_s << u"文件超过了系统允许的大小"_s;
    QTest::newRow("read-only file system") << u"read-only mount"_s << u"只读"_s;
    QTest::newRow("full file system") << u"full mount"_s << u"磁盘已满"_s;
}

void TestForm3::failedSaveKeepsTheOldListAndTheWindow()
{
    QFETCH(QString, cause);
    QFETCH(QString, told);
    // The superuser ignores directory permissions, so this row's save would succeed and test
    // nothing.
    if (cause == u"permissions" && geteuid() == 0)
        QSKIP("a read-only directory does not stop the superuser");
    const QStringList list{u"中"_s, u"国"_s};
    ProgramFolder folder(list);
    std::unique_ptr<SmallDisk> disk;
    // The mount rows move the program directory onto a SmallDisk mounted inside the folder and
    // write the list there, so the failure hits the list file's own file system.
    if (cause.endsWith(u"mount")) {
        disk = std::make_unique<SmallDisk>(folder.path() + u"/mounted"_s);
        if (!disk->mounted())
            QSKIP("cannot mount a small file system here (not root)");
        ProgramDirectory::setForTesting(folder.path() + u"/mounted"_s);
        folder.writeList(list);
    }
    // The list file's bytes before the attempt. A failed save must leave them exactly as they
    // were.
    const QByteArray before = folder.listBytes();
    Form3 form(folder.list());
    bool reported = false;
    connect(&form, &Form3::listSaved, this, [&] { reported = true; });
    showAndWait(form);
    // Three added entries make the save a real change that would alter the file if it got through.
    for (const QString &c : {u"人"_s, u"大"_s, u"小"_s})
        form.List1()->addItem(c);
    MessageBoxes boxes;
    {
        std::unique_ptr<DiskFull> full;
        // The permissions are saved here and restored right after the click, so the later reads
        // and the cleanup are not blocked.
        QFile::Permissions permissions = QFile::permissions(folder.path());
        if (cause == u"file-size limit")
            full = std::make_unique<DiskFull>();
        else if (cause == u"permissions")
            QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
        else if (cause == u"read-only mount")
            QVERIFY(disk->makeReadOnly());
        else
            disk->fill();
        QTest::mouseClick(form.Command1(Form3::SaveAndReturn), Qt::LeftButton);
        QFile::setPermissions(folder.path(), permissions);
    }
    // No QTRY: exactly one box, opened and answered during the click.
    QCOMPARE(boxes.seen.size(), 1);
    const QString text = boxes.seen[0].text;
    QVERIFY2(text.contains(ListFile::path()), qPrintable(text));
    QVERIFY2(text.contains(told), qPrintable(text));
    // Once the path is taken out, no Latin letter may remain, so no English system error text
    // reached the message.
    QVERIFY2(!QString(text).remove(ListFile::path()).contains(QRegularExpression(u"[A-Za-z]"_s)),
             qPrintable(u"the system's words reach the parent: "_s + text));
    QCOMPARE(boxes.seen[0].icon, QMessageBox::Information);
    QCOMPARE(folder.listBytes(), before);
    QVERIFY2(form.isVisible(), "the window stays open after a failed save");
    QCOMPARE(entries(form), (QStringList{u"中"_s, u"国"_s, u"人"_s, u"大"_s, u"小"_s}));
    // listSaved must not fire for a save that failed.
    QVERIFY2(!reported, "a failed save was reported as saved");
    // No temporary or partial file is left beside the list file in the directory where the save
    // was tried.
    QCOMPARE(QDir(ProgramDirectory::path()).entryList(QDir::Files), QStringList{u"Tolvani.dbf"_s});
}

// QTEST_MAIN builds a full QApplication, needed here for windows, the clipboard and tool tips.
// QTEST_QPA_MOUSE_HANDLING, defined above, routes QTest's mouse calls through the platform input
// path.
QTEST_MAIN(TestForm3)
#include "tst_form3.moc"
