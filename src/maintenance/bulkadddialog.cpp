#include "maintenance/bulkadddialog.h"

#include "data/pinyintable.h"
#include "widgets/look.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

BulkAddDialog::BulkAddDialog(const QStringList &list, QWidget *parent)
    : QDialog(parent)
    , m_list(list)
    , m_text(new QPlainTextEdit(this))
    , m_preview(new QListWidget(this))
    , m_skippedLabel(new QLabel(u"跳过："_s, this))
    , m_skipped(new QListWidget(this))
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setWindowTitle(u"Tolvani——一次加入多个字"_s);
    setWindowIcon(Look::programIcon());
    setFont(Look::songFont(12));

    m_text->setPlaceholderText(u"例如：一二三四五六七八九十"_s);
    m_preview->setFlow(QListView::LeftToRight);
    m_preview->setWrapping(true);
    m_preview->setSpacing(4);
    m_skipped->setMaximumHeight(96);
    m_buttons->button(QDialogButtonBox::Ok)->setText(u"加入"_s);
    m_buttons->button(QDialogButtonBox::Cancel)->setText(u"取消"_s);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"把要加入的字粘贴或写到这里，可以是一整段文字："_s, this));
    layout->addWidget(m_text, 1);
    layout->addWidget(new QLabel(u"将加入字表（没有录音的字用合成语音录音；不要的字去掉勾）："_s, this));
    layout->addWidget(m_preview, 2);
    layout->addWidget(m_skippedLabel);
    layout->addWidget(m_skipped);
    layout->addWidget(m_buttons);
    resize(560, 520);

    connect(m_text, &QPlainTextEdit::textChanged, this, &BulkAddDialog::textChanged);
    connect(m_preview, &QListWidget::itemChanged, this, &BulkAddDialog::updateAddButton);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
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
    const QSignalBlocker quiet(m_preview);
    m_preview->clear();
    for (const QString &character : m_plan.characters) {
        const QString reading = PinyinTable::readingOf(character);
        auto *item = new QListWidgetItem(reading.isEmpty() ? character : character + u' ' + reading, m_preview);
        item->setCheckState(character.at(0).isPunct() ? Qt::Unchecked : Qt::Checked);
    }
    m_skipped->clear();
    for (const BulkAdd::Skipped &skipped : m_plan.skipped)
        m_skipped->addItem(u"“"_s + BulkAdd::shown(skipped) + u"”："_s + BulkAdd::reasonText(skipped.reason));
    m_skippedLabel->setVisible(!m_plan.skipped.isEmpty());
    m_skipped->setVisible(!m_plan.skipped.isEmpty());
    updateAddButton();
}

void BulkAddDialog::updateAddButton()
{
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!chosen().isEmpty());
}
