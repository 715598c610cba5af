// The media control on a stand-in device: its properties and commands as the device gets them,
// its buttons, its completion codes and its test log (the device alone: tests/audio/tst_sounddevice).
#include "data/programdirectory.h"
#include "support/fakeaudioengine.h"
#include "support/programfolder.h"
#include "support/testsounds.h"
#include "widgets/mmcontrol.h"

#include <QApplication>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

using namespace Qt::StringLiterals;

// init gives each test a fresh fake device scope and log hook, and cleanup removes them. The tone
// file written once in initTestCase is shared by every test.
class TestMMControl : public QObject
{
    Q_OBJECT

    ProgramFolder m_folder; // the program directory: recordings are written only inside it
    // Recreated for each test, so the call list, captured samples and flags on its device always
    // start out fresh.
    std::unique_ptr<FakeDeviceScope> m_fake;
    // Filled by the hook installed in init with one "Name=value" entry per property set or
    // command.
    QStringList m_log;

    QString sound() const { return m_folder.path() + u"/a.wav"_s; }
    QString missing() const { return m_folder.path() + u"/missing.wav"_s; }

    static QByteArray samples(std::initializer_list<qint16> values)
    {
        // Reinterprets the 16-bit values as raw bytes in host order, two bytes each; for example
        // {100, -16384, 3} gives a 6-byte array.
        return QByteArray(reinterpret_cast<const char *>(std::data(values)), qsizetype(values.size() * 2));
    }

    // The prepare-a-recording sequence.
    static void prepareRecording(MMControl &control, const QString &path)
    {
        control.setDeviceType(u"WaveAudio"_s);
        control.setFileName(path);
        // Notify is off while open runs and back on afterwards, and Wait makes open finish before
        // the next line.
        control.setNotify(false);
        control.setWait(true);
        control.setCommand(u"open"_s);
        control.setNotify(true);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        // The 2205 here is the frame count that playOnceSequence later expects in the fake's
        // "startPlayback 2205" entry.
        QVERIFY(TestSounds::writeShorts(sound(), 22050, 2, TestSounds::tone(2205, 2)));
    }

    void init()
    {
        m_fake = std::make_unique<FakeDeviceScope>();
        m_log.clear();
        MMControl::setLogForTesting([this](const QString &entry) { m_log << entry; });
    }

    void cleanup()
    {
        // The hook is removed before the fake is reset, so nothing logged while the device is torn
        // down lands in a finished test's list.
        MMControl::setLogForTesting({});
        m_fake.reset();
    }

    void playOnceSequence()
    {
        MMControl control;
        QSignalSpy done(&control, &MMControl::done);
        // The mixed-case "Waveaudio" is logged exactly as given, as the expected log below shows.
        control.setDeviceType(u"Waveaudio"_s);
        control.setFileName(sound());
        control.setCommand(u"open"_s);
        // Wait is set before play, so play blocks until the sound ends and the mode is already
        // Stopped on the next check. Notify is never set, so done stays at zero.
        control.setWait(true);
        control.setCommand(u"play"_s);
        QCOMPARE(control.device()->mode(), SoundDevice::Mode::Stopped);
        control.setCommand(u"close"_s);

        QCOMPARE(m_log,
                 (QStringList{u"DeviceType=Waveaudio"_s, u"FileName="_s + sound(), u"Command=open"_s, u"Wait=true"_s,
                              u"Command=play"_s, u"Command=close"_s}));
        // The fake opens output at the file's 22050 Hz and 2 channels, plays its 2205 frames, then
        // closes.
        QCOMPARE(m_fake->device->calls,
                 (QStringList{u"openOutput 22050/2"_s, u"startPlayback 2205"_s, u"closeOutput"_s}));
        QCOMPARE(done.count(), 0);
        QCOMPARE(control.device()->mode(), SoundDevice::Mode::NotOpen);
    }

