/*
 * Builds a scrolled page of camera settings from a table of control rows, shows a camera record in
 * it and sends the operator's changes. The build runs at once or in idle slices; m_build exists
 * only while it is unfinished, and looking up a control finishes it first. An event is traced from
 * its window id to a row and turned into commands; for a setting the camera holds, the record
 * changes once the camera accepts, and the row is then drawn again from the record. Answers come
 * later, so senders note the record and its address and compare them when the answer arrives.
 * m_savedInfo is the snapshot that REVERT sends back and that red labels are measured against.
 */
#include "MyControlTabBase.h"

#include "AppLog.h"
#include "ControlIds.h"
#include "MyButton.h"
#include "MyCombo.h"
#include "MyEvents.h"
#include "MyLabel.h"
#include "CameraSession.h"
#include "MySlider.h"
#include "MyValueBox.h"
#include "PanelLook.h"
#include "ValueTables.h"
#include "IdleBuild.h"

#include <wx/dcclient.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <memory>

namespace {

const wxColour kLabel(220, 220, 220);
const wxColour kValueBox(120, 120, 120);
const wxColour kButton(11, 11, 11);
const wxColour kButtonText(120, 120, 120);
const wxColour kButtonSelected(190, 190, 190);
const wxColour kWhite(255, 255, 255);
const wxColour kRed(255, 0, 0);
const wxColour kDark(36, 36, 36);
// The narrowest a slider gets; it takes what its row leaves.
constexpr int kSliderMin = 60;

// An invalid font is passed as null, which makes the toolkit measure in the window's own font.
int TextWidth(const wxWindow* window, const wxString& text, const wxFont& font)
{
    int width = 0, height = 0;
    window->GetTextExtent(text, &width, &height, nullptr, nullptr, font.IsOk() ? &font : nullptr);
    return width;
}

// Both bars are added only when the caller names neither; a style with just one of them is left
// with that one.
long AddScrollbars(long style)
{
    return style & (wxHSCROLL | wxVSCROLL) ? style : style | wxHSCROLL | wxVSCROLL;
}

// Without a valid font the label keeps the one it gets by default, so rows may pass wxNullFont.
MyLabel* Label(wxWindow* parent, int id, const wxString& text, const wxSize& size, long style, const wxFont& font)
{
    auto* label = new MyLabel(parent, id, text, wxDefaultPosition, size, style);
    label->SetForegroundColour(kLabel);
    if (font.IsOk())
        label->SetFont(font);
    return label;
}

MyValueBox* ValueBox(wxWindow* parent, int id, const wxSize& size)
{
    return new MyValueBox(parent, id, kValueBox, size);
}

MyButton* ChoiceButton(wxWindow* parent, int id, const wxString& text, const wxSize& size)
{
    return new MyButton(parent, id, text, wxDefaultPosition, size, wxBORDER_NONE, false, kButton, kButtonText,
                        kButtonSelected);
}

// Gives the page's label ids and, through count, how many to read. The counts are written by hand:
// a label added to one of the arrays is whitened only when its count here grows too. The default
// case gives null with a count of 0, so the caller's loop does not run.
const int* WhiteLabels(ControlPage page, int& count)
{
    switch (page) {
    case ControlPage::Basic:
        count = 23;
        return IDsAllLabels;
    case ControlPage::Picture:
        count = 31;
        return IDsAllLabelsPreset;
    case ControlPage::Advanced:
        count = 19;
        return IDsAllLabelsAdvanced;
    case ControlPage::Color:
        count = 14;
        return IDsAllLabelsColor;
    default:
        count = 0;
        return nullptr;
    }
}

// Ids of the exposure rows from the exposure mode combo's id.
struct ExposureIds {
    // Each is a slider's id; its value box has the next id.
    int shutter, iris, gain, bright;
};
// The rows lie three ids apart because each slider row takes a label at n - 1, the slider at n and
// the box at n + 1. From 9146 the shutter is 9154, the iris 9157, the gain 9160 and the bright
// 9163.
ExposureIds ExposureOf(int modeId)
{
    return {modeId + 8, modeId + 11, modeId + 14, modeId + 17};
}

} // namespace

MyControlTabBase::MyControlTabBase(wxWindow* parent, ControlPage page, int idOffset, wxWindowID id, const wxPoint& pos,
                                   const wxSize& size, long style)
    : wxScrolledWindow(parent, id, pos, size, AddScrollbars(style), "panel"), m_page(page), m_nIdOffset(idOffset)
{
    // The snapshot is set up here because the first UpdateCameraInfoUI already compares its
    // address with the new record's.
    InitCameraInfo(m_savedInfo);
    SetTargetWindow(this);
}

// ---------------------------------------------------------------------------
// Building

void MyControlTabBase::AddTitle(wxSizer* sizer, int, const wxString& title, const wxFont& font1, const wxFont&)
{
    // The title between two rules, which the page draws in the places kept
    // for them (a page has a dozen titles: no windows of their own).
    auto* box = new wxBoxSizer(wxHORIZONTAL);
    const int flags = wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT;
    // An empty, stretching place in the sizer. The sizer owns the item; m_rules only remembers it
    // so that DrawRules can ask for its rectangle after each layout.
    m_rules.push_back(box->Add(0, FromDIP(4), 1, flags, 0));
    box->Add(Label(this, wxID_ANY, "------ " + title + " ------", wxDefaultSize, 0, font1), 0, flags, 6);
    m_rules.push_back(box->Add(0, FromDIP(4), 1, flags, 0));
    sizer->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 4);
}

