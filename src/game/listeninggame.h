#pragma once
#include "data/progressfile.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QRandomGenerator;

// The listening game without its window: which character is asked, which cards go with it, and
// what the game remembers of each character.
//
// Only characters with a recording take part. Each sits in a box from 1 to 5 (Leitner's boxes):
// a right answer at the first try moves it up one box, a miss puts it back in box 1. Box n is due
// again 0, 1, 2, 4 and 8 days after the character was last asked. A question asks a due
// character of the lowest box there is, never the one asked just before; the three other cards
// are recorded characters drawn at random. A round is ten questions, fewer for a short list.
// The progress file is written after every answer.
class ListeningGame
{
public:
    static constexpr int CardCount = 4;
    static constexpr int MinimumCharacters = CardCount;
    static constexpr int RoundLength = 10;
    static constexpr int DueAfterDays[ProgressFile::HighestBox] = {0, 1, 2, 4, 8};

    using Today = std::function<QDate()>;

    struct Question
    {
        QString answer;
        QStringList cards; // CardCount characters, the answer among them
    };

    // How a question of the round went.
    enum class Mark { Open, RightFirstTry, RightAfterMiss };
    enum class Choice { Right, Wrong, NotAsked };

    // The list file's characters; progress is read from and written to progressPath.
    ListeningGame(const QStringList &list, const QString &progressPath, Today today, QRandomGenerator *random);

    // The distinct characters of the list whose recording exists, in list order.
    static QStringList recordedOf(const QStringList &list);
    static bool isDue(const ProgressFile::Entry &entry, QDate today);

    const QStringList &list() const { return m_list; }
    const QStringList &recorded() const { return m_recorded; }
    bool canPlay() const { return m_recorded.size() >= MinimumCharacters; }
    const ProgressFile::Table &progress() const { return m_progress; }
    // A progress file that could not be read and was moved aside (empty when there was none).
    const QString &keptAs() const { return m_keptAs; }
    // What went wrong with the progress file (read, kept aside, or the last save), in the
    // parent's words; empty while all is well.
    const QString &progressProblem() const { return m_problem; }

    void startRound();
    int roundLength() const;
    const QList<Mark> &marks() const { return m_marks; }
    int stars() const;
    bool roundOver() const;

    // Asks the next question of the round (canPlay() and !roundOver()).
    const Question &nextQuestion();
    const Question &question() const { return m_question; }
    // The child picked a card. A wrong card counts the question as missed (once); the right one
    // ends the question.
    Choice choose(const QString &card);

private:
    ProgressFile::Entry entry(const QString &character) const { return m_progress.value(character); }
    QString pickAnswer();
    void save();

    QStringList m_list;
    QStringList m_recorded;
    QString m_path;
    Today m_today;
    QRandomGenerator *m_random;
    ProgressFile::Table m_progress;
    QString m_keptAs;
    QString m_problem;
    bool m_mayWrite = true;

    QList<Mark> m_marks;
    Question m_question;
    bool m_answered = true;
    bool m_missed = false;
};
