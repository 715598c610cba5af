// Processing a take: trimming to the voice with a short margin, levelling to one loudness under
// a peak ceiling, and refusing takes that cannot become a good recording.
#include "audio/takeprocessor.h"
#include "support/testtakes.h"

#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace TestTakes;
using Verdict = TakeProcessor::Verdict;

Q_DECLARE_METATYPE(TakeProcessor::Verdict)
Q_DECLARE_METATYPE(Sound)

namespace {

struct Voice
{
    Samples samples; // mono
    int rate = Rate;
};

// A voice in one of the shapes a test can make, or the espeak-ng voice reading 中.
Voice voice(const QString &kind)
{
    if (kind == u"syllable")
        return {syllable(350, 80)};
    if (kind == u"noise burst")
        return {noiseBurst(300)};
    if (kind == u"tone")
        return {tone(300, 300)};
    const Sound spoken = espeak(u"zhong1"_s);
    if (spoken.format.kind != SampleKind::S16 || spoken.format.channels != 1)
        return {};
    return {fromSound(spoken), spoken.format.rate};
}

Sound sound(const Samples &samples, SampleKind kind, int channels)
{
    Sound out{{kind, Rate, channels}, {}};
    for (float v : samples) {
        for (int c = 0; c < channels; ++c) {
            switch (kind) {
            case SampleKind::U8: out.data.append(char(quint8(std::clamp(std::lround(v * 128) + 128, 0L, 255L)))); break;
            case SampleKind::S32: {
                const qint32 s = qint32(std::clamp(double(v) * 2147483648.0, -2147483648.0, 2147483647.0));
                out.data.append(reinterpret_cast<const char *>(&s), 4);
                break;
            }
            case SampleKind::F32: out.data.append(reinterpret_cast<const char *>(&v), 4); break;
            default: return toSound(samples);
            }
        }
    }
    return out;
}

}

