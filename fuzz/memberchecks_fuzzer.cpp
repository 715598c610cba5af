// libFuzzer target for the readers a restore hands each member of a backup to before it writes
// anything (MemberChecks): the same bytes as the list file, the children, a child's memory and
// history, the readings, the settings, the voices' names, a character's recording, another voice
// of it and a prepared sound. Each must
// accept or refuse them with a reason, never crash, read out of bounds or hang; what it accepts
// is counted as the program would read it.
#include "backup/memberchecks.h"
#include "data/family.h"
#include "data/listfile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fault(const char *what, const QString &member)
{
    std::fprintf(stderr, "member checks fuzzer: %s (%s)\n", what, qPrintable(member));
    std::abort();
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // No copy: a read past the last byte lands outside the fuzzer's buffer and is caught.
    const QByteArray bytes
            = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    static const QString members[] = {
            QStringLiteral("Tolvani.dbf"),
            QStringLiteral("Tolvani.children"),
            QStringLiteral("Tolvani.child-1.progress"),
            QStringLiteral("Tolvani.progress"),
            QStringLiteral("Tolvani.child-1.history"),
            QStringLiteral("Tolvani.readings"),
            QStringLiteral("Tolvani.ini"),
            QStringLiteral("Tolvani.voices"),
            QStringLiteral("sound/一.wav"),
            QStringLiteral("sound/一.v2.wav"),
            QStringLiteral("sound/game/happy.wav"),
    };
    for (const QString &member : members) {
        MemberChecks::Tally tally;
        const QString problem = tally.check(member, bytes);
        const MemberChecks::Counts counts = tally.counts();
        if (counts.characters < 0 || counts.recordings < 0 || counts.children < 0)
            fault("a count below zero", member);
        if (!problem.isEmpty()) {
            if (counts != MemberChecks::Counts{})
                fault("a refused member is counted", member);
            continue;
        }
        // What is accepted is what the program's own reader gives at a start.
        if (member == QStringLiteral("Tolvani.dbf")
            && counts.characters != ListFile::parse(bytes, member).characters.size())
            fault("the characters counted are not the list's", member);
        if (member == QStringLiteral("Tolvani.children") && counts.children != Family::parse(bytes).children.size())
            fault("the children counted are not the file's", member);
        if (member == QStringLiteral("sound/一.wav") && counts.recordings != 1)
            fault("an accepted recording is not counted", member);
        if (member == QStringLiteral("sound/一.v2.wav") && counts.recordings != 0)
            fault("another voice is counted as a character's recording", member);
    }
    return 0;
}
