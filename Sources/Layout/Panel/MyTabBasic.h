// The BASIC page: motion, focus, zoom, white balance, exposure, image and
// miscellaneous settings, with the focus and zoom drive levers.
#pragma once

#include "MyControlTabBase.h"

class MyTabBasic : public MyControlTabBase {
public:
    MyTabBasic(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

    // REVERT (the base's, under this page's name).
    void OnButtonLoadBasic(wxCommandEvent& event) { OnButtonRevert(event); }

    int m_nCurPTSpeed = 9;
    int m_nCurZoomSpeed = 4;
    int m_nCurFocusSpeed = 4;

protected:
    wxColour SliderColour(const ControlRow& row) const override;
    void ApplyEnables(const MyCameraInfo& info, const ControlContext& context) override;
    void OnLocalSlide(const ControlRow& row, int position, bool released) override;
    int JogSpeed(const ControlRow& row) const override;
};
