/*
 * Edits one character's voices, held in a Voices::Book that is loaded once and written back
 * through Voices::save when a voice name or the heard choice changes; m_book takes the new value
 * only after a save reports no error. Takes run through a TakeRecorder on the window's own
 * MMControl. recordNewVoice or recordAgain sets m_recording, and for a new voice also
 * m_recordingName, then prepares the take. The recorder's accepted signal leads to takeAccepted,
 * which stores the name and rebuilds the list. modeChanged computes every button state from the
 * device mode, the selection, m_recording and the recorder's reviewing flag.
 */
#include "maintenance/voicesdialog.h"
#include "maintenance/takerecorder.h"

#include "data/soundlibrary.h"
#include "widgets/levelmeter.h"
#include "widgets/look.h"
#include "widgets/messages.h"
#include "widgets/mmcontrol.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// m_recorder is built from m_control->device(). That works because members are set up in their
// declared order, and the header declares m_control before m_recorder.
VoicesDialog::VoicesDialog(const QString &character, QWidget *parent)
    : QDialog(parent)
    , m_character(character)
    , m_book(Voices::load())
    , m_voices(new QListWidget(this))
    , m_name(new QComboBox(this))
    , m_heard(new QComboBox(this))
    , m_newVoice(new QPushButton(tr("录新的声音"), this))
    , m_retake(new QPushButton(tr("重新录这个声音"), this))
    , m_delete(new QPushButton(tr("删除这个声音"), this))
    , m_play(new QPushButton(tr("听一听"), this))
    , m_state(new QLabel(this))
    , m_control(new MMControl(this))
    , m_level(new LevelMeter(this))
    , m_recorder(new TakeRecorder(m_control->device(), this))
{
    setWindowTitle(tr("Tolvani——几个声音"));
    auto *explanation = new QLabel(tr("“%1”可以有几个人的声音：妈妈、爸爸、奶奶、老师……"
                                      "选一个名字或者自己写一个，按“录新的声音”，再按录音键说“%1”，"
                                      "然后按停止键。第一个声音就是字表里这个字的录音。")
                                           .arg(character),
                                   this);
    explanation->setWordWrap(true);

    m_name->setEditable(true);
    m_name->addItems({tr("妈妈"), tr("爸爸"), tr("奶奶"), tr("老师")});
    m_name->setCurrentIndex(0);
    m_voices->setFont(Look::songFont(12));
    m_level->setToolTip(tr("录音音量"));
    m_recorder->setAgainHint(tr("不满意可以按“重新录这个声音”重新录。"));

    auto *closeBox = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(closeBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_newVoice, &QPushButton::clicked, this, &VoicesDialog::recordNewVoice);
    connect(m_retake, &QPushButton::clicked, this, &VoicesDialog::recordAgain);
    connect(m_delete, &QPushButton::clicked, this, &VoicesDialog::deleteVoice);
    connect(m_play, &QPushButton::clicked, this, &VoicesDialog::playVoice);
    connect(m_voices, &QListWidget::currentRowChanged, this, &VoicesDialog::modeChanged);
    connect(m_heard, &QComboBox::activated, this, &VoicesDialog::heardChanged);
    connect(m_control->device(), &SoundDevice::levelChanged, m_level, &LevelMeter::setLevel);
    connect(m_control->device(), &SoundDevice::modeChanged, this, &VoicesDialog::modeChanged);
    // The character and newEntry arguments are ignored: the dialog knows its character, and a
    // voice has no list entry to join.
    connect(m_recorder, &TakeRecorder::accepted, this, [this](const QString &, bool, const QStringList &notes) {
        takeAccepted();
        if (!notes.isEmpty())
            tell(notes.join(u'\n'));
    });
    // modeChanged follows the refusal because the recorder may have left the control either ready
    // for another try or closed, and the record button must match.
    connect(m_recorder, &TakeRecorder::refused, this, [this](const QString &reason) {
        tell(reason);
        modeChanged();
    });
    connect(m_recorder, &TakeRecorder::noMicrophone, this, [this](const QString &reason) {
        QString text = tr("没有找到麦克风，无法录音。请接好麦克风后再按录音按钮。");
        if (!reason.isEmpty())
            text += u"\n（"_s + reason + u"）"_s;
        tell(text);
    });

    auto *voiceButtons = new QHBoxLayout;
    voiceButtons->addWidget(m_play);
    voiceButtons->addWidget(m_retake);
    voiceButtons->addWidget(m_delete);
    voiceButtons->addStretch();
    auto *newVoice = new QHBoxLayout;
    newVoice->addWidget(new QLabel(tr("新的声音："), this));
    newVoice->addWidget(m_name, 1);
    newVoice->addWidget(m_newVoice);
    auto *take = new QHBoxLayout;
    take->addWidget(m_control);
    take->addWidget(m_level);
    take->addStretch();
    auto *heard = new QHBoxLayout;
    heard->addWidget(new QLabel(tr("孩子听（所有的字）："), this));
    heard->addWidget(m_heard, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addWidget(m_voices, 1);
    layout->addLayout(voiceButtons);
    layout->addLayout(newVoice);
    layout->addLayout(take);
    layout->addWidget(m_state);
    layout->addLayout(heard);
    layout->addWidget(closeBox);
    resize(Look::twipsRect(0, 0, 6600, 5400).size());

    // This fills the list and the heard box, and its modeChanged call sets the first button
    // states.
    showVoices();
}

int VoicesDialog::selected() const
{
    const QListWidgetItem *item = m_voices->currentItem();
    // 0 stands for no voice; every action below returns early on it.
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void VoicesDialog::showVoices()
{
    // The selection is remembered by voice number, not row, because clear() and the refill move
    // the rows.
    const int keep = selected();
    m_voices->clear();
    for (const int number : Voices::of(m_character)) {
        QString text = Voices::shownName(m_book, number);
        if (number == 1)
            text += tr("（字表里的录音）");
        auto *item = new QListWidgetItem(text, m_voices);
        item->setData(Qt::UserRole, number);
        if (number == keep)
            m_voices->setCurrentItem(item);
    }
    // If the remembered voice is gone, for example just deleted, the first voice is selected
    // instead.
    if (!m_voices->currentItem() && m_voices->count() > 0)
        m_voices->setCurrentRow(0);

    m_heard->clear();
    m_heard->addItem(tr("每个声音轮流说"), Voices::TakeTurns);
    // Numbers with a name, number 1, and the current play value are listed even if that value has
    // no name, so findData below normally finds m_book.play.
    for (int number = 1; number <= Voices::Most; ++number)
        if (m_book.names.contains(number) || number == 1 || number == m_book.play)
            m_heard->addItem(tr("只听%1").arg(Voices::shownName(m_book, number)), number);
    // findData returns -1 for a value not listed, and std::max turns it into row 0, the take-turns
    // item. Rebuilding the box does not emit activated, so heardChanged is not triggered here.
    m_heard->setCurrentIndex(std::max(0, m_heard->findData(m_book.play)));
    modeChanged();
}

// A new voice of the character under the name chosen or typed: a name a voice already has
// records that voice again for this character when it has one.
void VoicesDialog::recordNewVoice()
{
    const QString name = SoundLibrary::trimmed(m_name->currentText());
    if (!Voices::isUsableName(name)) {
        tell(tr("“%1”不能用作声音的名字：名字要有 1 到 %2 个字，不能有“/”、“\\”、“..”或者控制字符。")
                     .arg(name)
                     .arg(Voices::LongestName));
        return;
    }
    // A name already in the book keeps its number. For example, 爸爸 saved as voice 2 records voice
    // 2 for this character. Only an unknown name takes a free number, and 0 from both means all
    // Voices::Most numbers are in use.
    int number = Voices::numberOf(m_book, name);
    if (number == 0)
        number = Voices::freeNumber(m_book);
    if (number == 0) {
        tell(tr("最多只能有 %1 个声音。").arg(Voices::Most));
        return;
    }
    const QString path = Voices::path(m_character, number);
    if (path.isEmpty()) {
        tell(tr("“%1”不能用作声音文件的名字，无法录音。").arg(m_character));
        return;
    }
    // These are set before the take is prepared, so the modeChanged call below enables the record
    // button.
    m_recording = number;
    m_recordingName = name;
    // If this voice already has a file, it is recorded as a retake, so the old file stays until
    // the new take is accepted.
    if (SoundLibrary::exists(path))
        m_recorder->prepareRetake(m_character, path);
    else
        m_recorder->prepare(m_character, path);
    m_state->setText(tr("现在录“%1”的声音：按录音键说“%2”，再按停止键。").arg(name, m_character));
    modeChanged();
}

// The voice chosen, recorded again: its recording stays until the new take has been accepted.
void VoicesDialog::recordAgain()
{
    const int number = selected();
    if (number == 0)
        return;
    m_recording = number;
    // The name is cleared so takeAccepted saves no name for a voice that already has one.
    m_recordingName.clear();
    m_recorder->prepareRetake(m_character, Voices::path(m_character, number));
    m_state->setText(tr("现在重新录“%1”的声音：按录音键说“%2”，再按停止键。")
                             .arg(Voices::shownName(m_book, number), m_character));
    modeChanged();
}

void VoicesDialog::deleteVoice()
{
    const int number = selected();
    // Voice 1 is the character's list recording and is never deleted here.
    if (number < 2)
        return;
    // The control is closed with wait set before the file is removed. Setting m_recording to 0
    // drops any prepared take, so the rebuild below turns the record button off.
    m_control->setWait(true);
    m_control->setCommand(u"close"_s);
    m_recording = 0;
    if (!SoundLibrary::remove(Voices::path(m_character, number)))
        tell(tr("无法删除声音文件 %1。").arg(Voices::path(m_character, number)));
    m_state->clear();
    showVoices();
}

void VoicesDialog::playVoice()
{
    const int number = selected();
    if (number == 0)
        return;
    // Playing abandons any prepared take. The control is closed and reopened on this voice's file,
    // with all settings made before open. Wait is turned off only for play, so the call returns
    // while the sound plays.
    m_recording = 0;
    m_control->setWait(true);
    m_control->setCommand(u"close"_s);
    m_control->setDeviceType(u"WaveAudio"_s);
    m_control->setFileName(Voices::path(m_character, number));
    m_control->setNotify(false);
    m_control->setCommand(u"open"_s);
    m_control->setWait(false);
    m_control->setCommand(u"play"_s);
    m_state->clear();
    modeChanged();
}

void VoicesDialog::heardChanged()
{
    // A copy is saved. If the save fails, the box is set back to m_book.play and m_book stays as
    // it was.
    Voices::Book book = m_book;
    book.play = m_heard->currentData().toInt();
    if (const QString why = Voices::save(book); !why.isEmpty()) {
        tell(why);
        m_heard->setCurrentIndex(std::max(0, m_heard->findData(m_book.play)));
        return;
    }
    m_book = book;
}

// A take kept: a new voice's name is remembered for every character.
void VoicesDialog::takeAccepted()
{
    // A name is saved only for a new voice, and only if the book does not already hold that name
    // under that number. If the save fails, the take stays on disk and only the name is missing.
    if (!m_recordingName.isEmpty() && m_book.names.value(m_recording) != m_recordingName) {
        Voices::Book book = m_book;
        book.names.insert(m_recording, m_recordingName);
        if (const QString why = Voices::save(book); !why.isEmpty())
            tell(why);
        else
            m_book = book;
    }
    m_state->setText(tr("“%1”的声音录好了。").arg(Voices::shownName(m_book, m_recording)));
    showVoices();
    // This overrides showVoices' kept selection, so the voice just recorded becomes the current
    // one.
    for (int row = 0; row < m_voices->count(); ++row)
        if (m_voices->item(row)->data(Qt::UserRole).toInt() == m_recording)
            m_voices->setCurrentRow(row);
}

void VoicesDialog::modeChanged()
{
    const SoundDevice::Mode mode = m_control->device()->mode();
    m_level->setActive(mode == SoundDevice::Mode::Recording);
    // The record button needs a prepared take that the recorder is not holding for review, plus an
    // open control. After a take is accepted, isReviewing keeps it off until a new voice or a
    // retake is prepared.
    const bool taking = m_recording != 0 && !m_recorder->isReviewing();
    m_control->recordButton()->setEnabled(taking && mode != SoundDevice::Mode::NotOpen);
    const int number = selected();
    const bool idle = mode != SoundDevice::Mode::Recording;
    m_play->setEnabled(number != 0 && idle);
    m_retake->setEnabled(number != 0 && idle);
    // Delete follows the same rule as deleteVoice: only voice 2 and up, and never while recording.
    m_delete->setEnabled(number >= 2 && idle);
    m_newVoice->setEnabled(idle);
}

void VoicesDialog::tell(const QString &text)
{
    Messages::tell(this, windowTitle(), text);
}
