#include "FileJobs.h"

FileJobs& FileJobs::Shared()
{
    static FileJobs jobs;
    return jobs;
}

FileJobs::~FileJobs()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void FileJobs::Post(std::function<void()> job)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(std::move(job));
        // The worker starts with the first job: a program that never saves a
        // file has no thread for it.
        if (!m_thread.joinable())
            m_thread = std::thread([this] { Work(); });
    }
    m_wake.notify_one();
}

void FileJobs::Wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [&] { return m_queue.empty() && !m_running; });
}

int FileJobs::Unfinished() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_unfinished;
}

void FileJobs::Started()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_unfinished++;
}

void FileJobs::Ended()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_unfinished--;
}

void FileJobs::Work()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return !m_queue.empty() || m_stop; });
        if (m_queue.empty())
            return;
        std::function<void()> job = std::move(m_queue.front());
        m_queue.pop_front();
        m_running = true;
        lock.unlock();
        job();
        // Dropped before the job counts as done: Wait then means that the
        // worker holds nothing of it any more.
        job = nullptr;
        lock.lock();
        m_running = false;
        if (m_queue.empty())
            m_idle.notify_all();
    }
}
