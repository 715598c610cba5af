#!/usr/bin/env python3
"""Makes the tables of Chinese characters compiled into the data library, from the Unicode Han
database (Debian's unicode-data):

    makehantables.py <Unihan_Readings> <Unihan_OtherMappings> <Unihan_IRGSources> <lookalikes.txt>
                     <characterpictures.cpp> <pinyin_simp.dict.yaml or ""> <output .cpp>

(each Unihan file as .txt or .txt.bz2; the word list of Debian's rime-data-pinyin-simp, where
the build has it)

- Every Mandarin reading of each character of the Basic Multilingual Plane (the list file holds
  one UTF-16 code unit a character), the reading a child says for the character on its own (its
  citation form) first, then the most frequent: the readings of kHanyuPinlu by their counts, then
  those of kMandarin, then those of kXHC1983. The citation form is the hand-checked one of
  CITATION, otherwise the most frequent reading with a tone (儿 is ér, not the suffix r; 地 dì,
  not the particle de). The few thousand distinct readings are stored once.
- The first-taught order for children of two to six: the 3,500 level-1 characters of the 2013
  table (kTGH 1 to 3500), the hand-checked HEAD first, then the frequent (kHanyuPinlu), the ones
  in a child's words (the weights of the word list), those with a picture (characterpictures.cpp)
  and the simple (kTotalStrokes); the FUNCTION_WORDS not before place 300, and no two characters
  of one look-alike group of lookalikes.txt in one batch of ten.
"""
import bz2
import math
import os
import re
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


# The reading of a card alone where the most frequent one is not it, checked by hand against the
# 现代汉语词典's first entry and what a child names the character (只 as in 一只, 长 as in 长短).
# Particles keep their neutral tone: a child meets 了 的 吗 only as le de ma. Characters whose
# citation form is already first (一 yī, 不 bù, 为 wèi, 还 hái, 行 xíng, 重 zhòng, 好 hǎo, 大 dà)
# are listed too, so a change of the source data cannot move them unseen.
CITATION = {
    "儿": "ér", "地": "dì", "子": "zǐ", "只": "zhī", "长": "cháng", "着": "zháo", "著": "zhù",
    "得": "dé", "干": "gān", "倒": "dǎo", "似": "sì", "夫": "fū", "巴": "bā", "友": "yǒu",
    "了": "le", "的": "de", "么": "me", "吗": "ma", "呢": "ne", "吧": "ba", "啊": "a", "呀": "ya",
    "啦": "la", "嘛": "ma",
    "一": "yī", "不": "bù", "为": "wèi", "还": "hái", "行": "xíng", "重": "zhòng", "好": "hǎo",
    "大": "dà", "都": "dōu", "要": "yào", "没": "méi", "少": "shǎo", "种": "zhǒng", "中": "zhōng",
    "乐": "lè", "觉": "jué", "发": "fā", "数": "shù", "和": "hé", "看": "kàn", "给": "gěi",
    "个": "gè", "过": "guò", "上": "shàng", "下": "xià", "里": "lǐ", "头": "tóu", "分": "fēn",
    "空": "kōng", "背": "bèi", "相": "xiāng", "当": "dāng", "应": "yīng", "差": "chà",
    "转": "zhuǎn", "调": "diào", "朝": "cháo", "答": "dá", "假": "jiǎ", "角": "jiǎo",
}

TONE_MARKS = set("āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜńňǹḿ")


def citation_first(found):
    """Puts each character's citation form first, the other readings keeping their order."""
    for unit, readings in found.items():
        wanted = CITATION.get(chr(unit))
        if wanted is None and readings and not TONE_MARKS & set(readings[0]):
            wanted = next((reading for reading in readings if TONE_MARKS & set(reading)), None)
        if wanted is None:
            continue
        if wanted not in readings:
            sys.exit(f"{chr(unit)}: the citation form {wanted} is not among its readings {readings}")
        readings.remove(wanted)
        readings.insert(0, wanted)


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


