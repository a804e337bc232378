// The application object: loads the NDI runtime, opens the main frame, runs the
// NDI discovery thread and routes the tiles' requests to the main frame.
#pragma once

#include "NDIWrapper/NDIRuntime.h"

#include <wx/app.h>
#include <wx/thread.h>

#include <atomic>

class CNDIDetectThread;
class MyLayout2;

// The main frame while it may receive log lines: null before it is shown and
// from the moment it starts to be destroyed. Written only on the main thread,
// through SetMainFrame.
extern std::atomic<MyLayout2*> g_pLayout2;

// Publishes FRAME (or null) as the target of log lines. After it returns with
// null, no thread is still queueing a line to the previous frame.
void SetMainFrame(MyLayout2* frame);

class MyApp : public wxApp {
public:
    MyApp();

    bool OnInit() override;
    int OnExit() override;

    // Stops the discovery thread and returns when it is gone.
    void StopThread();

    // The NDI runtime's function table, or null when no runtime is loaded.
    const NDIlib_runtime* GetNDILib() const { return m_pNDILib; }
    MyLayout2* GetLayout() const { return m_pLayout; }

    void OnFoundNDISource(wxCommandEvent& event);
    void OnNDICompleted(wxCommandEvent& event);
    void OnRestart(wxCommandEvent& event);
    void OnStop(wxCommandEvent& event);
    void OnSelectedImagePanel(wxCommandEvent& event);
    void OnFullImagePanel(wxCommandEvent& event);

    wxMutex m_mutex;
    CNDIDetectThread* m_pDetectThread = nullptr;

private:
    // Locates and binds the runtime; leaves m_pNDILib null when it is missing.
    void LoadNDIRuntime();
    void StartDetectThread();

    const NDIlib_runtime* m_pNDILib = nullptr;
    MyLayout2* m_pLayout = nullptr;

    wxDECLARE_EVENT_TABLE();
};

wxDECLARE_APP(MyApp);
