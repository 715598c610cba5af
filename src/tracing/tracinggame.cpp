/*
 * Keeps the round's progress as indexes: m_current picks the entry and m_stroke its next median,
 * which trace judges with StrokeMatch. Misses are counted per stroke (reset on an accept or a
 * showing) and per character. A finished character adds a star and appends one history record.
 */
#include "tracing/tracinggame.h"
#include "tracing/strokematch.h"

#include <algorithm>

using namespace Qt::StringLiterals;

TracingGame::TracingGame(const QStringList &characters, StrokeData &data, const QString &historyPath, Clock now)
    : m_historyPath(historyPath)
    , m_now(std::move(now))
{
    for (const QString &character : characters) {
        // Only strings of a single UTF-16 unit are looked up; others, and characters without
        // stroke data, are skipped.
        if (character.size() != 1)
            continue;
        if (auto strokes = data.character(character.front()))
            m_entries.append({character, std::move(*strokes)});
    }
}

TracingGame::Outcome TracingGame::trace(const QPolygonF &drawn)
{
    if (isOver())
        return Outcome::Missed;
    if (StrokeMatch::judge(drawn, current().strokes.medians.at(m_stroke)) == StrokeMatch::Verdict::Accepted)
        return strokeDone();
    ++m_characterMisses;
    // The second miss gives ShowStroke, and later misses do too until strokeShown resets the
    // count.
    return ++m_misses >= MissesBeforeShowing ? Outcome::ShowStroke : Outcome::Missed;
}

void TracingGame::strokeShown()
{
    if (isOver())
        return;
    ++m_shown;
    m_misses = 0;
}

TracingGame::Outcome TracingGame::strokeDone()
{
    m_misses = 0;
    if (++m_stroke < current().strokes.strokeCount())
        return Outcome::Accepted;
    ++m_stars;
    record();
    return Outcome::CharacterDone;
}

void TracingGame::record()
{
    if (m_historyPath.isEmpty())
        return;
    using HistoryFile::Tracing;
    // Clamped into the history's range: a character with 0 strokes records 1.
    const int strokes = int(std::clamp<qsizetype>(current().strokes.strokeCount(), 1, Tracing::MostStrokes));
    // The shown strokes and the misses are clamped too, so the record stays within what the
    // history can hold.
    const Tracing tracing{m_now(), current().character, strokes, std::min(m_shown, strokes),
                          std::min(m_characterMisses, Tracing::MostMisses)};
    if (const QString why = HistoryFile::append(m_historyPath, tracing); !why.isEmpty()) {
        qWarning("cannot append to %s: %s", qPrintable(m_historyPath), qPrintable(why));
        m_problem = u"写一写的记录没有保存：%1"_s.arg(why);
    }
}

void TracingGame::next()
{
    if (isOver())
        return;
    ++m_current;
    m_stroke = 0;
    m_misses = 0;
    m_shown = 0;
    m_characterMisses = 0;
}
