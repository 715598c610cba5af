#pragma once
#include <QApplication>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Watches, while a modal loop runs, for modal windows of type W to come up. Each one is handed
// once to `seen` (which records what it shows) and then closed, unless `seen` returns false, in
// which case the window is left to run on.
template<typename W>
class ModalWatcher
{
public:
    explicit ModalWatcher(std::function<bool(W *)> seen) : seen(std::move(seen))
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] { poll(); });
        timer.start();
    }

    int count() const { return handled.size(); }

private:
    void poll()
    {
        auto *window = qobject_cast<W *>(QApplication::activeModalWidget());
        if (!window || handled.contains(window))
            return;
        handled.append(window);
        if (seen(window))
            window->close();
    }

    std::function<bool(W *)> seen;
    QList<QPointer<W>> handled;
    QTimer timer;
};
