#pragma once
#include "data/strokedata.h"

#include <QList>
#include <QPolygonF>
#include <QString>
#include <QStringList>

// 写一写 without its window: the characters of a round in turn, the next stroke of each, the
// child's tries. A stroke drawn along its median is accepted; after two misses the stroke is
// shown instead (the window writes it) and the child goes on with the next. A character whose
// strokes are all done earns a star.
class TracingGame
{
public:
    static constexpr int MissesBeforeShowing = 2;

    struct Entry
    {
        QString character;
        StrokeCharacter strokes;
    };

    // The characters with stroke data, in their order; the others are left out.
    TracingGame(const QStringList &characters, StrokeData &data);

    bool canPlay() const { return !m_entries.isEmpty(); }
    const QList<Entry> &entries() const { return m_entries; }
    bool isOver() const { return m_current >= m_entries.size(); }
    const Entry &current() const { return m_entries.at(m_current); }
    qsizetype currentIndex() const { return m_current; }
    // The stroke to draw next of the current character.
    qsizetype stroke() const { return m_stroke; }
    int misses() const { return m_misses; }
    int stars() const { return m_stars; }

    enum class Outcome {
        Accepted,     // the stroke is drawn; more strokes follow
        Missed,       // not the stroke; try again
        ShowStroke,   // the second miss: the stroke shows itself, then strokeShown()
        CharacterDone // the last stroke is drawn: a star
    };
    Outcome trace(const QPolygonF &drawn);
    // The stroke that showed itself is done; CharacterDone when it was the last.
    Outcome strokeShown();
    // On to the next character (after CharacterDone).
    void next();

private:
    Outcome strokeDone();

    QList<Entry> m_entries;
    qsizetype m_current = 0;
    qsizetype m_stroke = 0;
    int m_misses = 0;
    int m_stars = 0;
};
