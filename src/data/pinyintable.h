#pragma once
#include <QString>

// The Mandarin reading of a character with tone marks (中 → zhōng), from kMandarin of the
// Unicode Han database. A character with several readings gives the first, the most customary.
namespace PinyinTable {

// Empty for a character without a Mandarin reading (a letter, a mark, a half of a pair).
QString reading(QChar character);

// The reading of a text's only character; empty when the text is not one 16-bit character.
QString readingOf(const QString &text);

}
