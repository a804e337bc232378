/*
 * Builds the main frame and handles its panes, view modes, log pane, keypad keys and closing.
 * Init() nests the splitters, binds the handlers and opens the frame maximised; the main splitter
 * and the advanced window share one place in the body, and the hidden one leaves its room to the
 * other. Size events on the splitters queue one ShareBody() pass, which works out the list width
 * and log height afresh. Log lines are taken from a queue, written to the file, then shown in
 * timed slices. m_nViewMode must be set before UpdateToolbar(), which derives the buttons from it.
 * Refresh and closing both flush the station first, then leave the current view, then stop the
 * video.
 */
#include "MyLayout2.h"

#include "AppLog.h"
#include "CameraSession.h"
#include "LogRouting.h"
#include "MyEvents.h"
#include "MyIcons.h"
#include "MyAdvancedWindow.h"
#include "MyListCtrl.h"
#include "MyTitlebar.h"
#include "MyToolbar.h"
#include "MyProperties.h"
#include "MySimpleWindow.h"
#include "StationWriter.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/tglbtn.h>
#include <wx/utils.h>
#include <wx/stopwatch.h>
#include <wx/wupdlock.h>

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {
constexpr int ID_CAMERA_LIST = 6006;
constexpr int ID_SOURCE_INFO_LIST = 6007;

// A report list on a panel of its own, with a 2-pixel border.
MyListCtrl* NewListOnPanel(wxWindow* parent, wxWindowID id)
{
    // The panel, not the list, is what the splitter holds, so the caller gets it back through the
    // list's GetParent() and passes that to SplitHorizontally().
    auto* panel = new wxPanel(parent, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(sizer);
    auto* list = new MyListCtrl(panel, id, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL);
    sizer->Add(list, 1, wxEXPAND | wxALL, 2);
    return list;
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(MyLayout2, wxFrame)
    EVT_LIST_ITEM_CHECKED(ID_CAMERA_LIST, MyLayout2::OnCheckedCameras)
    EVT_LIST_ITEM_UNCHECKED(ID_CAMERA_LIST, MyLayout2::OnUnCheckedCameras)
    EVT_LIST_ITEM_ACTIVATED(ID_CAMERA_LIST, MyLayout2::OnActivatedListItem)
    EVT_LIST_ITEM_SELECTED(ID_CAMERA_LIST, MyLayout2::OnSelected)
    EVT_COMMAND(wxID_ANY, wxEVT_COMMAND_MY_MINIMIZE, MyLayout2::OnClickedMinimize)
    EVT_COMMAND(wxID_ANY, wxEVT_COMMAND_MY_MAXIMIZE, MyLayout2::OnClickedMaximize)
    EVT_COMMAND(wxID_ANY, wxEVT_COMMAND_MY_CLOSE, MyLayout2::OnClickedClose)
    EVT_COMMAND(wxID_ANY, wxEVT_COMMAND_CAMERA_NUM_SELECTED, MyLayout2::OnCameraNumSelected)
    EVT_COMMAND(wxID_ANY, wxEVT_COMMAND_CAMERA_DELETE_SELECTED, MyLayout2::OnCameraDeleteSelected)
    EVT_COMMAND(wxID_ANY, wxEVT_COMMAND_CAMERA_PROTOCOL_SELECTED, MyLayout2::OnCameraProtocolSelected)
    EVT_COMMAND(wxID_ANY, wxEVT_COMMAND_LOG, MyLayout2::OnLog)
    EVT_COMMAND(wxID_ANY, wxEVT_COMMAND_VIDEO_STATS, MyLayout2::OnVideoStats)
    EVT_CLOSE(MyLayout2::OnClose)
    EVT_SIZE(MyLayout2::OnSize)
    EVT_PAINT(MyLayout2::OnPaint)
    EVT_ERASE_BACKGROUND(MyLayout2::OnEraseBackGround)
wxEND_EVENT_TABLE()
    // clang-format on

    MyLayout2::MyLayout2(wxEvtHandler* app, wxWindowID id, const wxString& title, const wxPoint& pos,
                         const wxSize& size, long style, const wxString& name)
    : wxFrame(nullptr, id, _("TAVLIN Manager"), pos, size, wxNO_BORDER | wxRESIZE_BORDER, name), m_pApp(app)
{
    // Made before Init(), which puts it into the body sizer beside the main splitter. It starts
    // hidden because a sizer gives no room to hidden windows.
    m_pAdvancedWindow =
        new MyAdvancedWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxHSCROLL, "scrolledWindow");
    m_pAdvancedWindow->Hide();

    // An unset or empty variable leaves the file closed, and OnLog() then skips the writing. A
    // file that cannot be opened is told only to the debug output, as the log pane does not exist
    // yet.
    if (const char* path = getenv("TAVLIN_LOG_FILE")) {
        if (*path && !m_logFile.Open(wxString::FromUTF8(path), "a"))
            wxMessageOutputDebug().Printf("Cannot open the log file %s.", wxString::FromUTF8(path));
    }

    Init();
}

void MyLayout2::Init()
{
    SetBackgroundColour(wxColour(128, 128, 128));
    // The icon the window manager shows for the frame, drawn at six sizes,
    // once the frame is up: it is no part of the frame's first picture.
    CallAfter([this] { SetIcons(MyIcons::LogoIcons()); });
    m_serialWatch.Bind(wxEVT_TIMER, &MyLayout2::OnSerialWatch, this);
    m_stationTimer.Bind(wxEVT_TIMER, &MyLayout2::OnStationTimer, this);
    Bind(wxEVT_MOVE, [this](wxMoveEvent& event) {
        StationChanged();
        event.Skip();
    });

    m_pMainSizer = new wxBoxSizer(wxVERTICAL);

    auto* titleRow = new wxBoxSizer(wxHORIZONTAL);
    m_pTitlebar = new MyTitlebar(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 30), wxTAB_TRAVERSAL | wxNO_BORDER);
    titleRow->Add(m_pTitlebar, 1, wxEXPAND | wxALL, 0);
    m_pMainSizer->Add(titleRow, 0, wxEXPAND | wxALL, 0);

    m_pToolbar = new MyToolbar(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 24), wxTAB_TRAVERSAL | wxNO_BORDER);
    m_pMainSizer->Add(m_pToolbar, 0, wxEXPAND | wxALL, 0);

    auto* body = new wxBoxSizer(wxVERTICAL);
    m_pMainSizer->Add(body, 1, wxEXPAND | wxALL, 3);

    m_pMainSplitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, GetClientSize(),
                                           wxNO_BORDER | wxFULL_REPAINT_ON_RESIZE, "splitter");
    m_pMainSplitter->SetMinimumPaneSize(FromDIP(kListMinWidth));
    // Gravity 0 gives the whole change of a resize to the right pane, so the list keeps its width
    // until ApplyListPane() sets a new one.
    m_pMainSplitter->SetSashGravity(0);
    m_pMainSplitter->SetBackgroundColour(wxColour(2, 0, 0));
    body->Add(m_pMainSplitter, 1, wxFIXED_MINSIZE | wxEXPAND | wxALL, 0);
    // In the main splitter's place while the advanced mode is on (hidden otherwise).
    body->Add(m_pAdvancedWindow, 1, wxEXPAND | wxALL, 0);

    // Left side: camera list over source information.
    m_pLeftPanel = new wxPanel(m_pMainSplitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* leftSizer = new wxBoxSizer(wxVERTICAL);
    m_pLeftPanel->SetSizer(leftSizer);
    m_pLeftSplitter =
        new wxSplitterWindow(m_pLeftPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER, "splitter");
    m_pLeftSplitter->SetMinimumPaneSize(FromDIP(120));
    // Gravity 1 gives the growth to the upper pane, the camera list. The negative position in the
    // split below counts from the bottom edge for the same reason.
    m_pLeftSplitter->SetSashGravity(1);
    leftSizer->Add(m_pLeftSplitter, 1, wxEXPAND | wxALL, 0);

    m_pCameraList = NewListOnPanel(m_pLeftSplitter, ID_CAMERA_LIST);
    wxWindow* cameraPanel = m_pCameraList->GetParent();
    m_pCameraList->AppendColumn(_("ADDRESS"), wxLIST_FORMAT_LEFT, 160);
    m_pCameraList->AppendColumn(_("NAME"), wxLIST_FORMAT_LEFT, 120);
    m_pCameraList->AppendColumn(_("CLASS/ID"), wxLIST_FORMAT_LEFT, 400);
    m_pCameraList->EnableCheckBoxes(true);
    m_pCameraList->SetShortenedColumn(MyListCtrl::COLUMN_NAME);
    // The list's wanted width is part of BodyNeeds(), so a change of it must share the body again
    // just as a change of window size does.
    m_pCameraList->SetWantedWidthListener([this] { ShareBodyLater(); });

    m_pSourceInfoList = NewListOnPanel(m_pLeftSplitter, ID_SOURCE_INFO_LIST);
    wxWindow* infoPanel = m_pSourceInfoList->GetParent();
    m_pSourceInfoList->AppendColumn(_("PROPERTY"), wxLIST_FORMAT_LEFT, 80);
    m_pSourceInfoList->AppendColumn(_("VALUE"), wxLIST_FORMAT_LEFT, 140);
    // Columns as wide as their headers from the start; then as their rows.
    m_pCameraList->FitColumns();
    m_pSourceInfoList->FitColumns();

    // Right side: video and control panel over the log pane.
    m_pRightPanel = new wxPanel(m_pMainSplitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* rightSizer = new wxBoxSizer(wxHORIZONTAL);
    m_pRightPanel->SetSizer(rightSizer);
    m_pRightSplitter =
        new wxSplitterWindow(m_pRightPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER, "splitter");
    // The video takes what a resize adds or removes, and the log pane keeps its height until
    // ShareBody() corrects it.
    m_pRightSplitter->SetSashGravity(1);
    m_pRightSplitter->SetMinimumPaneSize(FromDIP(60));
    rightSizer->Add(m_pRightSplitter, 1, wxEXPAND | wxALL, 0);

    m_pSimpleWindow =
        new MySimpleWindow(m_pRightSplitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "MySimplePanel");

    m_pLogCtrl = new wxTextCtrl(m_pRightSplitter, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxNO_BORDER | wxTE_RICH | wxTE_MULTILINE);
    m_pLogCtrl->SetBackgroundColour(wxColour(36, 36, 36));
    m_pLogCtrl->SetForegroundColour(*wxYELLOW);
    m_pLogCtrl->SetFont(wxFont(14, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Arial"));
    // From here on wxLog messages go straight into the pane, beside the queued lines that OnLog()
    // brings. The target used before is kept so that the destructor can put it back.
    m_pLogTarget = new wxLogTextCtrl(m_pLogCtrl);
    m_pPrevLogTarget = wxLog::SetActiveTarget(m_pLogTarget);

    // The source information keeps the height of its rows; the camera list takes the rest.
    m_pLeftSplitter->SplitHorizontally(cameraPanel, infoPanel, -FromDIP(300));
    m_pRightSplitter->SplitHorizontally(m_pSimpleWindow, m_pLogCtrl, -100);
    // The position 100 is only a start. The size events of the splitters queue ShareBody(), which
    // works out the real width from the body's width and the list's wanted width.
    m_pMainSplitter->SplitVertically(m_pLeftPanel, m_pRightPanel, 100);

    Bind(wxEVT_CHAR_HOOK, &MyLayout2::OnCharHook, this);
    m_pMainSplitter->Bind(wxEVT_PAINT, &MyLayout2::OnPaintMainSplitter, this);
    m_pLeftSplitter->Bind(wxEVT_PAINT, &MyLayout2::OnPaintLeftSplitter, this);
    m_pRightSplitter->Bind(wxEVT_PAINT, &MyLayout2::OnPaintRightSplitter, this);
    m_pMainSplitter->Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, &MyLayout2::OnMainSplitterSashPosChanged, this);
    m_pLeftSplitter->Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, &MyLayout2::OnLeftSplitterSashPosChanged, this);
    m_pRightSplitter->Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, &MyLayout2::OnRightSplitterSashPosChanged, this);
    // wxWidgets sends the CHANGING event while the sash is dragged with the mouse, whereas CHANGED
    // can also follow a resize. The flag lets OnRightSplitterSashPosChanged() tell the operator's
    // drag from the splitter's own adjustment.
    m_pRightSplitter->Bind(wxEVT_SPLITTER_SASH_POS_CHANGING, [this](wxSplitterEvent& event) {
        m_bLogSashDragged = true;
        event.Skip();
    });
    // The splitters take a new size first; the areas are shared after them.
    for (wxWindow* splitter : {m_pMainSplitter, m_pRightSplitter})
        splitter->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
            ShareBodyLater();
            event.Skip();
        });

    m_pToolbar->m_pRefresh->Bind(wxEVT_BUTTON, &MyLayout2::OnRefresh, this);
    m_pToolbar->m_pSerialPort->Bind(wxEVT_BUTTON, &MyLayout2::OnSerialPort, this);
    m_pToolbar->m_pWeb->Bind(wxEVT_BUTTON, &MyLayout2::OnWebOpen, this);
    m_pToolbar->m_pHighQuality->Bind(wxEVT_TOGGLEBUTTON, &MyLayout2::OnHighQuality, this);
    m_pToolbar->m_pAddress->Bind(wxEVT_BUTTON, &MyLayout2::OnViewCameraInfo, this);
    m_pToolbar->m_pLog->Bind(wxEVT_BUTTON, &MyLayout2::OnViewLog, this);
    m_pToolbar->m_pOSD->Bind(wxEVT_BUTTON, &MyLayout2::OnOSD, this);
    m_pToolbar->m_pAdvanced->Bind(wxEVT_BUTTON, &MyLayout2::OnAdvancedMode, this);
    m_pToolbar->m_pSimple->Bind(wxEVT_BUTTON, &MyLayout2::OnSimpleMode, this);
    m_pToolbar->m_pFull->Bind(wxEVT_BUTTON, &MyLayout2::OnFullviewMode, this);
    m_pToolbar->m_pInfo->Bind(wxEVT_BUTTON, &MyLayout2::OnInfo, this);

    SetSizer(m_pMainSizer);

    // The frame starts maximised, so the first click on the title bar's maximise button
    // un-maximises it and needs a rectangle to return to. Until another one is stored, that is the
    // display's whole client area.
    m_rectRestore = DisplayClientArea();
    m_bMaximized = true;
    Maximize(true);
    SetSize(m_rectRestore); // also where no window manager maximises
    m_pTitlebar->SetFrameMaximized(true);
    SetMinSize(wxSize(1024, 768));
    Layout();
    Refresh();

    // Comes after the toolbar and the simple window are made, since it uses both: the loaded
    // cameras are counted by the simple window.
    UpdateToolbar();

    // TAVLIN_START_VIEW=advanced: the advanced mode once the checked cameras
    // are read (demonstrations and screenshots start that way).
    if (const char* view = getenv("TAVLIN_START_VIEW"); view && strcmp(view, "advanced") == 0) {
        // Polls every 250 ms until each checked row has a loaded camera and information that is
        // read. The counter lives in the lambda and goes up only on ticks that are not ready, so
        // the wait ends on the 241st such tick, after about 60 seconds. The mode then opens if at
        // least one camera is loaded, and otherwise the grid stays.
        m_startView.Bind(wxEVT_TIMER, [this, tries = 0](wxTimerEvent&) mutable {
            const int loaded = m_pSimpleWindow->GetLoadedCameraSourceCount();
            int checked = 0, read = 0;
            for (long row = 0; row < m_pCameraList->GetItemCount(); row++) {
                if (!m_pCameraList->IsItemChecked(row))
                    continue;
                checked++;
                // Without a session, or with no entry for the address, the row counts as checked
                // but not read, which keeps the timer waiting.
                const MyCameraInfo* info =
                    m_pSession ? m_pSession->Find(m_pCameraList->GetItemText(row, MyListCtrl::COLUMN_ADDRESS))
                               : nullptr;
                read += info && info->m_bLoaded;
            }
            if ((loaded > 0 && loaded == checked && read == checked) || ++tries > 240) {
                // Stopped before the mode opens, so that no further tick opens it a second time.
                m_startView.Stop();
                if (loaded > 0) {
                    wxCommandEvent none;
                    OnAdvancedMode(none);
                }
            }
        });
        m_startView.Start(250);
    }
}

