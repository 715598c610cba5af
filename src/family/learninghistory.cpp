/*
 * Folds a child's answers and tracings into the parent's view. Summary keeps, for each character,
 * the last day it was practised, answered right and traced. Answers from the oldest shown week
 * onward are stored whole, while older ones are reduced to the last box they left. weeks() replays
 * the stored answers in time order, starting each character from that box, and counts per week the
 * days played, characters asked and characters newly known. The free functions build a throwaway
 * Summary and read one result from it.
 */
#include "family/learninghistory.h"

#include <algorithm>

namespace {

// A history's character is one code unit (an empty one reads as none).
QChar keyOf(const QString &character)
{
    // Only the first code unit is kept; an empty character maps to a null QChar.
    return character.isEmpty() ? QChar() : character.front();
}

QString characterOf(QChar key)
{
    return key.isNull() ? QString() : QString(key);
}

}

// dayOfWeek runs from 1 (Monday) to 7, so a Thursday (4) moves back 3 days to its Monday.
LearningHistory::Summary::Summary(QDate today, int weekCount)
    : m_thisMonday(today.addDays(1 - today.dayOfWeek()))
    , m_count(weekCount)
    , m_traced(weekCount)
{}

int LearningHistory::Summary::weekOf(QDate date) const
{
    // Whole weeks between the two Mondays, newest last: with 8 weeks, this week gives index 7 and
    // a date three weeks back gives 4. Future or older dates give -1.
    const qint64 weeksBack = date.addDays(1 - date.dayOfWeek()).daysTo(m_thisMonday) / 7;
    return weeksBack < 0 || weeksBack >= m_count ? -1 : m_count - 1 - int(weeksBack);
}

void LearningHistory::Summary::add(const HistoryFile::Answer &answer)
{
    Character &c = m_characters[keyOf(answer.character)];
    const QDate day = answer.at.date();
    c.practised = std::max(c.practised, day);
    if (answer.right)
        c.right = std::max(c.right, day);
    // The Monday of the oldest week shown, 49 days back when 8 weeks are shown. Answers from then
    // on, including any after today, are kept for weeks().
    if (day >= m_thisMonday.addDays(-7 * (m_count - 1))) {
        m_recent.append(answer);
        return;
    }
    // In time order the latest answer before the weeks gives the box they start from; of two at
    // the same moment, the later line.
    if (!c.lastBefore.isValid() || answer.at >= c.lastBefore) {
        c.lastBefore = answer.at;
        c.boxBefore = answer.box;
    }
}

void LearningHistory::Summary::add(const HistoryFile::Tracing &tracing)
{
    Character &c = m_characters[keyOf(tracing.character)];
    c.traced = std::max(c.traced, tracing.at.date());
    // Tracings count only inside the shown weeks, and as a set, so writing a character twice in a
    // week counts once.
    if (const int w = weekOf(tracing.at.date()); w >= 0)
        m_traced[w].insert(tracing.character);
}

QMap<QString, QDate> LearningHistory::Summary::days(QDate Character::*day) const
{
    QMap<QString, QDate> result;
    for (auto it = m_characters.cbegin(); it != m_characters.cend(); ++it)
        if ((*it).*day != QDate())
            result.insert(characterOf(it.key()), (*it).*day);
    return result;
}

QList<LearningHistory::Week> LearningHistory::Summary::weeks() const
{
    QList<Week> result;
    for (int i = m_count - 1; i >= 0; --i)
        result.append({m_thisMonday.addDays(-7 * i)});
    QList<QSet<QDate>> days(m_count);
    QList<QSet<QString>> asked(m_count), known(m_count);

    QList<HistoryFile::Answer> ordered = m_recent;
    // A stable sort keeps file order for equal times, matching the tie rule in add().
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const HistoryFile::Answer &a, const HistoryFile::Answer &b) { return a.at < b.at; });
    QHash<QString, int> box; // each character's box before the answer
    for (auto it = m_characters.cbegin(); it != m_characters.cend(); ++it)
        if (it->lastBefore.isValid())
            box.insert(characterOf(it.key()), it->boxBefore);
    for (const HistoryFile::Answer &a : ordered) {
        // A character with no earlier answer starts in box 1.
        const int before = box.value(a.character, 1);
        // The box is carried forward even for an answer whose week is then skipped.
        box[a.character] = a.box;
        const int w = weekOf(a.at.date());
        if (w < 0)
            continue;
        days[w].insert(a.at.date());
        asked[w].insert(a.character);
        // Only a crossing counts: box 2 to 3 does, 3 to 4 does not, and reaching box 3 twice in
        // one week counts once.
        if (before < KnownBox && a.box >= KnownBox)
            known[w].insert(a.character);
    }
    for (int w = 0; w < m_count; ++w)
        result[w] = {result[w].monday, int(days[w].size()), int(asked[w].size()), int(known[w].size()),
                     int(m_traced[w].size())};
    return result;
}

QList<LearningHistory::Week> LearningHistory::weeks(const QList<HistoryFile::Answer> &answers,
                                                    const QList<HistoryFile::Tracing> &tracings, QDate today, int count)
{
    Summary summary(today, count);
    for (const HistoryFile::Answer &a : answers)
        summary.add(a);
    for (const HistoryFile::Tracing &t : tracings)
        summary.add(t);
    return summary.weeks();
}

QMap<QString, QDate> LearningHistory::lastRight(const QList<HistoryFile::Answer> &answers)
{
    // Only the per-character days are read here, so one week is enough and today's date does not
    // change the result.
    Summary summary(QDate::currentDate(), 1);
    for (const HistoryFile::Answer &a : answers)
        summary.add(a);
    return summary.lastRight();
}

QMap<QString, QDate> LearningHistory::lastTraced(const QList<HistoryFile::Tracing> &tracings)
{
    Summary summary(QDate::currentDate(), 1);
    for (const HistoryFile::Tracing &t : tracings)
        summary.add(t);
    return summary.lastTraced();
}
