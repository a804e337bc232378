#include "MyAdvancedWindow.h"

#include "CameraSession.h"
#include "MyFullImagePanel.h"
#include "MyImagePanel.h"
#include "PanelLook.h"

#include <wx/sizer.h>

MyAdvancedWindow::MyAdvancedWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                   const wxString& name)
    : wxScrolledWindow(parent, id, pos, size, style | wxHSCROLL | wxVSCROLL, name), m_pParent(parent)
{
    Hide();
    SetBackgroundColour(wxColour(36, 36, 36));
    SetFont(MakePanelFont(11, wxFONTWEIGHT_NORMAL, "Montserrat"));
    m_pMainSizer = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxGridSizer(1, COLUMNS, 1, 1);
    m_pMainSizer->Add(grid, 1, wxEXPAND | wxALL, 2);
    for (int i = 0; i < COLUMNS; i++) {
        auto* column = new MyAdvancedColumn;
        column->m_pVideo = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(420, 236), wxBORDER_SUNKEN);
        column->m_pVideo->SetBackgroundColour(*wxBLACK);
        column->m_pVideo->SetMinSize(wxSize(420, 236));
        column->m_pVideo->SetSizer(new wxBoxSizer(wxVERTICAL));
        // Each column's editor numbers its controls from its own base: 150, 300, 450, 600.
        column->m_pPanel = new MyAdvancedPanel(this, *this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN,
                                               150 * (i + 1), "scrolledWindow");
        column->m_pPanel->m_nIndex = i;
        column->m_pSizer = new wxBoxSizer(wxVERTICAL);
        column->m_pSizer->Add(column->m_pVideo, 0, wxFIXED_MINSIZE | wxEXPAND | wxALL, 3);
        column->m_pSizer->Add(column->m_pPanel, 1, wxFIXED_MINSIZE | wxEXPAND | wxALL, 3);
        grid->Add(column->m_pSizer, 0, wxEXPAND | wxALL, 3);
        m_pColumns[i] = column;
    }
    SetSizer(m_pMainSizer);
    Layout();
    SetScrollbars(10, 10, 1, 1, 0, 0);
    FitInside();
    Bind(wxEVT_PAINT, &MyAdvancedWindow::OnPaint, this);
    Bind(wxEVT_SIZE, &MyAdvancedWindow::OnSize, this);
}

MyAdvancedWindow::~MyAdvancedWindow()
{
    // The tiles outlive this window: their full views, children of it, go first.
    Off();
    for (MyAdvancedColumn*& column : m_pColumns) {
        delete column;
        column = nullptr;
    }
}

void MyAdvancedWindow::On(int, MyImagePanel** tiles, CameraSession* session)
{
    Freeze();
    for (int i = 0; i < COLUMNS; i++) {
        MyAdvancedColumn& column = *m_pColumns[i];
        MyImagePanel* tile = tiles ? tiles[i] : nullptr;
        MyCameraInfo* info = nullptr;
        wxString address;
        if (tile && tile->IsLoaded()) {
            address = tile->GetSource().m_strIPAddress;
            // The tile's camera's record, whichever slot of the session holds it.
            info = session ? session->Find(address) : nullptr;
            if (MyFullImagePanel* video = tile->Connect(column.m_pVideo)) {
                column.m_pVideo->GetSizer()->Add(video, 1, wxEXPAND);
                column.m_pVideo->Layout();
                column.m_pImagePanel = tile;
            }
        }
        MyAdvancedPanel& panel = *column.m_pPanel;
        panel.m_nIndex = i;
        panel.SetSession(session);
        panel.SetCameraInfo(info, address);
        panel.Enable(info && info->m_bLoaded);
        panel.UpdateUI();
        panel.ShowBusy();
    }
    m_bOn = true;
    Show(true);
    Layout();
    FitInside();
    Thaw();
    Update();
}

void MyAdvancedWindow::Off()
{
    for (MyAdvancedColumn* column : m_pColumns) {
        if (!column || !column->m_pImagePanel)
            continue;
        MyImagePanel* tile = column->m_pImagePanel;
        // Only the view this column borrowed; the tile may have dropped it already.
        if (tile->GetFullPanel() && tile->GetFullPanel()->GetParent() == column->m_pVideo)
            tile->DisConnect();
        column->m_pImagePanel = nullptr;
    }
    m_bOn = false;
    Show(false);
}

MyAdvancedPanel* MyAdvancedWindow::GetColumnPanel(int index) const
{
    return index >= 0 && index < COLUMNS ? m_pColumns[index]->m_pPanel : nullptr;
}

MyImagePanel* MyAdvancedWindow::GetColumnTile(int index) const
{
    return index >= 0 && index < COLUMNS ? m_pColumns[index]->m_pImagePanel : nullptr;
}

MyFullImagePanel* MyAdvancedWindow::GetColumnVideo(int index) const
{
    MyImagePanel* tile = GetColumnTile(index);
    MyFullImagePanel* video = tile ? tile->GetFullPanel() : nullptr;
    return video && video->GetParent() == m_pColumns[index]->m_pVideo ? video : nullptr;
}

wxPanel* MyAdvancedWindow::GetColumnVideoArea(int index) const
{
    return index >= 0 && index < COLUMNS ? m_pColumns[index]->m_pVideo : nullptr;
}

wxWindow* MyAdvancedWindow::ColumnPicture(int index) const
{
    if (wxWindow* video = GetColumnVideo(index))
        return video;
    return GetColumnVideoArea(index);
}

void MyAdvancedWindow::OnPaint(wxPaintEvent& event)
{
    event.Skip();
}

void MyAdvancedWindow::OnSize(wxSizeEvent& event)
{
    Refresh();
    event.Skip();
}
