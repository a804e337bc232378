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
    return wxGetUTCTimeUSec().GetValue() * 10;
}

video::PtzKey KeyOf(const wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_UP:
    case WXK_NUMPAD_UP:
        return video::PtzKey::Up;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        return video::PtzKey::Down;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        return video::PtzKey::Left;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        return video::PtzKey::Right;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        return video::PtzKey::Enter;
    default:
        return video::PtzKey::Other;
    }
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
    StopReceiveThread();
}

bool MyImagePanel::IsLoaded() const
{
    return !m_source.m_strName.empty() && !m_source.m_strIPAddress.empty() && !m_source.m_strURL.empty();
}

bool MyImagePanel::AddSource(MyCameraSource* source)
{
    if (!source)
        return false;
    if (IsLoaded())
        Stop();
    m_source = *source;
    m_pictures.Reset();
    UpdateViewSize();
    if (m_source.m_nConnectionType == CONNECTION_IP) {
        if (m_pNDILib)
            StartRecvThread();
    } else {
        UpdateSizeInfo();
    }
    Refresh(false);
    return true;
}

bool MyImagePanel::StartRecvThread()
{
    if (m_pThread)
        return false;
    NDIRecvOwner owner;
    owner.ndi = m_pNDILib;
    owner.address = m_source.m_strIPAddress;
    owner.highBandwidth = m_source.m_bHighBandwidth;
    owner.quality = m_source.m_bHighBandwidth ? video::ScaleQuality::High : video::ScaleQuality::Fast;
    owner.pictures = &m_pictures;
    owner.events = this;
    m_pThread = new CNDIRcvThread(owner);
    if (m_pThread->Run() != wxTHREAD_NO_ERROR) {
        wxLogger(wxLOG_Error, __FILE__, __LINE__, __func__, "wx").Log("Can't create the thread!");
        delete m_pThread;
        m_pThread = nullptr;
        return false;
    }
    return true;
}

void MyImagePanel::RequestStop()
{
    if (m_pThread)
        m_pThread->RequestStop();
}

void MyImagePanel::StopReceiveThread()
{
    if (!m_pThread)
        return;
    m_pThread->RequestStop();
    if (m_pThread->Wait(wxTHREAD_WAIT_BLOCK) == (wxThread::ExitCode)-1)
        wxMessageOutputDebug().Output("Can't delete the thread!");
    delete m_pThread;
    m_pThread = nullptr;
}

void MyImagePanel::Stop()
{
    if (IsLoaded()) {
        StopReceiveThread();
        m_pictures.Reset();
    }
    DisConnect();
    m_source = MyCameraSource();
    m_source.m_nSerialFd = 0;
    m_bActive = false;
    m_bMouseInside = false;
    m_picture = video::PictureRect();
    m_pad.Clear();
    m_keys = video::KeyDrive();
    Refresh(false);
}

void MyImagePanel::UpdateViewSize()
{
    const wxSize size = m_pFullPanel ? m_pFullPanel->GetClientSize() : GetClientSize();
    m_pictures.SetViewSize(size.x, size.y);
}

