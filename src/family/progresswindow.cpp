/*
 * Shows a parent a child's progress. The left table lists each character of the list with its
 * memory entry, last days from the history, recording and next review; the right side shows the
 * recent weeks as a table and as a WeekChart. showChild() reads the selected child's memory and
 * history files into m_progress and m_history, then fill() rebuilds both tables and the chart from
 * them; choosing a reading or adding voices runs fill() again. Adding, renaming and removing a
 * child change the child list only after Family has written it, then emit childrenChanged.
 */
#include "family/progresswindow.h"
#include "data/characterpictures.h"
#include "data/examplewords.h"
#include "data/pinyintable.h"
#include "data/readingchoices.h"
#include "data/soundlibrary.h"
#include "data/strokedata.h"
#include "data/voices.h"
#include "family/childwindows.h"
#include "game/gamepictures.h"
#include "game/listeninggame.h"
#include "widgets/look.h"
#include "widgets/messages.h"
#include "widgets/missingvoices.h"
#include "widgets/readingmenu.h"
#include "widgets/strokeview.h"

#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// These colours are shared by the chart bars and their legend.
const QColor askedColour(160, 210, 160);
const QColor knownColour(0, 110, 0);

// The table is read-only, with no selection, no focus and no row numbers.
QTableWidget *plainTable(const QStringList &headers, QWidget *parent)
{
    auto *table = new QTableWidget(0, int(headers.size()), parent);
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

QString day(QDate date)
{
    // A missing date shows as a dash.
    return date.isValid() ? date.toString(Qt::ISODate) : u"—"_s;
}

}

WeekChart::WeekChart(QWidget *parent)
    : QWidget(parent)
{}

void WeekChart::setWeeks(const QList<LearningHistory::Week> &weeks)
{
    m_weeks = weeks;
    update();
}

void WeekChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::gray);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (m_weeks.isEmpty())
        return;
    const int legend = 20, labels = 18;
    const QRect plot = rect().adjusted(8, 8, -8, -(legend + labels));
    // Starting at 1 avoids dividing by zero when no week has answers; the newly-known bar never
    // outgrows its week's asked bar, since every character known in a week was also asked in it.
    int most = 1;
    for (const LearningHistory::Week &w : m_weeks)
        most = std::max(most, w.asked);
    // Each week gets an equal slot; its two bars start 15% in and each take 35%. For a 282-pixel
    // plot over 8 weeks a slot is 35.25 and a bar about 12.3.
    const qreal slot = qreal(plot.width()) / m_weeks.size();
    p.setFont(Look::songFont(8));
    for (int i = 0; i < m_weeks.size(); ++i) {
        const LearningHistory::Week &w = m_weeks[i];
        const qreal left = plot.left() + i * slot + slot * 0.15;
        const qreal bar = slot * 0.35;
        const auto drawBar = [&](qreal x, int value, const QColor &colour) {
            // Heights scale to the busiest week: 5 asked when the most is 10 fills half the plot.
            const qreal h = qreal(plot.height()) * value / most;
            p.fillRect(QRectF(x, plot.bottom() - h, bar, h), colour);
        };
        drawBar(left, w.asked, askedColour);
        drawBar(left + bar, w.newlyKnown, knownColour);
        p.setPen(Qt::black);
        p.drawText(QRectF(plot.left() + i * slot, plot.bottom() + 2, slot, labels), Qt::AlignCenter,
                   w.monday.toString(u"M/d"_s));
    }
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    const int y = height() - legend + 4;
    p.fillRect(8, y + 3, 10, 10, askedColour);
    p.drawText(22, y, 100, 16, Qt::AlignVCenter, tr("练习的字"));
    p.fillRect(110, y + 3, 10, 10, knownColour);
    p.drawText(124, y, 100, 16, Qt::AlignVCenter, tr("新学会的字"));
}

