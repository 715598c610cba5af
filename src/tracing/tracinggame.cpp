#include "tracing/tracinggame.h"
#include "tracing/strokematch.h"

TracingGame::TracingGame(const QStringList &characters, StrokeData &data)
{
    for (const QString &character : characters) {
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
    return ++m_misses >= MissesBeforeShowing ? Outcome::ShowStroke : Outcome::Missed;
}

TracingGame::Outcome TracingGame::strokeShown()
{
    return isOver() ? Outcome::Missed : strokeDone();
}

TracingGame::Outcome TracingGame::strokeDone()
{
    m_misses = 0;
    if (++m_stroke < current().strokes.strokeCount())
        return Outcome::Accepted;
    ++m_stars;
    return Outcome::CharacterDone;
}

void TracingGame::next()
{
    if (isOver())
        return;
    ++m_current;
    m_stroke = 0;
    m_misses = 0;
}
