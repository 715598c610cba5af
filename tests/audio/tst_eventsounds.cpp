// The event sounds on a real PulseAudio server of the test's own (eventsounds.sh starts it, with
// a null sink whose monitor the test records): what is played is heard whole and at once, a stop
// cuts it off, the server's cache is left as it was found, and where the sounds must go through
// the engine play() says so.
#include "audio/eventsounds.h"
#include "support/testsounds.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr int Rate = 22050;

// A tone at the sink's rate, mono.
bool writeTone(const QString &path, int ms)
{
    std::vector<short> samples(size_t(Rate * ms / 1000));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = short(8000 * std::sin(2 * M_PI * 440 * double(i) / Rate));
    return TestSounds::writeShorts(path, Rate, 1, samples);
}

QString pactl(const QStringList &args)
{
    QProcess p;
    p.start(u"pactl"_s, args);
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The samples our sounds left in the server's cache.
QStringList ourSamples()
{
    QStringList ours;
    const QString prefix = u"tolvani.%1."_s.arg(QCoreApplication::applicationPid());
    for (const QString &line : pactl({u"list"_s, u"samples"_s, u"short"_s}).split(u'\n'))
        if (line.section(u'\t', 1, 1).startsWith(prefix))
            ours << line.section(u'\t', 1, 1);
    return ours;
}

// Records the sink's monitor (16-bit mono at the sink's rate) while `during` runs, and returns how
// long it held sound, in ms, from the first audible sample to the last.
double heardMs(const std::function<void()> &during)
{
    QProcess recorder;
    recorder.start(u"parec"_s,
                   {u"--device=@DEFAULT_MONITOR@"_s, u"--format=s16le"_s, u"--rate=%1"_s.arg(Rate), u"--channels=1"_s,
                    u"--raw"_s, u"--latency-msec=20"_s});
    if (!recorder.waitForStarted())
        return -1;
    QTest::qWait(300);
    during();
    recorder.terminate();
    recorder.waitForFinished(2000);
    const QByteArray bytes = recorder.readAllStandardOutput();
    const auto *samples = reinterpret_cast<const qint16 *>(bytes.constData());
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < bytes.size() / 2; ++i) {
        if (std::abs(samples[i]) > 16) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    return first < 0 ? 0 : (last - first + 1) * 1000.0 / Rate;
}

} // namespace

class TestEventSounds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void playsWholeFromTheServersCache();
    void stopCutsTheSoundOff();
    void leavesTheServersCacheAsItWas();
    void engineKeepsWhatTheServerCannotPlay_data();
    void engineKeepsWhatTheServerCannotPlay();

private:
    QTemporaryDir m_dir;
    QString m_short, m_long;
};

void TestEventSounds::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        QSKIP("needs a PulseAudio server of its own (run through eventsounds.sh)");
    qunsetenv("SDL_AUDIODRIVER");
    m_short = m_dir.filePath(u"short.wav"_s);
    m_long = m_dir.filePath(u"long.wav"_s);
    QVERIFY(writeTone(m_short, 300));
    QVERIFY(writeTone(m_long, 2000));
}

void TestEventSounds::playsWholeFromTheServersCache()
{
    EventSounds sounds;
    sounds.prepare(m_short);
    QTRY_VERIFY(sounds.isReady(m_short));
    QCOMPARE(ourSamples().size(), 1);
    const double heard = heardMs([&] {
        QCOMPARE(sounds.play(m_short), EventSounds::Length(300));
        QTest::qWait(700);
    });
    QVERIFY2(std::abs(heard - 300) < 5, qPrintable(u"heard for %1 ms"_s.arg(heard)));
}

void TestEventSounds::stopCutsTheSoundOff()
{
    EventSounds sounds;
    sounds.prepare(m_long);
    QTRY_VERIFY(sounds.isReady(m_long));
    const double heard = heardMs([&] {
        QVERIFY(sounds.play(m_long));
        QTest::qWait(200);
        sounds.stop();
        QTest::qWait(600);
    });
    QVERIFY2(heard > 100 && heard < 800, qPrintable(u"heard for %1 ms of 2000"_s.arg(heard)));
}

void TestEventSounds::leavesTheServersCacheAsItWas()
{
    {
        EventSounds sounds;
        sounds.prepare(m_short);
        sounds.prepare(m_long);
        QTRY_VERIFY(sounds.isReady(m_short) && sounds.isReady(m_long));
        QCOMPARE(ourSamples().size(), 2);
    }
    QCOMPARE(ourSamples(), QStringList());
}

void TestEventSounds::engineKeepsWhatTheServerCannotPlay_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("prepare");
    QTest::newRow("not prepared") << QByteArray() << QByteArray() << false;
    QTest::newRow("another SDL driver") << QByteArray("SDL_AUDIODRIVER") << QByteArray("disk") << true;
    QTest::newRow("no server") << QByteArray("PULSE_SERVER") << QByteArray("unix:/nonexistent/native") << true;
}

void TestEventSounds::engineKeepsWhatTheServerCannotPlay()
{
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    QFETCH(bool, prepare);
    const QByteArray before = qgetenv(variable.constData());
    if (!variable.isEmpty())
        qputenv(variable.constData(), value);
    {
        EventSounds sounds;
        if (prepare)
            sounds.prepare(m_short);
        QTest::qWait(300); // time enough to connect and upload, where it could
        QVERIFY(!sounds.isReady(m_short));
        QCOMPARE(sounds.play(m_short), std::nullopt);
        sounds.stop();
    }
    if (!variable.isEmpty()) {
        if (before.isEmpty())
            qunsetenv(variable.constData());
        else
            qputenv(variable.constData(), before);
    }
}

QTEST_GUILESS_MAIN(TestEventSounds)
#include "tst_eventsounds.moc"
