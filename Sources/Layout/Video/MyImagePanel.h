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

#include "PictureFeed.h"

#include <wx/panel.h>

class MyFullImagePanel;
class wxThreadEvent;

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
    bool StartRecvThread() { return m_feed.StartRecvThread(this); }
    // Asks the receive thread to end, without waiting (several tiles stop at once).
    void RequestStop() { m_feed.RequestStop(); }
    // Ends the receive thread and waits until it has (at most about 0.1 s).
    void StopReceiveThread() { m_feed.StopReceiveThread(); }
    // Unloads the camera.
    void Stop();
    // Recomputes the picture rectangle and the on-screen control.
    void UpdateSizeInfo();

    // Creates the full view of this tile on PARENT; null when one exists.
    MyFullImagePanel* Connect(wxWindow* parent);
    // Destroys the full view, if any.
    void DisConnect();
    MyFullImagePanel* GetFullPanel() const { return m_pFullPanel; }

    // The camera's pictures and steering, which the full view shares.
    PictureFeed& GetFeed() { return m_feed; }
    void SetNDILib(const NDIlib_runtime* ndi) { m_feed.SetNDILib(ndi); }
    void SetVISCASender(const VISCASender& sender) { m_feed.SetVISCASender(sender); }
    // The record of the camera in the control panel (its drive speeds), or null.
    void SetCameraInfo(MyCameraInfo* info) { m_feed.SetCameraInfo(info); }
    MyCameraInfo* GetCameraInfo() const { return m_feed.GetCameraInfo(); }
    void SetActive(bool active);
    bool IsActive() const { return m_bActive; }

    bool IsLoaded() const { return m_feed.IsLoaded(); }
    bool IsNDI() const { return m_feed.IsNDI(); }
    const MyCameraSource& GetSource() const { return m_feed.GetSource(); }
    CNDIRcvThread* GetReceiveThread() const { return m_feed.GetReceiveThread(); }
    video::PictureExchange& GetPictures() { return m_feed.GetPictures(); }
    const video::PictureRect& GetPictureRect() const { return m_picture; }
    const video::PtzPad& GetPad() const { return m_pad; }
    // A still of what the tile shows now (invalid before the first picture).
    wxBitmap GetSnapshot() const;

    // Steering and tile requests: the feed's (see PictureFeed.h).
    bool SendPtz(const video::PtzRequest& r, bool viscaFallback) { return m_feed.SendPtz(r, viscaFallback); }
    bool SendVISCA(VISCA_COMMAND_TYPE command, int speed, int panSpeed, int tiltSpeed)
    {
        return m_feed.SendVISCA(command, speed, panSpeed, tiltSpeed);
    }
    void QueueRequest(wxEventType type) const { m_feed.QueueRequest(type); }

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

    PictureFeed m_feed;
    MyFullImagePanel* m_pFullPanel = nullptr;
    video::PictureRect m_picture;
    video::PtzPad m_pad;
    video::KeyDrive m_keys;
    bool m_bActive = false;
    bool m_bMouseInside = false;
};
