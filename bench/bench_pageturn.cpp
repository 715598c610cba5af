// A page turn on the card board: Command1(3) ("下一页") runs ShowPage, then the board repaints
// with its fifteen new cards. Run: build/bench/bench_pageturn
// The board shows a list of 300 characters (20 pages); at the last page the turn goes back to
// the first (Command1(0)), which is a ShowPage of fifteen cards too.
#include "form1.h"
#include "listfile.h"
#include "programdirectory.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

Form1 *board = nullptr;

// Counts the paint events the fifteen cards receive.
class CardPaints : public QObject
{
public:
    CardPaints()
    {
        for (int i = 0; i < Form1::PageSize; ++i)
            board->Label1(i)->installEventFilter(this);
    }
    ~CardPaints() override
    {
        for (int i = 0; i < Form1::PageSize; ++i)
            board->Label1(i)->removeEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
    qint64 count = 0;
};

void turnPage()
{
    QPushButton *next = board->Command1(3);
    (next->isEnabled() ? next : board->Command1(0))->click();
}

void finish(benchmark::State &state, const CardPaints &paints)
{
    state.counters["cards painted per turn"] = double(paints.count) / double(state.iterations());
}

// The figure: ShowPage and the board's repaint, painted into the window's backing store.
void BM_PageTurnAndRepaint(benchmark::State &state)
{
    CardPaints paints;
    for (auto _ : state) {
        turnPage();
        board->repaint();
    }
    finish(state, paints);
}
BENCHMARK(BM_PageTurnAndRepaint);

// The same, rendered into a fresh image of the whole window (as a screenshot is taken).
void BM_PageTurnAndGrab(benchmark::State &state)
{
    CardPaints paints;
    for (auto _ : state) {
        turnPage();
        benchmark::DoNotOptimize(board->grab());
    }
    finish(state, paints);
}
BENCHMARK(BM_PageTurnAndGrab);

// ShowPage alone: captions, enabled states and the indicator, no painting.
void BM_ShowPageOnly(benchmark::State &state)
{
    for (auto _ : state)
        turnPage();
    // The updates it scheduled are painted outside the timing.
    board->repaint();
}
BENCHMARK(BM_ShowPageOnly);

}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QStringList characters;
    for (int i = 0; i < 300; ++i)
        characters << QString(QChar(char16_t(0x4E00 + 37 * i)));
    ProgramDirectory::setForTesting(dir.path());
    if (!dir.isValid() || !ListFile::write(ListFile::path(), characters).isEmpty()) {
        std::fprintf(stderr, "bench_pageturn: cannot write the list\n");
        return 1;
    }
    Form1 form1;
    board = &form1;
    form1.show();
    QApplication::processEvents();
    if (form1.PageCount() != 20) {
        std::fprintf(stderr, "bench_pageturn: the board did not load the list\n");
        return 1;
    }
    // One round through every page first, so every glyph is in the font cache.
    for (int i = 0; i < 20; ++i) {
        turnPage();
        form1.repaint();
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
