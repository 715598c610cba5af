/*
 * Plays short event sounds from the PulseAudio server's sample cache when SDL would use PulseAudio
 * anyway. prepare connects on first use, reads the wave file, gives it a name unique to this
 * process and uploads it, or queues it until the context is ready; when the upload stream
 * terminates the name is marked cached, and only then will play ask the server for it. Each play
 * is tagged with the current generation; stop raises the generation and kills the plays already
 * started, and plays the server confirms later under an older generation are killed as they
 * arrive. Without libpulse or a reachable server, play and isReady answer nothing, so the caller
 * plays through the engine.
 */
#include "audio/eventsounds.h"
#include "data/wavefile.h"

#include <QCoreApplication>

#ifdef TOLVANI_HAVE_PULSE
#include "data/lazylibrary.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/rtclock.h>
#include <pulse/scache.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <QSet>

#include <algorithm>
#include <deque>
#include <vector>
#endif

using namespace Qt::StringLiterals;

#ifdef TOLVANI_HAVE_PULSE

namespace {

// libpulse, opened at the first event sound.
struct Pulse
{
    // connect checks library.usable() before any of these functions is called.
    LazyLibrary library{u"pulse"_s, 0};
    LAZY_FUNCTION(library, pa_threaded_mainloop_new);
    LAZY_FUNCTION(library, pa_threaded_mainloop_free);
    LAZY_FUNCTION(library, pa_threaded_mainloop_start);
    LAZY_FUNCTION(library, pa_threaded_mainloop_stop);
    LAZY_FUNCTION(library, pa_threaded_mainloop_lock);
    LAZY_FUNCTION(library, pa_threaded_mainloop_unlock);
    LAZY_FUNCTION(library, pa_threaded_mainloop_wait);
    LAZY_FUNCTION(library, pa_threaded_mainloop_signal);
    LAZY_FUNCTION(library, pa_threaded_mainloop_get_api);
    LAZY_FUNCTION(library, pa_context_new);
    LAZY_FUNCTION(library, pa_context_unref);
    LAZY_FUNCTION(library, pa_context_set_state_callback);
    LAZY_FUNCTION(library, pa_context_get_state);
    LAZY_FUNCTION(library, pa_context_connect);
    LAZY_FUNCTION(library, pa_context_disconnect);
    LAZY_FUNCTION(library, pa_context_play_sample_with_proplist);
    LAZY_FUNCTION(library, pa_context_kill_sink_input);
    LAZY_FUNCTION(library, pa_context_remove_sample);
    LAZY_FUNCTION(library, pa_context_rttime_new);
    LAZY_FUNCTION(library, pa_rtclock_now);
    LAZY_FUNCTION(library, pa_stream_new);
    LAZY_FUNCTION(library, pa_stream_unref);
    LAZY_FUNCTION(library, pa_stream_set_state_callback);
    LAZY_FUNCTION(library, pa_stream_get_state);
    LAZY_FUNCTION(library, pa_stream_connect_upload);
    LAZY_FUNCTION(library, pa_stream_write);
    LAZY_FUNCTION(library, pa_stream_finish_upload);
    LAZY_FUNCTION(library, pa_operation_get_state);
    LAZY_FUNCTION(library, pa_operation_unref);
};

Pulse &pulse()
{
    // Built at the first call, so libpulse is opened only when an event sound is first prepared.
    static Pulse library;
    return library;
}

// libpulse's sample layout.
using PulseLayout = pa_sample_spec;

bool pulseLayout(const SoundFormat &format, PulseLayout *layout)
{
    switch (format.kind) {
    case SampleKind::U8: layout->format = PA_SAMPLE_U8; break;
    case SampleKind::S16: layout->format = PA_SAMPLE_S16NE; break;
    case SampleKind::S32: layout->format = PA_SAMPLE_S32NE; break;
    case SampleKind::F32: layout->format = PA_SAMPLE_FLOAT32NE; break;
    case SampleKind::S8: return false;
    }
    layout->rate = uint32_t(format.rate);
    layout->channels = uint8_t(format.channels);
    // The fields are written before the checks, so layout is filled even on false; callers use it
    // only on true, so a rate of zero or more than two channels is never uploaded.
    return format.rate > 0 && format.channels > 0 && format.channels <= 2;
}

// SDL plays through PulseAudio unless the user chose another driver.
bool sdlPlaysThroughPulse()
{
    const QByteArray driver = qgetenv("SDL_AUDIODRIVER");
    // An unset variable leaves SDL on its default driver, which is taken to be PulseAudio.
    return driver.isEmpty() || driver == "pulseaudio" || driver == "pulse";
}

} // namespace

