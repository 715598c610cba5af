// No sound device at all (no driver, no server): every command is silent, the program goes on,
// and standard error hears about it once per run.
#include "audio/sounddevice.h"
#include "support/testsounds.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;

class TestNoSound : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void everyCommandIsSilentAndToldOnce()
    {
        QVERIFY(m_dir.isValid());
        const QString sound = m_dir.path() + u"/a.wav"_s;
        const QString recording = m_dir.path() + u"/b.wav"_s;
        QVERIFY(TestSounds::writeShorts(sound, 8000, 1, TestSounds::tone(8000)));

        QTemporaryFile errors;
        QVERIFY(errors.open());
        std::fflush(stderr);
        const int savedStderr = dup(STDERR_FILENO);
        dup2(errors.handle(), STDERR_FILENO);

        QList<int> unavailable;
        for (int round = 0; round < 2; ++round) {
            SoundDevice device;
            connect(&device, &SoundDevice::captureUnavailable, this, [&] { unavailable << round; });
            device.setDeviceType(u"Waveaudio"_s);
            device.setFileName(sound);
            device.setCommand(u"open"_s);
            device.setWait(true);
            device.setCommand(u"play"_s);
            device.setCommand(u"close"_s);

            device.setFileName(recording);
            device.setWait(true);
            device.setCommand(u"open"_s);
            device.setNotify(true);
            device.transport(u"record"_s);
            device.transport(u"stop"_s);
            device.setWait(true);
            device.setCommand(u"save"_s);
            device.setWait(true);
            device.setCommand(u"close"_s);
        }

        std::fflush(stderr);
        dup2(savedStderr, STDERR_FILENO);
        ::close(savedStderr);

        QCOMPARE(unavailable, (QList<int>{0, 1}));
        QVERIFY2(!QFile::exists(recording), "a recording was saved without a device");
        errors.seek(0);
        const QList<QByteArray> lines = errors.readAll().split('\n');
        qsizetype told = 0;
        for (const QByteArray &line : lines)
            told += line.startsWith("tolvani: no sound device");
        QVERIFY2(told == 1, qPrintable(u"told standard error %1 times"_s.arg(told)));
    }
};

QTEST_GUILESS_MAIN(TestNoSound)
#include "tst_nosound.moc"
