// libFuzzer target for the backup reader. Any bytes may be handed to a restore as a backup:
// inspecting them must end with a preview or a refusal, never a crash, a read out of bounds or
// a hang; and an archive it accepts must carry a manifest that names the list file.
#include "backup/members.h"
#include "backup/restore.h"
#include "data/programdirectory.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // No copy: a read past the last byte lands outside the fuzzer's buffer and is caught.
    const QByteArray bytes
            = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // Small limits, so that the fuzzer reaches them with small inputs.
    Restore::Limits limits;
    limits.members = 16;
    limits.memberBytes = 64 * 1024;
    limits.totalBytes = 256 * 1024;
    const Restore::Preview preview = Restore::inspectBytes(bytes, limits);
    if (preview.ok()) {
        bool namesList = false;
        for (const Manifest::Member &member : preview.manifest.members) {
            if (!BackupMembers::isMember(member.path) || member.size > limits.memberBytes) {
                std::fprintf(stderr, "archive fuzzer: accepted member %s\n", qPrintable(member.path));
                std::abort();
            }
            namesList = namesList || member.path == ProgramDirectory::listFileName();
        }
        if (!namesList) {
            std::fprintf(stderr, "archive fuzzer: accepted an archive without a list file\n");
            std::abort();
        }
    }
    return 0;
}
