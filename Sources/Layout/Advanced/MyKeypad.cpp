#include "MyKeypad.h"

#include "KeypadPictures.h"
#include "MyButton.h"
#include "MyCombo.h"
#include "MyProperties.h"

#include <wx/dcbuffer.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {
const wxColour kBackground(120, 120, 120);
const wxColour kText(232, 232, 232);
const wxColour kSelected(190, 190, 190);

int MenuDigit(int key)
{
    return KeypadLogic::DigitOfMenuKey(static_cast<KeypadLogic::MenuKey>(key));
}
} // namespace

MyKeypad::MyKeypad(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style), m_keys(*this,
                                                    {m_pKeypadDigit, m_pKeypadNumber, m_pButtonPreset, m_pButtonSwing,
                                                     m_pButtonPattern, m_pButtonGroup, m_pButtonSet, m_pButtonClear},
                                                    [] { return true; }),
      m_keypad(m_keys, *this, true)
{
    Init();
    SetBackgroundColour(wxColour(36, 36, 36));
    Hide();
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        Refresh();
        event.Skip();
    });
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        dc.SetBackground(wxBrush(GetBackgroundColour()));
        dc.Clear();
    });
}

void MyKeypad::Init()
{
    const wxSize keySize(80, 20);
    auto key = [&](const wxString& label, bool toggle, const wxString& name) {
        return new MyButton(this, -1, label, wxDefaultPosition, keySize, wxBORDER_NONE, toggle, kBackground, kText,
                            kSelected, wxDefaultValidator, name);
    };
    for (int i = 0; i < 10; i++) {
        const wxString label = wxString::Format("%d", (i + 1) % 10);
        m_pKeypadDigit[i] = key(_(label), false, label);
        const int digit = (i + 1) % 10;
        m_pKeypadDigit[i]->Bind(wxEVT_BUTTON, [this, digit](wxCommandEvent&) { OnDigit(digit); });
    }
    for (int k = 0; k < 6; k++)
        GetKeypadDigit(MenuDigit(k))->SetKeyPicture(MenuKeyPicture(k, true));

    m_pKeypadNumber =
        new wxTextCtrl(this, -1, _("NUMBER"), wxDefaultPosition, keySize, wxBORDER_NONE | wxTE_CENTRE | wxTE_READONLY);
    m_pKeypadNumber->SetBackgroundColour(kBackground);
    m_pKeypadNumber->SetForegroundColour(kText);
    m_pKeypadNumber->Hide();
    const wxArrayString tens = KeypadKeys::TensChoices();
    m_pKeypadCombo = new MyCombo(this, -1, "0", wxDefaultPosition, wxSize(120, 20), tens,
                                 wxBORDER_NONE | wxCB_READONLY | wxALIGN_CENTRE);
    m_pKeypadCombo->SetBackgroundColour(kBackground);
    m_pKeypadCombo->SetForegroundColour(kText);

    m_keys.MakeFunctionKeys(key);
    auto function = [this](MyButton* button, KeypadLogic::Function f) {
        button->Bind(wxEVT_BUTTON, [this, f](wxCommandEvent&) { m_keypad.ChooseFunction(f); });
    };
    function(m_pButtonPreset, KeypadLogic::FUNCTION_PRESET);
    function(m_pButtonSwing, KeypadLogic::FUNCTION_SWING);
    function(m_pButtonPattern, KeypadLogic::FUNCTION_PATTERN);
    function(m_pButtonGroup, KeypadLogic::FUNCTION_GROUP);
    m_pButtonSet->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_keypad.Set(); });
    m_pButtonClear->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        m_keypad.Clear();
        event.Skip();
    });

    auto* grid = new wxGridSizer(0, 3, 2, 2);
    wxWindow* cells[] = {m_pKeypadDigit[0], m_pKeypadDigit[1], m_pKeypadDigit[2], m_pKeypadDigit[3], m_pKeypadDigit[4],
                         m_pKeypadDigit[5], m_pKeypadDigit[6], m_pKeypadDigit[7], m_pKeypadDigit[8], m_pKeypadNumber,
                         m_pKeypadDigit[9], m_pKeypadCombo,    m_pButtonPreset,   m_pButtonSwing,    m_pButtonSet,
                         m_pButtonPattern,  m_pButtonGroup,    m_pButtonClear};
    for (wxWindow* cell : cells)
        grid->Add(cell, cell == m_pKeypadCombo ? 1 : 0, wxEXPAND | wxALL, 2);
    SetSizer(grid);
    Layout();
    FitInside();
}

void MyKeypad::SetCameraInfo(MyCameraInfo* info)
{
    m_pCameraInfo = info;
    m_strCameraAddress = info ? info->m_strAddress : wxString();
}

void MyKeypad::OnDigit(int digit)
{
    m_keypad.Key(digit, wxAtoi(m_pKeypadCombo->GetValue()));
}

bool MyKeypad::HasCamera() const
{
    return m_pCameraInfo && m_pCameraInfo->m_pVISCA && !m_strCameraAddress.empty() && m_pProperties;
}

wxString MyKeypad::Camera() const
{
    return HasCamera() ? m_strCameraAddress : wxString();
}

void MyKeypad::Send(const wxString& camera, VISCA_COMMAND_TYPE type, const std::array<unsigned char, 18>& args,
                    Done done)
{
    if (m_pProperties)
        m_pProperties->SendToCamera(camera, type, args, std::move(done));
}
