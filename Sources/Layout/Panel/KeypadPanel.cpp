/*
 * Builds a keypad with its own keys and stands between the user, the keypad logic and the camera.
 * Button handlers pass clicks to m_keypad, while HandleKey gathers typed digits in m_typedNumber
 * and hands over the finished number on Enter. The logic's results come back through the Show
 * methods, and commands leave through Send over m_link. SetSession provides that link; until then
 * there is no camera and Send does nothing.
 */
#include "KeypadPanel.h"

#include "CameraSession.h"
#include "KeypadPictures.h"
#include "MyButton.h"
#include "MyCombo.h"
#include "MyLabel.h"
#include "PanelLook.h"

#include <wx/dcbuffer.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

// The colours of each look: the panel, its keys (background, text, selected),
// the number and the tens.
struct Colours {
    wxColour panel, key, keyText, keySelected, field, fieldText;
};
const Colours kPanelColours{{120, 120, 120}, {11, 11, 11}, {120, 120, 120},
                            {190, 190, 190}, {36, 36, 36}, {220, 220, 220}};
const Colours kColumnColours{{36, 36, 36},    {120, 120, 120}, {232, 232, 232},
                             {190, 190, 190}, {120, 120, 120}, {232, 232, 232}};

// The list is read-only in the combo, so the text read from it is one of these, 0 to 250.
wxArrayString TensChoices()
{
    wxArrayString tens;
    for (int t = 0; t <= 250; t += 10)
        tens.Add(wxString::Format("%d", t));
    return tens;
}

} // namespace

// An empty function is replaced by one that returns true, so ShowDigitLayout can call it without a
// test.
KeypadPanel::KeypadPanel(wxWindow* parent, Look look, const wxSize& size, std::function<bool()> functionsEnabled)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, size, wxTAB_TRAVERSAL | wxBORDER_NONE),
      m_functionsEnabled(functionsEnabled ? std::move(functionsEnabled) : [] { return true; }),
      m_keypad(*this, *this, look == Look::Column)
{
    Build(look);
}