QList<ProgressWindow::Row> ProgressWindow::rows(const QStringList &list, const MemoryFile::Table &progress)
{
    QList<Row> rows;
    QStringList seen;
    for (const QString &character : list) {
        // Repeated characters in the list give one row, at their first place.
        if (seen.contains(character))
            continue;
        seen.append(character);
        const QString path = SoundLibrary::characterPath(character);
        const MemoryFile::Entry entry = progress.value(character);
        // Any trace of play marks the character as asked.
        const bool asked = entry.last.isValid() || entry.right > 0 || entry.missed > 0;
        rows.append({character, entry, asked, SoundLibrary::exists(path), SoundLibrary::isSynthetic(path)});
    }
    // Unasked rows go last; asked rows sort by lowest box, then most missed (hence the negation),
    // then fewest right. The stable sort keeps list order for ties, so box 1 with 4 misses comes
    // before box 1 with 2 misses.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        return std::tuple(!a.asked, a.entry.box, -a.entry.missed, a.entry.right)
                < std::tuple(!b.asked, b.entry.box, -b.entry.missed, b.entry.right);
    });
    return rows;
}

ProgressWindow::ProgressWindow(const QStringList &list, const Family::Children &children, int child, QWidget *parent,
                               const QString &problem, QDate today)
    : FixedWindow(tr("Tolvani——学习情况"), {600, 450, 13500, 8850}, parent)
    , m_list(list)
    , m_children(children)
    , m_firstProblem(problem)
    , m_problemChild(child)
    , m_today(today)
    , m_history(today, WeekCount)
{
    setFont(Look::songFont(10.5));
    auto *who = new QLabel(tr("孩子："), this);
    who->setGeometry(8, 10, 48, 26);
    m_childBox = new QComboBox(this);
    m_childBox->setGeometry(56, 8, 190, 30);
    m_childBox->setIconSize({24, 24});
    m_addChild = new QPushButton(tr("添加孩子……"), this);
    m_addChild->setGeometry(256, 8, 110, 30);
    m_renameChild = new QPushButton(tr("改名字……"), this);
    m_renameChild->setGeometry(372, 8, 100, 30);
    m_removeChild = new QPushButton(tr("移除……"), this);
    m_removeChild->setGeometry(478, 8, 90, 30);
    for (QPushButton *b : {m_addChild, m_renameChild, m_removeChild})
        b->setAutoDefault(false);
    connect(m_addChild, &QPushButton::clicked, this, &ProgressWindow::addChild);
    connect(m_renameChild, &QPushButton::clicked, this, &ProgressWindow::renameChild);
    connect(m_removeChild, &QPushButton::clicked, this, &ProgressWindow::removeChild);

    m_table = plainTable({tr("字"), tr("拼音"), tr("掌握"), tr("答对"), tr("答错"), tr("最近练习"), tr("录音"),
                          tr("最近答对"), tr("最近写过"), tr("复习")},
                         this);
    m_table->horizontalHeaderItem(Due)->setToolTip(tr("找一找什么时候再问这个字"));
    m_table->setGeometry(8, 46, 576, 440);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    // A click anywhere in a row opens that character's stroke order.
    connect(m_table, &QTableWidget::cellClicked, this, [this](int row) { showStrokeOrder(row); });
    // A right-click on a cell offers that row's readings at the pointer's screen position.
    connect(m_table, &QTableWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (const QTableWidgetItem *item = m_table->itemAt(at))
            chooseReading(item->row(), m_table->viewport()->mapToGlobal(at));
    });

    auto *weeksTitle = new QLabel(tr("最近几周"), this);
    weeksTitle->setGeometry(594, 46, 298, 22);
    m_weekTable = plainTable({tr("周一"), tr("玩了几天"), tr("练习的字"), tr("新学会"), tr("写的字")}, this);
    m_weekTable->setGeometry(594, 70, 298, 196);
    m_weekTable->horizontalHeaderItem(Traced)->setToolTip(tr("在写一写里写完的字"));
    // Every column as wide as it needs: a stretched last one keeps a width of its own that the five
    // columns leave no room for.
    m_weekTable->horizontalHeader()->setStretchLastSection(false);
    m_weekTable->verticalHeader()->setDefaultSectionSize(26);
    m_weekTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chart = new WeekChart(this);
    m_chart->setGeometry(594, 274, 298, 212);

    m_voice = new QPushButton(tr("给没有录音的字配上合成语音"), this);
    m_voice->setGeometry(8, 496, 224, 29);
    m_voice->setAutoDefault(false);
    connect(m_voice, &QPushButton::clicked, this, &ProgressWindow::giveVoices);
    // Free space at the top right: child mode, turned on here without the gate.
    m_childMode = new QPushButton(tr("打开孩子模式"), this);
    m_childMode->setGeometry(772, 8, 120, 30);
    m_childMode->setAutoDefault(false);
    // It stays hidden until offerChildMode(true).
    m_childMode->hide(); // offered by an opener that keeps it
    connect(m_childMode, &QPushButton::clicked, this, &ProgressWindow::childModeRequested);

    m_close = new QPushButton(tr("关闭"), this);
    m_close->setGeometry(792, 496, 100, 29);
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    m_problem = new QLabel(this);
    m_problem->setGeometry(240, 488, 544, 64);
    m_problem->setFont(Look::songFont(9));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(u"color: #b00000"_s);
    m_next = new QLabel(this);
    m_next->setGeometry(8, 556, 884, 26);
    m_next->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Up to 10 characters are suggested; the line stays empty when there are none.
    if (const QStringList next = PinyinTable::nextToTeach(m_list, 10); !next.isEmpty())
        m_next->setText(tr("下一批可以教：%1（在系统维护里右击已存字符，一次加入多个字）").arg(next.join(u' ')));

    // With no children yet, a default child numbered 1 is assumed, so the box is never empty.
    if (m_children.isEmpty())
        m_children.append({1, Family::Animal::Cat, u"宝宝"_s});
    // The box is filled before the signal is connected, and the first child is then shown
    // explicitly.
    fillChildren(child);
    connect(m_childBox, &QComboBox::currentIndexChanged, this, &ProgressWindow::showChild);
    showChild();
}

