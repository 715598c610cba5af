#include "progresswindow.h"
#include "look.h"
#include "soundlibrary.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <tuple>

using namespace Qt::StringLiterals;

QList<ProgressWindow::Row> ProgressWindow::rows(const QStringList &list, const ProgressFile::Table &progress)
{
    QList<Row> rows;
    QStringList seen;
    for (const QString &character : list) {
        if (seen.contains(character))
            continue;
        seen.append(character);
        rows.append({character, progress.value(character),
                     SoundLibrary::exists(SoundLibrary::characterPath(character))});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        return std::tuple(a.entry.box, -a.entry.missed, a.entry.right)
               < std::tuple(b.entry.box, -b.entry.missed, b.entry.right);
    });
    return rows;
}

ProgressWindow::ProgressWindow(const QStringList &list, const ProgressFile::Table &progress, QWidget *parent)
    : FixedWindow(u"Tolvani——学习情况"_s, {1200, 900, 8700, 6600}, parent)
{
    setFont(Look::songFont(10.5));
    const QStringList headers = {u"字"_s, u"掌握"_s, u"答对"_s, u"答错"_s, u"最近练习"_s, u"录音"_s};
    const QList<Row> all = rows(list, progress);
    m_table = new QTableWidget(int(all.size()), int(headers.size()), this);
    m_table->setGeometry(Look::twipsRect(105, 105, 8490, 5760));
    m_table->setHorizontalHeaderLabels(headers);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    for (int r = 0; r < all.size(); ++r) {
        const Row &row = all[r];
        const ProgressFile::Entry &e = row.entry;
        const QString stars = QString(e.box, u'★') + QString(ProgressFile::HighestBox - e.box, u'☆');
        const QStringList cells = {row.character,
                                   stars,
                                   QString::number(e.right),
                                   QString::number(e.missed),
                                   e.last.isValid() ? e.last.toString(Qt::ISODate) : u"—"_s,
                                   row.recorded ? u"有"_s : u"无"_s};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(c == 0 ? Qt::AlignCenter : Qt::AlignVCenter | Qt::AlignLeft);
            m_table->setItem(r, c, item);
        }
        m_table->item(r, 0)->setFont(Look::songFont(18));
    }
    m_table->resizeColumnsToContents();
    m_table->resizeRowsToContents();
    m_table->horizontalHeader()->setStretchLastSection(true);

    m_close = new QPushButton(u"关闭"_s, this);
    m_close->setGeometry(Look::twipsRect(7335, 6015, 1260, 435));
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
}

void ProgressWindow::cancelKey()
{
    m_close->click();
}
