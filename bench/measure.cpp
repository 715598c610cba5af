/*
 * Measure's helpers for a measured process: monotonic timestamps, memory figures from
 * /proc/self/status (with getrusage as the fallback for the peak), and one line per report on
 * standard output. The first-paint watcher is a filter on the whole application that owns itself:
 * parented to qApp, it drops its filter on the first matching paint, then runs the callback on a
 * later event-loop round and deletes itself.
 */
#include "measure.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

qint64 Measure::nowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Whole seconds scaled to nanoseconds plus the nanosecond part, e.g. 2 s and 5 ns give
    // 2000000005.
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

namespace {

// A "<field>: <n> kB" line of /proc/self/status, or -1.
qint64 statusKiB(const QByteArray &field)
{
    QFile status(u"/proc/self/status"_s);
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            // The colon keeps a field from matching a longer name with the same start; "VmHWM:
            // 12345 kB" yields 12345.
            if (line.startsWith(QByteArray(field + ':')))
                return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return -1;
}

}

qint64 Measure::peakMemoryKiB()
{
    // A result of -1 means no /proc or no such line.
    if (const qint64 peak = statusKiB("VmHWM"); peak >= 0)
        return peak;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

qint64 Measure::anonymousMemoryKiB()
{
    return statusKiB("RssAnon");
}

namespace {

// Sees every event of the application; forgets itself once it has fired.
class FirstPaint : public QObject
{
public:
    FirstPaint(const char *className, std::function<void(QWidget *)> then)
        : QObject(qApp)
        , m_className(className)
        , m_then(std::move(then))
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        QWidget *window = static_cast<QWidget *>(watched)->window();
        // An empty class name accepts any window.
        if (!m_className.isEmpty() && !window->inherits(m_className.constData()))
            return false;
        // Removed at once, so later paints cannot schedule the callback a second time.
        qApp->removeEventFilter(this);
        // The paint pass of the whole window, and its flush, end before the next round of
        // the event loop.
        QTimer::singleShot(0, this, [this, target = QPointer<QWidget>(window)] {
            // The callback is skipped if the window was destroyed before this queued call ran; the
            // watcher is deleted either way.
            if (target)
                m_then(target);
            deleteLater();
        });
        // Always false, so the paint still reaches its widget.
        return false;
    }

private:
    QByteArray m_className;
    std::function<void(QWidget *)> m_then;
};

}

void Measure::afterFirstPaint(const char *className, std::function<void(QWidget *)> then)
{
    new FirstPaint(className, std::move(then));
}

void Measure::report(const char *key, qint64 value)
{
    std::printf("%s %lld\n", key, static_cast<long long>(value));
    // Flushed so a harness reading through a pipe gets each line as it is written.
    std::fflush(stdout);
}