// Lays a row of two exclusive buttons: the label takes n - 1 and the choices n + 1 and n + 2,
// while no window gets n itself. OnButtonClicked turns these ids back into a choice, so the
// spacing must stay.
void MyControlTabBase::AddToggle(wxSizer* sizer, int n, const wxString& label, const wxString& a, const wxString& b,
                                 const wxFont& font1, const wxFont& font2)
{
    auto* box = new wxBoxSizer(wxHORIZONTAL);
    const wxFont& buttons = font2.IsOk() ? font2 : font1;
    box->Add(Label(this, n - 1, label, wxSize(m_labelWidth, -1), 0, font1), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    // Both choices as wide as the wider of the two.
    MyButton* ba = ChoiceButton(this, n + 1, a, wxDefaultSize);
    MyButton* bb = ChoiceButton(this, n + 2, b, wxDefaultSize);
    int width = 0;
    for (MyButton* button : {ba, bb}) {
        button->SetFont(buttons);
        // The larger text plus 12 units of margin wins. With texts of 40 and 52 pixels at normal
        // scale the width goes from 52 to 64, and both buttons get 64.
        width = std::max(width, button->GetTextExtent(button->GetLabel()).x + FromDIP(12));
    }
    for (MyButton* button : {ba, bb}) {
        button->SetMinSize(wxSize(width, -1));
        box->Add(button, 0, wxLEFT | wxRIGHT, 2);
    }
    // Each button is told of its partner. ShowRow relies on this: it selects the wanted choice and
    // does not unselect the other itself.
    ba->SetGroup(bb);
    bb->SetGroup(ba);
    sizer->Add(box, 0, wxEXPAND | wxALL, 4);
}

// The same row with a third choice on n + 3; all three buttons get the width of the widest text.
void MyControlTabBase::AddToggle(wxSizer* sizer, int n, const wxString& label, const wxString& a, const wxString& b,
                                 const wxString& c, const wxFont& font1, const wxFont& font2)
{
    auto* box = new wxBoxSizer(wxHORIZONTAL);
    const wxFont& buttons = font2.IsOk() ? font2 : font1;
    box->Add(Label(this, n - 1, label, wxSize(m_labelWidth, -1), 0, font1), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    // Three choices take the row's widest rather than the page's.
    MyButton* bs[3] = {ChoiceButton(this, n + 1, a, wxDefaultSize), ChoiceButton(this, n + 2, b, wxDefaultSize),
                       ChoiceButton(this, n + 3, c, wxDefaultSize)};
    int width = 0;
    for (MyButton* button : bs) {
        button->SetFont(buttons);
        width = std::max(width, button->GetTextExtent(button->GetLabel()).x + FromDIP(12));
    }
    for (MyButton* button : bs) {
        button->SetMinSize(wxSize(width, -1));
        box->Add(button, 0, wxLEFT | wxRIGHT, 2);
    }
    // A group names the other buttons, not the button itself, so each of the three gets a
    // different pair.
    bs[0]->SetGroup(bs[1], bs[2]);
    bs[1]->SetGroup(bs[0], bs[2]);
    bs[2]->SetGroup(bs[0], bs[1]);
    sizer->Add(box, 0, wxEXPAND | wxALL, 4);
}

// A row with a value: label n - 1, slider n, value box n + 1. ShowRow and OnSlidePosition find the
// box by adding 1 to the slider's id.
void MyControlTabBase::AddSlider(wxSizer* sizer, int n, int value, int minimum, int maximum, const wxString& label,
                                 const wxColour& colour, const wxFont& font1, const wxFont&)
{
    auto* box = new wxBoxSizer(wxHORIZONTAL);
    box->Add(Label(this, n - 1, label, wxSize(m_labelWidth, -1), 0, font1), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    // Only the slider has a stretch factor, so it takes the width that the label and the box
    // leave, down to kSliderMin.
    box->Add(new MySlider(this, n, value, minimum, maximum, wxDefaultPosition, wxSize(kSliderMin, 20), colour, kDark,
                          label, wxTAB_TRAVERSAL, wxDefaultValidator, "MySlider"),
             1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 2);
    box->Add(ValueBox(this, n + 1, wxDefaultSize), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 2);
    sizer->Add(box, 0, wxEXPAND | wxALL, 4);
}

// A row with a label at each end and no value box. The right label gets no id of its own because
// nothing looks it up; the left one is aligned right, against the slider.
void MyControlTabBase::AddSlider(wxSizer* sizer, int n, int value, int minimum, int maximum, const wxString& left,
                                 const wxString& right, const wxColour& colour, const wxFont& font1, const wxFont&)
{
    auto* box = new wxBoxSizer(wxHORIZONTAL);
    box->Add(10, 0, 0, wxLEFT, 4);
    box->Add(Label(this, n - 1, left, wxSize(m_labelWidth, -1), wxALIGN_RIGHT, font1), 0,
             wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    box->Add(new MySlider(this, n, value, minimum, maximum, wxDefaultPosition, wxSize(kSliderMin, 20), colour, kDark,
                          left, wxTAB_TRAVERSAL, wxDefaultValidator, "MySlider"),
             1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 2);
    box->Add(Label(this, wxID_ANY, right, wxDefaultSize, 0, font1), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 2);
    sizer->Add(box, 0, wxEXPAND | wxALL, 4);
}

// A slider with step buttons and a value box. The box keeps n + 1 as in a plain slider row, so the
// buttons move on to n + 2 for ">" and n + 3 for "<", although "<" stands first on the screen.
void MyControlTabBase::AddSlider2(wxSizer* sizer, int n, int value, int minimum, int maximum, const wxString& label,
                                  const wxColour& colour, const wxFont& font1, const wxFont&)
{
    auto* box = new wxBoxSizer(wxHORIZONTAL);
    box->Add(Label(this, n - 1, label, wxSize(m_labelWidth, -1), 0, font1), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    box->Add(ChoiceButton(this, n + 3, "<", wxDefaultSize), 0, 0, 0);
    box->Add(new MySlider(this, n, value, minimum, maximum, wxDefaultPosition, wxSize(kSliderMin, 20), colour, kDark,
                          label, wxTAB_TRAVERSAL, wxDefaultValidator, "MySlider"),
             1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 1);
    box->Add(ChoiceButton(this, n + 2, ">", wxDefaultSize), 0, 0, 0);
    box->Add(ValueBox(this, n + 1, wxDefaultSize), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 1);
    sizer->Add(box, 0, wxEXPAND | wxALL, 4);
}

// The jog form has no value box, so its buttons start one id earlier: ">" is n + 1 and "<" is n +
// 2. OnButtonClicked has to tell the two forms apart by the row's kind.
void MyControlTabBase::AddSlider2(wxSizer* sizer, int n, int value, int minimum, int maximum, const wxString& left,
                                  const wxString& right, const wxColour& colour, const wxFont& font1, const wxFont&)
{
    auto* box = new wxBoxSizer(wxHORIZONTAL);
    box->Add(Label(this, n - 1, left, wxSize(m_labelWidth, -1), wxALIGN_RIGHT, font1), 0,
             wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    box->Add(ChoiceButton(this, n + 2, "<", wxDefaultSize), 0, 0, 0);
    box->Add(new MySlider(this, n, value, minimum, maximum, wxDefaultPosition, wxSize(kSliderMin, 20), colour, kDark,
                          left, wxTAB_TRAVERSAL, wxDefaultValidator, "MySlider"),
             1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 1);
    box->Add(ChoiceButton(this, n + 1, ">", wxDefaultSize), 0, 0, 0);
    box->Add(Label(this, wxID_ANY, right, wxDefaultSize, 0, font1), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 1);
    sizer->Add(box, 0, wxEXPAND | wxALL, 4);
}

// The label's id is passed on its own here instead of being taken as one below the control's. An
// empty list of choices gives an empty combo rather than an access to choices[0].
void MyControlTabBase::AddCombo(wxSizer* sizer, int labelId, int comboId, const wxString& label,
                                const wxArrayString& choices, const wxFont& labelFont, const wxFont& comboFont,
                                bool expand)
{
    auto* box = new wxBoxSizer(wxHORIZONTAL);
    box->Add(Label(this, labelId, label, wxSize(m_labelWidth, -1), 0, labelFont), 0, wxALIGN_CENTER_VERTICAL | wxLEFT,
             4);
    auto* combo = new MyCombo(this, comboId, choices.IsEmpty() ? wxString() : choices[0], wxDefaultPosition,
                              wxDefaultSize, choices, wxBORDER_NONE | wxCB_READONLY);
    combo->SetBackgroundColour(kValueBox);
    combo->SetForegroundColour(kLabel);
    if (comboFont.IsOk())
        combo->SetFont(comboFont);
    // As wide as the widest choice, with room for the drop button.
    int widest = 0;
    for (const wxString& choice : choices)
        widest = std::max(widest, combo->GetTextExtent(choice).x);
    // Before it is on the screen the toolkit leaves out part of the frame it
    // draws around the text: room for it now, the exact size once shown (FitTexts).
    combo->SetMinSize(wxSize(combo->GetSizeFromTextSize(widest).x + FromDIP(8), -1));
    // The texts are copied, since the caller's list is gone by the time FitTexts measures them
    // again.
    m_fitted.push_back({combo, std::vector<wxString>(choices.begin(), choices.end())});
    if (expand)
        box->Add(combo, 1, wxEXPAND | wxLEFT | wxRIGHT, 2);
    else
        box->Add(combo, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 2);
    sizer->Add(box, 0, wxEXPAND | wxALL, 2);
}

// Measures the boxes again once they are on the screen and widens those that are too narrow.
// Returns true only when something grew, which tells the paint handler to lay out the windows
// around the page as well.
bool MyControlTabBase::FitTexts()
{
    // Once every box was measured on the screen, their frames are known.
    if (m_bFittedOnScreen)
        return false;
    bool changed = false;
    bool all = true;
    for (const auto& [control, texts] : m_fitted) {
        // A control not on the screen yet is measured at a later paint.
        if (!control->IsShownOnScreen()) {
            // Asks for another try at the next paint, and all = false keeps the page from being
            // marked as finished.
            m_bFitOnPaint = true;
            all = false;
            continue;
        }
        // Measured now, in the font the control has now.
        int widest = 0;
        for (const wxString& text : texts)
            widest = std::max(widest, control->GetTextExtent(text).x);
        const int needs = control->GetSizeFromTextSize(widest).x;
        // Boxes grow but do not shrink here, so repeated calls settle instead of moving the layout
        // back and forth.
        if (control->GetMinSize().x < needs) {
            control->SetMinSize(wxSize(needs, -1));
            changed = true;
        }
    }
    // Final only when each box was measured, there was at least one, and no build is still adding
    // rows.
    m_bFittedOnScreen = all && !m_fitted.empty() && !m_build;
    if (!changed)
        return false;
    if (m_bScrolls) {
        // The page's least width was fixed when the build ended, so wider boxes need it computed
        // anew, with the scroll bar as there. GetMetric gives -1 where the platform has no value,
        // hence the lower bound of 0.
        const int bar = std::max(0, wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this));
        SetMinSize(wxSize(GetSizer()->CalcMin().x + bar, GetMinSize().y));
    }
    Layout();
    // Layout places the rows; FitInside then brings the scrolled area up to their new size.
    FitInside();
    return true;
}

MyControlTabBase::~MyControlTabBase()
{
    // The queued job holds a pointer to this page and must not run after it is gone.
    idle_build::Remove(this);
}

// Builds the page before returning: the latest possible time as the limit means that the loop does
// not stop between rows.
void MyControlTabBase::Init(const Look& look, bool scrollbars)
{
    StartBuild(look, scrollbars);
    BuildRows(idle_build::Clock::time_point::max());
}

void MyControlTabBase::InitLater(const Look& look, bool scrollbars)
{
    StartBuild(look, scrollbars);
    // The job reports through its result whether the page is finished; until then each call goes
    // on from the row where the last one stopped.
    idle_build::Add(this, [this](idle_build::Clock::time_point until) { return BuildRows(until); });
}

// Completes a build that was put off. Nothing happens when the page is finished or when the call
// comes from within the build itself.
void MyControlTabBase::EnsureBuilt()
{
    // BuildRow looks up controls through Window, which calls this method. Without the building
    // test that lookup would start the remaining rows in the middle of the current one.
    if (!m_build || m_build->building)
        return;
    // Taken out of the queue first, so that the idle job does not come back to a finished page.
    idle_build::Remove(this);
    BuildRows(idle_build::Clock::time_point::max());
}

void MyControlTabBase::BuildBeforeOthers()
{
    // Only a page with rows still to build, and not in the middle of building them, has a place in
    // the queue worth changing.
    if (m_build && !m_build->building)
        idle_build::MoveToFront(this);
}

// Makes the state that the slices share. A non-null m_build is the sign that the page is
// unfinished. The sizer stays unattached until FinishBuild, so the window is not laid out with
// half its rows.
void MyControlTabBase::StartBuild(const Look& look, bool scrollbars)
{
    m_build = std::make_unique<Build>();
    m_build->look = look;
    m_build->scrollbars = scrollbars;
    m_build->sizer = new wxBoxSizer(wxVERTICAL);
    SetBackgroundColour(kDark);
}

// Adds the two buttons and the status line above the rows. It runs in the first slice, before any
// row, and does nothing when the look asks for no buttons.
void MyControlTabBase::AddSaveRevert()
{
    const Look& look = m_build->look;
    if (!look.saveRevert)
        return;
    wxBoxSizer* sizer = m_build->sizer;
    // Each page has its own ids: 9099 and 9100 on Basic, 9999 and 10000 on Picture, 10999 and
    // 11000 on Advanced, 12041 for both on Color. The page's offset is added to them.
    const int save = m_page == ControlPage::Basic      ? 9099
                     : m_page == ControlPage::Picture  ? 9999
                     : m_page == ControlPage::Advanced ? 10999
                                                       : 12041;
    // The Color page's two buttons share one id; each is connected on its own.
    const int revert = m_page == ControlPage::Color ? save : save + 1;
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_pSave = new MyButton(this, save + m_nIdOffset, _("SAVE"), wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, false,
                           kValueBox, kButton, kButtonSelected);
    m_pRevert = new MyButton(this, revert + m_nIdOffset, _("REVERT"), wxDefaultPosition, wxDefaultSize, wxBORDER_NONE,
                             false, kValueBox, kButton, kButtonSelected);
    for (MyButton* b : {m_pSave, m_pRevert})
        b->SetFont(look.font1);
    const int width = std::max(m_pSave->GetBestSize().x, m_pRevert->GetBestSize().x);
    for (MyButton* b : {m_pSave, m_pRevert}) {
        b->SetMinSize(wxSize(width, -1));
        buttons->Add(b, 0, wxLEFT | wxRIGHT, 2);
    }
    // Bound to the buttons themselves. These handlers do not skip the event, so it does not travel
    // on to OnButtonClicked, which the page binds for the rows.
    m_pSave->Bind(wxEVT_BUTTON, &MyControlTabBase::OnButtonSave, this);
    m_pRevert->Bind(wxEVT_BUTTON, &MyControlTabBase::OnButtonRevert, this);
    sizer->Add(buttons, 0, wxALIGN_CENTER | wxALL, 4);
    // A read's outcome that came before the page was built is shown now.
    m_pStatus = new wxStaticText(this, wxID_ANY, m_strStatus, wxDefaultPosition, wxDefaultSize,
                                 wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    m_pStatus->SetForegroundColour(wxColour(255, 200, 0));
    sizer->Add(m_pStatus, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);
}

// Builds rows until the given time and returns true once the page is finished. The clock is read
// after a row, so even a call whose time has already passed builds one row and the build moves
// forward.
bool MyControlTabBase::BuildRows(idle_build::Clock::time_point until)
{
    if (!m_build)
        return true;
    Build& build = *m_build;
    // Marks this call as running, so that lookups made by the rows do not enter the build a second
    // time.
    build.building = true;
    // Done once, in the first slice: the label width must be known before the first row, as rows
    // already made are not widened later.
    if (!build.measured) {
        AddSaveRevert();
        // Labels are as wide as the page's widest, so that the rows line up;
        // choice buttons and value boxes as wide as their row's widest text.
        build.rows = PageRows();
        // The widest label in its own font sets the column, plus 4 units. If the widest takes 118
        // pixels at normal scale, every row's label gets 122.
        m_labelWidth = 0;
        for (const ControlRow* row : build.rows)
            m_labelWidth = std::max(m_labelWidth, TextWidth(this, _(row->label), RowLabelFont(*row, build.look)));
        m_labelWidth += FromDIP(4);
        build.measured = true;
    }
    while (build.next < build.rows.size()) {
        BuildRow(*build.rows[build.next++]);
        if (idle_build::Clock::now() >= until)
            break;
    }
    // Cleared between slices too; otherwise EnsureBuilt would take a waiting page for a running
    // build and leave it unfinished.
    build.building = false;
    if (build.next < build.rows.size())
        return false;
    FinishBuild();
    return true;
}

// Turns one table row into its controls, sets the starting value and connects the label. The
// controls are made with the page's offset in their ids.
void MyControlTabBase::BuildRow(const ControlRow& r)
{
    const Look& look = m_build->look;
    wxBoxSizer* sizer = m_build->sizer;
    const wxFont noFont = wxNullFont;
    if (const char* section = SectionOf(r))
        AddTitle(sizer, wxID_ANY, _(section), look.font1, noFont);
    // n carries the offset and goes to the Add methods. Window, Button and Combo add the offset
    // themselves, so the lookups below pass the plain id.
    const int n = ControlIdOf(r.key) + m_nIdOffset;
    const wxFont labelFont = RowLabelFont(r, look);
    switch (r.kind) {
    case ControlKind::Slider:
    case ControlKind::Local:
        AddSlider(sizer, n, r.initial, r.minimum, r.maximum, _(r.label), SliderColour(r), labelFont, noFont);
        break;
    case ControlKind::SliderSteps:
        AddSlider2(sizer, n, r.initial, r.minimum, r.maximum, _(r.label), SliderColour(r), labelFont, noFont);
        break;
    case ControlKind::Jog:
        AddSlider(sizer, n, r.initial, -1, -1, r.label, r.rightLabel, SliderColour(r), labelFont, noFont);
        break;
    case ControlKind::JogSteps:
        AddSlider2(sizer, n, r.initial, -1, -1, r.label, r.rightLabel, SliderColour(r), labelFont, noFont);
        break;
    case ControlKind::Toggle:
        AddToggle(sizer, n, _(r.label), _(r.choices[0].text), _(r.choices[1].text), labelFont,
                  m_page == ControlPage::Basic ? look.font2 : noFont);
        // A negative initial value leaves both buttons unselected. Otherwise 0 selects the button
        // at id + 1 and 1 the one at id + 2.
        if (r.initial >= 0)
            Button(ControlIdOf(r.key) + 1 + r.initial)->Select();
        break;
    case ControlKind::Choice: {
        wxArrayString choices;
        // The choices go in untranslated, unlike the label: ShowRow and OnComboSelected match an
        // item by the table's text, and a translated item would not be found.
        for (int i = 0; i < r.choiceCount; ++i)
            choices.Add(r.choices[i].text);
        AddCombo(sizer, LabelIdOf(r.key) + m_nIdOffset, n, _(r.label), choices, labelFont,
                 look.combosUseFont2 ? look.font2 : look.font1, look.expandFirstCombo && m_build->firstCombo);
        // Only the page's first combo may stretch, so the flag drops after any combo, whether it
        // was stretched or not.
        m_build->firstCombo = false;
        if (r.initial >= 0)
            Combo(ControlIdOf(r.key))->SetValue(r.choices[r.initial].text);
        break;
    }
    // Rows of this kind get no control of their own on the page.
    case ControlKind::Position:
        break;
    }
    // The id after a jog's slider belongs to a step button or to nothing, so the cast and the kind
    // together pick out the real value boxes.
    if (auto* box = dynamic_cast<MyValueBox*>(Window(ControlIdOf(r.key) + 1));
        box && (r.kind == ControlKind::Slider || r.kind == ControlKind::Local || r.kind == ControlKind::SliderSteps)) {
        // Sized for the widest text the row can show, not the present one, so the slider beside it
        // does not change length as the value moves. The texts go to m_fitted for the second
        // measuring.
        std::vector<wxString> texts = ControlWidestValueTexts(r);
        int widest = 0;
        for (const wxString& text : texts)
            widest = std::max(widest, box->GetTextExtent(text).x);
        box->SetMinSize(wxSize(box->GetSizeFromTextSize(widest).x, -1));
        m_fitted.push_back({box, std::move(texts)});
    }
    // Only a row with an inquiry gets a clickable label; a click on it asks the camera for the
    // present value.
    if (wxWindow* label = Window(LabelIdOf(r.key)); label && r.readBack[0].inquiry)
        label->Bind(wxEVT_LEFT_DOWN, &MyControlTabBase::OnMouseClicked, this);
}

// Attaches the sizer, sets the scrolling and connects the events, once all rows exist.
void MyControlTabBase::FinishBuild()
{
    // Moved out first, so the page counts as built from here on: lookups made by OnBuilt or the
    // callback below do not start the build again. The local keeps the look alive until the end.
    const std::unique_ptr<Build> build = std::move(m_build);
    wxBoxSizer* sizer = build->sizer;
    SetBackgroundColour(kDark);
    SetSizer(sizer);
    Layout();
    m_bScrolls = build->scrollbars;
    if (m_bScrolls) {
        // Scrolls in steps of 10 pixels; the 1 by 1 area is only a start, and FitInside sets the
        // real one.
        SetScrollbars(10, 10, 1, 1, 0, 0);
        // As wide as its rows with a scroll bar beside them, as high as the
        // room it is given: the rows scroll.
        const int bar = std::max(0, wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this));
        SetMinSize(wxSize(sizer->CalcMin().x + bar, FromDIP(60)));
    }
    FitInside();

    Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
        // A paint handler must create this DC even when there is little to draw; without it the
        // area stays invalid and, on some platforms, is painted over and over.
        wxPaintDC dc(this);
        dc.Clear();
        DrawRules(dc);
        event.Skip();
        if (!m_bFitOnPaint)
            return;
        m_bFitOnPaint = false;
        // Put off until the paint is over, because fitting changes sizes and lays out windows.
        CallAfter([this] {
            // Cleared again, as a show event may have set it in the meantime and the measuring
            // happens now anyway. FitTexts sets it once more if some control is still hidden.
            m_bFitOnPaint = false;
            if (!FitTexts())
                return;
            // A wider page needs room from each window around it. The cached best size is dropped
            // before each layout, or the parent would go on using the old width.
            for (wxWindow* w = GetParent(); w && !w->IsTopLevel(); w = w->GetParent()) {
                w->InvalidateBestSize();
                w->Layout();
                if (auto* scrolled = dynamic_cast<wxScrolledWindow*>(w))
                    scrolled->FitInside();
                // A window of a fixed least size asks its own parent for no
                // more room (the advanced mode's settings panel scrolls).
                if (w->GetMinSize().IsFullySpecified())
                    break;
            }
        });
    });
    // A page's boxes take their true sizes the first times it is on the
    // screen; the windows around it then make room.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        // Showing the page asks for a fitting at the next paint; hiding it withdraws the request.
        m_bFitOnPaint = event.IsShown();
        event.Skip();
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // The rules stretch with the page, so a new size needs the whole page drawn again, not
        // just the strip that was uncovered.
        Refresh();
        event.Skip();
    });
    Bind(wxEventTypeTag<wxCommandEvent>(wxEVT_COMMAND_MYSLIDE_POSITION), &MyControlTabBase::OnSlidePosition, this);
    Bind(wxEVT_COMBOBOX, &MyControlTabBase::OnComboSelected, this);
    Bind(wxEVT_BUTTON, &MyControlTabBase::OnButtonClicked, this);
    // The sliders queued their first positions while the rows were built;
    // those tell no change of the operator's and are let go.
    m_bSettling = true;
    // Runs from the event queue after this method has returned. Until then OnSlidePosition drops
    // what it gets, so building a page sends nothing to the camera.
    CallAfter([this] { m_bSettling = false; });
    // The page's own hook runs before the callback in m_built, so the callback meets a page that
    // is fully set up.
    OnBuilt(build->look);
    if (m_built)
        m_built();
}

void MyControlTabBase::DrawRules(wxDC& dc)
{
    if (m_rules.empty())
        return;
    // Moves the drawing origin with the scroll position; without it the rules would stay in place
    // while the rows scroll.
    DoPrepareDC(dc);
    // A shade darker than the page, as the toolkit's separators are drawn on it.
    const wxColour back = GetBackgroundColour();
    // Each channel is 4 lower than the background's: the page's 36 becomes 32. The bound of 0
    // keeps a nearly black page from giving a negative channel.
    const wxColour rule(std::max(back.Red() - 4, 0), std::max(back.Green() - 4, 0), std::max(back.Blue() - 4, 0));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(rule));
    // A place that is hidden or was given no room has no rule to draw.
    for (wxSizerItem* item : m_rules)
        if (item->IsShown() && !item->GetRect().IsEmpty())
            dc.DrawRectangle(item->GetRect());
}

