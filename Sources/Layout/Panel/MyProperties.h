// The camera control panel at the right of the main window: which camera is
// controlled, the numeric keypad, and the four control pages. It keeps the
// records of the loaded cameras; every command of a window goes to a camera
// through its SendVISCACommand, which submits it to the VISCA engine: nothing
// here waits for a camera, results come back as events.
#pragma once

#include "CameraJobs.h"
#include "CameraRecords.h"
#include "GuiResults.h"
#include "KeypadKeys.h"
#include "KeypadLogic.h"
#include "VISCAEngine.h"

#include <wx/panel.h>

#include <array>
#include <functional>

class MyButton;
class MyCombo;
class MyControlTabBase;
class wxBoxSizer;
class wxSimplebook;
class wxTextCtrl;

class MyProperties : public wxPanel, private KeypadLink {
public:
    using Done = std::function<void(const VISCAResult&)>;
    using Args = std::array<unsigned char, 18>;

    // ENGINE: the station's VISCA engine (may be null: nothing is sent then).
    MyProperties(wxWindow* parent, VISCAEngine* engine, wxWindowID id, const wxPoint& pos, const wxSize& size,
                 long style);
    ~MyProperties() override;
    void SetVISCAEngine(VISCAEngine* engine) { m_pEngine = engine; }
    VISCAEngine* GetVISCAEngine() const { return m_pEngine; }

    // Builds the window tree into SIZER.
    void Init(wxBoxSizer* sizer);
    void EnableUI(bool enable);
    // The controls are enabled (a read camera is under control).
    bool IsControlEnabled() const { return m_bControlEnabled; }

    // Submits TYPE with the arguments a1 to a18 to the camera of ADDRESS
    // (PVISCA tells how it is reached); DONE gets the result on this thread.
    // Returns 0 once submitted, -2 without a transport or an engine.
    int SendVISCACommand(MyVISCA* pVISCA, VISCA_COMMAND_TYPE type, const wxString& address, int port, const Args& args,
                         Done done = nullptr);
    int SendVISCACommand(MyVISCA* pVISCA, VISCA_COMMAND_TYPE type, const wxString& address, int port,
                         unsigned char a1 = 0, unsigned char a2 = 0, unsigned char a3 = 0, unsigned char a4 = 0,
                         unsigned char a5 = 0, unsigned char a6 = 0, unsigned char a7 = 0, unsigned char a8 = 0,
                         unsigned char a9 = 0, unsigned char a10 = 0, unsigned char a11 = 0, unsigned char a12 = 0,
                         unsigned char a13 = 0, unsigned char a14 = 0, unsigned char a15 = 0, unsigned char a16 = 0,
                         unsigned char a17 = 0, unsigned char a18 = 0);

    // Gives a newly loaded camera a record and starts reading it (its model
    // with the version inquiry, then its basic settings); false when no
    // record is free. The camera is shown as identifying until it answers.
    bool LoadValuesFromCamera(MyCameraSource* source);
    // Shows the camera of ADDRESS and makes it the one under control; true
    // when its settings have been read.
    bool UpdateUI(wxString address);
    // Read one page's block (Color: gains, then hues) of INFO's camera; the
    // record and the page follow when the answer comes. False when nothing
    // could be asked.
    bool LoadBasicInfo(MyCameraInfo* info);
    bool LoadPresetInfo(MyCameraInfo* info);
    bool LoadAdvancedInfo(MyCameraInfo* info);
    bool LoadColorInfo(MyCameraInfo* info);
    // Reads BLOCK of INFO's camera again after DELAY_MS and copies it into the
    // record, leaving the pages' snapshots alone; DONE (this thread) tells
    // whether it arrived. False when nothing could be asked.
    bool RereadBlock(MyCameraInfo* info, CameraBlock block, int delayMs, std::function<void(bool)> done);
    // The colour values of the last colour read (the Color page restores them).
    struct LastColorValues {
        int gain[7] = {};
        int hue[7] = {};
        int chromaSuppress = 0;
        int gammaOffset = 0;
        bool valid = false;
    };
    const LastColorValues& GetLastColorValues() const { return m_lastColorValues; }
    // Frees the record of ADDRESS; its requests are cancelled.
    void Reset(wxString& address);
    void SetLastSelectedCameraInfo(wxString address);
    // The engine says whether the camera of ADDRESS answers; a camera that was
    // not read yet is read once it answers again.
    void SetCameraOnline(const wxString& address, bool online);
    // Sends to the loaded camera of ADDRESS (follow-ups of the keypads); a
    // camera no longer loaded gets nothing: -2.
    int SendToCamera(const wxString& address, VISCA_COMMAND_TYPE type, const std::array<unsigned char, 18>& args,
                     std::function<void(const VISCAResult&)> done);

    // The keypad's layout for its current function; the on-screen menu
    // command sets the function first (5 menu navigation, -1 none).
    void UpdateKeypad();
    void SetKeypadFunction(int function);
    KeypadLogic& GetKeypad() { return m_keypad; }
    // A key of the keyboard for the keypad: digits build a number that Enter
    // runs; in the menu layout the digits 2, 4, 5, 6, 8, 9 and Enter are the
    // menu keys. True when the key was taken.
    bool HandleKeypadKey(int keyCode);

