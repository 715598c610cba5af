#pragma once
#include "data/historyfile.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>

// What a child's history says to the parent: how each of the last weeks went, when each
// character was last found, and when it was last written in 写一写.
namespace LearningHistory {

// A character counts as known from box 3 on: found on two days apart.
constexpr int KnownBox = 3;

struct Week
{
    QDate monday;
    int daysPlayed = 0;
    int asked = 0;      // distinct characters with a counted answer
    int newlyKnown = 0; // distinct characters that reached box 3 from below
    int traced = 0;     // distinct characters written to their last stroke in 写一写
    bool operator==(const Week &) const = default;
};

// What the parent's view shows of a child's history, summed up as the lines come in any order: the
// weeks, and the last day of each character's practice, find and writing. Only the answers of the
// weeks shown (and any after them) are kept, with each character's last box before them, so that
// years of history cost no more than those weeks.
class Summary
{
public:
    Summary(QDate today, int weekCount);

    void add(const HistoryFile::Answer &answer);
    void add(const HistoryFile::Tracing &tracing);

    QList<Week> weeks() const;
    // The day each character was last answered, last found at the first try, last written.
    QMap<QString, QDate> lastPractised() const { return days(&Character::practised); }
    QMap<QString, QDate> lastRight() const { return days(&Character::right); }
    QMap<QString, QDate> lastTraced() const { return days(&Character::traced); }

private:
    // The week of the day among those shown, -1 outside them.
    int weekOf(QDate date) const;

    // What is kept of one character.
    struct Character
    {
        QDate practised, right, traced;
        QDateTime lastBefore; // its last answer before the first week shown, invalid if none
        int boxBefore = 1;    // the box that answer left it in
    };
    QMap<QString, QDate> days(QDate Character::*day) const;

    QDate m_thisMonday;
    int m_count = 0;
    QHash<QChar, Character> m_characters; // a character is one code unit
    QList<HistoryFile::Answer> m_recent;  // the answers from the first week shown on
    QList<QSet<QString>> m_traced;
};

// The `count` weeks up to the one holding `today`, the oldest first. Days played, characters
// asked and newly known come from the answers alone; the characters written from `tracings`.
QList<Week> weeks(const QList<HistoryFile::Answer> &answers, const QList<HistoryFile::Tracing> &tracings, QDate today,
                  int count);
inline QList<Week> weeks(const QList<HistoryFile::Answer> &answers, QDate today, int count)
{
    return weeks(answers, {}, today, count);
}

// The day each character was last found at the first try.
QMap<QString, QDate> lastRight(const QList<HistoryFile::Answer> &answers);

// The day each character was last written in 写一写.
QMap<QString, QDate> lastTraced(const QList<HistoryFile::Tracing> &tracings);

}