# The first hundred, by hand: what a child of two to six can see, point at or do, and says every
# day, with few strokes, in the order families and 识字 primers start with. The first twenty are
# the starter list's (the body, nature, the first numbers and places), thirteen of them with a
# picture; then the body and people, animals, weather and things, the numbers to ten, the home,
# what a child does, colours and food. Each line is one batch of ten: no two look-alikes in one.
HEAD = (
    "人口手目耳大小山水火"
    "日月木田土上下一二三"
    "牙足心女男子花草米鱼"
    "马牛羊虫狗猫鸡兔竹瓜"
    "鸟云雨雪风电石车门衣"
    "四五六七八九十中天星"
    "头眼鼻脚笑哭爸妈家左"
    "右书笔刀伞灯球鞋帽床"
    "吃喝走跑跳坐看听哥姐"
    "红白黑黄蛋奶果树叶海"
)

# Words a child cannot picture or point at, which only make sense inside a sentence: taught after
# the first 300, when a child reads short sentences.
FUNCTION_WORDS = "了的个们么也在这是就都着过把被地得吗呢吧之其而"
FUNCTION_WORDS_FROM = 300


def pictured(path):
    """The characters of the picture table ({u'猫', u"🐱"} pairs in the C++ source)."""
    with open(path, encoding="utf-8") as source:
        return {ord(match) for match in re.findall(r"\{u'(.)',", source.read())}


def word_weights(path):
    """For each character, the summed weights of the words of two or three characters it is in."""
    weights = {}
    if not path:
        return weights
    with open(path, encoding="utf-8") as source:
        for line in source:
            fields = line.rstrip("\n").split("\t")
            if len(fields) != 3 or not fields[2].isdigit() or not 2 <= len(fields[0]) <= 3:
                continue
            for character in set(fields[0]):
                weights[ord(character)] = weights.get(ord(character), 0) + int(fields[2])
    return weights


def first_taught(level, counts, stroke_counts, groups, pictures, weights):
    def score(unit):
        return (math.log1p(counts.get(unit, 0)) + 0.5 * math.log1p(weights.get(unit, 0))
                + 2.0 * (unit in pictures) - 0.3 * stroke_counts.get(unit, 20))

    head = [ord(c) for c in HEAD]
    function_words = {ord(c) for c in FUNCTION_WORDS}
    for i, unit in enumerate(head):
        batch = head[i - i % BATCH:i]
        if unit not in level or unit in function_words or unit in batch:
            sys.exit(f"HEAD: {chr(unit)} is not a common character, or a function word, or there twice")
        if any(groups.get(unit, set()) & groups.get(other, set()) for other in batch):
            sys.exit(f"HEAD: {chr(unit)} has a look-alike in its batch of ten")
    waiting = sorted(set(level) - set(head), key=lambda unit: (-score(unit), level[unit]))
    order = list(head)
    while waiting:
        batch_start = len(order) - len(order) % BATCH
        taken = set().union(*(groups.get(unit, set()) for unit in order[batch_start:]))
        allowed = [unit for unit in waiting if len(order) >= FUNCTION_WORDS_FROM or unit not in function_words]
        pick = next((unit for unit in allowed if not groups.get(unit, set()) & taken), allowed[0])
        waiting.remove(pick)
        order.append(pick)
    return order


def cpp_text(text):
    return "".join(c if c not in '\\"' else "\\" + c for c in text)


def string_lines(text, width=40):
    return [f'    u"{cpp_text(text[i:i + width])}"' for i in range(0, len(text), width)] or ['    u""']


def main(readings_path, mappings_path, sources_path, lookalikes_path, pictures_path, words_path, output):
    found, counts = all_readings(readings_path)
    if not found:
        sys.exit(f"{readings_path}: no readings")
    citation_first(found)
    level = level_one(mappings_path)
    if len(level) != 3500:
        sys.exit(f"{mappings_path}: {len(level)} level-1 characters of kTGH, not 3500")
    order = first_taught(level, counts, strokes(sources_path), look_alike_groups(lookalikes_path),
                         pictured(pictures_path), word_weights(words_path))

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
    # The order as plain text, for the example words' choice.
    with open(os.path.join(os.path.dirname(output), "firsttaught.txt"), "w", encoding="utf-8") as out:
        out.write("".join(chr(unit) for unit in order) + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 8:
        sys.exit(__doc__)
    main(*sys.argv[1:])
