// The keypad's behaviour, without its window: the function keys (PRESET,
// SWING, PATTERN, GROUP), the number keys with the tens choice, SET and
// CLEAR/EXIT, and the navigation of the camera's on-screen menu. The control
// panel's keypad and each advanced-mode column's keypad run one of these and
// show what it tells them; it sends through the camera link it is given and
// continues when the results come back (on the window's thread).
#pragma once

#include "VISCAEngine.h"

#include <wx/string.h>

#include <array>
#include <functional>
#include <map>

// What the keypad changes in its window.
class KeypadView {
public:
    virtual ~KeypadView() = default;
    // The number display.
    virtual void ShowNumber(const wxString& number) = 0;
    // The menu layout (keys 2, 4, 5, 6, 8, 9 as UP, LEFT, SET, RIGHT, DOWN,
    // BACK; the others hidden; CLEAR reads "EXIT"), with the function
    // buttons and SET enabled or not.
    virtual void ShowMenuLayout(bool functionButtonsEnabled) = 0;
    // The digit layout: every key a digit, CLEAR reads "CLEAR", the function
    // buttons and SET enabled.
    virtual void ShowDigitLayout() = 0;
    virtual void SetClearLabel(const wxString& label) = 0;
    // SET shows its selected state.
    virtual void ShowSetSelected(bool selected) = 0;
    // A message box with the caption "Notice".
    virtual void Notice(const wxString& message) = 0;
};

// How the keypad reaches its camera.
class KeypadLink {
public:
    using Done = std::function<void(const VISCAResult&)>;
    virtual ~KeypadLink() = default;
    virtual bool HasCamera() const = 0;
    // The camera the keypad acts on now (its address), empty without one.
    virtual wxString Camera() const = 0;
    // Sends TYPE with ARGS (a1 to a18) to CAMERA, an address Camera() gave:
    // a request that follows another goes to the camera of the first, even
    // when another camera has been chosen since. DONE runs on the keypad's
    // thread with the result.
    virtual void Send(const wxString& camera, VISCA_COMMAND_TYPE type, const std::array<unsigned char, 18>& args,
                      Done done) = 0;
};

class KeypadLogic {
public:
    enum Function {
        FUNCTION_NONE = -1,
        FUNCTION_PRESET = 1,
        FUNCTION_PATTERN = 2,
        FUNCTION_SWING = 3,
        FUNCTION_GROUP = 4,
        FUNCTION_MENU = 5
    };
    enum MenuKey { MENU_UP, MENU_DOWN, MENU_LEFT, MENU_RIGHT, MENU_ENTER, MENU_BACK };

    // COLUMN: the advanced mode's keypad, which does nothing at all while it
    // has no camera; the control panel's keypad runs its steps and only sends
    // nothing.
    KeypadLogic(KeypadView& view, KeypadLink& link, bool column = false);

    // Told when the camera answered a preset key: memory MEMORY (0 to 255)
    // of CAMERA was stored (STORED) or recalled, and whether the camera took it.
    using PresetListener = std::function<void(const wxString& camera, int memory, bool stored, bool accepted)>;
    void SetPresetListener(PresetListener listener) { m_presetListener = std::move(listener); }

    // PRESET, PATTERN, SWING, GROUP: the function, also the one to return to
    // from menu navigation. The layout is left as it is.
    void ChooseFunction(Function function);
    // The key with DIGIT (0 to 9) and the tens choice TENS: a number key in
    // the digit layout; keys 2, 4, 5, 6, 8, 9 are menu keys in the menu layout.
    void Key(int digit, int tens);
    void Menu(MenuKey key);
    // Runs the chosen function with the number N.
    void Dispatch(int n);
    void Set();
    void Clear();
    // Sets the function (the on-screen menu command sets MENU or NONE) and
    // applies the layout that matches it.
    void SetFunction(int function);
    void UpdateLayout();
    // The on-screen menu command: asks the camera whether its menu is open (up
    // to MENU_INQUIRY_ATTEMPTS times), opens or closes it, and once the camera
    // has done so puts the keypad into menu navigation or out of it.
    void ToggleCameraMenu();
    // CAMERA is being unloaded: a stop the keypad still owes it (a menu step
    // whose drive has not been answered yet) goes now.
    void CameraUnloaded(const wxString& camera);

    int GetFunction() const { return m_nKeypadFunction; }
    int GetPreviousFunction() const { return m_nKeypadPrevFunction; }
    bool IsPatternEdit() const { return m_bPatternEdit; }
    bool IsSetSelected() const { return m_bSetSelected; }
    bool IsMenuLayout() const { return m_bMenuLayout; }
    // CLEAR reads "EXIT" (and acts) in the menu layout and during pattern edit.
    bool IsClearExit() const { return m_bClearIsExit; }
    const wxString& GetNumber() const { return m_strKeypadNumber; }

    // The digit a menu key sits on, and the other way round (-1: none).
    static int DigitOfMenuKey(MenuKey key);
    static int MenuKeyOfDigit(int digit);

private:
    // Runs only when the keypad may act (the column keypad needs a camera).
    bool MayAct() const { return !m_bColumn || m_link.HasCamera(); }
    // To the camera of now; SendTo: to CAMERA (follow-ups).
    void Send(VISCA_COMMAND_TYPE type, std::array<unsigned char, 18> args, KeypadLink::Done done = nullptr);
    void SendTo(const wxString& camera, VISCA_COMMAND_TYPE type, std::array<unsigned char, 18> args,
                KeypadLink::Done done = nullptr);
    // The step's stop, once: when the drive is answered or its camera unloaded.
    void OweStop(const wxString& camera);
    bool PayStop(const wxString& camera, bool send);
    void ShowNumber(int number);
    void PresetStep(int index);
    // Swing, pattern and group: the number N (0 to 8).
    void NumberedStep(int n, VISCA_COMMAND_TYPE store, VISCA_COMMAND_TYPE recall);
    void AskMenuState(const wxString& camera, int attempt);

    KeypadView& m_view;
    KeypadLink& m_link;
    bool m_bColumn;
    wxString m_strKeypadNumber;
    int m_nKeypadFunction = FUNCTION_NONE;
    int m_nKeypadPrevFunction = FUNCTION_NONE;
    bool m_bPatternEdit = false;
    bool m_bSetSelected = false;
    bool m_bMenuLayout = false;
    bool m_bClearIsExit = false;
    // Menu steps whose stop is still to be sent, per camera.
    std::map<wxString, int> m_owedStops;
    PresetListener m_presetListener;
};

// How often the on-screen menu command asks whether the menu is open.
constexpr int MENU_INQUIRY_ATTEMPTS = 6;

// The highest preset number the keys may give: memories 0 to 255 are 1 to 256.
constexpr int KEYPAD_MAX_PRESET = 256;
