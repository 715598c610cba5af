/*
 * Shows the given characters as a single-selection icon list and turns the parent's clicks into
 * signals. Adding takes the chosen characters off the list first and then emits addChosen.
 * Deleting asks a modal question and emits deleteChosen only on the delete answer; it leaves the
 * entry for the caller to drop. followSelection runs after every change to the list: it keeps a
 * current row while any entry remains and disables all three action buttons once the list is
 * empty.
 */
#include "maintenance/unnamedrecordingsdialog.h"

#include "data/soundlibrary.h"
#include "widgets/look.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

UnnamedRecordingsDialog::UnnamedRecordingsDialog(const QStringList &characters, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Tolvani——字表里没有的录音"));
    auto *explanation = new QLabel(tr("这些录音在声音文件夹里，字表里却没有它们的字。加入字表，卡片就用这个录音；"
                                      "不要的录音可以删除（会先问你）。什么都不做，它们就留在原处。"),
                                   this);
    explanation->setWordWrap(true);

    m_recordings = new QListWidget(this);
    m_recordings->setFont(Look::songFont(18));
    m_recordings->setViewMode(QListView::IconMode); // characters side by side, like cards
    m_recordings->setMovement(QListView::Static);
    m_recordings->setResizeMode(QListView::Adjust);
    m_recordings->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const QString &character : characters) {
        auto *entry = new QListWidgetItem(character, m_recordings);
        // Only the tooltip marks a synthetic recording; the entry's text stays the bare character,
        // which characters() and drop() rely on.
        if (SoundLibrary::isSynthetic(SoundLibrary::characterPath(character)))
            entry->setToolTip(tr("合成语音"));
    }
    // On an empty list this selects nothing, and the buttons are switched off by the
    // followSelection call at the end.
    m_recordings->setCurrentRow(0);

    m_add = new QPushButton(tr("加入字表"), this);
    m_addAll = new QPushButton(tr("全部加入字表"), this);
    m_delete = new QPushButton(tr("删除录音……"), this);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // With no current item, selected() gives an empty string, which add() strips out, so the click
    // does nothing.
    connect(m_add, &QPushButton::clicked, this, [this] { add({selected()}); });
    connect(m_addAll, &QPushButton::clicked, this, [this] { add(this->characters()); });
    connect(m_delete, &QPushButton::clicked, this, &UnnamedRecordingsDialog::askToDelete);
    connect(m_recordings, &QListWidget::itemDoubleClicked, this, [this] { add({selected()}); });
    connect(m_recordings, &QListWidget::currentRowChanged, this, &UnnamedRecordingsDialog::followSelection);

    auto *row = new QHBoxLayout;
    row->addWidget(m_add);
    row->addWidget(m_addAll);
    row->addWidget(m_delete);
    row->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addWidget(m_recordings);
    layout->addLayout(row);
    layout->addWidget(buttons);
    resize(Look::twipsRect(0, 0, 6600, 4500).size());
    // This call is needed because the currentRowChanged connection is made after setCurrentRow(0),
    // so the initial selection never reached followSelection and the buttons would otherwise start
    // enabled even for an empty list.
    followSelection();
}

QStringList UnnamedRecordingsDialog::characters() const
{
    QStringList result;
    // The list is read back from the widget, so characters already dropped are left out.
    for (int i = 0; i < m_recordings->count(); ++i)
        result.append(m_recordings->item(i)->text());
    return result;
}

void UnnamedRecordingsDialog::drop(const QString &character)
{
    // An exact match removes every entry with that text, including duplicates; takeItem hands the
    // item back, and delete frees it.
    const QList<QListWidgetItem *> found = m_recordings->findItems(character, Qt::MatchExactly);
    for (QListWidgetItem *entry : found)
        delete m_recordings->takeItem(m_recordings->row(entry));
    followSelection();
}

QString UnnamedRecordingsDialog::deleteQuestion(const QString &character)
{
    return tr("删除“%1”的录音？\n按“保存并返回”后它就删除了；不保存就关掉系统维护，它会回到原处。").arg(character);
}

QString UnnamedRecordingsDialog::deleteAnswer()
{
    return tr("删除");
}

QString UnnamedRecordingsDialog::keepAnswer()
{
    return tr("不删除");
}

QString UnnamedRecordingsDialog::selected() const
{
    const QListWidgetItem *entry = m_recordings->currentItem();
    return entry ? entry->text() : QString();
}

void UnnamedRecordingsDialog::add(const QStringList &characters)
{
    // Empty strings are removed so that a click with no selection emits nothing. For example,
    // "加入字表" with 猫 selected drops 猫 and emits addChosen(["猫"]). "全部加入字表" on 猫 and 狗 empties the
    // list and disables the buttons before the signal goes out.
    QStringList chosen = characters;
    chosen.removeAll(QString());
    if (chosen.isEmpty())
        return;
    for (const QString &character : chosen)
        drop(character);
    emit addChosen(chosen);
}

void UnnamedRecordingsDialog::askToDelete()
{
    const QString character = selected();
    if (character.isEmpty())
        return;
    // The dialog has no standard buttons, only the two added below, and the keep answer is the
    // default, so Enter does not delete.
    QMessageBox box(QMessageBox::Question, windowTitle(), deleteQuestion(character), QMessageBox::NoButton, this);
    QPushButton *yes = box.addButton(deleteAnswer(), QMessageBox::DestructiveRole);
    QPushButton *no = box.addButton(keepAnswer(), QMessageBox::RejectRole);
    box.setDefaultButton(no);
    box.exec();
    // Any way of closing the box other than the delete button emits nothing; the entry stays until
    // its caller drops it.
    if (box.clickedButton() == yes)
        emit deleteChosen(character);
}

void UnnamedRecordingsDialog::followSelection()
{
    // A list that still has entries but no current item gets row 0, so the add and delete buttons
    // always act on a visible choice.
    const bool any = m_recordings->count() > 0;
    if (any && !m_recordings->currentItem())
        m_recordings->setCurrentRow(0);
    m_add->setEnabled(any);
    m_addAll->setEnabled(any);
    m_delete->setEnabled(any);
}
