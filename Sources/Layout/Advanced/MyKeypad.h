// The keypad of an advanced-mode column: the control panel's keypad for the
// column's own camera, shown and hidden by the column's "POCKET SQUARE"
// button. Without a camera record it does nothing at all (only the "Notice"
// that asks for a function still shows). It sends through the control panel.
#pragma once

#include "KeypadKeys.h"
#include "KeypadLogic.h"
#include "MyCameraInfo.h"

#include <wx/panel.h>

class MyButton;
class MyCombo;
class MyProperties;
class wxTextCtrl;

class MyKeypad : public wxPanel, private KeypadLink {
public:
    MyKeypad(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

    // The column's camera record (null: none) and the panel that sends for it.
    void SetCameraInfo(MyCameraInfo* info);
    void SetProperties(MyProperties* properties) { m_pProperties = properties; }
    MyCameraInfo* GetCameraInfo() const { return m_pCameraInfo; }

    void UpdateKeypad() { m_keypad.UpdateLayout(); }
    KeypadLogic& GetKeypad() { return m_keypad; }
    MyButton* GetKeypadDigit(int digit) const { return m_pKeypadDigit[digit == 0 ? 9 : digit - 1]; }
    MyButton* GetButtonSet() const { return m_pButtonSet; }
    MyButton* GetButtonClear() const { return m_pButtonClear; }
    MyButton* GetButtonPreset() const { return m_pButtonPreset; }
    MyButton* GetButtonSwing() const { return m_pButtonSwing; }
    MyButton* GetButtonPattern() const { return m_pButtonPattern; }
    MyButton* GetButtonGroup() const { return m_pButtonGroup; }
    MyCombo* GetKeypadCombo() const { return m_pKeypadCombo; }
    wxTextCtrl* GetKeypadNumber() const { return m_pKeypadNumber; }

private:
    void Init();
    void OnDigit(int digit);

    // KeypadLink
    bool HasCamera() const override;
    wxString Camera() const override;
    void Send(const wxString& camera, VISCA_COMMAND_TYPE type, const std::array<unsigned char, 18>& args,
              Done done) override;

    MyCameraInfo* m_pCameraInfo = nullptr;
    wxString m_strCameraAddress;
    MyProperties* m_pProperties = nullptr;
    KeypadKeys m_keys;
    KeypadLogic m_keypad;

    MyButton* m_pKeypadDigit[10] = {};
    wxTextCtrl* m_pKeypadNumber = nullptr;
    MyCombo* m_pKeypadCombo = nullptr;
    MyButton* m_pButtonPreset = nullptr;
    MyButton* m_pButtonClear = nullptr;
    MyButton* m_pButtonSwing = nullptr;
    MyButton* m_pButtonPattern = nullptr;
    MyButton* m_pButtonGroup = nullptr;
    MyButton* m_pButtonSet = nullptr;
};