MyLayout2::~MyLayout2()
{
    // The last state handed to the station file's writer is on the disk
    // before the frame (and so the process) ends.
    m_stationWriter.reset();

    // From here on log lines are dropped: no thread can queue to this frame any more.
    if (g_pLayout2.load() == this)
        SetMainFrame(nullptr);

    // SetActiveTarget() returns the target in use until now. Our own target must be out of use
    // before it is deleted, and deleted while the text control it writes to still exists.
    wxLog* current = wxLog::SetActiveTarget(m_pPrevLogTarget);
    if (current != m_pLogTarget)
        wxLog::SetActiveTarget(current); // someone else replaced the target: keep theirs
    delete m_pLogTarget;
    m_pLogTarget = nullptr;

    // Destroyed here, while the frame's members still exist. Children left to the wxFrame
    // destructor go only after those members are gone.
    m_pAdvancedWindow->Destroy();
    m_pAdvancedWindow = nullptr;

    CloseSerialPorts();
}

// ---------------------------------------------------------------------------
// Log pane

wxString MyLayout2::ComposeLogLine(const wxString& text, const wxDateTime& when)
{
    // The line end is always the last character. OnLog() relies on this when it composes an empty
    // text and cuts that character off to get the bare time stamp.
    return when.Format("[%y-%m-%d %H:%M:%S] ") + text + "\n";
}

