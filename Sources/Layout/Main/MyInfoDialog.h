// The Info command's dialog: the product's edition, build date and version.
#pragma once

#include <wx/dialog.h>

class wxTextCtrl;

class MyInfoDialog : public wxDialog {
public:
    // EDITION picks the row of the edition table; numbers outside it take the default row.
    MyInfoDialog(wxWindow* parent, int edition, wxWindowID id, const wxString& title, const wxPoint& pos,
                 const wxSize& size, long style);

    // The text the dialog shows for EDITION.
    static wxString InfoText(int edition);
    wxTextCtrl* GetText() const { return m_pText; }

private:
    wxTextCtrl* m_pText = nullptr;
};
