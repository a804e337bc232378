// The main frame's camera table and the handlers of the camera list: adding
// found cameras, the source information, checking, unchecking, renumbering,
// a camera's protocol and deleting.
#include "MyLayout2.h"

#include "AppLog.h"
#include "MyListCtrl.h"
#include "MyToolbar.h"
#include "CameraSession.h"
#include "MyProtocolDialog.h"
#include "MySimpleWindow.h"

#include <wx/button.h>
#include <wx/log.h>
#include <wx/tglbtn.h>

// Keeps the camera table, the rows of the camera list and the info pane in step. A new camera goes
// into m_cameras first and then into the list, so one row number serves for both, and handlers
// such as OnCheckedCameras turn an event's row into a table entry with At. Checking takes the
// serial line, if there is one, and then a tile; unchecking gives them back in the opposite order.
// Online state is written to the table first and drawn from there by ShowCameraState and
// UpdateSourceInfo. Changes to the cameras end in StationChanged, which schedules the save.
int MyLayout2::AddSourceItem(MyCameraSource* source, int cameraNumber)
{
    if (!source)
        return -1;
    // On success this is the new number of cameras, so the added one sits at count - 1; the two
    // refusals are handed back to the caller, and OnSerialPort tells them apart.
    const int count = m_cameras.Add(*source);
    if (count == CameraTable::ADD_FULL) {
        SendLogMessage("Too many Camera sources.");
        return count;
    }
    if (count == CameraTable::ADD_DUPLICATE) {
        SendLogMessage(wxString::Format("Same camera source exists: %s", source->m_strIPAddress));
        return count;
    }
    SendLogMessage(wxString::Format("Found: %s IP address: %s", source->m_strName, source->m_strIPAddress));
    // The list gets the table's entry, not the caller's object: OnSerialPort passes a local that
    // is gone after each turn of its loop.
    m_pCameraList->AddSource(m_cameras.At(count - 1), cameraNumber);
    ShowCameraState(count - 1);
    // Change::Discovery does not end a pause of station saving; StationChanged lifts it for
    // Change::Operator alone.
    StationChanged(Change::Discovery);
    return count;
}

namespace {
// The video rows come after the seven rows of the record, the VISCA state and
// the protocol.
constexpr long VIDEO_ROW = 9;
} // namespace

void MyLayout2::SetNDILib(const NDIlib_runtime* ndi)
{
    m_pSimpleWindow->SetNDILib(ndi);
}

// Rebuilds the info pane from the record. The order of the rows matters: RefreshVideoInfo
// overwrites rows 2 and 3 and expects its own rows to start at VIDEO_ROW, so a row added here must
// move those numbers too.
void MyLayout2::UpdateSourceInfo(MyCameraSource* source)
{
    if (!source)
        return;
    // Remembered so that RefreshVideoInfo can ask for the video of the camera on show without
    // being given it again.
    m_strInfoAddress = source->m_strIPAddress;
    // This drops the video rows as well, so RefreshVideoInfo below finds nine rows and inserts its
    // five afresh.
    m_pSourceInfoList->DeleteAllItems();
    const wxString rows[][2] = {
        {_("Name"), source->m_strName},
        {_("URL"), source->m_strURL},
        {_("Video width"), wxString::Format("%d", source->m_nVideoWidth)},
        {_("Video height"), wxString::Format("%d", source->m_nVideoHeight)},
        {_("Audio channel"), wxString::Format("%d", source->m_nAudioChannels)},
        {_("Audio bits_per_sample"), wxString::Format("%d", source->m_nAudioBitsPerSample)},
        {_("Audio sample rate"), wxString::Format("%d", source->m_nAudioSampleRate)},
        {_("VISCA"), m_cameras.IsOnline(*source) ? _("online") : _("offline")},
        {_("Protocol"), source->m_nConnectionType == CONNECTION_SERIAL
                            ? _("serial line")
                            : wxString::FromUTF8(source->m_transport.Describe().c_str())},
    };
    long row = 0;
    for (const auto& r : rows) {
        m_pSourceInfoList->InsertItem(row, r[0]);
        m_pSourceInfoList->SetCell(row, 1, r[1]);
        row++;
    }
    RefreshVideoInfo();
}

