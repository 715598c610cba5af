#pragma once
#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <type_traits>

using namespace Qt::StringLiterals;

// Watches the modal windows that come up while a test runs a modal loop (exec()).
//
// Each new modal window of type W is handed once to the handler, which looks at it and acts on
// it. A handler that returns bool has the window closed afterwards unless it returns false; one
// that returns nothing closes the window itself when it wants it closed.
//
// Whatever the handler does, the loop ends: as soon as the test has failed (a QVERIFY in a
// handler or in a timer's lambda only returns from that lambda), or when one modal window has
// been on top longer than `patience`, every modal window is closed, so a failing test fails in
// seconds instead of waiting for CTest's timeout. A watcher with no handler only does that.
template<typename W = QWidget>
class ModalWatcher
{
public:
    explicit ModalWatcher(std::chrono::milliseconds patience = std::chrono::seconds(60))
        : ModalWatcher([](W *) {}, patience)
    {}

    template<typename Handler>
    explicit ModalWatcher(Handler handler, std::chrono::milliseconds patience = std::chrono::seconds(60))
        : m_patience(patience)
    {
        m_handler = [handler](W *window) mutable {
            if constexpr (std::is_same_v<std::invoke_result_t<Handler &, W *>, bool>) {
                if (handler(window))
                    window->close();
            } else {
                handler(window);
            }
        };
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { poll(); });
        m_timer.start();
    }

    // How many windows the handler was given.
    int count() const { return int(m_handled.size()); }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (modal != m_onTop) {
            m_onTop = modal;
            m_onTopSince.start();
        }
        if (QTest::currentTestFailed()) {
            modal->close();
            return;
        }
        if (m_onTopSince.elapsed() > m_patience.count()) {
            const QString what = u"a modal window stayed open too long: %1 (%2)"_s.arg(
                    modal->windowTitle(), QString::fromLatin1(modal->metaObject()->className()));
            QTest::qFail(qPrintable(what), __FILE__, __LINE__);
            modal->close();
            return;
        }
        auto *window = qobject_cast<W *>(modal);
        if (!window || m_handled.contains(window))
            return;
        m_handled.append(window);
        m_handler(window);
    }

    std::function<void(W *)> m_handler;
    std::chrono::milliseconds m_patience;
    QList<QPointer<W>> m_handled;
    QPointer<QWidget> m_onTop;
    QElapsedTimer m_onTopSince;
    QTimer m_timer;
};
