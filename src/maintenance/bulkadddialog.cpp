/*
 * A dialog that previews a bulk add from the text typed or pasted into it. Each text change
 * rebuilds `m_plan`, the preview list and the skipped list. Row i of the preview always stands for
 * `m_plan.characters[i]`; `chosen()` and `chooseReading()` rely on this. `m_readings` starts from
 * the saved reading choices and gains each right-click choice. "Recommend next batch" writes into
 * the text, which in turn triggers the usual rebuild.
 */
#include "maintenance/bulkadddialog.h"

#include "data/pinyintable.h"
#include "data/readingchoices.h"
#include "widgets/look.h"
#include "widgets/readingmenu.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

BulkAddDialog::BulkAddDialog(const QStringList &list, QWidget *parent)
    : QDialog(parent)
    , m_list(list)
    , m_text(new QPlainTextEdit(this))
    , m_preview(new QListWidget(this))
    , m_skippedLabel(new QLabel(tr("跳过："), this))
    , m_skipped(new QListWidget(this))
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
    , m_recommend(new QPushButton(tr("推荐下一批"), this))
    , m_start(new QSpinBox(this))
    , m_readings(ReadingChoices::load())
{
    setWindowTitle(tr("Tolvani——一次加入多个字"));
    setWindowIcon(Look::programIcon());
    setFont(Look::songFont(12));

    m_text->setPlaceholderText(tr("例如：一二三四五六七八九十"));
    m_preview->setFlow(QListView::LeftToRight);
    m_preview->setWrapping(true);
    m_preview->setSpacing(4);
    m_skipped->setMaximumHeight(96);
    m_buttons->button(QDialogButtonBox::Ok)->setText(tr("加入"));
    m_buttons->button(QDialogButtonBox::Cancel)->setText(tr("取消"));

    // The spin box counts from 1, and its range covers the whole first-taught order.
    m_start->setRange(1, int(PinyinTable::firstTaught().size()));
    m_start->setPrefix(tr("从常用字第 "));
    m_start->setSuffix(tr(" 个起"));
    m_start->setToolTip(tr(
            "推荐的字按 3500 个常用字的先学顺序：孩子看得见、说得出的字在前，虚词在前 300 字之后，形近字不在同一批"));
    m_recommend->setAutoDefault(false);
    m_preview->setContextMenuPolicy(Qt::CustomContextMenu);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("把要加入的字粘贴或写到这里，可以是一整段文字："), this));
    layout->addWidget(m_text, 1);
    auto *recommendRow = new QHBoxLayout;
    recommendRow->addWidget(m_recommend);
    recommendRow->addWidget(m_start);
    recommendRow->addStretch();
    layout->addLayout(recommendRow);
    layout->addWidget(new QLabel(tr("将加入字表（没有录音的字用合成语音录音；不要的字去掉勾）："), this));
    layout->addWidget(m_preview, 2);
    layout->addWidget(m_skippedLabel);
    layout->addWidget(m_skipped);
    layout->addWidget(m_buttons);
    resize(560, 520);

    connect(m_text, &QPlainTextEdit::textChanged, this, &BulkAddDialog::textChanged);
    connect(m_preview, &QListWidget::itemChanged, this, &BulkAddDialog::updateAddButton);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_recommend, &QPushButton::clicked, this, &BulkAddDialog::recommendNextBatch);
    connect(m_preview, &QListWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (QListWidgetItem *item = m_preview->itemAt(at))
            chooseReading(m_preview->row(item), m_preview->viewport()->mapToGlobal(at));
    });
    // The initial call leaves the preview empty, hides the skipped list and disables Add until
    // some text arrives.
    textChanged();
}

QStringList BulkAddDialog::chosen() const
{
    QStringList result;
    for (int i = 0; i < m_preview->count(); ++i)
        if (m_preview->item(i)->checkState() == Qt::Checked)
            result.append(m_plan.characters.at(i));
    return result;
}

void BulkAddDialog::textChanged()
{
    m_plan = BulkAdd::plan(m_text->toPlainText(), m_list);
    // Signals are blocked so that the `itemChanged` from each new item's check state does not
    // recount the choices item by item; `updateAddButton()` runs once at the end instead.
    const QSignalBlocker quiet(m_preview);
    m_preview->clear();
    for (const QString &character : m_plan.characters) {
        auto *item = new QListWidgetItem(previewText(character), m_preview);
        // Punctuation starts unticked, while every other character starts ticked.
        item->setCheckState(character.at(0).isPunct() ? Qt::Unchecked : Qt::Checked);
        // Only a character with more than one reading gets the tooltip about right-clicking.
        if (const QStringList readings = PinyinTable::readings(character.at(0)); readings.size() > 1)
            item->setToolTip(tr("右击选择读音：%1").arg(readings.join(u" / "_s)));
    }
    m_skipped->clear();
    for (const BulkAdd::Skipped &skipped : m_plan.skipped)
        m_skipped->addItem(tr("“") + BulkAdd::shown(skipped) + tr("”：") + BulkAdd::reasonText(skipped.reason));
    // The skipped list and its label are shown only when something was skipped.
    m_skippedLabel->setVisible(!m_plan.skipped.isEmpty());
    m_skipped->setVisible(!m_plan.skipped.isEmpty());
    updateAddButton();
}

void BulkAddDialog::updateAddButton()
{
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!chosen().isEmpty());
}

QString BulkAddDialog::reading(const QString &character) const
{
    // Anything other than a single code unit has no reading here. A plan's characters are always
    // single units.
    if (character.size() != 1)
        return {};
    const QString chosen = m_readings.value(character.at(0));
    // A reading chosen here or before takes precedence over the table's default reading.
    return chosen.isEmpty() ? PinyinTable::reading(character.at(0)) : chosen;
}

QString BulkAddDialog::previewText(const QString &character) const
{
    const QString shown = reading(character);
    // When no reading is known, the bare character is shown; otherwise the character, a space and
    // the reading.
    return shown.isEmpty() ? character : character + u' ' + shown;
}

void BulkAddDialog::chooseReading(int row, const QPoint &at)
{
    // A row outside the plan is ignored, so a stale index from the context menu does nothing.
    if (row < 0 || row >= m_plan.characters.size())
        return;
    const QString character = m_plan.characters.at(row);
    // An empty pick means the menu was dismissed, and nothing changes.
    if (const QString chosen = ReadingMenu::pick(this, character.at(0), reading(character), at); !chosen.isEmpty()) {
        m_readings.insert(character.at(0), chosen);
        m_preview->item(row)->setText(previewText(character));
    }
}

// The next ten common characters from the start that are neither in the list nor in the text
// yet; the start moves on behind them.
void BulkAddDialog::recommendNextBatch()
{
    const QString order = PinyinTable::firstTaught();
    const QString text = m_text->toPlainText();
    QString batch;
    // The spin box's 1-based position becomes a 0-based index into the order.
    qsizetype at = m_start->value() - 1;
    // The loop stops after ten new characters or at the end of the order. It passes over
    // characters already in the list or in the text.
    for (; at < order.size() && batch.size() < 10; ++at) {
        const QString character(order.at(at));
        if (!m_list.contains(character) && !text.contains(character))
            batch += character;
    }
    // After the loop, `at` is the index after the last character examined, so `at + 1` is that
    // next position counted from 1. For example, if the start is 1 and the first ten are all new,
    // the start becomes 11. The value is capped at the order's length.
    m_start->setValue(int(std::min<qsizetype>(at + 1, order.size())));
    if (!batch.isEmpty())
        m_text->setPlainText(text + batch);
}
