#include "maintenance/form3.h"
#include "widgets/levelmeter.h"

#include "data/listfile.h"
#include "data/soundlibrary.h"
#include "widgets/look.h"
#include "widgets/messages.h"
#include "widgets/mmcontrol.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolTip>
#include <QValidator>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const char *const caption = QT_TRANSLATE_NOOP("Form3", "Tolvani——系统维护");
const char *const syntheticTip
        = QT_TRANSLATE_NOOP("Form3", "合成语音：还没有家长的录音（右击选“重新录音”录下自己的声音）");

// Places inside Frame1, in twips.
struct Place
{
    int left, top, width, height;
};

struct CommandButton
{
    const char *text;
    Place place;
};

const std::array<CommandButton, 4> commandButtons{{
        {QT_TRANSLATE_NOOP("Form3", "新增生字"), {1785, 840, 1800, 540}},
        {QT_TRANSLATE_NOOP("Form3", "删除老字"), {1785, 1890, 1800, 540}},
        {QT_TRANSLATE_NOOP("Form3", "帮助"), {1785, 2415, 1800, 540}},
        {QT_TRANSLATE_NOOP("Form3", "保存并返回"), {1785, 2940, 1800, 540}},
}};

const std::array helpLines{
        QT_TRANSLATE_NOOP("Form3", "1. 如何添加新字："),
        QT_TRANSLATE_NOOP("Form3",
                          "    "
                          "在“待增加字符”框中写如新字后，按“添加新字”按钮既可进行录音操作，录音完成后，按“录音停止”按钮"
                          "，新字添加完成！"),
        QT_TRANSLATE_NOOP("Form3", "2. 如何删除老字："),
        QT_TRANSLATE_NOOP("Form3", "    在“已存字符”框中双击待删除字符，按“删除老字”按钮即可删除老字！"),
};

void place(QWidget *control, const Place &p)
{
    control->setGeometry(Look::twipsRect(p.left, p.top, p.width, p.height));
}

void paintDarkBlue(QLabel *label)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Look::darkBlue);
    label->setPalette(palette);
}

// Text1 holds at most one character: of more (a paste, or an input method committing a whole
// word at once) it keeps the first. A character outside the Basic Multilingual Plane (two UTF-16
// code units) gets in as a whole, so that the window can refuse it with a message instead of
// keeping half of it.
class OneCharacter : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &position) const override
    {
        const bool surrogatePair = input.size() >= 2 && input.at(0).isHighSurrogate() && input.at(1).isLowSurrogate();
        input.truncate(surrogatePair ? 2 : 1);
        position = std::min(position, int(input.size()));
        return Acceptable;
    }
};

}

Form3::Form3(const QStringList &savedList, QWidget *parent)
    : FixedWindow(tr(caption), {3975, 2745, 4065, 3915}, parent)
    , m_savedList(savedList)
    , m_asideAtOpen(SoundLibrary::asideCharacters())
{
    setFont(Look::songFont(12)); // every control inherits it
    buildControls();
    connectRecording();
    extendListMenu();
    load(savedList);
}

QString Form3::helpText()
{
    QStringList lines;
    for (const char *line : helpLines)
        lines << tr(line);
    return lines.join(u'\n');
}

