#pragma once
#include "data/historyfile.h"

#include <QDate>
#include <QList>
#include <QMap>

// What a child's history says to the parent: how each of the last weeks went, and when each
// character was last found.
namespace LearningHistory {

// A character counts as known from box 3 on: found on two days apart.
constexpr int KnownBox = 3;

struct Week
{
    QDate monday;
    int daysPlayed = 0;
    int asked = 0;      // distinct characters with a counted answer
    int newlyKnown = 0; // distinct characters that reached box 3 from below
    bool operator==(const Week &) const = default;
};

// The `count` weeks up to the one holding `today`, the oldest first.
QList<Week> weeks(const QList<HistoryFile::Answer> &answers, QDate today, int count);

// The day each character was last found at the first try.
QMap<QString, QDate> lastRight(const QList<HistoryFile::Answer> &answers);

}
