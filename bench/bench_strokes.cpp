// The stroke data and its animation: opening and indexing the packed file (what the first
// character written costs), one character's strokes once it is open (target: at most 1 ms), one
// frame of the animation at the size 找一找 shows it, mid-stroke; every frame of a whole character
// at 60 frames a second (p50, p99); and in 写一写, from a pointer move to the ink drawn (p50, p99).
#include "data/strokedata.h"
#include "tracing/tracingboard.h"
#include "widgets/strokeview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>

#include <algorithm>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

const QString file = QStringLiteral(TOLVANI_STROKE_FILE);
const QString sample = u"一中国爱写鼻龍"_s;

void openAndIndex(benchmark::State &state)
{
    if (!QFileInfo::exists(file))
        state.SkipWithError("no stroke data in this build");
    for (auto _ : state) {
        StrokeData data(file);
        benchmark::DoNotOptimize(data.character(u'一'));
    }
}
BENCHMARK(openAndIndex)->Unit(benchmark::kMillisecond);

void oneCharacter(benchmark::State &state)
{
    StrokeData data(file);
    if (!data.character(u'一'))
        state.SkipWithError("no stroke data in this build");
    qsizetype i = 0;
    for (auto _ : state) {
        auto character = data.character(sample[i++ % sample.size()]);
        benchmark::DoNotOptimize(character);
    }
}
BENCHMARK(oneCharacter)->Unit(benchmark::kMicrosecond);

// 鼻 (14 strokes) on a view of 420 pixels whose clock the benchmark sets, and a frame to render
// it into; no character in a build without stroke data.
struct Writing
{
    StrokeData data{file};
    std::optional<StrokeCharacter> character = data.character(u'鼻');
    qint64 now = 0;
    StrokeView view;
    QImage frame{420, 420, QImage::Format_ARGB32_Premultiplied};

    Writing()
    {
        view.setClock([this] { return now; });
        view.resize(frame.size());
        if (character)
            view.setCharacter(*character);
    }
};

// A frame of 鼻 at 420 pixels, the pen halfway along each stroke in turn.
void animationFrame(benchmark::State &state)
{
    Writing writing;
    if (!writing.character) {
        state.SkipWithError("no stroke data in this build");
        return;
    }
    const auto &character = writing.character;
    qint64 &now = writing.now;
    StrokeView &view = writing.view;
    QImage &frame = writing.frame;
    std::vector<qint64> middles;
    qint64 start = 0;
    for (const QPolygonF &median : character->medians) {
        const int duration = StrokeView::strokeDuration(median);
        middles.push_back(start + duration / 2);
        start += duration + StrokeView::strokeGap;
    }
    size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        now = 0;
        view.setShownStrokes(0);
        view.animate();
        now = middles[i++ % middles.size()];
        view.advance();
        state.ResumeTiming();
        frame.fill(Qt::white);
        view.render(&frame);
    }
}
BENCHMARK(animationFrame)->Unit(benchmark::kMillisecond);

// The share p (0..1) of the sorted times, in milliseconds.
double percentile(std::vector<qint64> nanoseconds, double p)
{
    std::sort(nanoseconds.begin(), nanoseconds.end());
    return double(nanoseconds[size_t(p * double(nanoseconds.size() - 1))]) / 1e6;
}

// Every frame of 鼻 written from the first stroke to the last, one each 16.7 ms as the view's timer
// draws them, rendered at 420 pixels.
void wholeCharacterFrames(benchmark::State &state)
{
    Writing writing;
    if (!writing.character) {
        state.SkipWithError("no stroke data in this build");
        return;
    }
    const auto &character = writing.character;
    qint64 &now = writing.now;
    StrokeView &view = writing.view;
    QImage &frame = writing.frame;
    std::vector<qint64> times;
    for (auto _ : state) {
        now = 0;
        view.setShownStrokes(0);
        view.animate();
        QElapsedTimer clock;
        while (view.isAnimating()) {
            now += 1000 / 60;
            clock.start();
            view.advance();
            frame.fill(Qt::white);
            view.render(&frame);
            times.push_back(clock.nsecsElapsed());
        }
    }
    state.counters["frames"] = double(times.size());
    state.counters["p50_ms"] = percentile(times, 0.50);
    state.counters["p99_ms"] = percentile(times, 0.99);
}
BENCHMARK(wholeCharacterFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

// 写一写: a finger drawing 中's first stroke along its median; each move is handed to the board and
// the board drawn with the ink it now shows, as the next frame would.
void inputToInk(benchmark::State &state)
{
    StrokeData data(file);
    const auto character = data.character(u'中');
    if (!character) {
        state.SkipWithError("no stroke data in this build");
        return;
    }
    TracingBoard board;
    board.resize(460, 460);
    board.setCharacter(*character);
    board.setTracing(true);
    QImage frame(board.size(), QImage::Format_ARGB32_Premultiplied);
    const QPolygonF path = board.dataToWidget().map(character->medians.first());
    std::vector<qint64> times;
    for (auto _ : state) {
        auto send = [&](QEvent::Type type, const QPointF &at) {
            QMouseEvent event(type, at, board.mapToGlobal(at),
                              type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&board, &event);
        };
        send(QEvent::MouseButtonPress, path.first());
        for (qsizetype i = 1; i < path.size(); ++i) {
            for (int k = 1; k <= 10; ++k) {
                QElapsedTimer clock;
                clock.start();
                send(QEvent::MouseMove, QLineF(path[i - 1], path[i]).pointAt(k / 10.0));
                board.render(&frame);
                times.push_back(clock.nsecsElapsed());
            }
        }
        send(QEvent::MouseButtonRelease, path.last());
        board.setShownStrokes(0);
    }
    state.counters["moves"] = double(times.size());
    state.counters["p50_ms"] = percentile(times, 0.50);
    state.counters["p99_ms"] = percentile(times, 0.99);
}
BENCHMARK(inputToInk)->Unit(benchmark::kMillisecond)->Iterations(20);

}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
