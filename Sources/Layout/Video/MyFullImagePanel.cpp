/*
 * Draws a tile's picture feed in a second, larger window and turns mouse and keys there into
 * camera control. The feed is shared with the tile, while the pad, key state and picture rectangle
 * belong to this window. A size event tells the feed which size to make and recomputes the
 * geometry; painting then takes the newest picture and lays the pad over it while the mouse is
 * inside. Mouse events go through the pad, which turns them into requests for the feed.
 */
#include "MyFullImagePanel.h"

#include "MyEvents.h"
#include "VideoPaint.h"

#include <wx/dcclient.h>
#include <wx/time.h>

#include <memory>

MyFullImagePanel::MyFullImagePanel(wxWindow* parent, PictureFeed& feed, wxWindow* tile, wxWindowID id,
                                   const wxPoint& pos, const wxSize& size, long style)
    : m_feed(feed), m_pTile(tile)
{
    // Set before Create, so the window starts without background erasing; OnPaint has to cover the
    // whole client area.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    wxPanel::Create(parent, id, pos, size, style);
    SetBackgroundColour(*wxBLACK);
    SetDoubleBuffered(true);
    Bind(wxEVT_PAINT, &MyFullImagePanel::OnPaint, this);
    Bind(wxEVT_SIZE, &MyFullImagePanel::OnSize, this);
    Bind(wxEVT_LEFT_DCLICK, &MyFullImagePanel::OnDoubleClick, this);
    Bind(wxEVT_MOTION, &MyFullImagePanel::OnMouseMoved, this);
    Bind(wxEVT_LEFT_DOWN, &MyFullImagePanel::OnMouseDown, this);
    Bind(wxEVT_LEFT_UP, &MyFullImagePanel::OnMouseReleased, this);
    Bind(wxEVT_RIGHT_DOWN, &MyFullImagePanel::OnRightClick, this);
    Bind(wxEVT_LEAVE_WINDOW, &MyFullImagePanel::OnMouseLeftWindow, this);
    Bind(wxEVT_MOUSEWHEEL, &MyFullImagePanel::OnMouseWheelMoved, this);
    Bind(wxEVT_CHAR_HOOK, &MyFullImagePanel::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &MyFullImagePanel::OnKeyUp, this);
}

MyFullImagePanel::~MyFullImagePanel() = default;

void MyFullImagePanel::UpdateGeometry()
{
    const MyCameraSource& source = m_feed.GetSource();
    // Until the video size is known there is nothing to fit, and the old rectangle and pad layout
    // stay.
    if (source.m_nVideoWidth <= 0 || source.m_nVideoHeight <= 0)
        return;
    const wxSize size = GetClientSize();
    m_picture = video::FitPicture(size.x, size.y, source.m_nVideoWidth, source.m_nVideoHeight);
    m_pad.Layout(size.x, size.y, m_picture.factor);
}

void MyFullImagePanel::OnSize(wxSizeEvent& event)
{
    const wxSize size = GetClientSize();
    m_feed.GetPictures().SetViewSize(size.x, size.y);
    UpdateGeometry();
    Refresh(false);
    event.Skip();
}

void MyFullImagePanel::OnPaint(wxPaintEvent& event)
{
    // Made before any return: a paint event handled without a wxPaintDC leaves the area invalid,
    // and Windows would send it again.
    wxPaintDC dc(this);
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    if (!gc)
        return;
    const video::Picture* picture = nullptr;
    // Microseconds times 10 give units of 100 ns: one second is 1,000,000 us, or 10,000,000 units.
    if (m_feed.IsNDI())
        picture = m_feed.GetPictures().TakeNewest(wxGetUTCTimeUSec().GetValue() * 10);
    PaintPicture(*gc, picture, m_picture.rect, GetClientSize());
    if (m_bMouseInside)
        PaintOverlay(*gc, m_pad);
}

void MyFullImagePanel::OnDoubleClick(wxMouseEvent& event)
{
    m_feed.QueueRequest(wxEVT_COMMAND_IMAGE_PANEL_FULL);
}

void MyFullImagePanel::OnMouseMoved(wxMouseEvent& event)
{
    m_bMouseInside = true;
    const wxPoint p = event.GetPosition();
    if (event.Dragging() || event.LeftIsDown()) {
        // A button held after a press that missed the controls moves nothing and sends nothing.
        if (m_pad.Dragging() != video::PtzDrag::None)
            m_feed.SendPtz(m_pad.DragTo(p.x, p.y), false);
    } else {
        m_pad.Hover(p.x, p.y);
    }
    Refresh(false);
}

void MyFullImagePanel::OnMouseDown(wxMouseEvent& event)
{
    const wxPoint p = event.GetPosition();
    const video::PtzDrag drag = m_pad.Press(p.x, p.y);
    if (drag != video::PtzDrag::Pad && drag != video::PtzDrag::Zoom)
        m_feed.QueueRequest(wxEVT_COMMAND_IMAGE_PANEL_SELECTED);
    SetFocus();
}

void MyFullImagePanel::EndDrag()
{
    // Release both ends the drag in the pad and yields the request that has to follow it.
    const video::PtzRequest r = m_pad.Release();
    Refresh(false);
    m_feed.SendPtz(r, false);
}

void MyFullImagePanel::OnMouseReleased(wxMouseEvent& event)
{
    EndDrag();
}

void MyFullImagePanel::OnMouseLeftWindow(wxMouseEvent& event)
{
    // The mouse is not captured, so a button released outside would not be reported here; leaving
    // ends the drag instead.
    EndDrag();
    m_bMouseInside = false;
}

void MyFullImagePanel::OnKeyDown(wxKeyEvent& event)
{
    // A key that is not used for steering is passed on, as the char hook would otherwise swallow
    // it.
    if (!m_feed.HandleKeyDown(m_keys, event))
        event.Skip();
}

void MyFullImagePanel::OnKeyUp(wxKeyEvent& event)
{
    m_feed.HandleKeyUp(m_keys);
}
