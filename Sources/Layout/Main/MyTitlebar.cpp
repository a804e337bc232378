/*
 * Draws a title bar inside the client area, moves the parent window when dragged, and reports its
 * buttons as events. The bar never minimizes, maximizes or closes the frame itself: it queues an
 * event to the parent, and SetFrameMaximized tells it the resulting state. That state selects the
 * middle button's drawing and blocks dragging while maximized. A drag runs from OnMouseDown
 * through OnMouseMoved to OnMouseReleased, or to OnCaptureLost if the system takes the mouse away.
 */
#include "MyTitlebar.h"

#include "MyEvents.h"
#include "MyIcons.h"
#include "MyLabel.h"

#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/utils.h>

namespace {

const wxColour kBackground(15, 15, 15);
// The window buttons' drawings are 36 x 26: a glyph in (190, 190, 190) on the bar's colour.
const wxSize kButtonSize(36, 26);
// The same colours as above in hexadecimal: be is 190 and 0f is 15. They name the colours to be
// replaced in the drawings, so kField has to stay equal to kBackground for a button at rest to
// blend into the bar.
const char* const kGlyph = "#bebebe";
const char* const kField = "#0f0f0f";

// Normal, hover and pressed (and disabled, as normal); the close button turns red under the mouse.
MyToolButton::Looks WindowButtonLooks(const char* hoverField, const char* pressedField)
{
    return {MyIcons::Colours{}, MyIcons::Colours{{kGlyph, "#ffffff"}, {kField, hoverField}},
            MyIcons::Colours{{kGlyph, "#ffffff"}, {kField, pressedField}}, MyIcons::Colours{}};
}

MyToolButton* NewWindowButton(wxWindow* parent, const char* drawing, const MyToolButton::Looks& looks,
                              const wxString& tip)
{
    auto* button = new MyToolButton(parent, drawing, kButtonSize, looks);
    button->SetBackgroundColour(kBackground);
    button->SetToolTip(tip);
    return button;
}

} // namespace