class TestTakeProcessor : public QObject
{
    Q_OBJECT

private slots:
    // The voice is found in silence or in a faint hiss, and kept with about 100 ms before it
    // and 150 ms after it (less where the take itself had less).
    void trimsToTheVoiceWithMargins_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<double>("peakDb");
        QTest::addColumn<double>("hissDb");
        QTest::newRow("1 s around, -30 dBFS") << 1000 << 1000 << -30.0 << -200.0;
        QTest::newRow("pressed late: no silence before") << 0 << 1000 << -30.0 << -200.0;
        QTest::newRow("stopped early: no silence after") << 1000 << 0 << -30.0 << -200.0;
        QTest::newRow("short silences") << 50 << 80 << -30.0 << -200.0;
        QTest::newRow("loud, long tail") << 500 << 3000 << -6.0 << -200.0;
        QTest::newRow("quiet, -40 dBFS") << 1000 << 1000 << -40.0 << -200.0;
        QTest::newRow("in a kitchen hiss at -55 dBFS") << 1000 << 1000 << -20.0 << -55.0;
    }

    void trimsToTheVoiceWithMargins()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(double, peakDb);
        QFETCH(double, hissDb);
        const Samples spoken = atPeak(syllable(350, 0), peakDb);
        const TakeProcessor::Result result = TakeProcessor::process(toSound(around(before, spoken, after, hissDb)));
        QCOMPARE(result.verdict, Verdict::Ok);
        const Samples out = fromSound(result.sound);
        const double lengthMs = 1000.0 * double(out.size()) / Rate;
        const double spokenMs = 1000.0 * double(spoken.size()) / Rate;
        const double expected
                = std::min(before, TakeProcessor::LeadMs) + spokenMs + std::min(after, TakeProcessor::TailMs);
        QVERIFY2(std::abs(lengthMs - expected) <= 25,
                 qPrintable(u"%1 ms kept, expected about %2 ms"_s.arg(lengthMs).arg(expected)));
        if (hissDb < -150) { // the margins are the silence left at both ends
            const Margins margins = silentMargins(out);
            // (the syllable itself starts and ends on a sample or two of zero)
            QVERIFY2(margins.before <= std::min(before, 110) + 1 && margins.before >= std::min(before, 90),
                     qPrintable(u"%1 ms before the voice"_s.arg(margins.before)));
            QVERIFY2(margins.after <= std::min(after, 165) + 1 && margins.after >= std::min(after, 130),
                     qPrintable(u"%1 ms after the voice"_s.arg(margins.after)));
        }
    }

    // A soft breathy onset 25 dB under the vowel belongs to the voice: it is kept whole, with
    // the full margin before it.
    void keepsASoftOnset_data()
    {
        QTest::addColumn<double>("peakDb");
        QTest::newRow("-6 dBFS") << -6.0;
        QTest::newRow("-20 dBFS") << -20.0;
        QTest::newRow("-30 dBFS") << -30.0;
    }

    void keepsASoftOnset()
    {
        QFETCH(double, peakDb);
        const Samples spoken = atPeak(syllable(300, 150, 25), peakDb);
        const TakeProcessor::Result result = TakeProcessor::process(toSound(around(1000, spoken, 1000)));
        QCOMPARE(result.verdict, Verdict::Ok);
        const Margins margins = silentMargins(fromSound(result.sound));
        QVERIFY2(margins.before >= 80, qPrintable(u"only %1 ms of silence before the onset"_s.arg(margins.before)));
    }

    // Takes recorded from -40 to -6 dBFS over the same microphone hiss (-70 dBFS) end within
    // 1 LU of each other, at the target (or under it where the peak ceiling holds them back),
    // and never above the ceiling. Prints the loudness before and after.
    void levelsEveryTakeToOneLoudness_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("syllable") << u"syllable"_s;
        QTest::newRow("noise burst") << u"noise burst"_s;
        QTest::newRow("tone") << u"tone"_s;
        QTest::newRow("espeak-ng voice") << u"espeak-ng"_s;
    }

    void levelsEveryTakeToOneLoudness()
    {
        QFETCH(QString, kind);
        const Voice spoken = voice(kind);
        QVERIFY2(!spoken.samples.empty(), "no voice to record: is espeak-ng installed (scripts/install-deps --tests)?");
        double lowBefore = 0, highBefore = -100, lowAfter = 0, highAfter = -100;
        QString table;
        for (int peakDb = -40; peakDb <= -6; peakDb += 2) {
            const Sound take
                    = toSound(around(1000, atPeak(spoken.samples, peakDb), 1000, -70, spoken.rate), spoken.rate);
            const TakeProcessor::Result result = TakeProcessor::process(take);
            QVERIFY2(result.verdict == Verdict::Ok, qPrintable(u"refused at %1 dBFS"_s.arg(peakDb)));
            const double before = TakeProcessor::loudness(take);
            const double after = TakeProcessor::loudness(result.sound);
            QVERIFY2(peak(fromSound(result.sound)) <= std::pow(10.0, TakeProcessor::PeakCeilingDbtp / 20) + 1e-4,
                     qPrintable(u"the peak passed the ceiling at %1 dBFS"_s.arg(peakDb)));
            lowBefore = std::min(lowBefore, before);
            highBefore = std::max(highBefore, before);
            lowAfter = std::min(lowAfter, after);
            highAfter = std::max(highAfter, after);
            table += u" %1:%2→%3"_s.arg(peakDb).arg(before, 0, 'f', 1).arg(after, 0, 'f', 2);
        }
        qInfo("%s, target %.1f LUFS, peak dBFS: LUFS before→after%s", qPrintable(kind), TakeProcessor::TargetLufs,
              qPrintable(table));
        qInfo("%s: spread before %.2f LU (%.1f … %.1f), after %.2f LU (%.2f … %.2f)", qPrintable(kind),
              highBefore - lowBefore, lowBefore, highBefore, highAfter - lowAfter, lowAfter, highAfter);
        QVERIFY2(highAfter - lowAfter <= 1.0, qPrintable(u"spread after levelling %1 LU"_s.arg(highAfter - lowAfter)));
        QVERIFY2(highAfter <= TakeProcessor::TargetLufs + 0.5,
                 qPrintable(u"louder than the target: %1"_s.arg(highAfter)));
        QVERIFY2(lowAfter >= TakeProcessor::TargetLufs - 6, qPrintable(u"far under the target: %1"_s.arg(lowAfter)));
    }

    // A take whose peaks stand far above its loudness (a sharp "t" in a soft syllable) is raised
    // only as far as the ceiling lets it: its peak ends at the ceiling, its loudness under the target.
    void ceilingHoldsBackAPeakyTake()
    {
        Samples spoken = atPeak(syllable(300), -30);
        const Samples burst = atPeak(noiseBurst(3), -6);
        std::copy(burst.begin(), burst.end(), spoken.begin() + frames(100));
        const TakeProcessor::Result result = TakeProcessor::process(toSound(around(500, spoken, 500)));
        QCOMPARE(result.verdict, Verdict::Ok);
        const double peakDb = 20 * std::log10(peak(fromSound(result.sound)));
        QVERIFY2(peakDb <= TakeProcessor::PeakCeilingDbtp + 0.01 && peakDb >= TakeProcessor::PeakCeilingDbtp - 1,
                 qPrintable(u"peak at %1 dBFS"_s.arg(peakDb)));
        const double after = TakeProcessor::loudness(result.sound);
        QVERIFY2(after < TakeProcessor::TargetLufs - 1, qPrintable(u"%1 LUFS"_s.arg(after)));
    }

    // A clipped take is kept, levelled down under the ceiling, and marked so that the parent can
    // be told to move back. Refused, it blocked every add behind a hot microphone (or one with
    // automatic gain), while the recording itself was usable.
    void keepsAClippedTakeLevelledDown_data()
    {
        QTest::addColumn<Sound>("take");
        QTest::addColumn<bool>("clipped");
        Samples oneMs = atPeak(syllable(300), -12);
        std::fill_n(oneMs.begin() + frames(150), frames(1) + 1, 1.0f);
        QTest::newRow("1 ms at full scale") << toSound(around(500, oneMs, 500)) << true;
        QTest::newRow("too loud, flattened 6 dB") << toSound(around(500, atPeak(syllable(300), 6), 500)) << true;
        QTest::newRow("just under full scale") << toSound(around(500, atPeak(syllable(300), -0.5), 500)) << false;
    }

    void keepsAClippedTakeLevelledDown()
    {
        QFETCH(Sound, take);
        QFETCH(bool, clipped);
        const TakeProcessor::Result result = TakeProcessor::process(take);
        QCOMPARE(result.verdict, Verdict::Ok);
        QCOMPARE(result.clipped, clipped);
        QVERIFY(result.levelled);
        const double peakDb = 20 * std::log10(peak(fromSound(result.sound)));
        QVERIFY2(peakDb <= TakeProcessor::PeakCeilingDbtp + 0.01, qPrintable(u"peak at %1 dBFS"_s.arg(peakDb)));
        const double after = TakeProcessor::loudness(result.sound);
        QVERIFY2(after <= TakeProcessor::TargetLufs + 0.5, qPrintable(u"%1 LUFS"_s.arg(after)));
    }

    void refusesTakesThatCannotServe_data()
    {
        QTest::addColumn<Sound>("take");
        QTest::addColumn<Verdict>("verdict");
        QTest::newRow("nothing at all") << Sound() << Verdict::NoVoice;
        QTest::newRow("digital silence") << toSound(Samples(size_t(frames(2000)), 0.0f)) << Verdict::NoVoice;
        QTest::newRow("a faint hiss at -75 dBFS") << toSound(around(2000, {}, 0, -75)) << Verdict::NoVoice;
        QTest::newRow("a click") << toSound(around(1000, atPeak(noiseBurst(8), -10), 1000)) << Verdict::TooShort;
        QTest::newRow("a 60 ms blip") << toSound(around(1000, atPeak(tone(60), -20), 1000)) << Verdict::TooShort;
        QTest::newRow("just under full scale is fine")
                << toSound(around(500, atPeak(syllable(300), -0.5), 500)) << Verdict::Ok;
        QTest::newRow("all voice, no silence") << toSound(atPeak(tone(500), -12)) << Verdict::Ok;
        QTest::newRow("a short syllable") << toSound(around(500, atPeak(syllable(150), -20), 500)) << Verdict::Ok;
    }

    void refusesTakesThatCannotServe()
    {
        QFETCH(Sound, take);
        QFETCH(Verdict, verdict);
        const TakeProcessor::Result result = TakeProcessor::process(take);
        QCOMPARE(result.verdict, verdict);
        QCOMPARE(result.sound.isEmpty(), verdict != Verdict::Ok);
    }

    // Any sound the program reads: other sample kinds, stereo, another rate. The result is
    // 16-bit at the take's own rate and channels, at the target loudness.
    void takesAnyFormat_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("rate");
        QTest::newRow("8-bit") << int(SampleKind::U8) << 1 << Rate;
        QTest::newRow("32-bit") << int(SampleKind::S32) << 1 << Rate;
        QTest::newRow("float, stereo") << int(SampleKind::F32) << 2 << Rate;
        QTest::newRow("16-bit, 22050 Hz") << int(SampleKind::S16) << 1 << 22050;
    }

    void takesAnyFormat()
    {
        QFETCH(int, kind);
        QFETCH(int, channels);
        QFETCH(int, rate);
        Sound take = sound(around(800, atPeak(syllable(300), -24), 800), SampleKind(kind), channels);
        take.format.rate = rate; // the same samples played at another rate: a longer syllable
        const TakeProcessor::Result result = TakeProcessor::process(take);
        QCOMPARE(result.verdict, Verdict::Ok);
        QCOMPARE(result.sound.format, (SoundFormat{SampleKind::S16, rate, channels}));
        QVERIFY(result.sound.frames() < take.frames());
        const double after = TakeProcessor::loudness(result.sound);
        QVERIFY2(std::abs(after - TakeProcessor::TargetLufs) <= 0.5, qPrintable(u"%1 LUFS"_s.arg(after)));
    }
};

QTEST_GUILESS_MAIN(TestTakeProcessor)
#include "tst_takeprocessor.moc"
