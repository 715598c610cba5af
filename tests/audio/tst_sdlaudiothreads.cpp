// The real engine on SDL's dummy driver, as the maintenance window drives it: plays, recordings
// and closes from the user-interface thread while closed output devices of two formats run out
// of their hold time. Every SDL device call runs on one thread, so the sanitizer build (the
// "tsan" preset runs this test) finds no race between the window's thread and the releases.
#include "audio/audiodevicethread.h"
#include "audio/sdlaudioengine.h"
#include "audio/sounddevice.h"
#include "support/testsounds.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <future>

using namespace Qt::StringLiterals;

class TestSdlAudioThreads : public QObject
{
    Q_OBJECT

private slots:
    void openPlayRecordCloseWhileHeldDevicesExpire()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto hold = SdlAudioEngine::holdTime();
        SdlAudioEngine::setHoldTimeForTesting(std::chrono::milliseconds(15));
        const auto restore = qScopeGuard([hold] { SdlAudioEngine::setHoldTimeForTesting(hold); });
        // Sounds a little shorter and longer than the hold time, at two rates.
        struct Take
        {
            int rate;
            int ms;
        };
        const Take takes[] = {{22050, 10}, {16000, 20}, {22050, 30}, {16000, 12}, {11025, 25}};
        QStringList files;
        for (const Take &take : takes) {
            files << dir.path() + u"/%1-%2.wav"_s.arg(take.rate).arg(take.ms);
            QVERIFY(TestSounds::writeShorts(files.last(), take.rate, 1, TestSounds::tone(take.rate * take.ms / 1000)));
        }

        SoundDevice player;
        SoundDevice recorder;
        recorder.setFileName(dir.path() + u"/take.wav"_s);
        for (int round = 0; round < 12; ++round) {
            const qsizetype index = round % files.size();
            player.setFileName(files.at(index));
            player.setCommand(u"open"_s);
            player.setWait(true);
            QElapsedTimer clock;
            clock.start();
            player.setCommand(u"play"_s);
            QVERIFY2(clock.elapsed() >= takes[index].ms, "the play returned before its sound ended");
            player.setCommand(u"close"_s);

            recorder.setCommand(u"open"_s);
            recorder.transport(u"record"_s);
            QCOMPARE(recorder.mode(), SoundDevice::Mode::Recording);
            QTRY_VERIFY2(recorder.length() > 0, "the recording does not grow");
            recorder.transport(u"stop"_s);
            QCOMPARE(recorder.mode(), SoundDevice::Mode::Stopped);
            recorder.setCommand(u"close"_s);
        }
        QTRY_COMPARE(SdlAudioEngine::heldOutputs(), 0);
    }

    // The device thread held up in one call, as SDL's close of a device is while its sound server
    // is stopped: a play and a recording fail instead of waiting for it, the device opened too
    // late is held and released, and once the call returns sound plays again.
    void deviceThreadHeldUp()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto hold = SdlAudioEngine::holdTime();
        SdlAudioEngine::setHoldTimeForTesting(std::chrono::milliseconds(15));
        const auto restore = qScopeGuard([hold] { SdlAudioEngine::setHoldTimeForTesting(hold); });
        const QString file = dir.path() + u"/tone.wav"_s;
        QVERIFY(TestSounds::writeShorts(file, 22050, 1, TestSounds::tone(22050 / 50)));
        QVERIFY(SdlAudioEngine::start());

        std::promise<void> release;
        AudioDeviceThread::instance().post([held = release.get_future().share()] { held.wait(); });
        auto letGo = qScopeGuard([&release] { release.set_value(); });

        SoundDevice player;
        QSignalSpy done(&player, &SoundDevice::done);
        player.setFileName(file);
        player.setCommand(u"open"_s);
        player.setWait(true);
        player.setNotify(true);
        player.setCommand(u"play"_s);
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.at(0).at(0).toInt(), int(SoundDevice::Failure));
        QCOMPARE(player.mode(), SoundDevice::Mode::Stopped);

        SoundDevice recorder;
        QSignalSpy unavailable(&recorder, &SoundDevice::captureUnavailable);
        recorder.setFileName(dir.path() + u"/take.wav"_s);
        recorder.setCommand(u"open"_s);
        recorder.transport(u"record"_s);
        QCOMPARE(unavailable.count(), 1);
        QCOMPARE(recorder.mode(), SoundDevice::Mode::Stopped);

        letGo.dismiss();
        release.set_value();
        QTRY_VERIFY(!AudioDeviceThread::instance().stuck());
        player.setWait(true);
        player.setNotify(true);
        player.setCommand(u"play"_s);
        QCOMPARE(done.count(), 2);
        QCOMPARE(done.at(1).at(0).toInt(), int(SoundDevice::Successful));
        player.setCommand(u"close"_s);
        QTRY_COMPARE(SdlAudioEngine::heldOutputs(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSdlAudioThreads)
#include "tst_sdlaudiothreads.moc"
