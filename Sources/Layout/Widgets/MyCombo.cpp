/*
 * Shows one chosen text in a box drawn by the control and lets the operator change it by keys or
 * from a popup list. The choices, the selected index and the text live in MyCombo; MyComboList
 * reads its rows from there and hands a picked row back through Choose. Choose is the one path
 * that sends wxEVT_COMBOBOX, while SetValue and SetSelection change the state silently. The popup
 * is made at the first opening, then kept and refilled at each later one. Since a handler of the
 * event may destroy the box, nothing may touch it after Choose.
 */
#include "MyCombo.h"

#include <wx/dcbuffer.h>
#include <wx/display.h>
#include <wx/popupwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/vlbox.h>

#include <algorithm>

// The list of choices under an open box: one row a choice, the chosen one
// marked; a click or Enter chooses, Escape or a click elsewhere closes it.
class MyComboList : public wxVListBox {
public:
    MyComboList(wxWindow* parent, MyCombo& combo)
        : wxVListBox(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE), m_combo(combo)
    {
        SetFont(combo.GetFont());
        SetBackgroundColour(combo.GetBackgroundColour());
        SetForegroundColour(combo.GetForegroundColour());
        Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
            // Below the last row the hit test gives wxNOT_FOUND, and the list stays open.
            const int row = VirtualHitTest(event.GetPosition().y);
            if (row != wxNOT_FOUND)
                Take(row);
        });
        Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
            switch (event.GetKeyCode()) {
            case WXK_RETURN:
            case WXK_NUMPAD_ENTER:
            case WXK_SPACE:
                // With no row selected this is wxNOT_FOUND, and Take merely closes the list.
                Take(GetSelection());
                break;
            case WXK_ESCAPE:
                m_combo.Dismiss();
                break;
            default:
                event.Skip();
            }
        });
    }

    // Popup computes the list's height from this and OnMeasureItem returns it, so the two agree.
    int RowHeight() const { return GetCharHeight() + FromDIP(6); }

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override
    {
        dc.SetFont(GetFont());
        dc.SetTextForeground(IsSelected(n) ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT)
                                           : GetForegroundColour());
        dc.DrawLabel(m_combo.GetString(static_cast<unsigned>(n)), rect.Deflate(FromDIP(4), 0),
                     wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
    }
    wxCoord OnMeasureItem(size_t) const override { return RowHeight(); }

private:
    void Take(int row)
    {
        // The reference is copied to a local because Choose may destroy the box, and this list
        // with it. The list closes first, so the owner's handler runs with no popup open.
        MyCombo& combo = m_combo;
        combo.Dismiss();
        if (row != wxNOT_FOUND)
            combo.Choose(row); // may destroy the box's window: nothing follows
    }

    MyCombo& m_combo;
};

MyCombo::MyCombo(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos, const wxSize& size,
                 const wxArrayString& choices, long style, const wxValidator& validator, const wxString& name)
    : m_choices(choices)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, pos, size, (style & ~wxBORDER_MASK) | wxBORDER_NONE, validator, name);
    // Looks the text up in m_choices, already filled by the initialiser; it must also precede
    // SetInitialSize, which measures the text.
    SetValue(value);
    SetInitialSize(size);
    Bind(wxEVT_PAINT, &MyCombo::OnPaint, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        Refresh(); // with the next paint: a layout resizes many boxes at once
        event.Skip();
    });
    Bind(wxEVT_LEFT_DOWN, &MyCombo::OnLeftDown, this);
    // The second press of a quick pair arrives as a double click; unbound, it would not toggle the
    // list.
    Bind(wxEVT_LEFT_DCLICK, &MyCombo::OnLeftDown, this);
    Bind(wxEVT_KEY_DOWN, &MyCombo::OnKeyDown, this);
    Bind(wxEVT_MOUSEWHEEL, [](wxMouseEvent&) {}); // consumed: nothing happens
    const auto focusMark = [this](wxFocusEvent& event) {
        Refresh(); // the focus mark
        event.Skip();
    };
    Bind(wxEVT_SET_FOCUS, focusMark);
    Bind(wxEVT_KILL_FOCUS, focusMark);
}

MyCombo::~MyCombo()
{
    if (m_pPopup)
        m_pPopup->Destroy();
}

int MyCombo::FindString(const wxString& s, bool caseSensitive) const
{
    return m_choices.Index(s, caseSensitive);
}

