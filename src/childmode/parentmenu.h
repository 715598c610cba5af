#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// What the parent reaches through the gate in child mode: the maintenance window, what the child
// has learned, leaving the program, and turning child mode off; after those, taking the family's
// data along (a backup, a restore, lesson packs out and in, flash cards to print); and which
// system keys still work on this desktop.
class ParentMenu : public QDialog
{
    Q_OBJECT
public:
    enum Choice {
        Back,
        Maintenance,
        Progress,
        Quit,
        ChildModeOff,
        Backup,
        Restore,
        PrintCards,
        Language,
        ExportPack,
        ImportPack
    };

    ParentMenu(const QString &liveKeys, QWidget *parent = nullptr);

    Choice choice() const { return m_choice; }
    QPushButton *button(Choice choice) const;
    QLabel *liveKeysLabel() const { return m_liveKeys; }

private:
    Choice m_choice = Back;
    QList<QPushButton *> m_buttons;
    QLabel *m_liveKeys = nullptr;
};
