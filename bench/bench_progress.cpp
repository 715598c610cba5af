// 学习情况 over a long history: the time from asking for the window to its tables filled, and the
// peak memory on the way (VmHWM, counted again from just before the window). The history is a
// child's answers over five years, with a written character now and then, on a list of 300.
//   build/bench/bench_progress [lines] [runs]      (default: 200000 lines, 5 runs)
#include "data/family.h"
#include "data/historyfile.h"
#include "data/listfile.h"
#include "data/programdirectory.h"
#include "family/progresswindow.h"
#include "measure.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Peak memory is counted again from now on (Linux 4.0 and later).
void resetPeak()
{
    QFile clear(u"/proc/self/clear_refs"_s);
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// `lines` lines in time order, the last today, spread evenly over five years.
QByteArray history(const QStringList &list, int lines)
{
    QRandomGenerator random(7);
    QMap<QString, int> box;
    const QDateTime end = QDateTime::currentDateTime();
    const qint64 span = 5 * 365 * 24 * 3600LL;
    QByteArray bytes;
    bytes.reserve(qsizetype(lines) * 32);
    for (int n = 0; n < lines; ++n) {
        const QDateTime at = end.addSecs(-span + span * n / std::max(1, lines - 1));
        const QString character = list[int(random.bounded(list.size()))];
        if (n % 20 == 19) {
            bytes += HistoryFile::formatLine(HistoryFile::Tracing{at, character, 5, 1, 2});
            continue;
        }
        const bool right = random.bounded(4) != 0;
        const int next = right ? std::min(5, box.value(character, 1) + 1) : 1;
        box[character] = next;
        bytes += HistoryFile::formatLine(HistoryFile::Answer{at, character, right, 1500, next});
    }
    return bytes;
}

}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int lines = argc > 1 ? std::max(1, atoi(argv[1])) : 200000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    QTemporaryDir dir;
    ProgramDirectory::setForTesting(dir.path());
    QStringList list;
    for (char16_t c = u'一'; list.size() < 300; c += 7)
        list << QString(QChar(c));
    if (!ListFile::write(ListFile::path(), list).isEmpty())
        return 1;
    const Family::Children children = Family::settle(QDateTime::currentDateTime()).children;
    QFile file(Family::historyPath(children.first().number));
    if (!file.open(QIODevice::WriteOnly) || file.write(history(list, lines)) < 0)
        return 1;
    file.close();
    std::printf("history of %d lines, %lld bytes\n", lines, qlonglong(file.size()));

    std::vector<qint64> times;
    qint64 peak = 0;
    for (int run = 0; run < runs; ++run) {
        resetPeak();
        QElapsedTimer clock;
        clock.start();
        ProgressWindow view(list, children, children.first().number, nullptr);
        times.push_back(clock.elapsed());
        peak = std::max(peak, Measure::peakMemoryKiB());
        if (view.table()->rowCount() != list.size())
            return 1;
    }
    std::sort(times.begin(), times.end());
    std::printf("学习情况 opened in %lld ms (median of %d, slowest %lld ms), peak %lld KiB\n",
                qlonglong(times[times.size() / 2]), runs, qlonglong(times.back()), qlonglong(peak));
    return 0;
}
