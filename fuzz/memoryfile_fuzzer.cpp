// libFuzzer target for the readers of a child's files: the memory (Tolvani.child-<n>.progress),
// the history (Tolvani.child-<n>.history) and the children file, each handed the same bytes.
// The memory reader must either refuse them with a reason or return a table that the writer
// stores and the reader gives back unchanged; the history reader keeps what it can read and
// skips the rest, and its answers and written characters written again read back the same; the
// children file likewise.
#include "data/family.h"
#include "data/historyfile.h"
#include "data/memoryfile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fault(const char *what, const MemoryFile::ParseResult &result)
{
    std::fprintf(stderr, "memory file fuzzer: %s (%lld characters, error \"%s\")\n", what,
                 static_cast<long long>(result.table.size()), qPrintable(result.error));
    std::abort();
}

}

void checkHistory(const QByteArray &bytes)
{
    const HistoryFile::ParseResult result = HistoryFile::parse(bytes);
    QByteArray again;
    for (const HistoryFile::Answer &a : result.answers) {
        if (a.character.size() != 1 || a.character.at(0).isSurrogate() || a.box < 1 || a.box > 5 || a.milliseconds < 0)
            fault("a history answer is out of its range", {});
        again += HistoryFile::formatLine(a);
    }
    for (const HistoryFile::Tracing &t : result.tracings) {
        if (t.character.size() != 1 || t.character.at(0).isSurrogate() || t.strokes < 1
            || t.strokes > HistoryFile::Tracing::MostStrokes || t.shown < 0 || t.shown > t.strokes || t.misses < 0
            || t.misses > HistoryFile::Tracing::MostMisses)
            fault("a written character of the history is out of its range", {});
        again += HistoryFile::formatLine(t);
    }
    const HistoryFile::ParseResult reread = HistoryFile::parse(again);
    if (reread.skipped != 0 || reread.answers != result.answers || reread.tracings != result.tracings)
        fault("written history lines do not read back the same", {});
}

void checkChildren(const QByteArray &bytes)
{
    const Family::ParseResult result = Family::parse(bytes);
    if (!result.ok()) {
        if (!result.children.isEmpty())
            fault("a refused children file still yields children", {});
        return;
    }
    const Family::ParseResult again = Family::parse(Family::format(result.children));
    if (!again.ok() || again.children != result.children)
        fault("a written children file does not read back the same", {});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // No copy: a read past the last byte lands outside the fuzzer's buffer and is caught.
    const QByteArray bytes
            = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    checkHistory(bytes);
    checkChildren(bytes);
    const MemoryFile::ParseResult result = MemoryFile::parse(bytes);
    if (!result.ok()) {
        if (!result.table.isEmpty())
            fault("a refused file still yields entries", result);
        return 0;
    }

    for (auto it = result.table.cbegin(); it != result.table.cend(); ++it) {
        if (it.key().size() != 1 || it.key().at(0).isSurrogate())
            fault("a key is not one whole character", result);
        const MemoryFile::Entry &e = it.value();
        if (e.box < MemoryFile::LowestBox || e.box > MemoryFile::HighestBox || e.right < 0 || e.missed < 0)
            fault("an entry is out of its range", result);
    }

    const MemoryFile::ParseResult again = MemoryFile::parse(MemoryFile::format(result.table));
    if (!again.ok() || again.table != result.table)
        fault("a written table does not read back the same", again);
    return 0;
}
