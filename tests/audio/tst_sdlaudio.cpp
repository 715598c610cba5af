// The real engine (SDL2 + libsndfile) on SDL's disk driver: what reaches the device when a
// wave file plays, when a synchronous play returns, and what a recording saves.
#include "audio/sdlaudioengine.h"
#include "audio/sounddevice.h"
#include "data/programdirectory.h"
#include "support/programfolder.h"
#include "support/testsounds.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

using namespace Qt::StringLiterals;

// Each test points SDL_DISKAUDIOFILE at a file of its own under the program folder, drives a
// SoundDevice and reads back what the disk driver wrote.
class TestSdlAudio : public QObject
{
    Q_OBJECT

    ProgramFolder m_folder; // the program directory: recordings are written only inside it
    // Every file a test writes or expects lies directly in the program folder.
    QString path(const QString &name) const { return m_folder.path() + u'/' + name; }

    // Wait is set just before play; playWritesExactlyTheSamples times a play made this way and
    // expects it to return only after the sound.
    static void playOnce(SoundDevice &device, const QString &file)
    {
        device.setFileName(file);
        device.setCommand(u"open"_s);
        device.setWait(true);
        device.setCommand(u"play"_s);
        device.setCommand(u"close"_s);
    }

    // The device output without the silence written before the play and after its end.
    static QByteArray sounding(QByteArray output, char silence, int frameBytes)
    {
        // Leading silence bytes are skipped; trailing ones are dropped below.
        qsizetype first = 0;
        while (first < output.size() && output.at(first) == silence)
            ++first;
        qsizetype end = output.size();
        while (end > first && output.at(end - 1) == silence)
            --end;
        // The cut is widened outward to whole frames, so a sample whose first byte equals the
        // silence byte is not split. With frameBytes 4, first 6 becomes 4 and end 14 becomes 16.
        first -= first % frameBytes;
        end += (frameBytes - end % frameBytes) % frameBytes;
        return output.mid(first, end - first);
    }

    static QByteArray bytesOf(const std::vector<short> &samples)
    {
        // The samples as raw bytes, two per sample, in the layout the disk driver's file is
        // compared in.
        return QByteArray(reinterpret_cast<const char *>(samples.data()), qsizetype(samples.size() * 2));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        // The disk driver must already be chosen in the environment; the tests cannot read device
        // output without it.
        QCOMPARE(qgetenv("SDL_AUDIODRIVER"), QByteArray("disk"));
    }

    // The disk driver writes its file out when the device closes, and devices of one test must
    // not serve the next.
    void cleanup() { SdlAudioEngine::releaseHeldOutputs(); }

