/*
 * Waits in short slices and lets the wx event loop run between them. This happens only on the main
 * thread with an active loop; elsewhere the wait is one plain block. Both functions measure
 * against a steady-clock deadline, so time spent in event handlers counts towards the wait.
 */
#include "EventWait.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/thread.h>

#include <poll.h>

#include <chrono>
#include <thread>

namespace {

bool CanYield()
{
    return wxAppConsole::GetInstance() && wxIsMainThread() && wxEventLoopBase::GetActive();
}

long long NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

bool WaitReadable(int fd, int timeoutMs)
{
    const bool yield = CanYield();
    // A zero or negative timeout still polls once, without blocking.
    const long long end = NowMs() + (timeoutMs > 0 ? timeoutMs : 0);
    for (;;) {
        long long left = end - NowMs();
        if (left < 0)
            left = 0;
        // With yielding, 12 ms is waited as about 5, 5 and 2.
        int slice = yield && left > EVENT_WAIT_SLICE_MS ? EVENT_WAIT_SLICE_MS : static_cast<int>(left);
        pollfd p{fd, POLLIN, 0};
        int rc = ::poll(&p, 1, slice);
        // An error or hang-up also counts as readable, so that the caller's read meets it instead
        // of waiting out the time.
        if (rc > 0 && (p.revents & (POLLIN | POLLERR | POLLHUP)))
            return true;
        if (NowMs() >= end)
            return false;
        // true makes a nested Yield return quietly when one is already running.
        if (yield)
            wxAppConsole::GetInstance()->Yield(true);
    }
}

void SleepResponsive(int ms)
{
    if (!CanYield()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    const long long end = NowMs() + ms;
    // What is left comes from the clock, not from adding up slices, so a slow handler shortens the
    // remaining sleep.
    for (long long left = ms; left > 0; left = end - NowMs()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(left < EVENT_WAIT_SLICE_MS ? left : EVENT_WAIT_SLICE_MS));
        wxAppConsole::GetInstance()->Yield(true);
    }
}
