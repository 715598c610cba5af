#include "maintenance/takerecorder.h"
#include "audio/sounddevice.h"
#include "audio/takeprocessor.h"
#include "data/datafolder.h"
#include "data/soundlibrary.h"
#include "data/wavefile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QScopedValueRollback>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// What was wrong with a refused take, and what to do.
QString refusal(TakeProcessor::Verdict verdict)
{
    switch (verdict) {
    case TakeProcessor::Verdict::NoVoice:
        return QCoreApplication::translate(
                "TakeRecorder", "没有录到声音。请检查麦克风是否插好、是否被设成了静音，然后按录音按钮再录一次。");
    case TakeProcessor::Verdict::TooShort:
        return QCoreApplication::translate(
                "TakeRecorder", "录音太短，听不出字音。请按录音按钮后把这个字完整地读出来，读完再按停止按钮。");
    case TakeProcessor::Verdict::Ok: break;
    }
    return {};
}

// What the parent should know about a take that was kept.
QStringList notesOn(const TakeProcessor::Result &take, bool full, bool retake, const QString &againHint)
{
    const QString again = !againHint.isEmpty() ? againHint
            : retake
            ? QCoreApplication::translate("TakeRecorder", "不满意可以在字表中右击这个字，选“重新录音”再录一次。")
            : QCoreApplication::translate("TakeRecorder", "不满意可以在字表中右击这个字，选“重新录音”。");
    QStringList notes;
    if (full)
        notes << QCoreApplication::translate(
                         "TakeRecorder",
                         "录音到了 %1 秒，自动停止了：卡片只能播放 %1 秒以内的录音。请听一听字音是否完整，")
                                .arg(WaveFile::MaxSeconds)
                        + again;
    if (take.clipped)
        notes << QCoreApplication::translate(
                         "TakeRecorder",
                         "录音时声音太大，有些失真，已经把音量调小后保存了。下次录音请离麦克风远一点，或者小声一点。")
                        + again;
    if (!take.levelled) {
        // The loader's reason is English: the log has it, the parent the sentence.
        qWarning().noquote() << u"tolvani: no loudness meter: %1"_s.arg(TakeProcessor::meterProblem());
        notes << QCoreApplication::translate("TakeRecorder",
                                             "无法使用响度测量库 libebur128，这次录音没有调整音量，按原样保存了。");
    }
    return notes;
}

// A new take of an entry is recorded beside its old recording, under a hidden name.
QString retakePath(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return path.left(slash + 1) + u'.' + path.mid(slash + 1) + u".new"_s;
}

}

TakeRecorder::TakeRecorder(SoundDevice *device, QObject *parent)
    : QObject(parent)
    , m_device(device)
{
    connect(m_device, &SoundDevice::done, this, &TakeRecorder::finish);
    connect(m_device, &SoundDevice::recordingFull, this, [this] { m_recordingFull = true; });
    // Told after the record button's click has finished, not from inside it.
    connect(m_device, &SoundDevice::captureUnavailable, this, &TakeRecorder::noMicrophone, Qt::QueuedConnection);
}

void TakeRecorder::setStillListed(std::function<bool(const QString &)> stillListed)
{
    m_stillListed = std::move(stillListed);
}

void TakeRecorder::prepare(const QString &character, const QString &path)
{
    m_replacing.clear();
    m_character = character;
    prepareControl(path);
}

// The entry keeps its place; its recording stays until the new take has been accepted.
void TakeRecorder::prepareRetake(const QString &character, const QString &recording)
{
    m_replacing = recording;
    m_character = character;
    prepareControl(retakePath(recording));
}

void TakeRecorder::prepareControl(const QString &path)
{
    m_reviewing = false;
    m_recordingFull = false;
    m_path = path;
    m_device->setDeviceType(u"WaveAudio"_s);
    m_device->setFileName(path);
    m_device->setNotify(false);
    m_device->setWait(true);
    m_device->setCommand(u"open"_s);
    m_device->setNotify(true);
}

void TakeRecorder::closeControl()
{
    m_device->setWait(true);
    m_device->setCommand(u"close"_s);
}

// Code 4 (aborted) is a recording the user ended with stop; every other code changes nothing.
void TakeRecorder::finish(int notifyCode)
{
    if (notifyCode != SoundDevice::Aborted || m_finishing || m_reviewing)
        return;
    const QScopedValueRollback finishing(m_finishing, true);
    const bool full = std::exchange(m_recordingFull, false);

    // A new take of an entry deleted while it was recorded has nothing left to replace.
    if (isRetake() && m_stillListed && !m_stillListed(m_character)) {
        refuse(QCoreApplication::translate("TakeRecorder", "“%1”已经从字表里删除了，刚才给它录的音没有保存。")
                       .arg(m_character),
               false);
        return;
    }
    const TakeProcessor::Result take = TakeProcessor::process(m_device->sound());
    if (take.verdict != TakeProcessor::Verdict::Ok) {
        refuse(refusal(take.verdict), true);
        return;
    }
    m_device->replaceSound(take.sound);
    m_device->setWait(true);
    m_device->setCommand(u"save"_s);
    // An empty recording or a failed write leaves no file: a character without its sound
    // does not join the list. A file the program would not play is removed: its card would stay
    // silent for ever. A new take of an entry replaces the old recording by a rename.
    QString problem = m_device->saveProblem();
    if (problem.isEmpty() && WaveFile::read(m_path).isEmpty()) {
        DataFolder::remove(m_path);
        problem = QCoreApplication::translate("TakeRecorder", "保存后的声音文件无法播放");
    }
    const bool saved = problem.isEmpty()
            && (isRetake() ? SoundLibrary::replace(m_path, m_replacing) : SoundLibrary::exists(m_path));
    const QString recording = isRetake() ? m_replacing : m_path;
    if (!saved) {
        if (isRetake())
            QFile::remove(m_path); // the new take could not take the old one's place
        const QString again = isRetake()
                ? QCoreApplication::translate("TakeRecorder", "请在字表中右击这个字，选“重新录音”再录一次。")
                : QCoreApplication::translate("TakeRecorder", "请再按“新增生字”重新录音。");
        if (problem.isEmpty())
            problem = QCoreApplication::translate("TakeRecorder", "无法放到原来的位置");
        refuse(QCoreApplication::translate("TakeRecorder", "录音没有保存：无法写入 %1：%2\n").arg(recording, problem)
                       + again,
               false);
        return;
    }
    closeControl();
    // The new recording stays open so that the parent can listen to it with the play button.
    m_device->setFileName(recording);
    m_device->setWait(true);
    m_device->setCommand(u"open"_s);
    m_reviewing = true;
    // The entry is the character the take was made for: the window's box may have changed
    // meanwhile (a child's key), and a recording under one name must not join the list under another.
    emit accepted(m_character, !isRetake(), notesOn(take, full, isRetake(), m_againHint));
}

// Nothing of a refused take is kept. Why, where the plain record-then-save kept whatever was
// recorded: silence or a click would make a card that never says its character, and the parent
// would not know. A take that could not serve leaves the control ready for the next one at once.
void TakeRecorder::refuse(const QString &reason, bool readyAgain)
{
    closeControl();
    emit refused(reason);
    if (readyAgain)
        prepareControl(m_path);
}