// The connection to the sound server: libpulse's own thread runs it, and every member below is
// touched only with that thread's lock held.
struct EventSounds::Server
{
    pa_threaded_mainloop *loop = nullptr;
    pa_context *context = nullptr;

    struct Upload
    {
        Server *server;
        QString name;
        Sound sound;
        pa_stream *stream = nullptr;
    };
    // Owned here because the raw Upload pointer is the stream callback's user data;
    // contextStateChanged hands them to upload once the context is READY.
    std::vector<std::unique_ptr<Upload>> waiting;   // for the connection
    std::vector<std::unique_ptr<Upload>> uploading; // their streams open
    // A name enters only when its upload stream terminates; play and isReady test this set.
    QSet<QString> cached;                           // names the server holds

    int generation = 0;            // a stop() ends the plays of earlier generations
    std::deque<int> asked;         // the generation of each play the server has yet to start
    // Cleared by stop, which kills each index in it.
    std::vector<uint32_t> playing; // the server's index of each play of this generation

    static std::unique_ptr<Server> connect();
    ~Server();

    bool usable() const
    {
        const pa_context_state_t state = pulse().pa_context_get_state(context);
        // A context still connecting counts as usable, so its uploads are queued rather than
        // dropped.
        return state != PA_CONTEXT_FAILED && state != PA_CONTEXT_TERMINATED;
    }

    void upload(std::unique_ptr<Upload> upload)
    {
        PulseLayout layout;
        // On any failure here the Upload is dropped, its name never becomes cached, and play for
        // it returns nothing.
        if (!pulseLayout(upload->sound.format, &layout))
            return;
        upload->stream = pulse().pa_stream_new(context, upload->name.toUtf8().constData(), &layout, nullptr);
        if (!upload->stream)
            return;
        // The pointer stays valid because uploading owns the Upload until finished clears the
        // callback.
        pulse().pa_stream_set_state_callback(upload->stream, &Server::uploadStateChanged, upload.get());
        // The byte length is declared up front; the data itself is written once the stream reports
        // READY.
        if (pulse().pa_stream_connect_upload(upload->stream, size_t(upload->sound.data.size())) < 0) {
            pulse().pa_stream_unref(upload->stream);
            return;
        }
        uploading.push_back(std::move(upload));
    }

    void finished(Upload *upload, bool cachedNow)
    {
        if (cachedNow)
            cached.insert(upload->name);
        pulse().pa_stream_set_state_callback(upload->stream, nullptr, nullptr);
        pulse().pa_stream_unref(upload->stream);
        // The Upload is destroyed last, after its name and stream were used.
        std::erase_if(uploading, [upload](const auto &u) { return u.get() == upload; });
    }

    static void contextStateChanged(pa_context *context, void *user)
    {
        auto *server = static_cast<Server *>(user);
        if (pulse().pa_context_get_state(context) == PA_CONTEXT_READY) {
            // waiting is emptied before the loop, so each queued upload is started once.
            for (auto &upload : std::exchange(server->waiting, {}))
                server->upload(std::move(upload));
        }
        // Signals on every change so a wait in the destructor can see a failed or terminated
        // context.
        pulse().pa_threaded_mainloop_signal(server->loop, 0);
    }

    static void uploadStateChanged(pa_stream *stream, void *user)
    {
        auto *upload = static_cast<Upload *>(user);
        switch (pulse().pa_stream_get_state(stream)) {
        case PA_STREAM_READY:
            // The whole sound goes in one write, then the upload is finished; TERMINATED
            // afterwards means the server kept the sample.
            pulse().pa_stream_write(stream, upload->sound.data.constData(), size_t(upload->sound.data.size()), nullptr,
                                    0, PA_SEEK_RELATIVE);
            pulse().pa_stream_finish_upload(stream);
            break;
        case PA_STREAM_TERMINATED: upload->server->finished(upload, true); break;
        case PA_STREAM_FAILED: upload->server->finished(upload, false); break;
        default: break;
        }
    }

