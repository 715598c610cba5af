// The synthetic voice: the real espeak-ng library with its Mandarin voice, written as a wave
// file that says it is synthetic.
#include "audio/syntheticvoice.h"
#include "audio/takeprocessor.h"
#include "data/pinyintable.h"
#include "data/programdirectory.h"
#include "data/readingchoices.h"
#include "data/soundlibrary.h"
#include "data/wavefile.h"
#include "support/programfolder.h"
#include "support/testtakes.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The loudest sample of a 16-bit sound, 0 to 1.
double peak(const Sound &sound)
{
    return TestTakes::peak(TestTakes::fromSound(sound));
}

double seconds(const Sound &sound)
{
    return double(sound.frames()) / sound.format.rate;
}

}

class TestSyntheticVoice : public QObject
{
    Q_OBJECT

    ProgramFolder m_folder; // the program directory: recordings are written only inside it

private slots:
    void speaksACharacter_data()
    {
        QTest::addColumn<QString>("character");
        QTest::newRow("中 zhōng") << u"中"_s;
        QTest::newRow("一 yī") << u"一"_s;
        QTest::newRow("好 hǎo") << u"好"_s;
        QTest::newRow("们 men, a light neutral tone") << u"们"_s;
    }

    // One syllable: a fraction of a second to a second or two, clearly audible.
    void speaksACharacter()
    {
        QFETCH(QString, character);
        SyntheticVoice voice;
        QVERIFY2(voice.isReady(), qPrintable(voice.error()));
        const Sound sound = voice.speak(character);
        QCOMPARE(sound.format.kind, SampleKind::S16);
        QCOMPARE(sound.format.channels, 1);
        QVERIFY2(seconds(sound) > 0.15 && seconds(sound) < 2.0, qPrintable(u"%1 s"_s.arg(seconds(sound))));
        QVERIFY2(peak(sound) > 0.1, qPrintable(u"peak %1"_s.arg(peak(sound))));
    }

    // After 用 the processing of a take finds 们 too short; the file is written all the same.
    void recordsANeutralToneAfterAnother()
    {
        SyntheticVoice voice;
        QVERIFY(!voice.speak(u"用"_s).isEmpty());
        const QString path = QDir(m_folder.path()).filePath(u"们.wav"_s);
        QCOMPARE(voice.record(u"们"_s, path), QString());
        QVERIFY(SoundLibrary::isSynthetic(path));
        QVERIFY2(peak(WaveFile::read(path)) > 0.1, "the recording is silent");
    }

    void recordsAMarkedWaveFile()
    {
        const QString path = QDir(m_folder.path()).filePath(u"中.wav"_s);
        SyntheticVoice voice;
        QCOMPARE(voice.record(u"中"_s, path), QString());
        const Sound written = WaveFile::read(path);
        QVERIFY2(seconds(written) > 0.15 && seconds(written) < 2.0, qPrintable(u"%1 s"_s.arg(seconds(written))));
        QVERIFY2(peak(written) > 0.1, "the recording is silent");
        QVERIFY(SoundLibrary::isSynthetic(path));
        // Levelled as a parent's take is.
        const double loudness = TakeProcessor::loudness(written);
        QVERIFY2(std::abs(loudness - TakeProcessor::TargetLufs) < 1.0, qPrintable(u"%1 LUFS"_s.arg(loudness)));
    }

    // The voice is handed the reading the program shows as numbered pinyin: the character itself
    // gave 朵 no tone at all, and about one common character in a hundred another syllable or tone.
    void everyCommonCharacterGetsItsTone()
    {
        SyntheticVoice voice;
        QVERIFY2(voice.isReady(), qPrintable(voice.error()));
        QVERIFY(!voice.phonemes(u"朵"_s).contains(u"214"_s)); // what the character alone gives
        const QString tones[] = {u"55"_s, u"35"_s, u"214"_s, u"51"_s, u"11"_s};
        const QString common = PinyinTable::firstTaught();
        QCOMPARE(common.size(), 3500);
        QStringList wrong;
        for (const QChar character : common) {
            const QString numbered = PinyinTable::numbered(ReadingChoices::shown(character));
            const QString phonemes = voice.phonemes(numbered);
            if (!phonemes.contains(tones[numbered.back().digitValue() - 1]))
                wrong << u"%1 %2 → %3"_s.arg(character, numbered, phonemes);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 20).join(u", "_s)));
    }

    // 只 in 只有 is zhǐ: the parent's choice is what the voice says.
    void recordsTheChosenReading()
    {
        QVERIFY(ReadingChoices::choose({{u'只', u"zhǐ"_s}}).isEmpty());
        const auto unchoose = qScopeGuard([] { ReadingChoices::choose({{u'只', u"zhī"_s}}); });
        SyntheticVoice voice;
        const QString path = QDir(m_folder.path()).filePath(u"只.wav"_s);
        QCOMPARE(voice.record(u"只"_s, path), QString());
        const Sound expected = TakeProcessor::process(voice.speak(u"zhi3"_s)).sound;
        const Sound other = TakeProcessor::process(voice.speak(u"zhi1"_s)).sound;
        QVERIFY(expected.data != other.data);
        // zhǐ is longer than zhī: the recording is the length of the first, give or take a sample.
        const auto length = [](const Sound &sound) { return qint64(sound.frames()); };
        const qint64 written = length(WaveFile::read(path));
        QVERIFY2(std::abs(written - length(expected)) < std::abs(written - length(other)) / 4,
                 qPrintable(u"%1 frames: zhǐ %2, zhī %3"_s.arg(written).arg(length(expected)).arg(length(other))));
    }

    // A parent's take written over it is no longer synthetic.
    void aTakeOverItIsNotSynthetic()
    {
        const QString path = QDir(m_folder.path()).filePath(u"好.wav"_s);
        SyntheticVoice voice;
        QCOMPARE(voice.record(u"好"_s, path), QString());
        QVERIFY(WaveFile::write(path, Sound{{SampleKind::S16, 44100, 1}, QByteArray(8820, '\x10')}));
        QVERIFY(!SoundLibrary::isSynthetic(path));
    }

    void missingDataIsAClearError_data()
    {
        QTest::addColumn<QStringList>("present"); // what of espeak-ng's data the folder holds
        QTest::addColumn<QString>("told");        // what the error must mention
        QTest::newRow("empty folder") << QStringList() << u"espeak-ng-data"_s;
        QTest::newRow("no Mandarin voice")
                << QStringList{u"phondata"_s, u"phonindex"_s, u"phontab"_s, u"intonations"_s, u"cmn_dict"_s}
                << u"cmn-latn-pinyin"_s;
    }

    void missingDataIsAClearError()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, told);
        QTemporaryDir data;
        const QString library = SyntheticVoice::libraryDataFolder();
        for (const QString &name : present)
            QVERIFY(QFile::link(library + u'/' + name, data.filePath(name)));

        SyntheticVoice voice(data.path());
        QVERIFY(!voice.isReady());
        QVERIFY2(voice.error().contains(data.path()) && voice.error().contains(told), qPrintable(voice.error()));
        QVERIFY(voice.speak(u"中"_s).isEmpty());
        const QString path = QDir(m_folder.path()).filePath(u"一.wav"_s);
        QCOMPARE(voice.record(u"一"_s, path), voice.error());
        QVERIFY2(!QFile::exists(path), "a voice without data wrote a file");

        // The library's own data still speaks afterwards.
        SyntheticVoice working;
        QVERIFY2(working.isReady(), qPrintable(working.error()));
        QVERIFY(!working.speak(u"中"_s).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSyntheticVoice)
#include "tst_syntheticvoice.moc"
