// Adding a character: its recording is made on the window's media control, saved under the
// name fixed when add was clicked, and the character joins the list when the recording ends.
#include "form3.h"
#include "levelmeter.h"

#include "mmcontrol.h"
#include "recordingfiles.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QScopedValueRollback>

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
}

void Form3::addCharacter()
{
    const QString character = m_text->text().trimmed();
    if (!storable(character)) {
        refuseCharacter(character);
        return;
    }
    const QString path = RecordingFiles::characterPath(character);
    if (path.isEmpty()) {
        tell(this, QMessageBox::NoIcon, u"“"_s + character + u"”不能用作声音文件的名字，请换一个字。"_s);
        return;
    }
    if (RecordingFiles::exists(path)) {
        tell(this, QMessageBox::NoIcon, u"“"_s + character + u"”声音文件已经存在！"_s);
        return;
    }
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
    if (notifyCode != MMControl::Aborted || m_finishing)
        return;
    const QScopedValueRollback finishing(m_finishing, true);
    m_level->setActive(false);

    m_mmControl->setWait(true);
    m_mmControl->setCommand(u"save"_s);
    // The entry is what Text1 holds now; a blank text box adds nothing the list file could not keep.
    if (const QString entry = m_text->text().trimmed(); storable(entry))
        m_list->addItem(entry);
    m_mmControl->setWait(true);
    m_mmControl->setCommand(u"close"_s);
}

void Form3::refuseCharacter(const QString &character)
{
    tell(this, QMessageBox::NoIcon,
         u"“"_s + character + u"”不能加入字表：字表只能保存基本多文种平面（U+0000 到 U+FFFF）内的字，请换一个字。"_s);
}

void Form3::reportNoMicrophone(const QString &detail)
{
    m_level->setActive(false);
    QString text = u"没有找到麦克风，无法录音。请接好麦克风后再按“新增生字”。"_s;
    if (!detail.isEmpty())
        text += u"\n\n"_s + detail;
    tell(this, QMessageBox::Warning, text);
}
