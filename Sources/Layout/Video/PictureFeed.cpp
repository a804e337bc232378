/*
 * Holds one camera's source, its receive thread and its pictures, and turns drive and key requests
 * into NDI or VISCA commands. Load copies the source, StartRecvThread starts a thread that works
 * on m_pictures, and Unload or the destructor waits for that thread to end. SendPtz picks the way
 * for each drive and keeps it in m_bPtzOverNdi for the stop that follows.
 */
#include "PictureFeed.h"

#include "CNDIRcvThread.h"

#include <wx/app.h>
#include <wx/log.h>

namespace {

// The keypad's keys count as their main counterparts. Other keys are passed on as Other, so
// KeyDrive sees them too.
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

PictureFeed::~PictureFeed()
{
    // The thread holds a pointer to m_pictures, so it has to end before the members are destroyed.
    StopReceiveThread();
}

bool PictureFeed::IsLoaded() const
{
    return !m_source.m_strName.empty() && !m_source.m_strIPAddress.empty() && !m_source.m_strURL.empty();
}

// A receive thread gets its address and bandwidth when it starts, so a new source reaches it only
// with the next StartRecvThread.
void PictureFeed::Load(const MyCameraSource& source)
{
    m_source = source;
    m_pictures.Reset();
    m_bPtzOverNdi = false;
}

void PictureFeed::Unload()
{
    if (IsLoaded()) {
        // The thread ends before the reset, so no late picture of the old camera can follow it.
        StopReceiveThread();
        m_pictures.Reset();
    }
    m_source = MyCameraSource();
    m_source.m_nSerialFd = 0;
    m_bPtzOverNdi = false;
}

void PictureFeed::SetVideoSize(int width, int height)
{
    m_source.m_nVideoWidth = width;
    m_source.m_nVideoHeight = height;
}

bool PictureFeed::StartRecvThread(wxEvtHandler* notices)
{
    if (m_pThread || !m_pNDILib)
        return false;
    NDIRecvOwner owner;
    owner.ndi = m_pNDILib;
    owner.address = m_source.m_strIPAddress;
    owner.highBandwidth = m_source.m_bHighBandwidth;
    owner.quality = m_source.m_bHighBandwidth ? video::ScaleQuality::High : video::ScaleQuality::Fast;
    owner.pictures = &m_pictures;
    owner.events = notices;
    m_pThread = new CNDIRcvThread(owner);
    // A thread that did not start is deleted without a wait, and the cleared pointer lets a later
    // call try again.
    if (m_pThread->Run() != wxTHREAD_NO_ERROR) {
        wxLogger(wxLOG_Error, __FILE__, __LINE__, __func__, "wx").Log("Can't create the thread!");
        delete m_pThread;
        m_pThread = nullptr;
        return false;
    }
    return true;
}

// m_pThread stays set, so StartRecvThread keeps returning false until StopReceiveThread has run.
void PictureFeed::RequestStop()
{
    if (m_pThread)
        m_pThread->RequestStop();
}

void PictureFeed::StopReceiveThread()
{
    if (!m_pThread)
        return;
    m_pThread->RequestStop();
    if (m_pThread->Wait(wxTHREAD_WAIT_BLOCK) == (wxThread::ExitCode)-1)
        wxMessageOutputDebug().Output("Can't delete the thread!");
    // wx does not free a joinable thread, so it is deleted here after the wait. Clearing the
    // pointer makes a second call, as from the destructor after Unload, do nothing.
    delete m_pThread;
    m_pThread = nullptr;
}

// True means the command was handed to the sender, not that the camera received it.
bool PictureFeed::SendVISCA(VISCA_COMMAND_TYPE command, int speed, int panSpeed, int tiltSpeed)
{
    if (!m_sender || !IsLoaded())
        return false;
    std::array<unsigned char, 18> args{};
    // Each speed goes out as one byte, so callers have to keep it within 0 to 255.
    args[0] = (unsigned char)speed;
    args[8] = (unsigned char)panSpeed;
    args[9] = (unsigned char)tiltSpeed;
    m_sender(m_source, command, args);
    return true;
}

bool PictureFeed::SendPtz(const video::PtzRequest& r, bool viscaFallback)
{
    if (r.kind == video::PtzRequest::None)
        return false;
    // A stop goes the way the drive it ends went, even if the source has
    // said since then that it takes PTZ requests.
    const bool stop = r.kind == video::PtzRequest::StopPanTilt || r.kind == video::PtzRequest::StopZoom ||
                      r.kind == video::PtzRequest::StopFocus;
    if (!stop)
        m_bPtzOverNdi = m_pThread && m_pThread->PtzSupported();
    // The thread is tested again because it may have ended between a drive and its stop; the stop
    // then takes the VISCA way below.
    if (m_bPtzOverNdi && m_pThread) {
        switch (r.kind) {
        case video::PtzRequest::PanTilt:
            return m_pThread->PanTiltSpeed(r.ndiPan, r.ndiTilt);
        case video::PtzRequest::Zoom:
            return m_pThread->ZoomSpeed(r.ndiZoom);
        case video::PtzRequest::Focus:
            return m_pThread->FocusSpeed(r.ndiFocus);
        case video::PtzRequest::StopPanTilt:
            // NDI has no separate stop request: a speed of 0 ends the motion.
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

bool PictureFeed::HandleKeyDown(video::KeyDrive& keys, const wxKeyEvent& event)
{
    if (!IsLoaded())
        return false;
    // Without a record the keys drive at speed 9 for pan and tilt and 4 for zoom.
    const int ptSpeed = m_pCameraInfo ? m_pCameraInfo->m_nPTSpeed : 9;
    const int zoomSpeed = m_pCameraInfo ? m_pCameraInfo->m_nZoomSpeed : 4;
    const video::KeyCommand c = keys.Down(KeyOf(event), event.ShiftDown(), ptSpeed, zoomSpeed);
    // KeyDrive hears only of commands that were really handed to a sender.
    if (c.send && SendVISCA(c.command, c.speed, c.panSpeed, c.tiltSpeed))
        keys.Sent();
    // True even when nothing was sent: it says that a camera is loaded, not that the key moved it.
    return true;
}

void PictureFeed::HandleKeyUp(video::KeyDrive& keys)
{
    if (!IsLoaded())
        return;
    const video::KeyCommand c = keys.Up();
    SendVISCA(c.command, c.speed, c.panSpeed, c.tiltSpeed);
}

void PictureFeed::QueueRequest(wxEventType type) const
{
    if (!wxTheApp)
        return;
    auto* request = new wxCommandEvent(type, 0);
    request->SetString(m_source.m_strIPAddress);
    // QueueEvent takes ownership of the event, so it is not deleted here. It is handled later from
    // the event loop, after the current handler has returned.
    wxTheApp->QueueEvent(request);
}
