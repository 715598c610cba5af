#pragma once
#include <QDialog>

class QListWidget;
class QPushButton;

// The recordings that lie in the sound library while the working list does not name their
// characters: copied in before the characters were added, left by a list edited by hand or an
// older list put back. The parent adds their characters to the list (the recording becomes the
// card's voice) or deletes them, asked first. The window itself changes nothing on disk: it
// reports what the parent chose, and whoever opened it drops an entry once it has been dealt with.
class UnnamedRecordingsDialog : public QDialog
{
    Q_OBJECT
public:
    UnnamedRecordingsDialog(const QStringList &characters, QWidget *parent);

    QListWidget *recordings() const { return m_recordings; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *addAllButton() const { return m_addAll; }
    QPushButton *deleteButton() const { return m_delete; }

    // The characters still shown.
    QStringList characters() const;
    // The character's recording was dealt with: it leaves the window.
    void drop(const QString &character);

    // The question asked before a recording is deleted, and its two answers.
    static QString deleteQuestion(const QString &character);
    static QString deleteAnswer();
    static QString keepAnswer();

signals:
    // The parent chose to add these characters to the list, each with its recording.
    void addChosen(const QStringList &characters);
    // The parent said yes to deleting the character's recording.
    void deleteChosen(const QString &character);

private:
    QString selected() const;
    void add(const QStringList &characters);
    void askToDelete();
    void followSelection();

    QListWidget *m_recordings;
    QPushButton *m_add;
    QPushButton *m_addAll;
    QPushButton *m_delete;
};
