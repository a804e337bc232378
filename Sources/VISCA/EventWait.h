// Waiting on a descriptor without freezing the window: while the wait lasts,
// pending events of the running event loop are handled every few milliseconds.
#pragma once

// Waits until FD is readable or TIMEOUT_MS pass. Returns true when readable.
// On the main thread with an active event loop, pending events are processed
// during the wait (handlers may run, as with any yield).
bool WaitReadable(int fd, int timeoutMs);

// Sleeps for MS milliseconds, handling pending events as WaitReadable does.
void SleepResponsive(int ms);

// Longest slice the wait blocks without looking at the event loop.
constexpr int EVENT_WAIT_SLICE_MS = 5;
