/*
 * Each of the parent's four tasks follows the same path: ask for a file, do the work under a
 * `Progress` bar, then report through `Messages::tell` and return whether anything was written or
 * replaced. A restore takes three steps, and their order matters. `Restore::inspect` reads the
 * archive first and refuses without touching the data. `RestorePreview` then shows what the
 * archive holds. Only when the parent accepts does `Restore::restore` replace the data. Printing
 * asks for the layout (`CardSheetOptions`) before the PDF's path and hands both to
 * `CardSheet::write`.
 */
#include "backup/backupdialogs.h"
#include "backup/backup.h"
#include "backup/cardsheet.h"
#include "data/programdirectory.h"
#include "widgets/look.h"
#include "widgets/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString title = u"Tolvani"_s;

// Where the file dialogs open: the user's Documents folder, or home when there is none (never the
// program's folder, and never a missing folder whose name the dialog would take for a file's).
QString documents()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

// A progress bar that follows bytes; the work runs on this thread and lets the window repaint.
class Progress
{
public:
    // The bar runs on a fixed scale of 0 to 1000, so byte counts of any size fit an int.
    Progress(QWidget *parent, const QString &text)
        : m_dialog(text, QString(), 0, 1000, parent)
    {
        m_dialog.setWindowTitle(title);
        m_dialog.setWindowModality(Qt::WindowModal);
        // With no cancel button, the dialog cannot stop the work.
        m_dialog.setCancelButton(nullptr); // a restore half done is put back, never left
        // Work that ends within 300 ms never shows the bar.
        m_dialog.setMinimumDuration(300);
    }
    void operator()(qint64 done, qint64 total)
    {
        // Bytes become thousandths of the total: 512 of 2048 bytes gives 250. An empty total stays
        // at 0, which also keeps the division away from zero.
        const int value = total > 0 ? int(done * 1000 / total) : 0;
        // Events are processed only when the shown value moves, so the work pauses for a repaint
        // at most about a thousand times.
        if (value != m_dialog.value()) {
            // The value is held at 999, below the maximum, so the dialog does not reset and hide
            // itself while the work is still finishing. Its destructor closes it afterwards.
            m_dialog.setValue(std::min(value, 999));
            // Paint and timer events are handled, but user input is not, so no click can start
            // other work on the data meanwhile.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }

private:
    QProgressDialog m_dialog;
};

}

bool BackupDialogs::backup(QWidget *parent)
{
    const QString archive
            = QFileDialog::getSaveFileName(parent, QCoreApplication::translate("BackupDialogs", "备份到一个文件"),
                                           documents() + u'/' + Backup::suggestedName(),
                                           QCoreApplication::translate("BackupDialogs", "备份文件 (*.tar.gz)"));
    // An empty path means the parent cancelled the dialog: nothing is written and the result is
    // false.
    return !archive.isEmpty() && backupTo(parent, archive);
}

bool BackupDialogs::backupTo(QWidget *parent, const QString &archive)
{
    Backup::Result result;
    {
        // The block scope destroys the bar before any message box appears.
        Progress progress(parent, QCoreApplication::translate("BackupDialogs", "正在备份……"));
        // `std::ref` hands the callback over by reference. `Progress` holds a `QProgressDialog`,
        // which cannot be copied, and a `std::function` needs a copyable target.
        result = Backup::write(archive, {}, std::ref(progress));
    }
    // `result.error` already explains the failure in the parent's words; the message only adds
    // that the backup did not finish.
    if (!result.ok()) {
        Messages::tell(parent, title,
                       QCoreApplication::translate("BackupDialogs", "备份没有完成：%1").arg(result.error),
                       QMessageBox::Warning);
        return false;
    }
    Messages::tell(parent, title,
                   QCoreApplication::translate("BackupDialogs",
                                               "已备份到 %1：\n%2 个字，%3 个字的录音，共 %4 个文件。\n"
                                               "请把这个文件存到另一个地方（U 盘、网盘），电脑坏了也不会丢。")
                           .arg(QDir::toNativeSeparators(archive))
                           .arg(result.characters)
                           .arg(result.recordings)
                           .arg(result.members));
    return true;
}

bool BackupDialogs::restore(QWidget *parent)
{
    const QString archive = QFileDialog::getOpenFileName(
            parent, QCoreApplication::translate("BackupDialogs", "从备份文件恢复"), documents(),
            QCoreApplication::translate("BackupDialogs", "备份文件 (*.tar.gz)"));
    if (archive.isEmpty())
        return false;
    return restoreFrom(parent, archive);
}

bool BackupDialogs::restoreFrom(QWidget *parent, const QString &archive)
{
    Restore::Preview preview;
    {
        Progress progress(parent, QCoreApplication::translate("BackupDialogs", "正在检查备份……"));
        // Inspection only reads the archive, so a refusal here leaves the data as it was.
        preview = Restore::inspect(archive, {}, std::ref(progress));
    }
    if (!preview.ok()) {
        Messages::tell(parent, title,
                       QCoreApplication::translate("BackupDialogs", "没有恢复，数据没有改动：%1").arg(preview.refusal),
                       QMessageBox::Warning);
        return false;
    }
    RestorePreview ask(archive, preview, parent);
    // Any close other than the restore button, including Escape, leaves the data untouched.
    if (ask.exec() != QDialog::Accepted)
        return false;
    Restore::Result result;
    {
        Progress progress(parent, QCoreApplication::translate("BackupDialogs", "正在恢复……"));
        // The archive is read a second time for the restore itself. On failure the old data is
        // still in place, as the message says.
        result = Restore::restore(archive, {}, std::ref(progress));
    }
    if (!result.ok()) {
        Messages::tell(parent, title,
                       QCoreApplication::translate("BackupDialogs", "没有恢复，原来的数据还在：%1").arg(result.error),
                       QMessageBox::Warning);
        return false;
    }
    Messages::tell(parent, title,
                   QCoreApplication::translate("BackupDialogs", "已恢复：%1 个字，%2 个字的录音。")
                           .arg(result.counts.characters)
                           .arg(result.counts.recordings));
    return true;
}

bool BackupDialogs::printCards(QWidget *parent, const QStringList &characters)
{
    // An empty list is refused before any dialog appears, so no options or file are asked for.
    if (characters.isEmpty()) {
        Messages::tell(parent, title, QCoreApplication::translate("BackupDialogs", "字表是空的，没有卡片可印。"));
        return false;
    }
    CardSheetOptions options(int(characters.size()), parent);
    if (options.exec() != QDialog::Accepted)
        return false;
    const QString pdf
            = QFileDialog::getSaveFileName(parent, QCoreApplication::translate("BackupDialogs", "打印生字卡片"),
                                           documents() + u"/tolvani-cards.pdf"_s, u"PDF (*.pdf)"_s);
    if (pdf.isEmpty())
        return false;
    // `CardSheet::write` returns an empty string on success, or the reason for failure in the
    // parent's words.
    if (const QString error
        = CardSheet::write(pdf, characters, {options.perPage(), options.grid()}, CardSheet::programExtras());
        !error.isEmpty()) {
        Messages::tell(parent, title, error, QMessageBox::Warning);
        return false;
    }
    // The count is the number of characters, one card each.
    Messages::tell(parent, title,
                   QCoreApplication::translate("BackupDialogs", "已把 %1 张卡片存成 %2，用 A4 纸打印，沿虚线剪开。")
                           .arg(characters.size())
                           .arg(QDir::toNativeSeparators(pdf)));
    return true;
}

RestorePreview::RestorePreview(const QString &archive, const Restore::Preview &preview, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("从备份文件恢复"));
    setFont(Look::songFont(10.5));
    const Manifest &m = preview.manifest;
    // The date is stored in UTC and shown in local time. The counts come from the inspection, not
    // from the manifest.
    m_summary = new QLabel(tr("备份文件：%1\n做于 %2（Tolvani %3）\n%4 个字，%5 个字的录音，%6 个孩子的学习情况\n\n"
                              "恢复会用备份替换现在的字表、录音、学习情况和设置。")
                                   .arg(QDir::toNativeSeparators(archive),
                                        m.date.toLocalTime().toString(u"yyyy-MM-dd HH:mm"_s), m.version)
                                   .arg(preview.counts.characters)
                                   .arg(preview.counts.recordings)
                                   .arg(preview.counts.children),
                           this);
    m_summary->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(this);
    // The button is kept so that `restoreButton()` can return it.
    m_restore = buttons->addButton(tr("恢复"), QDialogButtonBox::AcceptRole);
    // Cancel is the default button, so pressing Enter does not replace the data.
    buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(buttons);
}

CardSheetOptions::CardSheetOptions(int count, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("打印生字卡片"));
    setFont(Look::songFont(10.5));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("%1 张卡片，A4 纸。").arg(count), this));
    m_perPage = new QComboBox(this);
    // The item data, 6 or 12, is what `perPage()` returns. These are the only two values
    // `CardSheet::write` accepts.
    m_perPage->addItem(tr("每页 6 张（大）"), 6);
    m_perPage->addItem(tr("每页 12 张"), 12);
    layout->addWidget(m_perPage);
    m_grid = new QCheckBox(tr("加田字格"), this);
    layout->addWidget(m_grid);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("下一步"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int CardSheetOptions::perPage() const
{
    // The combo box starts on its first item, so this returns 6 unless the parent picks 12.
    return m_perPage->currentData().toInt();
}

bool CardSheetOptions::grid() const
{
    return m_grid->isChecked();
}
