// Routing of log texts to the main frame's log pane: any thread may log; a text
// is queued to the frame as a wxEVT_COMMAND_LOG event while a frame is
// published, and dropped otherwise.
#pragma once

#include <wx/string.h>

#include <atomic>

class MyLayout2;

// The main frame while it may receive log lines: null before it is shown and
// from the moment it starts to be destroyed. Written only on the main thread,
// through SetMainFrame.
extern std::atomic<MyLayout2*> g_pLayout2;

// Publishes FRAME (or null) as the target of log lines. After it returns with
// null, no thread is still queueing a line to the previous frame.
void SetMainFrame(MyLayout2* frame);

// The log sink that queues TEXT to the published frame (see SetLogSink).
void QueueLogLine(const wxString& text);

// How many texts QueueLogLine has dropped because no frame was published.
unsigned long DroppedLogLines();
