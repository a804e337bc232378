// The combo box of every panel: the toolkit's combo box, deaf to the mouse
// wheel, so that scrolling a panel never changes a value by accident.
#pragma once

#include <wx/arrstr.h>
#include <wx/combobox.h>

class MyCombo : public wxComboBox {
public:
    MyCombo(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos, const wxSize& size,
            const wxArrayString& choices, long style = 0, const wxValidator& validator = wxDefaultValidator,
            const wxString& name = wxComboBoxNameStr);

private:
    wxWindow* m_pParent;
};
