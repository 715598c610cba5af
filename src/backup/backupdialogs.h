#pragma once
#include "backup/restore.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

// The parent's way to the backup, the restore and the flash cards, from the maintenance window
// and child mode's parent menu. Each asks for a file, works with a progress bar and tells the
// parent how it went (Messages::tell). The windows never reach into the shell: the one that
// offers them reports the choice, and the shell calls these.
namespace BackupDialogs {

// Asks where, then backs up. True when a backup was written.
bool backup(QWidget *parent);
bool backupTo(QWidget *parent, const QString &archive);

// Asks for the file, shows what it holds, and on the parent's word replaces the data. True when
// the data was replaced: the list is then the backup's, for the shell to read.
bool restore(QWidget *parent);
bool restoreFrom(QWidget *parent, const QString &archive);

// Asks for the PDF and how to print, then prints the cards of `characters`.
bool printCards(QWidget *parent, const QStringList &characters);

}

// What a backup holds, shown before a restore replaces anything: when it was made, by which
// version, how many characters, recordings and children; 恢复 replaces the data, 取消 leaves it.
class RestorePreview : public QDialog
{
    Q_OBJECT
public:
    RestorePreview(const QString &archive, const Restore::Preview &preview, QWidget *parent = nullptr);

    QLabel *summary() const { return m_summary; }
    QPushButton *restoreButton() const { return m_restore; }

private:
    QLabel *m_summary = nullptr;
    QPushButton *m_restore = nullptr;
};

// How to print the cards: 6 or 12 a page, with or without the 田字格.
class CardSheetOptions : public QDialog
{
    Q_OBJECT
public:
    explicit CardSheetOptions(int count, QWidget *parent = nullptr);

    int perPage() const;
    bool grid() const;
    QComboBox *perPageBox() const { return m_perPage; }
    QCheckBox *gridBox() const { return m_grid; }

private:
    QComboBox *m_perPage = nullptr;
    QCheckBox *m_grid = nullptr;
};
