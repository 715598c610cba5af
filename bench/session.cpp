// The real program, run in this process as main() runs it, with the harness watching:
//   bench_session startup <program directory>
//     reports when the splash has been painted, when it closed (a key press closes it as soon
//     as it is painted) and when the card board has been painted, then closes the board.
//   bench_session full <program directory>
//     goes through a whole session as a child would, by the windows' own buttons: the board,
//     one character pronounced three times, the initials board with "b" pronounced, the
//     maintenance window saving the list; reports the peak memory when the board closes.
#include "measure.h"

#include "cards/form1.h"
#include "data/programdirectory.h"
#include "maintenance/form3.h"
#include "shell/module1.h"
#include "widgets/look.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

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

// The user's input, delivered as the window system delivers it (the harness links no test
// library, so the process holds what the real program holds).
void pressSpace(QWidget *window)
{
    QWidget *target = window->focusWidget() ? window->focusWidget() : window;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, u" "_s);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, u" "_s);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

void mouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, widget->mapTo(widget->window(), at), widget->mapToGlobal(at), Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void click(QWidget *widget, QPoint at)
{
    mouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

void doubleClick(QWidget *widget, QPoint at)
{
    click(widget, at);
    mouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(widget, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    mouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

void startup()
{
    Measure::afterFirstPaint("frmSplash", [](QWidget *splash) {
        Measure::report("splash-painted", Measure::nowNs());
        Measure::report("splash-peak-kib", Measure::peakMemoryKiB());
        pressSpace(splash);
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

void nothing(QWidget *)
{}

const std::vector<Step> &sessionSteps()
{
    static const std::vector<Step> steps = {
            {"frmSplash", [](QWidget *w) { pressSpace(w); }},
            {"Form1",
             [](QWidget *w) {
                 QLabel *card = qobject_cast<Form1 *>(w)->Label1(0);
                 click(card, card->rect().center());
             }},
            {"Form2", nothing}, // plays three times and closes by itself
            {"Form1", [](QWidget *w) { qobject_cast<Form1 *>(w)->Command2()->click(); }},
            {"Form5", [](QWidget *w) { clickButton(w, u"声母"_s); }},
            {"Form6", [](QWidget *w) { clickButton(w, u"b"_s); }},
            {"Form9", nothing},
            {"Form6", [](QWidget *w) { w->close(); }},
            {"Form5", [](QWidget *w) { clickButton(w, u"退出学拼音"_s); }},
            {"Form1", [](QWidget *w) { qobject_cast<Form1 *>(w)->Command1(4)->click(); }},
            {"Form3",
             [](QWidget *w) {
                 // Delete the last character as a parent would (double-click, delete), then save.
                 auto *form3 = qobject_cast<Form3 *>(w);
                 QListWidget *list = form3->List1();
                 if (list->count() > 0) {
                     QListWidgetItem *last = list->item(list->count() - 1);
                     list->scrollToItem(last);
                     const QPoint at = list->visualItemRect(last).center();
                     doubleClick(list->viewport(), at);
                     form3->Command1(Form3::Delete)->click();
                 }
                 form3->Command1(Form3::SaveAndReturn)->click();
             }},
            {"Form1",
             [](QWidget *w) {
                 Measure::report("peak-kib", Measure::peakMemoryKiB());
                 Measure::report("anon-kib", Measure::anonymousMemoryKiB());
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
        std::printf("step %zu %s, peak so far %lld KiB\n", *next, steps[*next - 1].window,
                    static_cast<long long>(Measure::peakMemoryKiB()));
        if (*next == steps.size())
            timer->stop();
        // Acted on after this tick: a modal window opened by the step runs its own event
        // loop, and a timer never ticks again inside its own tick.
        QMetaObject::invokeMethod(
                top,
                [&step, window = QPointer<QWidget>(top)] {
                    if (window)
                        step.act(window);
                },
                Qt::QueuedConnection);
    });
    timer->start(20);
}

}

int main(int argc, char *argv[])
{
    Measure::report("main", Measure::nowNs());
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
