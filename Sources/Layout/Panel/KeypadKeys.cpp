/*
 * Changes the labels, names and states of keys that belong to another keypad window. It holds
 * references to the owner's pointers, so it can be constructed before the keys exist, but they
 * must be made before a Show method is called. ShowMenuLayout and ShowDigitLayout undo each other.
 */
#include "KeypadKeys.h"

#include "KeypadPictures.h"
#include "MyButton.h"

#include <wx/msgdlg.h>
#include <wx/textctrl.h>

// FUNCTIONS_ENABLED must be callable: ShowDigitLayout calls it without a test.
KeypadKeys::KeypadKeys(wxWindow& panel, Keys keys, std::function<bool()> functionsEnabled)
    : m_panel(panel), m_keys(keys), m_functionsEnabled(std::move(functionsEnabled))
{
}

void KeypadKeys::MakeFunctionKeys(const std::function<MyButton*(const wxString&, bool, const wxString&)>& key)
{
    m_keys.preset = key(_("PRESET"), false, "PRESET");
    m_keys.group = key(_("GROUP"), false, "GROUP");
    m_keys.set = key(_("SET"), true, "SET");
    m_keys.swing = key(_("SWING"), false, "SWING");
    m_keys.pattern = key(_("PATTERN"), false, "PATTERN");
    m_keys.clear = key(_("CLEAR"), false, "CLEAR");
    // Each key is given its three partners, so all four must exist before the first SetGroup.
    m_keys.preset->SetGroup(m_keys.swing, m_keys.pattern, m_keys.group);
    m_keys.swing->SetGroup(m_keys.preset, m_keys.pattern, m_keys.group);
    m_keys.pattern->SetGroup(m_keys.preset, m_keys.swing, m_keys.group);
    m_keys.group->SetGroup(m_keys.preset, m_keys.swing, m_keys.pattern);
}

wxArrayString KeypadKeys::TensChoices()
{
    wxArrayString tens;
    for (int t = 0; t <= 250; t += 10)
        tens.Add(wxString::Format("%d", t));
    return tens;
}

void KeypadKeys::ShowNumber(const wxString& number)
{
    m_keys.number->SetValue(number);
}

void KeypadKeys::EnableFunctions(bool enable)
{
    // CLEAR is left out: it is EXIT in the menu layout and keeps its own state.
    for (MyButton* b : {m_keys.preset, m_keys.pattern, m_keys.swing, m_keys.set, m_keys.group})
        b->Enable(enable);
}

void KeypadKeys::ShowMenuLayout(bool functionButtonsEnabled)
{
    // Leaves 2, 4, 5, 6, 8 and 9, as many as there are menu keys.
    for (int digit : {1, 3, 7, 0})
        Digit(digit)->Hide();
    for (int k = 0; k < 6; k++) {
        MyButton* key = Digit(KeypadLogic::DigitOfMenuKey(static_cast<KeypadLogic::MenuKey>(k)));
        key->SetLabel(wxEmptyString);
        key->SetName(MenuKeyName(k));
    }
    m_keys.clear->SetLabel(_("EXIT"));
    EnableFunctions(functionButtonsEnabled);
    m_panel.Layout();
    m_panel.Update();
}

void KeypadKeys::ShowDigitLayout()
{
    for (int digit = 0; digit <= 9; digit++) {
        MyButton* key = Digit(digit);
        key->Show();
        key->SetLabel(wxString::Format("%d", digit));
        key->SetName(wxString::Format("%d", digit));
        key->Refresh();
    }
    m_keys.clear->SetLabel(_("CLEAR"));
    // Asked anew at each return to the digits, so the answer may change in between.
    EnableFunctions(m_functionsEnabled());
    m_panel.Layout();
    m_panel.Update();
}

void KeypadKeys::SetClearLabel(const wxString& label)
{
    m_keys.clear->SetLabel(label);
}

void KeypadKeys::ShowSetSelected(bool selected)
{
    // SetToggle takes no value, so it is called only when the state differs.
    if (m_keys.set->m_bSelected != selected)
        m_keys.set->SetToggle();
}

void KeypadKeys::Notice(const wxString& message)
{
    wxMessageBox(message, _("Notice"), wxOK);
}
