/*
 * Shows a read-only text put together from a table row, chosen by edition number, and a build date
 * and version written into the code. InfoText is static, so the text can be had without opening a
 * dialog.
 */
#include "MyInfoDialog.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {

struct Edition {
    const char* title;   // the first line, with the opening of the build date
    const char* contact; // the contact line
};

// Row 0 is the default.
const Edition kEditions[] = {
    {"PTZ Camera Manager\n[Build date: ", "Contact: camera support\n"},
    {"TAVLIN Manager\n[Build date: ", "Contact: TAVLIN support\n"},
};

} // namespace

wxString MyInfoDialog::InfoText(int edition)
{
    const int count = static_cast<int>(sizeof kEditions / sizeof kEditions[0]);
    // With two rows, 1 picks the second, while -1 or 2 falls back to row 0.
    const Edition& e = kEditions[edition >= 0 && edition < count ? edition : 0];
    // The title ends inside an open bracket, which the date's text closes. Starting from a
    // wxString makes each + join texts.
    return wxString(e.title) + "2021-11-24 12:29:00]\n" + "[Version: 1.0.0.2]\n" +
           "=================================================\n" + e.contact;
}

MyInfoDialog::MyInfoDialog(wxWindow* parent, int edition, wxWindowID id, const wxString& title, const wxPoint& pos,
                           const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style, "MyInfoDialog")
{
    const wxColour background = wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW);
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT);
    SetBackgroundColour(background);
    SetForegroundColour(text);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_pText = new wxTextCtrl(this, -1, InfoText(edition), wxDefaultPosition, wxSize(500, 300),
                             wxWANTS_CHARS | wxTE_PROCESS_TAB | wxTE_MULTILINE | wxTE_READONLY);
    m_pText->SetBackgroundColour(background);
    m_pText->SetForegroundColour(text);
    sizer->Add(m_pText, 1, wxEXPAND | wxALL, 5);
    SetSizer(sizer);
    SetSize(500, 300);
    // Fit has the last word on the size: the text's 500 by 300 plus a border of 5 on each side
    // asks for a client area of 510 by 310. Centre follows because it needs the final size.
    sizer->Fit(this);
    Centre();

    Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
        // A paint handler must create a wxPaintDC, even if it only clears the background.
        wxPaintDC dc(this);
        dc.Clear();
        event.Skip();
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        Refresh();
        event.Skip();
    });
}