std::vector<const ControlRow*> MyControlTabBase::PageRows() const
{
    return ControlRowsOf(m_page);
}

const ControlRow* MyControlTabBase::RowOf(int id) const
{
    return FindControlRowById(m_page, id);
}

const ControlRow* MyControlTabBase::RowOfLabel(int labelId) const
{
    return FindControlRowByLabel(m_page, labelId);
}

const char* MyControlTabBase::SectionOf(const ControlRow& row) const
{
    return row.section;
}

wxColour MyControlTabBase::SliderColour(const ControlRow&) const
{
    return wxColour(128, 128, 128);
}

wxFont MyControlTabBase::RowLabelFont(const ControlRow&, const Look& look) const
{
    return look.font1;
}

// ---------------------------------------------------------------------------
// Controls

wxWindow* MyControlTabBase::Window(int id) const
{
    // A page asked for its controls is built now if it was not yet.
    const_cast<MyControlTabBase*>(this)->EnsureBuilt();
    // Ids in this class are the table's, without the offset; it is added here so that the pages
    // can share one table. The result is null when the page has no such control.
    return FindWindow(id + m_nIdOffset);
}

MyButton* MyControlTabBase::GetSaveButton() const
{
    // The buttons are made during the build, so a page that is still waiting is completed before
    // the pointer is read.
    const_cast<MyControlTabBase*>(this)->EnsureBuilt();
    return m_pSave;
}

