// Reads one file the way the program does, as a list file, a recording, the settings file (as
// every start reads it) or the stroke file (as the game's first look-up does), and tells how long
// it took and what came of it: build/bench/bench_hostile list|sound|settings|strokes <path>
// bench/hostile-files.sh runs it on the hostile cases under /usr/bin/time.
#include "data/listfile.h"
#include "data/programdirectory.h"
#include "data/settingsfile.h"
#include "data/strokedata.h"
#include "data/wavefile.h"
#include "shell/singlecopy.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QStringList kinds = {u"list"_s, u"sound"_s, u"settings"_s, u"strokes"_s, u"lock"_s};
    if (args.size() != 3 || !kinds.contains(args[1])) {
        std::fprintf(stderr, "usage: bench_hostile list|sound|settings|strokes|lock <path>\n");
        return 2;
    }
    // The settings and the lock are read from the program directory, under their own names: a
    // folder holding the file given as Tolvani.ini or Tolvani.lock.
    if (args[1] == u"settings" || args[1] == u"lock")
        ProgramDirectory::setForTesting(QFileInfo(args[2]).absolutePath());
    QElapsedTimer clock;
    clock.start();
    QString outcome;
    if (args[1] == u"list") {
        const ListFile::ReadResult result = ListFile::read(args[2]);
        outcome = result.ok() ? u"%1 characters"_s.arg(result.characters.size()) : result.error;
    } else if (args[1] == u"settings") {
        // What main() and Main() ask between them at every start.
        const bool child = SettingsFile::childMode() || SettingsFile::childMode();
        outcome = child ? u"child mode"_s : u"no child mode"_s;
    } else if (args[1] == u"lock") {
        const bool held = SingleCopy().state() == SingleCopy::State::Held;
        outcome = held ? u"taken"_s : u"not taken"_s;
    } else if (args[1] == u"strokes") {
        StrokeData data(args[2]);
        const auto yi = data.character(u'一');
        outcome = yi ? u"一 has %1 strokes"_s.arg(yi->strokeCount()) : u"no strokes"_s;
    } else {
        const Sound sound = WaveFile::read(args[2]);
        outcome = sound.isEmpty() ? u"refused (silent)"_s : u"%1 frames"_s.arg(sound.frames());
    }
    std::printf("%lld ms: %s\n", clock.elapsed(), qPrintable(outcome));
    return 0;
}
