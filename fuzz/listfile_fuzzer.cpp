// libFuzzer target for the list-file reader. Any bytes may lie in Tolvani.dbf: parse must
// either refuse them with a reason or return characters that the writer stores and the
// reader gives back unchanged.
#include "data/listfile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void fault(const char *what, const ListFile::ReadResult &result)
{
    std::fprintf(stderr, "list file fuzzer: %s (%lld characters, error \"%s\")\n", what,
                 static_cast<long long>(result.characters.size()), qPrintable(result.error));
    std::abort();
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // No copy: a read past the last byte lands outside the fuzzer's buffer and is caught.
    const QByteArray bytes
            = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const ListFile::ReadResult result = ListFile::parse(bytes, u"Tolvani.dbf"_s);
    if (!result.ok()) {
        if (!result.characters.isEmpty())
            fault("a refused file still yields characters", result);
        if (!result.error.contains(u"Tolvani.dbf"_s))
            fault("the error does not name the file", result);
        return 0;
    }

    for (const QString &character : result.characters) {
        if (character.size() != 1 || character.at(0).isSurrogate())
            fault("an entry is not one whole character", result);
    }

    QByteArray written;
    if (const QString refused = ListFile::format(result.characters, &written); !refused.isEmpty())
        fault("the writer refuses what the reader accepted", result);
    const ListFile::ReadResult again = ListFile::parse(written, u"Tolvani.dbf"_s);
    if (!again.ok() || again.characters != result.characters)
        fault("a written list does not read back the same", again);
    return 0;
}
