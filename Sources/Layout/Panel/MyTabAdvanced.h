// The ADVANCED page: colour (chroma suppress, gamma offset), motion, audio
// and the tally lamp.
#pragma once

#include "MyControlTabBase.h"

class MyTabAdvanced : public MyControlTabBase {
public:
    MyTabAdvanced(wxWindow* parent, bool scrollbars, int offset, wxWindowID id, const wxPoint& pos, const wxSize& size,
                  long style);

    void OnButtonLoadAdvanced(wxCommandEvent& event) { OnButtonRevert(event); }

protected:
    wxFont RowLabelFont(const ControlRow& row, const Look& look) const override;
};