void Form3::buildControls()
{
    m_frame = new QGroupBox(tr(caption), this);
    place(m_frame, {105, 105, 3795, 3690});

    m_label1 = new QLabel(tr("已存字符"), m_frame);
    place(m_label1, {210, 315, 1170, 330});
    paintDarkBlue(m_label1);

    m_list = new QListWidget(m_frame);
    place(m_list, {105, 735, 1485, 2700});
    m_list->setToolTip(tr("双击鼠标可进行删除操作"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);

    m_label2 = new QLabel(tr("待增加字符："), m_frame);
    place(m_label2, {1785, 420, 1485, 330});
    paintDarkBlue(m_label2);

    m_text = new QLineEdit(m_frame);
    place(m_text, {3150, 315, 435, 360});
    m_text->setValidator(new OneCharacter(m_text));
    m_text->setAlignment(Qt::AlignCenter);
    connect(m_text, &QLineEdit::textChanged, this, &Form3::text1Changed);

    m_commandGroup = new QButtonGroup(this);
    for (int i = 0; i < int(commandButtons.size()); ++i) {
        m_commands[i] = new QPushButton(tr(commandButtons[i].text), m_frame);
        place(m_commands[i], commandButtons[i].place);
        m_commandGroup->addButton(m_commands[i], i);
    }
    connect(m_commandGroup, &QButtonGroup::idClicked, this, &Form3::command1Clicked);

    m_mmControl = new MMControl(m_frame);
    place(m_mmControl, {1785, 1365, 1815, 540});
    m_mmControl->setToolTip(tr("录音停止"));

    // The live input level stands upright in the narrow strip right of the transport.
    m_level = new LevelMeter(m_frame);
    place(m_level, {3630, 1380, 120, 510});
    m_level->setToolTip(tr("录音音量"));

    const std::pair<QWidget *, QString> names[] = {
            {m_frame, u"Frame1"_s},
            {m_label1, u"Label1"_s},
            {m_list, u"List1"_s},
            {m_label2, u"Label2"_s},
            {m_text, u"Text1"_s},
            {m_mmControl, u"MMControl1"_s},
            {m_commands[0], u"Command1(0)"_s},
            {m_commands[1], u"Command1(1)"_s},
            {m_commands[2], u"Command1(2)"_s},
            {m_commands[3], u"Command1(3)"_s},
            {m_level, u"inputLevel"_s},
    };
    for (const auto &[control, name] : names)
        control->setObjectName(name);

    setTabOrder(m_list, m_text);
    setTabOrder(m_text, m_commands[Add]);
    for (int i = Add; i < SaveAndReturn; ++i)
        setTabOrder(m_commands[i], m_commands[i + 1]);
    setTabOrder(m_commands[SaveAndReturn], m_mmControl);
    m_list->setFocus();
}

void Form3::load(const QStringList &savedList)
{
    for (int i = 0; i < savedList.size(); ++i)
        m_list->insertItem(i, savedList.at(i));
    m_commands[Add]->setEnabled(false);
    m_commands[Delete]->setEnabled(false);
}

void Form3::command1Clicked(int index)
{
    switch (index) {
    case Add: addCharacter(); break;
    case Delete: deleteSelected(); break;
    case Help: showHelp(); break;
    case SaveAndReturn: saveAndReturn(); break;
    }
}

void Form3::text1Changed(const QString &text)
{
    if (!text.isEmpty() && text.at(0).isSurrogate()) {
        m_text->clear(); // the list file keeps one UTF-16 code unit a character
        QMetaObject::invokeMethod(
                this, [this, text] { refuseCharacter(text); }, Qt::QueuedConnection);
        return;
    }
    m_commands[Add]->setEnabled(!SoundLibrary::trimmed(text).isEmpty());
}

// A click or a key in the list disables delete; only a double-click arms it. A right-click or
// the Menu key disarms it at once: the menu it opens takes the release that would disarm it, and
// the press has already selected another entry, which delete would then remove.
bool Form3::eventFilter(QObject *watched, QEvent *event)
{
    // An entry whose recording is the synthetic voice says so when the pointer rests on it; the
    // entries themselves stay the characters alone.
    if (watched == m_list->viewport() && event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QListWidgetItem *entry = m_list->itemAt(help->pos());
        if (entry && SoundLibrary::isSynthetic(SoundLibrary::characterPath(entry->text())))
            QToolTip::showText(help->globalPos(), tr(syntheticTip), m_list->viewport());
        else
            QToolTip::hideText();
        return true;
    }
    if ((watched == m_list || watched == m_list->viewport()) && event->type() == QEvent::ContextMenu) {
        m_commands[Delete]->setEnabled(false);
    } else if (watched == m_list && event->type() == QEvent::KeyPress) {
        m_commands[Delete]->setEnabled(false);
    } else if (watched == m_list->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            m_doubleClickPending = false;
            if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
                m_commands[Delete]->setEnabled(false);
            break;
        case QEvent::MouseButtonDblClick:
            m_doubleClickPending = true;
            m_commands[Delete]->setEnabled(true);
            break;
        case QEvent::MouseButtonRelease:
            if (m_doubleClickPending)
                m_doubleClickPending = false;
            else
                m_commands[Delete]->setEnabled(false);
            break;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// No button is a default button: Enter does not act for the window (nor Esc, which has no cancel
// button to click). A focused button still takes Enter and Space itself.
void Form3::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return: event->accept(); return;
    default: FixedWindow::keyPressEvent(event);
    }
}

void Form3::deleteSelected()
{
    m_commands[Delete]->setEnabled(false);
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return; // a double-click on an empty part of the list selects nothing

    // The recording leaves its place at once but is kept aside until the list is saved, not
    // deleted as the plain delete would: why, a close without a save brings the entry back, and
    // it must come back with its recording, not silent for ever.
    QListWidgetItem *entry = selected.first();
    if (!SoundLibrary::putAside(entry->text())) {
        const QString path = SoundLibrary::characterPath(entry->text());
        Messages::tell(this, tr(caption), tr("无法删除声音文件 %1，“%2”没有删除。").arg(path, entry->text()));
        return; // the entry stays with the recording it still has
    }
    m_deleted.append(entry->text());
    delete m_list->takeItem(m_list->row(entry));
}

void Form3::showHelp()
{
    Messages::tell(this, tr(caption), helpText());
}

void Form3::saveAndReturn()
{
    const QStringList saved = entries();
    if (const QString error = ListFile::write(ListFile::path(), saved); !error.isEmpty()) {
        Messages::tell(this, tr(caption), error);
        return; // the old file stands and the entries stay here to be saved again
    }
    QStringList deletedHere = m_deleted;
    deletedHere.removeIf([this](const QString &c) { return m_asideAtOpen.contains(c); });
    if (const QString notice = SoundLibrary::settle(saved, SoundLibrary::Settle::AfterSave, deletedHere);
        !notice.isEmpty())
        Messages::tell(this, tr(caption), notice);
    m_savedList = saved;
    emit listSaved(saved);
    accept();
}

// Leaving without a save keeps the saved list, and with it every recording it names.
void Form3::done(int result)
{
    if (result != Accepted)
        SoundLibrary::settle(m_savedList, SoundLibrary::Settle::WithoutSave);
    QDialog::done(result);
}
