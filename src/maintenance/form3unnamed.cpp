// The maintenance window's part in the recordings the list does not name: it hands the dialog
// those the working list does not name and acts on what the parent chose there.
#include "maintenance/form3.h"
#include "maintenance/unnamedrecordingsdialog.h"

#include "data/soundlibrary.h"
#include "widgets/messages.h"

#include <QListWidget>

void Form3::showUnnamedRecordings()
{
    const QStringList unnamed = SoundLibrary::unnamedRecordings(entries());
    if (unnamed.isEmpty()) {
        Messages::tell(this, windowTitle(), tr("每个录音的字都在字表里。"));
        return;
    }
    UnnamedRecordingsDialog dialog(unnamed, this);
    connect(&dialog, &UnnamedRecordingsDialog::addChosen, this,
            [this](const QStringList &characters) { m_list->addItems(characters); });
    connect(&dialog, &UnnamedRecordingsDialog::deleteChosen, this, [this, &dialog](const QString &character) {
        deleteUnnamed(character);
        if (!SoundLibrary::exists(SoundLibrary::characterPath(character)))
            dialog.drop(character);
    });
    dialog.exec();
}

// Like 删除老字: the recording leaves its place at once and is deleted by the next save; a close
// without a save puts it back.
void Form3::deleteUnnamed(const QString &character)
{
    if (!SoundLibrary::putAside(character)) {
        Messages::tell(this, windowTitle(), tr("无法删除声音文件 %1。").arg(SoundLibrary::characterPath(character)));
        return;
    }
    m_deleted.append(character);
}
