/*
 * Runs a single column of setting rows gathered from three places in the control table: the
 * Picture page, the preset speed row and the Color page. PageRows sets what the column holds, and
 * RowOf and RowOfLabel lead from a control's or label's id back to its row, so the three must
 * agree. Once the rows exist, FitRows measures their texts and sets the sizes; FitCombos repeats
 * the combos' part whenever a record is shown. Changes made by the operator reach the owner
 * through the m_changed callback.
 */
#include "MyAdvPreset.h"

#include "ControlIds.h"
#include "MyButton.h"
#include "MyCombo.h"
#include "MyLabel.h"
#include "MySlider.h"
#include "MyValueBox.h"
#include "PanelLook.h"

#include <wx/sizer.h>

#include <algorithm>

namespace {

// The only row taken from the Advanced page. SectionOf recognises it by its address, so this must
// keep returning the table's own row and not a copy.
const ControlRow* PresetSpeedRow()
{
    return FindControlRow(ControlPage::Advanced, ControlKey::PresetSpeed);
}

} // namespace

// The base is given the Picture page only; the other rows come in through the overrides. Those are
// not reached while the base constructor runs, so the building is asked for here, in this class's
// own constructor.
MyAdvPreset::MyAdvPreset(wxWindow* parent, std::function<void()> changed, wxWindowID id, const wxPoint& pos,
                         const wxSize& size, long style, int baseId)
    : MyControlTabBase(parent, ControlPage::Picture, baseId, id, pos, size, style), m_changed(std::move(changed))
{
    Look look;
    look.font1 = MakePanelFont(11, wxFONTWEIGHT_NORMAL, "Arial New");
    look.font2 = MakePanelFont(10, wxFONTWEIGHT_BOLD, "Arial New");
    look.combosUseFont2 = true;
    look.saveRevert = false;
    // The column is not on the screen before the advanced mode: its rows are
    // built at idle time, or when the mode opens first.
    InitLater(look, false);
}

// ---------------------------------------------------------------------------
// Sizes from the texts

namespace {

// Each axis is taken by itself, so the result can differ from both: 10 x 40 and 30 x 20 give 30 x
// 40. An unset minimum of -1 gives way to any measured size.
wxSize Larger(const wxSize& a, const wxSize& b)
{
    return wxSize(std::max(a.x, b.x), std::max(a.y, b.y));
}

// The widest, in BOX's font, of the texts ROW's value box may show.
wxString WidestValue(const ControlRow& row, wxWindow* box)
{
    wxString widest;
    // Starts below zero so that even a text of width 0 is taken; of equally wide texts the first
    // stays.
    int width = -1;
    for (const wxString& text : ControlWidestValueTexts(row)) {
        const int w = box->GetTextExtent(text).x;
        if (w > width) {
            width = w;
            widest = text;
        }
    }
    return widest;
}

} // namespace

// Works in two passes: the first collects the windows by kind, the second sizes them, because a
// common width is known only after every row was seen.
void MyAdvPreset::FitRows(const Look& look)
{
    // The rows' parts, found by the table.
    std::vector<MyLabel*> labels;
    std::vector<MyValueBox*> boxes;
    std::vector<MyButton*> choices;
    std::vector<MyButton*> steps;
    std::vector<MyCombo*> combos;
    std::vector<MySlider*> sliders;
    for (const ControlRow* row : PageRows()) {
        // The ids count up from the row's own: n is the slider or combo, n + 1 the value box. Step
        // buttons follow at n + 2 and n + 3, or at n + 1 and n + 2 where the row has no value box.
        // A window that is not found is passed over.
        const int n = ControlIdOf(row->key);
        if (auto* label = dynamic_cast<MyLabel*>(Window(LabelIdOf(row->key))))
            labels.push_back(label);
        if (MySlider* slider = Slider(n))
            sliders.push_back(slider);
        switch (row->kind) {
        case ControlKind::Slider:
        case ControlKind::SliderSteps:
        case ControlKind::Local:
            if (auto* box = dynamic_cast<MyValueBox*>(Window(n + 1))) {
                // The font is set before measuring, since WidestValue uses the box's current one.
                box->SetFont(look.font1);
                // Wide enough for every value the row shows.
                const wxSize text = box->GetTextExtent(WidestValue(*row, box));
                box->SetMinSize(Larger(box->GetMinSize(), box->GetSizeFromTextSize(text.x, text.y)));
                boxes.push_back(box);
            }
            if (row->kind == ControlKind::SliderSteps)
                for (int id : {n + 2, n + 3})
                    if (MyButton* b = Button(id))
                        steps.push_back(b);
            break;
        case ControlKind::JogSteps:
            for (int id : {n + 1, n + 2})
                if (MyButton* b = Button(id))
                    steps.push_back(b);
            break;
        case ControlKind::Toggle:
            for (int id : {n + 1, n + 2})
                if (MyButton* b = Button(id))
                    choices.push_back(b);
            break;
        case ControlKind::Choice:
            if (MyCombo* combo = Combo(n))
                combos.push_back(combo);
            break;
        default:
            break;
        }
    }

    // The labels and the value boxes each as wide as the widest of them, so
    // that the rows stay aligned.
    wxSize label(0, 0);
    for (MyLabel* l : labels)
        label = Larger(label, l->GetTextExtent(l->GetLabelText()));
    // With label texts 80 and 120 wide, both labels become 124 wide at standard scaling.
    for (MyLabel* l : labels)
        l->SetMinSize(wxSize(label.x + FromDIP(4), std::max(l->GetMinSize().y, label.y)));
    wxSize box(0, 0);
    for (MyValueBox* b : boxes)
        box = Larger(box, b->GetMinSize());
    // The boxes' minimums already cover their own widest values, so the largest of them fits all.
    for (MyValueBox* b : boxes)
        b->SetMinSize(box);

    // The choice buttons in the combos' font, as wide as the longest choice.
    const wxFont& buttons = look.font2.IsOk() ? look.font2 : look.font1;
    wxSize choice(0, 0);
    for (MyButton* b : choices) {
        b->SetFont(buttons);
        choice = Larger(choice, b->GetTextExtent(b->GetLabelText()));
    }
    // A widest label of 50 x 14 asks for 62 x 18 at standard scaling; a button with a larger
    // minimum keeps it.
    for (MyButton* b : choices)
        b->SetMinSize(Larger(b->GetMinSize(), choice + FromDIP(wxSize(12, 4))));
    // Step buttons are sized one by one, each to its own label, and share no common width.
    for (MyButton* b : steps) {
        b->SetFont(buttons);
        b->SetMinSize(Larger(b->GetMinSize(), b->GetTextExtent(b->GetLabelText()) + FromDIP(wxSize(4, 4))));
    }
    FitCombos();

    // The sliders take the width the column leaves.
    for (MySlider* slider : sliders)
        if (wxSizer* row = slider->GetContainingSizer())
            if (wxSizerItem* item = row->GetItem(slider))
                item->SetProportion(1);
    // Needed even after FitCombos, which lays out only when a combo grew and knows nothing of the
    // labels, boxes and buttons sized above.
    InvalidateBestSize();
    Layout();
}