// Looks for the letters anywhere in the line, with case, and tests RX first: a line holding both
// RX and TX gets the RX colour, and one with "rx" stays white.
wxColour MyLayout2::LogLineColour(const wxString& line)
{
    if (line.Contains("RX"))
        return wxColour(255, 69, 0);
    if (line.Contains("TX"))
        return *wxCYAN;
    return *wxWHITE;
}

// The event is only a signal and carries no line. One call takes everything queued so far, so a
// later event may find the queue empty and return.
void MyLayout2::OnLog(wxCommandEvent& event)
{
    event.Skip();
    const std::vector<QueuedLogLine> lines = TakeLogLines();
    if (lines.empty())
        return;
    // The lines as the pane shows them, appended to the runs that wait.
    // Lines of one second share their time stamp's text.
    wxString all;
    wxString stamp;
    time_t stampSecond = -1;
    for (const QueuedLogLine& queued : lines) {
        // Formats the stamp again only when the second changes: 500 lines of one second cost one
        // formatting. The test for an empty stamp covers the first line, whatever its time.
        if (stamp.empty() || queued.when.GetTicks() != stampSecond) {
            stampSecond = queued.when.GetTicks();
            stamp = ComposeLogLine(wxString(), queued.when);
            stamp.RemoveLast(); // its line end
        }
        const wxString line = stamp + queued.text + "\n";
        const wxColour colour = LogLineColour(line);
        // A line joins the last waiting run when the colours match, even if that run was left from
        // an earlier event. Lines coloured white, white, cyan, white make three runs, so their
        // order is kept.
        if (m_logRuns.empty() || m_logRuns.back().colour != colour)
            m_logRuns.push_back({colour, wxString()});
        m_logRuns.back().text += line;
        all += line;
    }
    // The whole batch goes to the file before any of it is shown, so the file does not lag behind
    // when the pane needs several slices. The flush hands it to the system at once, so that it is
    // not lost if the process ends abruptly.
    if (m_logFile.IsOpened()) {
        m_logFile.Write(all, wxConvUTF8);
        m_logFile.Flush();
    }
    // A slice under way goes on with its timer, after what the window has to do.
    if (!m_logSlice.IsRunning())
        ShowLogRuns();
}

