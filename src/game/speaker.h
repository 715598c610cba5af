#pragma once
#include <QObject>
#include <QStringList>

#include <functional>

class EventSounds;
class SoundDevice;
class QTimer;

// Plays wave files one after another through a sound device without holding up the window:
// each play reports its end, and the next file follows. A new say() cuts off what is playing.
// A file the event sounds hold (if given) is played by them instead, and the next one follows
// when it has run its length.
class Speaker : public QObject
{
    Q_OBJECT
public:
    explicit Speaker(SoundDevice *control, EventSounds *events = nullptr);

    // Plays the files in turn, then calls `then` (missing files are skipped silently).
    void say(const QStringList &files, std::function<void()> then = {});
    // Stops at once; the pending `then` is dropped.
    void hush();

private:
    void playNext();
    void stopEventSound();

    SoundDevice *m_control;
    EventSounds *m_events;
    QTimer *m_eventEnd; // the event sound playing runs its length
    QStringList m_queue;
    std::function<void()> m_then;
    int m_generation = 0; // a completion of a cut-off play is ignored
};
