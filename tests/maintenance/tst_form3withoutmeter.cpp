// A take on the maintenance window where the loudness meter (libebur128) cannot be used: the
// take is kept at its own level and the parent is told why, never sent to check a microphone
// that works. The real SDL2 engine on SDL's disk driver plays the microphone.
#include "maintenance/form3.h"
#include "support/messageboxes.h"
#include "support/programfolder.h"
#include "support/testtakes.h"

#include "audio/takeprocessor.h"
#include "data/wavefile.h"
#include "widgets/mmcontrol.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <cmath>

using namespace Qt::StringLiterals;

class TestForm3WithoutMeter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!TakeProcessor::meterProblem().isEmpty(), "the loudness meter is usable: the stand-in was not found");
    }

    void takeIsKeptUnlevelledAndTheReasonTold()
    {
        using namespace TestTakes;
        ProgramFolder folder({u"中"_s}, {u"中"_s});
        const Samples voice = around(1000, atPeak(syllable(300), -20), 1000);
        QFile input(folder.path() + u"/microphone.raw"_s);
        const QByteArray samples = toSound(voice).data;
        QVERIFY(input.open(QIODevice::WriteOnly) && input.write(samples) == samples.size());
        input.close();
        qputenv("SDL_DISKAUDIOFILEIN", QFile::encodeName(input.fileName()));

        Form3 form(folder.list());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Text1()->setText(u"国"_s);
        form.Command1(Form3::Add)->click();
        MMControl *mm = form.MMControl1();
        mm->recordButton()->click();
        QCOMPARE(mm->device()->mode(), SoundDevice::Mode::Recording);
        QTRY_VERIFY2_WITH_TIMEOUT(mm->device()->length() >= qint64(voice.size()), "the input was not recorded", 10000);
        MessageBoxes boxes;
        mm->stopButton()->click();

        QCOMPARE(boxes.seen.size(), 1);
        const QString text = boxes.seen[0].text;
        QVERIFY2(text.contains(u"libebur128"_s) && text.contains(u"没有调整音量"_s), qPrintable(text));
        QVERIFY2(!text.contains(u"麦克风"_s), qPrintable(text));
        // The loader's own reason is English: it stays out of the Chinese sentence.
        QVERIFY2(!QString(text).remove(u"libebur128"_s).contains(QRegularExpression(u"[A-Za-z]{3,}"_s)),
                 qPrintable(text));
        QCOMPARE(form.List1()->count(), 2);
        QCOMPARE(form.List1()->item(1)->text(), u"国"_s);
        // Kept at the level it was spoken at: the peak of the voice, not raised to a loudness.
        const Samples kept = fromSound(WaveFile::read(folder.soundPath(u"国"_s)));
        const double peakDb = 20 * std::log10(peak(kept));
        QVERIFY2(std::abs(peakDb + 20) < 0.5, qPrintable(u"peak at %1 dBFS"_s.arg(peakDb)));
    }
};

QTEST_MAIN(TestForm3WithoutMeter)
#include "tst_form3withoutmeter.moc"
