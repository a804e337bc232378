/*
 * Turns key presses into camera commands and keeps the mode that decides what the next press
 * means. Key goes to Menu or Dispatch depending on the layout, and Dispatch hands the number to
 * PresetStep or NumberedStep. Results come back later in callbacks: EXIT, BACK and the ending of a
 * pattern change the mode only there. UpdateLayout derives the layout and EXIT flags from the
 * current function, so it has to run after the function changes for the keys to match. The
 * callbacks capture this, so the object must outlive its pending requests.
 */
#include "KeypadLogic.h"

#include "MyVISCA.h"

#include <wx/intl.h>

namespace {

std::array<unsigned char, 18> Args(unsigned char a1 = 0)
{
    std::array<unsigned char, 18> a{};
    a[0] = a1;
    return a;
}

// The drive commands of menu navigation move one step at the slowest speeds.
std::array<unsigned char, 18> MenuDriveArgs()
{
    std::array<unsigned char, 18> a{};
    a[8] = 1; // a9: pan speed
    a[9] = 1; // a10: tilt speed
    return a;
}

} // namespace

KeypadLogic::KeypadLogic(KeypadView& view, KeypadLink& link, bool column)
    : m_view(view), m_link(link), m_bColumn(column)
{
}

int KeypadLogic::DigitOfMenuKey(MenuKey key)
{
    switch (key) {
    case MENU_UP:
        return 2;
    case MENU_LEFT:
        return 4;
    case MENU_ENTER:
        return 5;
    case MENU_RIGHT:
        return 6;
    case MENU_DOWN:
        return 8;
    case MENU_BACK:
        return 9;
    }
    return -1;
}

int KeypadLogic::MenuKeyOfDigit(int digit)
{
    // Searching through DigitOfMenuKey keeps the two directions in agreement. A new menu key has
    // to be added to this list as well as to that switch.
    for (MenuKey key : {MENU_UP, MENU_DOWN, MENU_LEFT, MENU_RIGHT, MENU_ENTER, MENU_BACK}) {
        if (DigitOfMenuKey(key) == digit)
            return key;
    }
    return -1;
}

// Without a camera DONE is dropped, not called with a failure, so a caller must not rely on it for
// cleanup.
void KeypadLogic::Send(VISCA_COMMAND_TYPE type, std::array<unsigned char, 18> args, KeypadLink::Done done)
{
    if (!m_link.HasCamera())
        return; // nothing is sent and nothing answers
    SendTo(m_link.Camera(), type, args, std::move(done));
}

void KeypadLogic::SendTo(const wxString& camera, VISCA_COMMAND_TYPE type, std::array<unsigned char, 18> args,
                         KeypadLink::Done done)
{
    if (camera.empty())
        return;
    m_link.Send(
        camera, type, args, done ? std::move(done) : [](const VISCAResult&) {});
}

// Counted, not flagged, because a second step can be sent before the first is answered. Two quick
// LEFT presses make 2; each answer takes one off, and the entry goes at 0.
void KeypadLogic::OweStop(const wxString& camera)
{
    m_owedStops[camera]++;
}

bool KeypadLogic::PayStop(const wxString& camera, bool send)
{
    auto it = m_owedStops.find(camera);
    if (it == m_owedStops.end())
        return false; // paid when the camera was unloaded
    if (--it->second == 0)
        m_owedStops.erase(it);
    if (send)
        SendTo(camera, COM_PAN_TILT_DRIVE_STOP, MenuDriveArgs());
    return true;
}

// However many steps are owed, one stop goes out and the whole entry is removed. Answers that
// arrive afterwards find no entry in PayStop and send nothing more.
void KeypadLogic::CameraUnloaded(const wxString& camera)
{
    auto it = m_owedStops.find(camera);
    if (it == m_owedStops.end())
        return;
    m_owedStops.erase(it);
    SendTo(camera, COM_PAN_TILT_DRIVE_STOP, MenuDriveArgs());
}

void KeypadLogic::ChooseFunction(Function function)
{
    m_nKeypadFunction = function;
    m_nKeypadPrevFunction = function;
}

void KeypadLogic::Key(int digit, int tens)
{
    if (m_bMenuLayout) {
        const int key = MenuKeyOfDigit(digit);
        // Digits without a menu key, such as 0 or 7, fall through to Dispatch even in the menu
        // layout.
        if (key >= 0)
            return Menu(static_cast<MenuKey>(key));
    }
    // TENS is an amount, not a count: 20 and digit 3 give 23, which as a preset is memory 22.
    Dispatch(digit + tens);
}