void MyCombo::Clear()
{
    // Closed before the choices go, since an open list draws its rows from them.
    Dismiss();
    m_choices.clear();
    m_selection = wxNOT_FOUND;
    m_value.clear();
    m_widestChoice = wxDefaultSize;
    InvalidateBestSize();
    Refresh();
}

void MyCombo::Append(const wxString& choice)
{
    m_choices.Add(choice);
    // wxDefaultSize marks the measure as stale. The selection is not looked up again, even if the
    // new choice equals the text shown.
    m_widestChoice = wxDefaultSize;
    InvalidateBestSize();
}

void MyCombo::SetValue(const wxString& text)
{
    // The case must match here, unlike FindString's default; of equal choices the first is taken.
    // The index is compared as well as the text, since the same text may have become a choice
    // since.
    const int n = m_choices.Index(text, true);
    if (text == m_value && n == m_selection)
        return;
    m_value = text;
    m_selection = n;
    Refresh();
}

void MyCombo::SetSelection(int n)
{
    if (n < 0 || n >= static_cast<int>(m_choices.size()))
        n = wxNOT_FOUND;
    const wxString text = n == wxNOT_FOUND ? wxString() : m_choices[n];
    if (n == m_selection && text == m_value)
        return;
    m_selection = n;
    m_value = text;
    Refresh();
}

// Any case matches, but the text shown is then the choice's own spelling. Without a match nothing
// changes.
bool MyCombo::SetStringSelection(const wxString& s)
{
    const int n = FindString(s);
    if (n == wxNOT_FOUND)
        return false;
    SetSelection(n);
    return true;
}

void MyCombo::Choose(int n)
{
    // The state is set before the event, so a handler reading the box finds the new choice.
    // Picking the current choice again in the list still sends the event.
    SetSelection(n);
    wxCommandEvent event(wxEVT_COMBOBOX, GetId());
    event.SetEventObject(this);
    event.SetInt(m_selection);
    event.SetString(m_value);
    ProcessWindowEvent(event);
}

void MyCombo::Popup()
{
    if (m_choices.empty() || !IsEnabled())
        return;
    if (!m_pPopup) {
        m_pPopup = new wxPopupTransientWindow(this, wxBORDER_NONE);
        m_pList = new MyComboList(m_pPopup, *this);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_pList, 1, wxEXPAND);
        m_pPopup->SetSizer(sizer);
    }
    // Set at each opening, as choices may have been added or cleared since the last.
    m_pList->SetItemCount(m_choices.size());
    m_pList->SetSelection(m_selection);
    // As wide as the box or its widest choice, as high as its rows, within the display.
    int widest = 0;
    for (const wxString& choice : m_choices)
        widest = std::max(widest, m_pList->GetTextExtent(choice).x);
    const int shownOn = wxDisplay::GetFromWindow(this);
    const wxRect display = wxDisplay(shownOn == wxNOT_FOUND ? 0u : static_cast<unsigned>(shownOn)).GetClientArea();
    // The metric can be -1 where the platform has none, hence the floor of 0 below.
    const int bar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_pList);
    const int rows = static_cast<int>(m_choices.size()) * m_pList->RowHeight() + 2;
    // With rows of 20 and a display 1000 high, 10 choices take 202 pixels; 40 would take 802, are
    // cut to 500 and scroll. The 2 is for the border.
    const wxSize size(std::max(GetSize().x, widest + 2 * FromDIP(4) + std::max(bar, 0) + 2),
                      std::min(rows, std::max(m_pList->RowHeight() * 3, display.height / 2)));
    m_pPopup->SetClientSize(size);
    m_pPopup->Layout();
    // The width given is 0 so that the popup lines up with the box's left edge; the height puts it
    // below the box, or above when there is no room.
    m_pPopup->Position(ClientToScreen(wxPoint(0, 0)), wxSize(0, GetSize().y));
    if (m_selection != wxNOT_FOUND)
        m_pList->ScrollToRow(m_selection);
    // The list gets the focus, so the keys go to its own handler while it is open.
    m_pPopup->Popup(m_pList);
}

void MyCombo::Dismiss()
{
    if (m_pPopup && m_pPopup->IsShown())
        m_pPopup->Dismiss();
}

wxWindow* MyCombo::GetPopupList() const
{
    return m_pPopup && m_pPopup->IsShown() ? m_pList : nullptr;
}

void MyCombo::OnLeftDown(wxMouseEvent&)
{
    SetFocus();
    if (GetPopupList())
        Dismiss();
    else
        Popup();
}

