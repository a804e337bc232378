#include "LogRouting.h"

#include "MyEvents.h"
#include "MyLayout2.h"

#include <mutex>

std::atomic<MyLayout2*> g_pLayout2{nullptr};

namespace {
// Held while a line is queued to the frame and while the frame pointer changes,
// so that the frame is never destroyed under a queueing thread.
std::mutex g_frameMutex;
std::atomic<unsigned long> g_dropped{0};
} // namespace

unsigned long DroppedLogLines()
{
    return g_dropped.load();
}

void SetMainFrame(MyLayout2* frame)
{
    std::lock_guard<std::mutex> lock(g_frameMutex);
    g_pLayout2.store(frame);
}

void QueueLogLine(const wxString& text)
{
    std::lock_guard<std::mutex> lock(g_frameMutex);
    MyLayout2* frame = g_pLayout2.load();
    if (!frame) {
        g_dropped++;
        return;
    }
    auto* event = new wxCommandEvent(wxEVT_COMMAND_LOG, 0);
    event->SetString(text.Clone());
    frame->GetEventHandler()->QueueEvent(event);
}
