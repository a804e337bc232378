// The application's single top-level window: camera list and source information
// on the left, the video area with the control panel and the log pane on the
// right, the title bar and toolbar on top.
#pragma once

#include "CameraTable.h"
#include "NDIRuntime.h"
#include "SerialLineUsers.h"
#include "StationFile.h"
#include "WindowLayout.h"

#include <wx/ffile.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <deque>
#include <functional>
#include <memory>

class MyListCtrl;
class MySimpleWindow;
class MyAdvancedWindow;
class CameraSession;
class VISCAEngine;
class MyTitlebar;
class MyToolbar;
class StationWriter;
class wxListEvent;
class wxSplitterEvent;

class MyLayout2 : public wxFrame {
public:
    static constexpr int MAX_CAMERA_SOURCES = CameraTable::MAX_CAMERAS;

    enum { VIEW_SIMPLE = 0, VIEW_FULL = 1, VIEW_ADVANCED = 2 };

    // APP is the application object, which receives the frame's STOP and
    // RESTART requests. TITLE and STYLE are not used: the frame is always
    // "TAVLIN Manager", borderless and resizable.
    MyLayout2(wxEvtHandler* app, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
              long style, const wxString& name);
    ~MyLayout2() override;

    virtual void OnClose(wxCloseEvent& event);
    virtual void OnSize(wxSizeEvent& event);
    virtual void OnPaint(wxPaintEvent& event);
    // The frame's colours and font from the toolkit's theme, asked for once:
    // the drawing contexts of its paint and erase events ask for them at
    // every expose, and the toolkit answers from the frame's style each time.
    wxVisualAttributes GetDefaultAttributes() const override;
    virtual void OnEraseBackGround(wxEraseEvent& event);

    // The NDI runtime's function table (null without a runtime), given by the
    // application right after construction; the tiles' receive threads use it.
    void SetNDILib(const NDIlib_runtime* ndi);

    // Camera table (the camera list fills it).
    int AddSourceItem(MyCameraSource* source, int cameraNumber);
    void UpdateSourceInfo(MyCameraSource* source);
    // Brings the video rows of the source information up to date (once a second).
    void RefreshVideoInfo();
    // The video area brought its counters up to date (wxEVT_COMMAND_VIDEO_STATS).
    void OnVideoStats(wxCommandEvent& event) { RefreshVideoInfo(); }
    void ResetSourceInfo();
    MyCameraSource* GetCameraSources() { return m_cameras.Rows(); }
    int GetCameraSourceCount() const { return m_cameras.Count(); }
    CameraTable& GetCameraTable() { return m_cameras; }

    void SetSelectedSource(MyCameraSource* source);
    MyCameraSource* GetSelectedSource() const { return m_cameras.Selected(); }
    void SetFullPanel(MyCameraSource* source);
    // Enables the toolbar's buttons by their rules for the state now.
    void UpdateToolbar();

    // The station file the frame keeps (""; nothing is written). PAUSED:
    // the file changes only once the operator changes the station (a fresh
    // start, or after Refresh, leaves the file as it was until then). The
    // file is written on a thread of its own (StationWriter).
    void SetStationFile(const std::string& path, bool paused = false);
    // Shows STATE: the window, the panes, the quality, the known cameras and
    // the checked ones in their tiles.
    void RestoreStation(const StationState& state);
    // What the station file would hold now.
    StationState CaptureStation() const;
    // Hands what the station is now to the writer thread at once; a write
    // that fails is told in the log.
    void SaveStationNow();
    // Hands it over when a change waits to be written, and returns once the
    // file holds the last state handed over (for closing and Refresh).
    void FlushStation();

    // The camera session every window drives the cameras through (owned by
    // the application), and its engine.
    void SetSession(CameraSession* session);
    CameraSession* GetSession() const { return m_pSession; }
    VISCAEngine* GetVISCAEngine() const;
    // The engine says the camera of ADDRESS answers (ONLINE) or not: its rows
    // in the camera list and its source information show it.
    void SetCameraState(const wxString& address, bool serial, bool online);
    // How the IP camera of row ROW takes VISCA from now on: the camera
    // table, the session's engine and the source information follow. False
    // for a row that is not an IP camera.
    bool SetCameraTransport(int row, const VISCATransport& transport);

    // Opens a web page in the default browser (wxLaunchDefaultBrowser);
    // tests replace it. False when no browser could be started.
    void SetBrowserLauncher(std::function<bool(const wxString& url)> open) { m_openBrowser = std::move(open); }