// Minimum sizes only grow here, so a shorter list of choices later does not make the column jump.
void MyAdvPreset::FitCombos()
{
    bool changed = false;
    for (const ControlRow* row : PageRows()) {
        MyCombo* combo = row->kind == ControlKind::Choice ? Combo(ControlIdOf(row->key)) : nullptr;
        if (!combo)
            continue;
        const wxSize text = combo->GetWidestChoiceExtent();
        // The height never falls below the present minimum: with a minimum of 80 x 20, a needed
        // width of 95 and a text 18 high, the combo gets 95 x 20.
        const wxSize needs(combo->GetSizeFromTextSize(text.x).x, std::max(combo->GetMinSize().y, text.y));
        if (needs.x > combo->GetMinSize().x || needs.y > combo->GetMinSize().y) {
            combo->SetMinSize(Larger(combo->GetMinSize(), needs));
            changed = true;
        }
    }
    // This runs at every update of the column, so the layout is redone only when a combo really
    // grew.
    if (changed) {
        InvalidateBestSize();
        Layout();
    }
}

void MyAdvPreset::UpdateCameraInfoUI(MyCameraInfo* info)
{
    // The base comes first: measured before it, the combos could still hold the previous camera's
    // choices.
    MyControlTabBase::UpdateCameraInfoUI(info, false);
    // The white balance's choices follow the camera's lens.
    FitCombos();
}

// A source of rows added here needs its lookup in RowOf and RowOfLabel as well, or its ids are not
// found there.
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
    // The preset speed answers to two ids, its own and the next one. They are compared directly
    // because a search of the whole Advanced page would also find rows this column does not have.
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
    // The row's own section belongs to the Advanced page, so another title stands in for it here.
    return &row == PresetSpeedRow() ? "MOTION" : row.section;
}

wxColour MyAdvPreset::SliderColour(const ControlRow& row) const
{
    static const wxColour colours[7] = {wxColour(128, 128, 128), wxColour(255, 0, 255), wxColour(255, 0, 0),
                                        wxColour(255, 255, 0),   wxColour(0, 255, 0),   wxColour(0, 255, 255),
                                        wxColour(0, 0, 255)};
    // The range check guards the array: index 0 is grey, 1 to 6 are the colours from magenta to
    // blue, and any other index falls through to the base's colour.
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
    // The base's choice comes first and is then overruled. A white balance mode of 5 enables the
    // gains and 3 disables them, while one outside 0 to 9 leaves them as the base set them, as
    // does the Color row of index 0.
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
    // An empty std::function throws when called, so an editor made without a callback needs this
    // check.
    if (m_changed)
        m_changed();
}

// The owner is told at every call, released or not, and only after the base has handled the
// position, so the callback should stay quick.
void MyAdvPreset::OnLocalSlide(const ControlRow& row, int position, bool released)
{
    MyControlTabBase::OnLocalSlide(row, position, released);
    if (m_changed)
        m_changed();
}
