// The main frame's part in keeping the station between runs: what it shows
// becomes the station file a while after each change, and a station file read
// at start-up becomes what it shows again (the window, the panes, the
// quality, the known cameras and the checked ones in their tiles).
#include "MyLayout2.h"

#include "AppLog.h"
#include "MyImagePanel.h"
#include "MyListCtrl.h"
#include "MySimpleWindow.h"
#include "MyToolbar.h"
#include "MyTitlebar.h"
#include "StationWriter.h"

#include <wx/tglbtn.h>

#include <algorithm>

namespace {

// How long after the last change the file is written.
constexpr int kStationSaveMs = 500;

wxString Text(const std::string& s)
{
    return wxString::FromUTF8(s.c_str());
}

} // namespace

void MyLayout2::SetStationFile(const std::string& path, bool paused)
{
    // A writer of another file first writes what it was given.
    m_stationWriter.reset();
    m_stationPath = path;
    m_bStationPaused = paused;
    if (path.empty())
        return;
    // The writer's thread reports a failed write; the log line reaches the
    // log pane as an event on the GUI thread.
    m_stationWriter = std::make_unique<StationWriter>(path, [](const StationWriter::Outcome& outcome) {
        if (!outcome.written)
            SendLogMessage(wxString::Format("The station file was not written: %s", Text(outcome.error)));
    });
}

StationState MyLayout2::CaptureStation() const
{
    StationState s;
    for (int row = 0; row < m_cameras.Count(); row++) {
        const MyCameraSource& source = m_cameras.Rows()[row];
        StationCamera camera;
        camera.address = source.m_strIPAddress.utf8_string();
        camera.name = source.m_strName.utf8_string();
        camera.url = source.m_strURL.utf8_string();
        camera.serial = source.m_nConnectionType != CONNECTION_IP;
        if (camera.serial)
            camera.baud = m_serialLines.Baud(SerialLineUsers::DeviceOf(camera.address));
        if (!camera.serial && source.m_transport != VISCATransport()) {
            camera.transport = source.m_transport.Name();
            camera.port = source.m_transport.port;
        }
        camera.checked = row < m_pCameraList->GetItemCount() && m_pCameraList->IsItemChecked(row);
        MyImagePanel** tiles = m_pSimpleWindow->GetImagePanels();
        for (int t = 0; t < MySimpleWindow::MAX_TILES; t++)
            if (camera.checked && tiles[t]->IsLoaded() && tiles[t]->GetSource().m_strIPAddress == source.m_strIPAddress)
                camera.tile = t;
        s.cameras.push_back(camera);
    }
    const wxRect rect = m_bMaximized ? m_rectRestore : GetRect();
    s.window.known = rect.width > 0 && rect.height > 0;
    s.window.x = rect.x;
    s.window.y = rect.y;
    s.window.width = rect.width;
    s.window.height = rect.height;
    s.window.maximised = m_bMaximized;
    s.addressPane = m_bShowCameraInfo;
    s.logPane = m_bShowLog;
    s.highQuality = m_bHighQuality;
    return s;
}

void MyLayout2::RestoreStation(const StationState& s)
{
    m_bRestoring = true;
    if (s.window.known) {
        m_rectRestore = wxRect(s.window.x, s.window.y, s.window.width, s.window.height);
        if (!s.window.maximised) {
            m_bMaximized = false;
            Maximize(false);
            SetSize(m_rectRestore);
            m_pTitlebar->SetFrameMaximized(false);
            m_pTitlebar->SetFramePosition(GetPosition());
        }
    }
    wxCommandEvent none;
    if (s.addressPane != m_bShowCameraInfo) {
        m_bShowCameraInfo = s.addressPane;
        ApplyListPane();
    }
    if (s.logPane != m_bShowLog)
        OnViewLog(none);
    if (s.highQuality != m_bHighQuality) {
        m_pToolbar->m_pHighQuality->SetValue(s.highQuality);
        OnHighQuality(none);
    }

    // The known cameras, as the list showed them; then the checked ones in
    // the order of their tiles. A camera discovery has not found yet waits
    // in its tile with its address.
    for (const StationCamera& c : s.cameras) {
        MyCameraSource source;
        source.m_strIPAddress = Text(c.address);
        source.m_strName = Text(c.name.empty() ? c.address : c.name);
        source.m_strURL = Text(c.url.empty() ? c.address : c.url);
        source.m_nConnectionType = c.serial ? CONNECTION_SERIAL : CONNECTION_IP;
        int number = -1;
        if (c.serial) {
            m_serialLines.SetBaud(SerialLineUsers::DeviceOf(c.address), c.baud);
            const size_t colon = c.address.rfind(':');
            number = colon == std::string::npos ? 1 : std::max(1, atoi(c.address.c_str() + colon + 1));
            source.m_nCameraNumber = number;
        }
        const int count = AddSourceItem(&source, number);
        VISCATransport transport;
        if (count > 0 && !c.serial && !c.transport.empty() && ParseVISCATransportName(c.transport, transport.kind)) {
            transport.port = c.port > 0 ? c.port : VISCATransport::DefaultPort(transport.kind);
            SetCameraTransport(count - 1, transport);
        }
    }
    std::vector<const StationCamera*> checked;
    for (const StationCamera& c : s.cameras)
        if (c.checked)
            checked.push_back(&c);
    std::stable_sort(checked.begin(), checked.end(), [](const StationCamera* a, const StationCamera* b) {
        return (a->tile < 0 ? 99 : a->tile) < (b->tile < 0 ? 99 : b->tile);
    });
    for (const StationCamera* c : checked) {
        const int row = m_cameras.RowOf(Text(c->address));
        if (row >= 0 && row < m_pCameraList->GetItemCount() && !m_pCameraList->IsItemChecked(row))
            m_pCameraList->CheckItem(row, true);
    }
    m_bRestoring = false;
    // What could not be restored (a camera refused) is written as it is now.
    StationChanged();
}

void MyLayout2::StationChanged(Change change)
{
    if (m_stationPath.empty() || m_bRestoring)
        return;
    if (change == Change::Operator)
        m_bStationPaused = false;
    if (m_bStationPaused)
        return;
    m_stationSave.Changed(SaveDebounce::Clock::now());
    if (!m_stationTimer.IsRunning())
        m_stationTimer.StartOnce(kStationSaveMs);
}

void MyLayout2::OnStationTimer(wxTimerEvent&)
{
    if (m_stationSave.Due(SaveDebounce::Clock::now()))
        SaveStationNow();
    else if (m_stationSave.Pending())
        m_stationTimer.StartOnce(kStationSaveMs / 5);
}

void MyLayout2::SaveStationNow()
{
    if (!m_stationWriter)
        return;
    m_stationTimer.Stop();
    // Captured here, where the windows live; written on the writer's thread.
    m_stationWriter->Save(CaptureStation());
}

void MyLayout2::FlushStation()
{
    if (m_stationSave.Pending() && m_stationSave.Due(SaveDebounce::Clock::time_point::max()))
        SaveStationNow();
    // Closing or starting afresh: the file must hold the last state first.
    if (m_stationWriter)
        m_stationWriter->Flush();
}
