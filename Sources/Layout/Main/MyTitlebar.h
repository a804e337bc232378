// The main frame's own title bar (the frame has no system one): the brand
// logo, the title, and the minimise, maximise or restore, and close buttons,
// whose commands are queued to the frame. Dragging the bar moves the frame
// (not while it is maximised); a double-click maximises or restores it.
#pragma once

#include "MyToolButton.h"

#include <wx/panel.h>

#include <functional>

class wxStaticBitmap;
class MyLabel;

class MyTitlebar : public wxPanel {
public:
    MyTitlebar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

    // The frame's position as last known; the frame updates it after every move, resize and maximise.
    void SetFramePosition(const wxPoint& pos) { m_framePosition = pos; }
    wxPoint GetFramePosition() const { return m_framePosition; }
    // Whether the frame counts as maximised: it is not dragged then, and the
    // maximise button shows the restore image.
    void SetFrameMaximized(bool maximized);
    bool IsFrameMaximized() const { return m_bFrameMaximized; }
    bool IsDragging() const { return m_bDragging; }

    // Where the mouse pointer is on the screen (wxGetMousePosition); tests replace it.
    void SetPointerSource(std::function<wxPoint()> pointer) { m_pointer = std::move(pointer); }

    virtual void OnPaint(wxPaintEvent& event);
    virtual void OnSize(wxSizeEvent& event);
    virtual void OnMinimize(wxCommandEvent& event);
    virtual void OnMaximize(wxCommandEvent& event);
    virtual void OnClose(wxCommandEvent& event);
    virtual void OnMouseMoved(wxMouseEvent& event);
    virtual void OnMouseDown(wxMouseEvent& event);
    virtual void OnMouseReleased(wxMouseEvent& event);
    virtual void OnDoubleClick(wxMouseEvent& event);

    wxStaticBitmap* m_pLogo = nullptr;
    MyLabel* m_pTitle = nullptr;
    MyToolButton* m_pMinimize = nullptr;
    MyToolButton* m_pMaximize = nullptr;
    MyToolButton* m_pClose = nullptr;

private:
    void QueueToFrame(wxEventType type);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    // The maximise button's images: maximise, or restore while the frame is maximised.
    void ShowMaximizeImages();

    wxWindow* m_pFrame;
    wxPoint m_framePosition;
    wxPoint m_mousePosition;
    bool m_bDragging = false;
    bool m_bCaptured = false;
    bool m_bFrameMaximized = false;
    std::function<wxPoint()> m_pointer;
};
