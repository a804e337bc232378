/*
 * Draws a flat button and turns mouse and key input into a selection state and a wxEVT_BUTTON for
 * the owner. The handlers change flags, colours or pictures and ask for a repaint; the drawing
 * itself waits for OnPaint, which goes through DrawOn. With the mouse, selection happens at the
 * press (Press) and the event at the release (Click); a key does both at once. Group members are
 * held as weak references, so a destroyed button reads as null and is skipped.
 */
#include "MyButton.h"

#include "WidgetLogic.h"

#include <wx/dcbuffer.h>

#include <algorithm>

MyButton::MyButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos, const wxSize& size,
                   long style, bool toggle, const wxColour& background, const wxColour& text,
                   const wxColour& selectedBackground, const wxValidator& validator, const wxString& name)
    : m_pParent(parent), m_bToggle(toggle), m_background(background), m_text(text),
      m_selectedBackground(selectedBackground)
{
    // wxAutoBufferedPaintDC in OnPaint requires this style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, pos, size, (style & ~wxBORDER_MASK) | wxNO_BORDER, validator, name);
    // The label comes before SetInitialSize, which fills any default dimension from DoGetBestSize,
    // and that measures the label.
    MyDrawnControl::SetLabel(label);
    SetInitialSize(size);
    Bind(wxEVT_ENTER_WINDOW, &MyButton::OnEnterWindow, this);
    Bind(wxEVT_LEAVE_WINDOW, &MyButton::OnLeaveWindow, this);
    Bind(wxEVT_LEFT_DOWN, &MyButton::OnMouseDown, this);
    Bind(wxEVT_LEFT_UP, &MyButton::OnMouseUp, this);
    Bind(wxEVT_KEY_DOWN, &MyButton::OnKeyDown, this);
    Bind(wxEVT_SIZE, &MyButton::OnSize, this);
    Bind(wxEVT_PAINT, &MyButton::OnPaint, this);
    ApplyLook(false);
}

void MyButton::SetGroup(MyButton* first, MyButton* second, MyButton* third, MyButton* fourth)
{
    for (MyButton* member : {first, second, third, fourth}) {
        if (!member || member == this)
            continue;
        // Entries of destroyed buttons read as null, so they never match a member, which is not
        // null here.
        const bool known = std::any_of(m_group.begin(), m_group.end(),
                                       [member](const wxWeakRef<MyButton>& m) { return m.get() == member; });
        if (!known)
            m_group.emplace_back(member);
    }
}

// Counts the living members other than this button: 3 for a group of four buttons.
int MyButton::GetGroupSize() const
{
    return static_cast<int>(
        std::count_if(m_group.begin(), m_group.end(), [](const wxWeakRef<MyButton>& m) { return m.get() != nullptr; }));
}

void MyButton::ApplyLook(bool selected)
{
    SetBackgroundColour(selected ? m_selectedBackground : m_background);
    SetForegroundColour(selected ? m_background : m_text);
}

void MyButton::Select()
{
    m_bSelected = true;
    ApplyLook(true);
    // The members' state is set directly and sends no event, so the owner hears only of the button
    // clicked.
    for (const wxWeakRef<MyButton>& member : m_group) {
        if (!member)
            continue;
        member->m_bSelected = false;
        member->ApplyLook(false);
        member->Refresh();
    }
    Refresh();
}

void MyButton::Unselect()
{
    m_bSelected = false;
    ApplyLook(false);
    Refresh();
}

// The group is left alone: its other members keep their state.
void MyButton::SetToggle()
{
    m_bSelected = !m_bSelected;
    ApplyLook(m_bSelected);
    Refresh();
}

void MyButton::SetPicture(const wxBitmap& picture)
{
    m_picture = picture;
    Refresh();
}

void MyButton::SetLabel(const wxString& label)
{
    MyDrawnControl::SetLabel(label);
    Refresh();
}

wxSize MyButton::DoGetBestSize() const
{
    const wxSize text = GetTextExtent(GetLabelText());
    // A text of 50 x 15 gives 66 x 23; one of 10 x 10 is raised to the least size, 40 x 20.
    return wxSize(std::max(text.x + 16, 40), std::max(text.y + 8, 20));
}

void MyButton::Press()
{
    if (PressSelects(m_bSelected, GetGroupSize()))
        Select();
    Refresh();
}

void MyButton::Click()
{
    wxCommandEvent event(wxEVT_BUTTON, GetId());
    event.SetEventObject(this);
    HandleWindowEvent(event);
}

void MyButton::OnEnterWindow(wxMouseEvent& event)
{
    m_bHovered = true;
    Refresh();
    event.Skip();
}

void MyButton::OnLeaveWindow(wxMouseEvent& event)
{
    m_bHovered = false;
    Refresh();
    event.Skip();
}

void MyButton::OnMouseDown(wxMouseEvent& event)
{
    m_bPressed = true;
    Press();
    // Skipped so that the default handling of a press can give the button the focus.
    event.Skip();
}

void MyButton::OnMouseUp(wxMouseEvent& event)
{
    event.Skip();
    // The flag is copied and cleared before Click, after which the button may be gone. A release
    // outside sends no event, though a selection made by the press stays.
    const bool pressed = m_bPressed;
    m_bPressed = false;
    // A click is a press and a release on the button; the owner may destroy it
    // in its handler, so nothing follows.
    if (pressed && GetClientRect().Contains(event.GetPosition()))
        Click();
}

void MyButton::OnKeyDown(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_SPACE:
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        Press();
        Click();
        break;
    default:
        event.Skip();
    }
}

void MyButton::OnSize(wxSizeEvent& event)
{
    // Painted with the next paint of the window, not at once: a layout
    // resizes hundreds of buttons.
    Refresh();
    event.Skip();
}

void MyButton::DrawOn(wxDC& dc)
{
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    if (GetLabel().empty()) {
        // The background alone, or the key's picture on it.
        if (m_keyPicture.IsOk()) {
            // The logical size is in the units of the client area, so the centring holds at any
            // scale: a 24 x 24 picture in 60 x 40 goes to (18, 8).
            const wxBitmap bitmap = m_keyPicture.GetBitmapFor(this);
            const wxSize client = GetClientSize();
            const wxSize size = bitmap.GetLogicalSize();
            dc.DrawBitmap(bitmap, (client.x - size.x) / 2, (client.y - size.y) / 2, true);
        }
        return;
    }
    const wxSize client = GetClientSize();
    dc.SetPen(m_bHovered ? *wxWHITE_PEN : *wxTRANSPARENT_PEN);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(0, 0, client.x, client.y);
    // In a client area of 100 x 30 the picture's corner is at (75, 10). The text follows, so it
    // lies over the picture.
    if (m_picture.IsOk())
        dc.DrawBitmap(m_picture, client.x - 25, client.y / 2 - 5, false);
    dc.SetTextForeground(GetForegroundColour());
    DrawLine(dc, GetLabelText(), wxRect(client), wxALIGN_CENTRE_HORIZONTAL);
}

void MyButton::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    DrawOn(dc);
}

void MyButton::SetKeyPicture(const wxBitmapBundle& picture)
{
    m_keyPicture = picture;
    Refresh();
}
