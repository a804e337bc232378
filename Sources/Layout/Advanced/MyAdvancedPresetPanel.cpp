/*
 * Shows one camera's settings in a scrolled editor and runs the reads, write-backs and comparisons
 * on them. A read or write-back starts only while the panel is not busy, and its result comes back
 * through a callback, which changes the column's record, redraws the editor and then calls the
 * caller's done. The record is not owned here and may be exchanged while a job runs, so each
 * callback checks the camera address it started with. Two panels being compared point at each
 * other, and the marks are worked out again after each read, write-back or edit.
 */
#include "MyAdvancedPresetPanel.h"

#include "AppLog.h"
#include "CameraSession.h"
#include "MyAdvPreset.h"
#include "MyWriteBackDialog.h"
#include "PanelLook.h"
#include "SettingsCompare.h"

#include <wx/dcclient.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

// A style with neither scroll flag gets both: 0 becomes wxHSCROLL | wxVSCROLL, while wxVSCROLL
// alone stays vertical only.
MyAdvancedPresetPanel::MyAdvancedPresetPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                             long style, int baseId, const wxString& name)
    : wxScrolledWindow(parent, id, pos, size, style & (wxHSCROLL | wxVSCROLL) ? style : style | wxHSCROLL | wxVSCROLL,
                       name),
      m_nBaseID(baseId), m_pParent(parent)
{
    Init();
    // A paint handler has to create a wxPaintDC even when it draws nothing; on Windows the area
    // would otherwise stay invalid and be painted again without end.
    Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
        wxPaintDC dc(this);
        event.Skip();
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        Refresh();
        event.Skip();
    });
    for (const wxEventTypeTag<wxScrollWinEvent>& type :
         {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
          wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, &MyAdvancedPresetPanel::OnScroll, this);
}

MyAdvancedPresetPanel::~MyAdvancedPresetPanel()
{
    // A write-back or read still on its way has nobody to report to.
    if (m_job)
        m_job->Cancel();
    // Reads and write-backs are both started with Owner() as their owner, so this one call covers
    // either kind.
    if (m_pSession && m_pSession->Engine())
        m_pSession->Engine()->CancelOwner(Owner());
    if (m_pPartner) {
        // Cleared first, so that the partner's FinishCompare does not call back into this panel
        // while it is being destroyed.
        m_pPartner->m_pPartner = nullptr;
        m_pPartner->FinishCompare();
    }
}

void MyAdvancedPresetPanel::Init()
{
    SetBackgroundColour(wxColour(36, 36, 36));
    const wxFont font = MakePanelFont(14, wxFONTWEIGHT_NORMAL, "Montserrat SemiBold");
    SetFont(font);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_pEditor = new MyAdvPreset(
        this, [this] { OnEditorChanged(); }, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, m_nBaseID);
    m_pEditor->SetFont(font);
    m_pEditor->SetBuiltListener([this] {
        Layout();
        FitInside();
    });
    // The editor takes the panel's width; what it needs beyond that scrolls.
    sizer->Add(m_pEditor, 0, wxEXPAND | wxALL, FromDIP(2));
    SetSizer(sizer);
    Layout();
    // The rate sets the unit that GetViewStart and Scroll count in. It is the same for each panel,
    // which lets OnScroll hand a position straight to the partner.
    SetScrollRate(FromDIP(10), FromDIP(10));
    FitInside();
    Refresh();
}

void MyAdvancedPresetPanel::SetSession(CameraSession* session)
{
    m_pSession = session;
    m_pEditor->SetSession(session);
}

void MyAdvancedPresetPanel::UpdateUI()
{
    if (!m_pCameraInfo)
        return;
    const wxSize before = m_pEditor->GetBestSize();
    m_pEditor->UpdateCameraInfoUI(m_pCameraInfo);
    // A row that grew for its values widens what scrolls.
    if (m_pEditor->GetBestSize() != before) {
        Layout();
        FitInside();
    }
}

bool MyAdvancedPresetPanel::FitTexts()
{
    const wxSize before = m_pEditor->GetBestSize();
    m_pEditor->FitCombos();
    if (m_pEditor->GetBestSize() == before)
        return false;
    Layout();
    FitInside();
    return true;
}

void MyAdvancedPresetPanel::SetBusy(bool)
{
    // The listener gets no state and has to ask IsBusy, so callers change m_bReading or m_job
    // before they come here.
    if (m_busyListener)
        m_busyListener();
}

// ---------------------------------------------------------------------------
// Reading

