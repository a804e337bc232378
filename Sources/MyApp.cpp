#include "MyApp.h"

#include "AppLog.h"
#include "CNDIDetectThread.h"
#include "LogRouting.h"
#include "MyEvents.h"
#include "MyLayout2.h"
#include "NDIRuntimeLoad.h"
#include "MySimpleWindow.h"
#include "CameraSession.h"
#include "FileJobs.h"
#include "StationFile.h"
#include "VISCAEngine.h"
#include "PanelLook.h"
#include "CheckBoxPictures.h"

#include <wx/cmdline.h>
#include <wx/log.h>
#include <wx/socket.h>
#include <wx/utils.h>

#include <stdlib.h>

#include <string>

namespace {

const char* const kReinstallMessage = "Please re-install the NewTek NDI Runtimes to use this application.";

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(MyApp, wxApp)
    EVT_COMMAND(wxID_ANY, wxEVT_COMMAND_NDIDetectTHREAD_FOUND_SOURCE, MyApp::OnFoundNDISource)
    EVT_COMMAND(wxID_ANY, wxEVT_COMMAND_NDIDetectTHREAD_COMPLETED, MyApp::OnNDICompleted)
    EVT_COMMAND(wxID_ANY, wxEVT_COMMAND_RESTART, MyApp::OnRestart)
    EVT_COMMAND(wxID_ANY, wxEVT_COMMAND_STOP, MyApp::OnStop)
    EVT_COMMAND(wxID_ANY, wxEVT_COMMAND_IMAGE_PANEL_SELECTED, MyApp::OnSelectedImagePanel)
    EVT_COMMAND(wxID_ANY, wxEVT_COMMAND_IMAGE_PANEL_FULL, MyApp::OnFullImagePanel)
    EVT_COMMAND(wxID_ANY, wxEVT_COMMAND_CAMERA_STATE, MyApp::OnCameraState)
wxEND_EVENT_TABLE()
    // clang-format on

    MyApp::MyApp()
    : m_mutex(wxMUTEX_RECURSIVE)
{
}

MyApp::~MyApp() = default;

void MyApp::LoadNDIRuntime()
{
    m_pNDILib = nullptr;
    m_strNDIRuntime.clear();
    const ndiruntime::Loaded loaded = ndiruntime::Load();
    if (!loaded.problems.empty())
        wxMessageOutputDebug().Output(wxString::FromUTF8(loaded.problems.c_str()));
    if (!loaded.table) {
        wxMessageOutputDebug().Output(kReinstallMessage);
        return;
    }
    m_pNDILib = loaded.table;
    const char* version = m_pNDILib->version();
    m_strNDIRuntime = wxString::Format("NDI runtime %s (%s)", wxString::FromUTF8(loaded.path.c_str()),
                                       wxString::FromUTF8(version ? version : "no version"));
    wxMessageOutputDebug().Output(m_strNDIRuntime);
}

void MyApp::OnInitCmdLine(wxCmdLineParser& parser)
{
    wxApp::OnInitCmdLine(parser);
    parser.AddSwitch("", "fresh", "start from nothing, leaving the station file as it is");
}

bool MyApp::OnCmdLineParsed(wxCmdLineParser& parser)
{
    m_bFresh = parser.Found("fresh");
    return wxApp::OnCmdLineParsed(parser);
}

bool MyApp::OnInit()
{
    if (!wxApp::OnInit())
        return false;
    LoadPanelFonts(); // before any window asks for a face
    // No window of the station handles idle time or update-UI events: the
    // toolkit need not walk its thousand windows with them at every idle
    // moment. The application itself still gets its idle events.
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);

    wxInitAllImageHandlers();
    wxSocketBase::Initialize();
    SetLogSink(&QueueLogLine);

    LoadNDIRuntime();
    if (m_pNDILib && !m_pNDILib->initialize())
        SendLogMessage("Cannot run NDI..."); // no frame yet: dropped

    m_pLayout = new MyLayout2(this, wxID_ANY, wxGetTranslation(wxString()), wxDefaultPosition, wxDefaultSize,
                              wxDEFAULT_FRAME_STYLE, "frame");
    m_pLayout->SetNDILib(m_pNDILib);
    m_pLayout->Show(true);
    SetMainFrame(m_pLayout);
    if (!m_strNDIRuntime.empty())
        SendLogMessage(m_strNDIRuntime);

    // The engine binds its socket once its log lines can be shown.
    auto engine = std::make_unique<VISCAEngine>();
    engine->SetStateListener([this](const std::string& address, bool serial, VISCALinkState state) {
        auto* event = new wxCommandEvent(wxEVT_COMMAND_CAMERA_STATE);
        event->SetString(wxString::FromUTF8(address.c_str()));
        event->SetInt((state == VISCALinkState::Offline ? CAMERA_STATE_OFFLINE : CAMERA_STATE_ONLINE) |
                      (serial ? CAMERA_STATE_SERIAL : 0));
        QueueEvent(event);
    });
    // Every window drives the cameras through the one session.
    m_pSession = std::make_unique<CameraSession>();
    m_pSession->SetEngine(std::move(engine));
    m_pLayout->SetSession(m_pSession.get());

