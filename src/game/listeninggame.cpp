/*
 * Runs the listening game on a per-character memory of boxes. The constructor loads the memory
 * file and keeps only characters that have a recording. nextQuestion picks an answer through
 * pickAnswer and deals the cards, heard notes when the sound was first heard, and choose scores
 * the first click, moves the box, fills a star and saves. The calls follow that order for each
 * question. The per-day lists m_askedToday and m_toCheck are cleared when the date changes.
 */
#include "game/listeninggame.h"
#include "data/soundlibrary.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <algorithm>

using namespace Qt::StringLiterals;

ListeningGame::ListeningGame(const QStringList &list, const QString &memoryPath, const QString &historyPath, Clock now,
                             QRandomGenerator *random)
    : m_list(list)
    , m_recorded(recordedOf(list))
    , m_path(memoryPath)
    , m_historyPath(historyPath)
    , m_now(std::move(now))
    , m_random(random)
{
    MemoryFile::LoadResult loaded = MemoryFile::load(m_path, QDateTime::currentDateTime());
    m_memory = loaded.table;
    m_keptAs = loaded.keptAs;
    m_mayWrite = loaded.mayWrite();
    // When the file can be neither read nor set aside, the game still plays but save() writes
    // nothing.
    if (!m_mayWrite) {
        qWarning("%s; the game keeps no memory this time", qPrintable(loaded.error));
        m_problem = u"学习情况文件 %1 读不出来，也无法放在一边，这次不记录学习情况。"_s.arg(m_path);
    } else if (!m_keptAs.isEmpty()) {
        m_problem = u"原来的学习情况文件读不出来，已经改名为 %1 留着，学习情况从头记录。"_s.arg(m_keptAs);
    }
    // startRound leaves m_answered true, so choose() answers NotAsked until nextQuestion() is
    // called.
    startRound();
}

QStringList ListeningGame::recordedOf(const QStringList &list)
{
    QStringList recorded;
    // Keeps list order and drops duplicates and characters without a sound file. Only these can be
    // asked or dealt as cards.
    for (const QString &character : list)
        if (!recorded.contains(character) && SoundLibrary::exists(SoundLibrary::characterPath(character)))
            recorded.append(character);
    return recorded;
}

bool ListeningGame::isDue(const MemoryFile::Entry &entry, QDate today)
{
    // A character never answered is always due.
    if (!entry.last.isValid())
        return true;
    // Clamping keeps DueAfterDays[box - 1] within range for a box read outside
    // LowestBox..HighestBox.
    const int box = std::clamp(entry.box, MemoryFile::LowestBox, MemoryFile::HighestBox);
    // A last day after today comes from a clock that was wrong: it holds nothing back.
    const qint64 days = entry.last.daysTo(today);
    return days < 0 || days >= DueAfterDays[box - 1];
}

void ListeningGame::startRound()
{
    // With three recorded characters and a larger RoundLength, the round has three marks.
    m_marks = QList<Mark>(roundLength(), Mark::Open);
    m_answered = true;
}

int ListeningGame::roundLength() const
{
    return std::min(RoundLength, int(m_recorded.size()));
}

int ListeningGame::stars() const
{
    return int(std::count(m_marks.cbegin(), m_marks.cend(), Mark::RightFirstTry));
}

bool ListeningGame::roundOver() const
{
    return m_answered && !m_marks.contains(Mark::Open);
}

QString ListeningGame::pickAnswer()
{
    const QDate today = m_now().date();
    // A new day clears the per-day lists, so every due character becomes fresh again.
    if (m_askedDay != today) {
        m_askedDay = today;
        m_askedToday.clear();
        m_toCheck.clear();
    }
    QStringList candidates = m_recorded;
    // Avoids asking the same character twice in a row unless it is the only one.
    if (candidates.size() > 1)
        candidates.removeOne(m_question.answer);
    QStringList due;
    std::copy_if(candidates.cbegin(), candidates.cend(), std::back_inserter(due),
                 [&](const QString &c) { return isDue(entry(c), today); });
    // Each due character comes once a day before the weak ones come again, so that a known one
    // in a higher box is asked on its day and not crowded out by box 1.
    QStringList fresh;
    std::copy_if(due.cbegin(), due.cend(), std::back_inserter(fresh),
                 [&](const QString &c) { return !m_askedToday.contains(c); });
    // A character moved up today is asked again before box 1 comes again: a lucky guess seldom
    // holds.
    QStringList check;
    std::copy_if(candidates.cbegin(), candidates.cend(), std::back_inserter(check),
                 [&](const QString &c) { return m_toCheck.contains(c); });
    // When nothing is due the child still plays: the lowest box comes first all the same.
    const QStringList &pool = !fresh.isEmpty() ? fresh : !check.isEmpty() ? check : !due.isEmpty() ? due : candidates;
    int lowest = MemoryFile::HighestBox;
    for (const QString &c : pool)
        lowest = std::min(lowest, entry(c).box);
    QStringList lowestBox;
    std::copy_if(pool.cbegin(), pool.cend(), std::back_inserter(lowestBox),
                 [&](const QString &c) { return entry(c).box == lowest; });
    return lowestBox.at(m_random->bounded(int(lowestBox.size())));
}

