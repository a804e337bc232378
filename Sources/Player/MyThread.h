// Base of the station's worker threads: a wxThread with a close request.
#pragma once

#include <wx/thread.h>

#include <atomic>

class MyThread : public wxThread {
public:
    explicit MyThread(wxThreadKind kind = wxTHREAD_DETACHED) : wxThread(kind) {}

    // Asks the thread to finish its work; always true.
    virtual bool Close();

protected:
    // Set by Close(); read by the thread's loop.
    std::atomic<bool> m_bClose{false};
};
