/*
 * Puts a window around a SliderModel. Mouse, key and size events go to the model, which holds the
 * value, the knob's place and the drag state and decides what is to be reported. A report it hands
 * back goes through Report and QueuePosition to the parent as a queued event, and Refresh has the
 * new state painted from the model's geometry. The model starts with a size of 0 by 0, so Init
 * must give it the client size before the constructor's first SetPosition.
 */
#include "MySlider.h"

#include "MyEvents.h"
#include "PanelLook.h"

#include <wx/dcbuffer.h>
#include <wx/graphics.h>

#include <map>

namespace {

const wxColour kDisabledColour(192, 192, 192);
// The knob: a disc of this radius ringed in white, two pixels wide.
constexpr int kKnobRadius = 6;
constexpr int kKnobPen = 2;
// The square the knob's picture covers, its centre at the middle.
constexpr int kKnobPicture = 2 * (kKnobRadius + kKnobPen);

void DrawKnob(wxDC& dc, const wxColour& colour, int x, int y)
{
    dc.SetBrush(wxBrush(colour));
    dc.SetPen(wxPen(*wxWHITE, kKnobPen));
    dc.DrawCircle(x, y, kKnobRadius);
}

// The knob of COLOUR drawn once, antialiased, on a clear square: a page
// draws dozens of knobs at each showing, and laying out and filling the
// ring's curves took each slider five to ten times what a label takes.
const wxGraphicsBitmap& KnobPicture(const wxColour& colour)
{
    // One picture per colour, shared by the sliders for the life of the process. References into a
    // std::map stay valid when further colours are added, so returning one is fine.
    static std::map<wxUint32, wxGraphicsBitmap> pictures;
    wxGraphicsBitmap& picture = pictures[colour.GetRGBA()];
    // The lookup above inserts a null bitmap for a new colour, which makes this the test for first
    // use.
    if (picture.IsNull())
        picture = ClearPicture(wxSize(kKnobPicture, kKnobPicture),
                               [&](wxDC& dc) { DrawKnob(dc, colour, kKnobPicture / 2, kKnobPicture / 2); });
    return picture;
}

} // namespace

MySlider::MySlider(wxWindow* parent, wxWindowID id, int value, int minValue, int maxValue, const wxPoint& pos,
                   const wxSize& size, const wxColour& knobColour, const wxColour& backgroundColour,
                   const wxString& label, long style, const wxValidator& validator, const wxString& name)
    : m_pParent(parent), m_strLabel(label), m_knobColour(knobColour), m_model(value, minValue, maxValue, 0, 0)
{
    // wxAutoBufferedPaintDC in OnPaint requires this style; DrawOn clears the whole background
    // itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // A border the caller asked for is kept; without one the platform's default border is ruled
    // out.
    if (!(style & wxBORDER_MASK))
        style |= wxBORDER_NONE;
    Create(parent, id, pos, size, style, validator, name);
    SetInitialSize(size);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Destroy(); });
    SetBackgroundColour(backgroundColour);
    Init();
    Bind(wxEVT_SIZE, &MySlider::OnSize, this);
    Bind(wxEVT_PAINT, &MySlider::OnPaint, this);
    Bind(wxEVT_MOTION, &MySlider::OnMouseMove, this);
    Bind(wxEVT_LEFT_DOWN, &MySlider::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &MySlider::OnLeftUp, this);
    Bind(wxEVT_RIGHT_DOWN, &MySlider::OnRightDown, this);
    Bind(wxEVT_LEAVE_WINDOW, &MySlider::OnLeaveWindow, this);
    Bind(wxEVT_MOUSEWHEEL, &MySlider::OnMouseWheel, this);
    // The char hook comes before ordinary key handling, so the arrows reach the slider before they
    // can serve as navigation keys.
    Bind(wxEVT_CHAR_HOOK, &MySlider::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &MySlider::OnKeyUp, this);
    // The first position event: the owner learns the initial value.
    SetPosition(m_model.Value(), wxString());
}

void MySlider::Init()
{
    const wxSize client = GetClientSize();
    m_model.Resize(client.x, client.y);
    m_bEnabled = true;
    Show(true);
}