    void playWithoutWaitReportsItsEnd_data()
    {
        QTest::addColumn<QString>("then");
        QTest::addColumn<int>("code");
        // Each row is one way a non-waiting play can end, paired with the completion code done
        // must carry.
        QTest::newRow("plays to the end") << QString() << int(MMControl::Successful);
        QTest::newRow("stop button") << u"stop"_s << int(MMControl::Aborted);
        QTest::newRow("played again") << u"play"_s << int(MMControl::Superseded);
        QTest::newRow("recording starts") << u"record"_s << int(MMControl::Superseded);
    }

    void playWithoutWaitReportsItsEnd()
    {
        QFETCH(QString, then);
        QFETCH(int, code);
        MMControl control;
        QSignalSpy done(&control, &MMControl::done);
        QSignalSpy modes(control.device(), &SoundDevice::modeChanged);
        control.setFileName(sound());
        control.setCommand(u"open"_s);
        control.setNotify(true);
        // holdPlayback keeps the fake playing so the test can act mid-play; clearing it in the
        // empty-"then" case lets the play run out on its own.
        m_fake->device->holdPlayback = true;
        control.setCommand(u"play"_s);
        QCOMPARE(control.device()->mode(), SoundDevice::Mode::Playing);
        QVERIFY2(control.stopButton()->isEnabled() && !control.playButton()->isEnabled(),
                 "buttons do not follow playing");
        QCOMPARE(done.count(), 0);
        if (then.isEmpty())
            m_fake->device->holdPlayback = false;
        else if (then == u"stop")
            control.stopButton()->click();
        else
            control.setCommand(then);
        // Without Wait, the end of the play is reported later from the event loop, so the check
        // has to poll.
        QTRY_VERIFY2(!done.isEmpty(), "the playback never reported its end");
        QCOMPARE(done.first().at(0).toInt(), code);
        // At least one change into Playing and one out of it.
        QVERIFY(modes.size() >= 2);
    }

    void recordStopSaveClose()
    {
        const QString path = m_folder.path() + u"/我.wav"_s;
        MMControl control;
        prepareRecording(control, path);
        QSignalSpy levels(control.device(), &SoundDevice::levelChanged);
        QList<int> codes;
        bool savedInHandler = false;
        // What the maintenance window does when the user's stop ends the recording.
        connect(&control, &MMControl::done, this, [&](int code) {
            codes << code;
            if (code != MMControl::Aborted)
                return;
            control.setWait(true);
            control.setCommand(u"save"_s);
            savedInHandler = QFile::exists(path);
            control.setWait(true);
            control.setCommand(u"close"_s);
        });

        control.recordButton()->click();
        QCOMPARE(control.device()->mode(), SoundDevice::Mode::Recording);
        QVERIFY2(control.recordButton()->isChecked(), "recording does not show on the record button");
        QVERIFY(!control.playButton()->isEnabled());
        // The largest magnitude here is 16384, which is half of 32768, so the level reported from
        // these samples is expected to be 0.5.
        m_fake->device->captured = samples({100, -16384, 3});
        QTRY_VERIFY2(!levels.isEmpty(), "no input level while recording");
        QCOMPARE(levels.last().at(0).toFloat(), 0.5f);
        // Samples captured just before the stop still belong to the take, so the saved file holds
        // all five values.
        m_fake->device->captured = samples({7, 8});
        control.stopButton()->click();

        // The recording reports Aborted once, first; save and the stop itself report Successful.
        QCOMPARE(codes, (QList<int>{MMControl::Aborted, MMControl::Successful, MMControl::Successful}));
        QVERIFY2(savedInHandler, "save wrote no file");
        QCOMPARE(TestSounds::readShorts(path), (std::vector<short>{100, -16384, 3, 7, 8}));
        // Once the recording ends, the level drops back to zero.
        QCOMPARE(levels.last().at(0).toFloat(), 0.0f);
        QCOMPARE(control.device()->mode(), SoundDevice::Mode::NotOpen);
        QVERIFY(!control.recordButton()->isChecked());
        // Only the two clicks are logged as Button entries; the save and close from the handler
        // are logged as commands.
        QCOMPARE(m_log.filter(u"Button="_s), (QStringList{u"Button=record"_s, u"Button=stop"_s}));
    }

