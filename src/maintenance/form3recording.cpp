// Adding a character: its recording is made on the window's media control, saved under the
// name fixed when add was clicked, and the character joins the list when the recording ends.
// Every take is trimmed and levelled before it is saved; a take that cannot serve is refused
// and the parent records again. An entry of the list can be recorded again in its place.
#include "maintenance/form3.h"
#include "widgets/levelmeter.h"

#include "audio/takeprocessor.h"
#include "data/datafolder.h"
#include "data/soundlibrary.h"
#include "data/wavefile.h"
#include "widgets/mmcontrol.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>

#include <utility>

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
    QMessageBox box(icon, programTitle, text, QMessageBox::Ok, parent);
    box.exec();
}

// What was wrong with a refused take, and what to do.
QString refusal(TakeProcessor::Verdict verdict)
{
    switch (verdict) {
    case TakeProcessor::Verdict::NoVoice:
        return u"没有录到声音。请检查麦克风是否插好、是否被设成了静音，然后按录音按钮再录一次。"_s;
    case TakeProcessor::Verdict::TooShort:
        return u"录音太短，听不出字音。请按录音按钮后把这个字完整地读出来，读完再按停止按钮。"_s;
    case TakeProcessor::Verdict::Ok: break;
    }
    return {};
}

// What the parent should know about a take that was kept.
QStringList notesOn(const TakeProcessor::Result &take, bool full, bool retake)
{
    const QString again = retake ? u"不满意可以在字表中右击这个字，选“重新录音”再录一次。"_s
                                 : u"不满意可以在字表中右击这个字，选“重新录音”。"_s;
    QStringList notes;
    if (full)
        notes << u"录音到了 %1 秒，自动停止了：卡片只能播放 %1 秒以内的录音。请听一听字音是否完整，"_s.arg(
                         WaveFile::MaxSeconds)
                        + again;
    if (take.clipped)
        notes << u"录音时声音太大，有些失真，已经把音量调小后保存了。下次录音请离麦克风远一点，或者小声一点。"_s
                        + again;
    if (!take.levelled)
        notes << u"无法使用响度测量库 libebur128（%1），这次录音没有调整音量，按原样保存了。"_s.arg(
                TakeProcessor::meterProblem());
    return notes;
}

// A new take of an entry is recorded beside its old recording, under a hidden name.
QString retakePath(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return path.left(slash + 1) + u'.' + path.mid(slash + 1) + u".new"_s;
}

}

void Form3::connectRecording()
{
    connect(m_mmControl, &MMControl::done, this, &Form3::recordingDone);
    connect(m_mmControl, &MMControl::levelChanged, m_level, &LevelMeter::setLevel);
    connect(m_mmControl, &MMControl::modeChanged, this, &Form3::mediaModeChanged);
    connect(m_mmControl, &MMControl::recordingFull, this, [this] { m_recordingFull = true; });
    // Told after the record button's click has finished, not from inside it.
    connect(m_mmControl, &MMControl::captureUnavailable, this, &Form3::reportNoMicrophone, Qt::QueuedConnection);

    m_listMenu = new QMenu(this);
    m_retake = m_listMenu->addAction(u"重新录音"_s, this, &Form3::retakeEntry);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QListWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QListWidgetItem *entry = m_list->itemAt(at);
        if (entry)
            m_list->setCurrentItem(entry);
        m_retake->setVisible(entry != nullptr); // only over an entry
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
        tell(this, QMessageBox::NoIcon, u"“"_s + character + u"”不能用作声音文件的名字，请换一个字。"_s);
        return;
    }
    if (SoundLibrary::exists(path)) {
        tell(this, QMessageBox::NoIcon, u"“"_s + character + u"”声音文件已经存在！"_s);
        return;
    }
    // A recording of it lies aside (deleted, or a take never saved): the parent may have it back
    // instead of recording again.
    if (SoundLibrary::hasAside(character) && offerKeptRecording(character))
        return;
    m_replacing.clear();
    m_recordingCharacter = character;
    prepareRecording(path);
}

bool Form3::offerKeptRecording(const QString &character)
{
    QMessageBox box(QMessageBox::Question, programTitle,
                    u"“%1”以前的录音还留着。要用以前的录音，还是重新录音？"_s.arg(character), QMessageBox::NoButton,
                    this);
    QPushButton *keep = box.addButton(u"用以前的录音"_s, QMessageBox::AcceptRole);
    box.addButton(u"重新录音"_s, QMessageBox::RejectRole);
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
        tell(this, QMessageBox::NoIcon, u"“"_s + entry->text() + u"”不能用作声音文件的名字，无法录音。"_s);
        return;
    }
    m_replacing = path;
    m_recordingCharacter = entry->text();
    prepareRecording(retakePath(path));
}