void KeypadLogic::Dispatch(int n)
{
    // Tested before MayAct, so a column keypad without a camera still shows this notice.
    if (m_nKeypadFunction == FUNCTION_NONE) {
        m_view.Notice(_("Select a function out of PRESET, SWING, PATTERN, and GROUP."));
        return;
    }
    if (!MayAct())
        return;
    // Pattern edit comes first because the function is still PATTERN then, and the number would
    // otherwise start another pattern.
    if (m_bPatternEdit || m_nKeypadFunction == FUNCTION_PRESET) {
        // Memories 0 to 255: a larger number would name another memory once
        // cut to the one byte the command carries.
        if (n > 0 && n <= KEYPAD_MAX_PRESET)
            PresetStep(n - 1);
        return;
    }
    if (n > 8)
        return;
    switch (m_nKeypadFunction) {
    case FUNCTION_SWING:
        NumberedStep(n, COM_SWING_SET, COM_SWING_RECALL);
        break;
    case FUNCTION_PATTERN:
        NumberedStep(n, COM_PATTERN_SET, COM_PATTERN_RECALL);
        break;
    case FUNCTION_GROUP:
        NumberedStep(n, COM_GROUP_SET, COM_GROUP_RECALL);
        break;
    default:
        break; // menu navigation: the keys are menu keys
    }
}

void KeypadLogic::ShowNumber(int number)
{
    m_strKeypadNumber = wxString::Format("%d", number);
    m_view.ShowNumber(m_strKeypadNumber);
}

void KeypadLogic::PresetStep(int index)
{
    // During pattern edit a key recalls even with SET selected.
    const VISCA_COMMAND_TYPE type = m_bSetSelected && !m_bPatternEdit ? COM_MEMORY_SET : COM_MEMORY_RECALL;
    m_strKeypadNumber.clear();
    // Taken at the key press, so the listener hears of the camera the command went to even if
    // another is chosen before the answer.
    const wxString camera = m_link.HasCamera() ? m_link.Camera() : wxString();
    Send(type, Args(static_cast<unsigned char>(index)), [this, camera, index, type](const VISCAResult& r) {
        if (m_presetListener)
            m_presetListener(camera, index, type == COM_MEMORY_SET, r.Succeeded());
    });
    ShowNumber(index + 1);
}

void KeypadLogic::NumberedStep(int n, VISCA_COMMAND_TYPE store, VISCA_COMMAND_TYPE recall)
{
    VISCA_COMMAND_TYPE type = recall;
    if (m_bSetSelected) {
        type = store;
        if (store == COM_PATTERN_SET) {
            // Storing a pattern: the keys recall presets until EXIT or SET.
            m_bPatternEdit = true;
            // Must come before the two lines that set EXIT: with PATTERN as the function,
            // UpdateLayout clears m_bClearIsExit and shows the digit layout, whose CLEAR reads
            // "CLEAR".
            UpdateLayout();
            m_bClearIsExit = true;
            m_view.SetClearLabel(_("EXIT"));
        } else {
            // Storing a swing or a group happens in the camera's menu: the
            // keypad navigates it before anything is sent.
            m_nKeypadFunction = FUNCTION_MENU;
            UpdateLayout();
        }
    }
    m_strKeypadNumber.clear();
    // The number goes out unchanged, unlike a preset's: key 3 sends 3 here, but 2 as a preset.
    Send(type, Args(static_cast<unsigned char>(n)));
    ShowNumber(n);
}

void KeypadLogic::Menu(MenuKey key)
{
    if (!MayAct())
        return;
    switch (key) {
    case MENU_UP:
        return Send(COM_PAN_TILT_DRIVE_UP, MenuDriveArgs());
    case MENU_DOWN:
        return Send(COM_PAN_TILT_DRIVE_DOWN, MenuDriveArgs());
    case MENU_LEFT:
    case MENU_RIGHT: {
        // One step: the stop follows once the camera has taken the drive, to
        // that camera whichever is chosen by then.
        if (!m_link.HasCamera())
            return;
        const wxString camera = m_link.Camera();
        // Recorded before the drive is sent, so that an answer or an unload finds the debt
        // whenever it comes.
        OweStop(camera);
        return SendTo(camera, key == MENU_LEFT ? COM_PAN_TILT_DRIVE_LEFT : COM_PAN_TILT_DRIVE_RIGHT, MenuDriveArgs(),
                      [this, camera](const VISCAResult& r) { PayStop(camera, r.Succeeded()); });
    }
    case MENU_ENTER:
        return Send(COM_SYS_MENU_ENTER, Args());
    case MENU_BACK: {
        if (!m_link.HasCamera())
            return;
        const wxString camera = m_link.Camera();
        SendTo(camera, COM_SYS_MENU_BACK, Args());
        // The camera says whether the menu is still open.
        return SendTo(camera, INQ_SYS_MENU_MODE, Args(), [this](const VISCAResult& r) {
            // Value 3 means the menu is closed. With another value or no usable reply the keypad
            // stays in menu navigation, since BACK may only have left a submenu.
            if (r.code > 0 && r.outcome == VISCAOutcome::Replied && r.reply.size() >= 3 &&
                MyVISCA::GetValue(reinterpret_cast<const char*>(r.reply.data()), (int)r.reply.size()) == 3) {
                m_nKeypadFunction = m_nKeypadPrevFunction;
                UpdateLayout();
            }
        });
    }
    }
}

