#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>

// The one thread that makes the program's SDL audio calls: every open, close and start of a
// sound device. SDL2's table of open devices is not safe to change from two threads at once,
// and a close waits for the device's own audio thread (a period or two), which the window's
// thread must never do. Jobs run one at a time in the order they were posted; a job posted for
// a later moment runs when it has come, or when the program ends, whichever is first. The
// program's end waits for them at most ExitWait: a sound server that no longer answers holds a
// close for good, and the program must end all the same (the thread is then left to the end of
// the process).
//
// A sound server that stops answering holds an SDL call for as long as it does (a close waits for
// SDL's audio thread, which waits for the server). The window's thread therefore waits for the
// thread at most CallWait (callFor), and not at all while a job has been running longer than that:
// its sound then fails, and the program goes on without it.
class AudioDeviceThread
{
public:
    using Clock = std::chrono::steady_clock;
    using Job = std::function<void()>;
    static constexpr std::chrono::milliseconds ExitWait{500};
    static constexpr std::chrono::milliseconds CallWait{2000};

    static AudioDeviceThread &instance();

    void post(Job job);
    void postAt(Clock::time_point at, Job job);

    // Runs work on the thread and returns its result; waits for the jobs posted before it.
    template<class Work>
    auto call(Work work) -> std::invoke_result_t<Work &>
    {
        std::packaged_task<std::invoke_result_t<Work &>()> task(std::move(work));
        auto result = task.get_future();
        post([&task] { task(); });
        return result.get();
    }

    // Runs work on the thread and returns its result, unless the thread is stuck in a job (running
    // longer than CallWait) or the result does not come within CallWait: then nothing, and a
    // result that comes later goes to drop, on the thread (an open device is closed or held there).
    template<class Work, class Drop>
    auto callFor(Work work, Drop drop) -> std::optional<std::invoke_result_t<Work &>>
    {
        using Result = std::invoke_result_t<Work &>;
        struct Answer
        {
            std::mutex lock;
            std::condition_variable ready;
            std::optional<Result> result;
            bool abandoned = false;
        };
        if (stuck())
            return std::nullopt;
        auto answer = std::make_shared<Answer>();
        post([answer, work = std::move(work), drop = std::move(drop)]() mutable {
            Result result = work();
            std::unique_lock lock(answer->lock);
            if (answer->abandoned) {
                lock.unlock();
                drop(std::move(result));
                return;
            }
            answer->result = std::move(result);
            answer->ready.notify_one();
        });
        std::unique_lock lock(answer->lock);
        if (!answer->ready.wait_for(lock, CallWait, [&] { return answer->result.has_value(); })) {
            answer->abandoned = true;
            return std::nullopt;
        }
        return std::move(answer->result);
    }

    // True while one job has been running for longer than CallWait.
    bool stuck() const;

    // True on the thread while it runs the jobs left when the program ends.
    bool ending() const { return m_ending; }

    AudioDeviceThread(const AudioDeviceThread &) = delete;
    AudioDeviceThread &operator=(const AudioDeviceThread &) = delete;

private:
    AudioDeviceThread();
    ~AudioDeviceThread() = delete; // never destroyed: a thread left running may still use it
    void run();
    // At the program's end: runs the jobs left, and waits for them at most ExitWait.
    void finish();

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::multimap<Clock::time_point, Job> m_later;
    bool m_quit = false;
    bool m_ending = false; // the thread's own
    bool m_finished = false;
    std::atomic<Clock::rep> m_jobStarted{0}; // of the job running, 0 between jobs
    std::condition_variable m_done;
    std::thread m_thread;
};
