// No sound device at all (no driver, no server): every command is silent, the program goes on,
// and standard error hears about it once per run.
#include "support/testsounds.h"
#include "widgets/mmcontrol.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QToolButton>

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
            MMControl control;
            connect(&control, &MMControl::captureUnavailable, this, [&] { unavailable << round; });
            control.setDeviceType(u"Waveaudio"_s);
            control.setFileName(sound);
            control.setCommand(u"open"_s);
            control.setWait(true);
            control.setCommand(u"play"_s);
            control.setCommand(u"close"_s);

            control.setFileName(recording);
            control.setWait(true);
            control.setCommand(u"open"_s);
            control.setNotify(true);
            control.recordButton()->click();
            control.stopButton()->click();
            control.setWait(true);
            control.setCommand(u"save"_s);
            control.setWait(true);
            control.setCommand(u"close"_s);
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

QTEST_MAIN(TestNoSound)
#include "tst_nosound.moc"
