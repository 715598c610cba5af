#pragma once

#include <QObject>
#include <QStringList>

#include <optional>

class ChildModeScreen;
class Form3;
class QWidget;

// What a parent asks for in the maintenance window (系统维护) and in child mode's parent menu,
// done here once for both: the backup, the restore, lesson packs, the flash cards and the
// language. The windows only ask; the cards are printed from the list the shell owns, and what
// changes the list is reported back for the shell to take.
class ParentActions : public QObject
{
    Q_OBJECT
public:
    // `list` is the shell's saved list, read at the start and kept as windows save it.
    explicit ParentActions(const QStringList &list, QObject *parent = nullptr);

    // Answers every request of the window for as long as it lives.
    void serve(Form3 &window);
    void serve(ChildModeScreen &screen);

    bool backup(QWidget *over);
    // The data replaced by a backup's: restored() has been reported, so the list is the restored one.
    bool restore(QWidget *over);
    bool exportPack(QWidget *over);
    // The characters a lesson pack appended to the saved list; imported() has been reported.
    std::optional<QStringList> importPack(QWidget *over);
    bool printCards(QWidget *over, const QStringList &characters);
    bool printCards(QWidget *over) { return printCards(over, m_list); }
    void chooseLanguage(QWidget *over);

signals:
    // A restore replaced the saved list, the recordings and the children.
    void restored(const QStringList &savedList);
    // A lesson pack appended these characters to the saved list.
    void imported(const QStringList &added);

private:
    const QStringList &m_list;
};
