// Sound latency on the real engine: from the timer tick that starts a play (the pronunciation
// window's schedule) to the first sample handed to the device, and the time to open and to close
// the output device. Run it with the driver to measure, e.g.
//   SDL_AUDIODRIVER=pulseaudio build/bench/bench_audio
#include "audio/sdlaudioengine.h"
#include "audio/sounddevice.h"
#include "data/programdirectory.h"
#include "data/wavefile.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace Qt::StringLiterals;
using Clock = std::chrono::steady_clock;

namespace {

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void report(const char *what, std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::printf("%-44s median %7.2f ms   min %7.2f ms   max %7.2f ms   (%zu runs)\n", what, values[values.size() / 2],
                values.front(), values.back(), values.size());
}

}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 20;

    QTemporaryDir dir;
    ProgramDirectory::setForTesting(dir.path()); // files are written only inside the program directory
    const QString file = dir.path() + u"/tone.wav"_s;
    Sound tone{{SampleKind::S16, 22050, 1}, {}};
    for (int i = 0; i < 22050 / 5; ++i) { // 200 ms
        const qint16 s = qint16(8000 * std::sin(i * 0.1));
        tone.data.append(reinterpret_cast<const char *>(&s), 2);
    }
    // The first sound of a process starts SDL's audio (and connects to the sound server) before
    // it opens the device: a cost the first play after the program starts pays once.
    if (!WaveFile::write(file, tone))
        return 1;
    const auto beforeStart = Clock::now();
    if (!SdlAudioEngine::start())
        return 1;
    const double startMs = ms(Clock::now() - beforeStart);
    std::printf("SDL audio driver: %s\n", SDL_GetCurrentAudioDriver());

    // The device itself: SDL's open and close of an output device in the tone's format.
    std::vector<double> opens, closes, engineCloses;
    for (int i = 0; i < runs; ++i) {
        SDL_AudioSpec wanted{};
        wanted.freq = tone.format.rate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = 256; // the engine's period at 22050 Hz
        wanted.callback = [](void *, Uint8 *stream, int length) { std::memset(stream, 0, size_t(length)); };
        const auto t0 = Clock::now();
        const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (device == 0)
            return 1;
        const auto t1 = Clock::now();
        SDL_CloseAudioDevice(device);
        opens.push_back(ms(t1 - t0));
        closes.push_back(ms(Clock::now() - t1));
    }
    // The engine's close returns at once and releases the device on a helper thread.
    {
        SdlAudioEngine engine;
        for (int i = 0; i < runs; ++i) {
            engine.openOutput(tone.format);
            const auto t0 = Clock::now();
            engine.closeOutput();
            engineCloses.push_back(ms(Clock::now() - t0));
        }
    }

    // One play-once sequence per timer tick, as the pronunciation window sends it.
    AudioEngine *engine = nullptr;
    SoundDevice::setEngineFactory([&engine] {
        auto e = std::make_unique<SdlAudioEngine>();
        engine = e.get();
        return e;
    });
    SoundDevice device;
    device.setDeviceType(u"Waveaudio"_s);
    std::vector<double> latencies, sequences;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const auto tick = Clock::now();
        device.setFileName(file);
        device.setCommand(u"open"_s);
        device.setWait(true);
        device.setCommand(u"play"_s);
        device.setCommand(u"close"_s);
        latencies.push_back(ms(engine->firstSampleHandedAt() - tick));
        sequences.push_back(ms(Clock::now() - tick));
        if (int(latencies.size()) == runs)
            app.quit();
    });
    timer.start(1000); // the pronunciation window's second play comes 1000 ms after the first
    app.exec();

    std::printf("%-44s %7.2f ms\n", "SDL: start audio, once a process", startMs);
    report("SDL: open output device", opens);
    report("SDL: close output device", closes);
    report("engine: close command returns", engineCloses);
    report("timer tick -> first sample handed to device", latencies);
    std::printf("  first play, device opened:   %7.2f ms\n", latencies.front());
    if (latencies.size() > 1)
        report("  later plays, device held open", {latencies.begin() + 1, latencies.end()});
    report("whole play-once sequence, 200 ms sound", sequences);
    return 0;
}
