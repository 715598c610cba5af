#pragma once
#include "data/historyfile.h"

#include <QDate>
#include <QList>
#include <QMap>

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