MyButton* MyControlTabBase::GetRevertButton() const
{
    const_cast<MyControlTabBase*>(this)->EnsureBuilt();
    return m_pRevert;
}

wxWindow* MyControlTabBase::GetControl(int id) const
{
    return Window(id);
}

MySlider* MyControlTabBase::Slider(int id) const
{
    // Null both for an unknown id and for a control of another type, so callers test a single
    // thing.
    return dynamic_cast<MySlider*>(Window(id));
}

MyButton* MyControlTabBase::Button(int id) const
{
    return dynamic_cast<MyButton*>(Window(id));
}

MyCombo* MyControlTabBase::Combo(int id) const
{
    return dynamic_cast<MyCombo*>(Window(id));
}

// Ids without a window are passed over, which lets callers list ids that a page may not have.
void MyControlTabBase::EnableIds(std::initializer_list<int> ids, bool enable)
{
    for (int id : ids)
        if (wxWindow* w = Window(id))
            w->Enable(enable);
}

// The ids to switch follow from what the Add methods laid down for the kind: a slider with steps
// has four in a row, a jog with steps three, and a toggle has none at its own id.
void MyControlTabBase::EnableRow(const ControlRow& row, bool enable)
{
    const int id = ControlIdOf(row.key);
    switch (row.kind) {
    case ControlKind::SliderSteps:
        EnableIds({id, id + 1, id + 2, id + 3}, enable);
        break;
    case ControlKind::JogSteps:
        EnableIds({id, id + 1, id + 2}, enable);
        break;
    case ControlKind::Toggle:
        EnableIds({id + 1, id + 2}, enable);
        break;
    default:
        EnableIds({id, id + 1}, enable);
        break;
    }
}