    MyCameraInfo* GetCurrentInfo() const { return m_pCurrentInfo; }
    MyVISCA* GetCurrentVISCA() const { return m_pCurrentVISCA; }
    const wxString& GetCurrentAddress() const { return m_strCurrentAddress; }
    MyCameraInfo* GetLastInfo() const { return m_pLastInfo; }
    CameraRecords& GetRecords() { return m_records; }
    int GetCameraCount() const { return m_records.Count(); }
    MyControlTabBase* GetCurrentTab() const { return m_pCurrentTab; }
    wxSimplebook* GetSimpleBook() const { return m_pSimpleBook; }
    wxTextCtrl* GetInfoText() const { return m_pInfoText; }
    wxTextCtrl* GetKeypadNumber() const { return m_pKeypadNumber; }
    MyCombo* GetKeypadCombo() const { return m_pKeypadCombo; }
    MyButton* GetKeypadDigit(int digit) const { return m_pKeypadDigit[digit == 0 ? 9 : digit - 1]; }
    MyButton* GetButtonPreset() const { return m_pButtonPreset; }
    MyButton* GetButtonClear() const { return m_pButtonClear; }
    MyButton* GetButtonSwing() const { return m_pButtonSwing; }
    MyButton* GetButtonPattern() const { return m_pButtonPattern; }
    MyButton* GetButtonGroup() const { return m_pButtonGroup; }
    MyButton* GetButtonSet() const { return m_pButtonSet; }
    MyButton* GetTabButton(int page) const;
    // The record's reading state, as the information text shows it.
    enum ReadState { READ_NONE, READ_IDENTIFYING, READ_NOT_ANSWERING, READ_DONE };
    ReadState GetReadState(const MyCameraInfo* info) const;

    void OnKeypad1(wxCommandEvent& event);
    void OnKeypad2(wxCommandEvent& event);
    void OnKeypad3(wxCommandEvent& event);
    void OnKeypad4(wxCommandEvent& event);
    void OnKeypad5(wxCommandEvent& event);
    void OnKeypad6(wxCommandEvent& event);
    void OnKeypad7(wxCommandEvent& event);
    void OnKeypad8(wxCommandEvent& event);
    void OnKeypad9(wxCommandEvent& event);
    void OnKeypad0(wxCommandEvent& event);
    void OnKeypadPreset(wxCommandEvent& event);
    void OnKeypadClear(wxCommandEvent& event);
    void OnKeypadSet(wxCommandEvent& event);
    void OnKeypadSwing(wxCommandEvent& event);
    void OnKeypadPattern(wxCommandEvent& event);
    void OnKeypadGroup(wxCommandEvent& event);
    void OnButtonBasicPanel(wxCommandEvent& event);
    void OnButtonPresetPanel(wxCommandEvent& event);
    void OnButtonAdvancedPanel(wxCommandEvent& event);
    void OnButtonColorPanel(wxCommandEvent& event);

private:
    // KeypadLink
    bool HasCamera() const override;
    wxString Camera() const override;
    void Send(const wxString& camera, VISCA_COMMAND_TYPE type, const std::array<unsigned char, 18>& args,
              Done done) override;

    void OnDigit(int digit);
    int TensChoice() const;
    // Identification, then the basic block, of the record in SLOT.
    void StartReading(int slot);
    // Reads BLOCK of INFO's camera; when it arrives, PAGE (the book's page
    // index) becomes the current page and shows the record.
    bool ReadBlock(MyCameraInfo* info, int block, int page);
    void ShowPage(int page);
    void ShowInfoText(const MyCameraInfo& info);
    // The information text again when INFO is the camera shown.
    void RefreshIfShown(const MyCameraInfo& info);

    VISCAEngine* m_pEngine;
    GuiResults m_results;
    CameraRecords m_records;
    ReadState m_readState[CameraRecords::SLOTS] = {};
    // Per slot: set when its camera is unloaded, so that the jobs reading it
    // send nothing more (a new camera in the slot gets a new one).
    std::shared_ptr<std::atomic<bool>> m_jobStop[CameraRecords::SLOTS];
    KeypadKeys m_keys;
    KeypadLogic m_keypad;
    // A number typed on the keyboard, waiting for Enter.
    wxString m_typedNumber;
    bool m_bControlEnabled = false;

    MyVISCA* m_pCurrentVISCA = nullptr;
    wxString m_strCurrentAddress;
    MyCameraInfo* m_pCurrentInfo = nullptr;
    MyCameraInfo* m_pLastInfo = nullptr;

    wxTextCtrl* m_pInfoText = nullptr;
    MyButton* m_pKeypadDigit[10] = {};
    wxTextCtrl* m_pKeypadNumber = nullptr;
    MyCombo* m_pKeypadCombo = nullptr;
    MyButton* m_pButtonPreset = nullptr;
    MyButton* m_pButtonClear = nullptr;
    MyButton* m_pButtonSwing = nullptr;
    MyButton* m_pButtonPattern = nullptr;
    MyButton* m_pButtonGroup = nullptr;
    MyButton* m_pButtonSet = nullptr;
    MyButton* m_pButtonBasic = nullptr;
    MyButton* m_pButtonPicture = nullptr;
    MyButton* m_pButtonAdvanced = nullptr;
    MyButton* m_pButtonColor = nullptr;
    wxSimplebook* m_pSimpleBook = nullptr;
    MyControlTabBase* m_pCurrentTab = nullptr;
    LastColorValues m_lastColorValues;
};
