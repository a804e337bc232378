/*
 * Adds colour gain and hue handling to the shared control page. The button handlers pick a set of
 * values, either the page's saved ones or the session's last colour read, and pass it to
 * SendColours. That asks the user, sends one request per row and updates the record and the row as
 * each answer comes in. Arrays of values and slider colours are both indexed by a row's index, 0
 * for the master and 1 to 6 for the single colours.
 */
#include "MyTabColor.h"

#include "CameraSession.h"
#include "MyButton.h"
#include "PanelLook.h"

#include <wx/msgdlg.h>

MyTabColor::MyTabColor(wxWindow* parent, bool scrollbars, int offset, wxWindowID id, const wxPoint& pos,
                       const wxSize& size, long style)
    : MyControlTabBase(parent, ControlPage::Color, offset, id, pos, size, style)
{
    Look look;
    look.font1 = MakePanelFont(11, wxFONTWEIGHT_NORMAL, "Arial New");
    look.font2 = MakePanelFont(9, wxFONTWEIGHT_BOLD, "Arial New");
    // Built at idle time, or when first shown.
    InitLater(look, scrollbars);
}

wxColour MyTabColor::SliderColour(const ControlRow& row) const
{
    static const wxColour colours[7] = {wxColour(128, 128, 128), wxColour(255, 0, 255), wxColour(255, 0, 0),
                                        wxColour(255, 255, 0),   wxColour(0, 255, 0),   wxColour(0, 255, 255),
                                        wxColour(0, 0, 255)};
    return row.index >= 0 && row.index < 7 ? colours[row.index] : MyControlTabBase::SliderColour(row);
}

// Rows with index 0 keep the state the base gave them, so the master sliders work without
// per-colour control.
void MyTabColor::ApplyEnables(const MyCameraInfo& info, const ControlContext& context)
{
    MyControlTabBase::ApplyEnables(info, context);
    // The six colours only on a camera with per-colour control.
    for (const ControlRow* row : ControlRowsOf(ControlPage::Color))
        if (row->index > 0)
            EnableRow(*row, context.extColor);
}

wxString MyTabColor::RevertCaption() const
{
    return _("Revert color gain and hue");
}

// Ignores null and any record other than the one this page shows.
void MyTabColor::UpdateColorInfo(MyCameraInfo* info)
{
    if (info && info == m_pCameraInfo)
        ShowAll();
}

void MyTabColor::OnButtonLoadColorHue(wxCommandEvent&)
{
    if (m_strCameraAddress.empty() || !m_pCameraInfo)
        return;
    SendColours(true, m_savedInfo.m_nColorHue, true, _("Revert to saved values?"), _("Revert color hue"));
}

// Does nothing until the session holds a valid colour read. Passing false for onlyChanged sends
// values equal to the record's as well.
void MyTabColor::OnButtonSaveColorGain(wxCommandEvent&)
{
    if (m_strCameraAddress.empty() || !m_pCameraInfo || !m_pSession || !m_pSession->LastColors().valid)
        return;
    SendColours(false, m_pSession->LastColors().gain, false, _("Restore last values?"), _("Restore color gains"));
}

void MyTabColor::OnButtonSaveColorHue(wxCommandEvent&)
{
    if (m_strCameraAddress.empty() || !m_pCameraInfo || !m_pSession || !m_pSession->LastColors().valid)
        return;
    SendColours(true, m_pSession->LastColors().hue, false, _("Restore last values?"), _("Restore color gains"));
}

// Nothing is sent unless the user confirms. With onlyChanged, a saved hue of 7 against a record of
// 9 sends 7, while a row already at 7 is skipped.
void MyTabColor::SendColours(bool hue, const int values[7], bool onlyChanged, const wxString& message,
                             const wxString& caption)
{
    if (wxMessageBox(message, caption, wxOK | wxCANCEL | wxICON_EXCLAMATION) != wxOK)
        return;
    // Kept for the callbacks, which may run after the page has moved on to another camera.
    MyCameraInfo* info = m_pCameraInfo;
    const wxString address = m_strCameraAddress;
    for (const ControlRow* row : ControlRowsOf(ControlPage::Color)) {
        if ((row->mapping == ControlMapping::ColorHue) != hue)
            continue;
        const int value = values[row->index];
        if (onlyChanged && ControlGet(*row, *info) == value)
            continue;
        SendCommands(ControlCommandsFor(*row, value, *info, ControlContextOf(*info)),
                     [this, info, address, row, value](bool accepted, bool) {
                         // The checks go from wide to narrow: first whether the record still
                         // belongs to this address, then whether the page still shows it. An
                         // accepted value is therefore recorded even when its row is no longer on
                         // display.
                         if (!Current(info, address))
                             return;
                         if (accepted)
                             ControlSet(*row, *info, value);
                         if (info != m_pCameraInfo)
                             return;
                         // White marks a row that matches the saved values again. A refused value
                         // leaves the record alone, so MarkIfChanged judges the old value.
                         if (accepted && !ControlDiffers(*row, *info, m_savedInfo))
                             SetLabelColour(*row, wxColour(255, 255, 255));
                         else
                             MarkIfChanged(*row);
                         ShowRow(*row);
                     });
    }
}
