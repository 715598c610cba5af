#pragma once
#include "data/historyfile.h"
#include "data/memoryfile.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class QRandomGenerator;

// The listening game without its window: which character is asked, which cards go with it, and
// what the game remembers of each character.
//
// Only characters with a recording take part. Each sits in a box from 1 to 5 (Leitner's boxes).
// Box n is due 0, 1, 2, 4 and 8 days after the day the character came into it. A right answer at
// the first try moves a due character up one box; before it is due the answer is counted and
// moves nothing. A miss puts it back in box 1. So box 5 takes right answers on at least four
// days over a week.
//
// Only answers that can show knowledge count. A question's answer is its first click, and that
// click counts only when the question's sound has been heard to its end (heard()) and the click
// before it, on any card, lies at least BurstGap ms back: a child who listens and chooses never
// clicks that fast, a child clicking at random does. A question whose first click does not count
// changes nothing in the memory, and its star stays pale.
//
// A question asks a due character not yet asked today, of the lowest box; once each due one has
// been asked today, one moved up today that is still to be asked again (one moved into box n is
// asked n more times that day: a lucky guess seldom holds, and a miss puts it back in box 1);
// then a due one of the lowest box; with none due, one of the lowest box. Never the one asked
// just before. The three other cards are recorded characters drawn at random. A round is ten
// questions, fewer for a short list. The memory is written, and the history appended to, after
// every counted answer.
class ListeningGame
{
public:
    static constexpr int CardCount = 4;
    static constexpr int MinimumCharacters = CardCount;
    static constexpr int RoundLength = 10;
    static constexpr int DueAfterDays[MemoryFile::HighestBox] = {0, 1, 2, 4, 8};

    static constexpr int BurstGap = 1000; // ms

    using Clock = std::function<QDateTime()>;

    struct Question
    {
        QString answer;
        QStringList cards; // CardCount characters, the answer among them
    };

    // How a question of the round went.
    enum class Mark { Open, RightFirstTry, RightAfterMiss };
    // Tried: a card of this question clicked before.
    enum class Choice { Right, Wrong, NotAsked, Tried };

    // The list file's characters; the child's memory is read from and written to memoryPath,
    // each counted answer appended to historyPath (none when empty).
    ListeningGame(const QStringList &list, const QString &memoryPath, const QString &historyPath, Clock now,
                  QRandomGenerator *random);

    // The distinct characters of the list whose recording exists, in list order.
    static QStringList recordedOf(const QStringList &list);
    static bool isDue(const MemoryFile::Entry &entry, QDate today);

    const QStringList &list() const { return m_list; }
    const QStringList &recorded() const { return m_recorded; }
    bool canPlay() const { return m_recorded.size() >= MinimumCharacters; }
    const MemoryFile::Table &memory() const { return m_memory; }
    // A memory file that could not be read and was moved aside (empty when there was none).
    const QString &keptAs() const { return m_keptAs; }
    // What went wrong with the memory file (read, kept aside, or the last save), in the
    // parent's words; empty while all is well.
    const QString &memoryProblem() const { return m_problem; }
    // The history the game appends its counted answers to, for 写一写 after the round to append
    // the characters written; empty when the game writes none this time.
    QString historyPath() const { return m_mayWrite ? m_historyPath : QString(); }

    void startRound();
    int roundLength() const;
    const QList<Mark> &marks() const { return m_marks; }
    int stars() const;
    bool roundOver() const;

    // Asks the next question of the round (canPlay() and !roundOver()).
    const Question &nextQuestion();
    const Question &question() const { return m_question; }
    // The question's sound has been played to its end (again after "listen again").
    void heard();
    bool questionHeard() const { return m_heardAt.isValid(); }
    // The child clicked a card. A wrong card is a miss, the right one ends the question; only the
    // question's first click can count (see above).
    Choice choose(const QString &card);
    // Whether the current question's answer counted.
    bool counted() const { return m_counted; }
    // Every card click since the game began, and the answers that counted.
    int clicks() const { return m_clicks; }
    int countedAnswers() const { return m_countedAnswers; }

private:
    MemoryFile::Entry entry(const QString &character) const { return m_memory.value(character); }
    QString pickAnswer();
    void save(const QString &character, bool right, qint64 milliseconds);

    QStringList m_list;
    QStringList m_recorded;
    QString m_path;
    QString m_historyPath;
    Clock m_now;
    QRandomGenerator *m_random;
    MemoryFile::Table m_memory;
    QString m_keptAs;
    QString m_problem;
    bool m_mayWrite = true;

    QList<Mark> m_marks;
    Question m_question;
    bool m_answered = true;
    QStringList m_tried; // the cards clicked for this question
    bool m_counted = false;
    QDateTime m_heardAt;   // the question's sound first ended here
    QDateTime m_lastClick; // of any card, of any question
    QDate m_askedDay;
    QStringList m_askedToday;
    QMap<QString, int> m_toCheck; // moved up today: how often still to be asked today
    int m_clicks = 0;
    int m_countedAnswers = 0;
};
