/*
 * Builds the video area and the control panel, and passes calls between the grid's tiles, the
 * panel and the camera session. Loading a camera takes a tile first and then has the panel load
 * its values; unloading frees the tile and then resets the panel. The full view borrows one loaded
 * tile, and m_pFullTile tells the other methods which one. A one-second timer copies each tile's
 * counters into m_stats, and GetVideoStats answers from that copy without touching the tiles.
 * Until SetSession has run, no preset is kept.
 */
#include "MySimpleWindow.h"

#include "AppLog.h"
#include "CameraSession.h"
#include "MyBook.h"
#include "MyCameraInfo.h"
#include "MyFullImagePanel.h"
#include "MyGridPanel.h"
#include "MyEvents.h"
#include "MyProperties.h"
#include "PresetBank.h"

#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

MySimpleWindow::MySimpleWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                               const wxString& name)
    : wxScrolledWindow(parent, id, pos, size, style, name), m_statsTimer(this, ID_STATS_TIMER)
{
    SetBackgroundColour(wxColour(120, 120, 120));
    Bind(wxEVT_SIZE, &MySimpleWindow::OnSize, this);
    Bind(wxEVT_PAINT, &MySimpleWindow::OnPaint, this);
    Bind(wxEVT_TIMER, &MySimpleWindow::OnStatsTimer, this, ID_STATS_TIMER);
    // Init comes before the timer starts, because each tick reads the tiles that Init creates.
    Init();
    const char* stats = getenv("TAVLIN_VIDEO_STATS");
    // Only the exact text "1" turns printing on; an unset variable or "true" leaves it off.
    m_bPrintStats = stats && strcmp(stats, "1") == 0;
    // The start of the first interval; without it the first tick would have no earlier time to
    // measure from.
    m_statsTime = std::chrono::steady_clock::now();
    m_statsTimer.Start(1000);
}

MySimpleWindow::~MySimpleWindow()
{
    // The timer stops first, so that no tick reads the tiles while they are being taken down.
    // Stop() below still works through m_pSession, so a session that is set has to outlive this
    // window.
    m_statsTimer.Stop();
    if (m_pFullTile)
        m_pFullTile->DisConnect();
    m_pFullTile = nullptr;
    Stop();
}

void MySimpleWindow::Init()
{
    Show(true);
    m_pSizer = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(m_pSizer);
    m_pSimpleBook = new MyBook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBK_TOP, "MySimpleBook");
    m_pGridPanel = new MyGridPanel(m_pSimpleBook, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "MyGridPanel");
    m_pSimpleBook->AddPage(m_pGridPanel, _("Grid"), true);
    // The full view's page: kept while hidden, in the book only while shown.
    m_pFullPage = new wxPanel(m_pSimpleBook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER);
    // The page is already a child of the book, so it would lie over the grid if it were left
    // visible before it is added.
    m_pFullPage->Hide();
    m_pFullPage->SetSizer(new wxBoxSizer(wxVERTICAL));
    m_pSizer->Add(m_pSimpleBook, 1, wxFIXED_MINSIZE | wxEXPAND | wxALL, 4);

    // The control panel beside the video. GTK lays it out at any size, so it
    // is made at once rather than once the window has its first real size.
    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    m_pSizer->Add(panelSizer, 0, wxEXPAND | wxALL, 0);
    // It keeps the width its rows need; the video takes the rest, and nothing
    // here scrolls: the panel's pages scroll within it.
    m_pProperties = new MyProperties(this, -1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    panelSizer->Add(m_pProperties, 1, wxEXPAND | wxALL, 4);
    m_pProperties->Show();
    Layout();
}

int MySimpleWindow::GetPanelWidth() const
{
    // The first 2 * 4 is the panel's own left and right border, the second that of the book beside
    // it, both set in Init. A best width of 300 thus gives 316. A changed border there has to be
    // changed here too.
    return m_pProperties->GetBestSize().x + 2 * 4 + 2 * 4;
}

void MySimpleWindow::OnSize(wxSizeEvent& event)
{
    Layout();
}

void MySimpleWindow::OnPaint(wxPaintEvent& event)
{
    // A paint handler has to create a wxPaintDC, which also marks the damaged area as painted.
    wxPaintDC dc(this);
    dc.Clear();
}

// The control panel is made with the window (Init).
void MySimpleWindow::OnTimer(wxTimerEvent& event) {}