const ListeningGame::Question &ListeningGame::nextQuestion()
{
    const QString answer = pickAnswer();
    QStringList others = m_recorded;
    others.removeOne(answer);
    std::shuffle(others.begin(), others.end(), *m_random);
    // Fewer recorded characters than CardCount give fewer cards.
    QStringList cards = others.mid(0, CardCount - 1);
    cards.append(answer);
    // The second shuffle places the answer at a random position among the cards.
    std::shuffle(cards.begin(), cards.end(), *m_random);
    m_question = {answer, cards};
    m_answered = false;
    m_tried.clear();
    m_counted = false;
    m_heardAt = {};
    if (!m_askedToday.contains(answer))
        m_askedToday.append(answer);
    // The counter counts remaining checks. A character moved up to box 3 is asked again from the
    // check pool up to three times today.
    if (m_toCheck.contains(answer) && --m_toCheck[answer] <= 0)
        m_toCheck.remove(answer);
    return m_question;
}

void ListeningGame::heard()
{
    // Only the first hearing counts, so a replayed sound does not shorten the measured time.
    if (!m_answered && !m_heardAt.isValid())
        m_heardAt = m_now();
}

ListeningGame::Choice ListeningGame::choose(const QString &card)
{
    const QDateTime now = m_now();
    // Any click within BurstGap ms of the previous click, even one ignored below, makes this a
    // burst.
    const bool burst = m_lastClick.isValid() && m_lastClick.msecsTo(now) < BurstGap;
    m_lastClick = now;
    ++m_clicks;
    if (m_answered || !m_question.cards.contains(card))
        return Choice::NotAsked;
    if (m_tried.contains(card))
        return Choice::Tried;
    m_tried.append(card);
    const bool right = card == m_question.answer;
    if (m_tried.size() == 1) {
        // Only a first try counts, and only if the sound was heard and the click was no burst.
        m_counted = m_heardAt.isValid() && !burst;
        if (m_counted) {
            ++m_countedAnswers;
            MemoryFile::Entry &e = m_memory[m_question.answer];
            const QDate today = now.date();
            if (!right) {
                m_toCheck.remove(m_question.answer);
                e.missed += 1;
                // A miss sends the character back to the lowest box and drops any pending check.
                e.box = MemoryFile::LowestBox;
                e.last = today;
            } else {
                e.right += 1;
                // A right answer to a character not yet due adds to right but keeps its box and
                // last day.
                if (isDue(e, today)) {
                    e.box = std::min(e.box + 1, int(MemoryFile::HighestBox));
                    e.last = today;
                    m_toCheck[m_question.answer] = e.box;
                }
            }
            save(m_question.answer, right, m_heardAt.msecsTo(now));
        }
    }
    if (right) {
        // The first open mark is filled. It gets a star only for a counted right first try.
        m_answered = true;
        // A question asked after the round's last mark (the caller went on past roundOver()) is
        // counted in the memory, but has no star of its own to mark.
        if (const qsizetype open = m_marks.indexOf(Mark::Open); open >= 0)
            m_marks[open] = m_tried.size() == 1 && m_counted ? Mark::RightFirstTry : Mark::RightAfterMiss;
    }
    return right ? Choice::Right : Choice::Wrong;
}

void ListeningGame::save(const QString &character, bool right, qint64 milliseconds)
{
    if (!m_mayWrite)
        return;
    const QString error = MemoryFile::write(m_path, m_memory);
    if (!error.isEmpty()) {
        qWarning("cannot save %s: %s", qPrintable(m_path), qPrintable(error));
        m_problem = u"学习情况没有保存：%1"_s.arg(error);
    }
    if (m_historyPath.isEmpty())
        return;
    // The answer time is clamped to 0 to 3600000 ms, and the box recorded is the one after the
    // answer.
    const HistoryFile::Answer answer{m_now(), character, right, int(std::clamp<qint64>(milliseconds, 0, 3600 * 1000)),
                                     m_memory.value(character).box};
    if (const QString why = HistoryFile::append(m_historyPath, answer); !why.isEmpty()) {
        qWarning("cannot append to %s: %s", qPrintable(m_historyPath), qPrintable(why));
        // When both writes fail, the memory file's error stays as the problem shown.
        if (error.isEmpty())
            m_problem = u"练习记录没有保存：%1"_s.arg(why);
    }
}