    // The station as it was left, unless asked to start fresh.
    const std::string directory = StationDirectory();
    if (!directory.empty()) {
        m_pSession->SetPresetFolder(directory + "/presets");
        const std::string path = StationFilePath(directory);
        m_pLayout->SetStationFile(path, m_bFresh);
        StationState state;
        std::string message;
        if (!m_bFresh) {
            const StationRead read = ReadStationFile(path, state, message);
            if (read == StationRead::SetAside)
                SendLogMessage(wxString::FromUTF8(message.c_str()));
            if (read == StationRead::Read)
                m_pLayout->RestoreStation(state);
        }
    }

    // The worker threads write diagnostics through wxMessageOutputDebug, whose
    // converter wxWidgets makes on first use: make it here, before they run.
    (void)wxConvWhateverWorks;
    StartDetectThread();
    // After the window: the first checked camera finds the theme's icon decoder loaded.
    m_iconDecoderLoad = LoadIconDecoderInBackground();
    return true;
}

VISCAEngine* MyApp::GetVISCAEngine() const
{
    return m_pSession ? m_pSession->Engine() : nullptr;
}

void MyApp::StartDetectThread()
{
    wxMutexLocker lock(m_mutex);
    m_pDetectThread = new CNDIDetectThread(NDIDetectOwner{m_mutex, m_pDetectThread, m_pNDILib, this});
    if (m_pDetectThread->Run() != wxTHREAD_NO_ERROR) {
        wxLogger(wxLOG_Error, __FILE__, __LINE__, __func__, "wx").Log("Can't create the thread!");
        delete m_pDetectThread;
        m_pDetectThread = nullptr;
    }
}

int MyApp::OnExit()
{
    if (m_iconDecoderLoad.joinable())
        m_iconDecoderLoad.join();
    SetMainFrame(nullptr);
    // A settings file being saved or read is finished first; what it would
    // have shown is dropped with the events still queued.
    FileJobs::Shared().Wait();
    // Requests still waiting are cancelled; their results are never shown.
    m_pSession.reset();
    StopThread();
    if (m_pNDILib)
        m_pNDILib->destroy();
    m_pNDILib = nullptr;
    m_pLayout = nullptr;
    wxApp::OnExit();
    return 0;
}

void MyApp::StopThread()
{
    CNDIDetectThread* thread = nullptr;
    {
        wxMutexLocker lock(m_mutex);
        thread = m_pDetectThread;
    }
    if (!thread)
        return;
    // The thread is joinable: Delete() asks it to end and waits until it has, so
    // nothing of it is still running when the object goes (or the process exits).
    // m_mutex is not held meanwhile, so the thread may take it until its last step.
    if (thread->Delete() != wxTHREAD_NO_ERROR)
        wxMessageOutputDebug().Output("Can't delete the thread!");
    thread->Wait(); // joins a thread that had already ended by itself
    delete thread;  // the destructor clears m_pDetectThread under m_mutex
}

void MyApp::OnStop(wxCommandEvent& event)
{
    if (!m_pDetectThread)
        return;
    StopThread();
    if (m_pDetectThread) {
        delete m_pDetectThread;
        m_pDetectThread = nullptr;
    }
}

void MyApp::OnRestart(wxCommandEvent& event)
{
    wxBeginBusyCursor(wxHOURGLASS_CURSOR);
    if (m_pDetectThread) {
        StopThread();
        if (m_pDetectThread) {
            delete m_pDetectThread;
            m_pDetectThread = nullptr;
        }
    }
    wxMessageOutputDebug().Output("###################### Restart the detection thread.\n");
    StartDetectThread();
    wxEndBusyCursor();
}

MyLayout2* MyApp::LiveLayout() const
{
    // The frame clears g_pLayout2 when it starts to be destroyed; m_pLayout is kept until OnExit.
    return m_pLayout && g_pLayout2.load() == m_pLayout ? m_pLayout : nullptr;
}

void MyApp::OnFoundNDISource(wxCommandEvent& event)
{
    wxMutexLocker lock(m_mutex);
    MyLayout2* layout = LiveLayout();
    if (!m_pDetectThread || !layout)
        return;
    // An event that a stopped thread left in the queue names a slot of a thread that is gone.
    if (event.GetExtraLong() != m_pDetectThread->GetSerial())
        return;
    MyCameraSource* slot = m_pDetectThread->GetSource(event.GetInt());
    if (slot && !slot->m_strName.empty() && !slot->m_strIPAddress.empty() && !slot->m_strURL.empty())
        layout->AddSourceItem(slot, -1);
    else
        SendLogMessage("!!!!!!!!!!!!!!!!!!!!!!!Source information seems wrong.");
}

void MyApp::OnNDICompleted(wxCommandEvent& event) {}

void MyApp::OnSelectedImagePanel(wxCommandEvent& event)
{
    MyLayout2* layout = LiveLayout();
    if (!layout)
        return;
    MyCameraSource* source = layout->GetCameraTable().FindByAddress(event.GetString());
    if (!source)
        return;
    layout->GetSimpleWindow()->UpdateCameraProperties(source);
    layout->SetSelectedSource(source);
}

void MyApp::OnFullImagePanel(wxCommandEvent& event)
{
    event.Skip();
    MyLayout2* layout = LiveLayout();
    if (!layout)
        return;
    if (MyCameraSource* source = layout->GetCameraTable().FindByAddress(event.GetString()))
        layout->SetFullPanel(source);
}

void MyApp::OnCameraState(wxCommandEvent& event)
{
    if (MyLayout2* layout = LiveLayout())
        layout->SetCameraState(event.GetString(), (event.GetInt() & CAMERA_STATE_SERIAL) != 0,
                               (event.GetInt() & CAMERA_STATE_OFFLINE) == 0);
}