void MyLayout2::ShowLogRuns()
{
    // The time one slice may take, well within a frame of the display.
    constexpr long kSliceMs = 8;
    if (m_logRuns.empty())
        return;
    wxStopWatch watch;
    {
        // Several runs are drawn once, after the last.
        std::unique_ptr<wxWindowUpdateLocker> frozen;
        // One run is a single append and needs no freezing. The locker thaws the control when this
        // block ends, before the timer is started for the rest, so each slice becomes visible.
        if (m_logRuns.size() > 1)
            frozen = std::make_unique<wxWindowUpdateLocker>(m_pLogCtrl);
        // The time is tested after a run, so every slice shows at least one and the queue shrinks
        // even if a single append takes longer than 8 ms.
        do {
            // The default style applies to text appended afterwards, so it has to be set before
            // AppendText().
            m_pLogCtrl->SetDefaultStyle(wxTextAttr(m_logRuns.front().colour));
            m_pLogCtrl->AppendText(m_logRuns.front().text);
            m_logRuns.pop_front();
        } while (!m_logRuns.empty() && watch.Time() < kSliceMs);
    }
    // The rest after the event loop has had its turn (a timer, unlike a
    // pending event, waits for the drawing and the input waiting).
    if (!m_logRuns.empty())
        m_logSlice.StartOnce(1);
}

