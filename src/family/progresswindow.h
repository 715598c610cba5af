#pragma once
#include "data/family.h"
#include "data/historyfile.h"
#include "data/memoryfile.h"
#include "family/learninghistory.h"
#include "widgets/fixedwindow.h"
#include <QPointer>

#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// Bars of the last weeks: characters asked (light) and newly known (dark), drawn with QPainter.
class WeekChart : public QWidget
{
    Q_OBJECT
public:
    explicit WeekChart(QWidget *parent = nullptr);
    void setWeeks(const QList<LearningHistory::Week> &weeks);
    const QList<LearningHistory::Week> &weeks() const { return m_weeks; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<LearningHistory::Week> m_weeks;
};

// The parent's view of what a child has learned (学习情况). At the top the child, with buttons to
// add, rename and remove children. The table has every character of the list with its pinyin,
// its box (as stars), how often it was found and missed, the last day it was practised, whether
// it has a recording (合成 for the synthetic voice), the last day it was found and the last day
// it was written in 写一写; the weakest first, and last those never asked (未练习). Beside it the
// last weeks: days played, characters asked, characters newly known, characters written, and a
// bar chart. One button gives every character without a
// recording the synthetic voice. Esc and its close button close it.
class ProgressWindow : public FixedWindow
{
    Q_OBJECT
public:
    static constexpr int WeekCount = 6;
    enum Column { Character, Pinyin, Box, Right, Missed, LastPractised, Recording, LastRight, LastTraced, Due };
    enum WeekColumn { Monday, DaysPlayed, Asked, NewlyKnown, Traced };

    struct Row
    {
        QString character;
        MemoryFile::Entry entry;
        bool asked = false;
        bool recorded = false;
        bool synthetic = false;
    };
    // The list's distinct characters: those asked weakest first (lowest box, then most missed,
    // then fewest right), then those never asked; characters alike stay in list order.
    static QList<Row> rows(const QStringList &list, const MemoryFile::Table &progress);
    // Whether a character asked before is due today in 找一找, overdue (by how many days) or
    // resting until a later day; a dash for one never asked.
    static QString dueText(const Row &row, QDate today);

    // Shows the child of number `child` first; `problem`: what went wrong with its memory.
    ProgressWindow(const QStringList &list, const Family::Children &children, int child, QWidget *parent,
                   const QString &problem = {}, QDate today = QDate::currentDate());

    QComboBox *childBox() const { return m_childBox; }
    QPushButton *addChildButton() const { return m_addChild; }
    QPushButton *renameChildButton() const { return m_renameChild; }
    QPushButton *removeChildButton() const { return m_removeChild; }
    QTableWidget *table() const { return m_table; }
    QTableWidget *weekTable() const { return m_weekTable; }
    WeekChart *weekChart() const { return m_chart; }
    QPushButton *closeButton() const { return m_close; }
    QPushButton *childModeButton() const { return m_childMode; }
    // The button that turns child mode on, for an opener that keeps it.
    void offerChildMode(bool offered);
    QPushButton *voiceButton() const { return m_voice; }
    QLabel *problemLabel() const { return m_problem; }
    // The next characters to teach, as 推荐下一批 offers them.
    QLabel *nextLabel() const { return m_next; }
    const Family::Children &children() const { return m_children; }
    int child() const;

    // The menu of readings of the character in table row `row`, at `at` (the table's right-click):
    // the one chosen is remembered and shown from then on.
    void chooseReading(int row, const QPoint &at);
    // A click on a row: the character writes itself stroke by stroke in a window of its own, where
    // the stroke data was built in. The window, while it is open (null otherwise).
    QDialog *strokeOrder() const { return m_strokeOrder; }

signals:
    // The parent added, renamed or removed a child; the children file has been written.
    void childrenChanged(const Family::Children &children);
    // The parent turns child mode on; the opener keeps it.
    void childModeRequested();

protected:
    void cancelKey() override;

private:
    void showStrokeOrder(int row);
    void fillChildren(int select);
    void showChild();
    void fill();
    void giveVoices();
    void addChild();
    void renameChild();
    void removeChild();
    bool saveChildren(const Family::Children &children);

    QStringList m_list;
    Family::Children m_children;
    QString m_firstProblem; // told for the child the view opened on
    int m_problemChild = 0;
    QDate m_today;
    MemoryFile::Table m_progress;
    LearningHistory::Summary m_history; // the child's history, summed up as it was read
    QComboBox *m_childBox = nullptr;
    QPushButton *m_addChild = nullptr;
    QPushButton *m_renameChild = nullptr;
    QPushButton *m_removeChild = nullptr;
    QTableWidget *m_table = nullptr;
    QTableWidget *m_weekTable = nullptr;
    WeekChart *m_chart = nullptr;
    QPushButton *m_voice = nullptr;
    QLabel *m_problem = nullptr;
    QLabel *m_next = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_childMode = nullptr;
    QPointer<QDialog> m_strokeOrder;
};
