// The small always-on-top window that shows a still of a tile's picture
// beside the tile, scaled to the window; holding a mouse button inside it
// drags it across the screen. The still is a copy taken when it is snapped,
// so it neither changes nor goes away with the tile's video.
#pragma once

#include <wx/bitmap.h>
#include <wx/frame.h>

class MyImagePanel;

class MySnapImagePanel : public wxFrame {
public:
    MySnapImagePanel(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
                     long style, const wxString& name);

    // SNAP: takes a still of TILE's picture and shows it 40 pixels right of
    // and below the tile, at the tile's size; when shown already, hides it.
    void Snap(MyImagePanel* tile);
    void SetPicture(const wxBitmap& bitmap);
    const wxBitmap& GetPicture() const { return m_bitmap; }

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouseMoved(wxMouseEvent& event);
    void OnMouseDown(wxMouseEvent& event);

    int m_nPosX = 0, m_nPosY = 0;
    int m_nLastMouseX = 0, m_nLastMouseY = 0;

private:
    wxBitmap m_bitmap;
};