void MyControlTabBase::SetLabelColour(const ControlRow& row, const wxColour& colour)
{
    if (wxWindow* label = Window(LabelIdOf(row.key))) {
        label->SetForegroundColour(colour);
        label->Refresh();
    }
}

// Only ever turns a label red. A value that is back at the saved one does not turn it white here;
// that is done by UpdateCameraInfoUI with whiten set.
void MyControlTabBase::MarkIfChanged(const ControlRow& row)
{
    if (m_pCameraInfo && ControlDiffers(row, *m_pCameraInfo, m_savedInfo))
        SetLabelColour(row, kRed);
}

// ---------------------------------------------------------------------------
// Showing a record

void MyControlTabBase::ShowRow(const ControlRow& row)
{
    if (!m_pCameraInfo)
        return;
    const MyCameraInfo& info = *m_pCameraInfo;
    // Range, text and the list of choices can depend on the camera, so the context is taken from
    // the same record as the value.
    const ControlContext context = ControlContextOf(info);
    const int value = ControlGet(row, info);
    switch (row.kind) {
    case ControlKind::Slider:
    case ControlKind::SliderSteps:
    case ControlKind::Local: {
        MySlider* slider = Slider(ControlIdOf(row.key));
        if (!slider)
            return;
        // The range comes before the position, since the position is counted in the range of this
        // camera.
        slider->SetMax(ControlMaximum(row, context));
        // SetPosition gets an empty text below. OnSlidePosition takes that as neither a release
        // nor a drag, so showing a record does not send it back to the camera.
        int position = 0;
        // A knob the user holds stays where the user put it.
        if (ControlPositionOfValue(row, value, context, position) && !slider->IsDragging())
            slider->SetPosition(position, wxEmptyString);
        // A local row shows where its knob stands; the others show the record's value, even while
        // the user holds the knob somewhere else.
        if (auto* box = dynamic_cast<MyValueBox*>(Window(ControlIdOf(row.key) + 1)))
            box->ChangeValue(row.kind == ControlKind::Local ? wxString::Format("%d", slider->GetValue())
                                                            : ControlValueText(row, value, context));
        break;
    }
    case ControlKind::Toggle: {
        // Any result other than 0 or 1 means that the value matches neither choice, and then
        // neither button stays selected.
        const int choice = ControlChoiceOf(row, value);
        MyButton* a = Button(ControlIdOf(row.key) + 1);
        MyButton* b = Button(ControlIdOf(row.key) + 2);
        if (!a || !b)
            return;
        if (choice == 0)
            a->Select();
        else if (choice == 1)
            b->Select();
        else {
            a->Unselect();
            b->Unselect();
        }
        break;
    }
    case ControlKind::Choice: {
        MyCombo* combo = Combo(ControlIdOf(row.key));
        if (!combo)
            return;
        if (row.mapping == ControlMapping::None && row.member && wxString(row.member) == "m_nWBMode") {
            // The white balance modes in the table's order; six with a "QLB" lens.
            const int count = context.qlbLens ? 6 : 10;
            // The list is filled again only when its length or first entry differs, so showing the
            // same camera repeatedly leaves it alone.
            if (static_cast<int>(combo->GetCount()) != count || combo->GetString(0) != table_WB_mode[0]) {
                combo->Clear();
                for (int i = 0; i < count; ++i)
                    combo->Append(table_WB_mode[i]);
            }
        }
        const int choice = ControlChoiceOf(row, value);
        // Found by text and not by index, as the list may be shorter than the table. A choice that
        // the list lacks, or a value with no choice, leaves the combo without a selection.
        const int item = choice >= 0 ? combo->FindString(row.choices[choice].text) : wxNOT_FOUND;
        if (item != wxNOT_FOUND)
            combo->SetSelection(item);
        else
            combo->SetSelection(wxNOT_FOUND);
        break;
    }
    default:
        break;
    }
}

