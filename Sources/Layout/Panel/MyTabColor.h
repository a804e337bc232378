// The COLOR page: colour gain and hue, master and per colour (magenta, red,
// yellow, green, cyan, blue). Cameras without per-colour control get the two
// master sliders with 15 steps; the colour rows are disabled.
#pragma once

#include "MyControlTabBase.h"

class MyTabColor : public MyControlTabBase {
public:
    MyTabColor(wxWindow* parent, bool scrollbars, int offset, wxWindowID id, const wxPoint& pos, const wxSize& size,
               long style);

    // REVERT of gains and hues (the REVERT button), of the hues alone.
    void OnButtonLoadColorGain(wxCommandEvent& event) { OnButtonRevert(event); }
    void OnButtonLoadColorHue(wxCommandEvent& event);
    // Back to the values of the panel's last colour read: gains, hues.
    void OnButtonSaveColorGain(wxCommandEvent& event);
    void OnButtonSaveColorHue(wxCommandEvent& event);
    void UpdateColorInfo(MyCameraInfo* info);

protected:
    wxColour SliderColour(const ControlRow& row) const override;
    void ApplyEnables(const MyCameraInfo& info, const ControlContext& context) override;
    wxString RevertCaption() const override;

private:
    // Sends the hues (HUE) or the gains of VALUES after asking MESSAGE under
    // CAPTION; ONLY_CHANGED: only those that differ from the record.
    void SendColours(bool hue, const int values[7], bool onlyChanged, const wxString& message, const wxString& caption);
};