    // The server answers the plays in the order they were asked for.
    static void started(pa_context *context, uint32_t index, void *user)
    {
        auto *server = static_cast<Server *>(user);
        if (server->asked.empty())
            return;
        const int generation = server->asked.front();
        server->asked.pop_front();
        // A failed play still takes its entry from asked, so later answers stay paired with their
        // requests.
        if (index == PA_INVALID_INDEX)
            return;
        if (generation == server->generation)
            server->playing.push_back(index);
        else // stopped before the server had started it
            kill(context, index);
    }

    static void kill(pa_context *context, uint32_t index)
    {
        // The kill's completion is not awaited; its operation is released at once.
        if (pa_operation *op = pulse().pa_context_kill_sink_input(context, index, nullptr, nullptr))
            pulse().pa_operation_unref(op);
    }

    // Half a second in microseconds, the unit of pa_rtclock_now.
    static constexpr pa_usec_t RemovalWaitUs = 500000;
    bool givenUp = false; // on waiting for the server

    // Timer callback: ends the destructor's wait for removals.
    static void gaveUp(pa_mainloop_api *, pa_time_event *, const struct timeval *, void *user)
    {
        auto *server = static_cast<Server *>(user);
        server->givenUp = true;
        pulse().pa_threaded_mainloop_signal(server->loop, 0);
    }

    // Completion callback of each sample removal, waking the destructor's wait.
    static void signal(pa_context *, int, void *user)
    {
        auto *server = static_cast<Server *>(user);
        pulse().pa_threaded_mainloop_signal(server->loop, 0);
    }
};