// Draws every row from the record and sets what is enabled afterwards, from that same record.
void MyControlTabBase::ShowAll()
{
    if (!m_pCameraInfo)
        return;
    for (const ControlRow* row : PageRows())
        ShowRow(*row);
    ApplyEnables(*m_pCameraInfo, ControlContextOf(*m_pCameraInfo));
}

void MyControlTabBase::ApplyEnables(const MyCameraInfo& info, const ControlContext& context)
{
    // The exposure mode decides which of shutter, iris, gain and bright the operator sets.
    for (int modeId : {9146, 10028}) {
        // The two ids are the exposure mode combos of different pages; where this page has no such
        // combo, the step is passed over.
        const ControlRow* mode = FindControlRowById(m_page, modeId);
        if (!mode || mode->kind != ControlKind::Choice)
            continue;
        const ExposureIds e = ExposureOf(modeId);
        bool shutter = false, iris = false, gain = false, bright = false;
        // Everything starts as off and each mode names what it turns on. On the page of 9146, mode
        // 10 enables 9154 and 9155 and disables the iris, gain and bright rows at 9157, 9160 and
        // 9163 with their boxes; mode 0 disables all four rows.
        switch (info.m_nExposureMode) {
        case 0:
            break;
        case 3:
            shutter = iris = gain = true;
            break;
        case 10:
            shutter = true;
            break;
        case 11:
            iris = true;
            break;
        case 13:
            bright = true;
            break;
        default:
            continue; // unknown mode: enabling unchanged
        }
        EnableIds({e.shutter, e.shutter + 1}, shutter);
        EnableIds({e.iris, e.iris + 1}, iris);
        EnableIds({e.gain, e.gain + 1}, gain);
        EnableIds({e.bright, e.bright + 1}, bright);
    }
    // Tally: only a camera with a tally lamp.
    for (int tallyId : {9172, 11056})
        if (const ControlRow* tally = FindControlRowById(m_page, tallyId); tally && tally->kind == ControlKind::Choice)
            EnableRow(*tally, context.hasTally);
}

// Makes info the page's record and shows it. Only the pointer is kept, so the record must outlive
// its use here. With whiten set, the red marks are taken off as well.
void MyControlTabBase::UpdateCameraInfoUI(MyCameraInfo* info, bool whiten)
{
    if (!info)
        return;
    // Needed before ShowAll, which must find all its controls.
    EnsureBuilt();
    // A snapshot belongs to one camera: another camera starts from its own values.
    if (m_savedInfo.m_strAddress != info->m_strAddress)
        m_savedInfo = *info;
    // Record and address are set together: the sending methods note both, and Current later
    // compares them.
    m_pCameraInfo = info;
    m_strCameraAddress = info->m_strAddress;
    ShowAll();
    if (!whiten)
        return;
    int count = 0;
    const int* ids = WhiteLabels(m_page, count);
    for (int i = 0; i < count; ++i) {
        if (wxWindow* label = FindWindow(ids[i])) {
            label->SetForegroundColour(kWhite);
            label->Refresh();
        }
    }
}

void MyControlTabBase::OnButtonSave(wxCommandEvent&)
{
    if (!m_pCameraInfo)
        return;
    // Only the snapshot changes and nothing is sent. The record now equals what is saved, so the
    // labels are whitened by the call below.
    m_savedInfo = *m_pCameraInfo;
    UpdateCameraInfoUI(m_pCameraInfo, true);
}

void MyControlTabBase::ShowReadStarted()
{
    // The text of an earlier failure goes away as soon as a new read begins.
    m_bReading = true;
    SetStatus(wxEmptyString);
}

void MyControlTabBase::SetStatus(const wxString& text)
{
    // Kept apart from the control because the page may not be built yet; AddSaveRevert then
    // creates the status line with this text.
    m_strStatus = text;
    if (m_pStatus)
        m_pStatus->SetLabel(text);
}

void MyControlTabBase::ShowReadResult(bool ok, const wxString& why)
{
    m_bReading = false;
    // A page still waiting to be built has no status control either, but if its look asks for one
    // the result is kept for later.
    if (!m_pStatus && !(m_build && m_build->look.saveRevert))
        return; // a page without a status line
    if (ok) {
        SetStatus(wxEmptyString);
        return;
    }
    SetStatus(_("The camera did not answer: the values shown are the last ones read."));
    SendLogMessage(wxString::Format(_("%s: the settings of the page were not read (%s)."), m_strCameraAddress, why));
}

wxString MyControlTabBase::GetStatusText() const
{
    return m_pStatus ? m_pStatus->GetLabel() : m_strStatus;
}

// ---------------------------------------------------------------------------
// Sending

bool MyControlTabBase::Current(MyCameraInfo* info, const wxString& address) const
{
    // Tells whether an answer still belongs to the record it was asked for. A record may have been
    // given to another camera in the meantime, and then its address differs from the noted one. An
    // empty address never matches.
    return info && info->m_strAddress == address && !address.empty();
}

// Submits one command and returns whether it was taken. When it returns false, done is not called
// for it; SendCommands depends on that to count each command once.
bool MyControlTabBase::Send(const wxString& address, VISCA_COMMAND_TYPE type, const std::array<unsigned char, 18>& args,
                            std::function<void(const VISCAResult&)> done)
{
    if (!m_pSession)
        return false;
    // Raised before the command goes out, so that an early answer cannot lower the count first. It
    // is lowered in one place for an answer and in another for a command that was not submitted.
    m_nPending++;
    const int r = m_pSession->Send(address, type, args, m_results.Guard([this, done](const VISCAResult& result) {
        m_nPending--;
        if (done)
            done(result);
    }));
    if (r < 0) {
        // Not submitted: no result will come for it.
        m_nPending--;
        return false;
    }
    return true;
}

// Sends a group and calls done once, after the last of its commands is accounted for. Returns true
// when at least one was submitted. If a precondition fails or the group is empty, it returns false
// without calling done.
bool MyControlTabBase::SendCommands(const ControlCommands& commands, SendDone done)
{
    if (m_strCameraAddress.empty() || !m_pCameraInfo || !m_pSession || commands.empty())
        return false;
    struct Tally {
        size_t left;
        bool accepted = true;
        bool superseded = false;
    };
    // Shared by the callbacks, because the answers arrive after this method has returned.
    auto tally = std::make_shared<Tally>();
    tally->left = commands.size();
    // One refused command spoils the whole group, and a superseded one is reported apart. Of three
    // commands with two accepted and one superseded, done gets false and true: not accepted, but
    // replaced by a newer one.
    auto count = [tally, done](bool accepted, bool superseded) {
        if (superseded)
            tally->superseded = true;
        else if (!accepted)
            tally->accepted = false;
        if (--tally->left == 0 && done)
            done(tally->accepted && !tally->superseded, tally->superseded);
    };
    bool submitted = false;
    // A command that could not be submitted is counted as refused on the spot; otherwise the tally
    // would never reach zero and done would not be called.
    for (const ControlCommand& c : commands) {
        if (Send(m_strCameraAddress, c.type, c.args, [count](const VISCAResult& result) {
                count(result.Succeeded(), result.outcome == VISCAOutcome::Superseded);
            }))
            submitted = true;
        else
            count(false, false);
    }
    return submitted;
}

