// Routing of log texts to the main frame's log pane: any thread may log; a text
// is queued to the frame while a frame is published, and dropped otherwise.
//
// The queued lines wait in one list, each with the time it was queued, and at
// most one wxEVT_COMMAND_LOG event is on its way to the frame: the frame
// takes every line queued by then when it handles the event, so that a burst
// of lines is shown in one go.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include <atomic>
#include <vector>

class MyLayout2;

// The main frame while it may receive log lines: null before it is shown and
// from the moment it starts to be destroyed. Written only on the main thread,
// through SetMainFrame.
extern std::atomic<MyLayout2*> g_pLayout2;

// Publishes FRAME (or null) as the target of log lines. After it returns with
// null, no thread is still queueing a line to the previous frame. Lines still
// queued to the previous frame are forgotten.
void SetMainFrame(MyLayout2* frame);

// The log sink that queues TEXT to the published frame (see SetLogSink).
void QueueLogLine(const wxString& text);

// How many texts QueueLogLine has dropped because no frame was published.
unsigned long DroppedLogLines();

// A line waiting for the log pane: the text as it was logged and when.
struct QueuedLogLine {
    wxString text;
    wxDateTime when;
};

// Every line queued so far, oldest first; the next line queued sends a new
// event. For the frame, on the GUI thread.
std::vector<QueuedLogLine> TakeLogLines();

// Queues COUNT lines at once from the calling thread, as a camera's VISCA
// traffic logs them: a command (TX) and its reply (RX) in turn, every tenth
// line a plain one. For measuring how the log pane takes a burst.
void QueueLogBurst(int count);
