// A page turn on the card board: Command1(3) ("下一页") runs ShowPage, then the board repaints
// with its fifteen new cards. Run: build/bench/bench_pageturn
// Two boards: one with 300 characters (20 pages), paged through once before measuring, so its
// pages come back as a child pages back and forth; and one with the longest list, 32753
// different characters (2184 pages), whose every turn shows characters not shown before. At the
// last page a turn goes back to the first (Command1(0)), a ShowPage of fifteen cards too.
#include "cards/form1.h"
#include "data/programdirectory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

Form1 *seenBoard = nullptr;
Form1 *newBoard = nullptr;

// Counts the paint events the fifteen cards of a board receive.
class CardPaints : public QObject
{
public:
    explicit CardPaints(Form1 *board)
        : m_board(board)
    {
        for (int i = 0; i < Form1::PageSize; ++i)
            m_board->Label1(i)->installEventFilter(this);
    }
    ~CardPaints() override
    {
        for (int i = 0; i < Form1::PageSize; ++i)
            m_board->Label1(i)->removeEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
    qint64 count = 0;

private:
    Form1 *m_board;
};

void turnPage(Form1 *board)
{
    QPushButton *next = board->Command1(3);
    (next->isEnabled() ? next : board->Command1(0))->click();
}

void finish(benchmark::State &state, const CardPaints &paints)
{
    state.counters["cards painted per turn"] = double(paints.count) / double(state.iterations());
}

// Turns and repaints, one after the other with no idle time between them.
void turnAndRepaint(benchmark::State &state, Form1 *board)
{
    CardPaints paints(board);
    for (auto _ : state) {
        turnPage(board);
        board->repaint();
    }
    finish(state, paints);
}

// The figure: ShowPage and the board's repaint, painted into the window's backing store.
void BM_PageTurnAndRepaint(benchmark::State &state)
{
    turnAndRepaint(state, seenBoard);
}
BENCHMARK(BM_PageTurnAndRepaint);

// The same, rendered into a fresh image of the whole window (as a screenshot is taken).
void BM_PageTurnAndGrab(benchmark::State &state)
{
    CardPaints paints(seenBoard);
    for (auto _ : state) {
        turnPage(seenBoard);
        benchmark::DoNotOptimize(seenBoard->grab());
    }
    finish(state, paints);
}
BENCHMARK(BM_PageTurnAndGrab);

// A page of characters the program has not drawn before, turned to after the board has been
// idle on the page before (as while a child looks at it): its characters were drawn ahead
// then. The idle time spent drawing ahead is reported beside the figure, outside it.
void BM_PageTurnNewCharacters(benchmark::State &state)
{
    CardPaints paints(newBoard);
    QElapsedTimer idle;
    qint64 idleNs = 0;
    for (auto _ : state) {
        turnPage(newBoard);
        newBoard->repaint();
        state.PauseTiming();
        idle.start();
        while (newBoard->isDrawingAhead())
            QCoreApplication::processEvents();
        idleNs += idle.nsecsElapsed();
        state.ResumeTiming();
    }
    finish(state, paints);
    state.counters["ms drawing ahead per turn"] = double(idleNs) / 1e6 / double(state.iterations());
}
BENCHMARK(BM_PageTurnNewCharacters);

// The same with no idle time between turns (two clicks in quick succession): nothing has been
// drawn ahead, every character is filled from its outline at the turn.
void BM_PageTurnNewCharactersNoIdle(benchmark::State &state)
{
    turnAndRepaint(state, newBoard);
}
BENCHMARK(BM_PageTurnNewCharactersNoIdle);

// ShowPage alone: captions, enabled states and the indicator, no painting.
void BM_ShowPageOnly(benchmark::State &state)
{
    for (auto _ : state)
        turnPage(seenBoard);
    // The updates it scheduled are painted outside the timing.
    seenBoard->repaint();
}
BENCHMARK(BM_ShowPageOnly);

// A board shown on a list of `count` characters in its own program directory.
std::unique_ptr<Form1> boardOn(const QTemporaryDir &dir, int count, int step)
{
    QStringList characters;
    for (int i = 0; i < count; ++i)
        characters << QString(QChar(char16_t(0x4E00 + (step * i) % 20902))); // CJK Unified Ideographs
    ProgramDirectory::setForTesting(dir.path());
    if (!dir.isValid())
        return nullptr;
    auto board = std::make_unique<Form1>(characters);
    board->show();
    QApplication::processEvents();
    return board->CharCount() == count ? std::move(board) : nullptr;
}

}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir seenDir, newDir;
    const std::unique_ptr<Form1> seen = boardOn(seenDir, 300, 37);
    const std::unique_ptr<Form1> fresh = boardOn(newDir, Form1::MaxCharacters, 1);
    if (!seen || !fresh) {
        std::fprintf(stderr, "bench_pageturn: a board did not load its list\n");
        return 1;
    }
    seenBoard = seen.get();
    newBoard = fresh.get();
    // One round through every page first: every character of this board has been drawn.
    for (int i = 0; i < seenBoard->PageCount(); ++i) {
        turnPage(seenBoard);
        seenBoard->repaint();
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