bool MySlider::SetPosition(int value, const wxString& text)
{
    // A refused value leaves the model as it was, so there is nothing to repaint or send.
    const std::optional<SlideReport> report = m_model.SetPosition(value, SlideCause::Moved);
    if (!report)
        return false;
    Refresh();
    QueuePosition(report->value, text);
    return true;
}

void MySlider::SetMax(int maximum)
{
    m_model.SetMax(maximum);
    Refresh();
}

bool MySlider::Enable(bool enable)
{
    MyDrawnControl::Enable(enable);
    m_bEnabled = enable;
    Refresh();
    return true;
}

void MySlider::QueuePosition(int value, const wxString& text)
{
    // No event object: the slider may be gone by the time the event is handled.
    auto* event = new wxCommandEvent(wxEVT_COMMAND_MYSLIDE_POSITION, GetId());
    event->SetInt(value);
    event->SetString(text);
    // QueueEvent takes ownership of the event, so it is not deleted here. The parent handles it
    // later from the event loop, not during this call.
    m_pParent->GetEventHandler()->QueueEvent(event);
}

void MySlider::Report(const std::optional<SlideReport>& report)
{
    if (report)
        QueuePosition(report->value, wxString::FromAscii(SlideCauseText(report->cause)));
}

void MySlider::DrawOn(wxDC& dc)
{
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    const wxColour track = m_bEnabled ? m_trackColour : kDisabledColour;
    dc.SetBrush(wxBrush(track));
    dc.SetPen(wxPen(track, 1));
    dc.DrawRectangle(m_model.TrackX(), m_model.TrackY(), m_model.TrackWidth(), m_model.TrackHeight());
    const wxColour knob = m_bEnabled ? m_knobColour : kDisabledColour;
    // The picture is 16 pixels wide and is placed by its corner: a knob centred at x 50 is drawn
    // from x 42. A device without a graphics context gets the knob drawn directly.
    if (wxGraphicsContext* gc = dc.GetGraphicsContext())
        gc->DrawBitmap(KnobPicture(knob), m_model.KnobX() - kKnobPicture / 2, m_model.KnobY() - kKnobPicture / 2,
                       kKnobPicture, kKnobPicture);
    else
        DrawKnob(dc, knob, m_model.KnobX(), m_model.KnobY());
}

void MySlider::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    DrawOn(dc);
}

void MySlider::OnSize(wxSizeEvent& event)
{
    const wxSize client = GetClientSize();
    m_model.Resize(client.x, client.y);
    Refresh();
    event.Skip();
}

void MySlider::OnLeftDown(wxMouseEvent& event)
{
    // The result of Press is not needed: a press beside the knob moves nothing, but the slider
    // still takes the focus so that the arrow keys work.
    m_model.Press(event.GetX(), event.GetY());
    SetFocus();
}

void MySlider::OnMouseMove(wxMouseEvent& event)
{
    // Movement counts after a press that grabbed the knob; dragging in from elsewhere with a
    // button down does nothing.
    if (!event.Dragging() || !m_model.IsDragging())
        return;
    Report(m_model.Drag(event.GetX()));
    Refresh();
}

void MySlider::OnLeftUp(wxMouseEvent&)
{
    if (!m_model.IsDragging())
        return;
    Report(m_model.Release());
    Refresh();
}

void MySlider::OnLeaveWindow(wxMouseEvent&)
{
    // The mouse is not captured, so leaving the window ends a drag and the model settles the final
    // position.
    if (!m_model.IsDragging())
        return;
    Report(m_model.Leave());
    Refresh();
}

void MySlider::OnKeyDown(wxKeyEvent& event)
{
    int direction = 0;
    switch (event.GetKeyCode()) {
    case WXK_LEFT:
        direction = -1;
        break;
    case WXK_RIGHT:
        direction = 1;
        break;
    // Up and Down are consumed with direction 0, so they change no value and go no further.
    case WXK_UP:
    case WXK_DOWN:
        break;
    default:
        // Other keys must pass on, or the char hook would swallow them for the rest of the window.
        event.Skip();
        return;
    }
    Report(m_model.KeyStep(direction));
    Refresh();
}

void MySlider::OnKeyUp(wxKeyEvent&)
{
    // The release of any key is reported, whichever it was; a spring slider returns to its middle
    // here.
    Report(m_model.KeyReleased());
    Refresh();
}
