// No sound device at all (no driver, no server): every command is silent, the program goes on,
// and standard error hears about it once per run.
#include "audio/sounddevice.h"
#include "support/testsounds.h"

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
    QTemporaryFile m_errors; // standard error while the commands run
    int m_savedStderr = -1;

    // One step as the media control sends it: "Wait=true", "Command=open", "Button=record"…
    void send(SoundDevice &device, const QString &step) const
    {
        const QString value = step.section(u'=', 1);
        if (step.startsWith(u"FileName="_s))
            device.setFileName(m_dir.filePath(value));
        else if (step.startsWith(u"Wait="_s))
            device.setWait(value == u"true"_s);
        else if (step.startsWith(u"Notify="_s))
            device.setNotify(value == u"true"_s);
        else if (step.startsWith(u"Command="_s))
            device.setCommand(value);
        else if (step.startsWith(u"Button="_s))
            device.transport(value);
        else
            QFAIL(qPrintable(u"no such step: "_s + step));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(TestSounds::writeShorts(m_dir.filePath(u"a.wav"_s), 8000, 1, TestSounds::tone(8000)));
        QVERIFY(m_errors.open());
        std::fflush(stderr);
        m_savedStderr = dup(STDERR_FILENO);
        dup2(m_errors.handle(), STDERR_FILENO);
    }

    // Told once for the whole run, whatever ran.
    void cleanupTestCase()
    {
        std::fflush(stderr);
        dup2(m_savedStderr, STDERR_FILENO);
        ::close(m_savedStderr);
        m_errors.seek(0);
        const QList<QByteArray> lines = m_errors.readAll().split('\n');
        qsizetype told = 0;
        for (const QByteArray &line : lines)
            told += line.startsWith("tolvani: no sound device");
        QVERIFY2(told == 1, qPrintable(u"told standard error %1 times"_s.arg(told)));
    }

    // A card's play and a parent's take, twice each on a new device: the take is told unavailable
    // each time, and nothing is saved.
    void everyCommandIsSilent_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("capture");
        QTest::newRow("play") << QStringList{u"FileName=a.wav"_s, u"Command=open"_s, u"Wait=true"_s, u"Command=play"_s,
                                             u"Command=close"_s}
                              << false;
        QTest::newRow("record") << QStringList{u"FileName=b.wav"_s, u"Wait=true"_s,     u"Command=open"_s,
                                               u"Notify=true"_s,    u"Button=record"_s, u"Button=stop"_s,
                                               u"Wait=true"_s,      u"Command=save"_s,  u"Wait=true"_s,
                                               u"Command=close"_s}
                                << true;
    }

    void everyCommandIsSilent()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, capture);
        QList<int> unavailable;
        for (int round = 0; round < 2; ++round) {
            SoundDevice device;
            connect(&device, &SoundDevice::captureUnavailable, this, [&] { unavailable << round; });
            device.setDeviceType(u"Waveaudio"_s);
            for (const QString &step : std::as_const(steps))
                send(device, step);
        }
        QCOMPARE(unavailable, capture ? (QList<int>{0, 1}) : QList<int>{});
        QVERIFY2(!QFile::exists(m_dir.filePath(u"b.wav"_s)), "a recording was saved without a device");
    }
};

QTEST_GUILESS_MAIN(TestNoSound)
#include "tst_nosound.moc"