void Form3::prepareRecording(const QString &path)
{
    m_reviewing = false;
    m_recordingFull = false;
    m_recordingPath = path;
    m_mmControl->setDeviceType(u"WaveAudio"_s);
    m_mmControl->setFileName(path);
    m_mmControl->setNotify(false);
    m_mmControl->setWait(true);
    m_mmControl->setCommand(u"open"_s);
    m_mmControl->setNotify(true);
}

// Code 4 (aborted) is a recording the user ended with stop; every other code changes nothing.
void Form3::recordingDone(int notifyCode)
{
    if (notifyCode != MMControl::Aborted || m_finishing || m_reviewing)
        return;
    const QScopedValueRollback finishing(m_finishing, true);
    const bool full = std::exchange(m_recordingFull, false);

    // A new take of an entry deleted while it was recorded has nothing left to replace.
    if (!m_replacing.isEmpty() && !entries().contains(m_recordingCharacter)) {
        m_mmControl->setWait(true);
        m_mmControl->setCommand(u"close"_s);
        tell(this, QMessageBox::Information,
             u"“%1”已经从字表里删除了，刚才给它录的音没有保存。"_s.arg(m_recordingCharacter));
        return;
    }
    const TakeProcessor::Result take = TakeProcessor::process(m_mmControl->sound());
    if (take.verdict != TakeProcessor::Verdict::Ok) {
        refuseTake(refusal(take.verdict));
        return;
    }
    m_mmControl->replaceSound(take.sound);
    m_mmControl->setWait(true);
    m_mmControl->setCommand(u"save"_s);
    // An empty recording or a failed write leaves no file: a character without its sound
    // does not join the list. A file the program would not play is removed: its card would stay
    // silent for ever. A new take of an entry replaces the old recording by a rename.
    QString problem = m_mmControl->saveProblem();
    if (problem.isEmpty() && WaveFile::read(m_recordingPath).isEmpty()) {
        DataFolder::remove(m_recordingPath);
        problem = u"保存后的声音文件无法播放"_s;
    }
    const bool saved = problem.isEmpty()
            && (m_replacing.isEmpty() ? SoundLibrary::exists(m_recordingPath)
                                      : SoundLibrary::replace(m_recordingPath, m_replacing));
    // The entry is the character the take was made for: Text1 may have changed meanwhile (a
    // child's key), and a recording under one name must not join the list under another.
    if (saved && m_replacing.isEmpty())
        m_list->addItem(m_recordingCharacter);
    m_mmControl->setWait(true);
    m_mmControl->setCommand(u"close"_s);

    const QString recording = m_replacing.isEmpty() ? m_recordingPath : m_replacing;
    if (!saved) {
        if (!m_replacing.isEmpty())
            QFile::remove(m_recordingPath); // the new take could not take the old one's place
        const QString again = m_replacing.isEmpty() ? u"请再按“新增生字”重新录音。"_s
                                                    : u"请在字表中右击这个字，选“重新录音”再录一次。"_s;
        if (problem.isEmpty())
            problem = u"无法放到原来的位置"_s;
        tell(this, QMessageBox::Information, u"录音没有保存：无法写入 %1：%2\n"_s.arg(recording, problem) + again);
        return;
    }
    // The new recording stays open so that the parent can listen to it with the play button.
    m_mmControl->setFileName(recording);
    m_mmControl->setWait(true);
    m_mmControl->setCommand(u"open"_s);
    m_reviewing = true;
    mediaModeChanged();
    if (const QStringList notes = notesOn(take, full, !m_replacing.isEmpty()); !notes.isEmpty())
        tell(this, QMessageBox::Information, notes.join(u'\n'));
}

// Nothing of a refused take is kept; the device is ready for the next take at once. Why, where the
// plain record-then-save kept whatever was recorded: silence or a click would make a card that
// never says its character, and the parent would not know.
void Form3::refuseTake(const QString &reason)
{
    m_mmControl->setWait(true);
    m_mmControl->setCommand(u"close"_s);
    tell(this, QMessageBox::Information, reason);
    prepareRecording(m_recordingPath);
}

void Form3::mediaModeChanged()
{
    const MMControl::Mode mode = m_mmControl->mode();
    m_level->setActive(mode == MMControl::Mode::Recording);
    // A finished recording is only for listening: a new one starts with add.
    if (m_reviewing && mode != MMControl::Mode::NotOpen)
        m_mmControl->recordButton()->setEnabled(false);
}

void Form3::refuseCharacter(const QString &character)
{
    tell(this, QMessageBox::NoIcon,
         u"“"_s + character + u"”不能加入字表：字表只能保存基本多文种平面（U+0000 到 U+FFFF）内的字，请换一个字。"_s);
}

void Form3::reportNoMicrophone(const QString &reason)
{
    QString text = u"没有找到麦克风，无法录音。请接好麦克风后再按录音按钮。"_s;
    if (!reason.isEmpty())
        text += u"\n（"_s + reason + u"）"_s;
    tell(this, QMessageBox::Information, text);
}
