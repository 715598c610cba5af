#!/usr/bin/env python3
"""Makes the tables of Chinese characters compiled into the data library, from the Unicode Han
database (Debian's unicode-data):

    makehantables.py <Unihan_Readings> <Unihan_OtherMappings> <Unihan_IRGSources> <lookalikes.txt> <output .cpp>

(each Unihan file as .txt or .txt.bz2)

- Every Mandarin reading of each character of the Basic Multilingual Plane (the list file holds
  one UTF-16 code unit a character), the most frequent first: the readings of kHanyuPinlu by their
  counts, then those of kMandarin, then those of kXHC1983. The few thousand distinct readings are
  stored once.
- The first-taught order: the 3,500 level-1 characters of the 2013 table (kTGH 1 to 3500), the
  frequent (kHanyuPinlu) and simple (kTotalStrokes) first, and no two characters of one
  look-alike group of lookalikes.txt in one batch of ten.
"""
import bz2
import math
import sys

BATCH = 10


def lines_of(path, field):
    opener = bz2.open if path.endswith(".bz2") else open
    tag = "\t" + field + "\t"
    with opener(path, "rt", encoding="utf-8") as source:
        for line in source:
            if not line.startswith("#") and tag in line:
                code, _, value = line.rstrip("\n").split("\t")
                unit = int(code[2:], 16)
                if unit <= 0xFFFF:
                    yield unit, value


def add(found, unit, reading):
    readings = found.setdefault(unit, [])
    if reading and reading not in readings:
        readings.append(reading)


def all_readings(path):
    found, counts = {}, {}
    pinlu, mandarin, xhc = {}, {}, {}
    for field, into in (("kHanyuPinlu", pinlu), ("kMandarin", mandarin), ("kXHC1983", xhc)):
        for unit, value in lines_of(path, field):
            into[unit] = value
    for unit in sorted(set(pinlu) | set(mandarin) | set(xhc)):
        if unit in pinlu:  # zhǐ(3118) zhī(749)
            pairs = []
            for token in pinlu[unit].split():
                reading, _, count = token.partition("(")
                pairs.append((int(count.rstrip(")") or 0), reading))
            counts[unit] = sum(count for count, _ in pairs)
            for _, reading in sorted(pairs, key=lambda pair: -pair[0]):
                add(found, unit, reading)
        for reading in mandarin.get(unit, "").split():
            add(found, unit, reading)
        for token in xhc.get(unit, "").split():  # 1480.060:zhī
            for reading in token.rpartition(":")[2].split(","):
                add(found, unit, reading)
    return found, counts


def level_one(path):
    order = {}
    for unit, value in lines_of(path, "kTGH"):  # 2013:0001
        number = int(value.split(":")[1])
        if number <= 3500:
            order[unit] = number
    return order


def strokes(path):
    return {unit: int(value.split()[0]) for unit, value in lines_of(path, "kTotalStrokes")}


def look_alike_groups(path):
    groups = {}
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source):
            line = line.split("#")[0].strip()
            for character in line.split():
                groups.setdefault(ord(character), set()).add(number)
    return groups


def first_taught(level, counts, stroke_counts, groups):
    def score(unit):
        return math.log1p(counts.get(unit, 0)) - 0.3 * stroke_counts.get(unit, 20)

    waiting = sorted(level, key=lambda unit: (-score(unit), level[unit]))
    order = []
    while waiting:
        batch_start = len(order) - len(order) % BATCH
        taken = set().union(*(groups.get(unit, set()) for unit in order[batch_start:]))
        pick = next((unit for unit in waiting if not groups.get(unit, set()) & taken), waiting[0])
        waiting.remove(pick)
        order.append(pick)
    return order


def cpp_text(text):
    return "".join(c if c not in '\\"' else "\\" + c for c in text)


def string_lines(text, width=40):
    return [f'    u"{cpp_text(text[i:i + width])}"' for i in range(0, len(text), width)] or ['    u""']


def main(readings_path, mappings_path, sources_path, lookalikes_path, output):
    found, counts = all_readings(readings_path)
    if not found:
        sys.exit(f"{readings_path}: no readings")
    level = level_one(mappings_path)
    if len(level) != 3500:
        sys.exit(f"{mappings_path}: {len(level)} level-1 characters of kTGH, not 3500")
    order = first_taught(level, counts, strokes(sources_path), look_alike_groups(lookalikes_path))

    distinct = sorted({reading for readings in found.values() for reading in readings})
    index = {reading: i for i, reading in enumerate(distinct)}
    starts = [0]
    for reading in distinct:
        starts.append(starts[-1] + len(reading.encode("utf-16-le")) // 2)
    entries, numbers = [], []
    for unit in sorted(found):
        entries.append(f"    {{0x{unit:04X}, {len(numbers)}, {len(found[unit])}}},")
        numbers += [index[reading] for reading in found[unit]]

    lines = [
        "// Made at build time by makehantables.py from the Unicode Han database: do not edit.",
        '#include "data/pinyintabledata.h"',
        "",
        "namespace PinyinTableData {",
        "",
        "namespace {",
        "",
        "const Entry entryArray[] = {",
    ]
    lines += entries
    lines += ["};", "", "const quint16 readingNumberArray[] = {"]
    lines += ["    " + ", ".join(map(str, numbers[i:i + 16])) + "," for i in range(0, len(numbers), 16)]
    lines += ["};", "", "const quint32 startArray[] = {"]
    lines += ["    " + ", ".join(map(str, starts[i:i + 16])) + "," for i in range(0, len(starts), 16)]
    lines += ["};", "", "}", "", "const std::span<const Entry> entries(entryArray);",
              "const std::span<const quint16> readingNumbers(readingNumberArray);",
              "const std::span<const quint32> readingStarts(startArray);", "", "const char16_t readingText[] ="]
    lines += [f'    u"{cpp_text("".join(distinct[i:i + 24]))}"' for i in range(0, len(distinct), 24)]
    lines += ["    ;", "", "const char16_t firstTaughtText[] ="]
    lines += string_lines("".join(chr(unit) for unit in order))
    lines += ["    ;", "const std::u16string_view firstTaught(firstTaughtText);", "", "}", ""]
    with open(output, "w", encoding="utf-8") as out:
        out.write("\n".join(lines))


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    main(*sys.argv[1:])