// ---------------------------------------------------------------------------
// Frame

wxVisualAttributes MyLayout2::GetDefaultAttributes() const
{
    // Filled on the first call and kept for the life of the process, so a theme change at run time
    // does not reach it. The qualified call goes to the base class and so does not recurse.
    static const wxVisualAttributes attributes = wxFrame::GetDefaultAttributes();
    return attributes;
}

void MyLayout2::OnPaint(wxPaintEvent& event)
{
    // A paint handler has to create a wxPaintDC, even one that draws little; otherwise the area
    // stays invalid on some platforms and paint events keep coming.
    wxPaintDC dc(this);
    dc.Clear();
    event.Skip();
}

void MyLayout2::OnEraseBackGround(wxEraseEvent& event)
{
    if (wxDC* dc = event.GetDC())
        dc->Clear();
    event.Skip();
}

// A size event can arrive before Init() has made the title bar, hence the null test. The bar is
// told the frame's position here because resizing at the left or top edge moves the frame too.
void MyLayout2::OnSize(wxSizeEvent& event)
{
    // The advanced window follows in the body sizer, under the toolbar.
    if (m_pTitlebar)
        m_pTitlebar->SetFramePosition(GetPosition());
    StationChanged();
    event.Skip();
}

// Fills the sash bar of SPLITTER in one grey. The wxPaintDC comes before the early return because
// an unsplit splitter still needs its paint event answered.
void MyLayout2::PaintSash(wxSplitterWindow* splitter)
{
    wxPaintDC dc(splitter);
    if (!splitter->IsSplit())
        return;
    dc.SetBrush(wxBrush(wxColour(80, 80, 80), wxBRUSHSTYLE_SOLID));
    dc.SetPen(*wxTRANSPARENT_PEN);
    const int position = splitter->GetSashPosition();
    const int sash = splitter->GetSashSize();
    const wxSize size = splitter->GetSize();
    // A vertical split puts the panes side by side, so the bar runs the full height at x =
    // position; otherwise it runs the full width at y = position.
    if (splitter->GetSplitMode() == wxSPLIT_VERTICAL)
        dc.DrawRectangle(position, 0, sash, size.GetHeight());
    else
        dc.DrawRectangle(0, position, size.GetWidth(), sash);
}

void MyLayout2::OnPaintMainSplitter(wxPaintEvent& event)
{
    // The event is not skipped, here and in the two handlers below, so the splitter's own painting
    // does not run over the grey bar.
    PaintSash(m_pMainSplitter);
}

void MyLayout2::OnPaintLeftSplitter(wxPaintEvent& event)
{
    PaintSash(m_pLeftSplitter);
}

void MyLayout2::OnPaintRightSplitter(wxPaintEvent& event)
{
    PaintSash(m_pRightSplitter);
}

void MyLayout2::OnMainSplitterSashPosChanged(wxSplitterEvent& event)
{
    m_pMainSplitter->Refresh(true);
    event.Skip();
}

void MyLayout2::OnLeftSplitterSashPosChanged(wxSplitterEvent& event)
{
    m_pLeftSplitter->Refresh(true);
    event.Skip();
}

