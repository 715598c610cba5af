// A bulk add of 100 characters on an empty list: the plan, then the synthetic voice for each,
// written into a temporary sound library, with the progress window up.
//   build/bench/bench_bulkadd [runs]
#include "data/programdirectory.h"
#include "maintenance/bulkadd.h"
#include "widgets/missingvoices.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    // Sets the offscreen platform unconditionally, even when the environment names another.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const QString text
            = u"的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发年动同工也能下过子说产种面而方后多定行学法所民得经十三之进着等部度家电力里如水化高自二理起小物现实加量都两体制机当使点从业本去把性好应开它合还因由其些然前外天政四日那社义事平形相全表间样与关各重新线内数正心反你明看原又么利比或但质气第向道命此变条只没结解问意建月公无系军很情者最立代想已通并提直题党程展五果料象员革位入常文总次品式活设及管特件长求老头基资边流路级少图山统接知较将组见计别她手角期根论运农指几九区强放决西被干做必战先回则任取据处理府研质"_s;
    // The plan is made once from the first 100 characters; every run reuses it, so only the fill
    // is timed.
    const BulkAdd::Plan plan = BulkAdd::plan(text.left(100), {});
    std::printf("%lld characters, %lld skipped\n", qlonglong(plan.characters.size()), qlonglong(plan.skipped.size()));

    for (int run = 1; run <= runs; ++run) {
        // Each run gets a new directory with an empty sound folder, so no run finds an earlier
        // run's recordings.
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(u"sound"_s);
        ProgramDirectory::setForTesting(dir.path());
        QElapsedTimer clock;
        clock.start();
        const MissingVoices::Result result = MissingVoices::fill(plan.characters, nullptr);
        const qint64 ms = clock.elapsed();
        qint64 bytes = 0;
        // Only files directly inside sound are counted, not those in subfolders.
        for (const QFileInfo &file : QDir(dir.path() + u"/sound"_s).entryInfoList(QDir::Files))
            bytes += file.size();
        // The time per character divides by the plan's count, not the voiced count: 2000 ms over
        // 100 planned characters prints 20.0 ms even if some stayed unvoiced.
        std::printf("run %d: %lld voiced in %lld ms (%.1f ms each), %lld KiB of recordings%s\n", run,
                    qlonglong(result.voiced.size()), qlonglong(ms), double(ms) / plan.characters.size(),
                    qlonglong(bytes / 1024), run == 1 ? " (the first run starts espeak-ng)" : "");
        if (!result.unvoiced.isEmpty())
            std::printf("  without a voice: %s (%s)\n", qPrintable(result.unvoiced.join(u' ')),
                        qPrintable(result.error));
    }
    // The last run's temporary directory is already gone here, so the program directory is cleared
    // rather than left pointing at it.
    ProgramDirectory::setForTesting({});
    return 0;
}
