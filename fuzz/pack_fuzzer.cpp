// libFuzzer target for the lesson pack reader. Any bytes may be handed to an import as a pack:
// reading them must end with a plan or a refusal, never a crash, a read out of bounds or a
// hang; and a plan it accepts adds only characters the family lacks, each once, with a recording
// or a reading only for a character it adds.
#include "backup/pack.h"

#include <QByteArray>
#include <QSet>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes
            = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    Restore::Limits limits;
    limits.members = 16;
    limits.memberBytes = 64 * 1024;
    limits.totalBytes = 256 * 1024;
    const QStringList family = {u"一"_s, u"二"_s};
    const Pack::Plan plan = Pack::inspectBytes(bytes, family, limits);
    if (!plan.ok())
        return 0;
    const QSet<QString> added(plan.added.cbegin(), plan.added.cend());
    bool wrong = added.size() != plan.added.size();
    for (const QString &character : plan.added)
        wrong = wrong || family.contains(character);
    for (const QString &character : plan.withRecording)
        wrong = wrong || !added.contains(character);
    for (auto it = plan.readings.cbegin(); it != plan.readings.cend(); ++it)
        wrong = wrong || !added.contains(QString(it.key()));
    if (wrong) {
        std::fprintf(stderr, "pack fuzzer: a plan that adds what it must not: %s\n", qPrintable(plan.summary()));
        std::abort();
    }
    return 0;
}