int ProgressWindow::child() const
{
    // The number of the selected child, stored as the item's data.
    return m_childBox->currentData().toInt();
}

void ProgressWindow::fillChildren(int select)
{
    // Clearing and refilling would otherwise emit currentIndexChanged and run showChild() halfway;
    // callers call showChild() themselves when it is needed.
    const QSignalBlocker quiet(m_childBox);
    m_childBox->clear();
    for (const Family::Child &c : m_children)
        m_childBox->addItem(GamePictures::animal(c.animal), c.name, c.number);
    // findData gives -1 for a number that is not in the list, which selects the first child
    // instead.
    m_childBox->setCurrentIndex(std::max(0, m_childBox->findData(select)));
    // Removing the only child is not offered.
    m_removeChild->setEnabled(m_children.size() > 1);
}

void ProgressWindow::showChild()
{
    const int number = child();
    QStringList problems;
    // The problem handed in at opening belongs only to the child it was found for.
    if (number == m_problemChild && !m_firstProblem.isEmpty())
        problems << m_firstProblem;
    const MemoryFile::ParseResult memory = MemoryFile::peek(Family::memoryPath(number));
    // The table is kept even when the file reports an error.
    m_progress = memory.table;
    if (!memory.ok())
        problems << tr("学习情况文件读不出来：%1").arg(memory.error);
    // Read once, line by line, and summed up as it comes: years of history open at once.
    LearningHistory::Summary summary(m_today, WeekCount);
    const HistoryFile::ScanResult history = HistoryFile::scan(
            Family::historyPath(number), [&summary](const HistoryFile::Answer &a) { summary.add(a); },
            [&summary](const HistoryFile::Tracing &t) { summary.add(t); });
    // A history that failed to read is shown as empty rather than half counted.
    m_history = history.error.isEmpty() ? std::move(summary) : LearningHistory::Summary(m_today, WeekCount);
    if (!history.error.isEmpty())
        problems << tr("练习记录读不出来：%1").arg(history.error);
    m_problem->setText(problems.join(u'\n'));
    m_problem->setToolTip(m_problem->text());
    fill();
}

// The wait for the clamped box is added to the last practice day. For example, with a 3-day wait
// and last practice on the 1st, the 2nd shows "resting until the 4th" and the 6th shows "2 days
// over". A due day equal to today, or a last day after today, shows "today".
QString ProgressWindow::dueText(const Row &row, QDate today)
{
    if (!row.asked || !row.entry.last.isValid())
        return tr("—");
    const int box = std::clamp(row.entry.box, MemoryFile::LowestBox, MemoryFile::HighestBox);
    const QDate due = row.entry.last.addDays(ListeningGame::DueAfterDays[box - 1]);
    if (due > today && row.entry.last <= today)
        return tr("休息到 %1").arg(due.toString(tr("M月d日")));
    if (due < today && row.entry.last <= today)
        return tr("过了 %n 天", nullptr, int(due.daysTo(today)));
    return tr("今天该练");
}

