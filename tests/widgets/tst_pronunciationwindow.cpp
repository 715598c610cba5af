// The pronunciation window, in both of its looks (a character, a pinyin part): its look, the
// three-times schedule with its exact commands and intervals, silence when there is nothing to
// hear, Esc and the close box.
#include "audio/sounddevice.h"
#include "data/programdirectory.h"
#include "support/fakeaudioengine.h"
#include "support/programfolder.h"
#include "support/testsounds.h"
#include "widgets/look.h"
#include "widgets/mmcontrol.h"
#include "widgets/pronunciationwindow.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Every property set and command of the sound devices, with the time it happened.
struct CommandLog
{
    // entries and times stay in step: times[i] is the milliseconds since construction at which
    // entries[i] was logged.
    QStringList entries;
    QList<qint64> times;
    QElapsedTimer clock;

    CommandLog()
    {
        clock.start();
        // The hook replaces any earlier one, so only one CommandLog should exist at a time; the
        // destructor removes it.
        SoundDevice::setLogForTesting([this](const QString &entry) {
            entries << entry;
            times << clock.elapsed();
        });
    }
    ~CommandLog() { SoundDevice::setLogForTesting({}); }

    // When each entry equal to this one happened.
    QList<qint64> timesOf(const QString &entry) const
    {
        // Returns the times in logging order; the list is empty when the entry never occurs.
        QList<qint64> out;
        for (qsizetype i = 0; i < entries.size(); ++i)
            if (entries.at(i) == entry)
                out << times.at(i);
        return out;
    }
};

QStringList playOnce(const QString &file)
{
    // These are the five entries one play of the schedule logs; DeviceType is set only once,
    // before the first play.
    return {u"FileName="_s + file, u"Command=open"_s, u"Wait=true"_s, u"Command=play"_s, u"Command=close"_s};
}

// The two looks the program gives the window: a large character and a pinyin part.
const PronunciationWindow::Design characterLook{
        u"Tolvani——朗读", {2670, 1425, 6300, 5970}, {210, 105, 5895, 5685}, 279.75};
// Each Design holds the caption, the window rectangle and the label rectangle in twips, then the
// label's point size; looks_data converts the same numbers with Look::twipsRect.
const PronunciationWindow::Design pinyinLook{
        u"Tolvani——拼音朗读", {4185, 3405, 3330, 1770}, {210, 210, 2955, 1380}, 72};

// A pronunciation window given its text and the file it plays, as its openers give them.
class Spoken : public PronunciationWindow
{
public:
    // There is no parent, and the label text is set after the base constructor, the way the
    // program's openers fill it.
    Spoken(const Design &design, const QString &text, const QString &file)
        : PronunciationWindow(design, nullptr)
        , m_file(file)
    {
        Label1->setText(text);
    }

protected:
    // The schedule plays whatever this returns; tests that only check the look pass an empty
    // string.
    QString soundFile() const override { return m_file; }

private:
    QString m_file;
};

// Shows the window modally until it closes itself; false if a guard had to close it.
bool runToEnd(QDialog &window, int guardMs = 15000)
{
    bool guarded = false;
    QTimer::singleShot(guardMs, &window, [&] {
        guarded = true;
        window.close();
    });
    // exec runs a local event loop until the window closes, either by itself or through the guard.
    window.exec();
    return !guarded;
}

}

class TestPronunciationWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramFolder> m_folder;
    QString path(const QString &relative) const { return m_folder->path() + u'/' + relative; }

    void putWave(const QString &relative, int ms)
    {
        // The frame count is 22050 × ms / 1000; for example, 100 ms gives 2205 mono frames.
        QVERIFY(TestSounds::writeShorts(path(relative), 22050, 1, TestSounds::tone(22050 * ms / 1000)));
    }

