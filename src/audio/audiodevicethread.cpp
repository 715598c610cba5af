#include "audio/audiodevicethread.h"

AudioDeviceThread &AudioDeviceThread::instance()
{
    static AudioDeviceThread thread;
    return thread;
}

AudioDeviceThread::AudioDeviceThread()
    : m_thread([this] { run(); })
{}

AudioDeviceThread::~AudioDeviceThread()
{
    {
        std::lock_guard lock(m_lock);
        m_quit = true;
    }
    m_wake.notify_one();
    m_thread.join();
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
        const auto due = [this] { return !m_later.empty() && (m_quit || m_later.begin()->first <= Clock::now()); };
        if (m_jobs.empty() && !due()) {
            if (m_quit)
                return;
            if (m_later.empty())
                m_wake.wait(lock);
            else
                m_wake.wait_until(lock, m_later.begin()->first);
            continue;
        }
        Job job;
        if (!m_jobs.empty()) {
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        } else {
            job = std::move(m_later.begin()->second);
            m_later.erase(m_later.begin());
        }
        m_ending = m_quit;
        lock.unlock();
        job();
        job = nullptr;
        lock.lock();
    }
}
