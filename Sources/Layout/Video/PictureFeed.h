// One loaded camera's live pictures and steering, shared by its tile and the
// tile's full view: the camera's record, its receive thread and the pictures
// it hands over, and the way to ask the camera for a motion (through the NDI
// receiver when the source takes PTZ requests, as VISCA otherwise). Both
// windows observe the feed; neither reaches into the other for it.
#pragma once

#include "MyCameraInfo.h"
#include "NDIRuntime.h"
#include "PictureExchange.h"
#include "PtzPad.h"

#include <wx/event.h>

#include <array>
#include <functional>

class CNDIRcvThread;
class wxKeyEvent;

// Sends one VISCA command to a camera: the command and its 18 byte
// parameters (the first carries a zoom or focus speed, the ninth and tenth
// the pan and tilt speeds).
using VISCASender = std::function<void(const MyCameraSource&, VISCA_COMMAND_TYPE, std::array<unsigned char, 18>)>;

class PictureFeed {
public:
    PictureFeed() = default;
    ~PictureFeed();
    PictureFeed(const PictureFeed&) = delete;
    PictureFeed& operator=(const PictureFeed&) = delete;

    void SetNDILib(const NDIlib_runtime* ndi) { m_pNDILib = ndi; }
    const NDIlib_runtime* GetNDILib() const { return m_pNDILib; }
    void SetVISCASender(const VISCASender& sender) { m_sender = sender; }
    // The record of the camera in the control panel (its drive speeds), or null.
    void SetCameraInfo(MyCameraInfo* info) { m_pCameraInfo = info; }
    MyCameraInfo* GetCameraInfo() const { return m_pCameraInfo; }

    // Takes a copy of SOURCE as the camera of this feed (nothing is started).
    void Load(const MyCameraSource& source);
    // Ends the receive thread and forgets the camera and its pictures.
    void Unload();
    bool IsLoaded() const;
    bool IsNDI() const { return IsLoaded() && m_source.m_nConnectionType == CONNECTION_IP; }
    const MyCameraSource& GetSource() const { return m_source; }
    // The camera's video size as the pictures report it.
    void SetVideoSize(int width, int height);

    // Starts the receive thread, whose picture notices go to NOTICES; false
    // when it exists already, there is no runtime, or it cannot start.
    bool StartRecvThread(wxEvtHandler* notices);
    // Asks the receive thread to end, without waiting (several feeds stop at once).
    void RequestStop();
    // Ends the receive thread and waits until it has (at most about 0.1 s).
    void StopReceiveThread();
    CNDIRcvThread* GetReceiveThread() const { return m_pThread; }
    video::PictureExchange& GetPictures() { return m_pictures; }
    const video::PictureExchange& GetPictures() const { return m_pictures; }

    // Asks the camera for R: through the NDI receiver when the source takes
    // PTZ requests, otherwise as VISCA when VISCA_FALLBACK (a stop goes the
    // way its drive went). True when something was sent.
    bool SendPtz(const video::PtzRequest& r, bool viscaFallback);
    // Sends a VISCA command to the camera; false without a sender or camera.
    bool SendVISCA(VISCA_COMMAND_TYPE command, int speed, int panSpeed, int tiltSpeed);
    // The arrow keys and Enter, always as VISCA; false without a camera.
    bool HandleKeyDown(video::KeyDrive& keys, const wxKeyEvent& event);
    void HandleKeyUp(video::KeyDrive& keys);
    // Queues a tile request (wxEVT_COMMAND_IMAGE_PANEL_SELECTED or _FULL) with
    // the camera's address to the application.
    void QueueRequest(wxEventType type) const;

private:
    MyCameraSource m_source;
    const NDIlib_runtime* m_pNDILib = nullptr;
    VISCASender m_sender;
    MyCameraInfo* m_pCameraInfo = nullptr;
    CNDIRcvThread* m_pThread = nullptr;
    video::PictureExchange m_pictures;
    bool m_bPtzOverNdi = false; // the way the last drive went
};
