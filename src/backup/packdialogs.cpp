/*
 * Runs the lesson-pack export and import dialogs for a parent, on top of Pack's write, inspect and
 * import. Export refuses an empty list, lets PackChooser tick characters, asks where to save, then
 * calls Pack::write and reports the counts. Import asks for an archive, checks it with
 * Pack::inspect, shows PackPreview with the plan's summary, and calls Pack::import only when the
 * parent accepts. It returns the characters added. A parent who cancels at any step ends the flow
 * with false or no value.
 */
#include "backup/packdialogs.h"
#include "widgets/look.h"
#include "widgets/messages.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString title = u"Tolvani"_s;

// Starting folder for both file dialogs; export adds a suggested archive name to it.
QString documents()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

}

bool PackDialogs::exportPack(QWidget *parent, const QStringList &list)
{
    // A chooser with nothing to tick would be useless, so the parent is told instead and nothing
    // is written.
    if (list.isEmpty()) {
        Messages::tell(parent, title, PackPreview::tr("字表是空的，没有可以放进课程包的字。"));
        return false;
    }
    PackChooser choose(list, parent);
    // Stops here if the chooser is cancelled or accepted with every box unticked; an empty choice
    // must never reach Pack::write, where empty means the whole list.
    if (choose.exec() != QDialog::Accepted || choose.chosen().isEmpty())
        return false;
    const QString archive = QFileDialog::getSaveFileName(parent, PackPreview::tr("导出课程包"),
                                                         documents() + u"/tolvani-pack.tar.gz"_s,
                                                         PackPreview::tr("课程包 (*.tar.gz)"));
    // A cancelled save dialog gives an empty name, so the result is false and nothing is written.
    return !archive.isEmpty() && exportPackTo(parent, archive, choose.chosen());
}

bool PackDialogs::exportPackTo(QWidget *parent, const QString &archive, const QStringList &chosen)
{
    // The root is left empty, so the characters are read from the program directory's data folder.
    const Pack::Written written = Pack::write(archive, chosen);
    if (!written.ok()) {
        Messages::tell(parent, title, PackPreview::tr("课程包没有写成：%1").arg(written.error), QMessageBox::Warning);
        return false;
    }
    // The report shows the counts, e.g. 12 characters of which 5 have recordings gives "已把 12 个字（5
    // 个带录音）…".
    Messages::tell(parent, title,
                   PackPreview::tr("已把 %1 个字（%2 个带录音）放进课程包 %3。孩子的学习情况不在里面。")
                           .arg(written.characters)
                           .arg(written.recordings)
                           .arg(QDir::toNativeSeparators(archive)));
    return true;
}

std::optional<QStringList> PackDialogs::importPack(QWidget *parent)
{
    const QString archive = QFileDialog::getOpenFileName(parent, PackPreview::tr("导入课程包"), documents(),
                                                         PackPreview::tr("课程包 (*.tar.gz)"));
    if (archive.isEmpty())
        return std::nullopt;
    return importPackFrom(parent, archive);
}

std::optional<QStringList> PackDialogs::importPackFrom(QWidget *parent, const QString &archive)
{
    // Inspect reads the whole pack before anything changes, so a refusal leaves the data
    // untouched, as the message says.
    const Pack::Plan plan = Pack::inspect(archive);
    if (!plan.ok()) {
        Messages::tell(parent, title, PackPreview::tr("没有导入，数据没有改动：%1").arg(plan.refusal),
                       QMessageBox::Warning);
        return std::nullopt;
    }
    PackPreview ask(archive, plan, parent);
    if (ask.exec() != QDialog::Accepted)
        return std::nullopt;
    // The archive is imported from its path, not from `plan`; imported.plan is what the import
    // itself settled.
    const Pack::Imported imported = Pack::import(archive);
    if (!imported.ok()) {
        Messages::tell(parent, title, PackPreview::tr("没有导入完：%1").arg(imported.error), QMessageBox::Warning);
        return std::nullopt;
    }
    // An empty list here is still success: the pack may have brought only word recordings or
    // voices.
    return imported.plan.added;
}

PackChooser::PackChooser(const QStringList &characters, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(PackPreview::tr("导出课程包"));
    setFont(Look::songFont(10.5));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
            new QLabel(PackPreview::tr("把勾选的字连同录音和读音放进课程包（孩子的学习情况不放进去）："), this));
    m_characters = new QListWidget(this);
    m_characters->setViewMode(QListView::IconMode);
    m_characters->setFlow(QListView::LeftToRight);
    m_characters->setWrapping(true);
    m_characters->setResizeMode(QListView::Adjust);
    for (const QString &character : characters) {
        auto *item = new QListWidgetItem(character, m_characters);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        // Every character starts ticked, so accepting at once packs the whole list.
        item->setCheckState(Qt::Checked);
    }
    layout->addWidget(m_characters);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(PackPreview::tr("下一步"), QDialogButtonBox::AcceptRole);
    buttons->addButton(PackPreview::tr("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Items are walked in the order they were added, so the choice keeps the list's order.
QStringList PackChooser::chosen() const
{
    QStringList ticked;
    for (int i = 0; i < m_characters->count(); ++i)
        if (m_characters->item(i)->checkState() == Qt::Checked)
            ticked << m_characters->item(i)->text();
    return ticked;
}

PackPreview::PackPreview(const QString &archive, const Pack::Plan &plan, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("导入课程包"));
    setFont(Look::songFont(10.5));
    m_summary = new QLabel(tr("课程包：%1\n%2").arg(QDir::toNativeSeparators(archive), plan.summary()), this);
    m_summary->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(this);
    m_import = buttons->addButton(tr("导入"), QDialogButtonBox::AcceptRole);
    // Import is disabled when the plan would change nothing, and Cancel is the default button so
    // pressing Enter never imports.
    m_import->setEnabled(!plan.changesNothing());
    buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(buttons);
}
