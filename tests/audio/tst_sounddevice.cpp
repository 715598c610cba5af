// The sound device's commands and completion codes on a stand-in engine, with no window: Wait and
// Notify, refused commands, and what happens while a synchronous play waits.
#include "support/fakeaudioengine.h"
#include "support/programfolder.h"
#include "support/testsounds.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// Each test gets a fresh fake engine, made in init and dropped in cleanup, so its recorded calls
// and its holdPlayback switch never carry over from one test to the next; the sound file is
// written once for the whole case.
class TestSoundDevice : public QObject
{
    Q_OBJECT

    ProgramFolder m_folder; // the program directory: recordings are written only inside it
    // The fake device whose calls list the tests search, for example for "startPlayback".
    std::unique_ptr<FakeDeviceScope> m_fake;

    QString sound() const { return m_folder.path() + u"/a.wav"_s; }
    // No test creates this file, so "open missing" leaves the device with no readable sound; the
    // check that it still does not exist afterwards shows a failed save wrote nothing.
    QString missing() const { return m_folder.path() + u"/missing.wav"_s; }

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        QVERIFY(TestSounds::writeShorts(sound(), 22050, 2, TestSounds::tone(2205, 2)));
    }

    void init() { m_fake = std::make_unique<FakeDeviceScope>(); }
    void cleanup() { m_fake.reset(); }

    void waitAndNotifyLastOneCommand()
    {
        SoundDevice device;
        QSignalSpy done(&device, &SoundDevice::done);
        device.setFileName(sound());
        device.setWait(true);
        device.setNotify(true);
        device.setCommand(u"open"_s);
        // Wait and Notify are cleared once the open has run, so the PLAY below runs with neither:
        // it starts playback but sends no done signal, and the count stays at one.
        QVERIFY2(!device.wait() && !device.notify(), "Wait and Notify outlived their command");
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.at(0).at(0).toInt(), int(SoundDevice::Successful));
        device.setCommand(u"PLAY"_s); // letter case does not matter; no Notify, no report
        QCOMPARE(m_fake->device->calls.filter(u"startPlayback"_s).size(), 1);
        QCOMPARE(done.count(), 1);
    }

    void failuresReportFailure_data()
    {
        QTest::addColumn<QStringList>("commands");
        QTest::newRow("play before open") << QStringList{u"play"_s};
        QTest::newRow("play a missing file") << QStringList{u"open missing"_s, u"play"_s};
        QTest::newRow("save before open") << QStringList{u"save"_s};
        QTest::newRow("save nothing recorded") << QStringList{u"open missing"_s, u"save"_s};
        QTest::newRow("record before open") << QStringList{u"record"_s};
        QTest::newRow("unknown command") << QStringList{u"eject"_s};
    }

    void failuresReportFailure()
    {
        QFETCH(QStringList, commands);
        SoundDevice device;
        QSignalSpy done(&device, &SoundDevice::done);
        for (const QString &command : commands) {
            // A command whose text ends in "missing" gets the absent file, and only its first word
            // is sent, so "open missing" opens missing.wav. Wait and Notify are set again on each
            // pass because each command clears them, so the test expects one done signal per
            // command and the count to equal the list's length.
            device.setFileName(command.endsWith(u"missing"_s) ? missing() : sound());
            device.setNotify(true);
            device.setWait(true);
            device.setCommand(command.section(u' ', 0, 0));
        }
        QCOMPARE(done.count(), commands.size());
        QCOMPARE(done.last().at(0).toInt(), int(SoundDevice::Failure));
        QVERIFY2(m_fake->device->calls.filter(u"startPlayback"_s).isEmpty(), "something played");
        QVERIFY2(!QFile::exists(missing()), "a file was written");
    }

    // A synchronous play returns only when its sound has ended, but the program handles events
    // meanwhile (why: the plain device froze every window, close box included, for the whole
    // sound); what those events send to the device must not start a second sound.
    void eventsDuringASynchronousPlay_data()
    {
        QTest::addColumn<QString>("during");
        QTest::addColumn<int>("code");
        QTest::addColumn<SoundDevice::Mode>("mode");
        QTest::newRow("the sound ends") << QString() << int(SoundDevice::Successful) << SoundDevice::Mode::Stopped;
        QTest::newRow("stop") << u"stop"_s << int(SoundDevice::Aborted) << SoundDevice::Mode::Stopped;
        QTest::newRow("close") << u"close"_s << int(SoundDevice::Aborted) << SoundDevice::Mode::NotOpen;
        QTest::newRow("another play is refused")
                << u"play"_s << int(SoundDevice::Successful) << SoundDevice::Mode::Stopped;
        QTest::newRow("record is refused") << u"record"_s << int(SoundDevice::Successful) << SoundDevice::Mode::Stopped;
    }

    void eventsDuringASynchronousPlay()
    {
        QFETCH(QString, during);
        QFETCH(int, code);
        QFETCH(SoundDevice::Mode, mode);
        SoundDevice device;
        QSignalSpy done(&device, &SoundDevice::done);
        device.setFileName(sound());
        device.setCommand(u"open"_s);
        // The fake keeps the play running until the timer below clears holdPlayback. The single
        // shot can only fire if the synchronous play keeps handling events, and
        // handledWhilePlaying records that it fired while the mode was Playing.
        m_fake->device->holdPlayback = true;
        bool handledWhilePlaying = false;
        QTimer::singleShot(0, &device, [&] {
            handledWhilePlaying = device.mode() == SoundDevice::Mode::Playing;
            if (!during.isEmpty()) {
                // Notify is set again because the waiting play already used its own. A refused
                // play or record therefore reports Failure first, and the waiting play's own
                // Successful comes last.
                device.setNotify(true); // a refused command reports Failure
                device.setCommand(during);
            }
            m_fake->device->holdPlayback = false;
        });
        device.setWait(true);
        device.setNotify(true);
        device.setCommand(u"play"_s);

        QVERIFY2(handledWhilePlaying, "no event was handled while the sound played");
        QCOMPARE(device.mode(), mode);
        QCOMPARE(m_fake->device->calls.filter(u"startPlayback"_s).size(), 1);
        QVERIFY2(!m_fake->device->calls.contains(u"openCapture"_s), "a recording started inside a play");
        // done.last() is the waiting play's own report. It is Aborted when a stop or close ended
        // the play, and Successful when the sound ran to its end.
        QCOMPARE(done.last().at(0).toInt(), code);
        if (during == u"play" || during == u"record")
            QCOMPARE(done.first().at(0).toInt(), int(SoundDevice::Failure));
    }

    void deviceDeletedDuringASynchronousPlay()
    {
        auto *device = new SoundDevice;
        device->setFileName(sound());
        device->setCommand(u"open"_s);
        m_fake->device->holdPlayback = true;
        QPointer<SoundDevice> alive(device);
        // The device is deleted from inside its own synchronous play. The play has to return
        // without using it, and the QPointer confirms that the object is gone.
        QTimer::singleShot(0, [device] { delete device; });
        device->setWait(true);
        device->setCommand(u"play"_s);
        QVERIFY(!alive);
    }
};

QTEST_GUILESS_MAIN(TestSoundDevice)
#include "tst_sounddevice.moc"
