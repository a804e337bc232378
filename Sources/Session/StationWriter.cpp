/*
 * Runs one thread that writes the newest state handed over. Save puts a state in a single slot and
 * wakes Run, which takes it out under the lock, writes it with the lock released, calls the
 * callback and then publishes the number that Flush waits for.
 */
#include "StationWriter.h"

// The thread starts inside the initialiser list, so m_thread must stay the last member: Run uses
// the others at once.
StationWriter::StationWriter(std::string path, Done done)
    : m_path(std::move(path)), m_done(std::move(done)), m_thread([this] { Run(); })
{
}

StationWriter::~StationWriter()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

uint64_t StationWriter::Save(StationState state)
{
    uint64_t number = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_waiting = std::move(state);
        number = ++m_given;
    }
    m_wake.notify_one();
    return number;
}

void StationWriter::Flush()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The number is fixed here, so later Saves don't prolong the wait. Calling this from the
    // callback would wait forever, as m_finished moves on only after the callback returns.
    const uint64_t last = m_given;
    m_finishedOne.wait(lock, [&] { return m_finished >= last; });
}

void StationWriter::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_waiting.has_value() || m_stop; });
        // Stopping still writes what waits.
        if (!m_waiting)
            return;
        const StationState state = std::move(*m_waiting);
        // A moved-from optional still holds a value; without the reset the loop would write again.
        m_waiting.reset();
        Outcome outcome;
        // The slot holds the newest state, so its number is m_given. If 2 and 3 are saved during
        // write 1, the next outcome is 3, and a Flush waiting for 2 is satisfied too.
        outcome.number = m_given;
        lock.unlock();

        outcome.written = WriteStationFile(m_path, state, outcome.error);
        if (m_done)
            m_done(outcome);

        lock.lock();
        m_finished = outcome.number;
        m_finishedOne.notify_all();
    }
}