// The height kept is what lies below the sash: with 800 pixels of client height, the sash at 595
// and 5 pixels thick, it is 800 - 595 - 5 = 200. ShareBody() takes it as the wanted height, and
// clearing the flag keeps the next automatic move from overwriting it.
void MyLayout2::OnRightSplitterSashPosChanged(wxSplitterEvent& event)
{
    // The log height the operator dragged to (not one the splitter chose
    // while resizing), kept as the window changes size.
    if (m_bLogSashDragged)
        m_nLogHeight = m_pRightSplitter->GetClientSize().y - event.GetSashPosition() - m_pRightSplitter->GetSashSize();
    m_bLogSashDragged = false;
    m_pRightSplitter->Refresh(true);
    event.Skip();
}

// ---------------------------------------------------------------------------
// Camera selection and view modes

void MyLayout2::ResetSourceInfo()
{
    m_cameras.Clear();
    m_pCameraList->DeleteAllItems();
}

void MyLayout2::SetSelectedSource(MyCameraSource* source)
{
    m_cameras.Select(source);
    // Set before UpdateToolbar(), which ignores the table's selection unless this flag is set. A
    // null source ends the choice.
    m_bSourceChosen = source != nullptr;
    UpdateToolbar();
}

void MyLayout2::UpdateToolbar()
{
    ToolbarState state;
    state.view = m_nViewMode == VIEW_ADVANCED ? ToolbarView::Advanced
                 : m_nViewMode == VIEW_FULL   ? ToolbarView::Full
                                              : ToolbarView::Grid;
    state.camerasLoaded = m_pSimpleWindow->GetLoadedCameraSourceCount() > 0;
    // A camera the operator chose (a new row of the list is only the one
    // whose information is shown); the choice ends with the last camera.
    if (!state.camerasLoaded)
        m_bSourceChosen = false;
    const MyCameraSource* selected = m_bSourceChosen ? GetSelectedSource() : nullptr;
    state.selected = selected != nullptr;
    state.selectedIsIP = selected && selected->m_nConnectionType == CONNECTION_IP;
    // Walks the actions by number; one without a button of its own gives null and is passed over.
    for (int a = 0; a < TOOLBAR_ACTIONS; a++) {
        const auto action = static_cast<ToolbarAction>(a);
        if (wxWindow* button = m_pToolbar->ButtonOf(action))
            button->Enable(ToolbarEnabled(action, state));
    }
}

// Does nothing for a null source or in the advanced mode. If the control panel cannot take the
// camera, the table's selection has changed but the view, the choice flag and the toolbar have
// not.
void MyLayout2::SetFullPanel(MyCameraSource* source)
{
    if (!source || m_nViewMode == VIEW_ADVANCED)
        return;
    m_cameras.Select(source);
    if (!m_pSimpleWindow->UpdateCameraProperties(source))
        return;
    m_bSourceChosen = true;
    // The simple window's answer decides the mode: true means one picture fills the area, false
    // that the grid is back. OnRefresh() and CloseSequence() use the same call to leave the full
    // view.
    m_nViewMode = m_pSimpleWindow->ShowSelectedImagePanelFull(source->m_strIPAddress) ? VIEW_FULL : VIEW_SIMPLE;
    UpdateToolbar();
}

void MyLayout2::OnRefresh(wxCommandEvent& event)
{
    wxBusyCursor busy(wxHOURGLASS_CURSOR);
    // The station as it was is kept; the file changes again only once the
    // operator changes the new one.
    FlushStation();
    m_pApp->QueueEvent(new wxCommandEvent(wxEVT_COMMAND_STOP));
    // The advanced mode's columns show the tiles' pictures: back to the grid first.
    if (m_nViewMode == VIEW_ADVANCED)
        OnSimpleMode(event);
    if (m_nViewMode == VIEW_FULL) {
        m_pSimpleWindow->ShowSelectedImagePanelFull(GetSelectedSource() ? GetSelectedSource()->m_strIPAddress
                                                                        : wxString());
        m_nViewMode = VIEW_SIMPLE;
    }
    m_pSimpleWindow->Stop();
    ResetSourceInfo();
    CloseSerialPorts();
    // Queued events are handled after this handler has returned and in their order, so STOP comes
    // before RESTART and both find the list, the tiles and the serial lines already cleared.
    // QueueEvent() takes ownership of the event.
    m_pApp->QueueEvent(new wxCommandEvent(wxEVT_COMMAND_RESTART));
    m_pSourceInfoList->DeleteAllItems();
    UpdateToolbar();
    // Comes last, so that a write scheduled by the steps above is cancelled too and does not
    // replace the station just flushed.
    m_stationTimer.Stop();
    m_bStationPaused = true;
}

void MyLayout2::OnHighQuality(wxCommandEvent& event)
{
    m_bHighQuality = m_pToolbar->m_pHighQuality->GetValue();
    m_pToolbar->m_pHighQuality->SetBackgroundColour(m_bHighQuality ? wxColour(160, 160, 160) : wxColour(120, 120, 120));
    StationChanged();
}

// In a narrow body the button opens or closes the list only for the moment, and the station is not
// told. With enough room it changes the lasting choice, which counts as a change of the station.
void MyLayout2::OnViewCameraInfo(wxCommandEvent& event)
{
    if (ListFolded()) {
        m_bListOpenedFolded = !m_bListOpenedFolded;
    } else {
        m_bShowCameraInfo = !m_bShowCameraInfo;
        StationChanged();
    }
    ApplyListPane();
}

