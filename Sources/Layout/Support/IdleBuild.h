// Building put off until the application is idle: the rows of the control
// page on the screen, then windows that are not on the screen yet (pages not
// opened, the advanced mode's columns) queue their building here, and the
// queue runs in slices of a few milliseconds between the events, so that
// neither the first paint nor the operator waits for it. A window needed
// earlier finishes its own building at once and leaves the queue.
#pragma once

#include <chrono>
#include <functional>

namespace idle_build {

using Clock = std::chrono::steady_clock;
// Builds a part until UNTIL; true when nothing is left to build.
using Step = std::function<bool(Clock::time_point until)>;

// The longest a slice of building holds the GUI thread (a row or a window
// that was started is finished even when it takes longer).
constexpr std::chrono::milliseconds kSlice{4};

// Queues STEP for OWNER, behind what is queued already.
void Add(const void* owner, Step step);
// OWNER's step leaves the queue (built, or being destroyed).
void Remove(const void* owner);
// OWNER's step goes before the others (a window already on the screen).
void MoveToFront(const void* owner);
// Steps still queued.
bool Pending();
// Runs the queue for one slice; true when steps are left. The idle handler
// calls it; a window that must be built for a test may too.
bool RunSlice();

} // namespace idle_build
