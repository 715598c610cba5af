#include "data/pinyintable.h"
#include "data/pinyintabledata.h"

#include <algorithm>

QString PinyinTable::reading(QChar character)
{
    using namespace PinyinTableData;
    const char16_t unit = character.unicode();
    const auto found = std::lower_bound(entries.begin(), entries.end(), unit,
                                        [](const Entry &entry, char16_t u) { return entry.unit < u; });
    if (found == entries.end() || found->unit != unit)
        return {};
    const quint32 start = readingStarts[found->reading];
    const quint32 end = readingStarts[found->reading + 1];
    return QString::fromRawData(reinterpret_cast<const QChar *>(readingText + start), qsizetype(end - start));
}

QString PinyinTable::readingOf(const QString &text)
{
    return text.size() == 1 ? reading(text.at(0)) : QString();
}