private slots:
    void init()
    {
        // Each test gets a fresh program folder with sound/shengmu already made for the pinyin
        // files.
        m_folder = std::make_unique<ProgramFolder>();
        QVERIFY2(m_folder->isValid(), "no temporary folder");
        QVERIFY(QDir().mkpath(path(u"sound/shengmu"_s)));
    }

    void cleanup() { m_folder.reset(); }

    void looks_data()
    {
        QTest::addColumn<bool>("isCharacter");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("client");
        QTest::addColumn<QRect>("label");
        QTest::addColumn<qreal>("points");
        QTest::newRow("character") << true << u"Tolvani——朗读"_s << Look::twipsRect(2670, 1425, 6300, 5970)
                                   << Look::twipsRect(210, 105, 5895, 5685) << 279.75;
        QTest::newRow("pinyin") << false << u"Tolvani——拼音朗读"_s << Look::twipsRect(4185, 3405, 3330, 1770)
                                << Look::twipsRect(210, 210, 2955, 1380) << 72.0;
    }

    void looks()
    {
        QFETCH(bool, isCharacter);
        QFETCH(QString, caption);
        QFETCH(QRect, client);
        QFETCH(QRect, label);
        QFETCH(qreal, points);
        FakeDeviceScope fake;
        // The fake device scope keeps the real device out, and the empty file name is enough
        // because only the look is checked.
        const auto window = std::make_unique<Spoken>(isCharacter ? characterLook : pinyinLook, u"大"_s, QString());
        QCOMPARE(window->windowTitle(), caption);
        QCOMPARE(window->geometry(), client);
        QCOMPARE(window->minimumSize(), client.size());
        QCOMPARE(window->maximumSize(), client.size());
        QVERIFY2(!(window->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)),
                 "the window offers minimise or maximise");
        QVERIFY(!window->windowIcon().isNull());
        QCOMPARE(window->Label1->geometry(), label);
        QCOMPARE(window->Label1->font().pointSizeF(), points);
        QCOMPARE(window->Label1->font().family(), u"宋体"_s);
        QCOMPARE(window->Label1->palette().color(QPalette::Window), Look::cardGreen);
        QCOMPARE(window->Label1->palette().color(QPalette::WindowText), Look::cardText);
        QVERIFY(window->Label1->autoFillBackground());
        QCOMPARE(window->Label1->alignment(), Qt::AlignLeft | Qt::AlignTop);
        QCOMPARE(window->Label1->frameShape(), QFrame::NoFrame);
        // MMControl1 is a SoundDevice (scheduleCommands and closeBoxDuringALongPlay use it that
        // way), so the window carries no MMControl widget.
        QVERIFY2(window->findChildren<MMControl *>().isEmpty(), "a media control on the window");
        QCOMPARE(window->MMControl1->objectName(), u"MMControl1"_s);
        QCOMPARE(window->PlayCount(), 0);
        // Timer1 runs from construction with the 500 ms wait before the first play; the other two
        // timers are idle.
        QCOMPARE(window->Timer1->interval(), 500);
        QVERIFY(window->Timer1->isActive() && !window->Timer2->isActive() && !window->Timer3->isActive());
    }

    // The large character stands whole in its label: ink inside, none cut off at the edges.
    void characterFitsItsLabel()
    {
        FakeDeviceScope fake;
        Spoken window(characterLook, u"大"_s, QString());
        // Every background pixel of the grabbed label is exactly cardGreen, so any other pixel
        // counts as ink.
        const QImage image = window.Label1->grab().toImage();
        const QRgb green = Look::cardGreen.rgb();
        auto rowIsGreen = [&](int y) {
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != green)
                    return false;
            return true;
        };
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            inked += !rowIsGreen(y);
        // More than half of the rows carry ink, and the first and last rows must be pure
        // background.
        QVERIFY2(inked > image.height() / 2, "the character hardly shows");
        QVERIFY2(rowIsGreen(0) && rowIsGreen(image.height() - 1), "the character is cut off at the top or bottom");
    }

    // One whole schedule on a stand-in device: the exact commands, Esc ignored on the way.
    void scheduleCommands()
    {
        FakeDeviceScope fake;
        putWave(u"sound/shengmu/b1.wav"_s, 100);
        CommandLog log;
        Spoken window(pinyinLook, u"b"_s, path(u"sound/shengmu/b1.wav"_s));
        // Esc is pressed at 100 ms and at 2000 ms, both during the schedule; the window must still
        // run all three plays and close only at the end.
        QTimer::singleShot(100, &window, [&] { QTest::keyClick(&window, Qt::Key_Escape); });
        QTimer::singleShot(2000, &window, [&] { QTest::keyClick(&window, Qt::Key_Escape); });
        QVERIFY2(runToEnd(window), "the window did not close by itself");

        const QStringList expected = QStringList{u"DeviceType=Waveaudio"_s} + playOnce(path(u"sound/shengmu/b1.wav"_s))
                + playOnce(path(u"sound/shengmu/b1.wav"_s)) + playOnce(path(u"sound/shengmu/b1.wav"_s));
        QCOMPARE(log.entries, expected);
        // Three playback starts reach the fake device, one for each play.
        QCOMPARE(fake.device->calls.filter(u"startPlayback"_s).size(), 3);
        QCOMPARE(window.PlayCount(), 3);
        QVERIFY2(!window.Timer1->isActive() && !window.Timer2->isActive() && !window.Timer3->isActive(),
                 "a timer runs on after the window closed");
    }

    // The real engine and real timers: 500 ms to the first play, 1000 ms from the end of the
    // first to the second, 4000 ms from the end of the second to the third, 500 ms to closing.
    void scheduleIntervals()
    {
        // No FakeDeviceScope here: the real engine and real timers are measured.
        putWave(u"sound/八.wav"_s, 250);
        CommandLog log;
        // Taken before the window is built, because Timer1 starts in the constructor.
        const qint64 opened = log.clock.elapsed();
        Spoken window(characterLook, u"八"_s, path(u"sound/八.wav"_s));
        qint64 closed = -1;
        connect(&window, &QDialog::finished, this, [&] { closed = log.clock.elapsed(); });
        QVERIFY2(runToEnd(window), "the window did not close by itself");

        // The FileName entry marks the start of each play and Command=close marks its end.
        const QList<qint64> starts = log.timesOf(u"FileName="_s + path(u"sound/八.wav"_s));
        const QList<qint64> ends = log.timesOf(u"Command=close"_s);
        QCOMPARE(starts.size(), 3);
        QCOMPARE(ends.size(), 3);
        for (int i = 0; i < 3; ++i)
            QVERIFY2(ends[i] - starts[i] >= 250,
                     qPrintable(u"play %1 took %2 ms of a 250 ms sound"_s.arg(i + 1).arg(ends[i] - starts[i])));
        const QList<std::pair<qint64, qint64>> intervals{{starts[0] - opened, 500},
                                                         {starts[1] - ends[0], 1000},
                                                         {starts[2] - ends[1], 4000},
                                                         {closed - ends[2], 500}};
        qInfo("intervals: %lld %lld %lld %lld ms", intervals[0].first, intervals[1].first, intervals[2].first,
              intervals[3].first);
        for (const auto &[measured, wanted] : intervals)
            QVERIFY2(measured >= wanted - 5 && measured <= wanted + 75,
                     qPrintable(u"an interval of %1 ms measured %2 ms"_s.arg(wanted).arg(measured)));
    }

    // Nothing to hear: the whole schedule runs silently and the window closes by itself.
    // Also run with no sound device at all (a second CTest entry).
    void silentSchedule_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("create");
        QTest::newRow("missing file") << QByteArray() << false;
        QTest::newRow("empty file") << QByteArray() << true;
        // A RIFF header with junk after WAVE, 24 bytes in all, stands for a corrupt file.
        QTest::newRow("corrupt file") << QByteArray("RIFF\x10\x00\x00\x00WAVEjunkjunkjunk", 24) << true;
    }

    void silentSchedule()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, create);
        if (create) {
            QFile file(path(u"sound/一.wav"_s));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        CommandLog log;
        Spoken window(characterLook, u"一"_s, path(u"sound/一.wav"_s));
        QVERIFY2(runToEnd(window), "the window did not close by itself");
        // Even with nothing to hear, the schedule still issues all three plays before closing.
        QCOMPARE(log.entries.count(u"Command=play"_s), 3);
        QCOMPARE(log.entries.count(u"FileName="_s + path(u"sound/一.wav"_s)), 3);
        QVERIFY(!window.isVisible());
    }

    void closeBoxEndsTheSchedule()
    {
        FakeDeviceScope fake;
        putWave(u"sound/二.wav"_s, 50);
        CommandLog log;
        Spoken window(characterLook, u"二"_s, path(u"sound/二.wav"_s));
        // Close as soon as the first play is over.
        QTimer watch;
        // The watch polls every 5 ms; the first Command=close in the log means the first play is
        // over, so the window closes before the second play.
        connect(&watch, &QTimer::timeout, &window, [&] {
            if (log.entries.contains(u"Command=close"_s))
                window.close();
        });
        watch.start(5);
        QVERIFY2(runToEnd(window, 4000), "the close box did not close the window");
        // Only the first play ran before the close box ended the schedule.
        QCOMPARE(log.entries.count(u"Command=play"_s), 1);
        QVERIFY2(!window.Timer1->isActive() && !window.Timer2->isActive() && !window.Timer3->isActive(),
                 "the schedule goes on after the close box");
    }

    // The real sound device plays a 20 s recording; the close box, pressed during the play,
    // is handled at once and ends the play and the schedule.
    void closeBoxDuringALongPlay_data()
    {
        QTest::addColumn<bool>("isPinyin");
        QTest::newRow("character") << false;
        QTest::newRow("pinyin") << true;
    }

    void closeBoxDuringALongPlay()
    {
        QFETCH(bool, isPinyin);
        const QString file = isPinyin ? u"sound/shengmu/b1.wav"_s : u"sound/二.wav"_s;
        // A 20 s tone makes sure the close lands in the middle of the first play.
        putWave(file, 20000);
        const auto window = std::make_unique<Spoken>(isPinyin ? pinyinLook : characterLook, isPinyin ? u"b"_s : u"二"_s,
                                                     path(file));
        // The log is created after the window, so anything logged while the window was built is
        // not in entries.
        CommandLog log;
        QElapsedTimer sinceClose;
        // When the device enters Playing, the close is scheduled 300 ms later, and the clock
        // starts at that moment.
        connect(window->MMControl1, &SoundDevice::modeChanged, window.get(), [&](SoundDevice::Mode mode) {
            if (mode == SoundDevice::Mode::Playing)
                QTimer::singleShot(300, window.get(), [&] {
                    sinceClose.start();
                    window->close();
                });
        });
        QVERIFY2(runToEnd(*window, 60000), "the close box did not close the window");
        // The delay is printed for information only; no bound is checked on it.
        qInfo("the window closed %lld ms after its close box", sinceClose.elapsed());

        QCOMPARE(log.entries.count(u"Command=play"_s), 1);
        // Closing mid-play must stop the device and then close it, right after the one play
        // command.
        QVERIFY2(log.entries.mid(log.entries.size() - 3)
                         == QStringList({u"Command=play"_s, u"Command=stop"_s, u"Command=close"_s}),
                 qPrintable(log.entries.join(u", "_s)));
        QCOMPARE(window->MMControl1->mode(), SoundDevice::Mode::NotOpen);
        QVERIFY2(!window->Timer1->isActive() && !window->Timer2->isActive() && !window->Timer3->isActive(),
                 "the schedule goes on after the close box");
        QCOMPARE(window->PlayCount(), 1);
    }
};

QTEST_MAIN(TestPronunciationWindow)
#include "tst_pronunciationwindow.moc"
