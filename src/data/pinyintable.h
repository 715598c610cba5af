#pragma once
#include <QString>
#include <QStringList>

// The Mandarin readings of a character with tone marks (中 → zhōng), from the Unicode Han
// database: those of kHanyuPinlu by how often each is heard, then kMandarin's, then kXHC1983's.
namespace PinyinTable {

// The reading a child says for the character alone (its citation form: 儿 ér, 地 dì, 只 zhī; the
// particles 了 的 吗 as le de ma); empty for a character without a Mandarin reading (a letter,
// a mark, a half of a pair).
QString reading(QChar character);

// The reading of a text's only character; empty when the text is not one 16-bit character.
QString readingOf(const QString &text);

// Every reading, the citation form first, then the most frequent (只 → zhī, zhǐ).
QStringList readings(QChar character);

// A reading with its tone as a number, as the synthetic voice reads it unmistakably:
// duǒ → duo3, lǜ → lv4, ma → ma5 (the neutral tone). Empty for an empty reading.
QString numbered(const QString &reading);

// The 3,500 common characters (level 1 of the 2013 table) in the order they are best taught:
// frequent and simple first, and never two look-alikes (人 入 八, 日 目 曰 …) in one batch of ten.
QString firstTaught();

// The next `count` characters of the first-taught order that are not in `known` (the family's
// list): what 推荐下一批 offers from the start.
QStringList nextToTeach(const QStringList &known, qsizetype count);

}
