// A ping of the GUI thread: a wxTimer every PERIOD milliseconds, dispatched
// by the toolkit's main loop at the priority of input events, so that how
// late a tick runs is how late a click or a key would have been handled.
// Shared by ui-bench and the bare frame it is compared with.
#pragma once

#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

class GuiPing {
public:
    using Clock = std::chrono::steady_clock;

    struct Tick {
        double at = 0;   // ms since Start
        double late = 0; // ms after the tick was due (the previous tick plus the period)
    };

    explicit GuiPing(int periodMs = 10);
    ~GuiPing();

    void Start();
    void Stop();
    int PeriodMs() const { return m_periodMs; }
    // Milliseconds since Start of a time point.
    double Ms(Clock::time_point t) const;
    Clock::time_point Started() const { return m_start; }
    // When the last tick ran (read from any thread; nanoseconds of Clock).
    int64_t LastTickNs() const { return m_lastTick.load(std::memory_order_relaxed); }

    const std::vector<Tick>& Ticks() const { return m_ticks; }
    // The latest tick: the longest the GUI thread kept a ping waiting.
    Tick Longest() const;
    // Ticks more than MS late.
    std::vector<Tick> LaterThan(double ms) const;

private:
    void OnTimer(wxTimerEvent& event);

    const int m_periodMs;
    wxTimer m_timer;
    Clock::time_point m_start;
    Clock::time_point m_previous;
    std::vector<Tick> m_ticks;
    std::atomic<int64_t> m_lastTick{0};
};
