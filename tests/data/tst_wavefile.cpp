// Reading every wave variant the program may meet, and writing recordings whole or not at all.
#include "data/programdirectory.h"
#include "data/wavefile.h"
#include "support/programfolder.h"
#include "support/testsounds.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

// Declaring the metatype lets SampleKind be a column type in the QTest data tables.
Q_DECLARE_METATYPE(SampleKind)

class TestWaveFile : public QObject
{
    Q_OBJECT

    ProgramFolder m_folder; // the program directory: recordings are written only inside it
    // Every test file goes inside the one ProgramFolder that this object owns, so a name that two
    // test functions share refers to the same file.
    QString path(const QString &name) const { return m_folder.path() + u'/' + name; }

    static std::vector<float> sine(int frames, int channels)
    {
        // Samples are interleaved, frames × channels of them, with sample i equal to
        // 0.5·sin(0.03·i); for example i = 1 gives about 0.015. Staying within ±0.5 keeps every
        // variant away from clipping.
        std::vector<float> out(size_t(frames * channels));
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = float(0.5 * std::sin(double(i) * 0.03));
        return out;
    }

private slots:
    void readsEveryVariant_data()
    {
        // Each row gives the libsndfile format, the rate, the channel count and the SampleKind
        // that WaveFile::read must report: 24-bit comes back as S32, while double, ADPCM and
        // mu-law come back as F32.
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<SampleKind>("kind");
        QTest::newRow("8-bit mono 11025") << (SF_FORMAT_WAV | SF_FORMAT_PCM_U8) << 11025 << 1 << SampleKind::U8;
        QTest::newRow("16-bit stereo 22050") << (SF_FORMAT_WAV | SF_FORMAT_PCM_16) << 22050 << 2 << SampleKind::S16;
        QTest::newRow("24-bit mono 48000") << (SF_FORMAT_WAV | SF_FORMAT_PCM_24) << 48000 << 1 << SampleKind::S32;
        QTest::newRow("32-bit mono 44100") << (SF_FORMAT_WAV | SF_FORMAT_PCM_32) << 44100 << 1 << SampleKind::S32;
        QTest::newRow("float stereo 44100") << (SF_FORMAT_WAV | SF_FORMAT_FLOAT) << 44100 << 2 << SampleKind::F32;
        QTest::newRow("double mono 8000") << (SF_FORMAT_WAV | SF_FORMAT_DOUBLE) << 8000 << 1 << SampleKind::F32;
        QTest::newRow("IMA ADPCM mono 22050") << (SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM) << 22050 << 1 << SampleKind::F32;
        QTest::newRow("MS ADPCM stereo 11025") << (SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM) << 11025 << 2 << SampleKind::F32;
        QTest::newRow("mu-law mono 8000") << (SF_FORMAT_WAV | SF_FORMAT_ULAW) << 8000 << 1 << SampleKind::F32;
        // The extensible header with 16-bit samples must still read as S16 at 96000 Hz.
        QTest::newRow("extensible 16-bit 96000")
                << (SF_FORMAT_WAVEX | SF_FORMAT_PCM_16) << 96000 << 1 << SampleKind::S16;
    }

