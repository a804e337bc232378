// The right-hand side of the main frame: the video area (a 2 x 2 grid of tiles
// or one full view) and the camera control panel. Until the tiles and the
// panel arrive, the window keeps only the addresses of loaded cameras and which
// view it shows, so that the frame's view modes work.
#pragma once

#include <wx/scrolwin.h>

#include <vector>

class MyCameraSource;
class MyImagePanel;
class MyLayout2;
class MyProperties;

class MySimpleWindow : public wxScrolledWindow {
public:
    static constexpr int MAX_TILES = 4;

    MySimpleWindow(MyLayout2* frame, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                   long style, const wxString& name);
    ~MySimpleWindow() override;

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

    int GetLoadedCameraSourceCount() const { return (int)m_loaded.size(); }
    bool IsFullViewShown() const { return m_bFullView; }
    // The window of the full view, shown only while the full view is.
    wxWindow* GetFullPanel() const { return m_pFullPanel; }
    // The grid's four tiles, or null while there are none.
    MyImagePanel** GetImagePanels() { return nullptr; }
    MyProperties* GetProperties() const { return nullptr; }

private:
    MyLayout2* m_pFrame;
    std::vector<wxString> m_loaded;
    bool m_bFullView = false;
    wxWindow* m_pFullPanel = nullptr;
};