void MySimpleWindow::SetSession(CameraSession* session)
{
    m_pSession = session;
    m_pProperties->SetSession(session);
    // A preset the keypad stored keeps a still of the camera's picture; the
    // bank marks the preset the camera went to.
    m_pProperties->GetKeypad().SetPresetListener(
        [this](const wxString& camera, int memory, bool stored, bool accepted) {
            // A memory the camera refused changes neither the store nor the mark.
            if (!accepted)
                return;
            // KeepPreset reloads the bank, so the mark is set after it.
            if (stored)
                KeepPreset(camera, memory);
            m_pProperties->Bank().MarkCurrent(camera, memory);
        });
    m_pProperties->Bank().SetStoredListener([this](const wxString& camera, int memory) { KeepPreset(camera, memory); });
    // The tiles steer a camera without NDI PTZ through the session.
    SetVISCASender(
        [session](const MyCameraSource& source, VISCA_COMMAND_TYPE type, std::array<unsigned char, 18> args) {
            // The lambda holds the session passed to this call, not m_pSession. Another session
            // therefore needs another SetSession call, which gives the tiles a new sender; with a
            // null session the commands are dropped.
            if (session)
                session->Send(source.m_strIPAddress, type, args);
        });
}

// The still is optional: without a tile, without a picture, or when the JPEG cannot be written,
// the preset is stored with empty image data.
void MySimpleWindow::KeepPreset(const wxString& camera, int memory)
{
    PresetStore* store = m_pSession ? m_pSession->Presets() : nullptr;
    if (!store)
        return;
    std::vector<unsigned char> jpeg;
    MyImagePanel* tile = GetImagePanel(camera);
    const wxBitmap still = tile ? tile->GetSnapshot() : wxBitmap();
    if (still.IsOk()) {
        // Twice the thumbnail's size each way keeps four times its pixels. Both sides are set, so
        // the still takes the thumbnail's proportions whatever the picture's own are.
        wxImage image = still.ConvertToImage().Scale(PresetBank::THUMB_WIDTH * 2, PresetBank::THUMB_HEIGHT * 2,
                                                     wxIMAGE_QUALITY_BILINEAR);
        image.SetOption(wxIMAGE_OPTION_QUALITY, 85);
        wxMemoryOutputStream out;
        // wxImage can write a JPEG only when its JPEG handler is registered; if this fails, jpeg
        // stays empty and the store call still follows.
        if (image.SaveFile(out, wxBITMAP_TYPE_JPEG)) {
            jpeg.resize(out.GetSize());
            out.CopyTo(jpeg.data(), jpeg.size());
        }
    }
    std::string error;
    // Memories count from 0 here and from 1 for the user, so memory 0 is reported as preset 1.
    if (!store->Store(camera.utf8_string(), memory, "", jpeg, "jpg", error))
        SendLogMessage(wxString::Format("Preset %d of %s was stored in the camera but not kept here: %s", memory + 1,
                                        camera, wxString::FromUTF8(error.c_str())));
    m_pProperties->Bank().Reload(camera);
}

MyImagePanel** MySimpleWindow::GetImagePanels()
{
    return m_pGridPanel->GetImagePanels();
}

MyImagePanel* MySimpleWindow::GetImagePanel(const wxString& address)
{
    return m_pGridPanel->GetImagePanel(address);
}

MyFullImagePanel* MySimpleWindow::GetFullImagePanel() const
{
    return m_pFullTile ? m_pFullTile->GetFullPanel() : nullptr;
}

void MySimpleWindow::SetNDILib(const NDIlib_runtime* ndi)
{
    // MAX_TILES has to match the length of the grid's array, which comes as a bare pointer without
    // a size.
    for (int i = 0; i < MAX_TILES; i++)
        GetImagePanels()[i]->SetNDILib(ndi);
}

void MySimpleWindow::SetVISCASender(const VISCASender& sender)
{
    for (int i = 0; i < MAX_TILES; i++)
        GetImagePanels()[i]->SetVISCASender(sender);
}

int MySimpleWindow::GetLoadedCameraSourceCount() const
{
    return m_pGridPanel->GetCount();
}

// False has two causes: the grid did not take the camera, or the control panel could not load its
// values. In both cases the camera is left without a tile.
bool MySimpleWindow::AddCameraSource(MyCameraSource* source)
{
    if (!m_pGridPanel->AddCameraSource(source))
        return false;
    const bool loaded = m_pProperties->LoadValuesFromCamera(source);
    if (!loaded)
        m_pGridPanel->Stop(source->m_strIPAddress); // no record for it: the tile is freed again
    return loaded;
}

// True means that a tile holds the camera, not that its values could be read; a failed read still
// marks the tile and returns true.
bool MySimpleWindow::UpdateCameraProperties(MyCameraSource* source)
{
    if (!source || !GetImagePanel(source->m_strIPAddress))
        return false;
    // The tile is marked and steers through the camera's record, read or not:
    // NDI PTZ needs no record, and an unread camera is read once it answers.
    const bool read = m_pProperties->UpdateUI(source->m_strIPAddress);
    // GetCurrentInfo is asked only after UpdateUI, so that the tile gets the record of the camera
    // just selected.
    m_pGridPanel->SetImagePanelActive(source->m_strIPAddress, m_pProperties->GetCurrentInfo());
    const MyCameraInfo* info = m_pSession ? m_pSession->Find(source->m_strIPAddress) : nullptr;
    // Other reasons for a failed read, such as one still under way, are not reported to the user.
    if (!read && info && m_pSession->StateOf(info) == CameraSession::READ_NOT_ANSWERING)
        SendLogMessage(wxString::Format("%s doesn't support VISCA over IP", source->m_strIPAddress));
    Layout();
    return true;
}

