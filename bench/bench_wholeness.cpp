// Wholeness of the sound a child hears: plays a steady tone through the real engine in the
// pronunciation window's way (the device prepared when a window opens, then open, play with Wait
// and close at each timer tick, three plays a window) into the sound server, records the server's
// output with `parec` and looks at every sample. Prints the plays heard, the silent runs longer
// than 3 ms inside a play (dropouts), the longest one, and timer tick to first sample handed to
// the device. Needs a PulseAudio server whose default sink plays 16-bit mono at 22050 Hz (a null
// sink: module-null-sink rate=22050 channels=1), e.g.
//   SDL_AUDIODRIVER=pulseaudio build/bench/bench_wholeness 100
// With --quick the plays use the games' quick response (a short buffer in the sound server); with
// --check it exits with 1 when a play is missing or has a dropout.
#include "audio/sdlaudioengine.h"
#include "audio/sounddevice.h"
#include "data/programdirectory.h"
#include "data/wavefile.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int Rate = 22050;
constexpr int ToneMs = 400;
constexpr int PlaysPerWindow = 3;
constexpr int FirstTickMs = 500; // after the window opens, as in the pronunciation window
constexpr int GapMs = 300;       // between plays (the window waits 1000 and 4000 ms)
constexpr int HoldMs = 400;      // shorter than the program's, so every window opens a device
constexpr int BetweenWindowsMs = HoldMs + 200;

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Heard
{
    int plays = 0;
    int dropouts = 0;
    double longestMs = 0;
};

// Plays are sounding stretches at least 100 ms apart; inside one, a run of silent samples
// (|s| <= 16: the tone itself never stays that low for more than a sample) longer than 3 ms is
// a dropout.
Heard listen(const QByteArray &recorded)
{
    const auto *samples = reinterpret_cast<const qint16 *>(recorded.constData());
    const qsizetype count = recorded.size() / 2;
    const qsizetype apart = Rate / 10, dropout = Rate * 3 / 1000;
    Heard heard;
    qsizetype i = 0;
    const auto silent = [&](qsizetype at) { return std::abs(int(samples[at])) <= 16; };
    while (i < count && silent(i))
        ++i;
    while (i < count) {
        ++heard.plays;
        const qsizetype playStart = i;
        for (;;) { // inside a play, at a sounding sample
            while (i < count && !silent(i))
                ++i;
            const qsizetype start = i;
            while (i < count && silent(i))
                ++i;
            const qsizetype run = i - start;
            if (i == count || run >= apart)
                break;
            if (run > dropout) {
                ++heard.dropouts;
                heard.longestMs = std::max(heard.longestMs, run * 1000.0 / Rate);
                std::printf("  dropout in play %d at %.1f ms: %.1f ms\n", heard.plays,
                            (start - playStart) * 1000.0 / Rate, run * 1000.0 / Rate);
            }
        }
    }
    return heard;
}

void report(const char *what, std::vector<double> values)
{
    if (values.empty())
        return;
    std::sort(values.begin(), values.end());
    std::printf("%-46s median %6.2f ms   worst %6.2f ms   (%zu plays)\n", what, values[values.size() / 2],
                values.back(), values.size());
}

}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool check = args.contains(u"--check"_s);
    const bool quick = args.contains(u"--quick"_s);
    int plays = 100;
    for (const QString &arg : args.mid(1))
        if (arg.toInt() > 0)
            plays = arg.toInt();

    QTemporaryDir dir;
    ProgramDirectory::setForTesting(dir.path()); // files are written only inside the program directory
    const QString file = dir.path() + u"/tone.wav"_s;
    Sound tone{{SampleKind::S16, Rate, 1}, {}};
    for (int i = 0; i < Rate * ToneMs / 1000; ++i) {
        const qint16 s = qint16(10000 * std::sin(2 * M_PI * 440 * i / Rate));
        tone.data.append(reinterpret_cast<const char *>(&s), 2);
    }
    if (!WaveFile::write(file, tone) || !SdlAudioEngine::start())
        return 2;
    SdlAudioEngine::setHoldTimeForTesting(std::chrono::milliseconds(HoldMs));

    QProcess recorder;
    QByteArray recorded;
    QObject::connect(&recorder, &QProcess::readyReadStandardOutput,
                     [&] { recorded += recorder.readAllStandardOutput(); });
    recorder.start(u"parec"_s,
                   {u"--device=@DEFAULT_MONITOR@"_s, u"--format=s16le"_s, u"--rate=%1"_s.arg(Rate), u"--channels=1"_s,
                    u"--latency-msec=20"_s, u"--raw"_s});
    if (!recorder.waitForStarted()) {
        std::fprintf(stderr, "bench_wholeness: parec did not start\n");
        return 2;
    }

    AudioEngine *engine = nullptr;
    SoundDevice::setEngineFactory([&engine] {
        auto e = std::make_unique<SdlAudioEngine>();
        engine = e.get();
        return e;
    });
    std::unique_ptr<SoundDevice> window;
    std::vector<double> latencies, firstLatencies;
    int played = 0;
    QTimer tick;
    tick.setSingleShot(true);
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (!window) { // a window opens
            window = std::make_unique<SoundDevice>();
            window->setDeviceType(u"Waveaudio"_s);
            if (quick)
                window->setResponse(AudioEngine::Response::Quick);
            window->prepareOutput(file);
            tick.start(FirstTickMs);
            return;
        }
        const auto at = Clock::now();
        window->setFileName(file);
        window->setCommand(u"open"_s);
        window->setWait(true);
        window->setCommand(u"play"_s);
        window->setCommand(u"close"_s);
        const double latency = ms(engine->firstSampleHandedAt() - at);
        latencies.push_back(latency);
        if (played % PlaysPerWindow == 0)
            firstLatencies.push_back(latency);
        ++played;
        if (played == plays) {
            window.reset();
            QTimer::singleShot(800, &app, [&] { recorder.terminate(); });
        } else if (played % PlaysPerWindow == 0) {
            window.reset(); // the window closes
            tick.start(BetweenWindowsMs);
        } else {
            tick.start(GapMs);
        }
    });
    QObject::connect(&recorder, &QProcess::finished, &app, &QApplication::quit);
    QTimer::singleShot(300, &tick, [&] { tick.start(0); }); // parec is recording by then
    app.exec();
    recorded += recorder.readAllStandardOutput();

    const Heard heard = listen(recorded);
    std::printf("plays heard %d of %d; dropouts (silent runs over 3 ms inside a play) %d; longest %.1f ms\n",
                heard.plays, plays, heard.dropouts, heard.longestMs);
    report("timer tick -> first sample handed, every play", latencies);
    report("  first play of each window", firstLatencies);
    return check && (heard.plays != plays || heard.dropouts > 0) ? 1 : 0;
}
