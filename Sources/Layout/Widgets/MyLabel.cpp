#include "MyLabel.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/stattext.h>

MyLabel::MyLabel(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos, const wxSize& size,
                 long style)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, pos, size, style | wxBORDER_NONE, wxDefaultValidator, "staticText");
    wxControl::SetLabel(label);
    SetInitialSize(size);
    Bind(wxEVT_PAINT, &MyLabel::OnPaint, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        Refresh();
        event.Skip();
    });
}

void MyLabel::SetLabel(const wxString& label)
{
    if (label == GetLabel())
        return;
    wxControl::SetLabel(label);
    InvalidateBestSize();
    if (!HasFlag(wxST_NO_AUTORESIZE)) {
        // As the toolkit's label: as large as the text, at least the size it was given.
        SetMinSize(wxSize(-1, -1));
        SetInitialSize(GetMinSize());
    }
    Refresh();
}

void MyLabel::DoEnable(bool enable)
{
    MyDrawnControl::DoEnable(enable);
    Refresh(); // its text changes colour
}

wxSize MyLabel::DoGetBestSize() const
{
    const wxString text = GetLabelText();
    if (text.empty())
        return wxSize(0, GetCharHeight());
    wxClientDC dc(const_cast<MyLabel*>(this));
    dc.SetFont(GetFont());
    return dc.GetMultiLineTextExtent(text);
}

void MyLabel::DrawOn(wxDC& dc)
{
    // The parent's background, as under the toolkit's label, which has none.
    const wxWindow* under = UseBgCol() || !GetParent() ? static_cast<const wxWindow*>(this) : GetParent();
    dc.SetBackground(wxBrush(under->GetBackgroundColour()));
    dc.Clear();
    const wxString text = GetLabelText();
    if (text.empty())
        return;
    // As the toolkit's label: a colour of its own holds also when disabled.
    dc.SetTextForeground(IsEnabled() || UseForegroundColour() ? GetForegroundColour()
                                                              : wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    // As the toolkit's label: flush with the right edge when aligned right.
    const wxSize client = GetClientSize();
    if (HasFlag(wxALIGN_RIGHT))
        DrawLine(dc, text, wxRect(1, 0, client.x, client.y), wxALIGN_RIGHT);
    else
        DrawLine(dc, text, wxRect(client),
                 HasFlag(wxALIGN_CENTRE_HORIZONTAL) ? wxALIGN_CENTRE_HORIZONTAL : wxALIGN_LEFT);
}

void MyLabel::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    DrawOn(dc);
}
