// Recording a new character on the maintenance window, through the real SDL2 engine: SDL's disk
// driver plays the part of the microphone, reading its samples from SDL_DISKAUDIOFILEIN.
#include "maintenance/form3.h"
#include "maintenance/voicesdialog.h"
#include "maintenance/wordtakedialog.h"
#include "support/diskfull.h"
#include "support/messageboxes.h"
#include "support/modalwatcher.h"
#include "support/programfolder.h"
#include "support/smalldisk.h"
#include "widgets/levelmeter.h"

#include "audio/syntheticvoice.h"
#include "audio/takeprocessor.h"
#include "data/soundlibrary.h"
#include "data/voices.h"
#include "data/wavefile.h"
#include "support/testtakes.h"
#include "widgets/mmcontrol.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <sndfile.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr int inputFrames = 11025; // a quarter of a second at 44100 Hz

// What the microphone hears: a 440 Hz tone, 16-bit mono.
QByteArray inputSamples()
{
    QByteArray bytes(inputFrames * 2, Qt::Uninitialized);
    auto *samples = reinterpret_cast<qint16 *>(bytes.data());
    for (int i = 0; i < inputFrames; ++i)
        samples[i] = qint16(std::lround(9000 * std::sin(2 * M_PI * 440 * i / 44100.0)));
    return bytes;
}

struct Recording
{
    int rate = 0;
    int channels = 0;
    std::vector<short> samples;
};

Recording readRecording(const QString &path)
{
    SF_INFO info{};
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file)
        return {};
    Recording recording{info.samplerate, info.channels, std::vector<short>(size_t(info.frames * info.channels))};
    sf_readf_short(file, recording.samples.data(), info.frames);
    sf_close(file);
    return recording;
}

void type(QWidget *control, const QString &text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(control, &commit);
}

void retype(QLineEdit *text1, const QString &text)
{
    text1->setFocus();
    text1->selectAll();
    QTest::keyClick(text1, Qt::Key_Backspace);
    if (!text.isEmpty())
        type(text1, text);
}

QStringList entries(const Form3 &form)
{
    QStringList result;
    for (int i = 0; i < form.List1()->count(); ++i)
        result.append(form.List1()->item(i)->text());
    return result;
}

}

