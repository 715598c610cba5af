// The real program, run in this process as main() runs it, with the harness watching:
//   bench_session startup <program directory>
//     reports when the splash has been painted, when it closed (a key press closes it as soon
//     as it is painted) and when the card board has been painted, then closes the board.
//   bench_session full <program directory>
//     goes through a whole session as a child would, by the windows' own buttons: the board,
//     one character pronounced three times, the initials board with "b" pronounced, the
//     maintenance window saving the list; reports the peak memory when the board closes.
#include "measure.h"

#include "form1.h"
#include "form3.h"
#include "look.h"
#include "module1.h"
#include "programdirectory.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

void clickButton(QWidget *window, const QString &caption)
{
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (button->text().trimmed() == caption) {
            button->click();
            return;
        }
    }
    std::fprintf(stderr, "bench_session: no button \"%s\" on %s\n", qPrintable(caption),
                 window->metaObject()->className());
    std::exit(2);
}

void startup()
{
    Measure::afterFirstPaint("frmSplash", [](QWidget *splash) {
        Measure::report("splash-painted", Measure::nowNs());
        QTest::keyClick(splash, Qt::Key_Space);
        Measure::report("splash-closed", Measure::nowNs());
    });
    Measure::afterFirstPaint("Form1", [](QWidget *board) {
        Measure::report("board-painted", Measure::nowNs());
        board->close();
    });
}

// One step of a session: when the top modal window is of this class, do this (once).
struct Step
{
    const char *window;
    std::function<void(QWidget *)> act;
};

void nothing(QWidget *) {}

const std::vector<Step> &sessionSteps()
{
    static const std::vector<Step> steps = {
        {"frmSplash", [](QWidget *w) { QTest::keyClick(w, Qt::Key_Space); }},
        {"Form1", [](QWidget *w) { QTest::mouseClick(qobject_cast<Form1 *>(w)->Label1(0), Qt::LeftButton); }},
        {"Form2", nothing}, // plays three times and closes by itself
        {"Form1", [](QWidget *w) { qobject_cast<Form1 *>(w)->Command2()->click(); }},
        {"Form5", [](QWidget *w) { clickButton(w, u"声母"_s); }},
        {"Form6", [](QWidget *w) { clickButton(w, u"b"_s); }},
        {"Form9", nothing},
        {"Form6", [](QWidget *w) { w->close(); }},
        {"Form5", [](QWidget *w) { clickButton(w, u"退出学拼音"_s); }},
        {"Form1", [](QWidget *w) { qobject_cast<Form1 *>(w)->Command1(4)->click(); }},
        {"Form3", [](QWidget *w) {
             // Delete the last character as a parent would (double-click, delete), then save.
             auto *form3 = qobject_cast<Form3 *>(w);
             QListWidget *list = form3->List1();
             if (list->count() > 0) {
                 QListWidgetItem *last = list->item(list->count() - 1);
                 list->scrollToItem(last);
                 const QPoint at = list->visualItemRect(last).center();
                 QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                 QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
                 form3->Command1(Form3::Delete)->click();
             }
             form3->Command1(Form3::SaveAndReturn)->click();
         }},
        {"Form1", [](QWidget *w) {
             Measure::report("peak-kib", Measure::peakMemoryKiB());
             w->close();
         }},
    };
    return steps;
}

void fullSession()
{
    auto *timer = new QTimer(qApp);
    auto next = std::make_shared<size_t>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, next] {
        const auto &steps = sessionSteps();
        QWidget *top = QApplication::activeModalWidget();
        if (*next >= steps.size() || !top || !top->isVisible() || !top->inherits(steps[*next].window))
            return;
        const Step &step = steps[(*next)++];
        Measure::report("step", qint64(*next));
        if (*next == steps.size())
            timer->stop();
        // Acted on after this tick: a modal window opened by the step runs its own event
        // loop, and a timer never ticks again inside its own tick.
        QMetaObject::invokeMethod(top, [&step, window = QPointer<QWidget>(top)] {
            if (window)
                step.act(window);
        }, Qt::QueuedConnection);
    });
    timer->start(20);
}

}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Tolvani"_s);
    QApplication::setWindowIcon(Look::programIcon());
    if (argc != 3 || (std::strcmp(argv[1], "startup") != 0 && std::strcmp(argv[1], "full") != 0)) {
        std::fprintf(stderr, "usage: bench_session startup|full <program directory>\n");
        return 2;
    }
    ProgramDirectory::setForTesting(QString::fromLocal8Bit(argv[2]));
    if (std::strcmp(argv[1], "startup") == 0)
        startup();
    else
        fullSession();
    Main();
    return 0;
}
