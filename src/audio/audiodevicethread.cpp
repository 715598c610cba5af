/*
 * Runs every device job on one thread: post and postAt queue work under m_lock and wake run, which
 * takes immediate jobs before due delayed ones and runs each with the lock released, stamping
 * m_jobStarted so stuck() can spot a long job. At exit, finish sets m_quit, after which every
 * delayed job counts as due, so run drains both queues and then sets m_finished; finish joins only
 * if that comes within ExitWait.
 */
#include "audio/audiodevicethread.h"

#include <cstdlib>

AudioDeviceThread &AudioDeviceThread::instance()
{
    // Finished where a static made here would be destroyed: after what was made later.
    static AudioDeviceThread &thread = []() -> AudioDeviceThread & {
        // Made with new and never deleted, so a detached thread can still reach it after exit
        // handlers run.
        auto *made = new AudioDeviceThread;
        std::atexit([] { instance().finish(); });
        return *made;
    }();
    return thread;
}

AudioDeviceThread::AudioDeviceThread()
    : m_thread([this] { run(); })
{}

void AudioDeviceThread::finish()
{
    std::unique_lock lock(m_lock);
    m_quit = true;
    m_wake.notify_one();
    // The predicate form returns false only when m_finished is still unset after ExitWait.
    if (m_done.wait_for(lock, ExitWait, [this] { return m_finished; })) {
        lock.unlock();
        m_thread.join();
    } else {
        m_thread.detach(); // stuck in a call that does not come back: the process ends without it
    }
}

bool AudioDeviceThread::stuck() const
{
    const Clock::rep started = m_jobStarted.load(std::memory_order_relaxed);
    // m_jobStarted holds ticks since the clock's epoch, 0 between jobs; a job begun 2.5 s ago
    // gives true against the 2 s CallWait.
    return started != 0 && Clock::now() - Clock::time_point(Clock::duration(started)) > CallWait;
}

void AudioDeviceThread::post(Job job)
{
    {
        std::lock_guard lock(m_lock);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void AudioDeviceThread::postAt(Clock::time_point at, Job job)
{
    {
        std::lock_guard lock(m_lock);
        m_later.emplace(at, std::move(job));
    }
    m_wake.notify_one();
}

void AudioDeviceThread::run()
{
    std::unique_lock lock(m_lock);
    for (;;) {
        // Once m_quit is set every delayed job is due whatever its time, so the end drains m_later
        // at once.
        const auto due = [this] { return !m_later.empty() && (m_quit || m_later.begin()->first <= Clock::now()); };
        if (m_jobs.empty() && !due()) {
            if (m_quit) {
                m_finished = true;
                m_done.notify_all();
                return;
            }
            if (m_later.empty())
                m_wake.wait(lock);
            else
                m_wake.wait_until(lock, m_later.begin()->first);
            continue;
        }
        Job job;
        // Immediate jobs go first; a due delayed job waits until m_jobs is empty.
        if (!m_jobs.empty()) {
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        } else {
            job = std::move(m_later.begin()->second);
            m_later.erase(m_later.begin());
        }
        m_ending = m_quit;
        // Unlocked while the job runs so post and finish from other threads are not held up.
        lock.unlock();
        m_jobStarted.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
        job();
        // The job's captures are destroyed here, before the lock is taken again.
        job = nullptr;
        m_jobStarted.store(0, std::memory_order_relaxed);
        lock.lock();
    }
}