MyTitlebar::MyTitlebar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style, "MyToolbar"), m_pFrame(parent),
      m_pointer([] { return wxGetMousePosition(); })
{
    SetBackgroundColour(kBackground);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);

    m_pLogo = new wxStaticBitmap(this, wxID_ANY, MyIcons::Bundle("logo", wxSize(24, 24)));
    sizer->Add(m_pLogo, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);

    m_pTitle = new MyLabel(this, wxID_ANY, _("TAVLIN Manager"));
    m_pTitle->SetForegroundColour(wxColour(190, 190, 190));
    m_pTitle->SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Arial New"));
    sizer->Add(m_pTitle, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    // A stretching spacer: it takes the free width and so keeps the window buttons at the right
    // end.
    sizer->Add(0, 0, 1, wxALL, 2);

    const MyToolButton::Looks looks = WindowButtonLooks("#3c3c3c", "#5a5a5a");
    m_pMinimize = NewWindowButton(this, "window-minimize", looks, _("Minimize"));
    m_pMaximize = NewWindowButton(this, "window-maximize", looks, _("Maximize"));
    m_pClose = NewWindowButton(this, "window-close", WindowButtonLooks("#c42b1c", "#8f1f14"), _("Close"));
    sizer->Add(m_pMinimize, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    sizer->Add(2, 0, 0, wxALL, 0);
    sizer->Add(m_pMaximize, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    sizer->Add(2, 0, 0, wxALL, 0);
    sizer->Add(m_pClose, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    sizer->Add(4, 0, 0, wxALL, 0);
    SetSizer(sizer);
    SetSize(wxDLG_UNIT(this, wxSize(500, 50)));
    sizer->Fit(this);

    m_pMinimize->Bind(wxEVT_BUTTON, &MyTitlebar::OnMinimize, this);
    m_pMaximize->Bind(wxEVT_BUTTON, &MyTitlebar::OnMaximize, this);
    m_pClose->Bind(wxEVT_BUTTON, &MyTitlebar::OnClose, this);

    // The logo and the title are part of the bar: they drag and double-click alike.
    for (wxWindow* w : std::initializer_list<wxWindow*>{this, m_pLogo, m_pTitle}) {
        w->Bind(wxEVT_MOTION, &MyTitlebar::OnMouseMoved, this);
        w->Bind(wxEVT_LEFT_DOWN, &MyTitlebar::OnMouseDown, this);
        w->Bind(wxEVT_LEFT_UP, &MyTitlebar::OnMouseReleased, this);
        w->Bind(wxEVT_LEFT_DCLICK, &MyTitlebar::OnDoubleClick, this);
    }
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &MyTitlebar::OnCaptureLost, this);
    Bind(wxEVT_SIZE, &MyTitlebar::OnSize, this);
    Bind(wxEVT_PAINT, &MyTitlebar::OnPaint, this);
}

// Has to be called on each change of the frame's state, since the bar does not work it out from
// its own events. Otherwise the button would show the wrong drawing and dragging would be allowed
// or blocked wrongly.
void MyTitlebar::SetFrameMaximized(bool maximized)
{
    m_bFrameMaximized = maximized;
    ShowMaximizeImages();
}

void MyTitlebar::ShowMaximizeImages()
{
    m_pMaximize->SetDrawing(m_bFrameMaximized ? "window-restore" : "window-maximize");
    m_pMaximize->SetToolTip(m_bFrameMaximized ? _("Restore") : _("Maximize"));
}

// Queued rather than processed at once, so a handler that closes the frame does not destroy this
// bar while its button's handler is still running.
void MyTitlebar::QueueToFrame(wxEventType type)
{
    m_pFrame->GetEventHandler()->QueueEvent(new wxCommandEvent(type, 0));
}

void MyTitlebar::OnPaint(wxPaintEvent& event)
{
    // A paint handler must create a wxPaintDC even if it draws nothing, since that is what marks
    // the area as painted on some platforms.
    wxPaintDC dc(this);
    event.Skip();
}

void MyTitlebar::OnSize(wxSizeEvent& event)
{
    Layout();
    event.Skip();
}

void MyTitlebar::OnMinimize(wxCommandEvent& event)
{
    QueueToFrame(wxEVT_COMMAND_MY_MINIMIZE);
}

void MyTitlebar::OnMaximize(wxCommandEvent& event)
{
    QueueToFrame(wxEVT_COMMAND_MY_MAXIMIZE);
}

void MyTitlebar::OnClose(wxCommandEvent& event)
{
    QueueToFrame(wxEVT_COMMAND_MY_CLOSE);
}

void MyTitlebar::OnMouseDown(wxMouseEvent& event)
{
    // The start of the first step. Nothing is captured yet, so a plain click leaves the mouse
    // alone.
    m_mousePosition = m_pointer();
    m_bDragging = true;
    event.Skip();
}

void MyTitlebar::OnMouseMoved(wxMouseEvent& event)
{
    // LeftIsDown also catches a button released where the bar could not see it, so the frame does
    // not follow a pointer with no button held.
    if (!m_bDragging || !event.LeftIsDown() || m_bFrameMaximized) {
        event.Skip();
        return;
    }
    const wxPoint mouse = m_pointer();
    // The pointer is taken in screen coordinates, because the bar moves along with the frame and
    // positions relative to it would shift. With the frame at (100, 80), a pointer going from
    // (300, 90) to (310, 95) gives (110, 85). m_framePosition must hold the frame's position when
    // the drag starts.
    const wxPoint moved = m_framePosition + (mouse - m_mousePosition);
    // Only the position changes: the default width and height with wxSIZE_USE_EXISTING keep the
    // present size.
    m_pFrame->SetSize(moved.x, moved.y, wxDefaultCoord, wxDefaultCoord, wxSIZE_USE_EXISTING);
    m_framePosition = moved;
    m_mousePosition = mouse;
    // Captured at the first real step, so that motion keeps arriving when the pointer outruns the
    // bar. The bar takes the capture even if the drag began on the logo or title.
    if (!m_bCaptured && !HasCapture()) {
        CaptureMouse();
        m_bCaptured = true;
    }
}

void MyTitlebar::OnMouseReleased(wxMouseEvent& event)
{
    m_bDragging = false;
    if (m_bCaptured) {
        m_bCaptured = false;
        // ReleaseMouse may be called only by the window that holds the capture, so this is checked
        // again even though m_bCaptured was set.
        if (HasCapture())
            ReleaseMouse();
    }
    event.Skip();
}

// The capture is already gone here, so only the flags are reset and ReleaseMouse must not be
// called. wxWidgets expects a window that captures the mouse to handle this event.
void MyTitlebar::OnCaptureLost(wxMouseCaptureLostEvent& event)
{
    m_bDragging = false;
    m_bCaptured = false;
}

void MyTitlebar::OnDoubleClick(wxMouseEvent& event)
{
    // Ends any drag first, so that moving the mouse with the button still held does not shift the
    // frame while it changes state.
    m_bDragging = false;
    QueueToFrame(wxEVT_COMMAND_MY_MAXIMIZE);
    event.Skip();
}
