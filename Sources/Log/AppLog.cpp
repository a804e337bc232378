/*
 * Holds the sink in one atomic pointer, so setting and sending may overlap.
 */
#include "AppLog.h"

#include <atomic>

namespace {
std::atomic<LogSink> g_sink{nullptr};
}

void SetLogSink(LogSink sink)
{
    g_sink.store(sink);
}

void SendLogMessage(wxString text)
{
    LogSink sink = g_sink.load();
    if (sink)
        sink(text);
}