    void playWritesExactlyTheSamples_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::newRow("16-bit mono 22050") << u"s16"_s << 22050 << 1;
        QTest::newRow("16-bit stereo 44100") << u"s16"_s << 44100 << 2;
        QTest::newRow("8-bit mono 11025") << u"u8"_s << 11025 << 1;
        QTest::newRow("24-bit mono 16000") << u"s24"_s << 16000 << 1;
    }

    void playWritesExactlyTheSamples()
    {
        QFETCH(QString, kind);
        QFETCH(int, rate);
        QFETCH(int, channels);
        // For example, 22050 Hz gives 6615 frames.
        const int frames = rate * 3 / 10; // 300 ms
        const std::vector<short> tone = TestSounds::tone(frames, channels);
        const QString file = path(u"sound.wav"_s);
        QByteArray expected;
        char silence = 0;
        int sampleBytes = 2;
        if (kind == u"u8") {
            std::vector<unsigned char> bytes(tone.size());
            for (size_t i = 0; i < tone.size(); ++i)
                bytes[i] = (unsigned char)(150 + tone[i] / 20); // never 128, the silence of 8-bit
            QVERIFY(TestSounds::writeBytes(file, rate, channels, bytes));
            expected = QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
            // 8-bit silence is the byte 0x80, so trimming looks for that byte instead of 0.
            silence = char(0x80);
            sampleBytes = 1;
        } else if (kind == u"s24") {
            std::vector<float> floats(tone.size());
            for (size_t i = 0; i < tone.size(); ++i)
                floats[i] = float(tone[i]) / 32768.0f;
            QVERIFY(TestSounds::writeFloats(file, SF_FORMAT_WAV | SF_FORMAT_PCM_24, rate, channels, floats));
            // The device takes 24-bit samples as 32-bit ones, the low byte empty.
            for (short s : tone) {
                // Each sample moves into the top 16 bits: 1 becomes 0x00010000.
                const qint32 v = qint32(s) << 16;
                expected.append(reinterpret_cast<const char *>(&v), 4);
            }
            // Four bytes per device sample, so a stereo frame would take 8.
            sampleBytes = 4;
        } else {
            QVERIFY(TestSounds::writeShorts(file, rate, channels, tone));
            expected = bytesOf(tone);
        }

        const QString output = path(u"device-out.raw"_s);
        // Set before the device opens, so this play writes its own file.
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(output));
        qint64 elapsed = 0;
        {
            SoundDevice device;
            device.setDeviceType(u"Waveaudio"_s);
            device.setFileName(file);
            device.setCommand(u"open"_s);
            // Wait is set before play so that play blocks, and elapsed measures how long it held
            // the caller.
            device.setWait(true);
            QElapsedTimer clock;
            clock.start();
            device.setCommand(u"play"_s);
            elapsed = clock.elapsed();
            device.setCommand(u"close"_s);
        }
        // Closing the held output makes the disk driver write its file before it is read.
        SdlAudioEngine::releaseHeldOutputs();

        QVERIFY2(elapsed >= 300,
                 qPrintable(u"play returned after %1 ms, before the 300 ms sound ended"_s.arg(elapsed)));
        QFile device(output);
        QVERIFY2(device.open(QIODevice::ReadOnly), "the disk driver wrote nothing");
        // The frame size trims whole frames: 2 bytes for 16-bit mono, 4 for 16-bit stereo.
        const QByteArray played = sounding(device.readAll(), silence, sampleBytes * channels);
        // Sizes are compared first so a mismatch reports both lengths.
        QCOMPARE(played.size(), expected.size());
        QVERIFY2(played == expected, "the device got other samples than the file holds");
    }

    // A closed output stays open, paused, for the next play of the same format and response,
    // which goes to the same device; another format, another response (a quick play never waits
    // behind a steady device's long buffer), or a play after the hold time, opens the device anew
    // (and the disk driver starts a new file).
    void closedDeviceServesTheNextPlay_data()
    {
        using Response = AudioEngine::Response;
        QTest::addColumn<int>("secondRate");
        QTest::addColumn<bool>("afterHoldTime");
        QTest::addColumn<Response>("firstResponse");
        QTest::addColumn<Response>("secondResponse");
        QTest::addColumn<bool>("sameDevice");
        QTest::newRow("same format, at once") << 22050 << false << Response::Steady << Response::Steady << true;
        QTest::newRow("other rate") << 16000 << false << Response::Steady << Response::Steady << false;
        QTest::newRow("same format, after the hold time")
                << 22050 << true << Response::Steady << Response::Steady << false;
        QTest::newRow("quick after steady") << 22050 << false << Response::Steady << Response::Quick << false;
        QTest::newRow("steady after quick") << 22050 << false << Response::Quick << Response::Steady << false;
        QTest::newRow("quick after quick") << 22050 << false << Response::Quick << Response::Quick << true;
    }

    void closedDeviceServesTheNextPlay()
    {
        QFETCH(int, secondRate);
        QFETCH(bool, afterHoldTime);
        QFETCH(AudioEngine::Response, firstResponse);
        QFETCH(AudioEngine::Response, secondResponse);
        QFETCH(bool, sameDevice);
        const auto hold = SdlAudioEngine::holdTime();
        // Either 300 ms, so the hold can lapse within the test, or a minute, so it cannot.
        SdlAudioEngine::setHoldTimeForTesting(std::chrono::milliseconds(afterHoldTime ? 300 : 60000));
        // The guard restores the engine's hold time even when a check returns early.
        const auto restore = qScopeGuard([hold] { SdlAudioEngine::setHoldTimeForTesting(hold); });

        // 2205 frames are 100 ms at 22050 Hz.
        const std::vector<short> first = TestSounds::tone(2205);
        // 150 ms at the second rate: 3307 frames at 22050, 2400 at 16000.
        std::vector<short> second = TestSounds::tone(secondRate * 15 / 100);
        for (short &s : second)
            s = short(-s); // told apart from the first sound, never silent either
        QVERIFY(TestSounds::writeShorts(path(u"first.wav"_s), 22050, 1, first));
        QVERIFY(TestSounds::writeShorts(path(u"second.wav"_s), secondRate, 1, second));
        const QString output = path(u"device-held.raw"_s);
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(output));
        {
            SoundDevice device;
            device.setDeviceType(u"Waveaudio"_s);
            device.setResponse(firstResponse);
            playOnce(device, path(u"first.wav"_s));
            // After the close, the output is held rather than released.
            QCOMPARE(SdlAudioEngine::heldOutputs(), 1);
            if (afterHoldTime)
                QTRY_COMPARE_WITH_TIMEOUT(SdlAudioEngine::heldOutputs(), 0, 2000);
            device.setResponse(secondResponse);
            playOnce(device, path(u"second.wav"_s));
        }
        SdlAudioEngine::releaseHeldOutputs();

        QFile device(output);
        QVERIFY2(device.open(QIODevice::ReadOnly), "the disk driver wrote nothing");
        // The silence byte is 0 with 2-byte frames, as both files are 16-bit mono.
        const QByteArray played = sounding(device.readAll(), 0, 2);
        if (sameDevice) {
            QVERIFY2(played.startsWith(bytesOf(first)), "the first sound is not on the device before the second");
            QVERIFY2(played.endsWith(bytesOf(second)), "the second sound did not follow on the same device");
            // A longer file than the two sounds together shows silence played between them on one
            // device.
            QVERIFY2(played.size() > qsizetype((first.size() + second.size()) * 2), "no silence between the two plays");
        } else {
            // A device opened anew started a new file, so the file holds the second sound alone.
            QCOMPARE(played.size(), qsizetype(second.size() * 2));
            QVERIFY2(played == bytesOf(second), "the device got other samples than the second file holds");
        }
    }

    // A window prepares the device when it opens: its first play goes to that device.
    void preparedDeviceServesTheFirstPlay()
    {
        const std::vector<short> tone = TestSounds::tone(2205);
        QVERIFY(TestSounds::writeShorts(path(u"prepared.wav"_s), 22050, 1, tone));
        const QString output = path(u"device-prepared.raw"_s);
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(output));
        {
            SoundDevice device;
            device.prepareOutput(path(u"prepared.wav"_s));
            // prepareOutput returns before the output is held, so the test waits for it.
            QTRY_COMPARE(SdlAudioEngine::heldOutputs(), 1);
            QFile::remove(output); // a device opened anew would write its own file
            playOnce(device, path(u"prepared.wav"_s));
            QCOMPARE(SdlAudioEngine::heldOutputs(), 1);
        }
        SdlAudioEngine::releaseHeldOutputs();
        // Only a device opened after the removal could create this path again.
        QVERIFY2(!QFile::exists(output), "the play opened a device of its own");
    }

    void unreadableFilesPlayNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        // An empty content row writes no file, leaving it missing.
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not a wave") << QByteArray("just text, no sound");
    }

    void unreadableFilesPlayNothing()
    {
        QFETCH(QByteArray, content);
        const QString file = path(u"bad.wav"_s);
        // An earlier row may have left a bad.wav behind.
        QFile::remove(file);
        if (!content.isEmpty()) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const QString output = path(u"device-bad.raw"_s);
        // A file left by an earlier row would make the existence check below meaningless.
        QFile::remove(output);
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(output));
        SoundDevice device;
        playOnce(device, file);
        // Neither file could be opened for playing, so the device stays NotOpen.
        QCOMPARE(device.mode(), SoundDevice::Mode::NotOpen);
        QVERIFY2(!QFile::exists(output), "the device was opened for a file that holds no sound");
    }

    void recordingSavesWhatCameIn()
    {
        // 200 ms of input, then the disk driver delivers silence.
        const std::vector<short> input = TestSounds::tone(8820);
        // SDL's disk driver reads its capture input from this file.
        const QString in = path(u"device-in.raw"_s);
        {
            QFile f(in);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytesOf(input));
        }
        qputenv("SDL_DISKAUDIOFILEIN", QFile::encodeName(in));
        // The saved file has a non-ASCII name; it is read back at the end by the same QString.
        const QString saved = path(u"我.wav"_s);

        SoundDevice device;
        device.setDeviceType(u"WaveAudio"_s);
        device.setFileName(saved);
        device.setNotify(false);
        device.setWait(true);
        device.setCommand(u"open"_s);
        // Notify is switched on only after open, so the done signal spied below comes from the
        // stopped recording.
        device.setNotify(true);
        QSignalSpy done(&device, &SoundDevice::done);
        QSignalSpy levels(&device, &SoundDevice::levelChanged);
        device.transport(u"record"_s);
        QCOMPARE(device.mode(), SoundDevice::Mode::Recording);
        // 8820 input samples plus 4410 more: the recording has gone 100 ms past the input at 44100
        // Hz. It may take up to 10 s to get there.
        QTRY_VERIFY2_WITH_TIMEOUT(device.length() >= qint64(input.size()) + 4410, "the recording does not grow", 10000);
        device.transport(u"stop"_s);
        // Stopping a recording reports it as Aborted.
        QCOMPARE(done.first().at(0).toInt(), int(SoundDevice::Aborted));
        // At least one level reading rose above 0.05 while the tone came in.
        QVERIFY2(std::any_of(levels.cbegin(), levels.cend(),
                             [](const QList<QVariant> &l) { return l.at(0).toFloat() > 0.05f; }),
                 "the input level never showed the tone");
        device.setWait(true);
        device.setCommand(u"save"_s);
        device.setWait(true);
        device.setCommand(u"close"_s);

        TestSounds::Info info;
        const std::vector<short> recorded = TestSounds::readShorts(saved, &info);
        // 8820 samples at 44100 Hz are the 200 ms of input.
        QCOMPARE(info.rate, 44100);
        QCOMPARE(info.channels, 1);
        QCOMPARE(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        QVERIFY2(recorded.size() >= input.size(), qPrintable(u"saved %1 samples"_s.arg(recorded.size())));
        // Compared from the first sample, so no samples may be dropped or added before the input.
        QVERIFY2(std::equal(input.cbegin(), input.cend(), recorded.cbegin()),
                 "the saved samples differ from the input");
        // Everything after the input must be exactly 0, the silence the disk driver delivers.
        QVERIFY2(std::all_of(recorded.cbegin() + qsizetype(input.size()), recorded.cend(),
                             [](short s) { return s == 0; }),
                 "noise after the input");
    }
};

QTEST_GUILESS_MAIN(TestSdlAudio)
#include "tst_sdlaudio.moc"
