// Adding a character: the window checks the character and fixes its recording's name when add
// is clicked; the take recorder makes the recording on the window's media control, and the
// character joins the list when its take is accepted. An entry of the list can be recorded again
// in its place.
#include "data/soundlibrary.h"
#include "maintenance/form3.h"
#include "maintenance/takerecorder.h"
#include "maintenance/voicesdialog.h"
#include "maintenance/wordtakedialog.h"
#include "widgets/levelmeter.h"
#include "widgets/messages.h"
#include "widgets/mmcontrol.h"

#include <QDebug>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

const QString programTitle = u"Tolvani"_s;

// The list file keeps one UTF-16 code unit a character.
bool storable(const QString &character)
{
    return character.size() == 1 && !character.at(0).isSurrogate();
}

void tell(QWidget *parent, QMessageBox::Icon icon, const QString &text)
{
    Messages::tell(parent, programTitle, text, icon);
}

}

void Form3::connectRecording()
{
    m_recorder = new TakeRecorder(m_mmControl->device(), this);
    m_recorder->setStillListed([this](const QString &character) { return entries().contains(character); });
    connect(m_recorder, &TakeRecorder::accepted, this, &Form3::takeAccepted);
    connect(m_recorder, &TakeRecorder::refused, this,
            [this](const QString &reason) { tell(this, QMessageBox::Information, reason); });
    connect(m_recorder, &TakeRecorder::noMicrophone, this, &Form3::reportNoMicrophone);
    connect(m_mmControl->device(), &SoundDevice::levelChanged, m_level, &LevelMeter::setLevel);
    connect(m_mmControl->device(), &SoundDevice::modeChanged, this, &Form3::mediaModeChanged);

    m_listMenu = new QMenu(this);
    m_retake = m_listMenu->addAction(tr("重新录音"), this, &Form3::retakeEntry);
    m_recordWord = m_listMenu->addAction(tr("录例词……"), this, &Form3::recordWord);
    m_voices = m_listMenu->addAction(tr("几个声音……"), this, &Form3::editVoices);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QListWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QListWidgetItem *entry = m_list->itemAt(at);
        if (entry)
            m_list->setCurrentItem(entry);
        m_retake->setVisible(entry != nullptr); // only over an entry
        m_recordWord->setVisible(entry != nullptr);
        m_voices->setVisible(entry != nullptr);
        m_listMenu->popup(m_list->viewport()->mapToGlobal(at));
    });
}

void Form3::addCharacter()
{
    const QString character = SoundLibrary::trimmed(m_text->text());
    if (!storable(character)) {
        refuseCharacter(character);
        return;
    }
    const QString path = SoundLibrary::characterPath(character);
    if (path.isEmpty()) {
        tell(this, QMessageBox::NoIcon, tr("“%1”不能用作声音文件的名字，请换一个字。").arg(character));
        return;
    }
    if (SoundLibrary::exists(path)) {
        tell(this, QMessageBox::NoIcon, tr("“%1”声音文件已经存在！").arg(character));
        return;
    }
    // A recording of it lies aside (deleted, or a take never saved): the parent may have it back
    // instead of recording again.
    if (SoundLibrary::hasAside(character) && offerKeptRecording(character))
        return;
    m_recorder->prepare(character, path);
}

bool Form3::offerKeptRecording(const QString &character)
{
    QMessageBox box(QMessageBox::Question, programTitle,
                    tr("“%1”以前的录音还留着。要用以前的录音，还是重新录音？").arg(character), QMessageBox::NoButton,
                    this);
    QPushButton *keep = box.addButton(tr("用以前的录音"), QMessageBox::AcceptRole);
    box.addButton(tr("重新录音"), QMessageBox::RejectRole);
    box.exec();
    if (box.clickedButton() != keep || !SoundLibrary::takeBack(character))
        return false;
    m_list->addItem(character);
    return true;
}

// The entry keeps its place; its recording stays until the new take has been accepted.
void Form3::retakeEntry()
{
    const QListWidgetItem *entry = m_list->currentItem();
    if (!entry)
        return;
    const QString path = SoundLibrary::characterPath(entry->text());
    if (path.isEmpty()) {
        tell(this, QMessageBox::NoIcon, tr("“%1”不能用作声音文件的名字，无法录音。").arg(entry->text()));
        return;
    }
    m_recorder->prepareRetake(entry->text(), path);
}

// A word with the entry in it, in the parent's voice, in a window of its own.
void Form3::recordWord()
{
    const QListWidgetItem *entry = m_list->currentItem();
    if (!entry)
        return;
    if (SoundLibrary::wordPath(entry->text()).isEmpty()) {
        tell(this, QMessageBox::NoIcon, tr("“%1”不能用作声音文件的名字，无法录音。").arg(entry->text()));
        return;
    }
    WordTakeDialog dialog(entry->text(), this);
    dialog.exec();
}

// The entry's recording in several voices, in a window of its own.
void Form3::editVoices()
{
    const QListWidgetItem *entry = m_list->currentItem();
    if (!entry)
        return;
    if (SoundLibrary::characterPath(entry->text()).isEmpty()) {
        tell(this, QMessageBox::NoIcon, tr("“%1”不能用作声音文件的名字，无法录音。").arg(entry->text()));
        return;
    }
    VoicesDialog dialog(entry->text(), this);
    dialog.exec();
}

void Form3::takeAccepted(const QString &character, bool newEntry, const QStringList &notes)
{
    if (newEntry)
        m_list->addItem(character);
    mediaModeChanged();
    if (!notes.isEmpty())
        tell(this, QMessageBox::Information, notes.join(u'\n'));
}

void Form3::mediaModeChanged()
{
    const SoundDevice::Mode mode = m_mmControl->device()->mode();
    m_level->setActive(mode == SoundDevice::Mode::Recording);
    // A finished recording is only for listening: a new one starts with add.
    if (m_recorder->isReviewing() && mode != SoundDevice::Mode::NotOpen)
        m_mmControl->recordButton()->setEnabled(false);
}

void Form3::refuseCharacter(const QString &character)
{
    tell(this, QMessageBox::NoIcon,
         tr("“%1”不能加入字表：字表只能保存基本多文种平面（U+0000 到 U+FFFF）内的字，请换一个字。").arg(character));
}

void Form3::reportNoMicrophone(const QString &reason)
{
    // The sound system's reason is its own English: the log has it, the parent the sentence.
    if (!reason.isEmpty())
        qWarning().noquote() << u"tolvani: no microphone: %1"_s.arg(reason);
    tell(this, QMessageBox::Information, tr("没有找到麦克风，无法录音。请接好麦克风后再按录音按钮。"));
}
