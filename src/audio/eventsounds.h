#pragma once
#include <QHash>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// Short sounds that answer a click (the game's happy and gentle notes), played by the sound
// server itself from its sample cache, as desktops play their event sounds. A sound is uploaded
// once; a play is then one small request, which the server mixes in at its next period: there is
// no stream of ours to fill ahead of what is heard, so the sound comes at once, and no stall of
// this program can break it up. Every other sound keeps going through the audio engine.
//
// Only PulseAudio (and PipeWire's PulseAudio server) keeps such a cache, so this works where SDL
// plays through it: with SDL_AUDIODRIVER unset or "pulseaudio". Anywhere else (another driver
// chosen, no server, Windows, libpulse missing) play() says no, and the caller plays the sound
// the usual way. Every call is made from one thread; none waits for the server, except the
// destructor, which takes the sounds out of the server's cache again.
class EventSounds
{
public:
    using Length = std::chrono::milliseconds;

    // The event sounds a window uses: these, or what a test put in their place.
    static std::unique_ptr<EventSounds> make();
    using Factory = std::function<std::unique_ptr<EventSounds>()>;
    static void setFactoryForTesting(Factory factory);

    EventSounds();
    virtual ~EventSounds();
    EventSounds(const EventSounds &) = delete;
    EventSounds &operator=(const EventSounds &) = delete;

    // Starts putting the sound of this wave file in the server's cache, once; returns at once.
    virtual void prepare(const QString &path);
    // Starts the sound if the server holds it, and returns its length; nothing when the caller
    // must play it itself (not prepared, not uploaded yet, or no server).
    virtual std::optional<Length> play(const QString &path);
    // Ends the sounds started, at once.
    virtual void stop();

    // True once the sound is in the server's cache (for tests and benchmarks).
    bool isReady(const QString &path) const;

    struct Server;

private:
    std::unique_ptr<Server> m_server; // null where the server cannot be used
    struct Entry
    {
        QString name; // in the server's cache
        Length length{};
    };
    QHash<QString, Entry> m_sounds; // by path
};
