// Click → sound in 找一找, as the child hears it: the real game window plays into a PulseAudio
// sink through the real engine; at the moment of each click a 20 ms marker goes into a second,
// already open playback stream with a 5 ms buffer (pacat), on the left channel only. The sink's
// monitor is recorded (parec) and every sample looked at: the game's sound is the right channel,
// the marker is left minus right. Prints, over the answers, click → first sample of the answer's
// sound on the monitor (median, worst), and the dropouts inside the answer's sounds (a silent run
// over 3 ms inside the happy or gentle sound, or inside the voice after it). A quarter of the
// questions get a wrong card first, and every eighth click comes after a long think (longer than
// a closed sound device is held). Needs a default sink that plays 16-bit stereo at 22050 Hz (a
// null sink: module-null-sink rate=22050 channels=2), e.g.
//   SDL_AUDIODRIVER=pulseaudio build/bench/bench_gamefeedback 100
// The game's answer sounds are the sound server's event sounds; with --engine the game plays them
// through the engine like every other sound, and --quick does that with the quick response (a
// short buffer in the sound server). With --check it exits with 1 when an answer was not heard or a sound had a
// dropout. With TOLVANI_BENCH_KEEP=<file> the monitor's samples (16-bit stereo, 22050 Hz) are kept there.
// With --tracing it draws in 写一写 instead: a stroke right, then one backwards, each with its marker,
// and finds the happy and the gentle sound on the monitor after them; --check fails when one is not
// heard within 80 ms of its stroke or not as played.
#include "audio/eventsounds.h"
#include "audio/sdlaudioengine.h"
#include "audio/sounddevice.h"
#include "data/listfile.h"
#include "data/programdirectory.h"
#include "data/shippeddata.h"
#include "data/soundlibrary.h"
#include "data/wavefile.h"
#include "game/gamecard.h"
#include "game/listeninggame.h"
#include "game/listeninggamewindow.h"
#include "game/speaker.h"
#include "tracing/tracingboard.h"
#include "tracing/tracinggame.h"
#include "tracing/tracinggamewindow.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using Clock = AudioEngine::Clock;

