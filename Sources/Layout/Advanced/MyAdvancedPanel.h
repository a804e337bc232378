// The panel of an advanced-mode column under its live picture: the command
// buttons READ PRESET, SAVE PRESET, OPEN PRESET, COPY TO, SNAP and COMPARE,
// the POCKET SQUARE button that shows and hides the column's keypad, the
// keypad, and the settings panel with the settings editor.
//
// Settings files are chosen in a file dialog; the choice goes through a
// replaceable chooser so that tests (and other front ends) can answer it.
#pragma once

#include "MyCameraInfo.h"

#include <wx/panel.h>

#include <functional>
#include <vector>

class CameraSession;
class MyAdvancedPanel;
class MyAdvancedPresetPanel;
class MyButton;
class MyImagePanel;
class MyKeypad;
class MySnapImagePanel;
class wxMenu;

// What a column asks of the window that holds the columns.
class AdvancedColumns {
public:
    static constexpr int COLUMNS = 4;
    virtual ~AdvancedColumns() = default;
    // Column INDEX's panel, or null.
    virtual MyAdvancedPanel* ColumnPanel(int index) const = 0;
    // The grid tile whose picture column INDEX shows, or null.
    virtual MyImagePanel* ColumnTile(int index) const = 0;
    // The picture column INDEX shows, or the area it is shown in when none.
    virtual wxWindow* ColumnPicture(int index) const = 0;
};

class MyAdvancedPanel : public wxPanel {
public:
    // BASE_ID: the base of the settings editor's control ids.
    // COLUMNS: the window that holds this column (its parent).
    MyAdvancedPanel(wxWindow* parent, AdvancedColumns& columns, wxWindowID id, const wxPoint& pos, const wxSize& size,
                    long style, int baseId, const wxString& name = "scrolledWindow");
    ~MyAdvancedPanel() override;

    // The column's camera record (the session's record of the camera
    // of ADDRESS) for the keypad and the settings panel; null: none.
    void SetCameraInfo(MyCameraInfo* info, const wxString& address);
    MyCameraInfo* GetCameraInfo() const;
    void SetSession(CameraSession* session);
    // The editor shows the record again.
    void UpdateUI();
    // The controls sized again from their texts, once on the screen.
    void FitTexts();
    // Buttons and editor follow whether a read or write-back runs.
    void ShowBusy();

    // A file chooser: the path chosen, or empty when the operator cancelled.
    // STYLE is wxFD_OPEN or wxFD_SAVE | wxFD_OVERWRITE_PROMPT.
    using FileChooser =
        std::function<wxString(wxWindow* parent, const wxString& message, const wxString& wildcard, long style)>;
    // Replaces the file dialog (null: the file dialog again).
    static void SetFileChooser(FileChooser chooser);

    // The buttons' operations.
    void ReadPreset();
    void SavePreset();
    void OpenPreset();
    // Copies this column's record to column N (1 to 4), or to every other
    // column (N 0, the menu's "ALL"), one after the other.
    void CopyTo(int n);
    // Compares with column N (1 to 4); COMPARE again ends the comparison.
    void CompareWith(int n);
    void Snap();
    // The menus of COPY TO and COMPARE: the other columns' numbers as ids
    // 1 to 4 (and "ALL", id 5, with ALL).
    wxMenu* BuildColumnMenu(bool all) const;

    void OnButtonKeypadShow(wxCommandEvent& event);
    void OnMenuSelectedForCopy(wxCommandEvent& event);
    void OnMenuSelectedForCompare(wxCommandEvent& event);
    void OnReadPreset(wxCommandEvent& event);
    void OnSavePreset(wxCommandEvent& event);
    void OnOpenPreset(wxCommandEvent& event);
    void OnCopyTo(wxCommandEvent& event);
    void OnSnap(wxCommandEvent& event);
    void OnCompare(wxCommandEvent& event);

    int m_nIndex = 0;

    MyAdvancedPresetPanel* GetPresetPanel() const { return m_pPresetPanel; }
    MyKeypad* GetKeypad() const { return m_pKeypad; }
    MySnapImagePanel* GetSnap() const { return m_pSnap; }
    MyButton* GetButtonKeypad() const { return m_pButtonKeypad; }
    enum Command { READ, SAVE, OPEN, COPY, SNAP, COMPARE };
    MyButton* GetButton(Command command) const { return m_pButtons[command]; }
    // A copy to several columns is on its way.
    bool IsCopying() const { return !m_copyTargets.empty() || m_bCopying; }

private:
    void Init();
    // "No camera connected." / "VISCA is not supported." when the column has
    // no usable record (LOADED: also a read camera); false then.
    bool CheckCamera(bool loaded);
    void CopyNext();

    AdvancedColumns& m_columns;
    wxString m_strAddress;
    MyButton* m_pButtons[6] = {};
    MyButton* m_pButtonKeypad = nullptr;
    MyKeypad* m_pKeypad = nullptr;
    MySnapImagePanel* m_pSnap = nullptr;
    MyAdvancedPresetPanel* m_pPresetPanel = nullptr;
    // The columns a copy still goes to, and the values it copies.
    std::vector<int> m_copyTargets;
    MyCameraInfo m_copyValues;
    bool m_bCopying = false;
    // FitTexts has laid the column out once.
    bool m_bTextsFitted = false;
};