void ProgressWindow::fill()
{
    const QList<Row> all = rows(m_list, m_progress);
    const QMap<QString, QDate> lastRight = m_history.lastRight();
    const QMap<QString, QDate> lastTraced = m_history.lastTraced();
    const QMap<QString, QDate> lastPractised = m_history.lastPractised();
    const Voices::Book voices = Voices::load();
    m_table->setRowCount(int(all.size()));
    for (int r = 0; r < all.size(); ++r) {
        const Row &row = all[r];
        const MemoryFile::Entry &e = row.entry;
        const QString box
                = row.asked ? QString(e.box, u'★') + QString(MemoryFile::HighestBox - e.box, u'☆') : tr("未练习");
        // The later of the history's last answer and the memory file's last day.
        const QDate practised = std::max(lastPractised.value(row.character), e.last);
        const QString picture = CharacterPictures::of(row.character);
        QString recording = row.synthetic ? tr("合成") : row.recorded ? tr("有") : tr("无");
        // With several voices, which: 有（妈妈、爸爸）.
        if (const QList<int> numbers = Voices::of(row.character); numbers.size() > 1) {
            QStringList names;
            for (const int number : numbers)
                names << Voices::shownName(voices, number);
            recording = tr("%1（%2）").arg(recording, names.join(tr("、")));
        }
        const QStringList cells = {row.character,
                                   QString(ReadingChoices::shown(row.character) + u' ' + picture).trimmed(),
                                   box,
                                   QString::number(e.right),
                                   QString::number(e.missed),
                                   day(practised),
                                   recording,
                                   day(lastRight.value(row.character)),
                                   day(lastTraced.value(row.character)),
                                   dueText(row, m_today)};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // The character column is centred and the rest are left-aligned.
            item->setTextAlignment(c == 0 ? Qt::AlignCenter : Qt::AlignVCenter | Qt::AlignLeft);
            if (!row.asked)
                item->setForeground(Qt::gray);
            m_table->setItem(r, c, item);
        }
        m_table->item(r, 0)->setFont(Look::songFont(18));
        // The pinyin tooltip shows 3 example words, one per line, for single code-unit characters
        // only.
        if (row.character.size() == 1) // the words of its reading first, with their pinyin
            m_table->item(r, Pinyin)->setToolTip(
                    ExampleWords::shared()
                            .line(row.character.at(0), ReadingChoices::shown(row.character), 3)
                            .replace(u'\u3000', u'\n'));
    }
    m_table->resizeColumnsToContents();
    m_table->resizeRowsToContents();
    // The voice button is enabled only while some row has no recording.
    m_voice->setEnabled(std::any_of(all.cbegin(), all.cend(), [](const Row &row) { return !row.recorded; }));

    const QList<LearningHistory::Week> weeks = m_history.weeks();
    m_weekTable->setRowCount(int(weeks.size()));
    for (int r = 0; r < weeks.size(); ++r) {
        // The latest week on top.
        const LearningHistory::Week &w = weeks[weeks.size() - 1 - r];
        const QStringList cells = {w.monday.toString(Qt::ISODate), QString::number(w.daysPlayed),
                                   QString::number(w.asked), QString::number(w.newlyKnown), QString::number(w.traced)};
        for (int c = 0; c < cells.size(); ++c)
            m_weekTable->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    m_weekTable->resizeColumnsToContents();
    m_chart->setWeeks(weeks);
}

void ProgressWindow::showStrokeOrder(int row)
{
    const QTableWidgetItem *item = m_table->item(row, 0);
    // Only single code-unit characters with stroke data open a window.
    if (!item || item->text().size() != 1 || !StrokeData::shared().available())
        return;
    const std::optional<StrokeCharacter> strokes = StrokeData::shared().character(item->text().at(0));
    if (!strokes)
        return;
    delete m_strokeOrder;
    m_strokeOrder = new QDialog(this);
    m_strokeOrder->setAttribute(Qt::WA_DeleteOnClose);
    m_strokeOrder->setWindowTitle(tr("Tolvani——笔顺：%1").arg(item->text()));
    auto *view = new StrokeView(m_strokeOrder);
    view->setCharacter(*strokes);
    // It starts with no strokes shown, so animate() draws them one by one.
    view->setShownStrokes(0);
    auto *layout = new QVBoxLayout(m_strokeOrder);
    layout->addWidget(view);
    m_strokeOrder->resize(360, 360);
    m_strokeOrder->show();
    view->animate();
}

