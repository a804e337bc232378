// File work that the operator asks for (a settings file saved or opened) done
// off the GUI thread: one worker thread runs the jobs in the order they were
// given, and each job's result is then shown on the GUI thread, where it
// arrives through wxTheApp->CallAfter.
//
// A job is two parts: WORK, run on the worker, which must touch nothing of
// the windows (it gets copies of what it needs), and SHOW, run on the GUI
// thread with what WORK returned. SHOW is made, run and destroyed on the GUI
// thread only, so it may hold a wxWeakRef to the window that asked and look
// there whether that window still exists.
#pragma once

#include <wx/app.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

class FileJobs {
public:
    // The process's queue of file jobs.
    static FileJobs& Shared();

    FileJobs() = default;
    // Runs the jobs still queued, then ends the worker.
    ~FileJobs();
    FileJobs(const FileJobs&) = delete;
    FileJobs& operator=(const FileJobs&) = delete;

    // Runs WORK on the worker, then SHOW with its result on the GUI thread.
    // Call on the GUI thread.
    template <typename R> void Run(std::function<R()> work, std::function<void(R&)> show)
    {
        auto job = std::make_shared<Job<R>>(this, std::move(work), std::move(show));
        Post([job] {
            job->result = job->work();
            job->work = nullptr;
            // The worker's own reference goes with this function; the one
            // given to the GUI thread is the one that ends SHOW.
            if (wxAppConsole* app = wxTheApp)
                app->CallAfter([job] {
                    if (job->show)
                        job->show(job->result);
                    job->show = nullptr;
                });
        });
    }

    // Returns once every job given so far has run its WORK and handed its
    // result to the GUI thread (for shutdown).
    void Wait();
    // Jobs given whose result has not yet been shown (nor dropped with the
    // GUI thread's queue).
    int Unfinished() const;

private:
    template <typename R> struct Job {
        Job(FileJobs* owner, std::function<R()> w, std::function<void(R&)> s)
            : jobs(owner), work(std::move(w)), show(std::move(s))
        {
            jobs->Started();
        }
        ~Job() { jobs->Ended(); }
        FileJobs* jobs;
        std::function<R()> work;
        std::function<void(R&)> show;
        R result{};
    };

    void Post(std::function<void()> job);
    void Started();
    void Ended();
    void Work();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_queue;
    bool m_running = false;
    bool m_stop = false;
    int m_unfinished = 0;
    std::thread m_thread;
};
