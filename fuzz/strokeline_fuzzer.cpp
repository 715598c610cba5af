// libFuzzer target for the stroke file's line reader and the outline parser under it. Any bytes
// may stand in a line of strokes/strokes.txt: parseLine must either refuse them or return a
// character with one median a stroke, radical strokes among its strokes, and finite outlines.
#include "data/strokedata.h"

#include <QByteArrayView>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fault(const char *what)
{
    std::fprintf(stderr, "stroke line fuzzer: %s\n", what);
    std::abort();
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView line(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const auto character = StrokeData::parseLine(line);
    if (!character)
        return 0;
    if (character->strokeCount() == 0 || character->medians.size() != character->strokeCount())
        fault("strokes and medians do not pair up");
    for (int stroke : character->radicalStrokes) {
        if (stroke < 0 || stroke >= character->strokeCount())
            fault("a radical stroke is not a stroke");
    }
    for (const QPainterPath &outline : character->outlines) {
        const QRectF box = outline.boundingRect();
        if (!std::isfinite(box.x()) || !std::isfinite(box.y()) || !std::isfinite(box.width())
            || !std::isfinite(box.height()))
            fault("an outline reaches past any finite box");
    }
    return 0;
}