// While the full view is on, any call closes it and ADDRESS is not looked at; Stop(address) relies
// on this to get back to the grid.
int MySimpleWindow::ShowSelectedImagePanelFull(wxString address)
{
    if (m_pFullTile) {
        // The grid is selected before the full page is removed, so the book never removes the page
        // it is showing.
        m_pSimpleBook->SetSelection(0);
        m_pFullTile->DisConnect();
        m_pFullTile = nullptr;
        // RemovePage takes the page out without destroying it, where DeletePage would; m_pFullPage
        // is used again for the next full view.
        if (m_pSimpleBook->GetPageCount() > 1)
            m_pSimpleBook->RemovePage(1);
        m_pFullPage->Hide();
        return 0;
    }
    if (m_pSimpleBook->GetSelection() != 0)
        return 0;
    MyImagePanel* tile = GetImagePanel(address);
    if (!tile)
        return 1;
    MyFullImagePanel* full = tile->Connect(m_pFullPage);
    if (!full)
        return 1;
    m_pFullPage->GetSizer()->Add(full, 1, wxEXPAND | wxALL, 0);
    m_pFullTile = tile;
    m_pSimpleBook->AddPage(m_pFullPage, _("Full"), true);
    m_pFullPage->Layout();
    // Key events go to the window with the focus. This comes after AddPage has shown the page,
    // since a hidden window cannot take the focus.
    full->SetFocus();
    return 1;
}

void MySimpleWindow::Stop()
{
    m_pGridPanel->Stop();
    // The session test sits in the loop condition, so without a session only the tiles and the
    // panel are handled.
    for (int slot = 0; m_pSession && slot < CameraRecords::SLOTS; slot++) {
        // A copy, so the address stays valid whatever Unload does to the record in this slot.
        const wxString address = m_pSession->Records().At(slot).m_strAddress;
        if (!address.empty())
            m_pSession->Unload(address);
    }
    m_pProperties->EnableUI(false);
}

bool MySimpleWindow::Stop(wxString address)
{
    MyImagePanel* tile = GetImagePanel(address);
    // The full view is closed while its tile still has the camera; otherwise m_pFullTile would go
    // on naming a tile that has been stopped.
    if (tile && tile == m_pFullTile)
        ShowSelectedImagePanelFull(address);
    if (!m_pGridPanel->Stop(address))
        return false;
    m_pProperties->SetLastSelectedCameraInfo(address);
    m_pProperties->EnableUI(false);
    m_pProperties->Reset(address);
    return true;
}

// The figures are those of the last tick, so up to about a second old. When false is returned,
// COUNTERS and RATES are left as they were.
bool MySimpleWindow::GetVideoStats(const wxString& address, video::VideoCounters& counters,
                                   video::VideoRates& rates) const
{
    for (const TileStats& s : m_stats) {
        // Tiles without NDI have an empty address in m_stats, so an empty ADDRESS must not match
        // them.
        if (!address.empty() && s.address == address) {
            counters = s.counters;
            rates = s.rates;
            return true;
        }
    }
    return false;
}

void MySimpleWindow::OnStatsTimer(wxTimerEvent& event)
{
    const auto now = std::chrono::steady_clock::now();
    // The measured time is used because a timer can fire late: 30 frames in 1.2 s are 25 a second,
    // not 30.
    const double seconds = std::chrono::duration<double>(now - m_statsTime).count();
    m_statsTime = now;
    for (int i = 0; i < MAX_TILES; i++) {
        MyImagePanel* tile = GetImagePanels()[i];
        TileStats& s = m_stats[i];
        // Clearing the entry also empties its address, so GetVideoStats no longer finds the camera
        // that was here.
        if (!tile->IsNDI()) {
            s = TileStats();
            continue;
        }
        const video::VideoCounters counters = tile->GetPictures().Counters();
        if (s.address != tile->GetSource().m_strIPAddress) {
            // Another camera in this tile: count from nothing.
            s = TileStats();
            s.address = tile->GetSource().m_strIPAddress;
        }
        // The rates and the printed line both need the previous counters, so s.counters is
        // replaced only at the end of the pass.
        s.rates = video::RatesBetween(s.counters, counters, seconds);
        if (m_bPrintStats) {
            printf("%s\n", video::FormatStatsLine(i + 1, s.address.utf8_string(), s.counters, counters).c_str());
            // Output to a pipe or file is buffered in blocks; the flush makes each line appear at
            // once.
            fflush(stdout);
        }
        s.counters = counters;
    }
    // The windows above (the frame's source information) show them.
    wxCommandEvent updated(wxEVT_COMMAND_VIDEO_STATS, GetId());
    updated.SetEventObject(this);
    // The handlers run before this call returns and after all entries are updated, so they can
    // call GetVideoStats directly.
    ProcessWindowEvent(updated);
}
