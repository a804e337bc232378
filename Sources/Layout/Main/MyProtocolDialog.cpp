/*
 * Lets the user choose a transport and a port, and hands them over only when the port can be
 * parsed. The dialog works on its controls alone: m_transport keeps the values it was opened with
 * until OnOK has accepted the new ones. m_shownKind remembers the transport whose usual port the
 * field was last compared with, so that OnTransportChosen can tell an untouched port from a typed
 * one. The order of kKinds ties the choice's items to transports, through ItemOf one way and
 * KindOf the other.
 */
#include "MyProtocolDialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// The choice's items, in order.
const VISCATransportKind kKinds[] = {VISCATransportKind::ViscaIp, VISCATransportKind::RawUdp,
                                     VISCATransportKind::RawTcp};

// A kind missing from the table selects item 0, which is VISCA over IP, the same fallback KindOf
// uses.
int ItemOf(VISCATransportKind kind)
{
    for (int i = 0; i < 3; i++)
        if (kKinds[i] == kind)
            return i;
    return 0;
}

} // namespace

// wxChoice reports no selection as -1, which falls outside the range and gives VISCA over IP.
VISCATransportKind MyProtocolDialog::KindOf(int item)
{
    return item >= 0 && item < 3 ? kKinds[item] : VISCATransportKind::ViscaIp;
}

MyProtocolDialog::MyProtocolDialog(wxWindow* parent, const wxString& address, const VISCATransport& current)
    : wxDialog(parent, wxID_ANY, wxString::Format(_("Protocol of %s"), address), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE, "MyProtocolDlg"),
      m_transport(current), m_shownKind(current.kind)
{
    const wxColour background(36, 36, 36);
    const wxFont font(11, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_MEDIUM, false, "Montserrat");
    SetBackgroundColour(background);
    SetForegroundColour(*wxWHITE);
    // Dialog units are derived from the window's font, so the font is set before the first
    // wxDLG_UNIT call; the sizes below would otherwise follow the default font.
    SetFont(font);
    auto themed = [&](wxWindow* w) {
        w->SetFont(font);
        w->SetForegroundColour(*wxWHITE);
        if (!wxDynamicCast(w, wxStaticText))
            w->SetBackgroundColour(wxColour(64, 64, 64));
        return w;
    };
    const wxSize labelSize = wxDLG_UNIT(this, wxSize(40, -1));

    auto* top = new wxBoxSizer(wxVERTICAL);
    auto row = [&](const wxString& label, wxWindow* control) {
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        line->Add(themed(new wxStaticText(this, wxID_ANY, label, wxDefaultPosition, labelSize)), 0,
                  wxALL | wxALIGN_CENTER_VERTICAL, 5);
        line->Add(themed(control), 1, wxALL, 5);
        top->Add(line, 0, wxEXPAND | wxALL, 5);
    };

    // These labels must stay in the order and number of kKinds, since only the index links the
    // two.
    const wxString kinds[] = {_("VISCA over IP (UDP)"), _("Raw VISCA over UDP"), _("Raw VISCA over TCP")};
    m_pTransport = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, kinds);
    m_pTransport->SetSelection(ItemOf(current.kind));
    row(_("Transport"), m_pTransport);

    m_pPort = new wxTextCtrl(this, wxID_ANY, wxString::Format("%d", current.port));
    row(_("Port"), m_pPort);

    m_pMessage = new wxStaticText(this, wxID_ANY, wxEmptyString);
    m_pMessage->SetFont(font);
    m_pMessage->SetForegroundColour(wxColour(255, 69, 0));
    top->Add(m_pMessage, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    const wxSize buttonSize = wxDLG_UNIT(this, wxSize(30, -1));
    auto* ok = new wxButton(this, wxID_OK, _("OK"), wxDefaultPosition, buttonSize);
    auto* cancel = new wxButton(this, wxID_CANCEL, _("Cancel"), wxDefaultPosition, buttonSize);
    for (wxButton* b : {ok, cancel}) {
        b->SetFont(font);
        buttons->Add(b, 0, wxALL, 5);
    }
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    ok->SetDefault();

    m_pTransport->Bind(wxEVT_CHOICE, &MyProtocolDialog::OnTransportChosen, this);
    ok->Bind(wxEVT_BUTTON, &MyProtocolDialog::OnOK, this);
    cancel->Bind(wxEVT_BUTTON, &MyProtocolDialog::OnCancel, this);

    SetSizer(top);
    SetMinSize(wxDLG_UNIT(this, wxSize(200, -1)));
    top->Fit(this);
    CentreOnParent();
}

wxString MyProtocolDialog::GetMessage() const
{
    return m_pMessage->GetLabel();
}

// The field is compared with the usual port of the transport shown before, so m_shownKind may be
// updated only at the end. A field of "7000" stays if that was not the previous transport's usual
// port; an empty field or one of blanks is filled in.
void MyProtocolDialog::OnTransportChosen(wxCommandEvent&)
{
    const VISCATransportKind kind = KindOf(m_pTransport->GetSelection());
    // A port of the operator's own stays; the usual one follows the transport.
    const wxString port = m_pPort->GetValue().Strip(wxString::both);
    if (port.empty() || port == wxString::Format("%d", VISCATransport::DefaultPort(m_shownKind)))
        m_pPort->ChangeValue(wxString::Format("%d", VISCATransport::DefaultPort(kind)));
    m_shownKind = kind;
}

void MyProtocolDialog::OnOK(wxCommandEvent&)
{
    // Filled in as a local copy, so a refused port leaves m_transport as it was.
    VISCATransport chosen;
    chosen.kind = KindOf(m_pTransport->GetSelection());
    std::string error;
    if (!ParseVISCAPort(m_pPort->GetValue().Strip(wxString::both).utf8_string(), chosen.port, error)) {
        // "port 70000 is out of range (1 to 65535)": shown as a sentence.
        wxString text = wxString::FromUTF8(error.c_str());
        // Reads the first character, so ParseVISCAPort has to supply a text whenever it refuses a
        // port.
        text[0] = wxToupper(text[0]);
        m_pMessage->SetLabel(text + ".");
        // The dialog is fitted again because the message was empty when it was first laid out.
        GetSizer()->Fit(this);
        m_pPort->SetFocus();
        return;
    }
    m_pMessage->SetLabel(wxEmptyString);
    m_transport = chosen;
    // EndModal is valid only while the dialog runs modally. Otherwise just the return code is set
    // and the window stays as it is. The event is not skipped, so wxDialog's own button handling
    // does not run as well.
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
}

void MyProtocolDialog::OnCancel(wxCommandEvent&)
{
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        SetReturnCode(wxID_CANCEL);
}