bool MyAdvancedPresetPanel::ReadPreset(ReadDone done)
{
    std::string address;
    bool serial = false;
    if (!m_pCameraInfo || !m_pCameraInfo->m_bLoaded || !m_pSession || IsBusy() ||
        !CameraSession::Target(*m_pCameraInfo, address, serial))
        return false;
    MyCameraInfo* info = m_pCameraInfo;
    // The address is copied because the same record may describe another camera by the time the
    // result arrives; the pointer alone would not show that.
    const wxString camera = info->m_strAddress;
    const bool asked = m_pSession->ReadSettings(
        address, serial, *info, m_results.Guard([this, info, camera, done](const SettingsReadOutcome& o) {
            m_bReading = false;
            SetBusy(false);
            // The record may have gone to another camera meanwhile.
            const bool same = info == m_pCameraInfo && info->m_strAddress == camera && info->m_bLoaded;
            if (same) {
                // What the read asks for, and nothing else of the record.
                info->m_nPanPos = o.info.m_nPanPos;
                info->m_nTiltPos = o.info.m_nTiltPos;
                info->m_nZoomPos = o.info.m_nZoomPos;
                info->m_nFocusPos = o.info.m_nFocusPos;
                ApplyBlock(CameraBlock::Preset, o.info, *info);
                ApplyBlock(CameraBlock::Color, o.info, *info);
                info->m_nPresetSpeed = o.info.m_nPresetSpeed;
                UpdateUI();
                if (m_bCompareMode)
                    MarkDifferences();
            }
            if (!o.ok)
                SendLogMessage(wxString::Format(_("%s: the settings were not read (no %s)."), camera,
                                                wxString::FromUTF8(o.failed.c_str())));
            // The column is no longer busy here, so done may start the next job. When the record
            // has changed hands, done gets false even if the read itself succeeded.
            if (done)
                done(same && o.ok, same ? wxString::FromUTF8(o.failed.c_str()) : wxString(_("camera changed")));
        }),
        Owner());
    // A read that was not accepted leaves the column not busy, and done is not called.
    if (!asked)
        return false;
    // The result comes through the event loop, after this.
    m_bReading = true;
    SetBusy(true);
    return true;
}

// ---------------------------------------------------------------------------
// Writing back

bool MyAdvancedPresetPanel::WritePreset(const MyCameraInfo& values, bool force, WriteDone done)
{
    std::string address;
    bool serial = false;
    if (!m_pCameraInfo || !m_pSession || IsBusy() || !CameraSession::Target(*m_pCameraInfo, address, serial))
        return false;
    if (!m_pSession->Engine())
        return false;
    // The job outlives this call, so the callback keeps its own copy instead of the caller's
    // reference.
    const MyCameraInfo target = values;
    const wxString camera = m_pCameraInfo->m_strAddress;
    // Cancel only asks the job to stop; the window stays until FinishWrite destroys it.
    m_pDialog = new MyWriteBackDialog(m_pParent, camera, [this]() {
        if (m_job)
            m_job->Cancel();
    });
    m_pDialog->Show();

    WriteBackOptions options;
    options.force = force;
    options.owner = Owner();
    auto onCommand = m_results.Guard([this](const WriteBackCommand& c) {
        if (!m_pDialog)
            return;
        wxString what;
        if (c.result.Succeeded())
            what = _("accepted");
        else if (c.result.outcome == VISCAOutcome::ErrorReply)
            what = _("not accepted");
        else
            what = wxString::FromUTF8(VISCAOutcomeName(c.result.outcome));
        // Steps count from 0, so step 0 of 12 is shown as "1/12".
        m_pDialog->ShowStep(c.progress, wxString::Format("%d/%d %s: %s", c.step + 1, c.steps,
                                                         wxString::FromUTF8(WriteBackRowName(*c.row).c_str()), what));
    });
    auto onDone = m_results.Guard(
        [this, target, camera, done](const WriteBackOutcome& o) { FinishWrite(target, camera, o, done); });
    m_job = m_pSession->WriteBack(address, serial, target, *m_pCameraInfo, options, onCommand, onDone);
    SetBusy(true);
    return true;
}

