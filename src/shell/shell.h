#pragma once
#include "data/family.h"
#include "shell/parentactions.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class ChildModeScreen;
class Form1;
class Form3;
class ListeningGameWindow;
class QWidget;

// The owner of the family's data while the program runs: the saved list, the children and the
// child who played last. It opens every window, hands it what it shows and takes back what the
// window reports; the windows only ask. Every parent action has one route here, from the card
// board, the maintenance window (系统维护), child mode's parent menu and the game alike.
class Shell : public QObject
{
    Q_OBJECT
public:
    // The data as the start read it; `childMode`: the board goes into the child's screen first.
    Shell(QStringList list, Family::Children children, int lastChild, bool childMode);
    ~Shell() override;

    // The card board, in child mode or as a window, until the program ends.
    void run();

    // The parent's actions, each over the window that asked.
    void openMaintenance(QWidget *over);
    // The parent's view of what the children have learned, on the child who played last.
    void openProgress(QWidget *over);
    void askChildMode(QWidget *over);
    // 找一找 on the recorded characters of the list: with two or more children the child picks its
    // picture first (ChildPickerWindow), and the game keeps that child's memory; with fewer than
    // four recorded characters a message for the parent and no game. The number of the child who
    // played, 0 when no game was played.
    int playGame(QWidget *over);
    // Answers the requests of the game window of child `player` for as long as it lives.
    void serve(ListeningGameWindow &window, int player);

    const QStringList &list() const { return m_list; }
    const Family::Children &children() const { return m_children; }
    int lastChild() const { return m_lastChild; }

private:
    // The parent's view on child `child`, offering child mode or not; the child shown last.
    int openProgress(QWidget *over, int child, const QString &problem, bool offerChildMode);
    void serve(Form3 &window);
    void serve(ChildModeScreen &screen);
    void showList();
    bool childModeOffered() const { return !m_childMode && !m_childModeAsked; }

    QStringList m_list;
    Family::Children m_children;
    int m_lastChild = 1;
    bool m_childMode = false;
    // Turned on from a parent's window: kept at once, and the child's screen comes when the
    // parent's windows have closed.
    bool m_childModeAsked = false;
    // The backup, the restore, lesson packs, the cards and the language, for every window that asks.
    ParentActions m_actions;
    QPointer<Form1> m_board; // while run() runs
};
