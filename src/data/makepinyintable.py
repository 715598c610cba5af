#!/usr/bin/env python3
"""Makes the pinyin table compiled into the data library from kMandarin of Unihan_Readings.

    makepinyintable.py <Unihan_Readings.txt or .txt.bz2> <output .cpp>

Only characters of the Basic Multilingual Plane are kept (the list file holds one UTF-16 code
unit a character), each with its first reading, the most customary one. The few hundred
distinct readings are stored once; each character points at one of them.
"""
import bz2
import sys


def readings(path):
    opener = bz2.open if path.endswith(".bz2") else open
    with opener(path, "rt", encoding="utf-8") as source:
        for line in source:
            if line.startswith("#") or "\tkMandarin\t" not in line:
                continue
            code, _, value = line.rstrip("\n").split("\t")
            unit = int(code[2:], 16)
            if unit <= 0xFFFF and value.split():
                yield unit, value.split()[0]


def cpp_text(text):
    return "".join(c if c not in '\\"' else "\\" + c for c in text)


def main(source, output):
    table = sorted(readings(source))
    if not table:
        sys.exit(f"{source}: no kMandarin readings")
    distinct = sorted({reading for _, reading in table})
    index = {reading: i for i, reading in enumerate(distinct)}
    starts = [0]
    for reading in distinct:
        starts.append(starts[-1] + len(reading.encode("utf-16-le")) // 2)

    lines = [
        "// Made at build time by makepinyintable.py from " + source.rsplit("/", 1)[-1] + ": do not edit.",
        '#include "data/pinyintabledata.h"',
        "",
        "namespace PinyinTableData {",
        "",
        "namespace {",
        "",
        "const Entry entryArray[] = {",
    ]
    lines += [f"    {{0x{unit:04X}, {index[reading]}}}," for unit, reading in table]
    lines += ["};", "", "const quint32 startArray[] = {"]
    lines += ["    " + ", ".join(map(str, starts[i:i + 16])) + "," for i in range(0, len(starts), 16)]
    lines += ["};", "", "}", "", "const std::span<const Entry> entries(entryArray);",
              "const std::span<const quint32> readingStarts(startArray);", "", "const char16_t readingText[] ="]
    lines += [f'    u"{cpp_text("".join(distinct[i:i + 24]))}"' for i in range(0, len(distinct), 24)]
    lines += ["    ;", "", "}", ""]
    with open(output, "w", encoding="utf-8") as out:
        out.write("\n".join(lines))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