void MyCombo::OnKeyDown(wxKeyEvent& event)
{
    // This is -1 without choices; the test at the end then keeps Home from choosing row 0.
    const int last = static_cast<int>(m_choices.size()) - 1;
    int n = m_selection;
    switch (event.GetKeyCode()) {
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        if (event.AltDown())
            return Popup();
        // From no selection (-1) this gives 0, the first choice; on the last one it stays, and no
        // event is sent.
        n = std::min(n + 1, last);
        break;
    case WXK_UP:
    case WXK_NUMPAD_UP:
        n = n == wxNOT_FOUND ? last : std::max(n - 1, 0);
        break;
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
        n = 0;
        break;
    case WXK_END:
    case WXK_NUMPAD_END:
        n = last;
        break;
    case WXK_SPACE:
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        return Popup();
    default:
        event.Skip();
        return;
    }
    if (last >= 0 && n != m_selection)
        Choose(n);
}

wxSize MyCombo::Padding() const
{
    return FromDIP(wxSize(6, 4));
}

int MyCombo::ArrowWidth() const
{
    return FromDIP(18);
}

wxSize MyCombo::DoGetSizeFromTextSize(int xlen, int ylen) const
{
    // Unscaled, a text of 80 x 15 gives 110 x 23: 12 for the padding, 18 for the arrow, 8 in
    // height. A YLEN of -1 falls back to the character height.
    const wxSize padding = Padding();
    return wxSize(std::max(xlen, 0) + 2 * padding.x + ArrowWidth(), std::max(ylen, GetCharHeight()) + 2 * padding.y);
}

wxSize MyCombo::GetWidestChoiceExtent() const
{
    const wxFont font = GetFont();
    // An empty list measures (0, 0), which differs from the stale mark, so that answer is kept
    // too.
    if (m_widestChoice == wxDefaultSize || !font.IsSameAs(m_widestFont)) {
        wxSize widest(0, 0);
        for (const wxString& choice : m_choices) {
            const wxSize extent = GetTextExtent(choice);
            widest.Set(std::max(widest.x, extent.x), std::max(widest.y, extent.y));
        }
        m_widestChoice = widest;
        m_widestFont = font;
    }
    return m_widestChoice;
}

wxSize MyCombo::DoGetBestSize() const
{
    // The text shown is measured as well, as it may be none of the choices.
    return DoGetSizeFromTextSize(std::max(GetTextExtent(m_value).x, GetWidestChoiceExtent().x));
}

void MyCombo::DoEnable(bool enable)
{
    MyDrawnControl::DoEnable(enable);
    if (!enable)
        Dismiss();
    Refresh(); // its text and arrow change colour
}

void MyCombo::DrawOn(wxDC& dc)
{
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    const wxSize client = GetClientSize();
    const wxSize padding = Padding();
    // Disabled, the text and arrow fade half-way to the background: still legible.
    const wxColour fore = GetForegroundColour(), back = GetBackgroundColour();
    const wxColour ink = IsEnabled() ? fore
                                     : wxColour((fore.Red() + back.Red()) / 2, (fore.Green() + back.Green()) / 2,
                                                (fore.Blue() + back.Blue()) / 2);
    // The drop arrow, centred in its place at the right end.
    const int arrow = ArrowWidth();
    const int half = FromDIP(4);
    // Unscaled, a client area of 100 x 24 centres the arrow at (90, 12), with corners (86, 10),
    // (94, 10) and (90, 15).
    const wxPoint centre(client.x - arrow / 2 - 1, client.y / 2);
    const wxPoint points[] = {{centre.x - half, centre.y - half / 2},
                              {centre.x + half, centre.y - half / 2},
                              {centre.x, centre.y + half / 2 + 1}};
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ink));
    dc.DrawPolygon(3, points);
    if (HasFocus()) {
        dc.SetPen(wxPen(ink, 1, wxPENSTYLE_DOT));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(1, 1, client.x - 2, client.y - 2);
    }
    if (m_value.empty())
        return;
    dc.SetTextForeground(ink);
    // The text's room ends before the arrow: 70 wide from x = 6 in a box of 100. A very narrow box
    // gives 0, not a negative width.
    const wxRect text(padding.x, 0, std::max(0, client.x - 2 * padding.x - arrow), client.y);
    DrawLine(dc, m_value, text, HasFlag(wxALIGN_CENTRE_HORIZONTAL) ? wxALIGN_CENTRE_HORIZONTAL : wxALIGN_LEFT);
}

void MyCombo::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    DrawOn(dc);
}
