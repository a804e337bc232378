/*
 * Records how late each tick of a wxTimer runs, which shows how long the event loop was kept busy.
 * Start clears the record and sets the time origin, OnTimer appends to it, and Longest and
 * LaterThan search it.
 */
#include "GuiPing.h"

#include <algorithm>

GuiPing::GuiPing(int periodMs) : m_periodMs(periodMs)
{
    m_timer.Bind(wxEVT_TIMER, &GuiPing::OnTimer, this);
}

GuiPing::~GuiPing()
{
    m_timer.Stop();
}

void GuiPing::Start()
{
    m_ticks.clear();
    m_start = m_previous = Clock::now();
    // Stands in for a first tick, so that a watcher on another thread measures from Start.
    m_lastTick = m_start.time_since_epoch().count();
    m_timer.Start(m_periodMs);
}

void GuiPing::Stop()
{
    m_timer.Stop();
}

double GuiPing::Ms(Clock::time_point t) const
{
    return std::chrono::duration<double, std::milli>(t - m_start).count();
}

void GuiPing::OnTimer(wxTimerEvent&)
{
    const Clock::time_point now = Clock::now();
    Tick tick;
    tick.at = Ms(now);
    // With a period of 10 ms and 27 ms since the previous tick, late is 17; an early tick gives 0.
    tick.late = std::max(0.0, std::chrono::duration<double, std::milli>(now - m_previous).count() - m_periodMs);
    m_ticks.push_back(tick);
    m_previous = now;
    m_lastTick.store(now.time_since_epoch().count(), std::memory_order_relaxed);
}

GuiPing::Tick GuiPing::Longest() const
{
    Tick longest;
    for (const Tick& t : m_ticks)
        if (t.late > longest.late)
            longest = t;
    return longest;
}

std::vector<GuiPing::Tick> GuiPing::LaterThan(double ms) const
{
    std::vector<Tick> late;
    for (const Tick& t : m_ticks)
        if (t.late > ms)
            late.push_back(t);
    return late;
}
