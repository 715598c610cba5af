// The list file and recordings that ship in data/: every board button has its prepared
// recording, the starter list reads back as its characters, and every file is a short,
// audible wave that libsndfile opens.
#include "data/listfile.h"
#include "data/programdirectory.h"
#include "data/soundlibrary.h"
#include "data/wavefile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <sndfile.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString dataDir = QString::fromUtf8(TOLVANI_DATA_DIR);

const QStringList starter = QString(u"一 二 三 人 口 手 大 小 山 水 火 日 月 上 下 中 天 木 田 土"_s).split(u' ');

struct Measure
{
    QString error;
    int channels = 0;
    double seconds = 0;
    double peak = 0; // of full scale
    double rms = 0;  // of full scale
};

Measure measure(const QString &path)
{
    Measure m;
    SF_INFO info{};
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file) {
        m.error = QString::fromUtf8(sf_strerror(nullptr));
        return m;
    }
    m.channels = info.channels;
    m.seconds = info.samplerate > 0 ? double(info.frames) / info.samplerate : 0;
    std::vector<double> samples(size_t(info.frames) * size_t(info.channels));
    const sf_count_t read = sf_readf_double(file, samples.data(), info.frames);
    sf_close(file);
    if (read != info.frames) {
        m.error = u"read %1 of %2 frames"_s.arg(read).arg(info.frames);
        return m;
    }
    double sum = 0;
    for (double s : samples) {
        m.peak = std::max(m.peak, std::abs(s));
        sum += s * s;
    }
    m.rms = samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
    return m;
}

}

class TestShippedData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(dataDir).isDir(), qPrintable(dataDir));
        ProgramDirectory::setForTesting(dataDir);
    }
    void cleanupTestCase() { ProgramDirectory::setForTesting({}); }

    void starterList()
    {
        const ListFile::ReadResult list = ListFile::read(dataDir + u"/Tolvani.dbf"_s);
        QVERIFY2(list.ok(), qPrintable(list.error));
        QCOMPARE(list.characters, starter);

        // Written the way the program writes: a space or minus, the digits, a space, CR LF.
        QFile file(dataDir + u"/Tolvani.dbf"_s);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const QRegularExpression record(u"^(?:[ -]\\d+ \\r\\n)*$"_s);
        QVERIFY2(record.match(QString::fromLatin1(bytes)).hasMatch(), bytes.constData());
    }

    void recording_data()
    {
        QTest::addColumn<QString>("path");

        // The initials and the finals (the pinyin boards' own test checks that their buttons ask
        // for exactly these).
        for (const auto &[folder, count] : {std::pair{u"shengmu"_s, 23}, std::pair{u"yunmu"_s, 24}}) {
            const QDir dir(dataDir + u"/sound/"_s + folder);
            const QStringList files = dir.entryList({u"*.wav"_s}, QDir::Files, QDir::Name);
            QCOMPARE(files.size(), count);
            for (const QString &file : files)
                QTest::newRow(qPrintable(u"sound/%1/%2"_s.arg(folder, file))) << dir.filePath(file);
        }
        for (const QString &c : starter)
            QTest::newRow(qPrintable(u"sound/"_s + c + u".wav"_s)) << dataDir + u"/sound/"_s + c + u".wav"_s;
        // The listening game's right and wrong sounds.
        for (const QString &name : {u"happy"_s, u"gentle"_s})
            QTest::newRow(qPrintable(u"sound/game/"_s + name + u".wav"_s)) << SoundLibrary::gamePath(name);
    }
    void recording()
    {
        QFETCH(QString, path);
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(u"missing: "_s + path));
        const Measure m = measure(path);
        QVERIFY2(m.error.isEmpty(), qPrintable(m.error));
        QCOMPARE(m.channels, 1);
        QVERIFY2(m.seconds >= 0.2 && m.seconds <= 2.0, qPrintable(u"lasts %1 s"_s.arg(m.seconds)));
        QVERIFY2(m.peak >= 0.25, qPrintable(u"peak %1 of full scale: too quiet"_s.arg(m.peak)));
        QVERIFY2(m.rms >= 0.03, qPrintable(u"RMS %1 of full scale: silent"_s.arg(m.rms)));
    }

    // The starter characters are spoken by the synthetic voice, and say so: the parent's view
    // and the maintenance window tell them from the parent's own until the parent records.
    void startersAreMarkedSynthetic()
    {
        for (const QString &c : starter)
            QVERIFY2(WaveFile::comment(dataDir + u"/sound/"_s + c + u".wav"_s) == SoundLibrary::syntheticMark(),
                     qPrintable(c));
        QVERIFY(WaveFile::comment(dataDir + u"/sound/yunmu/a1.wav"_s).isEmpty()); // a prepared sound, no card
    }
};

QTEST_MAIN(TestShippedData)
#include "tst_shippeddata.moc"
