#include "LogRouting.h"

#include "MyEvents.h"
#include "MyLayout2.h"

#include <ctime>
#include <mutex>

std::atomic<MyLayout2*> g_pLayout2{nullptr};

namespace {
// Held while a line is queued to the frame and while the frame pointer changes,
// so that the frame is never destroyed under a queueing thread; it also guards
// the lines waiting for the frame.
std::mutex g_frameMutex;
std::atomic<unsigned long> g_dropped{0};
std::vector<QueuedLogLine> g_waiting;
// An event is on its way to the frame: it takes every waiting line.
bool g_eventSent = false;
} // namespace

unsigned long DroppedLogLines()
{
    return g_dropped.load();
}

void SetMainFrame(MyLayout2* frame)
{
    std::lock_guard<std::mutex> lock(g_frameMutex);
    g_pLayout2.store(frame);
    // What waited for another frame goes with it, and so does its event.
    g_waiting.clear();
    g_eventSent = false;
}

void QueueLogLine(const wxString& text)
{
    // The time in seconds since the epoch, without the local time zone:
    // taking that (localtime, mktime) on every logging thread races in the C
    // library's zone state. The GUI thread writes the local time.
    QueuedLogLine line{text.Clone(), wxDateTime(static_cast<time_t>(std::time(nullptr)))};
    std::lock_guard<std::mutex> lock(g_frameMutex);
    MyLayout2* frame = g_pLayout2.load();
    if (!frame) {
        g_dropped++;
        return;
    }
    g_waiting.push_back(std::move(line));
    if (g_eventSent)
        return;
    g_eventSent = true;
    frame->GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_COMMAND_LOG, 0));
}

std::vector<QueuedLogLine> TakeLogLines()
{
    std::vector<QueuedLogLine> lines;
    std::lock_guard<std::mutex> lock(g_frameMutex);
    lines.swap(g_waiting);
    g_eventSent = false;
    return lines;
}

void QueueLogBurst(int count)
{
    for (int i = 0; i < count; i++) {
        if (i % 10 == 9)
            QueueLogLine(wxString::Format("No expected response (%d).", i));
        else if (i % 2 == 0)
            QueueLogLine(wxString::Format("[%d] TX: 81 09 06 12 ff ", i));
        else
            QueueLogLine(wxString::Format("[%d] RX: 90 50 00 00 00 01 00 00 00 02 ff ", i));
    }
}
