#pragma once
#include <QObject>
#include <QStringList>

#include <functional>

class MMControl;

// Plays wave files one after another through a media control without holding up the window:
// each play reports its end, and the next file follows. A new say() cuts off what is playing.
class Speaker : public QObject
{
    Q_OBJECT
public:
    explicit Speaker(MMControl *control);

    // Plays the files in turn, then calls `then` (missing files are skipped silently).
    void say(const QStringList &files, std::function<void()> then = {});
    // Stops at once; the pending `then` is dropped.
    void hush();

private:
    void playNext();

    MMControl *m_control;
    QStringList m_queue;
    std::function<void()> m_then;
    int m_generation = 0; // a completion of a cut-off play is ignored
};
