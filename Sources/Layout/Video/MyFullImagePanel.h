// One camera's picture over the whole video area: page "Full" of the simple
// window's book while the full view is on. Created and destroyed by its tile
// (MyImagePanel::Connect, DisConnect); it shows the tile's picture feed, whose
// receive thread makes the pictures at its size while it exists, and steers
// the camera through the same feed with the same pad and bars, and with the
// same keys; a double-click returns to the grid.
#pragma once

#include "PictureFeed.h"
#include "PictureGeometry.h"
#include "PtzPad.h"

#include <wx/panel.h>

class MyFullImagePanel : public wxPanel {
public:
    // FEED is TILE's, which outlives this window.
    MyFullImagePanel(wxWindow* parent, PictureFeed& feed, wxWindow* tile, wxWindowID id, const wxPoint& pos,
                     const wxSize& size, long style);
    ~MyFullImagePanel() override;

    // The tile whose feed this window shows.
    wxWindow* GetTile() const { return m_pTile; }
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

    PictureFeed& m_feed;
    wxWindow* m_pTile;
    video::PictureRect m_picture;
    video::PtzPad m_pad;
    video::KeyDrive m_keys;
    bool m_bMouseInside = false;
};