void KeypadPanel::Build(Look look)
{
    const bool column = look == Look::Column;
    const Colours& c = column ? kColumnColours : kPanelColours;
    SetBackgroundColour(c.panel);

    // Stays invalid in the column look; the IsOk tests below therefore mean "panel look".
    wxFont font;
    if (!column)
        font = MakePanelFont(12, wxFONTWEIGHT_NORMAL, "Montserrat");
    // Panel keys are as large as the widest key label and no larger: the
    // keypad keeps one compact size however wide the panel is.
    wxSize keySize(80, 20);
    if (!column) {
        int width = 0, height = 0;
        // The translated labels are measured, so a longer translation widens all keys alike. A
        // widest label of 70 x 16 gives keys of 82 x 22 at 100% scale.
        for (const char* label : {"NUMBER", "PATTERN", "PRESET", "SWING", "GROUP", "CLEAR"}) {
            int w = 0, h = 0;
            GetTextExtent(_(label), &w, &h, nullptr, nullptr, &font);
            width = std::max(width, w);
            height = std::max(height, h);
        }
        keySize = wxSize(width + FromDIP(12), height + FromDIP(6));
    }
    // Holds this function's locals by reference, so it may only be used within Build, and a later
    // change of the font reaches the keys made after it.
    auto key = [&](const wxString& label, bool toggle, const wxString& name) {
        auto* b = new MyButton(this, wxID_ANY, label, wxDefaultPosition, keySize, wxBORDER_NONE, toggle, c.key,
                               c.keyText, c.keySelected, wxDefaultValidator, name);
        if (font.IsOk())
            b->SetFont(font);
        return b;
    };
    for (int i = 0; i < 10; i++) {
        // Turns the index into the digit in keypad order: 0 gives 1, 8 gives 9, and 9 gives 0.
        const int digit = (i + 1) % 10;
        const wxString label = wxString::Format("%d", digit);
        m_digits[i] = key(label, false, label);
        // The tens are read at the click, not when the handler is bound: with 120 chosen, key 5
        // calls Key(5, 120).
        m_digits[i]->Bind(wxEVT_BUTTON,
                          [this, digit](wxCommandEvent&) { m_keypad.Key(digit, wxAtoi(m_combo->GetValue())); });
    }
    // Pictures of the menu keys, seen while their labels are empty.
    for (int k = 0; k < 6; k++)
        GetKeypadDigit(KeypadLogic::DigitOfMenuKey(static_cast<KeypadLogic::MenuKey>(k)))
            ->SetKeyPicture(MenuKeyPicture(k, column));

    // From here on the panel look has 11 points, for the two fields and also for the function keys
    // below. The digit keys keep 12, the size the keys were measured for.
    if (font.IsOk())
        font.SetPointSize(11);
    // The number shown: drawn by itself (the toolkit's text box brings its
    // whole editing machinery to a field that takes no input).
    m_number = new MyLabel(this, wxID_ANY, _("NUMBER"), wxDefaultPosition, column ? keySize : wxSize(keySize.x, -1),
                           wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    m_combo = new MyCombo(this, wxID_ANY, "0", wxDefaultPosition, column ? wxSize(120, 20) : wxSize(keySize.x, -1),
                          TensChoices(), wxBORDER_NONE | wxCB_READONLY | (column ? wxALIGN_CENTRE : 0));
    // The casts give the list a single element type, which a braced list in a range loop needs.
    for (wxWindow* field : {static_cast<wxWindow*>(m_number), static_cast<wxWindow*>(m_combo)}) {
        field->SetBackgroundColour(c.field);
        field->SetForegroundColour(c.fieldText);
        if (font.IsOk())
            field->SetFont(font);
    }
    // Made even though it is not seen: the grid has a cell for it, and the code that shows numbers
    // uses it without a test.
    if (column)
        m_number->Hide();

    m_preset = key(_("PRESET"), false, "PRESET");
    m_group = key(_("GROUP"), false, "GROUP");
    m_set = key(_("SET"), true, "SET");
    m_swing = key(_("SWING"), false, "SWING");
    m_pattern = key(_("PATTERN"), false, "PATTERN");
    m_clear = key(_("CLEAR"), false, "CLEAR");
    // All four keys exist by now, as each is given the other three.
    m_preset->SetGroup(m_swing, m_pattern, m_group);
    m_swing->SetGroup(m_preset, m_pattern, m_group);
    m_pattern->SetGroup(m_preset, m_swing, m_group);
    m_group->SetGroup(m_preset, m_swing, m_pattern);
    const std::pair<MyButton*, KeypadLogic::Function> functions[] = {{m_preset, KeypadLogic::FUNCTION_PRESET},
                                                                     {m_swing, KeypadLogic::FUNCTION_SWING},
                                                                     {m_pattern, KeypadLogic::FUNCTION_PATTERN},
                                                                     {m_group, KeypadLogic::FUNCTION_GROUP}};
    // F is copied into the handler, which outlives the local array.
    for (const auto& [button, f] : functions)
        button->Bind(wxEVT_BUTTON, [this, f = f](wxCommandEvent&) { m_keypad.ChooseFunction(f); });
    m_set->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_keypad.Set(); });
    m_clear->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        m_keypad.Clear();
        // Lets the click travel on to further handlers, such as a parent's; the other keys' clicks
        // end here.
        event.Skip();
    });

    // Three columns with the rows counted from the cells: 18 cells make six rows, with the number,
    // 0 and the tens in the fourth.
    auto* grid = new wxGridSizer(0, 3, 2, 2);
    wxWindow* cells[] = {m_digits[0], m_digits[1], m_digits[2], m_digits[3], m_digits[4], m_digits[5],
                         m_digits[6], m_digits[7], m_digits[8], m_number,    m_digits[9], m_combo,
                         m_preset,    m_swing,     m_set,       m_pattern,   m_group,     m_clear};
    for (wxWindow* cell : cells)
        grid->Add(cell, column && cell == m_combo ? 1 : 0, wxEXPAND | wxALL, 2);
    SetSizer(grid);

    // The column keypad starts hidden, so its owner has to show it. It paints its own background
    // through a buffer, which needs the paint style.
    if (column) {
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
    Layout();
    // Sets the virtual size from the sizer and leaves the window's own size alone.
    FitInside();
}

void KeypadPanel::SetSession(CameraSession* session, std::function<wxString()> camera)
{
    // A null SESSION drops the link, after which HasCamera is false and Camera is empty.
    m_link = session ? session->KeypadLinkTo(std::move(camera)) : nullptr;
}

// Switches all keys and both fields alike, without asking m_functionsEnabled.
void KeypadPanel::EnableKeys(bool enable)
{
    for (MyButton* digit : m_digits)
        digit->Enable(enable);
    wxWindow* others[] = {m_number, m_combo, m_preset, m_clear, m_swing, m_pattern, m_group, m_set};
    for (wxWindow* w : others)
        w->Enable(enable);
}