    void readsEveryVariant()
    {
        QFETCH(int, format);
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(SampleKind, kind);
        const int frames = 3000;
        const std::vector<float> written = sine(frames, channels);
        const QString file = path(u"v.wav"_s);
        // writeFloats has libsndfile convert the floats into the row's variant.
        QVERIFY2(TestSounds::writeFloats(file, format, rate, channels, written), "libsndfile cannot write the variant");

        const Sound sound = WaveFile::read(file);
        QCOMPARE(sound.format.kind, kind);
        QCOMPARE(sound.format.rate, rate);
        QCOMPARE(sound.format.channels, channels);
        // ADPCM pads its last block; every other variant keeps its length exactly.
        QVERIFY2(sound.frames() >= frames && sound.frames() < frames + 1024,
                 qPrintable(u"read %1 frames of %2"_s.arg(sound.frames()).arg(frames)));
        // Spot-check one sample in the middle, whatever the kind.
        const qsizetype i = 1000 * channels + channels - 1;
        double value = 0;
        const char *data = sound.data.constData();
        // Here i is the last channel of frame 1000, for example 2001 for stereo; each case scales
        // that sample of the row's kind to about ±1.
        switch (kind) {
        // Unsigned 8-bit is centred on 128, so a byte of 192 reads as 0.5.
        case SampleKind::U8: value = (quint8(data[i]) - 128) / 128.0; break;
        case SampleKind::S8: value = qint8(data[i]) / 128.0; break;
        case SampleKind::S16: {
            qint16 v;
            // memcpy reads from any byte offset, whether or not the QByteArray data is aligned for
            // the sample type.
            std::memcpy(&v, data + 2 * i, 2);
            value = v / 32768.0;
            break;
        }
        case SampleKind::S32: {
            qint32 v;
            std::memcpy(&v, data + 4 * i, 4);
            // Division by 2^31 maps the full 32-bit range to ±1, the same scale used for the
            // 24-bit row.
            value = v / 2147483648.0;
            break;
        }
        case SampleKind::F32: {
            float v;
            std::memcpy(&v, data + 4 * i, 4);
            value = v;
            break;
        }
        }
        // A tolerance of 0.05 leaves room for the lossy codecs and for 8-bit steps of 1/128, which
        // is about 0.008.
        QVERIFY2(std::abs(value - written[size_t(i)]) < 0.05,
                 qPrintable(u"sample %1 reads %2, wrote %3"_s.arg(i).arg(value).arg(written[size_t(i)])));
    }

