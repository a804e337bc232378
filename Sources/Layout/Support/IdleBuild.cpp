/*
 * Keeps one queue of building steps, each tagged with its owner, and works it off from the
 * application's idle event. OnIdle runs RunSlice and asks for another idle event while steps
 * remain. The queue has no lock, so its callers belong on the GUI thread.
 */
#include "IdleBuild.h"

#include <wx/app.h>

#include <algorithm>
#include <deque>
#include <utility>

namespace idle_build {

namespace {

struct Queued {
    const void* owner;
    Step step;
};

std::deque<Queued>& Queue()
{
    static std::deque<Queued> queue;
    return queue;
}

bool g_bound = false;

void OnIdle(wxIdleEvent& event)
{
    event.Skip();
    if (RunSlice())
        event.RequestMore();
}

} // namespace

void Add(const void* owner, Step step)
{
    Queue().push_back({owner, std::move(step)});
    // Without an application object nothing is bound yet; a later Add does it.
    if (!g_bound && wxTheApp) {
        wxTheApp->Bind(wxEVT_IDLE, &OnIdle);
        g_bound = true;
    }
}

void Remove(const void* owner)
{
    auto& queue = Queue();
    for (auto it = queue.begin(); it != queue.end();)
        it = it->owner == owner ? queue.erase(it) : it + 1;
}

void MoveToFront(const void* owner)
{
    auto& queue = Queue();
    std::stable_partition(queue.begin(), queue.end(), [owner](const Queued& q) { return q.owner == owner; });
}

bool Pending()
{
    return !Queue().empty();
}

bool RunSlice()
{
    const Clock::time_point until = Clock::now() + kSlice;
    auto& queue = Queue();
    // An unfinished step stays in front: returning after 3 of the 4 ms, it is called again with
    // the same deadline.
    while (!queue.empty() && Clock::now() < until) {
        // The step may queue or remove steps: run a copy, then drop its entry by owner.
        Queued front = queue.front();
        if (front.step(until))
            Remove(front.owner);
    }
    return !queue.empty();
}

} // namespace idle_build
