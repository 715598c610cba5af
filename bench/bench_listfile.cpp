// Reading and writing the longest list the card board shows: 32753 records.
#include "data/listfile.h"
#include "data/programdirectory.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int records = 32753;

// A list as a parent builds it: Chinese characters on both sides of U+8000 and a few letters.
QStringList longList()
{
    QStringList list;
    list.reserve(records);
    for (int i = 0; i < records; ++i)
        list << QString(QChar(char16_t(i % 10 == 0 ? u'a' + i % 26 : 0x4e00 + (i * 7) % 20000)));
    return list;
}

void readList(benchmark::State &state)
{
    QTemporaryDir dir;
    ProgramDirectory::setForTesting(dir.path()); // files are written only inside the program directory
    const QString path = dir.filePath(u"Tolvani.dbf"_s);
    if (!ListFile::write(path, longList()).isEmpty())
        state.SkipWithError("could not write the list");
    for (auto _ : state) {
        const ListFile::ReadResult result = ListFile::read(path);
        if (result.characters.size() != records)
            state.SkipWithError("the list came back short");
        benchmark::DoNotOptimize(result.characters.constData());
    }
    state.SetItemsProcessed(state.iterations() * records);
}

void writeList(benchmark::State &state)
{
    QTemporaryDir dir;
    ProgramDirectory::setForTesting(dir.path()); // files are written only inside the program directory
    const QString path = dir.filePath(u"Tolvani.dbf"_s);
    const QStringList list = longList();
    for (auto _ : state) {
        if (!ListFile::write(path, list).isEmpty())
            state.SkipWithError("the save failed");
    }
    state.SetItemsProcessed(state.iterations() * records);
}

}

BENCHMARK(readList)->Unit(benchmark::kMillisecond);
BENCHMARK(writeList)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