void MyImagePanel::UpdateSizeInfo()
{
    if (!IsLoaded())
        return;
    const wxSize size = GetClientSize();
    int w = m_source.m_nVideoWidth, h = m_source.m_nVideoHeight;
    if (m_source.m_nConnectionType != CONNECTION_IP) {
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
    if (m_bActive == active)
        return;
    m_bActive = active;
    Refresh(false);
}

void MyImagePanel::OnPictureReady(wxThreadEvent& event)
{
    m_pictures.NoticeTaken();
    const video::VideoCounters c = m_pictures.Counters();
    if (c.width != m_source.m_nVideoWidth || c.height != m_source.m_nVideoHeight) {
        m_source.m_nVideoWidth = c.width;
        m_source.m_nVideoHeight = c.height;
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
    if (IsNDI() && !m_pFullPanel)
        picture = m_pictures.TakeNewest(Now100ns());
    PaintPicture(*gc, picture, m_picture.rect, size);
    if (!IsLoaded())
        return;
    if (m_bMouseInside)
        PaintOverlay(*gc, m_pad);
    if (m_source.m_nConnectionType != CONNECTION_IP) {
        const video::OverlayGeometry& g = m_pad.Geometry();
        gc->SetFont(wxFont(14, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Montserrat"),
                    *wxYELLOW);
        gc->DrawText(m_source.m_strIPAddress, 2 * g.t + g.T, g.T - g.t);
    }
    if (m_bActive) {
        gc->SetBrush(*wxTRANSPARENT_BRUSH);
        gc->SetPen(wxPen(wxColour(255, 0, 0, 160), 8));
        gc->DrawRectangle(0, 0, size.x, size.y);
    }
}

void MyImagePanel::OnSize(wxSizeEvent& event)
{
    if (!m_pFullPanel)
        UpdateViewSize();
    UpdateSizeInfo();
    Refresh(false);
    Update();
}

wxBitmap MyImagePanel::GetSnapshot() const
{
    return PictureToBitmap(m_pictures.Current());
}

// ---------------------------------------------------------------------------
// Steering

bool MyImagePanel::SendVISCA(VISCA_COMMAND_TYPE command, int speed, int panSpeed, int tiltSpeed)
{
    if (!m_sender || !IsLoaded())
        return false;
    std::array<unsigned char, 18> args{};
    args[0] = (unsigned char)speed;
    args[8] = (unsigned char)panSpeed;
    args[9] = (unsigned char)tiltSpeed;
    m_sender(m_source, command, args);
    return true;
}

bool MyImagePanel::SendPtz(const video::PtzRequest& r, bool viscaFallback)
{
    if (r.kind == video::PtzRequest::None)
        return false;
    // A stop goes the way the drive it ends went, even if the source has
    // said since then that it takes PTZ requests.
    const bool stop = r.kind == video::PtzRequest::StopPanTilt || r.kind == video::PtzRequest::StopZoom ||
                      r.kind == video::PtzRequest::StopFocus;
    if (!stop)
        m_bPtzOverNdi = m_pThread && m_pThread->PtzSupported();
    if (m_bPtzOverNdi && m_pThread) {
        switch (r.kind) {
        case video::PtzRequest::PanTilt:
            return m_pThread->PanTiltSpeed(r.ndiPan, r.ndiTilt);
        case video::PtzRequest::Zoom:
            return m_pThread->ZoomSpeed(r.ndiZoom);
        case video::PtzRequest::Focus:
            return m_pThread->FocusSpeed(r.ndiFocus);
        case video::PtzRequest::StopPanTilt:
            return m_pThread->PanTiltSpeed(0, 0);
        case video::PtzRequest::StopZoom:
            return m_pThread->ZoomSpeed(0);
        case video::PtzRequest::StopFocus:
            return m_pThread->FocusSpeed(0);
        default:
            return false;
        }
    }
    // No NDI, or a source that takes no PTZ requests: VISCA.
    if (!viscaFallback)
        return false;
    return SendVISCA(r.command, r.speed, r.panSpeed, r.tiltSpeed);
}

bool MyImagePanel::HandleKeyDown(video::KeyDrive& keys, const wxKeyEvent& event)
{
    if (!IsLoaded())
        return false;
    const int ptSpeed = m_pCameraInfo ? m_pCameraInfo->m_nPTSpeed : 9;
    const int zoomSpeed = m_pCameraInfo ? m_pCameraInfo->m_nZoomSpeed : 4;
    const video::KeyCommand c = keys.Down(KeyOf(event), event.ShiftDown(), ptSpeed, zoomSpeed);
    if (c.send && SendVISCA(c.command, c.speed, c.panSpeed, c.tiltSpeed))
        keys.Sent();
    return true;
}

void MyImagePanel::HandleKeyUp(video::KeyDrive& keys)
{
    if (!IsLoaded())
        return;
    const video::KeyCommand c = keys.Up();
    SendVISCA(c.command, c.speed, c.panSpeed, c.tiltSpeed);
}

void MyImagePanel::OnKeyDown(wxKeyEvent& event)
{
    if (!HandleKeyDown(m_keys, event))
        event.Skip();
}

void MyImagePanel::OnKeyUp(wxKeyEvent& event)
{
    HandleKeyUp(m_keys);
}

void MyImagePanel::QueueRequest(wxEventType type) const
{
    if (!wxTheApp)
        return;
    auto* request = new wxCommandEvent(type, 0);
    request->SetString(m_source.m_strIPAddress);
    wxTheApp->QueueEvent(request);
}

void MyImagePanel::OnMouseMoved(wxMouseEvent& event)
{
    m_bMouseInside = true;
    const wxPoint p = event.GetPosition();
    if (event.Dragging() || event.LeftIsDown()) {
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
    if (!IsLoaded()) {
        event.Skip();
        return;
    }
    const wxPoint p = event.GetPosition();
    if (m_pad.Press(p.x, p.y) == video::PtzDrag::None)
        QueueRequest(wxEVT_COMMAND_IMAGE_PANEL_SELECTED);
    SetFocus();
}

void MyImagePanel::EndDrag()
{
    const video::PtzRequest r = m_pad.Release();
    Refresh(false);
    if (IsLoaded())
        SendPtz(r, true);
}

void MyImagePanel::OnMouseReleased(wxMouseEvent& event)
{
    EndDrag();
}

void MyImagePanel::OnMouseLeftWindow(wxMouseEvent& event)
{
    EndDrag();
    m_bMouseInside = false;
}

void MyImagePanel::OnDoubleClick(wxMouseEvent& event)
{
    if (!IsLoaded())
        SendLogMessage("Empty NDI source");
    else if (m_source.m_nConnectionType == CONNECTION_IP)
        QueueRequest(wxEVT_COMMAND_IMAGE_PANEL_FULL);
}

// ---------------------------------------------------------------------------
// Full view

MyFullImagePanel* MyImagePanel::Connect(wxWindow* parent)
{
    if (m_pFullPanel)
        return nullptr;
    m_pFullPanel =
        new MyFullImagePanel(parent, this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    m_pFullPanel->SetCameraInfo(m_pCameraInfo);
    UpdateViewSize();
    m_pFullPanel->SetFocus();
    return m_pFullPanel;
}

void MyImagePanel::DisConnect()
{
    if (!m_pFullPanel)
        return;
    MyFullImagePanel* full = m_pFullPanel;
    m_pFullPanel = nullptr;
    full->Destroy();
    UpdateViewSize();
    Refresh(false);
}
