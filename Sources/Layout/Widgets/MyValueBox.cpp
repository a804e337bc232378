#include "MyValueBox.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>

MyValueBox::MyValueBox(wxWindow* parent, wxWindowID id, const wxColour& background, const wxSize& size)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, wxDefaultPosition, size, wxBORDER_NONE, wxDefaultValidator, "valueBox");
    SetBackgroundColour(background);
    SetInitialSize(size);
    Bind(wxEVT_PAINT, &MyValueBox::OnPaint, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        Refresh();
        event.Skip();
    });
}

void MyValueBox::ChangeValue(const wxString& text)
{
    if (text == m_value)
        return;
    m_value = text;
    Refresh();
}

void MyValueBox::DoEnable(bool enable)
{
    MyDrawnControl::DoEnable(enable);
    Refresh(); // its text changes colour
}

wxSize MyValueBox::Padding() const
{
    // As the toolkit's frameless text box: the text close to the edges.
    return FromDIP(wxSize(1, 0));
}

wxSize MyValueBox::DoGetSizeFromTextSize(int xlen, int ylen) const
{
    const int height = std::max(ylen, GetCharHeight()) + FromDIP(1);
    return wxSize(std::max(xlen, 0), height) + 2 * Padding();
}

wxSize MyValueBox::DoGetBestSize() const
{
    // Room for a few digits; the pages widen it for their rows' values.
    return DoGetSizeFromTextSize(GetTextExtent("000").x);
}

void MyValueBox::DrawOn(wxDC& dc)
{
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    if (m_value.empty())
        return;
    const wxSize client = GetClientSize();
    const wxSize padding = Padding();
    // The theme's colours for the text of a text box, and for text that is disabled.
    dc.SetTextForeground(wxSystemSettings::GetColour(IsEnabled() ? wxSYS_COLOUR_WINDOWTEXT : wxSYS_COLOUR_GRAYTEXT));
    DrawLine(dc, m_value, wxRect(padding.x, 0, std::max(0, client.x - 2 * padding.x), client.y), wxALIGN_LEFT);
}

void MyValueBox::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    DrawOn(dc);
}
