// Samples the stack of the GUI thread while it keeps its ping waiting: a
// watchdog thread sends the GUI thread a signal every two milliseconds while
// the last tick is older than a threshold, and the signal's handler keeps a
// backtrace. Afterwards the samples of a stretch of time are named: the
// frames in the station's own code (Sources/) with their files and lines,
// through addr2line on this program's debug information, and the innermost
// frame, wherever it is.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>

class StackSampler {
public:
    struct Frame {
        std::string function;
        std::string where;    // file:line, or the shared object
        bool station = false; // in the station's code (Sources/)
    };
    struct Count {
        Frame frame;
        int samples = 0;
    };
    struct Summary {
        int samples = 0;
        // Where the main loop entered the station's code: the outermost
        // station frame most samples share, and the station frames it called
        // down to before the samples part ways (outermost first).
        std::vector<Frame> entry;
        int entrySamples = 0;
        // The station functions the samples were in, innermost: the most
        // frequent first.
        std::vector<Count> hot;
        // The innermost frame of the sample most like the first hot function's
        // (a library's, often: what the station was waiting in).
        Frame innermost;
    };

    // Installs the signal handler; call on the GUI thread, whose stack is sampled.
    StackSampler();
    ~StackSampler();

    // Samples while NOW - LAST_TICK_NS() exceeds OVERDUE_MS (nanoseconds of steady_clock).
    void Start(std::function<int64_t()> lastTickNs, double overdueMs);
    void Stop();

    // What the GUI thread was doing between FROM_NS and TO_NS (steady_clock).
    Summary Between(int64_t fromNs, int64_t toNs);

private:
    const std::vector<Frame>& Symbolize(void* address, bool returnAddress);
    void Resolve(const std::vector<uintptr_t>& offsets);

    pthread_t m_gui;
    std::thread m_watchdog;
    std::atomic<bool> m_stop{false};
    std::map<uintptr_t, std::vector<Frame>> m_frames; // by address
    std::string m_exe;
    uintptr_t m_exeBase = 0;
    bool m_pie = true;
};