// While a tile shows the camera's video, five rows more: its size and frame
// rate, frames received and shown a second, and frames dropped.
void MyLayout2::RefreshVideoInfo()
{
    // Fewer than nine rows means UpdateSourceInfo has not filled the pane, and the row numbers
    // used below would not fit.
    if (m_strInfoAddress.empty() || m_pSourceInfoList->GetItemCount() < VIDEO_ROW)
        return;
    video::VideoCounters counters;
    video::VideoRates rates;
    if (!m_pSimpleWindow->GetVideoStats(m_strInfoAddress, counters, rates)) {
        // Deleting at the same index works because the later rows move up: with 14 rows, five
        // deletions at row 9 leave rows 0 to 8.
        while (m_pSourceInfoList->GetItemCount() > VIDEO_ROW)
            m_pSourceInfoList->DeleteItem(VIDEO_ROW);
        return;
    }
    if (m_pSourceInfoList->GetItemCount() == VIDEO_ROW) {
        const wxString labels[] = {_("Video size"), _("Frame rate"), _("Received frames/s"), _("Shown frames/s"),
                                   _("Dropped frames")};
        for (long i = 0; i < 5; i++)
            m_pSourceInfoList->InsertItem(VIDEO_ROW + i, labels[i]);
    }
    const wxString values[] = {
        wxString::Format("%d x %d", counters.width, counters.height),
        wxString::Format("%.2f", video::FrameRate(counters)),
        wxString::Format("%.1f", rates.received),
        wxString::Format("%.1f", rates.shown),
        wxString::Format("%llu", (unsigned long long)counters.dropped),
    };
    // A cell is rewritten when its text differs, so unchanged values are left alone on repeated
    // calls.
    for (long i = 0; i < 5; i++) {
        if (m_pSourceInfoList->GetItemText(VIDEO_ROW + i, 1) != values[i])
            m_pSourceInfoList->SetCell(VIDEO_ROW + i, 1, values[i]);
    }
    // The size counted from the running video replaces the width and height of the record in rows
    // 2 and 3.
    m_pSourceInfoList->SetCell(2, 1, wxString::Format("%d", counters.width));
    m_pSourceInfoList->SetCell(3, 1, wxString::Format("%d", counters.height));
}

void MyLayout2::OnCheckedCameras(wxListEvent& event)
{
    const long row = event.GetIndex();
    MyCameraSource* camera = m_cameras.At(row);
    if (!camera)
        return;
    MyCameraSource& entry = *camera;
    entry.m_bHighBandwidth = m_bHighQuality;
    // A serial camera opens its line or shares it; a line that cannot be opened refuses the camera.
    const bool lineReady = LoadSerialLine(entry);
    // The line comes before the tile, so m_nSerialFd is already set when AddCameraSource receives
    // the entry.
    if (!lineReady || !m_pSimpleWindow->AddCameraSource(&entry)) {
        // The tile was refused after the line was taken, so that share is given back. If the line
        // itself failed, no share was taken and releasing one would take it from another camera.
        if (lineReady)
            UnloadSerialLine(entry);
        // Refused: take the mark back without treating it as an unload.
        m_bUncheckingRefused = true;
        // Clearing the mark raises the uncheck event during this call. The flag makes
        // OnUnCheckedCameras return at once; otherwise it would release the serial line a second
        // time.
        m_pCameraList->CheckItem(row, false);
        m_bUncheckingRefused = false;
    }
    UpdateToolbar();
    StationChanged();
}

void MyLayout2::OnUnCheckedCameras(wxListEvent& event)
{
    const long row = event.GetIndex();
    MyCameraSource* camera = m_cameras.At(row);
    if (m_bUncheckingRefused || !camera)
        return;
    // Full view is left before the tile stops, and the mode is set back to match.
    if (m_nViewMode == VIEW_FULL) {
        MyCameraSource* selected = m_cameras.Selected();
        m_pSimpleWindow->ShowSelectedImagePanelFull(selected ? selected->m_strIPAddress : wxString());
        m_nViewMode = VIEW_SIMPLE;
    }
    MyCameraSource& entry = *camera;
    // The tile stops while the line is still held, since UnloadSerialLine closes the device if
    // this was its last camera.
    m_pSimpleWindow->Stop(entry.m_strIPAddress);
    UnloadSerialLine(entry);
    UpdateToolbar();
    StationChanged();
    event.Skip();
}

