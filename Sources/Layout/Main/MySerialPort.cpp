/*
 * Collects a serial device, a baud rate and a camera count, and copies them into members when OK
 * is pressed. SetSerialName fills the device choice after construction and adds each path to
 * m_paths at the same index as its label, so GetDevicePath can recover the bare path from a
 * selection. The getters give the results only after OnOK has run; cancelling leaves the members
 * untouched. Both button handlers skip their event, which lets wxDialog end the dialog.
 */
#include "MySerialPort.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

MySerialPort::MySerialPort(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                           const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style, "MyCommDlg")
{
    const wxColour background(36, 36, 36);
    const wxFont font(11, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_MEDIUM, false, "Montserrat");
    SetBackgroundColour(background);
    SetForegroundColour(*wxWHITE);
    // The font comes before the wxDLG_UNIT calls below, because dialog units are converted with
    // the window's current font.
    SetFont(font);

    // White text on every control; the entry fields are dark too, so that the
    // text stays readable on them.
    auto themed = [&](wxWindow* w) {
        w->SetFont(font);
        w->SetForegroundColour(*wxWHITE);
        if (!wxDynamicCast(w, wxStaticText))
            w->SetBackgroundColour(wxColour(64, 64, 64));
        return w;
    };
    const wxSize labelSize = wxDLG_UNIT(this, wxSize(60, -1));
    const wxSize controlSize = wxDLG_UNIT(this, wxSize(40, -1));

    auto* top = new wxBoxSizer(wxVERTICAL);
    auto row = [&](const wxString& label, wxWindow* control) {
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        line->Add(themed(new wxStaticText(this, wxID_ANY, label, wxDefaultPosition, labelSize)), 0, wxALL, 5);
        line->Add(themed(control), 0, wxALL, 5);
        top->Add(line, 0, wxALL, 5);
    };

    // The device choice grows to its longest entry (path and description).
    m_pPort = new wxChoice(this, wxID_ANY, wxDefaultPosition, controlSize);
    row(_("Port"), m_pPort);

    const wxString rates[] = {"9600", "38400"};
    m_pBaud = new wxChoice(this, wxID_ANY, wxDefaultPosition, controlSize, 2, rates);
    // 9600 is selected from the start, so OnOK has a rate to read even if the user never opens
    // this choice.
    m_pBaud->SetSelection(0);
    row(_("Baud rate"), m_pBaud);

    m_pCount = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, controlSize);
    row(_("Num. Camera"), m_pCount);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    const wxSize buttonSize = wxDLG_UNIT(this, wxSize(30, -1));
    auto* ok = new wxButton(this, wxID_OK, _("OK"), wxDefaultPosition, buttonSize);
    auto* cancel = new wxButton(this, wxID_CANCEL, _("Cancel"), wxDefaultPosition, buttonSize);
    for (wxButton* b : {ok, cancel}) {
        b->SetFont(font);
        buttons->Add(b, 0, wxALL, 5);
    }
    top->Add(buttons, 1, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    ok->SetDefault();

    ok->Bind(wxEVT_BUTTON, &MySerialPort::OnOK, this);
    cancel->Bind(wxEVT_BUTTON, &MySerialPort::OnCancel, this);

    SetSizer(top);
    SetSize(wxDLG_UNIT(this, wxSize(500, 300)));
    top->Fit(this);
    CentreOnParent();
}

void MySerialPort::SetSerialName(wxArrayString& names)
{
    SetSerialName(names, wxArrayString());
}

// Appends to the items already there, so a second call extends the list rather than replacing it.
// DESCRIPTIONS may be shorter than NAMES: the paths beyond its end are shown alone. Label and path
// must be added together, or the indexes of the choice and m_paths would drift apart.
void MySerialPort::SetSerialName(wxArrayString& names, const wxArrayString& descriptions)
{
    for (size_t i = 0; i < names.size(); i++) {
        const wxString description = i < descriptions.size() ? descriptions[i] : wxString();
        m_pPort->Append(description.empty() ? names[i] : names[i] + wxString::FromUTF8(" \xE2\x80\x94 ") + description);
        m_paths.Add(names[i]);
    }
    // Only a choice without a selection gets the first item, so a later call keeps what is already
    // chosen.
    if (m_pPort->GetSelection() == wxNOT_FOUND && !m_paths.empty())
        m_pPort->SetSelection(0);
    // The best size is cached, so it is dropped before being asked for again. The width is then
    // the larger of 40 dialog units and the longest entry: with 80 pixels for the units and 310
    // for the entry, it becomes 310.
    m_pPort->InvalidateBestSize();
    const int width = std::max(wxDLG_UNIT(this, wxSize(40, -1)).x, m_pPort->GetBestSize().x);
    m_pPort->SetMinSize(wxSize(width, -1));
    GetSizer()->Fit(this);
    CentreOnParent();
}

// An index outside the list, such as the -1 of an empty choice, gives an empty string.
wxString MySerialPort::GetDevicePath(int item) const
{
    return item >= 0 && item < (int)m_paths.size() ? m_paths[item] : wxString();
}

void MySerialPort::OnOK(wxCommandEvent& event)
{
    // The path comes from m_paths and not from the label, which may carry a description. With no
    // device listed it is empty.
    m_strSerialName = GetDevicePath(m_pPort->GetSelection());
    m_nBaudRate = wxAtoi(m_pBaud->GetStringSelection());
    // wxAtoi reads leading digits and gives 0 when there are none: "3" gives 3, an empty field 0.
    m_nCameraCount = wxAtoi(m_pCount->GetValue());
    // Skipped last, with the members already set: wxDialog's own handling then ends the dialog
    // with wxID_OK.
    event.Skip();
}

void MySerialPort::OnCancel(wxCommandEvent& event)
{
    event.Skip();
}
