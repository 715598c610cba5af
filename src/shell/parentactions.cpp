/*
 * Carries out the parent's requests from the maintenance window and child mode's screen by
 * connecting each window's request signals to one set of members, which call the backup, pack and
 * language dialogs. A restore rereads the list file and emits restored(). An import emits
 * imported() with the added characters. The owner of the list updates it from these signals.
 */
#include "shell/parentactions.h"
#include "backup/backupdialogs.h"
#include "backup/packdialogs.h"
#include "childmode/childmodescreen.h"
#include "data/listfile.h"
#include "maintenance/form3.h"
#include "shell/languagedialog.h"

ParentActions::ParentActions(const QStringList &list, QObject *parent)
    : QObject(parent)
    , m_list(list)
{}

void ParentActions::serve(Form3 &window)
{
    Form3 *over = &window;
    // Each connection uses the window as context, so it ends when the window is destroyed.
    connect(over, &Form3::backupRequested, over, [this, over] { backup(over); });
    connect(over, &Form3::restoreRequested, over, [this, over] {
        // restored() was emitted first, so a directly connected receiver has already replaced the
        // referenced list that the window now shows.
        if (restore(over))
            over->showRestored(m_list);
    });
    connect(over, &Form3::exportPackRequested, over, [this, over] { exportPack(over); });
    connect(over, &Form3::importPackRequested, over, [this, over] {
        if (const auto added = importPack(over))
            over->showImported(*added);
    });
    // The window's own entries, as it shows them.
    connect(over, &Form3::printCardsRequested, over,
            [this, over](const QStringList &characters) { printCards(over, characters); });
    connect(over, &Form3::languageRequested, over, [this, over] { chooseLanguage(over); });
}

void ParentActions::serve(ChildModeScreen &screen)
{
    ChildModeScreen *over = &screen;
    connect(over, &ChildModeScreen::backupRequested, over, [this, over] { backup(over); });
    connect(over, &ChildModeScreen::restoreRequested, over, [this, over] { restore(over); });
    connect(over, &ChildModeScreen::exportPackRequested, over, [this, over] { exportPack(over); });
    // Child mode's menu ignores the results; the signals alone carry the changes.
    connect(over, &ChildModeScreen::importPackRequested, over, [this, over] { importPack(over); });
    connect(over, &ChildModeScreen::printCardsRequested, over, [this, over] { printCards(over); });
    connect(over, &ChildModeScreen::languageRequested, over, [this, over] { chooseLanguage(over); });
}

bool ParentActions::backup(QWidget *over)
{
    return BackupDialogs::backup(over);
}

bool ParentActions::restore(QWidget *over)
{
    if (!BackupDialogs::restore(over))
        return false;
    // The list is read again from its file, which the restore replaced.
    emit restored(ListFile::read(ListFile::path()).characters);
    return true;
}

bool ParentActions::exportPack(QWidget *over)
{
    return PackDialogs::exportPack(over, m_list);
}

std::optional<QStringList> ParentActions::importPack(QWidget *over)
{
    const auto added = PackDialogs::importPack(over);
    if (added)
        emit imported(*added);
    return added;
}

bool ParentActions::printCards(QWidget *over, const QStringList &characters)
{
    return BackupDialogs::printCards(over, characters);
}

void ParentActions::chooseLanguage(QWidget *over)
{
    LanguageDialog::choose(over);
}