std::unique_ptr<EventSounds::Server> EventSounds::Server::connect()
{
    // On each early return the partly built Server is destroyed, and its destructor frees what was
    // made so far.
    if (!sdlPlaysThroughPulse() || !pulse().library.usable())
        return nullptr;
    auto server = std::make_unique<Server>();
    server->loop = pulse().pa_threaded_mainloop_new();
    if (!server->loop)
        return nullptr;
    server->context = pulse().pa_context_new(pulse().pa_threaded_mainloop_get_api(server->loop), "Tolvani");
    if (!server->context)
        return nullptr;
    // Set before connecting so the first state changes are already seen.
    pulse().pa_context_set_state_callback(server->context, &Server::contextStateChanged, server.get());
    // Never starts a server of its own: without one, the engine plays these sounds too.
    if (pulse().pa_context_connect(server->context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0
        || pulse().pa_threaded_mainloop_start(server->loop) < 0)
        return nullptr;
    return server;
}

EventSounds::Server::~Server()
{
    if (!loop)
        return;
    if (context) {
        pulse().pa_threaded_mainloop_lock(loop);
        // The cache is the server's, shared by every program: take ours out again. A server that
        // does not answer within half a second keeps them; the window closes all the same.
        std::vector<pa_operation *> removals;
        for (const QString &name : std::as_const(cached))
            if (pa_operation *op
                = pulse().pa_context_remove_sample(context, name.toUtf8().constData(), &Server::signal, this))
                removals.push_back(op);
        if (!removals.empty()) {
            // If the timer cannot be made, the wait ends only when the removals finish or the
            // context fails.
            pa_time_event *timer = pulse().pa_context_rttime_new(context, pulse().pa_rtclock_now() + RemovalWaitUs,
                                                                 &Server::gaveUp, this);
            const auto running = [&] {
                return std::any_of(removals.begin(), removals.end(), [](pa_operation *op) {
                    return pulse().pa_operation_get_state(op) == PA_OPERATION_RUNNING;
                });
            };
            // The wait releases the lock and returns on a signal from a removal, a context change
            // or the timer.
            while (running() && usable() && !givenUp)
                pulse().pa_threaded_mainloop_wait(loop);
            if (timer)
                pulse().pa_threaded_mainloop_get_api(loop)->time_free(timer);
            for (pa_operation *op : removals)
                pulse().pa_operation_unref(op);
        }
        pulse().pa_context_disconnect(context);
        pulse().pa_threaded_mainloop_unlock(loop);
    }
    // Stopped after unlocking; with the loop stopped no callback can run while the streams and
    // context are released.
    pulse().pa_threaded_mainloop_stop(loop);
    for (auto &upload : uploading)
        pulse().pa_stream_unref(upload->stream);
    if (context)
        pulse().pa_context_unref(context);
    pulse().pa_threaded_mainloop_free(loop);
}

namespace {

// Holds libpulse's thread lock for a scope.
class Locked
{
public:
    explicit Locked(pa_threaded_mainloop *loop)
        : m_loop(loop)
    {
        pulse().pa_threaded_mainloop_lock(m_loop);
    }
    ~Locked() { pulse().pa_threaded_mainloop_unlock(m_loop); }
    Locked(const Locked &) = delete;
    Locked &operator=(const Locked &) = delete;

private:
    pa_threaded_mainloop *m_loop;
};

} // namespace

#else

// Built without libpulse: every sound goes through the engine.
struct EventSounds::Server
{};

#endif

namespace {
EventSounds::Factory &factory()
{
    static EventSounds::Factory made;
    return made;
}
} // namespace

std::unique_ptr<EventSounds> EventSounds::make()
{
    // A factory set for testing replaces the real object; an empty one means the real object.
    return factory() ? factory()() : std::make_unique<EventSounds>();
}

void EventSounds::setFactoryForTesting(Factory made)
{
    factory() = std::move(made);
}

EventSounds::EventSounds() = default;

EventSounds::~EventSounds() = default;

void EventSounds::prepare(const QString &path)
{
#ifdef TOLVANI_HAVE_PULSE
    // A path that was prepared once is never tried again, even if its upload failed.
    if (m_sounds.contains(path))
        return;
    if (!m_server) { // without a server, the file is never read
        // A failed connect leaves m_server null, so the next prepare tries again.
        m_server = Server::connect();
        if (!m_server)
            return;
    }
    Sound sound = WaveFile::read(path);
    if (sound.isEmpty())
        return;
    static int uploads = 0;
    // The process id and a counter shared by every instance keep names apart in the cache other
    // programs share; the length is in milliseconds, e.g. 22050 frames at 44100 Hz gives 500.
    const Entry entry{u"tolvani.%1.%2"_s.arg(QCoreApplication::applicationPid()).arg(++uploads),
                      Length(sound.frames() * 1000 / sound.format.rate)};
    m_sounds.insert(path, entry);

    Locked locked(m_server->loop);
    auto upload = std::make_unique<Server::Upload>(Server::Upload{m_server.get(), entry.name, std::move(sound)});
    // Ready: upload now; still connecting: queue for contextStateChanged; failed: the sound is
    // dropped.
    if (pulse().pa_context_get_state(m_server->context) == PA_CONTEXT_READY)
        m_server->upload(std::move(upload));
    else if (m_server->usable())
        m_server->waiting.push_back(std::move(upload));
#else
    (void)path;
#endif
}

std::optional<EventSounds::Length> EventSounds::play(const QString &path)
{
#ifdef TOLVANI_HAVE_PULSE
    const auto found = m_sounds.constFind(path);
    if (!m_server || found == m_sounds.cend())
        return std::nullopt;
    Locked locked(m_server->loop);
    // Checked under the lock, since cached changes on libpulse's thread.
    if (!m_server->cached.contains(found->name) || !m_server->usable())
        return std::nullopt;
    pa_operation *op
            = pulse().pa_context_play_sample_with_proplist(m_server->context, found->name.toUtf8().constData(), nullptr,
                                                           PA_VOLUME_NORM, nullptr, &Server::started, m_server.get());
    if (!op)
        return std::nullopt;
    // Pushed while the lock is still held, so started, which runs on libpulse's thread under the
    // same lock, always finds this entry.
    m_server->asked.push_back(m_server->generation);
    pulse().pa_operation_unref(op);
    // The length is returned at once, before the server has confirmed the play.
    return found->length;
#else
    (void)path;
    return std::nullopt;
#endif
}

void EventSounds::stop()
{
#ifdef TOLVANI_HAVE_PULSE
    if (!m_server)
        return;
    Locked locked(m_server->loop);
    // Plays the server has yet to confirm now carry an older generation and are killed by started.
    ++m_server->generation;
    for (uint32_t index : std::exchange(m_server->playing, {}))
        Server::kill(m_server->context, index);
#endif
}

bool EventSounds::isReady(const QString &path) const
{
#ifdef TOLVANI_HAVE_PULSE
    const auto found = m_sounds.constFind(path);
    if (!m_server || found == m_sounds.cend())
        return false;
    Locked locked(m_server->loop);
    // True only once the sample's upload has terminated on the server.
    return m_server->cached.contains(found->name);
#else
    (void)path;
    return false;
#endif
}
