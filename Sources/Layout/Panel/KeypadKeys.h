// What the keypad logic shows on the keys of a keypad on the screen: the
// control panel's keypad and the advanced mode's column keypads. Each of them
// builds and lays out its own keys; this shows the number, switches the keys
// between the digit and the menu layout, and marks SET.
#pragma once

#include "KeypadLogic.h"

#include <wx/arrstr.h>

#include <functional>

class MyButton;
class wxTextCtrl;
class wxWindow;

class KeypadKeys : public KeypadView {
public:
    // The keypad's own members, read each time (they are made after this).
    struct Keys {
        MyButton* (&digits)[10]; // keys 1 to 9, then 0
        wxTextCtrl*& number;
        MyButton*& preset;
        MyButton*& swing;
        MyButton*& pattern;
        MyButton*& group;
        MyButton*& set;
        MyButton*& clear;
    };
    // PANEL: laid out again after a change of layout. FUNCTIONS_ENABLED: whether
    // the function buttons and SET are on in the digit layout.
    KeypadKeys(wxWindow& panel, Keys keys, std::function<bool()> functionsEnabled);

    MyButton* Digit(int digit) const { return m_keys.digits[digit == 0 ? 9 : digit - 1]; }

    // Makes the six function keys with KEY (label, whether it toggles, window
    // name) and puts PRESET, SWING, PATTERN and GROUP in one group.
    void MakeFunctionKeys(const std::function<MyButton*(const wxString&, bool, const wxString&)>& key);
    // The choices of the tens: 0, 10, ... 250.
    static wxArrayString TensChoices();

    void ShowNumber(const wxString& number) override;
    void ShowMenuLayout(bool functionButtonsEnabled) override;
    void ShowDigitLayout() override;
    void SetClearLabel(const wxString& label) override;
    void ShowSetSelected(bool selected) override;
    void Notice(const wxString& message) override;

private:
    void EnableFunctions(bool enable);

    wxWindow& m_panel;
    Keys m_keys;
    std::function<bool()> m_functionsEnabled;
};