void ProgressWindow::chooseReading(int row, const QPoint &at)
{
    const QTableWidgetItem *item = m_table->item(row, 0);
    if (!item || item->text().size() != 1)
        return;
    // An empty reading means the menu was closed without a choice.
    const QString reading = ReadingMenu::pick(this, item->text().at(0), ReadingChoices::shown(item->text()), at);
    if (reading.isEmpty())
        return;
    if (const QString error = ReadingChoices::choose({{item->text().at(0), reading}}); !error.isEmpty())
        Messages::tell(this, windowTitle(), tr("无法保存所选的读音：%1").arg(error));
    // The table is refilled whether the save succeeded or not, so it shows the readings as they
    // now stand.
    fill();
}

void ProgressWindow::giveVoices()
{
    QStringList silent;
    // Rows are rebuilt from the list, with duplicates dropped as in the table.
    for (const Row &row : rows(m_list, m_progress))
        if (!row.recorded)
            silent.append(row.character);
    const MissingVoices::Result result = MissingVoices::fill(silent, this);
    // The table shows the new voices before the summary message opens.
    fill();
    if (const QString summary = MissingVoices::summary(result); !summary.isEmpty())
        Messages::tell(this, windowTitle(), summary);
}

bool ProgressWindow::saveChildren(const Family::Children &children)
{
    // The list is written first, and m_children changes only once the file holds it, so the window
    // and the file agree.
    if (const QString why = Family::write(children); !why.isEmpty()) {
        Messages::tell(this, windowTitle(), tr("孩子名单没有保存：%1").arg(why));
        return false;
    }
    m_children = children;
    return true;
}

void ProgressWindow::addChild()
{
    // A fresh child gets a free number and animal and an empty name, so OK starts disabled.
    Family::Child fresh{Family::freeNumber(m_children), Family::freeAnimal(m_children), {}};
    ChildDialog dialog(tr("Tolvani——添加孩子"), fresh, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    Family::Children children = m_children;
    children.append(dialog.child());
    if (!saveChildren(children))
        return;
    // The new child is selected and its files (empty for a new number) are shown.
    fillChildren(dialog.child().number);
    showChild();
    emit childrenChanged(m_children);
}

void ProgressWindow::renameChild()
{
    const int index = m_childBox->currentIndex();
    // The combo box index equals the list index, because fillChildren() adds the children in
    // order.
    ChildDialog dialog(tr("Tolvani——改名字"), m_children.at(index), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    Family::Children children = m_children;
    children[index] = dialog.child();
    if (!saveChildren(children))
        return;
    // The number is unchanged, so the shown files stay valid and only the box is refilled.
    fillChildren(children[index].number);
    emit childrenChanged(m_children);
}

void ProgressWindow::removeChild()
{
    if (m_children.size() < 2)
        return;
    const Family::Child gone = m_children.at(m_childBox->currentIndex());
    QMessageBox ask(
            QMessageBox::Question, windowTitle(),
            tr("要把“%1”从孩子名单中移除吗？\n%1的学习情况和练习记录不会删除，会改名留在文件夹里。").arg(gone.name),
            QMessageBox::NoButton, this);
    QPushButton *yes = ask.addButton(tr("移除"), QMessageBox::AcceptRole);
    ask.addButton(tr("取消"), QMessageBox::RejectRole);
    ask.exec();
    if (ask.clickedButton() != yes)
        return;
    Family::Children children = m_children;
    // The list can shrink and still come back with a reason to report, so the change is judged by
    // the list size, not by the message.
    const QString why = Family::remove(children, gone.number, QDateTime::currentDateTime());
    if (children.size() < m_children.size()) {
        m_children = children;
        // After a removal the first child is shown.
        fillChildren(m_children.first().number);
        showChild();
        emit childrenChanged(m_children);
    }
    if (!why.isEmpty())
        Messages::tell(this, windowTitle(), why);
}

void ProgressWindow::cancelKey()
{
    // Esc closes the window the same way the close button does.
    m_close->click();
}

void ProgressWindow::offerChildMode(bool offered)
{
    // Callers that support child mode show this button; it is hidden otherwise.
    m_childMode->setVisible(offered);
}
