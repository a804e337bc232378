// Collects what the station would show in its log pane.
#pragma once

#include "AppLog.h"

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

// Collects log text with arrival times in one process-wide store. The constructor empties it and
// installs the sink, which appends under the mutex. Since instances share store and sink, ending
// one capture also ends another's.
struct LogLine {
    std::string text;
    std::chrono::steady_clock::time_point at;
};

class LogCapture {
public:
    LogCapture()
    {
        Lines().clear();
        SetLogSink(&LogCapture::Sink);
    }
    ~LogCapture() { SetLogSink(nullptr); }

    std::vector<LogLine> Take()
    {
        std::lock_guard<std::mutex> lock(Mutex());
        std::vector<LogLine> out;
        // The swap leaves the store empty, so a second Take returns only what was logged since the
        // first.
        out.swap(Lines());
        return out;
    }
    static std::vector<std::string> Texts(const std::vector<LogLine>& lines)
    {
        std::vector<std::string> t;
        for (const LogLine& l : lines)
            t.push_back(l.text);
        return t;
    }

private:
    static std::mutex& Mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::vector<LogLine>& Lines()
    {
        static std::vector<LogLine> l;
        return l;
    }
    static void Sink(const wxString& text)
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Lines().push_back({text.ToStdString(), std::chrono::steady_clock::now()});
    }
};
