#pragma once
// The table behind PinyinTable, made at build time from the Unicode Han database.
#include <QtGlobal>
#include <span>

namespace PinyinTableData {

// One character and the number of its reading; sorted by code unit.
struct Entry
{
    char16_t unit;
    quint16 reading;
};

// Reading n is readingText[readingStarts[n] .. readingStarts[n + 1]).
extern const std::span<const Entry> entries;
extern const std::span<const quint32> readingStarts;
extern const char16_t readingText[];

}
