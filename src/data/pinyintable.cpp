/*
 * Looks up Mandarin readings in generated tables. A binary search of the sorted entries finds the
 * character; its first and count fields select indices in readingNumbers, and each index names a
 * slice of readingText bounded by readingStarts. Reading strings are wrapped with fromRawData, so
 * they point into the static tables without copying. numbered turns tone marks into a trailing
 * digit, and nextToTeach walks the firstTaught order.
 */
#include "data/pinyintable.h"
#include "data/pinyintabledata.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const PinyinTableData::Entry *entryOf(QChar character)
{
    using namespace PinyinTableData;
    const char16_t unit = character.unicode();
    // Entries are sorted by code unit, so lower_bound finds the first candidate, and the equality
    // test below rejects a near miss.
    const auto found = std::lower_bound(entries.begin(), entries.end(), unit,
                                        [](const Entry &entry, char16_t u) { return entry.unit < u; });
    return found == entries.end() || found->unit != unit ? nullptr : &*found;
}

QString readingNumbered(quint16 number)
{
    using namespace PinyinTableData;
    const quint32 start = readingStarts[number];
    // Reading n ends where reading n+1 starts, so readingStarts holds one more element than there
    // are readings.
    const quint32 end = readingStarts[number + 1];
    return QString::fromRawData(reinterpret_cast<const QChar *>(readingText + start), qsizetype(end - start));
}

// The tone-marked vowels, by tone: ā á ǎ à, ē é ě è, …
struct Marked
{
    char16_t vowel;
    char16_t marks[4];
};
constexpr Marked markedVowels[] = {
        {u'a', {u'ā', u'á', u'ǎ', u'à'}}, {u'e', {u'ē', u'é', u'ě', u'è'}}, {u'i', {u'ī', u'í', u'ǐ', u'ì'}},
        {u'o', {u'ō', u'ó', u'ǒ', u'ò'}}, {u'u', {u'ū', u'ú', u'ǔ', u'ù'}}, {u'v', {u'ǖ', u'ǘ', u'ǚ', u'ǜ'}},
        {u'm', {0, u'ḿ', 0, 0}},          {u'n', {0, u'ń', u'ň', u'ǹ'}},
};

}

QString PinyinTable::reading(QChar character)
{
    const PinyinTableData::Entry *entry = entryOf(character);
    // The entry's first reading is the citation form.
    return entry ? readingNumbered(PinyinTableData::readingNumbers[entry->first]) : QString();
}

QString PinyinTable::readingOf(const QString &text)
{
    return text.size() == 1 ? reading(text.at(0)) : QString();
}

QStringList PinyinTable::readings(QChar character)
{
    QStringList result;
    if (const PinyinTableData::Entry *entry = entryOf(character)) {
        for (quint32 i = entry->first; i < entry->first + entry->count; ++i)
            result << readingNumbered(PinyinTableData::readingNumbers[i]);
    }
    return result;
}

QString PinyinTable::numbered(const QString &reading)
{
    if (reading.isEmpty())
        return {};
    QString plain;
    // Tone 5, the neutral tone, stays unless a marked vowel is found: "ma" becomes ma5.
    int tone = 5;
    for (const QChar c : reading) {
        // A plain ü becomes v. In "lǜ" the ǜ matches the v row at index 3, which gives lv4, and
        // "duǒ" gives duo3.
        QChar base = c == u'ü' ? QChar(u'v') : c;
        for (const Marked &marked : markedVowels) {
            for (int t = 0; t < 4; ++t) {
                // Zero slots mean the letter has no such tone (m is marked only with tone 2) and
                // are skipped.
                if (marked.marks[t] && c == QChar(marked.marks[t])) {
                    base = QChar(marked.vowel);
                    tone = t + 1;
                }
            }
        }
        plain += base;
    }
    return plain + QString::number(tone);
}

QString PinyinTable::firstTaught()
{
    return QString::fromRawData(reinterpret_cast<const QChar *>(PinyinTableData::firstTaught.data()),
                                qsizetype(PinyinTableData::firstTaught.size()));
}

QStringList PinyinTable::nextToTeach(const QStringList &known, qsizetype count)
{
    QStringList next;
    for (const QChar c : firstTaught()) {
        // The loop stops once count characters are collected, so a count of 0 gives an empty list.
        if (next.size() >= count)
            break;
        if (const QString character(c); !known.contains(character))
            next << character;
    }
    return next;
}
