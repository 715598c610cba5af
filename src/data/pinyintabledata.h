#pragma once
// The tables behind PinyinTable, made at build time from the Unicode Han database.
#include <QtGlobal>
#include <span>
#include <string_view>

namespace PinyinTableData {

// One character and where its readings' numbers lie in readingNumbers; sorted by code unit.
struct Entry
{
    char16_t unit;
    quint32 first;
    quint16 count;
};

// The numbers of every character's readings, each character's most frequent first.
extern const std::span<const Entry> entries;
extern const std::span<const quint16> readingNumbers;
// Reading n is readingText[readingStarts[n] .. readingStarts[n + 1]).
extern const std::span<const quint32> readingStarts;
extern const char16_t readingText[];
// The 3,500 level-1 characters of the 2013 table in their first-taught order.
extern const std::u16string_view firstTaught;

}
