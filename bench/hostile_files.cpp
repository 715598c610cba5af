// Reads one file the way the program does, as a list file or as a recording, and tells how
// long it took and what came of it: build/bench/bench_hostile list|sound <path>
// bench/hostile-files.sh runs it on the hostile cases under /usr/bin/time.
#include "data/listfile.h"
#include "data/wavefile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || (args[1] != u"list" && args[1] != u"sound")) {
        std::fprintf(stderr, "usage: bench_hostile list|sound <path>\n");
        return 2;
    }
    QElapsedTimer clock;
    clock.start();
    QString outcome;
    if (args[1] == u"list") {
        const ListFile::ReadResult result = ListFile::read(args[2]);
        outcome = result.ok() ? u"%1 characters"_s.arg(result.characters.size()) : result.error;
    } else {
        const Sound sound = WaveFile::read(args[2]);
        outcome = sound.isEmpty() ? u"refused (silent)"_s : u"%1 frames"_s.arg(sound.frames());
    }
    std::printf("%lld ms: %s\n", clock.elapsed(), qPrintable(outcome));
    return 0;
}
