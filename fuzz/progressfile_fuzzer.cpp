// libFuzzer target for the progress-file reader. Any bytes may lie in Tolvani.progress: parse
// must either refuse them with a reason or return a table that the writer stores and the
// reader gives back unchanged.
#include "data/progressfile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fault(const char *what, const ProgressFile::ParseResult &result)
{
    std::fprintf(stderr, "progress file fuzzer: %s (%lld characters, error \"%s\")\n", what,
                 static_cast<long long>(result.table.size()), qPrintable(result.error));
    std::abort();
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // No copy: a read past the last byte lands outside the fuzzer's buffer and is caught.
    const QByteArray bytes
            = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const ProgressFile::ParseResult result = ProgressFile::parse(bytes);
    if (!result.ok()) {
        if (!result.table.isEmpty())
            fault("a refused file still yields entries", result);
        return 0;
    }

    for (auto it = result.table.cbegin(); it != result.table.cend(); ++it) {
        if (it.key().size() != 1 || it.key().at(0).isSurrogate())
            fault("a key is not one whole character", result);
        const ProgressFile::Entry &e = it.value();
        if (e.box < ProgressFile::LowestBox || e.box > ProgressFile::HighestBox || e.right < 0 || e.missed < 0)
            fault("an entry is out of its range", result);
    }

    const ProgressFile::ParseResult again = ProgressFile::parse(ProgressFile::format(result.table));
    if (!again.ok() || again.table != result.table)
        fault("a written table does not read back the same", again);
    return 0;
}