class TestForm3Recording : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramFolder> m_folder;
    std::optional<QStringList> m_reported; // the list the window reported saved
    std::unique_ptr<Form3> m_form;
    QStringList m_log;

    qint64 m_inputFrames = 0;

    // What the microphone hears from the next press of record on.
    void setMicrophone(const QByteArray &samples)
    {
        QFile input(m_folder->path() + u"/microphone.raw"_s);
        QVERIFY(input.open(QIODevice::WriteOnly) && input.write(samples) == samples.size());
        input.close();
        qputenv("SDL_DISKAUDIOFILEIN", QFile::encodeName(input.fileName()));
        m_inputFrames = samples.size() / 2;
    }

    // The window on the saved list, as the shell opens it.
    void openForm()
    {
        m_form = std::make_unique<Form3>(m_folder->list());
        connect(m_form.get(), &Form3::listSaved, this, [this](const QStringList &saved) { m_reported = saved; });
    }

    // A window over a list (default: 中) with its recordings, Text1 holding the character.
    void openWindow(const QString &character, const QStringList &list = {u"中"_s})
    {
        m_folder = std::make_unique<ProgramFolder>(list, list);
        setMicrophone(inputSamples());
        m_reported.reset();
        openForm();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        type(m_form->Text1(), character);
        QCOMPARE(m_form->Text1()->text(), character);
        m_log.clear();
    }

    MMControl *mm() const { return m_form->MMControl1(); }

    // Press record on `control` (the window's own, or a take window's); the take window's level
    // meter, when given, follows the input.
    void startRecording(MMControl *control, const LevelMeter *level = nullptr)
    {
        QVERIFY(control->recordButton()->isEnabled());
        control->recordButton()->click();
        QCOMPARE(control->device()->mode(), SoundDevice::Mode::Recording);
        if (level)
            QVERIFY(level->isActive());
    }
    void startRecording() { startRecording(mm()); }

    void waitForTheInput(const MMControl *control)
    {
        // and a little more than the margin kept after the voice
        QTRY_VERIFY2_WITH_TIMEOUT(control->device()->length() >= m_inputFrames + 44100 / 5,
                                  "the input was not recorded", 10000);
    }
    void waitForTheInput() { waitForTheInput(mm()); }

    // Record until the whole input has been heard. A caller inside a take window's handler
    // returns on a failed check, as the check would have (a take window left open blocks).
    void recordTheInput(MMControl *control, const LevelMeter *level = nullptr)
    {
        startRecording(control, level);
        if (!QTest::currentTestFailed())
            waitForTheInput(control);
    }
    void recordTheInput() { recordTheInput(mm()); }

    void stop() { mm()->stopButton()->click(); }

    void verifyRecordingOfTheInput(const QString &path)
    {
        QVERIFY2(QFile::exists(path), qPrintable(path + u" was not saved"_s));
        const Recording recording = readRecording(path);
        QCOMPARE(recording.channels, 1);
        QCOMPARE(recording.rate, 44100);
        // The tone fills the take from its first sample: nothing to trim before it, and the
        // silence after it is cut to the margin.
        const qint64 tail = qint64(recording.samples.size()) - inputFrames;
        QVERIFY2(std::abs(tail - TakeProcessor::TailMs * 441 / 10) <= 441,
                 qPrintable(u"%1 frames kept after the input"_s.arg(tail)));
        // The input's samples, levelled: one gain for all of them.
        const QByteArray bytes = inputSamples();
        const auto *input = reinterpret_cast<const qint16 *>(bytes.constData());
        double dot = 0, power = 0;
        for (int i = 0; i < inputFrames; ++i) {
            dot += double(recording.samples[size_t(i)]) * input[i];
            power += double(input[i]) * input[i];
        }
        const double gain = dot / power;
        for (int i = 0; i < inputFrames; ++i)
            QVERIFY2(std::abs(recording.samples[size_t(i)] - gain * input[i]) <= 2,
                     qPrintable(u"sample %1 is not the input's times %2"_s.arg(i).arg(gain)));
        verifyLevelled(path);
    }

    static void verifyLevelled(const QString &path)
    {
        const double loudness = TakeProcessor::loudness(WaveFile::read(path));
        QVERIFY2(std::abs(loudness - TakeProcessor::TargetLufs) <= 0.5,
                 qPrintable(u"the recording is at %1 LUFS, not at the target"_s.arg(loudness)));
    }

    QByteArray fileBytes(const QString &path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Every file in the sound folder, hidden ones too.
    QStringList allSoundFiles() const
    {
        return QDir(m_folder->path() + u"/sound"_s).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // Right-click on an entry of List1 and choose `action`, which reads `text`, from its menu.
    void chooseFromListMenu(int row, QAction *action, const QString &text)
    {
        QListWidget *list = m_form->List1();
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
        QMenu *menu = m_form->listMenu();
        QTRY_VERIFY2(menu->isVisible(), "List1 shows no menu");
        QVERIFY(action && action->isVisible());
        QCOMPARE(action->text(), text);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }

    // Right-click on an entry of List1 and choose "重新录音", the menu's first action.
    void retake(int row)
    {
        chooseFromListMenu(row, m_form->listMenu()->actions().first(), u"重新录音"_s);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY(!m_form->listMenu()->isVisible());
        QCOMPARE(m_form->List1()->currentRow(), row);
    }

    // Right-click on an entry of List1 and choose `action`: the window it opens, handed to
    // `work` while it is open.
    template<typename Dialog>
    void workInWindowFromListMenu(int row, QAction *action, const QString &text,
                                  const std::function<void(Dialog *)> &work)
    {
        ModalWatcher<Dialog> watcher([&](Dialog *dialog) {
            work(dialog);
            dialog->reject();
        });
        chooseFromListMenu(row, action, text);
        QCOMPARE(watcher.count(), 1);
    }

    // "录例词……": the word's take, in its own window.
    void recordWordOf(int row, const std::function<void(WordTakeDialog *)> &take)
    {
        workInWindowFromListMenu(row, m_form->recordWordAction(), u"录例词……"_s, take);
    }

    // "几个声音……": the voices' window.
    void voicesOf(int row, const std::function<void(VoicesDialog *)> &work)
    {
        workInWindowFromListMenu(row, m_form->voicesAction(), u"几个声音……"_s, work);
    }

    static QStringList shownVoices(const VoicesDialog *dialog)
    {
        QStringList shown;
        for (int row = 0; row < dialog->voiceList()->count(); ++row)
            shown << dialog->voiceList()->item(row)->text();
        return shown;
    }

private slots:
    void init()
    {
        MMControl::setLogForTesting([this](const QString &entry) { m_log << entry; });
    }

    void cleanup()
    {
        m_form.reset();
        m_folder.reset();
        MMControl::setLogForTesting({});
    }

    void addRecordStop()
    {
        openWindow(u"国"_s);
        const QString path = m_folder->soundPath(u"国"_s);
        const QByteArray listBefore = m_folder->listBytes();
        QVERIFY(m_form->Command1(Form3::Add)->isEnabled());
        QTest::mouseClick(m_form->Command1(Form3::Add), Qt::LeftButton);
        QCOMPARE(m_log,
                 (QStringList{u"DeviceType=WaveAudio"_s, u"FileName="_s + path, u"Notify=false"_s, u"Wait=true"_s,
                              u"Command=open"_s, u"Notify=true"_s}));
        QCOMPARE(mm()->device()->mode(), SoundDevice::Mode::Stopped);
        QVERIFY2(!m_form->inputLevel()->isActive(), "the level meter runs before recording");

        startRecording();
        QVERIFY(m_form->inputLevel()->isActive());
        QTRY_VERIFY2(m_form->inputLevel()->level() > 0.2, "the level meter does not follow the input");
        QVERIFY2(m_form->inputLevel()->level() < 0.3, "the level meter shows more than the input's peak");
        waitForTheInput();
        m_log.clear();
        stop();
        const QStringList finish{u"Button=stop"_s, u"Wait=true"_s, u"Command=save"_s, u"Wait=true"_s,
                                 u"Command=close"_s};
        QCOMPARE(m_log.mid(0, finish.size()), finish);
        QVERIFY(!m_form->inputLevel()->isActive());

        verifyRecordingOfTheInput(path);
        QCOMPARE(entries(*m_form), (QStringList{u"中"_s, u"国"_s}));
        QCOMPARE(m_form->Text1()->text(), u"国"_s);
        QVERIFY(m_form->Command1(Form3::Add)->isEnabled());

        // The parent can listen to the new recording; a new one starts with add.
        QVERIFY(mm()->playButton()->isEnabled());
        QVERIFY(!mm()->recordButton()->isEnabled());
        QCOMPARE(mm()->device()->length(), readRecording(path).samples.size());

        // The list file and the window's opener learn of it only on save.
        QVERIFY(!m_reported);
        QCOMPARE(m_folder->listBytes(), listBefore);
        QTest::mouseClick(m_form->Command1(Form3::SaveAndReturn), Qt::LeftButton);
        QCOMPARE(m_reported, std::optional(QStringList{u"中"_s, u"国"_s}));
        QCOMPARE(m_folder->listBytes(), QByteArray(" 20013 \r\n 22269 \r\n"));
    }

    // A word with the character in it, recorded from the list's menu with a character's take
    // flow: trimmed and levelled, kept beside the character's recording under its own name,
    // listened to, and recorded again in its place; the list and the character's recording stay.
    void wordTakeFromTheListMenu()
    {
        openWindow(QString());
        const QByteArray character = fileBytes(m_folder->soundPath(u"中"_s));
        const QByteArray listBefore = m_folder->listBytes();
        const QString word = SoundLibrary::wordPath(u"中"_s);
        QByteArray firstTake;
        recordWordOf(0, [&](WordTakeDialog *dialog) {
            QVERIFY(dialog->wordBox()->isEditable());
            MMControl *control = dialog->mediaControl();
            QCOMPARE(control->device()->mode(), SoundDevice::Mode::Stopped);
            recordTheInput(control, dialog->inputLevel());
            if (QTest::currentTestFailed())
                return;
            control->stopButton()->click();
            verifyRecordingOfTheInput(word);
            firstTake = fileBytes(word);
            // Listened to; another take starts with 再录一次, and replaces it once accepted.
            QVERIFY(control->playButton()->isEnabled());
            QVERIFY(!control->recordButton()->isEnabled());
            QVERIFY(dialog->againButton()->isEnabled());
            setMicrophone(inputSamples().repeated(2));
            dialog->againButton()->click();
            recordTheInput(control);
            if (QTest::currentTestFailed())
                return;
            control->stopButton()->click();
            QTRY_VERIFY(control->playButton()->isEnabled());
        });
        QVERIFY(fileBytes(word) != firstTake);
        QVERIFY(WaveFile::read(word).frames() > inputFrames * 2);
        QCOMPARE(allSoundFiles(), (QStringList{u"中.wav"_s, u"中.word.wav"_s}));
        QCOMPARE(fileBytes(m_folder->soundPath(u"中"_s)), character);
        QCOMPARE(entries(*m_form), QStringList{u"中"_s});
        QCOMPARE(m_folder->listBytes(), listBefore);
        // A word recording is no recording the list lacks a character for.
        QVERIFY(SoundLibrary::unnamedRecordings({u"中"_s}).isEmpty());
    }

    // A second voice of a character, recorded with the take flow in its own window beside the
    // first recording, named for every character, played; deleted again, it leaves the first
    // recording and the list as they were, byte for byte.
    void secondVoiceRecordedPlayedAndDeleted()
    {
        openWindow(QString());
        const QByteArray first = fileBytes(m_folder->soundPath(u"中"_s));
        const QByteArray listBefore = m_folder->listBytes();
        const QString second = Voices::path(u"中"_s, 2);
        QCOMPARE(QFileInfo(second).fileName(), u"中.v2.wav"_s);
        voicesOf(0, [&](VoicesDialog *dialog) {
            QCOMPARE(shownVoices(dialog), QStringList{u"第一个声音（字表里的录音）"_s});
            QVERIFY(!dialog->deleteButton()->isEnabled()); // the first is the list's recording
            MMControl *control = dialog->mediaControl();
            QVERIFY(!control->recordButton()->isEnabled());
            dialog->nameBox()->setCurrentText(u"爸爸"_s);
            dialog->newVoiceButton()->click();
            QCOMPARE(control->device()->mode(), SoundDevice::Mode::Stopped);
            recordTheInput(control, dialog->inputLevel());
            if (QTest::currentTestFailed())
                return;
            control->stopButton()->click();
            verifyRecordingOfTheInput(second);
            QCOMPARE(shownVoices(dialog), (QStringList{u"第一个声音（字表里的录音）"_s, u"爸爸"_s}));
            QCOMPARE(Voices::load().names, (QMap<int, QString>{{2, u"爸爸"_s}}));
            QCOMPARE(dialog->voiceList()->currentRow(), 1);
            // The child hears the voices in turn until the parent chooses one.
            QCOMPARE(dialog->heardBox()->currentData().toInt(), Voices::TakeTurns);
            const int onlyDad = dialog->heardBox()->findText(u"只听爸爸"_s);
            QVERIFY(onlyDad > 0);
            while (dialog->heardBox()->currentIndex() < onlyDad) // chosen from the keyboard
                QTest::keyClick(dialog->heardBox(), Qt::Key_Down);
            QCOMPARE(Voices::load().play, 2);

            m_log.clear();
            dialog->playButton()->click();
            QVERIFY2(m_log.contains(u"FileName="_s + second) && m_log.contains(u"Command=play"_s),
                     qPrintable(m_log.join(u", "_s)));
            QTRY_VERIFY(control->device()->mode() != SoundDevice::Mode::Playing);
            QVERIFY(!control->recordButton()->isEnabled());

            QVERIFY(dialog->deleteButton()->isEnabled());
            dialog->deleteButton()->click();
            QCOMPARE(shownVoices(dialog), QStringList{u"第一个声音（字表里的录音）"_s});
        });
        QVERIFY(!QFileInfo::exists(second));
        QCOMPARE(allSoundFiles(), QStringList{u"中.wav"_s});
        QCOMPARE(fileBytes(m_folder->soundPath(u"中"_s)), first);
        QCOMPARE(m_folder->listBytes(), listBefore);
        QCOMPARE(entries(*m_form), QStringList{u"中"_s});
        // A voice is no recording the list lacks a character for.
        QVERIFY(SoundLibrary::unnamedRecordings({u"中"_s}).isEmpty());
    }

    // A name the parent types is shown only, never part of a file name; one that could be taken
    // for a path, a line of the voices' file or a very long one is refused with nothing written.
    void hostileVoiceNameIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("a folder up") << u"../../x"_s;
        QTest::newRow("two dots") << u".."_s;
        QTest::newRow("a slash") << u"a/b"_s;
        QTest::newRow("a backslash") << u"a\\b"_s;
        QTest::newRow("a new line") << u"妈妈\n2\t爸爸"_s;
        QTest::newRow("a tab") << u"妈\t妈"_s;
        QTest::newRow("a direction mark") << u"妈\u202e妈"_s;
        QTest::newRow("too long") << QString(17, u'妈');
        QTest::newRow("nothing") << u"   "_s;
    }

    void hostileVoiceNameIsRefused()
    {
        QFETCH(QString, name);
        openWindow(QString());
        const QStringList filesBefore = allSoundFiles();
        MessageBoxes boxes;
        voicesOf(0, [&](VoicesDialog *dialog) {
            dialog->nameBox()->setEditText(name);
            dialog->newVoiceButton()->click();
            QVERIFY(!dialog->mediaControl()->recordButton()->isEnabled());
        });
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY2(boxes.seen.first().text.contains(u"不能用作声音的名字"_s), qPrintable(boxes.seen.first().text));
        QCOMPARE(allSoundFiles(), filesBefore);
        QVERIFY(!QFileInfo::exists(m_folder->path() + u'/' + Voices::fileName()));
    }

    void addAgainFindsTheNewFile()
    {
        openWindow(u"国"_s);
        m_form->Command1(Form3::Add)->click();
        recordTheInput();
        stop();
        verifyRecordingOfTheInput(m_folder->soundPath(u"国"_s));
        MessageBoxes boxes;
        m_form->Command1(Form3::Add)->click();
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].text, u"“国”声音文件已经存在！"_s);
        QCOMPARE(entries(*m_form), (QStringList{u"中"_s, u"国"_s}));
    }

    void existingFileIsRefused()
    {
        openWindow(u"中"_s);
        const QByteArray before = [&] {
            QFile f(m_folder->soundPath(u"中"_s));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        MessageBoxes boxes;
        QTest::mouseClick(m_form->Command1(Form3::Add), Qt::LeftButton);
        QCOMPARE(boxes.seen.size(), 1);
        const MessageBoxes::Seen &box = boxes.seen[0];
        QCOMPARE(box.text, u"“中”声音文件已经存在！"_s);
        QCOMPARE(box.title, u"Tolvani"_s);
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.buttonCount, 1);
        QVERIFY(box.hasOk);
        QVERIFY2(!m_log.contains(u"Command=open"_s), "the device was opened for a character that has its file");
        QCOMPARE(mm()->device()->mode(), SoundDevice::Mode::NotOpen);
        QFile after(m_folder->soundPath(u"中"_s));
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), before);
        QCOMPARE(entries(*m_form), QStringList{u"中"_s});
    }

    // Text1 changed between add and the end of the recording (a child's key): the take belongs
    // to the character it was made for, so the list gains that one, never another that would
    // stay silent while its own name could never be added.
    void text1ChangedBeforeStop_data()
    {
        QTest::addColumn<QString>("changedTo");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<int>("messages");
        QTest::newRow("another character") << u"人"_s << QStringList{u"中"_s, u"国"_s} << 0;
        QTest::newRow("blank") << QString() << QStringList{u"中"_s, u"国"_s} << 0;
        QTest::newRow("a space") << u" "_s << QStringList{u"中"_s, u"国"_s} << 0;
        QTest::newRow("outside the BMP, refused") << u"𠀀"_s << QStringList{u"中"_s, u"国"_s} << 1;
    }

    void text1ChangedBeforeStop()
    {
        QFETCH(QString, changedTo);
        QFETCH(QStringList, list);
        QFETCH(int, messages);
        openWindow(u"国"_s);
        m_form->Command1(Form3::Add)->click();
        recordTheInput();
        MessageBoxes boxes;
        retype(m_form->Text1(), changedTo);
        QTRY_COMPARE(boxes.seen.size(), messages);
        stop();
        QCOMPARE(boxes.seen.size(), messages);
        verifyRecordingOfTheInput(m_folder->soundPath(u"国"_s));
        QCOMPARE(entries(*m_form), list);
        QCOMPARE(m_folder->soundFiles(), (QStringList{u"中.wav"_s, u"国.wav"_s}));
    }

    void characterOutsideTheBmpIsNeverRecorded()
    {
        openWindow(QString());
        MessageBoxes boxes;
        type(m_form->Text1(), u"😀"_s);
        QTRY_COMPARE(boxes.seen.size(), 1);
        QVERIFY2(boxes.seen[0].text.contains(u"😀"_s), qPrintable(boxes.seen[0].text));
        QVERIFY(!m_form->Command1(Form3::Add)->isEnabled());
        m_form->Command1(Form3::Add)->click();
        QVERIFY(m_log.isEmpty());
        QCOMPARE(mm()->device()->mode(), SoundDevice::Mode::NotOpen);
        QCOMPARE(m_folder->soundFiles(), QStringList{u"中.wav"_s});
    }

    void codesOtherThanAbortedChangeNothing_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("successful") << int(MMControl::Successful);
        QTest::newRow("superseded") << int(MMControl::Superseded);
        QTest::newRow("failure") << int(MMControl::Failure);
    }

    void codesOtherThanAbortedChangeNothing()
    {
        QFETCH(int, code);
        openWindow(u"国"_s);
        m_form->Command1(Form3::Add)->click();
        recordTheInput();
        m_log.clear();
        emit mm()->done(code);
        QVERIFY2(m_log.isEmpty(), qPrintable(m_log.join(u", "_s)));
        QCOMPARE(mm()->device()->mode(), SoundDevice::Mode::Recording);
        QCOMPARE(entries(*m_form), QStringList{u"中"_s});
        QCOMPARE(m_folder->soundFiles(), QStringList{u"中.wav"_s});
    }

    // A recording that could not be written is told with what happened (not as a silent
    // microphone), and its character does not join the list.
    void failedRecordingSaveAddsNothing_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("told");
        QTest::newRow("file-size limit") << u"file-size limit"_s << u"文件超过了系统允许的大小"_s;
        QTest::newRow("full disk") << u"full mount"_s << u"磁盘已满"_s;
    }

    void failedRecordingSaveAddsNothing()
    {
        QFETCH(QString, cause);
        QFETCH(QString, told);
        openWindow(u"国"_s);
        m_form->Command1(Form3::Add)->click();
        recordTheInput();
        MessageBoxes boxes;
        {
            std::optional<DiskFull> limit;
            std::optional<SmallDisk> disk;
            if (cause == u"file-size limit") {
                limit.emplace();
            } else {
                disk.emplace(m_folder->path() + u"/sound"_s);
                if (!disk->mounted())
                    QSKIP("cannot mount a small file system here (not root)");
                disk->fill();
            }
            stop();
        }
        QCOMPARE(boxes.seen.size(), 1);
        const QString text = boxes.seen[0].text;
        QVERIFY2(text.contains(m_folder->soundPath(u"国"_s)), qPrintable(text));
        QVERIFY2(text.contains(told), qPrintable(text));
        QVERIFY2(!text.contains(u"没有录到声音"_s), qPrintable(text));
        QCOMPARE(boxes.seen[0].icon, QMessageBox::Information);
        QCOMPARE(entries(*m_form), QStringList{u"中"_s});
        QCOMPARE(m_folder->soundFiles(), QStringList{u"中.wav"_s});
        QCOMPARE(mm()->device()->mode(), SoundDevice::Mode::NotOpen);
        QVERIFY(m_form->Command1(Form3::Add)->isEnabled());
    }

    void noMicrophone()
    {
        openWindow(u"国"_s);
        qputenv("SDL_DISKAUDIOFILEIN", QFile::encodeName(m_folder->path() + u"/no-such-microphone.raw"_s));
        m_form->Command1(Form3::Add)->click();
        QCOMPARE(mm()->device()->mode(), SoundDevice::Mode::Stopped);
        MessageBoxes boxes;
        mm()->recordButton()->click();
        QTRY_COMPARE(boxes.seen.size(), 1);
        QVERIFY2(boxes.seen[0].text.contains(u"没有找到麦克风"_s), qPrintable(boxes.seen[0].text));
        // The sound system's own reason is English: it stays out of the Chinese sentence.
        QVERIFY2(!boxes.seen[0].text.contains(QRegularExpression(u"[A-Za-z]{3,}"_s)), qPrintable(boxes.seen[0].text));
        QCOMPARE(boxes.seen[0].title, u"Tolvani"_s);
        QCOMPARE(boxes.seen[0].icon, QMessageBox::Information);
        QVERIFY(mm()->device()->mode() != SoundDevice::Mode::Recording);
        mm()->stopButton()->click();
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(entries(*m_form), QStringList{u"中"_s});
        QCOMPARE(m_folder->soundFiles(), QStringList{u"中.wav"_s});
    }

    // Record pressed a second before the voice and stopped a second after it: the file keeps a
    // short margin around the voice and is raised to the target loudness.
    void takeIsTrimmedAndLevelled()
    {
        openWindow(u"国"_s);
        setMicrophone(spokenTake());
        m_form->Command1(Form3::Add)->click();
        recordTheInput();
        stop();
        const QString path = m_folder->soundPath(u"国"_s);
        const TestTakes::Margins margins = TestTakes::silentMargins(TestTakes::fromSound(WaveFile::read(path)));
        QVERIFY2(margins.before >= 50 && margins.before <= 150,
                 qPrintable(u"%1 ms before the voice"_s.arg(margins.before)));
        QVERIFY2(margins.after >= 100 && margins.after <= 250,
                 qPrintable(u"%1 ms after the voice"_s.arg(margins.after)));
        verifyLevelled(path);
        QCOMPARE(entries(*m_form), (QStringList{u"中"_s, u"国"_s}));
    }

    // A take that cannot serve is told, with what to do; nothing is kept or added, and the
    // next take can be recorded at once. Why refused, where the plain record-then-save kept any
    // take: a silent or clicked take makes a card that never says its character.
    void refusedTakeAddsNothing_data()
    {
        using namespace TestTakes;
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("told");
        QTest::newRow("silence") << toSound(Samples(size_t(frames(1500)), 0.0f)).data << u"没有录到声音"_s;
        QTest::newRow("a click") << toSound(around(700, atPeak(noiseBurst(8), -10), 700)).data << u"录音太短"_s;
    }

    void refusedTakeAddsNothing()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, told);
        openWindow(u"国"_s);
        setMicrophone(input);
        m_form->Command1(Form3::Add)->click();
        recordTheInput();
        MessageBoxes boxes;
        stop();
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY2(boxes.seen[0].text.contains(told), qPrintable(boxes.seen[0].text));
        QCOMPARE(boxes.seen[0].icon, QMessageBox::Information);
        QCOMPARE(boxes.seen[0].title, u"Tolvani"_s);
        QCOMPARE(entries(*m_form), QStringList{u"中"_s});
        QCOMPARE(allSoundFiles(), QStringList{u"中.wav"_s});

        const QString path = m_folder->soundPath(u"国"_s);
        QCOMPARE(mm()->fileName(), path);
        setMicrophone(spokenTake());
        recordTheInput();
        stop();
        QCOMPARE(boxes.seen.size(), 1);
        verifyLevelled(path);
        QCOMPARE(entries(*m_form), (QStringList{u"中"_s, u"国"_s}));
    }

    // A clipped take (a hot microphone, one with automatic gain) is kept, levelled down, and the
    // parent is told to move back: refused, it blocked every add, while the recording served.
    void clippedTakeIsKeptLevelledDown_data()
    {
        using namespace TestTakes;
        QTest::addColumn<QByteArray>("input");
        Samples oneMs = atPeak(syllable(300), -12);
        std::fill_n(oneMs.begin() + frames(150), frames(1) + 1, 1.0f);
        QTest::newRow("1 ms at full scale") << toSound(around(500, oneMs, 500)).data;
        QTest::newRow("flattened 6 dB") << toSound(around(500, atPeak(syllable(300), 6), 500)).data;
    }

    void clippedTakeIsKeptLevelledDown()
    {
        QFETCH(QByteArray, input);
        openWindow(u"国"_s);
        setMicrophone(input);
        m_form->Command1(Form3::Add)->click();
        recordTheInput();
        MessageBoxes boxes;
        stop();
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY2(boxes.seen[0].text.contains(u"离麦克风远一点"_s), qPrintable(boxes.seen[0].text));
        QCOMPARE(entries(*m_form), (QStringList{u"中"_s, u"国"_s}));
        const Sound kept = WaveFile::read(m_folder->soundPath(u"国"_s));
        const double peakDb = 20 * std::log10(TestTakes::peak(TestTakes::fromSound(kept)));
        QVERIFY2(peakDb <= TakeProcessor::PeakCeilingDbtp + 0.01, qPrintable(u"peak at %1 dBFS"_s.arg(peakDb)));
        QVERIFY2(mm()->playButton()->isEnabled(), "the kept take cannot be listened to");
    }

    // A clipped word take is kept as a character's is; the note points to the word's own way to
    // another take (再录一次), not to 重新录音, which would record the character.
    void clippedWordTakeNotePointsToItsWindow()
    {
        using namespace TestTakes;
        openWindow(QString());
        setMicrophone(toSound(around(500, atPeak(syllable(300), 6), 500)).data);
        QStringList notes;
        recordWordOf(0, [&](WordTakeDialog *dialog) {
            MMControl *control = dialog->mediaControl();
            recordTheInput(control);
            if (QTest::currentTestFailed())
                return;
            MessageBoxes boxes;
            control->stopButton()->click();
            for (const MessageBoxes::Seen &seen : boxes.seen)
                notes << seen.text;
        });
        QCOMPARE(notes.size(), 1);
        QVERIFY2(notes[0].contains(u"离麦克风远一点"_s) && notes[0].contains(u"再录一次"_s)
                         && !notes[0].contains(u"重新录音"_s),
                 qPrintable(notes[0]));
        QVERIFY(QFile::exists(SoundLibrary::wordPath(u"中"_s)));
    }

    // A parent who forgets to press stop: unlike the plain device, the take ends by itself at the
    // longest sound the readers take (a longer one was kept, and its card stayed silent for ever),
    // holds no more than that while it runs, and the parent is told.
    void longTakeStopsByItselfAtTheLimit()
    {
        openWindow(u"国"_s);
        const int rate = 44100;
        QByteArray forty(qsizetype(rate) * 40 * 2, Qt::Uninitialized);
        auto *samples = reinterpret_cast<qint16 *>(forty.data());
        for (qsizetype i = 0; i < forty.size() / 2; ++i)
            samples[i] = qint16(std::lround(9000 * std::sin(2 * M_PI * 440 * double(i) / rate)));
        setMicrophone(forty);
        // The disk driver reads its input faster than real time: a buffer a millisecond.
        qputenv("SDL_DISKAUDIODELAY", "1");
        const auto realTime = qScopeGuard([] { qunsetenv("SDL_DISKAUDIODELAY"); });
        m_form->Command1(Form3::Add)->click();
        qint64 longest = 0;
        const QObject watching;
        connect(mm()->device(), &SoundDevice::levelChanged, &watching,
                [&] { longest = std::max(longest, mm()->device()->length()); });
        MessageBoxes boxes;
        startRecording();
        QTRY_VERIFY2_WITH_TIMEOUT(boxes.seen.size() == 1, "the take did not stop by itself", 120000);
        QVERIFY2(boxes.seen[0].text.contains(u"30 秒"_s), qPrintable(boxes.seen[0].text));
        QVERIFY2(longest <= qint64(WaveFile::MaxSeconds) * rate,
                 qPrintable(u"%1 frames held while recording"_s.arg(longest)));
        QCOMPARE(entries(*m_form), (QStringList{u"中"_s, u"国"_s}));
        const Sound kept = WaveFile::read(m_folder->soundPath(u"国"_s));
        QVERIFY2(kept.frames() > qint64(WaveFile::MaxSeconds - 1) * rate, "the kept take cannot be played");
    }

    // "重新录音" on an entry: the new take replaces the old recording once accepted; a refused
    // or abandoned take leaves it as it was. The entry keeps its place either way.
    void retakeKeepsTheEntryInPlace_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("accepted") << u"accepted"_s;
        QTest::newRow("refused") << u"refused"_s;
        QTest::newRow("window closed while recording") << u"closed"_s;
        QTest::newRow("the new take cannot be written") << u"disk full"_s;
    }

    void retakeKeepsTheEntryInPlace()
    {
        QFETCH(QString, ending);
        const QStringList list{u"中"_s, u"一"_s, u"人"_s};
        openWindow(QString(), list);
        const QString path = m_folder->soundPath(u"一"_s);
        const QByteArray old = fileBytes(path);
        QStringList files = allSoundFiles();
        setMicrophone(ending == u"refused" ? TestTakes::toSound(TestTakes::Samples(22050, 0.0f)).data : spokenTake());
        retake(1);
        QCOMPARE(mm()->device()->mode(), SoundDevice::Mode::Stopped);
        recordTheInput();
        QCOMPARE(fileBytes(path), old);
        MessageBoxes boxes;
        if (ending == u"closed") {
            m_form.reset();
        } else {
            std::optional<DiskFull> full;
            if (ending == u"disk full")
                full.emplace();
            stop();
            full.reset();
            QCOMPARE(entries(*m_form), list);
        }
        QCOMPARE(allSoundFiles(), files);
        QCOMPARE(boxes.seen.size(), ending == u"refused" || ending == u"disk full" ? 1 : 0);
        if (ending == u"accepted") {
            QVERIFY(fileBytes(path) != old);
            verifyLevelled(path);
            QCOMPARE(mm()->fileName(), path);
            QVERIFY2(mm()->playButton()->isEnabled(), "the new take cannot be listened to");
        } else {
            QCOMPARE(fileBytes(path), old);
        }
    }

    // A take abandoned with the close box stays where it is, as the plain program left it: a
    // recording no entry names, which the window lists for the parent to add or delete, never
    // swept away by a start or a save.
    void abandonedTakeStaysInPlace()
    {
        openWindow(u"马"_s);
        const QString path = m_folder->soundPath(u"马"_s);
        m_form->Command1(Form3::Add)->click();
        recordTheInput();
        stop();
        const QByteArray take = fileBytes(path);
        QVERIFY(!take.isEmpty());
        m_form->close();
        SoundLibrary::settle(m_folder->list(), SoundLibrary::Settle::WithoutSave); // what a start does
        QCOMPARE(fileBytes(path), take);

        openForm();
        m_form->show();
        QCOMPARE(SoundLibrary::unnamedRecordings(entries(*m_form)), QStringList{u"马"_s});
        m_form->Command1(Form3::SaveAndReturn)->click();
        QCOMPARE(fileBytes(path), take);
    }

    // Delete an entry, add it again with a new take, close without saving: the saved list is
    // back, and so is its original recording.
    void deleteAddAgainCloseKeepsTheOriginal()
    {
        openWindow(QString(), {u"中"_s, u"一"_s});
        const QString path = m_folder->soundPath(u"一"_s);
        const QByteArray original = fileBytes(path);
        QListWidget *list = m_form->List1();
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        m_form->Command1(Form3::Delete)->click();
        QCOMPARE(entries(*m_form), QStringList{u"中"_s});

        type(m_form->Text1(), u"一"_s);
        ModalWatcher<QMessageBox> answering([](QMessageBox *box) {
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == u"重新录音"_s)
                    button->click();
            }
        });
        m_form->Command1(Form3::Add)->click();
        recordTheInput();
        stop();
        QCOMPARE(entries(*m_form), (QStringList{u"中"_s, u"一"_s}));
        QVERIFY(fileBytes(path) != original);
        m_form->close();
        QCOMPARE(fileBytes(path), original);
        QCOMPARE(allSoundFiles(), (QStringList{u"一.wav"_s, u"中.wav"_s}));
    }

    // A new take of an entry that was deleted while it was recorded replaces nothing.
    void retakeOfDeletedEntryIsDropped()
    {
        openWindow(QString(), {u"中"_s, u"一"_s});
        retake(1);
        recordTheInput();
        QListWidget *list = m_form->List1();
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        m_form->Command1(Form3::Delete)->click();
        MessageBoxes boxes;
        stop();
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY2(boxes.seen[0].text.contains(u"一"_s), qPrintable(boxes.seen[0].text));
        QCOMPARE(entries(*m_form), QStringList{u"中"_s});
        QCOMPARE(allSoundFiles(), QStringList{u"中.wav"_s}); // 一's recording is aside, no take beside it
    }

    // Add after a retake was prepared records a new character, not the entry.
    void addAfterRetakeAppends()
    {
        openWindow(u"国"_s, {u"中"_s, u"一"_s});
        const QByteArray old = fileBytes(m_folder->soundPath(u"一"_s));
        retake(1);
        m_form->Command1(Form3::Add)->click();
        setMicrophone(spokenTake());
        recordTheInput();
        stop();
        QCOMPARE(entries(*m_form), (QStringList{u"中"_s, u"一"_s, u"国"_s}));
        QCOMPARE(fileBytes(m_folder->soundPath(u"一"_s)), old);
        verifyLevelled(m_folder->soundPath(u"国"_s));
    }

    // A parent's own take replaces the synthetic voice of an entry in its place.
    void retakeReplacesTheSyntheticVoice()
    {
        openWindow(QString(), {u"中"_s, u"一"_s});
        const QString path = m_folder->soundPath(u"一"_s);
        QCOMPARE(SyntheticVoice().record(u"一"_s, path), QString());
        QVERIFY(SoundLibrary::isSynthetic(path));
        setMicrophone(spokenTake());
        retake(1);
        recordTheInput();
        stop();
        QCOMPARE(entries(*m_form), (QStringList{u"中"_s, u"一"_s}));
        QVERIFY2(!SoundLibrary::isSynthetic(path), "the parent's take did not replace the synthetic voice");
        verifyLevelled(path);
    }

private:
    // A second of silence, a syllable at -30 dBFS, a second of silence.
    static QByteArray spokenTake()
    {
        using namespace TestTakes;
        return toSound(around(1000, atPeak(syllable(300), -30), 1000)).data;
    }
};

QTEST_MAIN(TestForm3Recording)
#include "tst_form3recording.moc"