// Sends one row's value and writes it to the record only when the camera accepts. The final flag
// is false during a drag, which leaves out the follow-up reads until the knob is released.
void MyControlTabBase::SendValue(const ControlRow& row, int value, bool final)
{
    if (!m_pCameraInfo)
        return;
    // A value that is not allowed goes nowhere, and the control returns to what the record holds.
    if (!MaySend(row, value)) {
        ShowRow(row);
        return;
    }
    const ControlCommands commands = ControlCommandsFor(row, value, *m_pCameraInfo, ControlContextOf(*m_pCameraInfo));
    // Noted now, since the page may show another camera by the time the answer comes.
    MyCameraInfo* info = m_pCameraInfo;
    const wxString address = m_strCameraAddress;
    const ControlRow* r = &row;
    const bool sent = SendCommands(commands, [this, info, address, r, value, final](bool accepted, bool superseded) {
        if (!Current(info, address) || superseded)
            return; // another camera now, or a newer value took this one's place
        if (accepted)
            ControlSet(*r, *info, value);
        // The record has been updated, but the page now shows another one, so its controls are
        // left alone.
        if (info != m_pCameraInfo)
            return;
        if (accepted) {
            MarkIfChanged(*r);
            if (final)
                FollowUp(*r);
        }
        // A refused value springs back to the camera's.
        ShowRow(*r);
        ApplyEnables(*info, ControlContextOf(*info));
    });
    // Nothing was submitted, so the control is put back here. During a drag it is left as it is
    // until the release.
    if (!sent && final)
        ShowRow(row);
}

// Some settings change others in the camera; the row names what to read again after it was
// accepted.
void MyControlTabBase::FollowUp(const ControlRow& row)
{
    MyCameraInfo* info = m_pCameraInfo;
    const wxString address = m_strCameraAddress;
    auto refresh = [this, info, address](bool) {
        // The answer may fill a record that the page no longer shows, in which case nothing is
        // drawn.
        if (Current(info, address) && info == m_pCameraInfo)
            ShowAll();
    };
    switch (row.followUp) {
    case ControlFollowUp::None:
        break;
    case ControlFollowUp::ReadBlock:
        // The page's own block, so that the record keeps the page's view of
        // the values (the picture block has no compensation switch, for one).
        if (m_pSession)
            m_pSession->RereadBlock(info, m_page == ControlPage::Picture ? CameraBlock::Preset : CameraBlock::Basic,
                                    row.followUpDelayMs, m_results.Guard(refresh));
        break;
    case ControlFollowUp::ReadBright:
    case ControlFollowUp::ReadGains: {
        struct Ask {
            VISCA_COMMAND_TYPE inquiry;
            int MyCameraSettings::*member;
        };
        // Each inquiry is paired with the member that its answer fills; the two gains are asked
        // for separately and may be answered in either order.
        const std::vector<Ask> asks = row.followUp == ControlFollowUp::ReadBright
                                          ? std::vector<Ask>{{INQ_BRIGHT_POSITION, &MyCameraSettings::m_nBright}}
                                          : std::vector<Ask>{{INQ_R_GAIN, &MyCameraSettings::m_nRedGain},
                                                             {INQ_B_GAIN, &MyCameraSettings::m_nBlueGain}};
        for (const Ask& ask : asks) {
            Send(address, ask.inquiry, {}, [this, info, address, ask, refresh](const VISCAResult& result) {
                // Only a seven-byte reply with 0x50 in its second byte is used. The value lies in
                // the low halves of bytes 4 and 5: 0x0B and 0x04 give 11 * 16 + 4 = 180.
                const std::vector<unsigned char>& m = result.reply;
                if (Current(info, address) && result.Succeeded() && m.size() == 7 && m[1] == 0x50)
                    info->*ask.member = (m[4] & 15) * 16 + (m[5] & 15);
                // Also done after a failed inquiry: the page is then simply drawn from the values
                // the record already has.
                refresh(true);
            });
        }
        break;
    }
    }
}

// ---------------------------------------------------------------------------
// Handlers

void MyControlTabBase::OnLocalSlide(const ControlRow& row, int position, bool)
{
    if (!m_pCameraInfo)
        return;
    // Only the record changes; a local row has no command for the camera.
    ControlSet(row, *m_pCameraInfo, ControlValueOfPosition(row, position, ControlContextOf(*m_pCameraInfo)));
}

int MyControlTabBase::JogSpeed(const ControlRow&) const
{
    // Every jog row takes the record's focus speed here, and 0 when no record is shown.
    return m_pCameraInfo ? m_pCameraInfo->m_nFocusSpeed : 0;
}

bool MyControlTabBase::MaySend(const ControlRow&, int)
{
    return true;
}

void MyControlTabBase::OnSlidePosition(wxCommandEvent& event)
{
    const int id = event.GetId() - m_nIdOffset;
    const ControlRow* row = RowOf(id);
    const int v = event.GetInt();
    // The row must be met at its main id, as a lookup may also find it by the id of one of its
    // other controls. Negative positions and anything that arrives while the page settles are
    // dropped.
    if (!row || ControlIdOf(row->key) != id || v < 0 || m_strCameraAddress.empty() || !m_pCameraInfo || m_bSettling)
        return;
    // The event's text tells the cause: it is filled when the knob is let go and empty otherwise.
    const bool released = !event.GetString().empty();
    MySlider* slider = Slider(id);
    switch (row->kind) {
    case ControlKind::Local:
        OnLocalSlide(*row, v, released);
        if (auto* box = dynamic_cast<MyValueBox*>(Window(id + 1)))
            box->ChangeValue(wxString::Format("%d", v));
        return;
    case ControlKind::Jog:
    case ControlKind::JogSteps: {
        // The release is passed on as well, so that the command can depend on it. The range is
        // taken as at least 2, also when the slider is missing.
        const ControlCommand c =
            ControlJogCommand(*row, v, slider ? std::max(slider->GetMax(), 2) : 2, JogSpeed(*row), released);
        // No callback: a jog moves something and leaves no value to keep in the record.
        SendCommands({c}, nullptr);
        return;
    }
    case ControlKind::Slider:
    case ControlKind::SliderSteps:
        break;
    default:
        return;
    }
    // Events without a cause come from the knob being dragged, from key
    // steps and from showing the record: only the drag sends at once.
    const bool dragging = slider && slider->IsDragging();
    if (!released && !dragging)
        return;
    // Each step of a drag sends a value that is not final; the release sends the final one, which
    // allows the follow-up.
    SendValue(*row, ControlValueOfPosition(*row, v, ControlContextOf(*m_pCameraInfo)), released);
}

void MyControlTabBase::OnComboSelected(wxCommandEvent& event)
{
    // Skipped so that other handlers of the selection see it too.
    event.Skip();
    const int id = event.GetId() - m_nIdOffset;
    const ControlRow* row = RowOf(id);
    MyCombo* combo = Combo(id);
    if (!row || row->kind != ControlKind::Choice || !combo || m_strCameraAddress.empty() || !m_pCameraInfo)
        return;
    // Looked up by text because the shown list can be shorter than the table's. A text the table
    // does not know is not sent; the row goes back to the record's value.
    const int choice = ControlChoiceByText(*row, combo->GetStringSelection());
    if (choice < 0)
        return ShowRow(*row);
    SendValue(*row, row->choices[choice].value, true);
}

