// The application object: loads the NDI runtime, opens the main frame, runs the
// NDI discovery thread and routes the tiles' requests to the main frame.
#pragma once

#include "NDIRuntime.h"

#include <wx/app.h>
#include <wx/thread.h>

#include <memory>
#include <thread>

class CNDIDetectThread;
class MyLayout2;
class CameraSession;
class VISCAEngine;

class MyApp : public wxApp {
public:
    MyApp();
    ~MyApp() override;

    bool OnInit() override;
    // --fresh: start from nothing; the station file stays as it is until the
    // operator changes the station.
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;
    int OnExit() override;
    // Left to right: the station sets no locale of its own, so the toolkit's
    // is C, whose layout that is. Answered here, the toolkit does not build
    // its table of every language at the first window.
    wxLayoutDirection GetLayoutDirection() const override { return wxLayout_LeftToRight; }

    // Stops the discovery thread and returns when it is gone.
    void StopThread();

    MyLayout2* GetLayout() const { return m_pLayout; }
    // Every VISCA exchange of the station runs on it; null before the frame is shown.
    CameraSession* GetSession() const { return m_pSession.get(); }
    VISCAEngine* GetVISCAEngine() const;

    // The NDI runtime's function table, or null when no runtime is loaded.
    const NDIlib_runtime* GetNDILib() const { return m_pNDILib; }
    // "NDI runtime PATH (VERSION)", or empty without a runtime.
    const wxString& GetNDIRuntimeText() const { return m_strNDIRuntime; }

    void OnFoundNDISource(wxCommandEvent& event);
    void OnNDICompleted(wxCommandEvent& event);
    void OnRestart(wxCommandEvent& event);
    void OnStop(wxCommandEvent& event);
    void OnSelectedImagePanel(wxCommandEvent& event);
    void OnFullImagePanel(wxCommandEvent& event);
    void OnCameraState(wxCommandEvent& event);

    wxMutex m_mutex;
    CNDIDetectThread* m_pDetectThread = nullptr;

private:
    // Locates and binds the runtime; leaves m_pNDILib null when it is missing.
    void LoadNDIRuntime();
    void StartDetectThread();
    // The main frame, while it has not started to be destroyed.
    MyLayout2* LiveLayout() const;

    const NDIlib_runtime* m_pNDILib = nullptr;
    wxString m_strNDIRuntime; // which runtime was loaded and its version, for the log
    MyLayout2* m_pLayout = nullptr;
    bool m_bFresh = false;
    std::unique_ptr<CameraSession> m_pSession;
    std::thread m_iconDecoderLoad; // joined in OnExit

    wxDECLARE_EVENT_TABLE();
};

wxDECLARE_APP(MyApp);
