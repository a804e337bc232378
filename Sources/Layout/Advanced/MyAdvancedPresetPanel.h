// The settings panel of an advanced-mode column: the settings editor
// (MyAdvPreset) in a scrolled panel, and the operations on the column's whole
// set of settings:
//  - ReadPreset reads the camera's settings into the column's record (the
//    control panel's own record of the camera) and shows them;
//  - WritePreset brings the camera to a given set of values, command by
//    command in the write-back order, sending only what differs, with a
//    progress window whose Cancel stops after the command on its way;
//  - CompareCameraInfo and FinishCompare mark in two columns every setting
//    whose values differ, and clear the marks.
// Reading and writing are jobs on the VISCA engine: nothing here waits for a
// camera. While one runs the column is busy and its buttons and editor are
// off; the other columns go on.
#pragma once

#include "CameraJobs.h"
#include "GuiResults.h"
#include "MyCameraInfo.h"
#include "WriteBack.h"

#include <wx/scrolwin.h>

#include <functional>
#include <memory>

class CameraSession;
class MyAdvPreset;
class MyWriteBackDialog;

class MyAdvancedPresetPanel : public wxScrolledWindow {
public:
    // BASE_ID: the base of the editor's control ids (150, 300, 450, 600 for the four columns).
    MyAdvancedPresetPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                          int baseId, const wxString& name = "scrolledWindow");
    ~MyAdvancedPresetPanel() override;

    // The column's record (the session's own record of the camera) and the
    // session that sends for it.
    void SetCameraInfo(MyCameraInfo* info) { m_pCameraInfo = info; }
    MyCameraInfo* GetCameraInfo() const { return m_pCameraInfo; }
    void SetSession(CameraSession* session);
    // Called when a read or write-back starts or ends.
    void SetBusyListener(std::function<void()> listener) { m_busyListener = std::move(listener); }
    // The editor shows the record again.
    void UpdateUI();
    // The editor's controls sized again from their texts, once on the screen.
    // True when that changed the editor's size (the panel is laid out again).
    bool FitTexts();

    using ReadDone = std::function<void(bool ok, const wxString& failed)>;
    using WriteDone = std::function<void(const WriteBackOutcome& outcome)>;
    // Reads the camera's settings (positions, the preset block, the colour
    // blocks, the preset speed) into the record and shows them; DONE tells
    // whether the whole set arrived (FAILED names what did not). A failed read
    // keeps what arrived. False, and nothing sent, without a record, an
    // engine, or while the column is busy.
    bool ReadPreset(ReadDone done = nullptr);
    // Sends VALUES where they differ from the record (FORCE: every one), with
    // the progress window; the record takes each value the camera accepted.
    // Tells the operator when the camera refused a setting, stopped answering
    // or the write-back was cancelled, then DONE. False, and nothing sent,
    // without a record with a transport, or while the column is busy.
    bool WritePreset(const MyCameraInfo& values, bool force, WriteDone done = nullptr);
    // Marks every compared setting whose value differs between SOURCE (the
    // record of SOURCE_PANEL's column) and this column's record, in both
    // columns; both are in compare mode until FinishCompare on either.
    void CompareCameraInfo(MyCameraInfo* source, MyAdvancedPresetPanel* sourcePanel);
    void FinishCompare();
    bool IsCompareMode() const { return m_bCompareMode; }
    MyAdvancedPresetPanel* GetPartner() const { return m_pPartner; }

    // A setting changed in the editor.
    void OnEditorChanged();

    bool IsBusy() const { return m_bReading || m_job != nullptr; }
    bool IsReading() const { return m_bReading; }
    bool IsWriting() const { return m_job != nullptr; }
    MyAdvPreset* GetEditor() const { return m_pEditor; }
    int GetBaseId() const { return m_nBaseID; }
    // The progress window of the write-back running, or null.
    MyWriteBackDialog* GetProgressDialog() const { return m_pDialog; }

private:
    void Init();
    void OnScroll(wxScrollWinEvent& event);
    // The marks of a comparison from the two records now.
    void MarkDifferences();
    void SetBusy(bool busy);
    uintptr_t Owner() const { return reinterpret_cast<uintptr_t>(this); }
    void FinishWrite(const MyCameraInfo& values, const wxString& address, const WriteBackOutcome& outcome,
                     WriteDone done);

    int m_nBaseID;
    wxWindow* m_pParent;
    CameraSession* m_pSession = nullptr;
    std::function<void()> m_busyListener;
    MyCameraInfo* m_pCameraInfo = nullptr;
    MyAdvPreset* m_pEditor = nullptr;
    MyAdvancedPresetPanel* m_pPartner = nullptr;
    bool m_bCompareMode = false;
    wxColour m_labelColour;

    bool m_bReading = false;
    std::shared_ptr<WriteBackJob> m_job;
    MyWriteBackDialog* m_pDialog = nullptr;
    GuiResults m_results;
};
