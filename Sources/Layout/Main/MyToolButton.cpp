/*
 * Paints a flat button by hand and turns mouse and key input into command events. Both
 * constructors end in SetUp, which takes the first size and binds the handlers. The mouse handlers
 * keep the hover and press flags and ask for a repaint; DrawOn then derives the look from the
 * flags, the toggle value and the enabled state, and fetches the image for it. A mouse release and
 * the keys meet in Click, which sends the event.
 */
#include "MyToolButton.h"

#include <wx/dcbuffer.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/tglbtn.h>

#include <algorithm>

namespace {

const wxColour kLabel(245, 245, 245);
const wxColour kLabelDisabled(172, 172, 172);
// The toolbar's drawings are 16 x 16, in (240, 240, 240); the other looks swap that colour.
const wxSize kImageSize(16, 16);
const char* const kInk = "#f0f0f0";
// One entry per look, in the order of the Look enum. The first is empty, so the normal look keeps
// the drawing's own colours.
const MyToolButton::Looks kToolbarLooks = {
    MyIcons::Colours{}, {{kInk, "#ffd84a"}}, {{kInk, "#1e1e1e"}}, {{kInk, "#a6a6a6"}}};
// Between the image and the label, and above and below the two (as the
// toolkit's flat buttons of the bar had it; nothing left and right).
constexpr int kGap = 2;
constexpr int kPadY = 3;

} // namespace

MyToolButton::MyToolButton(wxWindow* parent, const wxString& label, const char* drawing, bool toggle)
    : m_drawing(drawing), m_imageSize(kImageSize), m_looks(kToolbarLooks), m_bToggle(toggle)
{
    // wxAutoBufferedPaintDC in the paint handler requires this style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER, wxDefaultValidator,
           toggle ? "toggle" : "button");
    // One font for every label.
    SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    SetForegroundColour(kLabel);
    // Calls the base directly, as nothing has been measured or shown yet. Font and label must both
    // be set before SetUp, which measures them.
    MyDrawnControl::SetLabel(label);
    SetUp();
}

MyToolButton::MyToolButton(wxWindow* parent, const char* drawing, const wxSize& imageSize, const Looks& looks)
    : m_drawing(drawing), m_imageSize(imageSize), m_looks(looks), m_bToggle(false)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER, wxDefaultValidator, "button");
    SetUp();
}

void MyToolButton::SetUp()
{
    // Takes the size from DoGetBestSize, so image size, label and font must be final here.
    SetInitialSize();

    Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent& event) {
        m_bHovered = true;
        Refresh();
        event.Skip();
    });
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
        m_bHovered = false;
        Refresh();
        event.Skip();
    });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        m_bPressed = true;
        Refresh();
        event.Skip();
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        event.Skip();
        // The flag is copied and cleared before Click, so one press counts for one release at
        // most.
        const bool pressed = m_bPressed;
        m_bPressed = false;
        Refresh();
        // A press and a release on the button; the owner's handler may
        // destroy it, so nothing follows.
        if (pressed && GetClientRect().Contains(event.GetPosition()))
            Click();
    });
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        switch (event.GetKeyCode()) {
        case WXK_SPACE:
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
            Click();
            break;
        default:
            event.Skip();
        }
    });
    // DrawOn shows the focus rectangle by HasFocus, hence a repaint on gaining and on losing the
    // focus.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        Refresh();
        event.Skip();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        Refresh();
        event.Skip();
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        Refresh();
        event.Skip();
    });
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        DrawOn(dc);
    });
}

// Keeps the pointer, not a copy: Image reads it whenever a look is first needed, so the string
// must live that long, as a literal does. Emptying the images makes each look be drawn anew.
void MyToolButton::SetDrawing(const char* drawing)
{
    m_drawing = drawing;
    for (wxBitmapBundle& image : m_images)
        image = wxBitmapBundle();
    Refresh();
}

// Sends no event, unlike a click. A plain button ignores it, which keeps its value false.
void MyToolButton::SetValue(bool value)
{
    if (!m_bToggle || value == m_bValue)
        return;
    m_bValue = value;
    Refresh();
}

bool MyToolButton::Enable(bool enable)
{
    const bool changed = MyDrawnControl::Enable(enable);
    // Forgets a press under way, so a release after enabling again is not taken for a click.
    if (!enable)
        m_bPressed = false;
    SetForegroundColour(enable ? kLabel : kLabelDisabled);
    Refresh();
    return changed;
}

void MyToolButton::SetLabel(const wxString& label)
{
    MyDrawnControl::SetLabel(label);
    // wxWidgets caches the best size; without this a sizer would go on using the old label's
    // width.
    InvalidateBestSize();
    Refresh();
}

MyToolButton::Look MyToolButton::CurrentLook() const
{
    if (!IsEnabled())
        return DISABLED;
    // A press shows only while the pointer is on the button; sliding off returns it to normal. A
    // toggle that is in stays pressed wherever the pointer is.
    if ((m_bPressed && m_bHovered) || m_bValue)
        return PRESSED;
    return m_bHovered ? HOVER : NORMAL;
}

const wxBitmapBundle& MyToolButton::Image(Look look)
{
    wxBitmapBundle& image = m_images[look];
    if (!image.IsOk())
        image = MyIcons::Bundle(m_drawing, m_imageSize, m_looks[look]);
    return image;
}

wxSize MyToolButton::DoGetBestSize() const
{
    const wxSize image = FromDIP(m_imageSize);
    if (GetLabel().empty())
        return image;
    const wxSize text = GetTextExtent(GetLabelText());
    // With a 40 x 15 text at 100% scale: 16 + 2 + 40 = 58 wide and max(16, 15) + 2 * 3 = 22 high.
    return wxSize(image.x + FromDIP(kGap) + text.x, std::max(image.y, text.y) + 2 * kPadY);
}

void MyToolButton::Click()
{
    if (m_bToggle) {
        // The value flips before the event goes out, so a handler that calls GetValue sees the new
        // one.
        m_bValue = !m_bValue;
        Refresh();
        wxCommandEvent event(wxEVT_TOGGLEBUTTON, GetId());
        event.SetEventObject(this);
        event.SetInt(m_bValue);
        HandleWindowEvent(event);
        return;
    }
    wxCommandEvent event(wxEVT_BUTTON, GetId());
    event.SetEventObject(this);
    HandleWindowEvent(event);
}

void MyToolButton::DrawOn(wxDC& dc)
{
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    const wxSize client = GetClientSize();
    const wxBitmap image = Image(CurrentLook()).GetBitmapFor(this);
    // Without a usable bitmap the image's room is still kept, so the label stays in place.
    const wxSize imageSize = image.IsOk() ? image.GetLogicalSize() : FromDIP(m_imageSize);
    if (GetLabel().empty()) {
        if (image.IsOk())
            dc.DrawBitmap(image, (client.x - imageSize.x) / 2, (client.y - imageSize.y) / 2, true);
        return;
    }
    if (image.IsOk())
        dc.DrawBitmap(image, 0, (client.y - imageSize.y) / 2, true);
    const int textLeft = imageSize.x + FromDIP(kGap);
    dc.SetTextForeground(GetForegroundColour());
    // The width is held at 0 or more for a button narrower than its image and gap.
    DrawLine(dc, GetLabelText(), wxRect(textLeft, 0, std::max(0, client.x - textLeft), client.y), wxALIGN_LEFT);
    if (HasFocus())
        wxRendererNative::Get().DrawFocusRect(this, dc, wxRect(client).Deflate(1));
}