// Returns true when the key was used here; on false the caller can pass it on. What a key does
// depends on the layout: in the menu it acts at once, otherwise digits are collected until Enter.
bool KeypadPanel::HandleKey(int keyCode)
{
    int digit = -1;
    if (keyCode >= '0' && keyCode <= '9')
        digit = keyCode - '0';
    else if (keyCode >= WXK_NUMPAD0 && keyCode <= WXK_NUMPAD9)
        digit = keyCode - WXK_NUMPAD0;
    const bool enter = keyCode == WXK_RETURN || keyCode == WXK_NUMPAD_ENTER;

    if (m_keypad.IsMenuLayout()) {
        // The menu keys sit on the digits; Enter is the menu's SET.
        if (enter)
            digit = KeypadLogic::DigitOfMenuKey(KeypadLogic::MENU_ENTER);
        // Refuses keys that are not digits and digits without a menu key, so they are not
        // swallowed.
        if (digit < 0 || KeypadLogic::MenuKeyOfDigit(digit) < 0)
            return false;
        m_keypad.Key(digit, 0);
        return true;
    }
    if (digit >= 0) {
        // Three digits at most: after 1, 2, 3 a further 4 starts afresh and shows "4_". The
        // underscore marks a number still being typed.
        if (m_typedNumber.length() >= 3)
            m_typedNumber.clear();
        m_typedNumber += wxString::Format("%d", digit);
        m_number->SetLabel(m_typedNumber + "_");
        return true;
    }
    // Escape is used only while something is typed; otherwise it is left to the caller.
    if (keyCode == WXK_ESCAPE && !m_typedNumber.empty()) {
        m_typedNumber.clear();
        ShowTypedNumber();
        return true;
    }
    if (enter && !m_typedNumber.empty()) {
        // The typed text is read, cleared and taken off the display before Dispatch, so whatever
        // the logic shows in response stays. "007" dispatches 7.
        const int n = wxAtoi(m_typedNumber);
        m_typedNumber.clear();
        ShowTypedNumber();
        m_keypad.Dispatch(n);
        return true;
    }
    return false;
}

void KeypadPanel::ShowTypedNumber()
{
    // Falls back to the number the logic holds, or to the caption when it has none.
    m_number->SetLabel(m_keypad.GetNumber().empty() ? _("NUMBER") : m_keypad.GetNumber());
}

// ---------------------------------------------------------------------------
// What the keypad logic shows

void KeypadPanel::ShowNumber(const wxString& number)
{
    m_number->SetLabel(number);
}

void KeypadPanel::EnableFunctions(bool enable)
{
    // CLEAR is not switched here, as it serves as EXIT in the menu layout.
    for (MyButton* b : {m_preset, m_pattern, m_swing, m_set, m_group})
        b->Enable(enable);
}

void KeypadPanel::ShowMenuLayout(bool functionButtonsEnabled)
{
    // The six digits left over carry the menu keys, whose pictures appear once the labels are
    // empty.
    for (int digit : {1, 3, 7, 0})
        GetKeypadDigit(digit)->Hide();
    for (int k = 0; k < 6; k++) {
        MyButton* key = GetKeypadDigit(KeypadLogic::DigitOfMenuKey(static_cast<KeypadLogic::MenuKey>(k)));
        key->SetLabel(wxEmptyString);
        key->SetName(MenuKeyName(k));
    }
    m_clear->SetLabel(_("EXIT"));
    EnableFunctions(functionButtonsEnabled);
    Layout();
}

void KeypadPanel::ShowDigitLayout()
{
    // Goes through all ten digits, which brings back the hidden ones and restores the labels and
    // names that the menu layout changed.
    for (int digit = 0; digit <= 9; digit++) {
        MyButton* key = GetKeypadDigit(digit);
        key->Show();
        key->SetLabel(wxString::Format("%d", digit));
        key->SetName(wxString::Format("%d", digit));
        key->Refresh();
    }
    m_clear->SetLabel(_("CLEAR"));
    EnableFunctions(m_functionsEnabled());
    Layout();
}

void KeypadPanel::SetClearLabel(const wxString& label)
{
    m_clear->SetLabel(label);
}

void KeypadPanel::ShowSetSelected(bool selected)
{
    // SetToggle flips the state, so calling it when SET is already right would undo it.
    if (m_set->m_bSelected != selected)
        m_set->SetToggle();
}

void KeypadPanel::Notice(const wxString& message)
{
    // Modal: the keypad logic goes on only after the user has closed the box.
    wxMessageBox(message, _("Notice"), wxOK);
}

// ---------------------------------------------------------------------------
// The way to the camera

bool KeypadPanel::HasCamera() const
{
    return m_link && m_link->HasCamera();
}

wxString KeypadPanel::Camera() const
{
    return m_link ? m_link->Camera() : wxString();
}

// Without a link nothing is sent and DONE is not called. An empty DONE is passed on as empty and
// not wrapped, so the link can still tell that nobody waits for the result.
void KeypadPanel::Send(const wxString& camera, VISCA_COMMAND_TYPE type, const std::array<unsigned char, 18>& args,
                       Done done)
{
    if (m_link)
        m_link->Send(camera, type, args, done ? Done(m_results.Guard(std::move(done))) : Done());
}
