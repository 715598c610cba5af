// Backup and restore of a family with 3,500 characters, each with a recording: the time of the
// backup, of the restore's look (the preview) and of the restore itself, and the peak memory of
// each step (VmHWM, reset before each step through /proc/self/clear_refs).
//   build/bench/bench_backup [characters] [seconds of each recording]
#include "backup/backup.h"
#include "backup/restore.h"
#include "data/listfile.h"
#include "data/programdirectory.h"
#include "data/soundlibrary.h"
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

// Peak memory is counted again from now on (Linux 4.0 and later).
void resetPeak()
{
    QFile clear(u"/proc/self/clear_refs"_s);
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// A take as the program keeps it: 22050 Hz, 16-bit mono, a tone with noise in it, so that it
// packs about as badly as a voice does.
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
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 3500;
    const double seconds = argc > 2 ? std::max(0.05, atof(argv[2])) : 0.8;

    QTemporaryDir family;
    QTemporaryDir elsewhere;
    ProgramDirectory::setForTesting(family.path());
    QDir(family.path()).mkpath(u"sound"_s);
    QStringList list;
    for (char16_t c = 0x4E00; list.size() < count; ++c)
        list << QString(QChar(c));
    if (const QString error = ListFile::write(ListFile::path(), list); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    qint64 bytes = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString path = SoundLibrary::characterPath(list.at(i));
        if (!writeTake(path, seconds, quint32(i))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        bytes += QFileInfo(path).size();
    }
    std::printf("%d characters, a %.2f s recording each: %lld MiB\n", count, seconds, qlonglong(bytes >> 20));

    const QString archive = elsewhere.filePath(u"family.tar.gz"_s);
    QElapsedTimer clock;
    resetPeak();
    std::printf("resident before the steps: %lld KiB\n", qlonglong(Measure::peakMemoryKiB()));
    clock.start();
    const Backup::Result made = Backup::write(archive);
    step("backup", clock.elapsed(), Measure::peakMemoryKiB());
    if (!made.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(made.error));
        return 1;
    }
    std::printf("archive  %lld MiB\n", qlonglong(QFileInfo(archive).size() >> 20));

    resetPeak();
    clock.start();
    const Restore::Preview preview = Restore::inspect(archive);
    step("preview", clock.elapsed(), Measure::peakMemoryKiB());

    resetPeak();
    clock.start();
    const Restore::Result restored = Restore::restore(archive);
    step("restore", clock.elapsed(), Measure::peakMemoryKiB());
    ProgramDirectory::setForTesting({});
    if (!preview.ok() || !restored.ok()) {
        std::fprintf(stderr, "%s%s\n", qPrintable(preview.refusal), qPrintable(restored.error));
        return 1;
    }
    return 0;
}
