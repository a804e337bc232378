// One camera's picture over the whole video area: page "Full" of the simple
// window's book while the full view is on. Created and destroyed by its tile
// (MyImagePanel::Connect, DisConnect); it has no video of its own: while it
// exists the tile's receive thread makes the pictures at its size. It steers
// the camera through the tile's NDI receiver with the same pad and bars, and
// with the same keys; a double-click returns to the grid.
#pragma once

#include "MyCameraInfo.h"
#include "PictureGeometry.h"
#include "PtzPad.h"

#include <wx/panel.h>

class MyImagePanel;

class MyFullImagePanel : public wxPanel {
public:
    MyFullImagePanel(wxWindow* parent, MyImagePanel* tile, wxWindowID id, const wxPoint& pos, const wxSize& size,
                     long style);
    ~MyFullImagePanel() override;

    void SetCameraInfo(MyCameraInfo* info) { m_pCameraInfo = info; }
    MyImagePanel* GetTile() const { return m_pTile; }
    // Recomputes the picture rectangle and the control from this window's size
    // and the camera's video size (nothing before the first picture).
    void UpdateGeometry();
    const video::PictureRect& GetPictureRect() const { return m_picture; }
    const video::PtzPad& GetPad() const { return m_pad; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    void OnMouseMoved(wxMouseEvent& event);
    void OnMouseDown(wxMouseEvent& event);
    void OnMouseReleased(wxMouseEvent& event);
    void OnRightClick(wxMouseEvent& event) {}
    void OnMouseLeftWindow(wxMouseEvent& event);
    void OnMouseWheelMoved(wxMouseEvent& event) {}
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void EndDrag();

    MyImagePanel* m_pTile;
    MyCameraInfo* m_pCameraInfo = nullptr;
    video::PictureRect m_picture;
    video::PtzPad m_pad;
    video::KeyDrive m_keys;
    bool m_bMouseInside = false;
};