void MyAdvancedPresetPanel::FinishWrite(const MyCameraInfo& values, const wxString& camera,
                                        const WriteBackOutcome& outcome, WriteDone done)
{
    // Released before the listener and done run, so both find the column free and done may start
    // another write-back.
    m_job.reset();
    if (m_pDialog) {
        m_pDialog->Destroy();
        m_pDialog = nullptr;
    }
    SetBusy(false);
    // The record takes what the camera accepted, if it is still that camera's.
    if (m_pCameraInfo && m_pCameraInfo->m_strAddress == camera) {
        // Settings that are not in the written list keep their old value in the record, so a later
        // write-back without force still finds them different and sends them again.
        for (const ControlRow* row : outcome.written)
            ControlCopy(*row, values, *m_pCameraInfo);
        UpdateUI();
        if (m_bCompareMode)
            MarkDifferences();
    }
    SendLogMessage(wxString::Format(
        _("%s: settings written back (%s): %d written, %d not accepted, %d partly accepted, %d not sent."), camera,
        WriteBackEndName(outcome.end), static_cast<int>(outcome.written.size()),
        static_cast<int>(outcome.refused.size()), static_cast<int>(outcome.partly.size()),
        static_cast<int>(outcome.notSent.size())));
    const std::string summary = WriteBackSummary(outcome);
    if (!summary.empty()) {
        const bool silent = outcome.end == WriteBackEnd::Silent;
        // The message box is modal: done runs only after the operator has closed it.
        wxMessageBox(camera + ":\n" + wxString::FromUTF8(summary.c_str()), silent ? _("Error") : _("Notice"),
                     wxOK | wxCENTRE | (silent ? wxICON_ERROR : wxICON_WARNING));
    }
    if (done)
        done(outcome);
}

// ---------------------------------------------------------------------------
// Comparing

void MyAdvancedPresetPanel::CompareCameraInfo(MyCameraInfo* source, MyAdvancedPresetPanel* sourcePanel)
{
    if (!m_pCameraInfo || !source || !sourcePanel || sourcePanel == this)
        return;
    // A column compares with one other at a time.
    FinishCompare();
    // Either panel may still be paired with a third. If 1 and 2 are compared and 3 now asks for 1,
    // this call clears the marks in both 1 and 2.
    sourcePanel->FinishCompare();
    m_bCompareMode = sourcePanel->m_bCompareMode = true;
    m_pPartner = sourcePanel;
    sourcePanel->m_pPartner = this;
    // Read only after the old comparisons have ended; before that the label could still be red,
    // and red would be kept as the normal colour.
    if (wxWindow* first = m_pEditor->GetLabel(10001))
        m_labelColour = sourcePanel->m_labelColour = first->GetForegroundColour();
    MarkDifferences();
}

void MyAdvancedPresetPanel::MarkDifferences()
{
    if (!m_bCompareMode || !m_pPartner || !m_pCameraInfo || !m_pPartner->m_pCameraInfo)
        return;
    int count = 0;
    const ComparedSetting* settings = ComparedSettings(&count);
    const std::vector<const ComparedSetting*> differing = DifferingSettings(*m_pPartner->m_pCameraInfo, *m_pCameraInfo);
    for (int i = 0; i < count; i++) {
        // Settings are matched by address, which relies on DifferingSettings returning pointers
        // into the ComparedSettings table.
        const bool differs = std::find(differing.begin(), differing.end(), &settings[i]) != differing.end();
        for (MyAdvancedPresetPanel* panel : {this, m_pPartner}) {
            if (wxWindow* label = panel->m_pEditor->GetLabel(settings[i].labelOffset)) {
                // Equal settings get the normal colour back, so a mark disappears once an edit or
                // a read removes the difference.
                label->SetForegroundColour(differs ? wxColour(255, 0, 0) : m_labelColour);
                label->Refresh();
            }
        }
    }
    Refresh();
    m_pPartner->Refresh();
}

void MyAdvancedPresetPanel::FinishCompare()
{
    if (!m_bCompareMode)
        return;
    // Cleared before the partner is called, which ends the mutual calls: this panel calls the
    // partner, the partner calls back, and that call returns at the test above.
    m_bCompareMode = false;
    int count = 0;
    const ComparedSetting* settings = ComparedSettings(&count);
    for (int i = 0; i < count; i++) {
        if (wxWindow* label = m_pEditor->GetLabel(settings[i].labelOffset)) {
            label->SetForegroundColour(m_labelColour);
            label->Refresh();
        }
    }
    Refresh();
    MyAdvancedPresetPanel* partner = m_pPartner;
    m_pPartner = nullptr;
    if (partner)
        partner->FinishCompare();
}

void MyAdvancedPresetPanel::OnEditorChanged()
{
    if (m_bCompareMode)
        MarkDifferences();
}

void MyAdvancedPresetPanel::OnScroll(wxScrollWinEvent& event)
{
    // The partner of a comparison follows once this panel has scrolled, so
    // that the same rows face each other.
    event.Skip();
    // The base class scrolls only after this handler has skipped the event, so GetViewStart would
    // still give the old position here. The partner is tested inside the deferred call because the
    // comparison may end in between.
    CallAfter([this]() {
        if (m_pPartner) {
            const wxPoint at = GetViewStart();
            m_pPartner->Scroll(at.x, at.y);
        }
    });
}