void MyLayout2::OnActivatedListItem(wxListEvent& event)
{
    event.Skip();
}

void MyLayout2::OnSelected(wxListEvent& event)
{
    const long row = event.GetIndex();
    if (MyCameraSource* camera = m_cameras.At(row))
        UpdateSourceInfo(camera);
    event.Skip();
}

void MyLayout2::OnCameraNumSelected(wxCommandEvent& event)
{
    const int row = event.GetInt();
    MyCameraSource* camera = m_cameras.At(row);
    if (!camera || row >= m_pCameraList->GetItemCount())
        return;
    // The text in the address column becomes the camera's address in the table, which is what
    // CaptureStation saves.
    camera->m_strIPAddress = m_pCameraList->GetItemText(row, MyListCtrl::COLUMN_ADDRESS);
    StationChanged();
}

void MyLayout2::OnCameraDeleteSelected(wxCommandEvent& event)
{
    m_cameras.Remove(event.GetInt());
    UpdateToolbar();
    StationChanged();
}

void MyLayout2::OnCameraProtocolSelected(wxCommandEvent& event)
{
    const int row = event.GetInt();
    const MyCameraSource* camera = m_cameras.At(row);
    // A serial camera is left out because its line, not m_transport, carries its commands; the
    // info pane shows it as "serial line" too.
    if (!camera || camera->m_nConnectionType == CONNECTION_SERIAL)
        return;
    MyProtocolDialog dialog(this, camera->m_strIPAddress, camera->m_transport);
    if (dialog.ShowModal() == wxID_OK)
        SetCameraTransport(row, dialog.GetTransport());
}

// Changes the table, then the session, then the display, and returns false with nothing else
// touched if the table refuses. Both the protocol dialog and RestoreStation come through here.
bool MyLayout2::SetCameraTransport(int row, const VISCATransport& transport)
{
    if (!m_cameras.SetTransport(row, transport))
        return false;
    const MyCameraSource& camera = *m_cameras.At(row);
    // The engine knows the camera by its host; its next request goes the new way.
    if (m_pSession)
        m_pSession->SetTransport(camera.m_strIPAddress.utf8_string(), transport);
    SendLogMessage(wxString::Format("Protocol of %s: %s.", camera.m_strIPAddress,
                                    wxString::FromUTF8(transport.Describe().c_str())));
    // The pane follows the selected row, which need not be the row just changed. With no selection
    // GetNextItem gives -1, and the pane stays as it is.
    const long shown = m_pCameraList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (MyCameraSource* selected = m_cameras.At(shown))
        UpdateSourceInfo(selected);
    StationChanged();
    return true;
}

void MyLayout2::ShowCameraState(int row)
{
    const MyCameraSource* camera = m_cameras.At(row);
    // The table can be ahead of the list, as AddSourceItem fills it first, so the row is checked
    // against both.
    if (!camera || row >= m_pCameraList->GetItemCount())
        return;
    m_pCameraList->SetItemTextColour(row, m_cameras.IsOnline(*camera) ? *wxYELLOW : wxColour(255, 69, 0));
}

void MyLayout2::SetCameraState(const wxString& address, bool serial, bool online)
{
    // The table must be updated before the loop, because ShowCameraState and UpdateSourceInfo read
    // the state from it.
    m_cameras.SetOnline(address, serial, online);
    if (m_pSession)
        m_pSession->SetOnline(address, online);
    for (int row = 0; row < m_cameras.Count(); row++)
        ShowCameraState(row);
    const long shown = m_pCameraList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (MyCameraSource* camera = m_cameras.At(shown))
        UpdateSourceInfo(camera);
}

void MyLayout2::SetSession(CameraSession* session)
{
    // Must be set before the next line, as GetVISCAEngine reads it; a null session hands the
    // serial lines a null engine.
    m_pSession = session;
    m_serialLines.SetEngine(GetVISCAEngine());
    m_pSimpleWindow->SetSession(session);
}

VISCAEngine* MyLayout2::GetVISCAEngine() const
{
    return m_pSession ? m_pSession->Engine() : nullptr;
}
