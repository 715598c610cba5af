/*
 * Turns the list and its progress table into rows and fills a read-only table with them. `rows()`
 * does the shared work: it removes duplicate characters, reads each one's recording state from the
 * sound library and sorts the rows. Both `fill()` and `giveVoices()` call it. `m_list` and
 * `m_progress` never change after construction. Each refill therefore differs from the last only
 * in what the sound library now holds. After synthetic voices are given, the table is refilled so
 * it shows them.
 */
#include "game/progresswindow.h"
#include "data/pinyintable.h"
#include "data/soundlibrary.h"
#include "widgets/look.h"
#include "widgets/missingvoices.h"

#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <tuple>

using namespace Qt::StringLiterals;

QList<ProgressWindow::Row> ProgressWindow::rows(const QStringList &list, const ProgressFile::Table &progress)
{
    QList<Row> rows;
    QStringList seen;
    // A character that appears more than once in the list gets a single row, built from its first
    // appearance.
    for (const QString &character : list) {
        if (seen.contains(character))
            continue;
        seen.append(character);
        const QString path = SoundLibrary::characterPath(character);
        rows.append(
                {character, progress.value(character), SoundLibrary::exists(path), SoundLibrary::isSynthetic(path)});
    }
    // The sort key is the box ascending, then the miss count descending (it is negated), then the
    // right count ascending. For example, two rows in box 1 with 3 and 5 misses put the 5-miss row
    // first, because -5 < -3. The sort is stable, so rows with equal keys keep their list order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        return std::tuple(a.entry.box, -a.entry.missed, a.entry.right)
                < std::tuple(b.entry.box, -b.entry.missed, b.entry.right);
    });
    return rows;
}

ProgressWindow::ProgressWindow(const QStringList &list, const ProgressFile::Table &progress, QWidget *parent,
                               const QString &problem)
    : FixedWindow(u"Tolvani——学习情况"_s, {1200, 900, 8700, 6600}, parent)
    , m_list(list)
    , m_progress(progress)
{
    // The font is set on the window before any child is created, so that the table and buttons
    // inherit it.
    setFont(Look::songFont(10.5));
    const QStringList headers = {u"字"_s, u"拼音"_s, u"掌握"_s, u"答对"_s, u"答错"_s, u"最近练习"_s, u"录音"_s};
    m_table = new QTableWidget(0, int(headers.size()), this);
    m_table->setGeometry(Look::twipsRect(105, 105, 8490, 5760));
    m_table->setHorizontalHeaderLabels(headers);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->horizontalHeader()->setStretchLastSection(true);

    m_voice = new QPushButton(u"给没有录音的字配上合成语音"_s, this);
    m_voice->setGeometry(Look::twipsRect(105, 6015, 3360, 435));
    m_voice->setAutoDefault(false);
    connect(m_voice, &QPushButton::clicked, this, &ProgressWindow::giveVoices);
    m_close = new QPushButton(u"关闭"_s, this);
    m_close->setGeometry(Look::twipsRect(7335, 6015, 1260, 435));
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    // The problem text goes in the tooltip as well, because a long message can be cut off by the
    // label's fixed word-wrapped box.
    m_problem = new QLabel(problem, this);
    m_problem->setGeometry(Look::twipsRect(3570, 5940, 3660, 600));
    m_problem->setFont(Look::songFont(9));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(u"color: #b00000"_s);
    m_problem->setToolTip(problem);
    // This call comes last because `fill()` enables or disables `m_voice`, which must already
    // exist.
    fill();
}

void ProgressWindow::fill()
{
    const QList<Row> all = rows(m_list, m_progress);
    m_table->setRowCount(int(all.size()));
    for (int r = 0; r < all.size(); ++r) {
        const Row &row = all[r];
        const ProgressFile::Entry &e = row.entry;
        // The row shows `box` filled stars followed by hollow ones up to `HighestBox`, so box 0 is
        // all hollow.
        const QString stars = QString(e.box, u'★') + QString(ProgressFile::HighestBox - e.box, u'☆');
        // The recording column checks `synthetic` before `recorded`, so a synthetic recording
        // shows as 合成 whatever `recorded` holds.
        const QStringList cells = {row.character,
                                   PinyinTable::readingOf(row.character),
                                   stars,
                                   QString::number(e.right),
                                   QString::number(e.missed),
                                   e.last.isValid() ? e.last.toString(Qt::ISODate) : u"—"_s,
                                   row.synthetic          ? u"合成"_s
                                           : row.recorded ? u"有"_s
                                                          : u"无"_s};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(c == 0 ? Qt::AlignCenter : Qt::AlignVCenter | Qt::AlignLeft);
            m_table->setItem(r, c, item);
        }
        // The character column gets a larger font after its item is created, so the character
        // itself stands out from the figures.
        m_table->item(r, 0)->setFont(Look::songFont(18));
    }
    // The columns and rows are sized only once all cells are set, so each column fits its widest
    // cell.
    m_table->resizeColumnsToContents();
    m_table->resizeRowsToContents();
    // The button is enabled only while some row lacks a recording, so it greys out once every
    // character has a voice.
    m_voice->setEnabled(std::any_of(all.cbegin(), all.cend(), [](const Row &row) { return !row.recorded; }));
}

void ProgressWindow::giveVoices()
{
    QStringList silent;
    // The rows are rebuilt here instead of read from the table, so the check for missing
    // recordings reflects the library as it is now.
    for (const Row &row : rows(m_list, m_progress))
        if (!row.recorded)
            silent.append(row.character);
    const MissingVoices::Result result = MissingVoices::fill(silent, this);
    // The table is refilled before the message box opens, so it already shows the new voices
    // behind the box.
    fill();
    // If the summary is empty, no message box appears.
    if (const QString summary = MissingVoices::summary(result); !summary.isEmpty()) {
        QMessageBox box(QMessageBox::Information, windowTitle(), summary, QMessageBox::Ok, this);
        box.exec();
    }
}

void ProgressWindow::cancelKey()
{
    // Esc goes through the close button, so it takes exactly the same path as a click on it.
    m_close->click();
}
