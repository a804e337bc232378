// The 2 x 2 grid of video tiles, page "Grid" of the simple window's book.
// Cameras go into the first empty tile in grid order. The four tiles keep
// 16:9 and share the panel's room, centred in it.
#pragma once

#include "MyImagePanel.h"

#include <wx/scrolwin.h>

class MyGridPanel : public wxScrolledWindow {
public:
    static constexpr int TILES = 4;

    MyGridPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                const wxString& name);
    ~MyGridPanel() override;

    void Init();
    // The first tile whose camera has ADDRESS, or null.
    MyImagePanel* GetImagePanel(const wxString& address);
    // Marks the tile of ADDRESS as the selected camera's and gives every tile INFO.
    void SetImagePanelActive(const wxString& address, void* info);
    // Loads a camera into the first empty tile; false (and a log line) when all are in use.
    bool AddCameraSource(MyCameraSource* source);
    // Unloads every tile; their receive threads stop together.
    void Stop();
    // Unloads the tile of ADDRESS; false (and a log line) when no tile has it.
    bool Stop(const wxString& address);

    int GetCount() const { return m_nCount; }
    MyImagePanel** GetImagePanels() { return m_pImagePanels; }

private:
    void OnSize(wxSizeEvent& event);
    void PlaceTiles();
    void OnPaint(wxPaintEvent& event);

    wxWindow* m_pParent;
    MyImagePanel* m_pImagePanels[TILES] = {};
    int m_nCount = 0;
};