void MyLayout2::OnViewLog(wxCommandEvent& event)
{
    if (m_bShowLog)
        m_pRightSplitter->Unsplit(m_pLogCtrl);
    else
        m_pRightSplitter->SplitHorizontally(m_pSimpleWindow, m_pLogCtrl, -100);
    // Flipped before ShareBody(), which reads it to decide whether the log pane gets a height.
    // That pass replaces the -100 used for the split with the height the operator dragged to or
    // the default.
    m_bShowLog = !m_bShowLog;
    ShareBody();
    m_pRightSplitter->Refresh();
    StationChanged();
}

// ---------------------------------------------------------------------------
// Sharing the body

layout::BodyNeeds MyLayout2::BodyNeeds() const
{
    layout::BodyNeeds needs;
    // The sash is added because layout works from the main splitter's whole client width: a panel
    // of 400 with a sash of 5 takes 405 of it.
    needs.panel = m_pSimpleWindow->GetPanelWidth() + m_pMainSplitter->GetSashSize();
    needs.gridMin = FromDIP(kGridMinWidth);
    needs.listMin = FromDIP(kListMinWidth);
    needs.listWanted = m_pCameraList->GetWantedWidth() + FromDIP(8);
    return needs;
}

// A list width of 0 is the layout's sign that the list does not fit. It is worked out anew on each
// call, so it follows the window without a stored state.
bool MyLayout2::ListFolded() const
{
    return layout::ListWidth(m_pMainSplitter->GetClientSize().x, BodyNeeds()) == 0;
}

// Decides first whether the list is to be seen, then brings the splitter to that state. Once the
// body is wide enough again the momentary opening is forgotten, so the next folding starts with
// the list closed.
void MyLayout2::ApplyListPane()
{
    const bool folded = ListFolded();
    const bool shown = folded ? m_bListOpenedFolded : m_bShowCameraInfo;
    if (!folded)
        m_bListOpenedFolded = false;
    const layout::BodyNeeds needs = BodyNeeds();
    const int width = folded ? layout::OpenedListWidth(m_pMainSplitter->GetClientSize().x, needs)
                             : layout::ListWidth(m_pMainSplitter->GetClientSize().x, needs);
    // A width the operator dragged the list to holds until the window or
    // the list's content changes.
    const wxSize shared(m_pMainSplitter->GetClientSize().x, needs.listWanted);
    if (!shown) {
        if (m_pMainSplitter->IsSplit())
            m_pMainSplitter->Unsplit(m_pLeftPanel);
    } else if (!m_pMainSplitter->IsSplit()) {
        m_pMainSplitter->SplitVertically(m_pLeftPanel, m_pRightPanel, width);
    } else if (shared != m_listSharedFor && m_pMainSplitter->GetSashPosition() != width) {
        m_pMainSplitter->SetSashPosition(width);
    }
    // Recorded even when the sash did not move. A later pass with the same pair, say 1600 wide and
    // 400 wanted, then leaves a dragged sash alone, while a body of 1700 fits the list again.
    m_listSharedFor = shared;
    m_pMainSplitter->Refresh();
}

void MyLayout2::ShareBody()
{
    // Cleared first, so that a size event caused by the moves below can queue another pass.
    m_bSharePending = false;
    ApplyListPane();
    if (m_bShowLog && m_pRightSplitter->IsSplit()) {
        const int height = m_pRightSplitter->GetClientSize().y;
        const int line = m_pLogCtrl->GetCharHeight();
        const int logMin = line * kLogMinLines + FromDIP(8);
        const int wanted = m_nLogHeight > 0 ? m_nLogHeight : logMin;
        const int log = layout::LogHeight(height, wanted, logMin, FromDIP(kVideoMinHeight));
        const int position = height - log - m_pRightSplitter->GetSashSize();
        if (m_pRightSplitter->GetSashPosition() != position)
            m_pRightSplitter->SetSashPosition(position);
    }
}

// Dragging the window's edge brings many size events, and the flag turns those that arrive before
// the pass runs into one. CallAfter() puts the pass behind the current event, when the splitters
// have their new sizes.
void MyLayout2::ShareBodyLater()
{
    if (m_bSharePending)
        return;
    m_bSharePending = true;
    CallAfter([this] { ShareBody(); });
}

// Opens from the grid only; in the full view the call does nothing. At least one loaded camera is
// needed, as the advanced window is given the simple window's image panels.
void MyLayout2::OnAdvancedMode(wxCommandEvent& event)
{
    if (m_nViewMode != VIEW_SIMPLE)
        return;
    const int count = m_pSimpleWindow->GetLoadedCameraSourceCount();
    if (count == 0) {
        wxMessageBox(_("No Camera sources."));
        return;
    }
    // Hidden before Layout(), so that the sizer gives its place away. Its rectangle is still valid
    // while hidden and gives the advanced window a proper size before On() runs.
    m_pMainSplitter->Hide();
    m_pAdvancedWindow->SetSize(m_pMainSplitter->GetRect());
    m_pAdvancedWindow->On(count, m_pSimpleWindow->GetImagePanels(), m_pSession);
    Layout();
    m_nViewMode = VIEW_ADVANCED;
    SetTitle(_("TAVLIN Manager - Advanced mode"));
    UpdateToolbar();
    m_pAdvancedWindow->Refresh();
}

