// The stroke data and its animation: opening and indexing the packed file (what the first
// character written costs), one character's strokes once it is open (target: at most 1 ms), and
// one frame of the animation at the size 找一找 shows it, mid-stroke.
#include "data/strokedata.h"
#include "widgets/strokeview.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>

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

// A frame of 鼻 (14 strokes) at 420 pixels, the pen halfway along each stroke in turn.
void animationFrame(benchmark::State &state)
{
    StrokeData data(file);
    const auto character = data.character(u'鼻');
    if (!character) {
        state.SkipWithError("no stroke data in this build");
        return;
    }
    qint64 now = 0;
    StrokeView view;
    view.setClock([&now] { return now; });
    view.resize(420, 420);
    view.setCharacter(*character);
    QImage frame(view.size(), QImage::Format_ARGB32_Premultiplied);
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