void MyControlTabBase::OnButtonClicked(wxCommandEvent& event)
{
    const int id = event.GetId() - m_nIdOffset;
    const ControlRow* row = RowOf(id);
    if (!row || m_strCameraAddress.empty() || !m_pCameraInfo)
        return;
    switch (row->kind) {
    case ControlKind::Toggle:
        // The distance from the row's id gives the choice: id + 1 is choice 0 and id + 2 is choice
        // 1.
        if (id == ControlIdOf(row->key) + 1 || id == ControlIdOf(row->key) + 2)
            SendValue(*row, row->choices[id - ControlIdOf(row->key) - 1].value, true);
        return;
    case ControlKind::SliderSteps:
    case ControlKind::JogSteps: {
        // ">" is the first button after the value box (or after the slider for a jog).
        const int n = ControlIdOf(row->key);
        // With a row id of 100, a slider with steps has ">" at 102 and "<" at 103, while a jog has
        // them at 101 and 102. So 102 means up in one and down in the other, and the kind must
        // decide.
        const bool up = row->kind == ControlKind::SliderSteps ? id == n + 2 : id == n + 1;
        if (id == n)
            return;
        const int value = ControlGet(*row, *m_pCameraInfo);
        const ControlCommands commands = ControlStepCommands(*row, up, value);
        MyCameraInfo* info = m_pCameraInfo;
        const wxString address = m_strCameraAddress;
        const ControlRow* r = row;
        // Only a slider with steps has a value to keep; for a jog the answer changes nothing.
        SendCommands(commands, [this, info, address, r, up, value](bool accepted, bool) {
            if (!Current(info, address) || r->kind != ControlKind::SliderSteps)
                return;
            if (accepted)
                ControlSet(*r, *info, ControlStepValue(*r, up, value));
            if (info == m_pCameraInfo) {
                if (accepted)
                    MarkIfChanged(*r);
                ShowRow(*r);
            }
        });
        return;
    }
    default:
        return;
    }
}

void MyControlTabBase::OnMouseClicked(wxMouseEvent& event)
{
    // The label may still handle the click itself.
    event.Skip();
    const ControlRow* row = RowOfLabel(event.GetId() - m_nIdOffset);
    if (!row || m_strCameraAddress.empty() || !m_pCameraInfo)
        return;
    ReadBack(*row, 0);
}

// Runs a row's inquiries one after the other, at most three: each answer is put into the record
// before the next is asked. The chain ends at the first entry without an inquiry, at a failure or
// at a reply of the wrong form.
void MyControlTabBase::ReadBack(const ControlRow& row, int which)
{
    // The limit is tested first, since the chain calls this with an index one past the last entry.
    if (which >= 3 || !row.readBack[which].inquiry || !m_pCameraInfo)
        return;
    MyCameraInfo* info = m_pCameraInfo;
    const wxString address = m_strCameraAddress;
    const ControlRow* r = &row;
    Send(address, row.readBack[which].inquiry, ControlReadBackArgs(row),
         [this, info, address, r, which](const VISCAResult& result) {
             if (!Current(info, address) || !result.Succeeded())
                 return; // no answer: nothing changes (the engine logged why)
             if (!ControlApplyReadBack(r->readBack[which], result.reply.data(), static_cast<int>(result.reply.size()),
                                       *info)) {
                 SendLogMessage(_("No expected response."));
                 return;
             }
             if (info == m_pCameraInfo)
                 ShowAll();
             ReadBack(*r, which + 1);
         });
}

// ---------------------------------------------------------------------------
// REVERT

ApplyOrder MyControlTabBase::RevertOrder() const
{
    switch (m_page) {
    case ControlPage::Basic:
        return ApplyOrder::BasicRevert;
    case ControlPage::Picture:
        return ApplyOrder::PictureRevert;
    case ControlPage::Advanced:
        return ApplyOrder::AdvancedRevert;
    // Also covers the Color page, which has no case of its own.
    default:
        return ApplyOrder::ColorRevert;
    }
}

wxString MyControlTabBase::RevertCaption() const
{
    return _("Revert values");
}

void MyControlTabBase::OnButtonRevert(wxCommandEvent&)
{
    // A second revert is refused while one is running, because its answers are still being
    // counted.
    if (m_strCameraAddress.empty() || !m_pCameraInfo || m_bReverting || !m_pRevert)
        return;
    if (wxMessageBox(_("Revert to saved values?"), RevertCaption(), wxOK | wxCANCEL | wxICON_EXCLAMATION) != wxOK)
        return;
    MyCameraInfo* info = m_pCameraInfo;
    const wxString address = m_strCameraAddress;
    // Works out what must be sent to bring the record back to the snapshot. With nothing to send,
    // only the labels are whitened and no message appears.
    const std::vector<ApplyStep> steps = StepsToApply(RevertOrder(), m_savedInfo, *info);
    if (steps.empty()) {
        UpdateCameraInfoUI(info, true);
        return;
    }
    struct Progress {
        int left;
        int restored = 0;
    };
    // Shared by all the steps; left counts down while total keeps the number for the final
    // message.
    auto progress = std::make_shared<Progress>();
    progress->left = static_cast<int>(steps.size());
    const int total = progress->left;
    m_bReverting = true;
    m_pRevert->Enable(false);
    m_pSave->Enable(false);
    // A copy, because m_savedInfo is replaced when the page turns to another camera or SAVE is
    // used, while the answers of this revert may still be on their way.
    const MyCameraInfo saved = m_savedInfo;
    for (const ApplyStep& step : steps) {
        const ControlRow* row = step.row;
        // Copies only the row that was accepted, so the record follows the camera step by step. A
        // step counts as finished even when it was refused or the record moved to another camera;
        // the last one reports.
        auto finish = [this, info, address, row, saved, progress, total](bool accepted, bool) {
            if (accepted && Current(info, address)) {
                ControlCopy(*row, saved, *info);
                progress->restored++;
            }
            if (--progress->left == 0)
                FinishRevert(info, address, progress->restored, total);
        };
        SendCommands(step.commands, finish);
    }
}

void MyControlTabBase::FinishRevert(MyCameraInfo* info, const wxString& address, int restored, int total)
{
    // Done whatever camera is shown now; otherwise the buttons would stay off after a change of
    // camera.
    m_bReverting = false;
    m_pRevert->Enable(true);
    m_pSave->Enable(true);
    if (Current(info, address) && info == m_pCameraInfo) {
        // Whitening comes first and the marks after it; in the other order the red of the values
        // not restored would be wiped out.
        UpdateCameraInfoUI(info, true);
        // What the camera did not take back is still changed.
        for (const ControlRow* row : PageRows())
            MarkIfChanged(*row);
    }
    // The cases run from the narrowest to the widest, with the single setting before the plural.
    // With 5 steps, 5 restored gives the plain count, 0 the failure, and 3 the text "3 of 5".
    wxString text;
    if (restored == total && total == 1)
        text = _("1 setting restored.");
    else if (restored == total)
        text = wxString::Format(_("%d settings restored."), restored);
    else if (restored == 0 && total == 1)
        text = _("Reverting failed: the camera did not accept the setting.");
    else if (restored == 0)
        text = wxString::Format(_("Reverting failed: the camera accepted none of the %d settings."), total);
    else
        text =
            wxString::Format(_("%d of %d settings restored; the camera did not accept the others."), restored, total);
    wxMessageBox(text, RevertCaption(), wxOK | (restored == total ? wxICON_INFORMATION : wxICON_WARNING));
}
