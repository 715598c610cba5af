// Card click to first sample on a cold start: each round is a new process that runs the program
// (splash, closed at once, then the card board), lets the board settle, clicks the first card and waits for the
// pronunciation window's first sample to be handed to the sound device (the click's moment is the button's release,
// when the card opens the window). The window plays 500 ms after it opens; the figure beyond those 500 ms is what the
// first sound costs (the shared libraries for sound opened, SDL started, the device opened, the file read).
//   bench_firstsound [rounds]        (default 10)
// Plays through SDL's driver of the environment (SDL_AUDIODRIVER; scripts/bench uses a
// PulseAudio null sink).
#include "audio/audioengine.h"
#include "audio/sdlaudioengine.h"
#include "audio/sounddevice.h"
#include "cards/form1.h"
#include "data/programdirectory.h"
#include "data/shippeddata.h"
#include "shell/frmsplash.h"
#include "shell/module1.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using Clock = AudioEngine::Clock;

namespace {

constexpr int ScheduledMs = 500; // the window's first play, after it opens
constexpr int SettleMs = 300;    // the child looks at the board before clicking

// One cold start; prints the milliseconds from the click to the first sample handed over.
int child(QApplication &app)
{
    QTemporaryDir dir;
    const QString error
            = ShippedData::lay(QString::fromUtf8(TOLVANI_DATA_DIR), dir.path(), ProgramDirectory::listFileName());
    if (!dir.isValid() || !error.isEmpty()) {
        std::fprintf(stderr, "bench_firstsound: cannot lay the program directory: %s\n", qPrintable(error));
        return 2;
    }
    ProgramDirectory::setForTesting(dir.path());
    AudioEngine *engine = nullptr;
    SoundDevice::setEngineFactory([&engine] {
        auto made = std::make_unique<SdlAudioEngine>();
        engine = made.get();
        return made;
    });

    Clock::time_point clicked;
    QTimer watch; // runs inside the pronunciation window's own event loop
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!engine || engine->firstSampleHandedAt() < clicked)
            return;
        const double ms = std::chrono::duration<double, std::milli>(engine->firstSampleHandedAt() - clicked).count();
        std::printf("%.2f\n", ms);
        std::fflush(stdout);
        std::_Exit(0); // the window's later plays are not measured
    });
    const auto click = [&](Form1 *board) {
        QWidget *card = board->Label1(0);
        const QPoint at = card->rect().center();
        QMouseEvent press(QEvent::MouseButtonPress, at, card->mapTo(board, at), card->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, card->mapTo(board, at), card->mapToGlobal(at),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(card, &press);
        watch.start(1);
        clicked = Clock::now(); // the card opens its window as the button comes up
        QApplication::sendEvent(card, &release);
    };
    QTimer steps; // the splash is closed with a key, the board clicked once it has settled
    bool boardSeen = false;
    QObject::connect(&steps, &QTimer::timeout, [&] {
        QWidget *top = QApplication::activeModalWidget();
        if (auto *splash = qobject_cast<frmSplash *>(top)) {
            QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, u" "_s);
            QApplication::sendEvent(splash, &space);
        } else if (auto *board = qobject_cast<Form1 *>(top); board && !boardSeen) {
            boardSeen = true;
            steps.stop();
            QTimer::singleShot(SettleMs, board, [&click, board] { click(board); });
        }
    });
    steps.start(5);
    QTimer::singleShot(10'000, &app, [] {
        std::fprintf(stderr, "bench_firstsound: no sample reached the device\n");
        std::_Exit(1);
    });
    Main();
    return 1; // the board closed before a sample was handed over
}

}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.contains(u"--child"_s))
        return child(app);

    const int rounds = args.size() > 1 && args[1].toInt() > 0 ? args[1].toInt() : 10;
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QProcess round;
        round.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        round.start(QApplication::applicationFilePath(), {u"--child"_s});
        bool ok = false;
        const double ms = round.waitForFinished(30'000) && round.exitCode() == 0
                ? round.readAllStandardOutput().trimmed().toDouble(&ok)
                : 0;
        if (!ok) {
            std::fprintf(stderr, "bench_firstsound: round %d failed\n", i + 1);
            return 1;
        }
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("card click -> first sample handed to the device, cold start, %d rounds:\n", rounds);
    std::printf("  median %.1f ms (%.1f ms beyond the window's %d ms), best %.1f, worst %.1f ms\n", median,
                median - ScheduledMs, ScheduledMs, times.front(), times.back());
    return 0;
}
