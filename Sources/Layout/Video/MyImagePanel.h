// One video tile of the grid: a camera's live picture (or, for a camera on a
// serial line, its address), the mark of the selected camera, and the
// on-screen pad and bars that steer the camera on its picture.
//
// Pictures arrive ready to draw: the tile's receive thread converts and scales
// each frame to the size the tile (or its full view) shows it and tells the
// tile; the tile then repaints once, however many notices came meanwhile, and
// draws the picture 1:1. Mouse control goes through the receive thread's NDI
// receiver for an NDI camera and as VISCA through the injected sender
// otherwise; the arrow keys always send VISCA.
#pragma once

#include "MyCameraInfo.h"
#include "NDIRuntime.h"
#include "PictureExchange.h"
#include "PtzPad.h"

#include <wx/panel.h>

#include <array>
#include <functional>

class CNDIRcvThread;
class MyFullImagePanel;
class wxThreadEvent;

// Sends one VISCA command to a camera: the command and its 18 byte
// parameters (the first carries a zoom or focus speed, the ninth and tenth
// the pan and tilt speeds).
using VISCASender = std::function<void(const MyCameraSource&, VISCA_COMMAND_TYPE, std::array<unsigned char, 18>)>;

class MyImagePanel : public wxPanel {
public:
    MyImagePanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
    ~MyImagePanel() override;

    virtual void OnPaint(wxPaintEvent& event);
    virtual void OnSize(wxSizeEvent& event);
    virtual void OnKeyDown(wxKeyEvent& event);
    virtual void OnKeyUp(wxKeyEvent& event);

    // Loads a camera: copies the record; an NDI camera's receive thread starts. True.
    bool AddSource(MyCameraSource* source);
    // Starts the receive thread; false when it exists already or cannot start.
    bool StartRecvThread();
    // Asks the receive thread to end, without waiting (several tiles stop at once).
    void RequestStop();
    // Ends the receive thread and waits until it has (at most about 0.1 s).
    void StopReceiveThread();
    // Unloads the camera.
    void Stop();
    // Recomputes the picture rectangle and the on-screen control.
    void UpdateSizeInfo();

    // Creates the full view of this tile on PARENT; null when one exists.
    MyFullImagePanel* Connect(wxWindow* parent);
    // Destroys the full view, if any.
    void DisConnect();
    MyFullImagePanel* GetFullPanel() const { return m_pFullPanel; }

    void SetNDILib(const NDIlib_runtime* ndi) { m_pNDILib = ndi; }
    void SetVISCASender(const VISCASender& sender) { m_sender = sender; }
    // The record of the camera in the control panel (its drive speeds), or null.
    void SetCameraInfo(MyCameraInfo* info) { m_pCameraInfo = info; }
    MyCameraInfo* GetCameraInfo() const { return m_pCameraInfo; }
    void SetActive(bool active);
    bool IsActive() const { return m_bActive; }

    bool IsLoaded() const;
    bool IsNDI() const { return IsLoaded() && m_source.m_nConnectionType == CONNECTION_IP; }
    const MyCameraSource& GetSource() const { return m_source; }
    CNDIRcvThread* GetReceiveThread() const { return m_pThread; }
    video::PictureExchange& GetPictures() { return m_pictures; }
    const video::PictureRect& GetPictureRect() const { return m_picture; }
    const video::PtzPad& GetPad() const { return m_pad; }
    // A still of what the tile shows now (invalid before the first picture).
    wxBitmap GetSnapshot() const;

    // Asks the camera for R: through the NDI receiver when the tile's source
    // takes PTZ requests, otherwise as VISCA when VISCA_FALLBACK (a stop goes
    // the way its drive went). True when something was sent.
    bool SendPtz(const video::PtzRequest& r, bool viscaFallback);
    // Sends a VISCA command to the tile's camera; false without a sender or camera.
    bool SendVISCA(VISCA_COMMAND_TYPE command, int speed, int panSpeed, int tiltSpeed);
    // The arrow keys and Enter (shared with the full view).
    bool HandleKeyDown(video::KeyDrive& keys, const wxKeyEvent& event);
    void HandleKeyUp(video::KeyDrive& keys);

    // Queues a tile request (wxEVT_COMMAND_IMAGE_PANEL_SELECTED or _FULL) to the application.
    void QueueRequest(wxEventType type) const;

private:
    void OnPictureReady(wxThreadEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    void OnMouseMoved(wxMouseEvent& event);
    void OnMouseDown(wxMouseEvent& event);
    void OnMouseReleased(wxMouseEvent& event);
    void OnRightClick(wxMouseEvent& event) {}
    void OnMouseLeftWindow(wxMouseEvent& event);
    void OnMouseWheelMoved(wxMouseEvent& event) {}
    void EndDrag();
    // The size of the window the pictures are drawn in: the full view while there is one.
    void UpdateViewSize();

    MyCameraSource m_source;
    const NDIlib_runtime* m_pNDILib = nullptr;
    VISCASender m_sender;
    MyCameraInfo* m_pCameraInfo = nullptr;
    MyFullImagePanel* m_pFullPanel = nullptr;
    CNDIRcvThread* m_pThread = nullptr;
    video::PictureExchange m_pictures;
    video::PictureRect m_picture;
    video::PtzPad m_pad;
    video::KeyDrive m_keys;
    bool m_bActive = false;
    bool m_bMouseInside = false;
    bool m_bPtzOverNdi = false; // the way the last drive went
};