    void noMicrophone()
    {
        const QString path = m_folder.path() + u"/你.wav"_s;
        // With capture refused, the record click reports Failure and emits captureUnavailable with
        // the fake's message, leaving the device Stopped.
        m_fake->device->captureWorks = false;
        MMControl control;
        prepareRecording(control, path);
        QSignalSpy unavailable(control.device(), &SoundDevice::captureUnavailable);
        QSignalSpy done(&control, &MMControl::done);
        control.recordButton()->click();
        QCOMPARE(unavailable.count(), 1);
        QCOMPARE(unavailable.at(0).at(0).toString(), u"no microphone here"_s);
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.at(0).at(0).toInt(), int(MMControl::Failure));
        QCOMPARE(control.device()->mode(), SoundDevice::Mode::Stopped);
        // A save after the failed recording must not create the file.
        control.setCommand(u"save"_s);
        QVERIFY2(!QFile::exists(path), "a file was left without a recording");
    }

    void emptyRecordingSavesNothing()
    {
        const QString path = m_folder.path() + u"/空.wav"_s;
        MMControl control;
        prepareRecording(control, path);
        QSignalSpy done(&control, &MMControl::done);
        control.recordButton()->click();
        control.stopButton()->click();
        QCOMPARE(done.count(), 2); // the recording aborted, then the stop itself
        QCOMPARE(done.at(0).at(0).toInt(), int(MMControl::Aborted));
        control.setNotify(true);
        control.setCommand(u"save"_s);
        // Saving a take with no samples reports Failure and writes no file.
        QCOMPARE(done.last().at(0).toInt(), int(MMControl::Failure));
        QVERIFY2(!QFile::exists(path), "an empty recording left a file");
    }

    void closeWhileRecordingReportsNothing()
    {
        const QString path = m_folder.path() + u"/关.wav"_s;
        MMControl control;
        prepareRecording(control, path);
        QSignalSpy done(&control, &MMControl::done);
        control.recordButton()->click();
        m_fake->device->captured = samples({1, 2, 3});
        // Samples are captured before close, but close discards the take: no done for the
        // recording and no file.
        control.setCommand(u"close"_s);
        // Only close's own completion: the recording it ended is not reported.
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.at(0).at(0).toInt(), int(MMControl::Successful));
        QCOMPARE(control.device()->mode(), SoundDevice::Mode::NotOpen);
        QVERIFY(!QFile::exists(path));
    }

    void playIsRefusedWhileRecording()
    {
        MMControl control;
        prepareRecording(control, m_folder.path() + u"/r.wav"_s);
        control.recordButton()->click();
        // Notify is set so the refused play reports its Failure; the recording keeps running.
        control.setNotify(true);
        QSignalSpy done(&control, &MMControl::done);
        control.setCommand(u"play"_s);
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.at(0).at(0).toInt(), int(MMControl::Failure));
        QCOMPARE(control.device()->mode(), SoundDevice::Mode::Recording);
    }

    void recordingCanBePlayedBack()
    {
        MMControl control;
        prepareRecording(control, m_folder.path() + u"/p.wav"_s);
        QVERIFY2(!control.playButton()->isEnabled(), "play offered with nothing to play");
        control.recordButton()->click();
        m_fake->device->captured = samples({5, 6, 7, 8});
        control.stopButton()->click();
        QVERIFY(control.playButton()->isEnabled());
        control.playButton()->click();
        QCOMPARE(m_fake->device->lastPlayed.data, samples({5, 6, 7, 8}));
        // The take plays back at 44100 Hz, the recording's own rate rather than the 22050 Hz of
        // a.wav.
        QCOMPARE(m_fake->device->lastPlayed.format.rate, 44100);
    }

    // A processed take put in the recording's place is what plays and what "save" writes;
    // nothing can be put in place while recording or with nothing open.
    void replacedSoundPlaysAndSaves()
    {
        const QString path = m_folder.path() + u"/换.wav"_s;
        MMControl control;
        const Sound processed{{SampleKind::S16, 22050, 1}, samples({9, 10, 11})};
        // Replacement is refused with nothing open, and again while recording (the next check).
        QVERIFY(!control.device()->replaceSound(processed));
        prepareRecording(control, path);
        control.recordButton()->click();
        QVERIFY(!control.device()->replaceSound(processed));
        m_fake->device->captured = samples({1, 2, 3, 4});
        control.stopButton()->click();
        QCOMPARE(control.device()->sound().data, samples({1, 2, 3, 4}));
        QVERIFY(control.device()->replaceSound(processed));
        // The replacement is mono with three values, so the length becomes 3.
        QCOMPARE(control.device()->length(), 3);
        control.playButton()->click();
        QCOMPARE(m_fake->device->lastPlayed.data, processed.data);
        // Playback uses the replacement's 22050 Hz format instead of the recording's 44100 Hz.
        QCOMPARE(m_fake->device->lastPlayed.format.rate, 22050);
        control.stopButton()->click();
        control.setCommand(u"save"_s);
        TestSounds::Info info;
        // save writes the replacement's samples with its rate, not the captured take.
        QCOMPARE(TestSounds::readShorts(path, &info), (std::vector<short>{9, 10, 11}));
        QCOMPARE(info.rate, 22050);
    }

    // The play button follows a sound put in place on the device: offered once there is one.
    void playButtonFollowsAReplacedSound()
    {
        MMControl control;
        prepareRecording(control, m_folder.path() + u"/替.wav"_s);
        control.recordButton()->click();
        control.stopButton()->click(); // nothing was captured: nothing to play
        QVERIFY(!control.playButton()->isEnabled());
        QVERIFY(control.device()->replaceSound({{SampleKind::S16, 22050, 1}, samples({9, 10, 11})}));
        QVERIFY2(control.playButton()->isEnabled(), "play not offered for the sound put in place");
        // An empty Sound is accepted as a replacement and takes the play button's offer away
        // again.
        QVERIFY(control.device()->replaceSound({}));
        QVERIFY2(!control.playButton()->isEnabled(), "play offered with nothing to play");
    }

    // The control's own tool tip shows wherever the pointer rests on it, its buttons too.
    void toolTipShowsOverTheButtons()
    {
        QWidget window;
        // The control is a child of a shown window, so its buttons are exposed and can receive
        // help events.
        auto *control = new MMControl(&window);
        control->setToolTip(u"录音停止"_s);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (QToolButton *button : {control->recordButton(), control->playButton(), control->stopButton()}) {
            QVERIFY2(!button->accessibleName().isEmpty(), qPrintable(button->objectName() + u" has no name"_s));
            const QPoint at = button->rect().center();
            // A synthesized ToolTip help event at the button's centre stands for the pointer
            // resting there.
            QHelpEvent event(QEvent::ToolTip, at, button->mapToGlobal(at));
            QApplication::sendEvent(button, &event);
            // The tool tip may appear only after the event loop runs, so the check polls.
            QTRY_COMPARE(QToolTip::text(), u"录音停止"_s);
            QToolTip::hideText();
        }
    }

    void visibleControlSize()
    {
        MMControl control;
        // Before anything is opened, none of the three buttons is enabled.
        QCOMPARE(control.sizeHint(), QSize(121, 36));
        QVERIFY(!control.recordButton()->isEnabled() && !control.playButton()->isEnabled()
                && !control.stopButton()->isEnabled());
    }
};

QTEST_MAIN(TestMMControl)
#include "tst_mmcontrol.moc"