    // Serial lines (MyLayout2Serial.cpp). OpenSerialPort: one more camera uses
    // the line of DEVICE (the device chosen last in the dialog when empty),
    // which opens unless it is open; 1 when the line is usable, 0 (with a
    // message to the operator) when it cannot be opened. CloseSerialPort: one
    // camera less; the last one closes the line. Returns the cameras left.
    int OpenSerialPort(const wxString& device = wxString());
    int CloseSerialPort(const wxString& device = wxString());
    SerialLineUsers& GetSerialLines() { return m_serialLines; }
    // The device and baud rate chosen last in the serial dialog.
    const wxString& GetSerialPath() const { return m_strSerialPath; }
    int GetSerialBaud() const { return m_nSerialBaud; }

    int GetViewMode() const { return m_nViewMode; }
    // Whether the frame counts as maximised (the title bar's maximise button and double-click toggle it).
    bool IsFrameMaximized() const { return m_bMaximized; }
    bool IsHighQuality() const { return m_bHighQuality; }
    bool IsLogShown() const { return m_bShowLog; }
    bool IsCameraInfoShown() const { return m_bShowCameraInfo; }

    MySimpleWindow* GetSimpleWindow() const { return m_pSimpleWindow; }
    MyAdvancedWindow* GetAdvancedWindow() const { return m_pAdvancedWindow; }
    MyListCtrl* GetCameraList() const { return m_pCameraList; }
    MyListCtrl* GetSourceInfoList() const { return m_pSourceInfoList; }
    wxTextCtrl* GetLogCtrl() const { return m_pLogCtrl; }
    MyTitlebar* GetTitlebar() const { return m_pTitlebar; }
    MyToolbar* GetToolbar() const { return m_pToolbar; }
    wxSplitterWindow* GetMainSplitter() const { return m_pMainSplitter; }
    wxSplitterWindow* GetLeftSplitter() const { return m_pLeftSplitter; }
    wxSplitterWindow* GetRightSplitter() const { return m_pRightSplitter; }
    wxPanel* GetLeftPanel() const { return m_pLeftPanel; }
    wxPanel* GetRightPanel() const { return m_pRightPanel; }

    // The line the log pane shows for TEXT arriving at WHEN, and its colour.
    static wxString ComposeLogLine(const wxString& text, const wxDateTime& when);
    static wxColour LogLineColour(const wxString& line);

    // Log pane: takes every line queued to the frame (LogRouting), writes
    // them to the log file at once and shows them in their order and
    // colours, a run of lines of one colour in one append. A burst is shown
    // in slices of a few milliseconds, so that the window keeps drawing and
    // answering meanwhile.
    void OnLog(wxCommandEvent& event);
    // Keys for the keypad while a picture or the control panel has the focus.
    void OnCharHook(wxKeyEvent& event);

    // Toolbar commands.
    void OnRefresh(wxCommandEvent& event);
    void OnSerialPort(wxCommandEvent& event);
    void OnWebOpen(wxCommandEvent& event);
    void OnHighQuality(wxCommandEvent& event);
    void OnViewCameraInfo(wxCommandEvent& event);
    void OnViewLog(wxCommandEvent& event);
    void OnOSD(wxCommandEvent& event);
    void OnAdvancedMode(wxCommandEvent& event);
    void OnSimpleMode(wxCommandEvent& event);
    void OnFullviewMode(wxCommandEvent& event);
    void OnInfo(wxCommandEvent& event);

    // Title bar commands.
    void OnClickedMinimize(wxCommandEvent& event);
    void OnClickedMaximize(wxCommandEvent& event);
    void OnClickedClose(wxCommandEvent& event);

    // Camera list.
    void OnCheckedCameras(wxListEvent& event);
    void OnUnCheckedCameras(wxListEvent& event);
    void OnActivatedListItem(wxListEvent& event);
    void OnSelected(wxListEvent& event);
    void OnCameraNumSelected(wxCommandEvent& event);
    void OnCameraDeleteSelected(wxCommandEvent& event);
    // "Protocol..." in the camera list's menu: the protocol dialog of the row's camera.
    void OnCameraProtocolSelected(wxCommandEvent& event);

