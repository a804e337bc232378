// The numeric keypad on the screen, built once for the control panel and for
// each advanced-mode column: keys 0 to 9, the number, the tens, PRESET,
// SWING, PATTERN, GROUP, SET and CLEAR. It shows what the keypad logic asks
// (the number, the digit or the menu layout, SET) and sends through the
// camera session to the camera its owner names.
#pragma once

#include "GuiResults.h"
#include "KeypadLogic.h"

#include <wx/arrstr.h>
#include <wx/panel.h>

#include <functional>
#include <memory>

class CameraSession;
class MyButton;
class MyCombo;
class MyLabel;

class KeypadPanel : public wxPanel, private KeypadView, private KeypadLink {
public:
    // PANEL: the control panel's keypad, beside its pages; COLUMN: an
    // advanced-mode column's, hidden until shown, without the number.
    enum class Look { Panel, Column };
    // FUNCTIONS_ENABLED: whether the function keys and SET are on in the
    // digit layout.
    KeypadPanel(wxWindow* parent, Look look, const wxSize& size = wxDefaultSize,
                std::function<bool()> functionsEnabled = nullptr);

    // The session the keys send through and the camera they act on (its
    // address, empty: none), asked at each key.
    void SetSession(CameraSession* session, std::function<wxString()> camera);

    KeypadLogic& GetKeypad() { return m_keypad; }
    void UpdateKeypad() { m_keypad.UpdateLayout(); }
    // Keys, number, tens and functions on or off.
    void EnableKeys(bool enable);
    // A key of the keyboard: digits build a number that Enter runs; in the
    // menu layout the digits 2, 4, 5, 6, 8, 9 and Enter are the menu keys.
    // True when the key was taken.
    bool HandleKey(int keyCode);

    MyButton* GetKeypadDigit(int digit) const { return m_digits[digit == 0 ? 9 : digit - 1]; }
    MyLabel* GetKeypadNumber() const { return m_number; }
    MyCombo* GetKeypadCombo() const { return m_combo; }
    MyButton* GetButtonPreset() const { return m_preset; }
    MyButton* GetButtonClear() const { return m_clear; }
    MyButton* GetButtonSwing() const { return m_swing; }
    MyButton* GetButtonPattern() const { return m_pattern; }
    MyButton* GetButtonGroup() const { return m_group; }
    MyButton* GetButtonSet() const { return m_set; }

private:
    void Build(Look look);
    void EnableFunctions(bool enable);
    void ShowTypedNumber();

    // KeypadView
    void ShowNumber(const wxString& number) override;
    void ShowMenuLayout(bool functionButtonsEnabled) override;
    void ShowDigitLayout() override;
    void SetClearLabel(const wxString& label) override;
    void ShowSetSelected(bool selected) override;
    void Notice(const wxString& message) override;

    // KeypadLink: the session's link, once there is one.
    bool HasCamera() const override;
    wxString Camera() const override;
    void Send(const wxString& camera, VISCA_COMMAND_TYPE type, const std::array<unsigned char, 18>& args,
              Done done) override;

    std::function<bool()> m_functionsEnabled;
    std::unique_ptr<KeypadLink> m_link;
    // Answers that come after this keypad is gone are dropped.
    GuiResults m_results;
    KeypadLogic m_keypad;
    // A number typed on the keyboard, waiting for Enter.
    wxString m_typedNumber;

    MyButton* m_digits[10] = {}; // keys 1 to 9, then 0
    MyLabel* m_number = nullptr;
    MyCombo* m_combo = nullptr;
    MyButton* m_preset = nullptr;
    MyButton* m_clear = nullptr;
    MyButton* m_swing = nullptr;
    MyButton* m_pattern = nullptr;
    MyButton* m_group = nullptr;
    MyButton* m_set = nullptr;
};
