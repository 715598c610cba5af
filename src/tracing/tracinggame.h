#pragma once
#include "data/historyfile.h"
#include "data/strokedata.h"

#include <QDateTime>
#include <QList>
#include <QPolygonF>
#include <QString>
#include <QStringList>

#include <functional>

// 写一写 without its window: the characters of a round in turn, the next stroke of each, the
// child's tries. A stroke drawn along its median is accepted; after two misses the stroke is
// shown (the window writes it) and then the child draws it. A character whose
// strokes are all done earns a star, and a line in the child's history says how it went: its
// strokes, how many showed themselves, the misses. The boxes of 找一找 stay as they are.
class TracingGame
{
public:
    static constexpr int MissesBeforeShowing = 2;

    using Clock = std::function<QDateTime()>;

    struct Entry
    {
        QString character;
        StrokeCharacter strokes;
    };

    // The characters with stroke data, in their order; the others are left out. Each character
    // finished is appended to the history at `historyPath` (nothing is written when it is empty).
    TracingGame(const QStringList &characters, StrokeData &data, const QString &historyPath = {},
                Clock now = &QDateTime::currentDateTime);

    bool canPlay() const { return !m_entries.isEmpty(); }
    const QList<Entry> &entries() const { return m_entries; }
    bool isOver() const { return m_current >= m_entries.size(); }
    const Entry &current() const { return m_entries.at(m_current); }
    qsizetype currentIndex() const { return m_current; }
    // The stroke to draw next of the current character.
    qsizetype stroke() const { return m_stroke; }
    int misses() const { return m_misses; }
    // Of the current character: the strokes that showed themselves, and the misses of all strokes.
    int shownStrokes() const { return m_shown; }
    int characterMisses() const { return m_characterMisses; }
    int stars() const { return m_stars; }
    // Why the last finished character could not be written to the history, for the parent; empty
    // while all is well. The child plays on either way.
    const QString &historyProblem() const { return m_problem; }

    enum class Outcome {
        Accepted,     // the stroke is drawn; more strokes follow
        Missed,       // not the stroke; try again
        ShowStroke,   // the second miss: the stroke shows itself, then strokeShown()
        CharacterDone // the last stroke is drawn: a star
    };
    Outcome trace(const QPolygonF &drawn);
    // The stroke has shown itself: the child draws it now, with two tries again.
    void strokeShown();
    // On to the next character (after CharacterDone).
    void next();

private:
    Outcome strokeDone();
    void record();

    QList<Entry> m_entries;
    QString m_historyPath;
    Clock m_now;
    QString m_problem;
    qsizetype m_current = 0;
    qsizetype m_stroke = 0;
    int m_misses = 0;
    int m_shown = 0;
    int m_characterMisses = 0;
    int m_stars = 0;
};
