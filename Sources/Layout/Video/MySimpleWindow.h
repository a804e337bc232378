// The right-hand side of the main frame: the video area, a book whose page
// "Grid" is the 2 x 2 grid of tiles and whose page "Full", present only while
// the full view is on, shows one camera over the whole area; and beside it the
// camera control panel, which reads and controls the loaded cameras.
//
// Once a second the window reads every tile's video counters: the frame shows
// those of the camera in its source information, and with TAVLIN_VIDEO_STATS=1
// one line per tile goes to standard output.
#pragma once

#include "MyImagePanel.h"
#include "VideoStats.h"

#include <wx/scrolwin.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>
#include <wx/timer.h>

#include <chrono>

class CameraSession;
class MyCameraSource;
class MyGridPanel;
class MyProperties;

class MySimpleWindow : public wxScrolledWindow {
public:
    static constexpr int MAX_TILES = 4;
    static constexpr int ID_STATS_TIMER = 6998;

    MySimpleWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                   const wxString& name);
    ~MySimpleWindow() override;

    virtual void OnSize(wxSizeEvent& event);
    virtual void OnPaint(wxPaintEvent& event);
    virtual void OnTimer(wxTimerEvent& event);

    void Init();

    // The NDI runtime's function table for the tiles' receive threads (null: no video).
    void SetNDILib(const NDIlib_runtime* ndi);
    // How the tiles send VISCA (mouse control of cameras without NDI, and the keys).
    void SetVISCASender(const VISCASender& sender);
    // The camera session the control panel and the tiles work with.
    void SetSession(CameraSession* session);

    // Keeps memory MEMORY of CAMERA, just stored, with a still of its picture.
    void KeepPreset(const wxString& camera, int memory);

    // Loads a camera into a free tile; false when all four are in use.
    bool AddCameraSource(MyCameraSource* source);
    // Shows the camera in the control panel; false when no tile holds it.
    bool UpdateCameraProperties(MyCameraSource* source);
    // Toggles between the grid and the full view of ADDRESS; 1 when the full view is shown, 0 for the grid.
    int ShowSelectedImagePanelFull(wxString address);
    // Unloads every camera.
    void Stop();
    // Unloads the camera of ADDRESS; false when no tile holds it.
    bool Stop(wxString address);

    int GetLoadedCameraSourceCount() const;
    bool IsFullViewShown() const { return m_pFullTile != nullptr; }
    // The page that holds the full view; shown only while the full view is.
    wxWindow* GetFullPanel() const { return m_pFullPage; }
    // The full view itself while it is shown, or null.
    MyFullImagePanel* GetFullImagePanel() const;
    MyGridPanel* GetGridPanel() const { return m_pGridPanel; }
    // The control panel's width with its margins: what the video area leaves beside the grid.
    int GetPanelWidth() const;
    // The tile of the camera of ADDRESS, or null.
    MyImagePanel* GetImagePanel(const wxString& address);
    // The grid's four tiles.
    MyImagePanel** GetImagePanels();
    MyProperties* GetProperties() const { return m_pProperties; }

    // The video of the camera of ADDRESS as counted at the last reading, and
    // its frames a second over the second before; false for no NDI tile.
    bool GetVideoStats(const wxString& address, video::VideoCounters& counters, video::VideoRates& rates) const;

private:
    void OnStatsTimer(wxTimerEvent& event);

    wxBoxSizer* m_pSizer = nullptr;
    MyGridPanel* m_pGridPanel = nullptr;
    wxSimplebook* m_pSimpleBook = nullptr;
    wxPanel* m_pFullPage = nullptr;
    MyImagePanel* m_pFullTile = nullptr;
    MyProperties* m_pProperties = nullptr;
    CameraSession* m_pSession = nullptr;

    wxTimer m_statsTimer;
    bool m_bPrintStats = false;
    std::chrono::steady_clock::time_point m_statsTime;
    struct TileStats {
        wxString address;
        video::VideoCounters counters;
        video::VideoRates rates;
    };
    TileStats m_stats[MAX_TILES];
};
