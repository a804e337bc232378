/*
 * Shows a still in a frame of its own, stretched to the client area, and moves the frame with the
 * mouse. Snap sets the picture and the starting position; dragging then adds the pointer's
 * movement to m_nPosX and m_nPosY, measured from the point kept by the last press or move.
 */
#include "MySnapImagePanel.h"

#include "MyImagePanel.h"

#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/utils.h>

#include <memory>

MySnapImagePanel::MySnapImagePanel(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                   const wxSize& size, long style, const wxString& name)
{
    wxFrame::Create(parent, id, title, pos, size, style, name);
    Bind(wxEVT_PAINT, &MySnapImagePanel::OnPaint, this);
    Bind(wxEVT_SIZE, &MySnapImagePanel::OnSize, this);
    Bind(wxEVT_MOTION, &MySnapImagePanel::OnMouseMoved, this);
    Bind(wxEVT_LEFT_DOWN, &MySnapImagePanel::OnMouseDown, this);
}

void MySnapImagePanel::Snap(MyImagePanel* tile)
{
    if (IsShown()) {
        Hide();
        return;
    }
    if (!tile)
        return;
    SetPicture(tile->GetSnapshot());
    const wxPoint at = tile->GetScreenPosition();
    m_nPosX = at.x + 40;
    m_nPosY = at.y + 40;
    SetSize(m_nPosX, m_nPosY, tile->GetSize().x, tile->GetSize().y);
    Show(true);
}

void MySnapImagePanel::SetPicture(const wxBitmap& bitmap)
{
    m_bitmap = bitmap;
    Refresh(false);
}

void MySnapImagePanel::OnPaint(wxPaintEvent& event)
{
    wxPaintDC dc(this);
    if (m_bitmap.IsOk()) {
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
        if (gc) {
            const wxSize size = GetClientSize();
            gc->DrawBitmap(m_bitmap, 0, 0, size.x, size.y);
        }
        event.Skip();
    }
}

void MySnapImagePanel::OnSize(wxSizeEvent& event)
{
    // The still is scaled to the window, so a new size changes all of it, not just the newly
    // exposed strip.
    Refresh(false);
    event.Skip();
}

void MySnapImagePanel::OnMouseDown(wxMouseEvent& event)
{
    // Screen coordinates are needed, because coordinates within the window shift as the window
    // itself moves.
    const wxPoint m = wxGetMousePosition();
    m_nLastMouseX = m.x;
    m_nLastMouseY = m.y;
    event.Skip();
}

void MySnapImagePanel::OnMouseMoved(wxMouseEvent& event)
{
    if (!event.ButtonIsDown(wxMOUSE_BTN_ANY))
        return;
    const wxPoint m = wxGetMousePosition();
    // With the frame at 140, a pointer going from 500 to 510 moves it to 150.
    m_nPosX += m.x - m_nLastMouseX;
    m_nPosY += m.y - m_nLastMouseY;
    SetSize(m_nPosX, m_nPosY, -1, -1, wxSIZE_USE_EXISTING);
    m_nLastMouseX = m.x;
    m_nLastMouseY = m.y;
}
