// The camera list's "Protocol..." dialog: how an IP camera takes VISCA (VISCA
// over IP, or raw VISCA over UDP or TCP) and on which port. Choosing another
// transport puts its usual port in the field unless the operator typed one of
// his own. OK with a port outside 1 to 65535 (or no number) says why under the
// fields and leaves the dialog open; nothing is taken then.
#pragma once

#include "VISCATransport.h"

#include <wx/dialog.h>

class wxChoice;
class wxStaticText;
class wxTextCtrl;

class MyProtocolDialog : public wxDialog {
public:
    // For the camera of ADDRESS, which takes VISCA as CURRENT says.
    MyProtocolDialog(wxWindow* parent, const wxString& address, const VISCATransport& current);

    // OK: takes the transport and port and ends the dialog with wxID_OK, or
    // shows why the port cannot be taken. Cancel ends it with wxID_CANCEL.
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    // What OK took.
    const VISCATransport& GetTransport() const { return m_transport; }

    wxChoice* GetTransportChoice() const { return m_pTransport; }
    wxTextCtrl* GetPortCtrl() const { return m_pPort; }
    // Why the port was refused; empty while nothing was refused.
    wxString GetMessage() const;
    // The transport of the choice's item ITEM.
    static VISCATransportKind KindOf(int item);

private:
    void OnTransportChosen(wxCommandEvent& event);

    VISCATransport m_transport;
    VISCATransportKind m_shownKind;
    wxChoice* m_pTransport = nullptr;
    wxTextCtrl* m_pPort = nullptr;
    wxStaticText* m_pMessage = nullptr;
};