    void eightBitBytesStayAsInTheFile()
    {
        // The bytes 0, 128 and 255 are the extremes and the centre; they must come back byte for
        // byte, so U8 data is neither converted nor re-centred.
        const std::vector<unsigned char> bytes{1, 2, 3, 128, 200, 255, 0, 77};
        QVERIFY(TestSounds::writeBytes(path(u"u8.wav"_s), 8000, 1, bytes));
        const Sound sound = WaveFile::read(path(u"u8.wav"_s));
        QCOMPARE(sound.data, QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())));
    }

    void unreadableFilesAreEmpty_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("create");
        // The missing row creates nothing, and the folder row makes a directory at the file's
        // name.
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("text") << QByteArray("this is no sound at all\n") << true;
        // The length 16 is passed explicitly because the literal holds zero bytes that would
        // otherwise end it.
        QTest::newRow("header cut short") << QByteArray("RIFF\x24\x10\x00\x00WAVEfmt ", 16) << true;
        QTest::newRow("folder") << QByteArray() << false;
    }

    void unreadableFilesAreEmpty()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, create);
        // The row's tag names the file, with spaces turned to underscores: "header cut short"
        // becomes header_cut_short.wav.
        const QString file = path(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_') + u".wav"_s);
        if (create) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // f is flushed and closed when the if block ends, before the read.
            f.write(content);
        }
        if (QByteArrayView(QTest::currentDataTag()) == "folder")
            QVERIFY(QDir().mkpath(file));
        QVERIFY2(WaveFile::read(file).isEmpty(), "an unreadable file gave a sound");
    }

    // What is no recording is refused before it is read: a pipe or a device would hold the
    // window, a recording of hours would fill the memory. A link to a recording is read.
    void readsOnlyRecordings_data()
    {
        // A frame count of 0 means the read must come back empty.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("frames");
        QTest::newRow("pipe") << u"fifo"_s << qint64(0);
        QTest::newRow("link to an endless device") << u"/dev/zero"_s << qint64(0);
        // The 30 s and 31 s rows bracket the length limit: 30 s at 8000 Hz, or 240000 frames, is
        // read, and 31 s is refused.
        QTest::newRow("31 s") << u"31 s"_s << qint64(0);
        QTest::newRow("2 hours, header true") << u"2 h"_s << qint64(0);
        // The length is taken from the header, so a file two hours long whose header claims one
        // second gives those 44100 frames and is not refused for its size.
        QTest::newRow("2 hours of file, header says 1 s: the 1 s") << u"2 h, 1 s header"_s << qint64(44100);
        QTest::newRow("30 s is still a recording") << u"30 s"_s << qint64(30 * 8000);
        QTest::newRow("link to a recording") << u"link"_s << qint64(8000);
    }

    void readsOnlyRecordings()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, frames);
        const QString file = path(u"test.wav"_s);
        // Every row uses test.wav, and mkfifo and QFile::link fail when the name already exists.
        QFile::remove(file);
        // For the seconds rows, kind.left(2) yields 30 or 31, and the tone is that many seconds at
        // 8000 Hz.
        if (kind == u"fifo")
            QVERIFY(mkfifo(QFile::encodeName(file).constData(), 0600) == 0);
        else if (kind == u"/dev/zero")
            QVERIFY(QFile::link(kind, file));
        else if (kind == u"link")
            QVERIFY(TestSounds::writeShorts(path(u"real.wav"_s), 8000, 1, TestSounds::tone(8000))
                    && QFile::link(path(u"real.wav"_s), file));
        else if (kind.endsWith(u" s"))
            QVERIFY(TestSounds::writeShorts(file, 8000, 1, TestSounds::tone(kind.left(2).toInt() * 8000)));
        else
            QVERIFY(writeTwoHours(file, kind.contains(u"1 s header")));

        // The time taken is only printed for inspection; the test does not check it.
        QElapsedTimer clock;
        clock.start();
        const Sound sound = WaveFile::read(file);
        qInfo("%s: %lld frames in %lld ms", qPrintable(kind), qint64(sound.isEmpty() ? 0 : sound.frames()),
              clock.elapsed());
        // An empty sound counts as 0 frames without frames() being asked of it.
        QCOMPARE(sound.isEmpty() ? 0 : sound.frames(), frames);
    }

    // A 16-bit mono recording of two hours at 44100 Hz: one second written, the rest a hole
    // in the file. Its header either tells the true length or claims the one second.
    bool writeTwoHours(const QString &file, bool headerSaysOneSecond)
    {
        // One second of 16-bit mono is written at 44100 Hz.
        if (!TestSounds::writeShorts(file, 44100, 1, TestSounds::tone(44100)))
            return false;
        QFile f(file);
        if (!f.open(QIODevice::ReadWrite))
            return false;
        // The "data" tag is looked for in the first 64 bytes; its size field sits at data + 4 and
        // the samples begin at data + 8.
        const QByteArray header = f.read(64);
        const qsizetype data = header.indexOf("data");
        // 2 bytes × 44100 × 7200 s = 635040000 bytes, which fits in a quint32.
        const quint32 dataBytes = 2 * 44100 * 7200;
        // resize lengthens the file with a hole; when the header is to claim one second, it is
        // left as libsndfile wrote it.
        if (data < 0 || !f.resize(data + 8 + dataBytes) || headerSaysOneSecond)
            return data >= 0;
        const auto putSize = [&f](qint64 at, quint32 size) {
            // The size is stored least significant byte first, as RIFF sizes are.
            const char bytes[4] = {char(size), char(size >> 8), char(size >> 16), char(size >> 24)};
            return f.seek(at) && f.write(bytes, 4) == 4;
        };
        // The RIFF size at offset 4 counts the whole file except its first 8 bytes; the data
        // chunk's size is then set to the full two hours.
        return putSize(4, quint32(f.size() - 8)) && putSize(data + 4, dataBytes);
    }

    void otherContainersAreNotWaves()
    {
        const QString file = path(u"aiff.wav"_s);
        // The samples are in an AIFF container under a .wav name, so the read must judge by
        // content and not by the file's name.
        QVERIFY(TestSounds::writeFloats(file, SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 8000, 1, sine(800, 1)));
        QVERIFY2(WaveFile::read(file).isEmpty(), "an AIFF file was taken for a wave file");
    }

    void dataCutShortKeepsWhatIsThere()
    {
        const QString file = path(u"cut.wav"_s);
        const std::vector<short> samples = TestSounds::tone(4000);
        QVERIFY(TestSounds::writeShorts(file, 8000, 1, samples));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // 44 bytes is the header of this plain 16-bit mono file; keeping 4000 sample bytes leaves
        // 2000 of the 4000 frames while the header still claims all of them.
        QVERIFY(f.resize(44 + 2000 * 2));
        f.close();
        const Sound sound = WaveFile::read(file);
        QCOMPARE(sound.frames(), 2000);
        // Those 4000 bytes are the first 2000 samples, and they must match what was written.
        QVERIFY(std::memcmp(sound.data.constData(), samples.data(), 4000) == 0);
    }

    void writeRoundTrip()
    {
        const std::vector<short> samples = TestSounds::tone(5000);
        // 10000 bytes are the 5000 shorts of the tone.
        Sound sound{{SampleKind::S16, 44100, 1}, QByteArray(reinterpret_cast<const char *>(samples.data()), 10000)};
        const QString file = path(u"我.wav"_s);
        QVERIFY(WaveFile::write(file, sound));
        TestSounds::Info info;
        QCOMPARE(TestSounds::readShorts(file, &info), samples);
        QCOMPARE(info.rate, 44100);
        QCOMPARE(info.channels, 1);
        QCOMPARE(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        // Exactly one entry holds the name, hidden files included, so the write leaves nothing
        // beside the finished file.
        QCOMPARE(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden).filter(u"我"_s).size(), 1);
    }

    // The comment goes into the file's text chunk, readable by any libsndfile program, and the
    // samples stay as they were.
    void commentRoundTrip_data()
    {
        QTest::addColumn<QString>("comment");
        QTest::newRow("none") << QString();
        // One comment is plain ASCII and one is Chinese, so UTF-8 text must come back unchanged.
        QTest::newRow("the synthetic mark") << u"Tolvani synthetic voice"_s;
        QTest::newRow("Chinese") << u"妈妈的声音"_s;
    }

    void commentRoundTrip()
    {
        QFETCH(QString, comment);
        const std::vector<short> samples = TestSounds::tone(3000);
        const QString file = path(u"c.wav"_s);
        QVERIFY(WaveFile::write(
                file,
                Sound{{SampleKind::S16, 22050, 1}, QByteArray(reinterpret_cast<const char *>(samples.data()), 6000)},
                comment));
        // A file written with no comment reads back as an empty QString.
        QCOMPARE(WaveFile::comment(file), comment);
        QCOMPARE(TestSounds::readShorts(file), samples);
    }

    void commentOfUnreadableFileIsEmpty()
    {
        QCOMPARE(WaveFile::comment(path(u"missing.wav"_s)), QString());
        QVERIFY(TestSounds::writeShorts(path(u"plain.wav"_s), 8000, 1, TestSounds::tone(100)));
        // A file that libsndfile wrote with no text chunk also gives an empty comment.
        QCOMPARE(WaveFile::comment(path(u"plain.wav"_s)), QString());
    }

    void writeOverwritesWhole()
    {
        const QString file = path(u"over.wav"_s);
        // 20000 frames come first and 100 after; reading back exactly the 100 shows that no tail
        // of the longer file remains.
        QVERIFY(TestSounds::writeShorts(file, 8000, 1, TestSounds::tone(20000)));
        const std::vector<short> shorter = TestSounds::tone(100);
        QVERIFY(WaveFile::write(
                file,
                Sound{{SampleKind::S16, 8000, 1}, QByteArray(reinterpret_cast<const char *>(shorter.data()), 200)}));
        QCOMPARE(TestSounds::readShorts(file), shorter);
    }

    void emptyRecordingWritesNoFile()
    {
        const QString file = path(u"none.wav"_s);
        // A sound with no samples makes write return false, and no file may be created.
        QVERIFY(!WaveFile::write(file, Sound{{SampleKind::S16, 44100, 1}, {}}));
        QVERIFY2(!QFile::exists(file), "an empty recording left a file");
    }

    void failedWriteLeavesNothing()
    {
        // Folders that do not exist are not created, so the write fails; an empty path fails as
        // well.
        const QString file = path(u"no/such/folder/x.wav"_s);
        QVERIFY(!WaveFile::write(file, Sound{{SampleKind::S16, 44100, 1}, QByteArray(200, '\x01')}));
        QVERIFY(!QFile::exists(file));
        QVERIFY(!WaveFile::write(QString(), Sound{{SampleKind::S16, 44100, 1}, QByteArray(200, '\x01')}));
    }
};

QTEST_GUILESS_MAIN(TestWaveFile)
#include "tst_wavefile.moc"
