#include "MyGridPanel.h"

#include "AppLog.h"

#include <wx/dcbuffer.h>

MyGridPanel::MyGridPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                         const wxString& name)
    : wxScrolledWindow(parent, id, pos, size, style | wxNO_BORDER, name), m_pParent(parent)
{
    Init();
    Bind(wxEVT_SIZE, &MyGridPanel::OnSize, this);
    Bind(wxEVT_PAINT, &MyGridPanel::OnPaint, this);
}

MyGridPanel::~MyGridPanel()
{
    Stop();
}

void MyGridPanel::Init()
{
    Show(true);
    SetBackgroundColour(wxColour(36, 36, 36));
    m_pSizer = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(m_pSizer);
    m_pGridSizer = new wxGridSizer(2, 2, 4, 4);
    m_pSizer->Add(m_pGridSizer, 1, wxFIXED_MINSIZE | wxEXPAND | wxALL, 0);
    for (MyImagePanel*& tile : m_pImagePanels) {
        tile = new MyImagePanel(this, wxID_ANY, wxDefaultPosition, wxSize(320, 240), wxTAB_TRAVERSAL | wxNO_BORDER);
        m_pGridSizer->Add(tile, 0, wxEXPAND | wxALL, 1);
    }
    Layout();
    SetScrollRate(10, 10);
    SetVirtualSize(1, 1);
    FitInside();
    Refresh();
}

void MyGridPanel::OnPaint(wxPaintEvent& event)
{
    wxBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
}

MyImagePanel* MyGridPanel::GetImagePanel(const wxString& address)
{
    for (MyImagePanel* tile : m_pImagePanels) {
        if (tile->IsLoaded() && tile->GetSource().m_strIPAddress == address)
            return tile;
    }
    return nullptr;
}

void MyGridPanel::SetImagePanelActive(const wxString& address, void* info)
{
    for (MyImagePanel* tile : m_pImagePanels) {
        tile->SetActive(tile->IsLoaded() && tile->GetSource().m_strIPAddress == address);
        tile->SetCameraInfo(static_cast<MyCameraInfo*>(info));
    }
}

bool MyGridPanel::AddCameraSource(MyCameraSource* source)
{
    if (!source)
        return false;
    if (m_nCount >= TILES) {
        SendLogMessage("No more space for a camera.");
        return false;
    }
    for (MyImagePanel* tile : m_pImagePanels) {
        if (!tile->IsLoaded()) {
            tile->AddSource(source);
            m_nCount++;
            return true;
        }
    }
    SendLogMessage("No more space for a camera.");
    return false;
}

void MyGridPanel::Stop()
{
    for (MyImagePanel* tile : m_pImagePanels) {
        if (tile)
            tile->RequestStop();
    }
    for (MyImagePanel* tile : m_pImagePanels) {
        if (tile)
            tile->Stop();
    }
    m_nCount = 0;
}

bool MyGridPanel::Stop(const wxString& address)
{
    MyImagePanel* tile = GetImagePanel(address);
    if (!tile) {
        SendLogMessage("No found the camera source.");
        return false;
    }
    tile->Stop();
    m_nCount--;
    return true;
}
