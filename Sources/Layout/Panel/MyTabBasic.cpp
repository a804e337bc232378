/*
 * Gives the BASIC page what the shared control page does not know: slider colours, controls that
 * depend on the camera's modes, and the drive speeds. OnLocalSlide notes a speed when its slider
 * moves, and JogSpeed hands it back when a lever needs it. Both the page's members and the
 * camera's record hold these speeds.
 */
#include "MyTabBasic.h"

#include "PanelLook.h"

MyTabBasic::MyTabBasic(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : MyControlTabBase(parent, ControlPage::Basic, 0, id, pos, size, style)
{
    Look look;
    look.font1 = MakePanelFont(11, wxFONTWEIGHT_NORMAL, "Arial New");
    look.font2 = MakePanelFont(9, wxFONTWEIGHT_BOLD, "Arial New");
    look.combosUseFont2 = true;
    look.expandFirstCombo = true;
    // Built at idle time, or when first shown.
    InitLater(look, true);
}

wxColour MyTabBasic::SliderColour(const ControlRow& row) const
{
    if (row.key == ControlKey::BasicRedGain)
        return wxColour(255, 0, 0);
    if (row.key == ControlKey::BasicBlueGain)
        return wxColour(0, 0, 255);
    return MyControlTabBase::SliderColour(row);
}

void MyTabBasic::ApplyEnables(const MyCameraInfo& info, const ControlContext& context)
{
    // The base goes first, so that the mode rules below have the last word on their controls.
    MyControlTabBase::ApplyEnables(info, context);
    // The focus lever and its speed in manual focus only.
    const bool manualFocus = info.m_nFocusMode == 3;
    EnableIds({9118, 9119, 9120, 9115, 9116}, manualFocus);
    // The gains in manual white balance only.
    if (info.m_nWBMode >= 0 && info.m_nWBMode <= 9) {
        const bool manual = info.m_nWBMode == 5;
        EnableIds({9133, 9134, 9135, 9136, 9138, 9139, 9140, 9141}, manual);
    }
}

void MyTabBasic::OnLocalSlide(const ControlRow& row, int position, bool released)
{
    if (!m_pCameraInfo)
        return;
    switch (row.key) {
    case ControlKey::PTSpeed:
        // Position 0 is raised to 1, so this slider never sets a speed of zero.
        m_nCurPTSpeed = position == 0 ? 1 : position;
        m_pCameraInfo->m_nPTSpeed = m_nCurPTSpeed;
        break;
    case ControlKey::FocusSpeed:
        m_nCurFocusSpeed = position;
        m_pCameraInfo->m_nFocusSpeed = position;
        break;
    case ControlKey::BasicZoomSpeed:
        m_nCurZoomSpeed = position;
        // While the slider is dragged only the page's speed follows; the record waits for the
        // release. Dragging from 2 to 6 makes JogSpeed return 6 at once, with 2 still in the
        // record.
        if (released)
            m_pCameraInfo->m_nZoomSpeed = position;
        break;
    default:
        MyControlTabBase::OnLocalSlide(row, position, released);
        break;
    }
}

int MyTabBasic::JogSpeed(const ControlRow& row) const
{
    if (row.key == ControlKey::ZoomJog)
        return m_nCurZoomSpeed;
    return m_pCameraInfo ? m_pCameraInfo->m_nFocusSpeed : m_nCurFocusSpeed;
}