void MyLayout2::OnSimpleMode(wxCommandEvent& event)
{
    if (m_nViewMode == VIEW_SIMPLE)
        return;
    m_pAdvancedWindow->Off();
    m_nViewMode = VIEW_SIMPLE;
    SetTitle(_("TAVLIN Manager"));
    // Shown before Layout(), which would otherwise leave it without room.
    m_pMainSplitter->Show();
    Layout();
    UpdateToolbar();
    m_pMainSplitter->Refresh();
}

// The table's selection is enough here, even when m_bSourceChosen is not set; SetFullPanel() sets
// that flag once the panel has taken the camera.
void MyLayout2::OnFullviewMode(wxCommandEvent& event)
{
    if (GetSelectedSource())
        SetFullPanel(GetSelectedSource());
    else
        wxMessageBox(_("Select a camera."), _("Notice"), wxOK);
}

// ---------------------------------------------------------------------------
// Title bar and closing

void MyLayout2::OnClickedMinimize(wxCommandEvent& event)
{
    Iconize(true);
}

wxRect MyLayout2::DisplayClientArea() const
{
    // A frame that lies on no display gives wxNOT_FOUND, and the first display is used instead.
    // The client area leaves out task bars and the like.
    const int display = wxDisplay::GetFromWindow(this);
    return wxDisplay(display == wxNOT_FOUND ? 0u : (unsigned)display).GetClientArea();
}

// Goes by the frame's own m_bMaximized rather than by the toolkit's state, because without a
// window manager that maximises, only SetSize() makes the frame fill the display.
void MyLayout2::OnClickedMaximize(wxCommandEvent& event)
{
    if (m_bMaximized) {
        Maximize(false);
        SetSize(m_rectRestore);
        m_bMaximized = false;
    } else {
        // Taken before Maximize(), which changes both the position and the size.
        m_rectRestore = wxRect(GetPosition(), GetClientSize());
        Maximize(true);
        // A frame without the system's title bar fills the display itself
        // where no window manager does it.
        SetSize(DisplayClientArea());
        m_bMaximized = true;
    }
    m_pTitlebar->SetFramePosition(GetPosition());
    m_pTitlebar->SetFrameMaximized(m_bMaximized);
    Refresh();
    StationChanged();
}

// The view is left before Stop(), since the advanced window works with the simple window's image
// panels. The mode is simple afterwards, so a second call would only stop the video again.
void MyLayout2::CloseSequence()
{
    if (m_nViewMode != VIEW_SIMPLE) {
        m_pMainSplitter->Show();
        m_pAdvancedWindow->Off();
        if (m_nViewMode == VIEW_FULL)
            m_pSimpleWindow->ShowSelectedImagePanelFull(GetSelectedSource() ? GetSelectedSource()->m_strIPAddress
                                                                            : wxString());
        m_nViewMode = VIEW_SIMPLE;
    }
    m_pSimpleWindow->Stop();
}

void MyLayout2::OnClickedClose(wxCommandEvent& event)
{
    // Saved before the views and the video are taken down, so the file holds the station as the
    // operator left it.
    FlushStation();
    CloseSequence();
    Destroy();
}

void MyLayout2::OnClose(wxCloseEvent& event)
{
    FlushStation();
    CloseSequence();
    // Destroy() on a top-level window only schedules the deletion, so this handler can finish; the
    // destructor runs later from the event loop.
    Destroy();
}

// ---------------------------------------------------------------------------
// Keyboard

void MyLayout2::OnCharHook(wxKeyEvent& event)
{
    // With a picture or the control panel focused, the number keys and Enter
    // work the keypad; an editable text field keeps its keys.
    wxWindow* focus = wxWindow::FindFocus();
    bool inside = false;
    // Climbs from the focused window to the frame, so a focus deep inside the video area counts.
    // With no focus the loop does not run and the key is passed on.
    for (wxWindow* w = focus; w; w = w->GetParent()) {
        if (w == m_pSimpleWindow) {
            inside = true;
            break;
        }
    }
    auto* text = wxDynamicCast(focus, wxTextCtrl);
    const bool editing = text && text->IsEditable();
    MyProperties* panel = m_pSimpleWindow->GetProperties();
    // Returning without Skip() consumes the key, which happens only when the keypad took it. A key
    // with a modifier, Shift included, goes on to the focused control, and the panel is tested for
    // null before it is asked.
    if (inside && !editing && panel && !event.HasAnyModifiers() && panel->HandleKeypadKey(event.GetKeyCode()))
        return;
    event.Skip();
}
