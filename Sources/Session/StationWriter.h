// Writes the station file on a thread of its own, so that whoever captures
// the station (the GUI thread) never waits on the disk. The state is captured
// by the caller and handed over whole; the writer turns it into JSON and
// writes it as WriteStationFile does. States handed over while a write is
// under way wait, and only the newest of them is written next: the file never
// goes back to an older state once a newer one has been written.
#pragma once

#include "StationFile.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class StationWriter {
public:
    // What became of one state: its number (as Save returned it), whether it
    // was written, and why not.
    struct Outcome {
        uint64_t number = 0;
        bool written = false;
        std::string error;
    };
    // Called on the writer's thread after each write, with the writer's lock
    // not held: it must be safe to call from any thread.
    using Done = std::function<void(const Outcome&)>;

    // Writes to PATH; DONE (may be null) hears of every write.
    explicit StationWriter(std::string path, Done done = nullptr);
    // Writes the state still waiting, if any, then ends the thread.
    ~StationWriter();
    StationWriter(const StationWriter&) = delete;
    StationWriter& operator=(const StationWriter&) = delete;

    const std::string& Path() const { return m_path; }

    // Hands STATE over to be written; a state handed over before and not
    // yet being written is dropped. Returns STATE's number: 1, 2, ...
    uint64_t Save(StationState state);
    // Returns once the last state handed over has been written (or has
    // failed). For shutdown: the caller waits on the disk.
    void Flush();

private:
    void Run();

    const std::string m_path;
    const Done m_done;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finishedOne;
    std::optional<StationState> m_waiting;
    uint64_t m_given = 0;
    uint64_t m_finished = 0;
    bool m_stop = false;
    std::thread m_thread;
};
