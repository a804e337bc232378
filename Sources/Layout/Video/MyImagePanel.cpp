/*
 * Shows one camera in a grid tile and steers it, through a feed that a full view can share.
 * Loading sets the picture size and, for an IP source, starts the receive thread; its thread
 * events come to OnPictureReady, which updates the geometry on a new video size and repaints
 * whichever window shows the picture. Mouse events pass through the pad and become requests for
 * the feed. While m_pFullPanel is set, that window decides the picture size and takes the
 * pictures, and the tile leaves them alone.
 */
#include "MyImagePanel.h"

#include "AppLog.h"
#include "CNDIRcvThread.h"
#include "MyEvents.h"
#include "MyFullImagePanel.h"
#include "VideoPaint.h"

#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/log.h>
#include <wx/time.h>

#include <memory>

namespace {

// Now, in the NDI time stamps' unit (100 ns since the epoch).
int64_t Now100ns()
{
    // wxWidgets gives microseconds; 1 us is 10 units of 100 ns.
    return wxGetUTCTimeUSec().GetValue() * 10;
}

} // namespace

MyImagePanel::MyImagePanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    wxPanel::Create(parent, id, pos, size, style);
    SetBackgroundColour(*wxBLACK);
    SetDoubleBuffered(true);
    Bind(wxEVT_PAINT, &MyImagePanel::OnPaint, this);
    Bind(wxEVT_SIZE, &MyImagePanel::OnSize, this);
    Bind(wxEVT_LEFT_DCLICK, &MyImagePanel::OnDoubleClick, this);
    Bind(wxEVT_MOTION, &MyImagePanel::OnMouseMoved, this);
    Bind(wxEVT_LEFT_DOWN, &MyImagePanel::OnMouseDown, this);
    Bind(wxEVT_LEFT_UP, &MyImagePanel::OnMouseReleased, this);
    Bind(wxEVT_RIGHT_DOWN, &MyImagePanel::OnRightClick, this);
    Bind(wxEVT_LEAVE_WINDOW, &MyImagePanel::OnMouseLeftWindow, this);
    Bind(wxEVT_MOUSEWHEEL, &MyImagePanel::OnMouseWheelMoved, this);
    Bind(wxEVT_CHAR_HOOK, &MyImagePanel::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &MyImagePanel::OnKeyUp, this);
    Bind(wxEVT_THREAD, &MyImagePanel::OnPictureReady, this, CNDIRcvThread::PICTURE_EVENT_ID);
}

MyImagePanel::~MyImagePanel()
{
    // The thread was started with this tile as its target, so it has to end before the window and
    // the feed go.
    m_feed.StopReceiveThread();
}

bool MyImagePanel::AddSource(MyCameraSource* source)
{
    if (!source)
        return false;
    // A loaded tile is emptied first, so the old thread and full view are gone before the feed
    // takes the new record.
    if (IsLoaded())
        Stop();
    m_feed.Load(*source);
    // Set before the thread starts, so that even the first frame can be scaled to the right size.
    UpdateViewSize();
    if (source->m_nConnectionType == CONNECTION_IP) {
        StartRecvThread();
    } else {
        // Without a receive thread no picture will ever trigger the layout, so it is done now. An
        // IP source waits for its first picture.
        UpdateSizeInfo();
    }
    Refresh(false);
    return true;
}

void MyImagePanel::Stop()
{
    if (IsLoaded())
        m_feed.StopReceiveThread();
    // Before Unload, since the full view draws from the same feed.
    DisConnect();
    m_feed.Unload();
    m_bActive = false;
    m_bMouseInside = false;
    m_picture = video::PictureRect();
    m_pad.Clear();
    m_keys = video::KeyDrive();
    Refresh(false);
}

void MyImagePanel::UpdateViewSize()
{
    // Pictures are drawn unscaled, so the size has to be that of the window that really shows
    // them.
    const wxSize size = m_pFullPanel ? m_pFullPanel->GetClientSize() : GetClientSize();
    GetPictures().SetViewSize(size.x, size.y);
}

void MyImagePanel::UpdateSizeInfo()
{
    if (!IsLoaded())
        return;
    const wxSize size = GetClientSize();
    int w = GetSource().m_nVideoWidth, h = GetSource().m_nVideoHeight;
    // A 320 x 180 tile without video is fitted as a 320 x 180 picture, which gives the pad a
    // layout to work with.
    if (GetSource().m_nConnectionType != CONNECTION_IP) {
        w = size.x; // no video: the tile stands for it
        h = size.y;
    } else if (w <= 0 || h <= 0) {
        return; // no picture yet
    }
    m_picture = video::FitPicture(size.x, size.y, w, h);
    m_pad.Layout(size.x, size.y, m_picture.factor);
}

void MyImagePanel::SetActive(bool active)
{
    // The grid calls this for each tile on every selection; only those whose mark changes repaint.
    if (m_bActive == active)
        return;
    m_bActive = active;
    Refresh(false);
}

void MyImagePanel::OnPictureReady(wxThreadEvent& event)
{
    GetPictures().NoticeTaken();
    const video::VideoCounters c = GetPictures().Counters();
    // The first picture differs from the unset size, say 1920 x 1080 against 0 x 0, and so brings
    // the first layout; later only a change of format does.
    if (c.width != GetSource().m_nVideoWidth || c.height != GetSource().m_nVideoHeight) {
        // Stored first, because both geometry updates read the size back from the feed's source.
        m_feed.SetVideoSize(c.width, c.height);
        UpdateSizeInfo();
        if (m_pFullPanel)
            m_pFullPanel->UpdateGeometry();
    }
    if (m_pFullPanel)
        m_pFullPanel->Refresh(false);
    else
        Refresh(false);
}

