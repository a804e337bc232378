// The settings editor of an advanced-mode column: every setting of the
// column's camera in one column of rows (focus, zoom, white balance,
// exposure, picture, image, motion, colour gain and hue), each editable on its
// own. It is built from the control table's rows with the control pages' row
// builders: the PICTURE page's rows, the preset speed and the COLOR page's
// rows, each control at the column's base id plus the row's id, so that a
// row's label sits at the base id plus the label offsets the comparison
// colours (focus mode 10001, red gain 10018 ...). A change is sent to the
// camera at once and kept in the record when the camera accepted it.
#pragma once

#include "MyControlTabBase.h"

#include <functional>

class MyAdvPreset : public MyControlTabBase {
public:
    // CHANGED: called when a setting changed in the editor.
    MyAdvPreset(wxWindow* parent, std::function<void()> changed, wxWindowID id, const wxPoint& pos, const wxSize& size,
                long style, int baseId);

    // Shows INFO (the column's record) in every row; null: nothing happens.
    void UpdateCameraInfoUI(MyCameraInfo* info);
    using MyControlTabBase::UpdateCameraInfoUI;
    int GetBaseId() const { return m_nIdOffset; }
    // The row label of the label id offset (base id not included), or null.
    wxWindow* GetLabel(int labelOffset) const { return Window(labelOffset); }
    // The combos as wide as their longest choice beside the drop button
    // (exact once on the screen).
    void FitCombos();

protected:
    std::vector<const ControlRow*> PageRows() const override;
    const ControlRow* RowOf(int id) const override;
    const ControlRow* RowOfLabel(int labelId) const override;
    const char* SectionOf(const ControlRow& row) const override;
    wxColour SliderColour(const ControlRow& row) const override;
    void ApplyEnables(const MyCameraInfo& info, const ControlContext& context) override;
    // The editor marks no differences from a snapshot: a change goes to the
    // column, which marks the rows of a comparison again.
    void MarkIfChanged(const ControlRow& row) override;
    // The zoom speed is the record's own setting, compared too.
    void OnLocalSlide(const ControlRow& row, int position, bool released) override;
    void OnBuilt(const Look& look) override { FitRows(look); }

private:
    // Every row's label, value box, buttons and combo as large as its texts
    // need in the editor's fonts; the sliders take what the width leaves.
    void FitRows(const Look& look);

    std::function<void()> m_changed;
};
