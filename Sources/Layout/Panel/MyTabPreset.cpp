/*
 * Adapts the shared control page to the PICTURE page: red and blue gain sliders in their own
 * colours, gains enabled only in manual white balance, and a check before a control is sent.
 */
#include "MyTabPreset.h"

#include "AppLog.h"
#include "PanelLook.h"

MyTabPreset::MyTabPreset(wxWindow* parent, bool scrollbars, int offset, wxWindowID id, const wxPoint& pos,
                         const wxSize& size, long style)
    : MyControlTabBase(parent, ControlPage::Picture, offset, id, pos, size, style)
{
    Look look;
    look.font1 = MakePanelFont(11, wxFONTWEIGHT_NORMAL, "Arial New");
    // Built at idle time, or when first shown.
    InitLater(look, scrollbars);
}

wxColour MyTabPreset::SliderColour(const ControlRow& row) const
{
    if (row.key == ControlKey::PictureRedGain)
        return wxColour(255, 0, 0);
    if (row.key == ControlKey::PictureBlueGain)
        return wxColour(0, 0, 255);
    return MyControlTabBase::SliderColour(row);
}

void MyTabPreset::ApplyEnables(const MyCameraInfo& info, const ControlContext& context)
{
    MyControlTabBase::ApplyEnables(info, context);
    // Mode 5 enables these controls and the other modes from 0 to 9 disable them; outside that
    // range the base's choice stands.
    if (info.m_nWBMode >= 0 && info.m_nWBMode <= 9)
        EnableIds({10019, 10020, 10022, 10023}, info.m_nWBMode == 5);
}

// The value is not looked at, so switching the compensation off is refused as well. Without a
// camera record nothing is refused here.
bool MyTabPreset::MaySend(const ControlRow& row, int)
{
    // The backlight compensation works with the full auto exposure only.
    if (row.key == ControlKey::BLC && m_pCameraInfo && m_pCameraInfo->m_nExposureMode != 0) {
        SendLogMessage(_("Only working with the full auto exposure mode."));
        return false;
    }
    return true;
}
