/*
 * Plays a queue of files one at a time through a sound device. `say()` replaces the queue and
 * bumps `m_generation`. `playNext()` takes the next file. The device's `done` signal comes back
 * through a zero-delay timer, and only if the generation is still the same. Files that the event
 * sounds can play are timed with `m_eventEnd` instead of waiting for `done`.
 */
#include "game/speaker.h"
#include "audio/eventsounds.h"
#include "audio/sounddevice.h"

#include <QTimer>

using namespace Qt::StringLiterals;

// The speaker is parented to the device, so it is destroyed with it.
Speaker::Speaker(SoundDevice *control, EventSounds *events)
    : QObject(control)
    , m_control(control)
    , m_events(events)
    , m_eventEnd(new QTimer(this))
{
    m_eventEnd->setSingleShot(true);
    connect(m_eventEnd, &QTimer::timeout, this, &Speaker::playNext);
    m_control->setDeviceType(u"Waveaudio"_s);
    // A play that cannot start reports at once, from inside the command: go on from the event
    // loop, never from inside the device.
    connect(m_control, &SoundDevice::done, this, [this] {
        // The generation is captured when `done` fires, so a `say()` or `hush()` before the timer
        // runs makes the stale completion do nothing.
        QTimer::singleShot(0, this, [this, generation = m_generation] {
            if (generation == m_generation)
                playNext();
        });
    });
}

void Speaker::say(const QStringList &files, std::function<void()> then)
{
    ++m_generation;
    stopEventSound();
    m_queue = files;
    m_then = std::move(then);
    playNext();
}

void Speaker::hush()
{
    ++m_generation;
    stopEventSound();
    m_queue.clear();
    m_then = {};
    m_control->setCommand(u"close"_s);
}

void Speaker::playNext()
{
    if (m_queue.isEmpty()) {
        m_control->setCommand(u"close"_s);
        // `m_then` is cleared before it is called, so a callback that calls `say()` keeps its new
        // `then`.
        if (auto then = std::exchange(m_then, {}))
            then();
        return;
    }
    const QString file = m_queue.takeFirst();
    if (m_events) {
        if (const auto length = m_events->play(file)) {
            // The device is closed so that the previous wave stops while the event sound plays.
            m_control->setCommand(u"close"_s);
            m_eventEnd->start(*length);
            return;
        }
    }
    m_control->setFileName(file);
    m_control->setCommand(u"open"_s);
    m_control->setNotify(true);
    m_control->setCommand(u"play"_s);
}

void Speaker::stopEventSound()
{
    if (!m_events)
        return;
    m_eventEnd->stop();
    m_events->stop();
}