namespace {

constexpr int Rate = 22050;
constexpr int MarkerMs = 20;
// No sound for this long: the child may click. The engine stops playing when it has handed its
// last sample over; the sound server's buffer (150 ms) is heard after that.
constexpr int QuietMs = 400;
constexpr int LongThinkMs = 6500;
constexpr int MarkerSpanMs = 300; // less than the quiet before a click and the shortest think
constexpr int EarlyMs = 5;        // an answer heard this much before its marker is still its answer
constexpr int SilentLevel = 16;   // |sample| at or below: silence (as the wholeness bench)
constexpr qsizetype DropoutFrames = Rate * 3 / 1000;
constexpr int AtOnceMs = 80; // a stroke's sound heard this soon after it is drawn

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// A sound file's samples from its first audible one on, when it is what the sink plays as it is
// (16-bit mono at the sink's rate: the game's sounds and the prepared voices); empty otherwise.
std::vector<int> audibleSamples(const QString &file)
{
    const Sound sound = WaveFile::read(file);
    std::vector<int> samples;
    if (sound.format.kind != SampleKind::S16 || sound.format.rate != Rate || sound.format.channels != 1)
        return samples;
    const auto *data = reinterpret_cast<const qint16 *>(sound.data.constData());
    const qsizetype count = sound.data.size() / 2;
    qsizetype first = 0, last = count - 1;
    while (first < count && std::abs(int(data[first])) <= SilentLevel)
        ++first;
    while (last > first && std::abs(int(data[last])) <= SilentLevel)
        --last;
    samples.assign(data + first, data + last + 1);
    return samples;
}

void click(QWidget *widget)
{
    const QPoint at = widget->rect().center();
    const QPoint global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

struct Click
{
    Clock::time_point at;
    bool right = false;
    QString character;        // on the card clicked
    Clock::time_point handed; // first sample of the answer's sound handed to the device
};

struct Stereo
{
    std::vector<int> game, marker; // right; left minus right
};

Stereo split(const QByteArray &recorded)
{
    const auto *samples = reinterpret_cast<const qint16 *>(recorded.constData());
    const qsizetype frames = recorded.size() / 4;
    Stereo s;
    s.game.resize(size_t(frames));
    s.marker.resize(size_t(frames));
    for (qsizetype i = 0; i < frames; ++i) {
        s.game[size_t(i)] = samples[2 * i + 1];
        s.marker[size_t(i)] = samples[2 * i] - samples[2 * i + 1];
    }
    return s;
}

struct Followed
{
    bool found = false;
    qsizetype end = 0;         // in the recording, after the sound's last sample
    std::vector<double> holes; // ms of silence inside the sound, over 3 ms each
};

// Finds the sound in the recording, starting within [from, until), and follows it sample by sample:
// the sink plays it unchanged (no resampling, full volume, nothing else on the right channel), so
// every recorded sample is the sound's next one, or silence where the stream ran dry.
Followed follow(const std::vector<int> &game, qsizetype from, qsizetype until, const std::vector<int> &sound)
{
    Followed f;
    const qsizetype frames = qsizetype(game.size()), length = qsizetype(sound.size());
    const qsizetype probe = std::min<qsizetype>(64, length);
    qsizetype at = from;
    for (; at < until && at + probe <= frames; ++at)
        if (std::equal(sound.begin(), sound.begin() + probe, game.begin() + at))
            break;
    if (at >= until || at + probe > frames)
        return f;
    f.found = true;
    for (qsizetype j = 0; j < length && at < frames;) {
        if (game[size_t(at)] == sound[size_t(j)]) {
            ++at;
            ++j;
            continue;
        }
        const qsizetype start = at; // a silent stretch, then the sound goes on where it stopped
        while (at < frames && std::abs(game[size_t(at)]) <= SilentLevel && game[size_t(at)] != sound[size_t(j)])
            ++at;
        if (at - start > DropoutFrames)
            f.holes.push_back((at - start) * 1000.0 / Rate);
        if (at < frames && game[size_t(at)] != sound[size_t(j)])
            ++j; // a sample the sink changed: go on with the next
    }
    f.end = at;
    return f;
}

void report(const char *what, std::vector<double> values)
{
    if (values.empty())
        return;
    std::sort(values.begin(), values.end());
    std::printf("%-52s median %6.1f ms   worst %6.1f ms   best %6.1f ms   (%zu)\n", what, values[values.size() / 2],
                values.back(), values.front(), values.size());
}

}

// 写一写 drawn into: one stroke right, one backwards, each at a marker; returns the exit status.
int traceSounds(QApplication &app, const QString &folder, QProcess &recorder, QProcess &markers,
                const QByteArray &marker, QByteArray &recorded, bool check)
{
    StrokeData strokes(QString::fromUtf8(TOLVANI_STROKES_FILE));
    // Characters of several strokes: a stroke taken is answered by the happy sound alone.
    QStringList characters;
    for (const QString &c : {u"木"_s, u"山"_s, u"水"_s, u"火"_s})
        characters << c;
    TracingGame game(characters, strokes, folder + u"/bench.history"_s);
    if (!game.canPlay()) {
        // A build without the stroke data has no 写一写.
        std::printf("no stroke data in %s: 写一写 not drawn\n", TOLVANI_STROKES_FILE);
        return 0;
    }
    SoundDevice device;
    const std::unique_ptr<EventSounds> events = EventSounds::make();
    events->prepare(SoundLibrary::gamePath(u"happy"_s));
    events->prepare(SoundLibrary::gamePath(u"gentle"_s));
    Speaker speaker(&device, events.get());
    TracingGameWindow window(
            game, [&speaker](const QStringList &files, std::function<void()> then) { speaker.say(files, then); },
            nullptr);
    window.show();
    std::vector<bool> drawn; // right or not, in order
    const auto draw = [&](bool right) {
        const QPolygonF median = game.current().strokes.medians.at(game.stroke());
        markers.write(marker);
        markers.waitForBytesWritten(100);
        emit window.board()->traced(right ? median : QPolygonF(median.crbegin(), median.crend()));
        drawn.push_back(right);
    };
    QTimer::singleShot(1500, &window, [&] { draw(true); });
    QTimer::singleShot(3000, &window, [&] { draw(false); });
    QTimer::singleShot(5000, &window, [&] { recorder.terminate(); });
    QObject::connect(&recorder, &QProcess::finished, &app, &QApplication::quit);
    app.exec();
    recorded += recorder.readAllStandardOutput();
    speaker.hush();
    window.hide();
    markers.closeWriteChannel();
    markers.waitForFinished(1000);

    const Stereo heard = split(recorded);
    const std::vector<int> happy = audibleSamples(SoundLibrary::gamePath(u"happy"_s));
    const std::vector<int> gentle = audibleSamples(SoundLibrary::gamePath(u"gentle"_s));
    const qsizetype frames = qsizetype(heard.game.size());
    size_t found = 0, markersFound = 0;
    for (qsizetype i = 0; i < frames && markersFound < drawn.size();) {
        if (std::abs(heard.marker[size_t(i)]) < 4000) {
            ++i;
            continue;
        }
        const bool right = drawn[markersFound++];
        const qsizetype markerAt = i;
        i += Rate * MarkerSpanMs / 1000;
        qsizetype onset = std::max<qsizetype>(0, markerAt - Rate * EarlyMs / 1000);
        while (onset < frames && onset < markerAt + Rate && std::abs(heard.game[size_t(onset)]) <= SilentLevel)
            ++onset;
        const Followed sound = onset < frames && onset < markerAt + Rate
                ? follow(heard.game, onset, onset + 1, right ? happy : gentle)
                : Followed{};
        std::printf("stroke %s: %s %s, %.1f ms after its marker, %zu holes\n", right ? "right" : "backwards",
                    right ? "happy" : "gentle", sound.found ? "heard" : "NOT heard", (onset - markerAt) * 1000.0 / Rate,
                    sound.holes.size());
        // At once, as the game's answers: within the game's worst click → answer.
        found += sound.found && sound.holes.empty() && (onset - markerAt) * 1000 <= AtOnceMs * Rate ? 1 : 0;
    }
    std::printf("strokes %zu; markers heard %zu; sounds heard whole %zu\n", drawn.size(), markersFound, found);
    return check && found != drawn.size() ? 1 : 0;
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool check = args.contains(u"--check"_s);
    const bool quick = args.contains(u"--quick"_s);
    const bool engineOnly = quick || args.contains(u"--engine"_s);
    int answers = 100;
    for (const QString &arg : args.mid(1))
        if (arg.toInt() > 0)
            answers = arg.toInt();

    QTemporaryDir dir;
    const QString laid
            = ShippedData::lay(QString::fromUtf8(TOLVANI_DATA_DIR), dir.path(), ProgramDirectory::listFileName());
    if (!dir.isValid() || !laid.isEmpty()) {
        std::fprintf(stderr, "bench_gamefeedback: cannot lay the program directory: %s\n", qPrintable(laid));
        return 2;
    }
    ProgramDirectory::setForTesting(dir.path());
    const ListFile::ReadResult list = ListFile::read(ListFile::path());
    if (!SdlAudioEngine::start())
        return 2;

    QProcess recorder, markers;
    QByteArray recorded;
    QObject::connect(&recorder, &QProcess::readyReadStandardOutput,
                     [&] { recorded += recorder.readAllStandardOutput(); });
    const QStringList format{u"--format=s16le"_s, u"--rate=%1"_s.arg(Rate), u"--channels=2"_s, u"--raw"_s};
    recorder.start(u"parec"_s, QStringList{u"--device=@DEFAULT_MONITOR@"_s, u"--latency-msec=20"_s} + format);
    markers.start(u"pacat"_s, QStringList{u"--playback"_s, u"--latency-msec=5"_s} + format);
    if (!recorder.waitForStarted() || !markers.waitForStarted()) {
        std::fprintf(stderr, "bench_gamefeedback: parec or pacat did not start\n");
        return 2;
    }
    QByteArray marker;
    for (int i = 0; i < Rate * MarkerMs / 1000; ++i) {
        const qint16 frame[2] = {qint16(i % 2 ? 12000 : -12000), 0}; // left only
        marker.append(reinterpret_cast<const char *>(frame), sizeof frame);
    }

    if (args.contains(u"--tracing"_s))
        return traceSounds(app, dir.path(), recorder, markers, marker, recorded, check);

    AudioEngine *engine = nullptr;
    SoundDevice::setEngineFactory([&engine] {
        auto made = std::make_unique<SdlAudioEngine>();
        engine = made.get();
        return made;
    });
    struct NoEventSounds : EventSounds
    {
        void prepare(const QString &) override {}
    };
    if (engineOnly)
        EventSounds::setFactoryForTesting([] { return std::make_unique<NoEventSounds>(); });
    ListeningGame game(list.characters, dir.filePath(u"bench.progress"_s), dir.filePath(u"bench.history"_s),
                       &QDateTime::currentDateTime, QRandomGenerator::global());
    if (!game.canPlay()) {
        std::fprintf(stderr, "bench_gamefeedback: fewer than four recorded characters\n");
        return 2;
    }
    ListeningGameWindow window(game, nullptr);
    if (quick)
        window.MMControl1->setResponse(AudioEngine::Response::Quick);
    window.show();

    // The child: waits until the game is quiet, looks a little, then clicks; now and then a wrong
    // card first.
    std::vector<Click> clicks;
    Clock::time_point quietSince = Clock::now();
    bool looking = false;
    QTimer child;
    QObject::connect(&child, &QTimer::timeout, [&] {
        // The answer's first sample handed to the device (it stays the latest play's until the
        // voice after it starts).
        if (engine && !clicks.empty() && clicks.back().handed == Clock::time_point()
            && engine->firstSampleHandedAt() > clicks.back().at)
            clicks.back().handed = engine->firstSampleHandedAt();
        if (!engine || engine->isPlaying()) {
            quietSince = Clock::now();
            return;
        }
        if (looking || ms(Clock::now() - quietSince) < QuietMs)
            return;
        if (window.isAtEnd()) {
            click(window.againButton());
            return;
        }
        const ListeningGame::Question &question = game.question();
        std::vector<int> open; // cards not tried yet
        int right = -1;
        for (int i = 0; i < ListeningGame::CardCount; ++i) {
            if (window.card(i)->state() == GameCard::State::Lit || window.card(i)->text().isEmpty())
                return; // found: the next question is on its way
            if (window.card(i)->state() == GameCard::State::Plain)
                open.push_back(i);
            if (question.cards.value(i) == question.answer)
                right = i;
        }
        if (!game.questionHeard() || right < 0)
            return;
        looking = true;
        const int think = clicks.size() % 8 == 7 ? LongThinkMs : 200 + QRandomGenerator::global()->bounded(400);
        QTimer::singleShot(think, &window, [&, open, right] {
            looking = false;
            if (engine->isPlaying())
                return;
            const bool wrongFirst
                    = open.size() == ListeningGame::CardCount && QRandomGenerator::global()->bounded(4) == 0;
            int chosen = right;
            while (wrongFirst && chosen == right)
                chosen = open[QRandomGenerator::global()->bounded(int(open.size()))];
            Click c{Clock::now(), chosen == right, game.question().cards.value(chosen), {}};
            markers.write(marker);
            markers.waitForBytesWritten(100);
            click(window.card(chosen));
            clicks.push_back(c);
            quietSince = Clock::now();
            if (int(clicks.size()) == answers) {
                child.stop();
                QTimer::singleShot(2500, &app, [&] { recorder.terminate(); });
            }
        });
    });
    QObject::connect(&recorder, &QProcess::finished, &app, &QApplication::quit);
    QTimer::singleShot(300, &child, [&] { child.start(5); }); // parec is recording by then
    app.exec();
    recorded += recorder.readAllStandardOutput();
    window.hide();
    markers.closeWriteChannel();
    markers.waitForFinished(1000);

    // Each marker's onset, then the game's first sound after it, and the sounds' wholeness.
    if (const QString keep = qEnvironmentVariable("TOLVANI_BENCH_KEEP"); !keep.isEmpty()) {
        QFile file(keep); // the monitor's samples, for a closer look
        if (file.open(QIODevice::WriteOnly))
            file.write(recorded);
    }
    const Stereo heard = split(recorded);
    const std::vector<int> happy = audibleSamples(SoundLibrary::gamePath(u"happy"_s));
    const std::vector<int> gentle = audibleSamples(SoundLibrary::gamePath(u"gentle"_s));
    std::vector<double> latencies, handed;
    int markersFound = 0, unheard = 0, overlapped = 0, dropouts = 0, unfollowed = 0;
    double longest = 0;
    const qsizetype frames = qsizetype(heard.game.size());
    for (qsizetype i = 0; i < frames && markersFound < int(clicks.size());) {
        if (std::abs(heard.marker[size_t(i)]) < 4000) {
            ++i;
            continue;
        }
        const Click &c = clicks[size_t(markersFound++)];
        const qsizetype markerAt = i;
        // The marker's 5 ms stream may run dry inside it: one marker can come in pieces. Clicks are
        // further apart than this.
        i += Rate * MarkerSpanMs / 1000;
        // The game was quiet when the child clicked. The answer may come a few samples ahead of
        // its marker: both are mixed in the same period of the sink, and the marker's own stream
        // is not always the quicker.
        const qsizetype from = std::max<qsizetype>(0, markerAt - Rate * EarlyMs / 1000);
        const qsizetype before = std::max<qsizetype>(0, markerAt - Rate * 50 / 1000);
        if (std::any_of(heard.game.begin() + before, heard.game.begin() + from,
                        [](int s) { return std::abs(s) > SilentLevel; })) {
            std::printf("  click %d came while the game still sounded\n", markersFound);
            ++overlapped;
            continue;
        }
        qsizetype onset = from;
        while (onset < frames && onset < markerAt + Rate && std::abs(heard.game[size_t(onset)]) <= SilentLevel)
            ++onset;
        if (onset >= frames || onset >= markerAt + Rate) {
            ++unheard;
            continue;
        }
        latencies.push_back((onset - markerAt) * 1000.0 / Rate);
        if (c.handed > c.at)
            handed.push_back(ms(c.handed - c.at));
        // The answer's sound, then the chosen card's voice after it.
        const Followed answer = follow(heard.game, onset, onset + 1, c.right ? happy : gentle);
        const std::vector<int> voiceSound = audibleSamples(SoundLibrary::characterPath(c.character));
        const Followed voice = answer.found && !voiceSound.empty()
                ? follow(heard.game, answer.end, answer.end + Rate, voiceSound)
                : Followed{};
        if (!answer.found || !voice.found) {
            std::printf("  click %d (%s, %s): %s not found as played\n", markersFound, c.right ? "right" : "wrong",
                        qPrintable(c.character), answer.found ? "the voice" : "the answer's sound");
            ++unfollowed;
        }
        for (const auto &[what, sound] : {std::pair{"answer's sound", &answer}, std::pair{"voice", &voice}}) {
            for (double hole : sound->holes)
                std::printf("  a hole of %.1f ms in the %s of click %d (%s, %s)\n", hole, what, markersFound,
                            c.right ? "right" : "wrong", qPrintable(c.character));
            dropouts += int(sound->holes.size());
            for (double hole : sound->holes)
                longest = std::max(longest, hole);
        }
    }
    std::printf("answers %zu (%d right first); markers heard %d; game sound not heard within 1 s: %d;"
                " clicked while the game still sounded: %d\n",
                clicks.size(), int(std::count_if(clicks.begin(), clicks.end(), [](const Click &c) { return c.right; })),
                markersFound, unheard, overlapped);
    std::printf("dropouts (silent runs over 3 ms inside the answer's sound or the voice after it) %d; longest %.1f ms;"
                " sounds not found as played: %d\n",
                dropouts, longest, unfollowed);
    report("click -> first sample of the answer on the monitor", latencies);
    if (engineOnly)
        report("click -> first sample handed to the device", handed);
    const bool whole = markersFound == int(clicks.size()) && unheard == 0 && dropouts == 0 && unfollowed == 0;
    return check && !whole ? 1 : 0;
}
