// The main frame's own title bar (the frame has no system one): the title and
// the minimise, maximise and close commands, queued to the frame.
#pragma once

#include <wx/panel.h>

class wxButton;

class MyTitlebar : public wxPanel {
public:
    MyTitlebar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

    // The frame's position as last known; the frame updates it after every move, resize and maximise.
    void SetFramePosition(const wxPoint& pos) { m_framePosition = pos; }
    wxPoint GetFramePosition() const { return m_framePosition; }

    wxButton* m_pMinimize = nullptr;
    wxButton* m_pMaximize = nullptr;
    wxButton* m_pClose = nullptr;

private:
    void QueueToFrame(wxEventType type);

    wxWindow* m_pFrame;
    wxPoint m_framePosition;
};