void MyImagePanel::OnPaint(wxPaintEvent& event)
{
    wxPaintDC dc(this);
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    if (!gc)
        return;
    const wxSize size = GetClientSize();
    const video::Picture* picture = nullptr;
    // With a full view open the pictures have its size and are its to take; the tile paints
    // without one.
    if (IsNDI() && !m_pFullPanel)
        picture = GetPictures().TakeNewest(Now100ns());
    PaintPicture(*gc, picture, m_picture.rect, size);
    // An empty tile gets its background from PaintPicture and nothing else.
    if (!IsLoaded())
        return;
    if (m_bMouseInside)
        PaintOverlay(*gc, m_pad);
    if (GetSource().m_nConnectionType != CONNECTION_IP) {
        const video::OverlayGeometry& g = m_pad.Geometry();
        gc->SetFont(wxFont(14, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Montserrat"),
                    *wxYELLOW);
        gc->DrawText(GetSource().m_strIPAddress, 2 * g.t + g.T, g.T - g.t);
    }
    if (m_bActive) {
        gc->SetBrush(*wxTRANSPARENT_BRUSH);
        // The 8-pixel pen is centred on the window's edge, so about 4 pixels of the frame are
        // visible; alpha 160 of 255 lets the picture shine through.
        gc->SetPen(wxPen(wxColour(255, 0, 0, 160), 8));
        gc->DrawRectangle(0, 0, size.x, size.y);
    }
}

void MyImagePanel::OnSize(wxSizeEvent& event)
{
    // While a full view exists its own size handler sets the picture size; the tile's would shrink
    // the pictures.
    if (!m_pFullPanel)
        UpdateViewSize();
    UpdateSizeInfo();
    Refresh(false);
}

wxBitmap MyImagePanel::GetSnapshot() const
{
    // Reads the current picture without TakeNewest, so a still does not take a picture from the
    // painting.
    return PictureToBitmap(m_feed.GetPictures().Current());
}

// ---------------------------------------------------------------------------
// Steering

void MyImagePanel::OnKeyDown(wxKeyEvent& event)
{
    // Unused keys go on to the rest of the window, such as for navigation.
    if (!m_feed.HandleKeyDown(m_keys, event))
        event.Skip();
}

void MyImagePanel::OnKeyUp(wxKeyEvent& event)
{
    m_feed.HandleKeyUp(m_keys);
}

void MyImagePanel::OnMouseMoved(wxMouseEvent& event)
{
    m_bMouseInside = true;
    const wxPoint p = event.GetPosition();
    if (event.Dragging() || event.LeftIsDown()) {
        // Only a drag that began on a control steers; one begun on the bare picture is ignored
        // until the button is up.
        if (m_pad.Dragging() != video::PtzDrag::None) {
            const video::PtzRequest r = m_pad.DragTo(p.x, p.y);
            if (r.kind == video::PtzRequest::Focus)
                wxMessageOutputDebug().Printf("%d %2.2f\n", m_pad.FocusKnobX(), m_pad.FocusValue());
            SendPtz(r, true);
        }
    } else {
        m_pad.Hover(p.x, p.y);
    }
    Refresh(false);
}

void MyImagePanel::OnMouseDown(wxMouseEvent& event)
{
    // An empty tile neither takes the focus nor asks to be selected.
    if (!IsLoaded()) {
        event.Skip();
        return;
    }
    const wxPoint p = event.GetPosition();
    // A press on a control only steers; selecting the camera takes a press beside the controls.
    if (m_pad.Press(p.x, p.y) == video::PtzDrag::None)
        QueueRequest(wxEVT_COMMAND_IMAGE_PANEL_SELECTED);
    SetFocus();
}

void MyImagePanel::EndDrag()
{
    const video::PtzRequest r = m_pad.Release();
    Refresh(false);
    // The pad is released in any case, but an empty tile has no camera to send to.
    if (IsLoaded())
        SendPtz(r, true);
}

void MyImagePanel::OnMouseReleased(wxMouseEvent& event)
{
    EndDrag();
}

void MyImagePanel::OnMouseLeftWindow(wxMouseEvent& event)
{
    // No mouse capture is held, so a release outside the tile would be missed and the camera could
    // keep moving. The flag is cleared after the Refresh, yet in time, as painting comes later.
    EndDrag();
    m_bMouseInside = false;
}

void MyImagePanel::OnDoubleClick(wxMouseEvent& event)
{
    // A loaded camera without video has nothing to enlarge, so its double-click does nothing.
    if (!IsLoaded())
        SendLogMessage("Empty NDI source");
    else if (GetSource().m_nConnectionType == CONNECTION_IP)
        QueueRequest(wxEVT_COMMAND_IMAGE_PANEL_FULL);
}

// ---------------------------------------------------------------------------
// Full view

MyFullImagePanel* MyImagePanel::Connect(wxWindow* parent)
{
    // Null means one is open already; GetFullPanel returns that one.
    if (m_pFullPanel)
        return nullptr;
    m_pFullPanel = new MyFullImagePanel(parent, m_feed, this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                        wxTAB_TRAVERSAL | wxNO_BORDER);
    // Needs m_pFullPanel set, or the pictures would keep the tile's size.
    UpdateViewSize();
    m_pFullPanel->SetFocus();
    return m_pFullPanel;
}

void MyImagePanel::DisConnect()
{
    if (!m_pFullPanel)
        return;
    MyFullImagePanel* full = m_pFullPanel;
    // Cleared before Destroy, so nothing reaches the dying window and UpdateViewSize below goes
    // back to the tile's own size.
    m_pFullPanel = nullptr;
    full->Destroy();
    UpdateViewSize();
    Refresh(false);
}
