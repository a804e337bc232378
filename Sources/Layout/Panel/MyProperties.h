// The camera control panel at the right of the main window: which camera is
// controlled, the numeric keypad, and the four control pages. The cameras
// themselves are the camera session's: the panel shows the one selected,
// reads a page's block when the page is opened, and follows what the
// session reports. Nothing here waits for a camera.
#pragma once

#include "CameraSession.h"
#include "GuiResults.h"

#include <wx/panel.h>

class KeypadPanel;
class PresetBank;
class MyButton;
class MyControlTabBase;
class wxBoxSizer;
class wxSimplebook;
class wxTextCtrl;

class MyProperties : public wxPanel, private CameraSessionObserver {
public:
    MyProperties(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
    ~MyProperties() override;
    // The session the panel, its keypad and its pages work with (null: none;
    // nothing is sent then).
    void SetSession(CameraSession* session);
    CameraSession* GetSession() const { return m_pSession; }

    void EnableUI(bool enable);
    // The controls are enabled (a read camera is under control).
    bool IsControlEnabled() const { return m_bControlEnabled; }

    // Loads SOURCE's camera into the session, which reads it; it becomes the
    // panel's camera. False when it could not be loaded.
    bool LoadValuesFromCamera(MyCameraSource* source);
    // Shows the camera of ADDRESS and makes it the one under control; true
    // when its settings have been read.
    bool UpdateUI(wxString address);
    // Lets the camera of ADDRESS go (the session unloads it).
    void Reset(const wxString& address);
    void SetLastSelectedCameraInfo(wxString address);

    // The keypad: its logic, and a key of the keyboard for it (true when the
    // key was taken; only while a camera is under control).
    KeypadPanel& Keypad() const { return *m_pKeypad; }
    KeypadLogic& GetKeypad();
    // The named presets with pictures of the camera shown.
    PresetBank& Bank() const { return *m_pBank; }
    bool HandleKeypadKey(int keyCode);

    MyCameraInfo* GetCurrentInfo() const { return m_pCurrentInfo; }
    const wxString& GetCurrentAddress() const { return m_strCurrentAddress; }
    MyControlTabBase* GetCurrentTab() const { return m_pCurrentTab; }
    wxSimplebook* GetSimpleBook() const { return m_pSimpleBook; }
    wxTextCtrl* GetInfoText() const { return m_pInfoText; }
    MyButton* GetTabButton(int page) const;

private:
    void Init(wxBoxSizer* sizer);
    // Opens PAGE (the book's page index) and reads its block of the camera
    // under control; the page shows the record when it arrives.
    void OpenPage(int page);
    bool ReadBlock(MyCameraInfo* info, int page);
    void ShowPage(int page);
    // PAGE is about to be shown: built, and enabled as the panel is.
    void ShowingPage(int page);
    void ShowInfoText(const MyCameraInfo& info);

    // CameraSessionObserver
    void OnReadStateChanged(const MyCameraInfo& info) override;
    void OnCameraRead(const MyCameraInfo& info, bool basicArrived) override;
    void OnCameraUnloading(const wxString& address) override;

    CameraSession* m_pSession = nullptr;
    GuiResults m_results;
    bool m_bControlEnabled = false;

    wxString m_strCurrentAddress;
    MyCameraInfo* m_pCurrentInfo = nullptr;
    MyCameraInfo* m_pLastInfo = nullptr;

    wxTextCtrl* m_pInfoText = nullptr;
    KeypadPanel* m_pKeypad = nullptr;
    PresetBank* m_pBank = nullptr;
    MyButton* m_pTabs[4] = {};
    wxSimplebook* m_pSimpleBook = nullptr;
    MyControlTabBase* m_pCurrentTab = nullptr;
};
