// Lesson packs of 300 characters with a 1 s take each: the time and peak memory of the export,
// of the import's look (the preview), of the import into a family that shares none of them and
// of the same import once more, when the family holds every recording (VmHWM, reset before each
// step through /proc/self/clear_refs).
//   build/bench/bench_pack [characters] [seconds of each recording]
#include "backup/pack.h"
#include "data/listfile.h"
#include "data/programdirectory.h"
#include "measure.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

void resetPeak()
{
    QFile clear(u"/proc/self/clear_refs"_s);
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// A take as the program keeps it: 22050 Hz, 16-bit mono, a tone with noise in it.
bool writeTake(const QString &path, double seconds, quint32 seed)
{
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *file = sf_open(path.toUtf8().constData(), SFM_WRITE, &info);
    if (!file)
        return false;
    QRandomGenerator noise(seed);
    const int frames = int(seconds * info.samplerate);
    std::vector<short> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        samples[size_t(i)] = short(6000 * std::sin(i * 0.06 + seed) + noise.bounded(-2000, 2000));
    const bool ok = sf_write_short(file, samples.data(), frames) == frames;
    sf_close(file);
    return ok;
}

void step(const char *name, qint64 ms, qint64 peakKiB)
{
    std::printf("%-8s %6lld ms, peak %lld KiB\n", name, qlonglong(ms), qlonglong(peakKiB));
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 300;
    const double seconds = argc > 2 ? std::max(0.05, atof(argv[2])) : 1.0;

    QTemporaryDir teacher;
    QTemporaryDir family;
    QTemporaryDir elsewhere;
    QDir(teacher.path()).mkpath(u"sound"_s);
    QStringList list;
    for (char16_t c = 0x4E00; list.size() < count; ++c)
        list << QString(QChar(c));
    QByteArray listBytes;
    ListFile::format(list, &listBytes);
    QFile listFile(teacher.path() + u"/Tolvani.dbf"_s);
    if (!listFile.open(QIODevice::WriteOnly) || listFile.write(listBytes) != listBytes.size())
        return 1;
    listFile.close();
    for (qsizetype i = 0; i < list.size(); ++i)
        if (!writeTake(teacher.path() + u"/sound/"_s + list.at(i) + u".wav"_s, seconds, quint32(i)))
            return 1;

    const QString archive = elsewhere.filePath(u"pack.tar.gz"_s);
    QElapsedTimer clock;
    resetPeak();
    std::printf("resident before the steps: %lld KiB\n", qlonglong(Measure::peakMemoryKiB()));
    clock.start();
    const Pack::Written written = Pack::write(archive, {}, teacher.path());
    step("export", clock.elapsed(), Measure::peakMemoryKiB());
    if (!written.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(written.error));
        return 1;
    }
    std::printf("%d characters, %d recordings of %.2f s: pack %lld KiB\n", written.characters, written.recordings,
                seconds, qlonglong(QFileInfo(archive).size() >> 10));

    ProgramDirectory::setForTesting(family.path());
    QDir(family.path()).mkpath(u"sound"_s);
    ListFile::write(ListFile::path(), {u"人"_s});
    resetPeak();
    clock.start();
    const Pack::Plan plan = Pack::inspect(archive);
    step("preview", clock.elapsed(), Measure::peakMemoryKiB());
    resetPeak();
    clock.start();
    const Pack::Imported imported = Pack::import(archive);
    step("import", clock.elapsed(), Measure::peakMemoryKiB());
    // The same pack again: every recording is the family's now, each compared with its own.
    resetPeak();
    clock.start();
    const Pack::Imported again = Pack::import(archive);
    step("again", clock.elapsed(), Measure::peakMemoryKiB());
    ProgramDirectory::setForTesting({});
    if (!plan.ok() || !imported.ok() || imported.plan.added.size() != count || !again.ok()
        || !again.plan.changesNothing()) {
        std::fprintf(stderr, "%s%s%s\n", qPrintable(plan.refusal), qPrintable(imported.error), qPrintable(again.error));
        return 1;
    }
    return 0;
}
