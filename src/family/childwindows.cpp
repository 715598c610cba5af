/*
 * Builds two windows. ChildPickerWindow shows one large picture button per child, speaks its
 * question once shown and says a child's name when that child's button is entered with the mouse
 * or reached with Tab; a click stores the child's number and accepts. All speech goes through
 * say(): a wave file in the game's sound folder, named by nameVoice(), is made by the synthetic
 * voice the first time it is needed and then played by the speaker on the window's own sound
 * device. ChildDialog edits one child's name and animal; OK stays disabled while the cleaned name
 * is empty, and child() reads the edited child back.
 */
#include "family/childwindows.h"
#include "audio/sounddevice.h"
#include "audio/syntheticvoice.h"
#include "data/soundlibrary.h"
#include "data/wavefile.h"
#include "game/gamepictures.h"
#include "game/speaker.h"
#include "widgets/look.h"

#include <QButtonGroup>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

using namespace Qt::StringLiterals;

ChildPickerWindow::ChildPickerWindow(const Family::Children &children, QWidget *parent)
    : FixedWindow(u"Tolvani——谁来玩？"_s, {480, 555, 11130, 7545}, parent)
    , MMControl1(new SoundDevice(this))
    , m_children(children)
    , m_speaker(new Speaker(MMControl1))
{
    MMControl1->setObjectName(u"MMControl1"_s);
    // Four pictures a row, centred in the window (742 × 503).
    constexpr int side = 160, gap = 20, perRow = 4;
    // Rows round up, so 5 children give (5 + 3) / 4 = 2 rows.
    const int rows = int((children.size() + perRow - 1) / perRow);
    // Each row is a picture plus its 40-pixel name strip; the block is centred vertically but
    // never starts above 10.
    const int top = std::max(10, (height() - rows * (side + 40) - (rows - 1) * gap) / 2);
    for (int i = 0; i < children.size(); ++i) {
        const Family::Child &child = children[i];
        // The number of pictures in this picture's row, so a short last row is centred on its own:
        // with 5 children the second row holds 1.
        const int inRow = int(std::min<qsizetype>(perRow, children.size() - (i / perRow) * perRow));
        const int left = (width() - inRow * side - (inRow - 1) * gap) / 2;
        auto *button = new QPushButton(this);
        button->setIcon(GamePictures::animal(child.animal));
        button->setIconSize({side - 30, side - 30});
        button->setGeometry(left + (i % perRow) * (side + gap), top + (i / perRow) * (side + 40 + gap), side, side);
        button->setAutoDefault(false);
        button->setAccessibleName(child.name);
        // The filter lets pointing at a button, or tabbing to it, say that child's name.
        button->installEventFilter(this);
        auto *name = new QLabel(child.name, this);
        name->setFont(Look::songFont(16));
        name->setAlignment(Qt::AlignCenter);
        name->setGeometry(button->x(), button->y() + side + 4, side, 34);
        // The child's number is captured by value, so a click reports the child, not a button
        // index.
        connect(button, &QPushButton::clicked, this, [this, number = child.number] {
            m_chosen = number;
            accept();
        });
        m_buttons.append(button);
    }
}

QString ChildPickerWindow::nameVoice(const QString &name)
{
    // The same name always gives the same file name, whatever characters it holds: "name-" and the
    // first 12 hex digits of the SHA-1 of its UTF-8 bytes.
    return u"name-"_s
            + QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
}

ChildPickerWindow::~ChildPickerWindow()
{
    // The speaker is told to hush before the window and its sound device go.
    m_speaker->hush();
}

void ChildPickerWindow::showEvent(QShowEvent *event)
{
    FixedWindow::showEvent(event);
    // Only a show the program itself asks for speaks; the question is queued to run after this
    // event returns.
    if (!event->spontaneous())
        QTimer::singleShot(0, this, [this] { say(u"who"_s, u"谁来玩？"_s); });
}

bool ChildPickerWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Pointed at with the mouse, or reached with the keyboard: the child's name is said.
    const auto byKeyboard = [event] {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    };
    if (event->type() == QEvent::Enter || (event->type() == QEvent::FocusIn && byKeyboard())) {
        // Any watched object not among the buttons is ignored; button i belongs to child i because
        // both lists were filled in the same order.
        if (const qsizetype i = m_buttons.indexOf(watched); i >= 0)
            say(nameVoice(m_children.at(i).name), m_children.at(i).name);
    }
    return FixedWindow::eventFilter(watched, event);
}

void ChildPickerWindow::say(const QString &name, const QString &text)
{
    // Spoken once by the synthetic voice into the game's sound folder, then played from there (a
    // session that may only look and listen writes nothing: the pictures and names still show).
    const QString path = SoundLibrary::gamePath(name);
    // A file made once is reused; if it cannot be written the window stays silent.
    if (!QFileInfo::exists(path)) {
        // The synthetic voice is created only when a file is actually missing.
        if (!m_voice)
            m_voice = std::make_unique<SyntheticVoice>();
        if (!WaveFile::write(path, m_voice->speak(text)))
            return;
    }
    m_speaker->say({path});
}

ChildDialog::ChildDialog(const QString &caption, const Family::Child &child, QWidget *parent)
    : FixedWindow(caption, {2400, 2400, 6300, 2340}, parent)
    , m_child(child)
    , m_name(new QLineEdit(child.name, this))
    , m_group(new QButtonGroup(this))
    , m_ok(new QPushButton(tr("好"), this))
    , m_cancel(new QPushButton(tr("取消"), this))
{
    setFont(Look::songFont(10.5));
    auto *label = new QLabel(tr("名字："), this);
    label->setGeometry(12, 14, 50, 26);
    m_name->setGeometry(64, 12, 200, 28);
    m_name->setMaxLength(12);
    constexpr int side = 44;
    for (int i = 0; i < Family::AnimalCount; ++i) {
        auto *button = new QPushButton(this);
        button->setIcon(GamePictures::animal(Family::Animal(i)));
        button->setIconSize({side - 8, side - 8});
        button->setCheckable(true);
        button->setAutoDefault(false);
        button->setGeometry(12 + (i % 8) * (side + 6), 56, side, side);
        button->setAccessibleName(Family::animalKey(Family::Animal(i)));
        // The button's id is the animal's index, so checkedId() maps straight back to an Animal in
        // child().
        m_group->addButton(button, i);
        m_animals.append(button);
    }
    // The child's animal must be below AnimalCount for this index to exist.
    m_animals[int(child.animal)]->setChecked(true);
    m_ok->setGeometry(width() - 196, height() - 40, 88, 28);
    m_cancel->setGeometry(width() - 100, height() - 40, 88, 28);
    m_ok->setDefault(true);
    // Run once right away, so a fresh child with an empty name starts with OK disabled.
    const auto allow = [this] { m_ok->setEnabled(!Family::cleanName(m_name->text()).isEmpty()); };
    connect(m_name, &QLineEdit::textChanged, this, allow);
    allow();
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

Family::Child ChildDialog::child() const
{
    Family::Child c = m_child;
    c.name = Family::cleanName(m_name->text());
    // checkedId() is -1 when no button is checked; that case falls back to animal 0.
    c.animal = Family::Animal(std::max(0, m_group->checkedId()));
    return c;
}

void ChildDialog::cancelKey()
{
    // Esc takes the same path as the cancel button and rejects the dialog.
    m_cancel->click();
}
