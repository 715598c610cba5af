/*
 * Sums up a child's answers and tracings for the parent. weeks() sorts answers into the weeks that
 * end with today's, replaying them in time order to find when a character first reached KnownBox.
 * lastRight and lastTraced keep each character's latest day. Sets make every weekly count one of
 * distinct days or characters.
 */
#include "game/learninghistory.h"

#include <QSet>

#include <algorithm>

QList<LearningHistory::Week> LearningHistory::weeks(const QList<HistoryFile::Answer> &answers,
                                                    const QList<HistoryFile::Tracing> &tracings, QDate today, int count)
{
    // dayOfWeek runs from 1 (Monday) to 7, so a Thursday steps back 3 days.
    const QDate thisMonday = today.addDays(1 - today.dayOfWeek());
    QList<Week> result;
    // With count 6 this appends the Mondays 35, 28, 21, 14, 7 and 0 days back, oldest first,
    // matching weekOf's indices.
    for (int i = count - 1; i >= 0; --i)
        result.append({thisMonday.addDays(-7 * i)});
    // The week of the day among the result's, -1 outside them.
    const auto weekOf = [&](QDate date) {
        // A date whose Monday is 7 days before thisMonday gives weeksBack 1 and index count - 2. A
        // later week gives a negative value, and so -1.
        const qint64 weeksBack = date.addDays(1 - date.dayOfWeek()).daysTo(thisMonday) / 7;
        return weeksBack < 0 || weeksBack >= count ? -1 : count - 1 - int(weeksBack);
    };
    QList<QSet<QDate>> days(count);
    QList<QSet<QString>> asked(count), known(count), traced(count);

    QList<HistoryFile::Answer> ordered = answers;
    // Boxes must be replayed in time order. The stable sort keeps file order among answers with
    // equal times.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const HistoryFile::Answer &a, const HistoryFile::Answer &b) { return a.at < b.at; });
    QMap<QString, int> box; // each character's box before the answer
    for (const HistoryFile::Answer &a : ordered) {
        // A character not seen before counts as coming from box 1. Answers outside the shown weeks
        // still update the box, so a character known earlier is not counted as newly known.
        const int before = box.value(a.character, 1);
        box[a.character] = a.box;
        const int w = weekOf(a.at.date());
        if (w < 0)
            continue;
        days[w].insert(a.at.date());
        asked[w].insert(a.character);
        // Only a crossing from below KnownBox counts. A character that drops and climbs again
        // within one week is still counted once, because known is a set.
        if (before < KnownBox && a.box >= KnownBox)
            known[w].insert(a.character);
    }
    for (const HistoryFile::Tracing &t : tracings)
        if (const int w = weekOf(t.at.date()); w >= 0)
            traced[w].insert(t.character);
    // Rebuilds each week with its own Monday and the sizes of its sets.
    for (int w = 0; w < count; ++w)
        result[w] = {result[w].monday, int(days[w].size()), int(asked[w].size()), int(known[w].size()),
                     int(traced[w].size())};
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

QMap<QString, QDate> LearningHistory::lastTraced(const QList<HistoryFile::Tracing> &tracings)
{
    QMap<QString, QDate> last;
    for (const HistoryFile::Tracing &t : tracings)
        last[t.character] = std::max(last.value(t.character), t.at.date());
    return last;
}
