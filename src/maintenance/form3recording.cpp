// Adding a character: its recording is made on the window's media control, saved under the
// name fixed when add was clicked, and the character joins the list when the recording ends.
#include "form3.h"
#include "levelmeter.h"

#include "mmcontrol.h"
#include "soundlibrary.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QScopedValueRollback>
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
    QMessageBox box(icon, programTitle, text, QMessageBox::Ok, parent);
    box.exec();
}

}

void Form3::connectRecording()
{
    connect(m_mmControl, &MMControl::done, this, &Form3::recordingDone);
    connect(m_mmControl, &MMControl::levelChanged, m_level, &LevelMeter::setLevel);
    connect(m_mmControl, &MMControl::modeChanged, this, &Form3::mediaModeChanged);
    // Told after the record button's click has finished, not from inside it.
    connect(m_mmControl, &MMControl::captureUnavailable, this, &Form3::reportNoMicrophone,
            Qt::QueuedConnection);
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
    m_reviewing = false;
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

    m_mmControl->setWait(true);
    m_mmControl->setCommand(u"save"_s);
    // An empty recording or a failed write leaves no file: a character without its sound
    // does not join the list.
    const bool saved = SoundLibrary::exists(m_recordingPath);
    // The entry is what Text1 holds now; a blank text box adds nothing the list file could not keep.
    if (const QString entry = SoundLibrary::trimmed(m_text->text()); saved && storable(entry))
        m_list->addItem(entry);
    m_mmControl->setWait(true);
    m_mmControl->setCommand(u"close"_s);

    if (!saved) {
        tell(this, QMessageBox::Warning,
             u"录音没有保存：没有录到声音，或者无法写入 %1。请再按“新增生字”重新录音。"_s.arg(m_recordingPath));
        return;
    }
    // The new recording stays open so that the parent can listen to it with the play button.
    m_mmControl->setFileName(m_recordingPath);
    m_mmControl->setWait(true);
    m_mmControl->setCommand(u"open"_s);
    m_reviewing = true;
    mediaModeChanged();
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
    tell(this, QMessageBox::Warning, text);
}