    // Splitters.
    void OnPaintMainSplitter(wxPaintEvent& event);
    void OnPaintLeftSplitter(wxPaintEvent& event);
    void OnPaintRightSplitter(wxPaintEvent& event);
    void OnMainSplitterSashPosChanged(wxSplitterEvent& event);
    void OnLeftSplitterSashPosChanged(wxSplitterEvent& event);
    void OnRightSplitterSashPosChanged(wxSplitterEvent& event);

private:
    void Init();
    // Shows the waiting runs of log lines until a slice's time is spent;
    // the timer shows the rest.
    void ShowLogRuns();
    // Shares the body among the list, the video with its panel and the log
    // pane for the window's size now (after the splitters have taken it).
    void ShareBody();
    void ShareBodyLater();
    layout::BodyNeeds BodyNeeds() const;
    // The grid's narrowest before the list folds away, the list's narrowest,
    // the log pane's lines and the video's lowest (in pixels at scale 1).
    static constexpr int kGridMinWidth = 560;
    static constexpr int kListMinWidth = 300;
    static constexpr int kLogMinLines = 4;
    static constexpr int kVideoMinHeight = 240;
    // Shows or hides the camera list as the operator wants it and the width allows.
    void ApplyListPane();
    // Whether the body is too narrow for the list beside a full-size grid.
    bool ListFolded() const;
    // Leaves the advanced or full view and stops all video.
    void CloseSequence();
    void PaintSash(wxSplitterWindow* splitter);
    // The work area of the display the frame is on.
    wxRect DisplayClientArea() const;
    // Colours row ROW of the camera list by its camera's VISCA state.
    void ShowCameraState(int row);
    // A checked serial camera takes its share of its line (false: the line
    // cannot be opened); an unchecked one lets it go. Other cameras: nothing.
    bool LoadSerialLine(MyCameraSource& camera);
    void UnloadSerialLine(MyCameraSource& camera);
    // Closes every serial line, whatever its users (Refresh, closing).
    void CloseSerialPorts();
    // Shows the cameras of DEVICE as answering or not.
    void ShowSerialLineState(const wxString& device, bool online);
    // Looks for lines whose device failed while in use.
    void OnSerialWatch(wxTimerEvent& event);

    wxEvtHandler* m_pApp;
    int m_nViewMode = VIEW_SIMPLE;
    bool m_bSourceChosen = false;

    wxSplitterWindow* m_pMainSplitter = nullptr;
    wxPanel* m_pLeftPanel = nullptr;
    wxPanel* m_pRightPanel = nullptr;
    wxSplitterWindow* m_pLeftSplitter = nullptr;
    wxSplitterWindow* m_pRightSplitter = nullptr;
    MyListCtrl* m_pCameraList = nullptr;
    MyListCtrl* m_pSourceInfoList = nullptr;
    MySimpleWindow* m_pSimpleWindow = nullptr;
    wxTextCtrl* m_pLogCtrl = nullptr;
    MyAdvancedWindow* m_pAdvancedWindow = nullptr;
    MyTitlebar* m_pTitlebar = nullptr;
    MyToolbar* m_pToolbar = nullptr;
    wxBoxSizer* m_pMainSizer = nullptr;

    CameraTable m_cameras;
    CameraSession* m_pSession = nullptr;
    std::function<bool(const wxString& url)> m_openBrowser = [](const wxString& url) {
        return wxLaunchDefaultBrowser(url);
    };

    // Log lines composed and not yet shown, in runs of one colour.
    struct LogRun {
        wxColour colour;
        wxString text;
    };
    std::deque<LogRun> m_logRuns;
    class LogSliceTimer : public wxTimer {
    public:
        explicit LogSliceTimer(MyLayout2* frame) : m_frame(frame) {}
        void Notify() override { m_frame->ShowLogRuns(); }

    private:
        MyLayout2* m_frame;
    };
    LogSliceTimer m_logSlice{this};

    wxLog* m_pPrevLogTarget = nullptr;
    wxLogTextCtrl* m_pLogTarget = nullptr;
    // Mirror of the log pane, when TAVLIN_LOG_FILE names a file.
    wxFFile m_logFile;

    bool m_bShowLog = true;
    // The operator's choice of the list pane; while the body is too narrow
    // for it the list folds away, and Address then opens it for the moment.
    bool m_bShowCameraInfo = true;
    bool m_bListOpenedFolded = false;
    // The log pane's height the operator chose (0: a few lines).
    int m_nLogHeight = 0;
    bool m_bLogSashDragged = false;
    // The body width and the list's wanted width the list was last fitted for.
    wxSize m_listSharedFor;
    bool m_bSharePending = false;
    // Opens the view TAVLIN_START_VIEW names once the cameras are read.
    wxTimer m_startView;
    bool m_bHighQuality = false;

    bool m_bMaximized = false;
    wxRect m_rectRestore;

    // The serial dialog's last choice, and the lines the checked serial cameras hold.
    wxString m_strSerialPath;
    int m_nSerialBaud = SerialLineUsers::DEFAULT_BAUD;
    SerialLineUsers m_serialLines;
    wxTimer m_serialWatch;

    // The station file: where, when the next write is due, and whether only
    // an operator's change writes it.
    enum class Change { Operator, Discovery };
    void StationChanged(Change change = Change::Operator);
    void OnStationTimer(wxTimerEvent& event);
    std::string m_stationPath;
    std::unique_ptr<StationWriter> m_stationWriter;
    SaveDebounce m_stationSave;
    wxTimer m_stationTimer;
    bool m_bStationPaused = false;
    bool m_bRestoring = false;

    // Set while a refused check mark is taken back.
    bool m_bUncheckingRefused = false;

    // The camera whose information the source-information list shows.
    wxString m_strInfoAddress;

    wxDECLARE_EVENT_TABLE();
};
