#include "MySimpleWindow.h"

#include "AppLog.h"
#include "MyCameraInfo.h"
#include "MyFullImagePanel.h"
#include "MyGridPanel.h"
#include "MyLayout2.h"

#include <wx/dcclient.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

MySimpleWindow::MySimpleWindow(MyLayout2* frame, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                               const wxSize& size, long style, const wxString& name)
    : wxScrolledWindow(parent, id, pos, size, style, name), m_pFrame(frame), m_statsTimer(this, ID_STATS_TIMER)
{
    SetBackgroundColour(wxColour(120, 120, 120));
    SetMinSize(wxSize(640, 480));
    Bind(wxEVT_SIZE, &MySimpleWindow::OnSize, this);
    Bind(wxEVT_PAINT, &MySimpleWindow::OnPaint, this);
    Bind(wxEVT_TIMER, &MySimpleWindow::OnStatsTimer, this, ID_STATS_TIMER);
    Init();
    const char* stats = getenv("TAVLIN_VIDEO_STATS");
    m_bPrintStats = stats && strcmp(stats, "1") == 0;
    m_statsTime = std::chrono::steady_clock::now();
    m_statsTimer.Start(1000);
}

MySimpleWindow::~MySimpleWindow()
{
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
    m_pSimpleBook = new wxSimplebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBK_TOP, "MySimpleBook");
    m_pGridPanel = new MyGridPanel(m_pSimpleBook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxHSCROLL,
                                   "MyGridPanel");
    m_pSimpleBook->AddPage(m_pGridPanel, _("Grid"), true);
    // The full view's page: kept while hidden, in the book only while shown.
    m_pFullPage = new wxPanel(m_pSimpleBook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER);
    m_pFullPage->Hide();
    m_pFullPage->SetSizer(new wxBoxSizer(wxVERTICAL));
    m_pSizer->Add(m_pSimpleBook, 1, wxFIXED_MINSIZE | wxEXPAND | wxALL, 4);
    Layout();
    SetScrollRate(10, 10);
    SetVirtualSize(1, 1);
    FitInside();
}

void MySimpleWindow::OnSize(wxSizeEvent& event)
{
    Layout();
}

void MySimpleWindow::OnPaint(wxPaintEvent& event)
{
    wxPaintDC dc(this);
    dc.Clear();
}

// The start-up timer of the control panel comes with the panel.
void MySimpleWindow::OnTimer(wxTimerEvent& event) {}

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

bool MySimpleWindow::AddCameraSource(MyCameraSource* source)
{
    if (!m_pGridPanel->AddCameraSource(source))
        return false;
    Update();
    return true;
}

bool MySimpleWindow::UpdateCameraProperties(MyCameraSource* source)
{
    // Until the control panel exists, a camera can be shown when a tile holds
    // it; its tile takes the selection mark (there is no control record yet).
    if (!source || !GetImagePanel(source->m_strIPAddress))
        return false;
    m_pGridPanel->SetImagePanelActive(source->m_strIPAddress, nullptr);
    return true;
}

int MySimpleWindow::ShowSelectedImagePanelFull(wxString address)
{
    if (m_pFullTile) {
        m_pSimpleBook->SetSelection(0);
        m_pFullTile->DisConnect();
        m_pFullTile = nullptr;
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
    full->SetFocus();
    return 1;
}

void MySimpleWindow::Stop()
{
    m_pGridPanel->Stop();
}

bool MySimpleWindow::Stop(wxString address)
{
    MyImagePanel* tile = GetImagePanel(address);
    if (tile && tile == m_pFullTile)
        ShowSelectedImagePanelFull(address);
    return m_pGridPanel->Stop(address);
}

bool MySimpleWindow::GetVideoStats(const wxString& address, video::VideoCounters& counters,
                                   video::VideoRates& rates) const
{
    for (const TileStats& s : m_stats) {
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
    const double seconds = std::chrono::duration<double>(now - m_statsTime).count();
    m_statsTime = now;
    for (int i = 0; i < MAX_TILES; i++) {
        MyImagePanel* tile = GetImagePanels()[i];
        TileStats& s = m_stats[i];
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
        s.rates = video::RatesBetween(s.counters, counters, seconds);
        if (m_bPrintStats) {
            printf("%s\n", video::FormatStatsLine(i + 1, s.address.utf8_string(), s.counters, counters).c_str());
            fflush(stdout);
        }
        s.counters = counters;
    }
    if (m_pFrame)
        m_pFrame->RefreshVideoInfo();
}
