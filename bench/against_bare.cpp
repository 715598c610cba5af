// Start-up and peak memory of the real program, each set against the bare Qt Widgets program
// (bench_bare) measured on the same machine in the same run; memory also against the bare
// program that draws the splash's texts in the Song faces (bench_bare song), the fair floor for a
// program whose first window is in those faces.
//   bench_against_bare [rounds]        (default 20 start-up rounds, then one full session)
// Children run on the offscreen platform with SDL's dummy audio driver unless the environment
// names others. Times are medians over the rounds, from the moment this harness starts the
// child process to the moment the child's window has been painted.
#include "measure.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

struct Run
{
    qint64 started = 0;
    QHash<QByteArray, qint64> values;
};

Run runChild(const QString &program, const QStringList &arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Run run;
    run.started = Measure::nowNs();
    child.start(program, arguments);
    if (!child.waitForFinished(120'000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::fprintf(stderr, "bench_against_bare: %s %s failed\n", qPrintable(program),
                     qPrintable(arguments.join(u' ')));
        std::exit(1);
    }
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            run.values.insert(parts[0], parts[1].toLongLong());
    }
    return run;
}

qint64 value(const Run &run, const char *key)
{
    if (!run.values.contains(key)) {
        std::fprintf(stderr, "bench_against_bare: a child did not report \"%s\"\n", key);
        std::exit(1);
    }
    return run.values.value(key);
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target))
            return false;
    }
    return true;
}

void line(const char *what, double figure, const char *unit, double floor, double target,
          const char *floorName = "bare")
{
    const double ratio = figure / floor;
    std::printf("%-44s %8.1f %-3s %5.2f x %s  (target <= %g x: %s)\n", what, figure, unit, ratio, floorName, target,
                ratio <= target ? "met" : "MISSED");
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");

    const QString here = QCoreApplication::applicationDirPath();
    const QString bare = here + u"/bench_bare"_s;
    const QString session = here + u"/bench_session"_s;
    QTemporaryDir programDir;
    if (!programDir.isValid() || !copyTree(QString::fromUtf8(TOLVANI_DATA_DIR), programDir.path())) {
        std::fprintf(stderr, "bench_against_bare: cannot lay out a program directory\n");
        return 1;
    }

    // Warm the file cache so that neither program pays for the first read of a library.
    runChild(bare, {});
    runChild(session, {u"startup"_s, programDir.path()});

    QList<double> bareStart, splash, board, barePeak, bareAnon, bareMain, programMain, songPeak, songAnon;
    for (int round = 0; round < rounds; ++round) {
        const Run b = runChild(bare, {});
        bareStart << (value(b, "painted") - b.started) / 1e6;
        bareMain << (value(b, "main") - b.started) / 1e6;
        barePeak << value(b, "peak-kib") / 1024.0;
        bareAnon << value(b, "anon-kib") / 1024.0;
        const Run song = runChild(bare, {u"song"_s});
        songPeak << value(song, "peak-kib") / 1024.0;
        songAnon << value(song, "anon-kib") / 1024.0;
        const Run s = runChild(session, {u"startup"_s, programDir.path()});
        splash << (value(s, "splash-painted") - s.started) / 1e6;
        programMain << (value(s, "main") - s.started) / 1e6;
        board << (value(s, "board-painted") - value(s, "splash-closed")) / 1e6;
    }

    QTemporaryDir sessionDir;
    if (!sessionDir.isValid() || !copyTree(QString::fromUtf8(TOLVANI_DATA_DIR), sessionDir.path()))
        return 1;
    const Run full = runChild(session, {u"full"_s, sessionDir.path()});
    const double sessionPeak = value(full, "peak-kib") / 1024.0;

    std::printf("platform %s, audio driver %s, %d rounds, medians\n", qgetenv("QT_QPA_PLATFORM").constData(),
                qgetenv("SDL_AUDIODRIVER").constData(), rounds);
    std::printf("%-44s %8.1f ms\n", "bare program: start to first paint", median(bareStart));
    line("start to splash painted", median(splash), "ms", median(bareStart), 1.25);
    // Loading and linking the libraries happens before main(); the rest is Qt and the windows.
    std::printf("%-44s %8.1f ms (bare %.1f ms)\n", "  of which process start to main()", median(programMain),
                median(bareMain));
    line("splash closed to card board painted", median(board), "ms", median(bareStart), 1.5);
    std::printf("%-44s %8.1f MiB\n", "bare program: peak memory", median(barePeak));
    std::printf("%-44s %8.1f MiB\n", "bare program in the Song faces: peak memory", median(songPeak));
    line("full session: peak memory", sessionPeak, "MiB", median(barePeak), 1.5);
    line("  against the Song floor", sessionPeak, "MiB", median(songPeak), 1.3, "Song floor");
    // Most of a peak is mapped files (libraries, font files) shared with every other process;
    // the anonymous part is what the program itself allocated.
    const double anon = value(full, "anon-kib") / 1024.0;
    std::printf("%-44s %8.1f MiB\n", "bare program: anonymous memory at the end", median(bareAnon));
    std::printf("%-44s %8.1f MiB\n", "bare program in the Song faces: anonymous", median(songAnon));
    line("full session: anonymous memory at the end", anon, "MiB", median(bareAnon), 2);
    line("  against the Song floor", anon, "MiB", median(songAnon), 1.5, "Song floor");
    return 0;
}