void KeypadLogic::Set()
{
    if (!MayAct())
        return;
    // Shared by both paths below. Its UpdateLayout also takes EXIT off the CLEAR key once a
    // pattern has ended, as the function is then PATTERN and not MENU.
    auto flip = [this]() {
        m_bSetSelected = !m_bSetSelected;
        m_view.ShowSetSelected(m_bSetSelected);
        UpdateLayout();
    };
    if (m_bPatternEdit && m_link.HasCamera()) {
        // Ends the pattern being stored; without an answer nothing changes.
        return Send(COM_SYS_MENU_ENTER, Args(), [this, flip](const VISCAResult& r) {
            if (!r.Succeeded())
                return;
            m_bPatternEdit = false;
            flip();
        });
    }
    flip();
}

void KeypadLogic::Clear()
{
    // Only EXIT does something.
    if (!MayAct() || !m_link.HasCamera() || !m_bClearIsExit)
        return;
    // On success both menu navigation and pattern edit end, but SET keeps its selected state. A
    // refused or unanswered EXIT leaves the mode as it was, so the key can be pressed again.
    Send(COM_SYS_MENU_EXIT, Args(), [this](const VISCAResult& r) {
        if (!r.Succeeded())
            return;
        m_nKeypadFunction = m_nKeypadPrevFunction;
        UpdateLayout();
        m_bPatternEdit = false;
    });
}

// The previous function is not touched, so menu navigation opened this way can still return to the
// function chosen before it.
void KeypadLogic::SetFunction(int function)
{
    m_nKeypadFunction = function;
    UpdateLayout();
}

void KeypadLogic::UpdateLayout()
{
    m_bMenuLayout = m_nKeypadFunction == FUNCTION_MENU;
    m_bClearIsExit = m_bMenuLayout;
    if (m_bMenuLayout) {
        const bool busyStoring = m_nKeypadPrevFunction == FUNCTION_PATTERN || m_nKeypadPrevFunction == FUNCTION_SWING ||
                                 m_nKeypadPrevFunction == FUNCTION_GROUP;
        m_view.ShowMenuLayout(!busyStoring);
    } else {
        m_view.ShowDigitLayout();
    }
}

void KeypadLogic::ToggleCameraMenu()
{
    if (m_link.HasCamera())
        AskMenuState(m_link.Camera(), 1);
}

// ATTEMPT starts at 1, and each unusable answer asks again until the sixth inquiry; a cancelled
// one ends the series at once. The camera is passed along, so retries and the command that follows
// stay with the one first asked.
void KeypadLogic::AskMenuState(const wxString& camera, int attempt)
{
    SendTo(camera, INQ_SYS_MENU_MODE, Args(), [this, camera, attempt](const VISCAResult& r) {
        if (r.code <= 0 || r.outcome != VISCAOutcome::Replied || r.reply.size() < 3) {
            if (attempt < MENU_INQUIRY_ATTEMPTS && r.outcome != VISCAOutcome::Cancelled)
                AskMenuState(camera, attempt + 1);
            return;
        }
        const int value = MyVISCA::GetValue(reinterpret_cast<const char*>(r.reply.data()), (int)r.reply.size());
        // Values other than 2 and 3 send nothing and leave the keypad as it is.
        if (value == 3) { // off: open it
            SendTo(camera, COM_SYS_MENU_ON, Args(), [this](const VISCAResult& on) {
                if (on.Succeeded())
                    SetFunction(FUNCTION_MENU);
            });
        } else if (value == 2) { // on: close it
            SendTo(camera, COM_SYS_MENU_EXIT, Args(), [this](const VISCAResult& exit) {
                if (exit.Succeeded())
                    SetFunction(FUNCTION_NONE);
            });
        }
    });
}
