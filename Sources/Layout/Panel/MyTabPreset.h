// The PICTURE page (the book's "Preset" page): focus, zoom, white balance,
// exposure, picture and image settings.
#pragma once

#include "MyControlTabBase.h"

class MyTabPreset : public MyControlTabBase {
public:
    // SCROLLBARS: the page scrolls; OFFSET is added to every control id.
    MyTabPreset(wxWindow* parent, bool scrollbars, int offset, wxWindowID id, const wxPoint& pos, const wxSize& size,
                long style);

    void OnButtonLoadPreset(wxCommandEvent& event) { OnButtonRevert(event); }

protected:
    wxColour SliderColour(const ControlRow& row) const override;
    void ApplyEnables(const MyCameraInfo& info, const ControlContext& context) override;
    bool MaySend(const ControlRow& row, int value) override;
};
