#include "game/learninghistory.h"

#include <QSet>

#include <algorithm>

QList<LearningHistory::Week> LearningHistory::weeks(const QList<HistoryFile::Answer> &answers, QDate today, int count)
{
    const QDate thisMonday = today.addDays(1 - today.dayOfWeek());
    QList<Week> result;
    for (int i = count - 1; i >= 0; --i)
        result.append({thisMonday.addDays(-7 * i)});
    QList<QSet<QDate>> days(count);
    QList<QSet<QString>> asked(count), known(count);

    QList<HistoryFile::Answer> ordered = answers;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const HistoryFile::Answer &a, const HistoryFile::Answer &b) { return a.at < b.at; });
    QMap<QString, int> box; // each character's box before the answer
    for (const HistoryFile::Answer &a : ordered) {
        const int before = box.value(a.character, 1);
        box[a.character] = a.box;
        const qint64 weeksBack = a.at.date().addDays(1 - a.at.date().dayOfWeek()).daysTo(thisMonday) / 7;
        if (weeksBack < 0 || weeksBack >= count)
            continue;
        const int w = count - 1 - int(weeksBack);
        days[w].insert(a.at.date());
        asked[w].insert(a.character);
        if (before < KnownBox && a.box >= KnownBox)
            known[w].insert(a.character);
    }
    for (int w = 0; w < count; ++w)
        result[w] = {result[w].monday, int(days[w].size()), int(asked[w].size()), int(known[w].size())};
    return result;
}

QMap<QString, QDate> LearningHistory::lastRight(const QList<HistoryFile::Answer> &answers)
{
    QMap<QString, QDate> last;
    for (const HistoryFile::Answer &a : answers)
        if (a.right && (!last.contains(a.character) || last[a.character] < a.at.date()))
            last[a.character] = a.at.date();
    return last;
}
