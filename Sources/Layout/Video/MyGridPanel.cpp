/*
 * Owns a fixed set of video tiles, places them on every resize and hands cameras to them. The
 * tiles are created once and reused: loading fills an empty one, stopping empties it again.
 * Whether a tile is free is asked of the tile itself, while m_nCount is kept alongside by
 * AddCameraSource and the two Stop methods, so loading or stopping a tile directly would put it
 * out of step.
 */
#include "MyGridPanel.h"

#include "AppLog.h"
#include "PictureGeometry.h"

#include <wx/dcclient.h>

MyGridPanel::MyGridPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                         const wxString& name)
    : wxScrolledWindow(parent, id, pos, size, style | wxNO_BORDER, name), m_pParent(parent)
{
    // The tiles must exist before the size handler is bound, because PlaceTiles uses their
    // pointers unchecked.
    Init();
    Bind(wxEVT_SIZE, &MyGridPanel::OnSize, this);
    Bind(wxEVT_PAINT, &MyGridPanel::OnPaint, this);
}

MyGridPanel::~MyGridPanel()
{
    // Runs while the tiles still exist; the base class destroys them as child windows afterwards.
    Stop();
}

void MyGridPanel::Init()
{
    Show(true);
    SetBackgroundColour(wxColour(36, 36, 36));
    for (MyImagePanel*& tile : m_pImagePanels)
        tile = new MyImagePanel(this, wxID_ANY, wxDefaultPosition, wxSize(320, 180), wxTAB_TRAVERSAL | wxNO_BORDER);
    PlaceTiles();
    Refresh();
}

void MyGridPanel::OnSize(wxSizeEvent& event)
{
    PlaceTiles();
    Refresh();
    event.Skip();
}

void MyGridPanel::PlaceTiles()
{
    const wxSize room = GetClientSize();
    // The spacing follows the display scale: on Windows at 150 %, FromDIP(4) gives 6 pixels.
    const video::GridTiles grid = video::LayOutGrid(room.x, room.y, FromDIP(4));
    for (int i = 0; i < TILES; i++) {
        const video::Rect& r = grid.tiles[i];
        m_pImagePanels[i]->SetSize(r.x, r.y, r.width, r.height);
    }
}

void MyGridPanel::OnPaint(wxPaintEvent& event)
{
    // Only the gaps between the tiles show: the toolkit double-buffers and
    // clips to what needs painting, no picture-sized buffer of our own.
    wxPaintDC dc(this);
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
        // No match clears the mark everywhere; an address loaded twice is marked twice, though
        // GetImagePanel finds only the first.
        tile->SetActive(tile->IsLoaded() && tile->GetSource().m_strIPAddress == address);
        // The cast is unchecked: INFO must point to a MyCameraInfo or be null.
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
        // A gap is filled first: with tiles 0, 1 and 2 loaded and 1 stopped, the next camera goes
        // into 1, not 3.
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
    // All threads are asked to end before the first is waited for, so the waits overlap instead of
    // adding up to about 0.4 s for four tiles.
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
