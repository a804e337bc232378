// Base of the four control pages of the properties panel (Basic, Picture,
// Advanced, Color): a scrolling page with the panel's look, the row builders,
// the numbering of a row's controls (label N-1, control N, value box N+1,
// choices N+1 and N+2, step buttons after the box), and the SAVE/REVERT
// snapshot of the camera's settings.
//
// A page's rows come from the control table (ControlTable.h): what a control
// sends, which member of the record it shows and how its value box reads.
// Every command goes through the panel's SendVISCACommand and its result
// comes back later; the record, the value box and the red mark of a row
// follow only what the camera accepted. Dragging a slider sends as it moves
// (the engine keeps only the newest value while one is in flight) and the
// release sends the final value.
#pragma once

#include "ControlTable.h"
#include "GuiResults.h"
#include "MyCameraInfo.h"
#include "VISCAEngine.h"

#include <wx/control.h>
#include <wx/scrolwin.h>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class MyButton;
class MyCombo;
class CameraSession;
class MySlider;
class wxBoxSizer;
class wxDC;
class wxSizerItem;
class wxStaticText;

class MyControlTabBase : public wxScrolledWindow {
public:
    // Sizes the combos and value boxes again for their widest text: the
    // toolkit knows their frames only once the window is on the screen.
    // True when a size changed (the page's parent should lay out again).
    bool FitTexts();
    MyControlTabBase(wxWindow* parent, ControlPage page, int idOffset, wxWindowID id, const wxPoint& pos,
                     const wxSize& size, long style);
    ~MyControlTabBase() override;
    // A page made with its rows to come (InitLater) builds them now; it
    // does when anything asks for its controls or shows a record.
    void EnsureBuilt();
    // A page on the screen builds its rows at idle time before the windows
    // still hidden.
    void BuildBeforeOthers();
    bool IsBuilt() const { return !m_build; }
    // Called once the rows are built and laid out (after InitLater: at idle
    // time or when first needed), for the windows around to make room.
    void SetBuiltListener(std::function<void()> built) { m_built = std::move(built); }
    // The session the page's commands and reads go through (null: none).
    void SetSession(CameraSession* session) { m_pSession = session; }

    // Shows INFO (the session's record of the camera) in every control; with
    // WHITEN the read-back labels turn white (no value differs from the
    // snapshot). A page shown another camera takes that camera's values as
    // its snapshot.
    virtual void UpdateCameraInfoUI(MyCameraInfo* info, bool whiten);
    // SAVE: the live record becomes the snapshot.
    virtual void OnButtonSave(wxCommandEvent& event);
    // REVERT: after confirmation, sends what differs from the snapshot in the
    // page's order and reports how many settings the camera took back.
    void OnButtonRevert(wxCommandEvent& event);

    // The panel reads this page's block: it started, or it ended (OK false:
    // the camera did not answer, WHY tells how it ended).
    void ShowReadStarted();
    void ShowReadResult(bool ok, const wxString& why);

    // The values last saved (SAVE, or the read when the page was opened).
    MyCameraInfo m_savedInfo;

    ControlPage GetControlPage() const { return m_page; }
    int GetIdOffset() const { return m_nIdOffset; }
    MyCameraInfo* GetCameraInfo() const { return m_pCameraInfo; }
    const wxString& GetCameraAddress() const { return m_strCameraAddress; }
    // The page's control of ID (without the offset), or nullptr.
    wxWindow* GetControl(int id) const;
    MyButton* GetSaveButton() const;
    MyButton* GetRevertButton() const;
    // The line under SAVE and REVERT that tells when the camera did not answer
    // (kept until the page is built, and shown then).
    wxString GetStatusText() const;
    // Commands sent by this page whose results have not come back yet.
    int GetPendingCount() const { return m_nPending; }
    // The panel's read of this page's block has not ended yet.
    bool IsReading() const { return m_bReading; }
    bool IsReverting() const { return m_bReverting; }

    // Row builders. Each puts its controls into a new horizontal box appended
    // to SIZER; N is the row's base id (the page's offset is added).
    void AddTitle(wxSizer* sizer, int n, const wxString& title, const wxFont& font1, const wxFont& font2);
    void AddToggle(wxSizer* sizer, int n, const wxString& label, const wxString& a, const wxString& b,
                   const wxFont& font1, const wxFont& font2);
    void AddToggle(wxSizer* sizer, int n, const wxString& label, const wxString& a, const wxString& b,
                   const wxString& c, const wxFont& font1, const wxFont& font2);
    void AddSlider(wxSizer* sizer, int n, int value, int minimum, int maximum, const wxString& label,
                   const wxColour& colour, const wxFont& font1, const wxFont& font2);
    void AddSlider(wxSizer* sizer, int n, int value, int minimum, int maximum, const wxString& left,
                   const wxString& right, const wxColour& colour, const wxFont& font1, const wxFont& font2);
    void AddSlider2(wxSizer* sizer, int n, int value, int minimum, int maximum, const wxString& label,
                    const wxColour& colour, const wxFont& font1, const wxFont& font2);
    void AddSlider2(wxSizer* sizer, int n, int value, int minimum, int maximum, const wxString& left,
                    const wxString& right, const wxColour& colour, const wxFont& font1, const wxFont& font2);
    // A label and a combo box (the row's label at LABEL_ID, the combo at COMBO_ID).
    void AddCombo(wxSizer* sizer, int labelId, int comboId, const wxString& label, const wxArrayString& choices,
                  const wxFont& labelFont, const wxFont& comboFont, bool expand);

protected:
    // The page's fonts and look of its rows.
    struct Look {
        wxFont font1;
        wxFont font2; // toggle buttons and combos where the page wants them
        bool combosUseFont2 = false;
        bool expandFirstCombo = false;
        // The SAVE and REVERT buttons with their status line.
        bool saveRevert = true;
    };
    // Builds the page: SAVE and REVERT, the status line, every row of the
    // page's table, then the page's look and scrolling (SCROLLBARS).
    void Init(const Look& look, bool scrollbars);
    // The same, with the rows built later: in slices at idle time, or at
    // once when the page is first needed (EnsureBuilt).
    void InitLater(const Look& look, bool scrollbars);
    // The page's rows are built and laid out.
    virtual void OnBuilt(const Look&) {}
    // The width of the page's row labels, measured from their texts while
    // the page is built.
    int m_labelWidth = 0;
    // Combos and value boxes with the texts they show that may be widest.
    std::vector<std::pair<wxControl*, std::vector<wxString>>> m_fitted;
    bool m_bScrolls = false;
    bool m_bFitOnPaint = true;
    // Every box was measured on the screen once: FitTexts has nothing left to do.
    bool m_bFittedOnScreen = false;

