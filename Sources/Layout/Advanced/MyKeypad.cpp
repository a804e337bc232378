#include "MyKeypad.h"

#include "MyButton.h"
#include "MyCombo.h"
#include "MyLabel.h"

#include <wx/sizer.h>

#include <algorithm>

MyKeypad::MyKeypad(wxWindow* parent, const wxSize& size) : KeypadPanel(parent, Look::Column, size) {}

void MyKeypad::SetCameraInfo(MyCameraInfo* info)
{
    m_pCameraInfo = info;
    m_strCameraAddress = info ? info->m_strAddress : wxString();
}

void MyKeypad::SetSession(CameraSession* session)
{
    KeypadPanel::SetSession(session, [this] { return m_pCameraInfo ? m_strCameraAddress : wxString(); });
}

void MyKeypad::FitKeys(const wxFont& font)
{
    if (IsShownOnScreen()) {
        m_bFittedOnScreen = true;
        m_fittedFont = font;
    }
    SetFont(font);
    for (wxWindow* child : GetChildren())
        child->SetFont(font);
    MyButton* digits[10];
    for (int digit = 0; digit <= 9; digit++)
        digits[digit] = GetKeypadDigit(digit);
    MyButton* functions[6] = {GetButtonPreset(),  GetButtonSwing(), GetButtonSet(),
                              GetButtonPattern(), GetButtonGroup(), GetButtonClear()};
    // The keys as large as the longest label (EXIT on CLEAR in the menu too)
    // or the widest menu picture; the pictures' transparent margins may be
    // cut above and below.
    wxSize text = GetTextExtent(_("EXIT"));
    auto fit = [&](MyButton* key) {
        const wxSize label = key->GetTextExtent(key->GetLabelText());
        text.x = std::max(text.x, label.x);
        text.y = std::max(text.y, label.y);
        if (key->GetKeyPicture().IsOk())
            text.x = std::max(text.x, key->GetKeyPicture().GetPreferredLogicalSizeFor(key).x);
    };
    std::for_each(std::begin(digits), std::end(digits), fit);
    std::for_each(std::begin(functions), std::end(functions), fit);
    const wxSize key(text.x + FromDIP(8), text.y + FromDIP(6));
    for (MyButton* b : digits)
        b->SetMinSize(key);
    for (MyButton* b : functions)
        b->SetMinSize(key);
    // The tens: its largest choice beside the drop button.
    MyCombo* tens = GetKeypadCombo();
    tens->SetMinSize(wxSize(tens->GetSizeFromTextSize(tens->GetWidestChoiceExtent().x).x, key.y));
    GetKeypadNumber()->SetMinSize(key);

    // The same cells in the same order, each column of the grid as wide as
    // its widest cell needs rather than every cell as wide as the widest:
    // the tens are wider than a key.
    // A panel does not scroll: the keys are laid out in its own size, not in
    // the first size it had.
    SetVirtualSize(wxSize(0, 0));
    if (m_bFitted) {
        InvalidateBestSize();
        Layout();
        return;
    }
    m_bFitted = true;
    if (wxSizer* old = GetSizer())
        old->Clear(false);
    const int gap = FromDIP(3);
    auto* grid = new wxFlexGridSizer(0, 3, gap, gap);
    wxWindow* cells[] = {digits[1],    digits[2],    digits[3],    digits[4],         digits[5],    digits[6],
                         digits[7],    digits[8],    digits[9],    GetKeypadNumber(), digits[0],    tens,
                         functions[0], functions[1], functions[2], functions[3],      functions[4], functions[5]};
    for (wxWindow* cell : cells)
        grid->Add(cell, 0, wxEXPAND);
    for (int c = 0; c < 3; c++)
        grid->AddGrowableCol(c, 1);
    SetSizer(grid);
    InvalidateBestSize();
    Layout();
}
