#include "MyAdvPreset.h"

#include "ControlIds.h"
#include "PanelLook.h"

namespace {

const ControlRow* PresetSpeedRow()
{
    return FindControlRow(ControlPage::Advanced, ControlKey::PresetSpeed);
}

} // namespace

MyAdvPreset::MyAdvPreset(wxWindow* parent, std::function<void()> changed, wxWindowID id, const wxPoint& pos,
                         const wxSize& size, long style, int baseId)
    : MyControlTabBase(parent, ControlPage::Picture, baseId, id, pos, size, style), m_changed(std::move(changed))
{
    Look look;
    look.font1 = MakePanelFont(11, wxFONTWEIGHT_NORMAL, "Arial New");
    look.font2 = MakePanelFont(10, wxFONTWEIGHT_BOLD, "Arial New");
    look.combosUseFont2 = true;
    look.saveRevert = false;
    Init(look, false);
}

void MyAdvPreset::UpdateCameraInfoUI(MyCameraInfo* info)
{
    MyControlTabBase::UpdateCameraInfoUI(info, false);
}

std::vector<const ControlRow*> MyAdvPreset::PageRows() const
{
    std::vector<const ControlRow*> rows = ControlRowsOf(ControlPage::Picture);
    if (const ControlRow* speed = PresetSpeedRow())
        rows.push_back(speed);
    for (const ControlRow* row : ControlRowsOf(ControlPage::Color))
        rows.push_back(row);
    return rows;
}

const ControlRow* MyAdvPreset::RowOf(int id) const
{
    if (const ControlRow* row = FindControlRowById(ControlPage::Picture, id))
        return row;
    if (id == ControlIdOf(ControlKey::PresetSpeed) || id == ControlIdOf(ControlKey::PresetSpeed) + 1)
        return PresetSpeedRow();
    return FindControlRowById(ControlPage::Color, id);
}

const ControlRow* MyAdvPreset::RowOfLabel(int labelId) const
{
    if (const ControlRow* row = FindControlRowByLabel(ControlPage::Picture, labelId))
        return row;
    if (labelId == LabelIdOf(ControlKey::PresetSpeed))
        return PresetSpeedRow();
    return FindControlRowByLabel(ControlPage::Color, labelId);
}

const char* MyAdvPreset::SectionOf(const ControlRow& row) const
{
    return &row == PresetSpeedRow() ? "MOTION" : row.section;
}

wxColour MyAdvPreset::SliderColour(const ControlRow& row) const
{
    static const wxColour colours[7] = {wxColour(128, 128, 128), wxColour(255, 0, 255), wxColour(255, 0, 0),
                                        wxColour(255, 255, 0),   wxColour(0, 255, 0),   wxColour(0, 255, 255),
                                        wxColour(0, 0, 255)};
    if (row.page == ControlPage::Color && row.index >= 0 && row.index < 7)
        return colours[row.index];
    if (row.key == ControlKey::PictureRedGain)
        return wxColour(255, 0, 0);
    if (row.key == ControlKey::PictureBlueGain)
        return wxColour(0, 0, 255);
    return MyControlTabBase::SliderColour(row);
}

void MyAdvPreset::ApplyEnables(const MyCameraInfo& info, const ControlContext& context)
{
    MyControlTabBase::ApplyEnables(info, context);
    // The gains only in the manual white balance.
    if (info.m_nWBMode >= 0 && info.m_nWBMode <= 9)
        EnableIds({10019, 10020, 10022, 10023}, info.m_nWBMode == 5);
    // The six colours only on a camera with per-colour control.
    for (const ControlRow* row : ControlRowsOf(ControlPage::Color))
        if (row->index > 0)
            EnableRow(*row, context.extColor);
}

void MyAdvPreset::MarkIfChanged(const ControlRow&)
{
    if (m_changed)
        m_changed();
}

void MyAdvPreset::OnLocalSlide(const ControlRow& row, int position, bool released)
{
    MyControlTabBase::OnLocalSlide(row, position, released);
    if (m_changed)
        m_changed();
}