    // The page's rows in their order, a row by a control's or a label's id
    // (without the offset), and the section title a row opens: the page's
    // own table unless a page gathers rows of several.
    virtual std::vector<const ControlRow*> PageRows() const;
    virtual const ControlRow* RowOf(int id) const;
    virtual const ControlRow* RowOfLabel(int labelId) const;
    virtual const char* SectionOf(const ControlRow& row) const;

    // Page rules.
    virtual wxColour SliderColour(const ControlRow& row) const;
    virtual wxFont RowLabelFont(const ControlRow& row, const Look& look) const;
    // Enables or disables controls by the record's modes and the model's capabilities.
    virtual void ApplyEnables(const MyCameraInfo& info, const ControlContext& context);
    // Whether the control may send VALUE now (false: the page explains why).
    virtual bool MaySend(const ControlRow& row, int value);
    // A slider that only sets a drive speed of the record moved.
    virtual void OnLocalSlide(const ControlRow& row, int position, bool released);
    // The speed a jog drives at.
    virtual int JogSpeed(const ControlRow& row) const;
    virtual ApplyOrder RevertOrder() const;
    virtual wxString RevertCaption() const;

    // Controls by the table's id (the page's offset added here).
    MySlider* Slider(int id) const;
    MyButton* Button(int id) const;
    MyCombo* Combo(int id) const;
    wxWindow* Window(int id) const;
    void EnableRow(const ControlRow& row, bool enable);
    void EnableIds(std::initializer_list<int> ids, bool enable);

    // Shows ROW (or every row) from the record.
    void ShowRow(const ControlRow& row);
    void ShowAll();
    // The row label red when the record's value differs from the snapshot.
    virtual void MarkIfChanged(const ControlRow& row);
    void SetLabelColour(const ControlRow& row, const wxColour& colour);

    // Sends TYPE with ARGS to the camera of ADDRESS through the session; DONE
    // gets the result while this page exists. False when it was not sent.
    bool Send(const wxString& address, VISCA_COMMAND_TYPE type, const std::array<unsigned char, 18>& args,
              std::function<void(const VISCAResult&)> done);
    // Sends COMMANDS in order to the camera shown; DONE gets whether the
    // camera accepted every one and whether one was replaced by a newer value.
    using SendDone = std::function<void(bool accepted, bool superseded)>;
    bool SendCommands(const ControlCommands& commands, SendDone done);
    // Sends VALUE as ROW's value; FINAL: the user let go (follow-ups run).
    void SendValue(const ControlRow& row, int value, bool final);
    void FollowUp(const ControlRow& row);
    // Reads the inquiries of ROW's label one after the other into the record.
    void ReadBack(const ControlRow& row, int which);
    // The record still belongs to the camera it was sent for.
    bool Current(MyCameraInfo* info, const wxString& address) const;

    void OnSlidePosition(wxCommandEvent& event);
    void OnComboSelected(wxCommandEvent& event);
    void OnButtonClicked(wxCommandEvent& event);
    void OnMouseClicked(wxMouseEvent& event);

    CameraSession* m_pSession = nullptr;
    GuiResults m_results;
    ControlPage m_page;
    int m_nIdOffset;
    wxString m_strCameraAddress;
    MyCameraInfo* m_pCameraInfo = nullptr;
    MyButton* m_pSave = nullptr;
    MyButton* m_pRevert = nullptr;
    wxStaticText* m_pStatus = nullptr;
    wxString m_strStatus;
    int m_nPending = 0;
    bool m_bReverting = false;
    bool m_bReading = false;

private:
    // The building of the page while rows are still to come.
    struct Build {
        Look look;
        bool scrollbars = false;
        wxBoxSizer* sizer = nullptr;
        std::vector<const ControlRow*> rows;
        size_t next = 0;
        bool measured = false;
        bool firstCombo = true;
        bool building = false;
    };
    void StartBuild(const Look& look, bool scrollbars);
    // The rules beside the section titles: places in the rows' sizers.
    std::vector<wxSizerItem*> m_rules;
    void DrawRules(wxDC& dc);
    // SAVE, REVERT and the status line, with the page's first rows.
    void AddSaveRevert();
    void SetStatus(const wxString& text);
    // Builds rows until UNTIL; true once the page is complete.
    bool BuildRows(std::chrono::steady_clock::time_point until);
    void BuildRow(const ControlRow& row);
    void FinishBuild();
    std::unique_ptr<Build> m_build;
    bool m_bSettling = false;
    std::function<void()> m_built;

    void FinishRevert(MyCameraInfo* info, const wxString& address, int restored, int total);
};
