#include "MyAdvancedWindow.h"

#include "MyAdvPreset.h"
#include "MyAdvancedPresetPanel.h"

#include "CameraSession.h"
#include "MyFullImagePanel.h"
#include "MyImagePanel.h"
#include "IdleBuild.h"
#include "PanelLook.h"

#include <wx/sizer.h>

#include <algorithm>

namespace {

// Between two columns' editors shown at the first opening: time for the
// toolkit to draw the one shown before the next is laid out.
constexpr int kRevealGapMs = 15;

// A column: its picture in 16:9 at the column's width, and under it the
// column's panel, which takes the height left. Where the panel's least height
// leaves less, the picture is as high as it can be, still in 16:9, centred.
class ColumnSizer : public wxBoxSizer {
public:
    // PICTURE: the window of the picture; LEAST: its least size.
    ColumnSizer(wxWindow* picture, const wxSize& least) : wxBoxSizer(wxVERTICAL), m_picture(picture), m_least(least) {}

    wxSize CalcMin() override
    {
        // The picture's size follows the width the column gets: the column
        // asks no more than its least for it.
        m_picture->SetMinSize(m_least);
        return wxBoxSizer::CalcMin();
    }

    void RepositionChildren(const wxSize& minSize) override
    {
        const int width = m_size.x;
        const int spare = std::max(0, m_size.y - minSize.y);
        int height = std::max(m_least.y, (width * 9 + 8) / 16);
        int pictureWidth = width;
        if (height > m_least.y + spare) {
            height = m_least.y + spare;
            pictureWidth = std::max(m_least.x, (height * 16 + 4) / 9);
        }
        // Only the picture's least size changed since CalcMin: its item is
        // measured again, not the column's whole tree of controls.
        wxSizerItem* item = GetItem(m_picture);
        const wxSize before = item->GetMinSizeWithBorder();
        m_picture->SetMinSize(wxSize(pictureWidth, height));
        item->CalcMin();
        const wxSize after = item->GetMinSizeWithBorder();
        wxSize least = minSize;
        least.y += after.y - before.y;
        least.x = std::max(least.x, after.x);
        wxBoxSizer::RepositionChildren(least);
    }

private:
    wxWindow* m_picture;
    wxSize m_least;
};

} // namespace

MyAdvancedWindow::MyAdvancedWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                   const wxString& name)
    : wxScrolledWindow(parent, id, pos, size, style | wxHSCROLL | wxVSCROLL, name), m_pParent(parent)
{
    Hide();
    SetBackgroundColour(wxColour(36, 36, 36));
    SetFont(MakePanelFont(11, wxFONTWEIGHT_NORMAL, "Montserrat"));
    // The columns share the width equally, with a gap between two.
    const int gap = FromDIP(4);
    m_pMainSizer = new wxBoxSizer(wxVERTICAL);
    m_pGrid = new wxGridSizer(1, COLUMNS, gap, gap);
    m_pMainSizer->Add(m_pGrid, 1, wxEXPAND | wxALL, FromDIP(2));
    SetSizer(m_pMainSizer);
    // Only a window lower than the columns' least height scrolls.
    SetScrollRate(FromDIP(10), FromDIP(10));
    Bind(wxEVT_PAINT, &MyAdvancedWindow::OnPaint, this);
    Bind(wxEVT_SIZE, &MyAdvancedWindow::OnSize, this);
    m_reveal.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { RevealNext(); });
    // The columns are built at idle time, one at a time, or when first needed.
    idle_build::Add(this, [this](idle_build::Clock::time_point) {
        BuildColumn();
        return m_nBuilt == COLUMNS;
    });
}

void MyAdvancedWindow::EnsureColumns()
{
    if (m_nBuilt == COLUMNS)
        return;
    idle_build::Remove(this);
    while (m_nBuilt < COLUMNS)
        BuildColumn();
}

void MyAdvancedWindow::BuildColumn()
{
    const int gap = FromDIP(4);
    const int i = m_nBuilt;
    auto* column = new MyAdvancedColumn;
    column->m_pVideo = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    column->m_pVideo->SetBackgroundColour(*wxBLACK);
    column->m_pVideo->SetSizer(new wxBoxSizer(wxVERTICAL));
    // Each column's editor numbers its controls from its own base: 150, 300, 450, 600.
    column->m_pPanel = new MyAdvancedPanel(this, *this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN,
                                           150 * (i + 1), "scrolledWindow");
    column->m_pPanel->m_nIndex = i;
    // Shown at the first opening (RevealNext): showing the four columns'
    // hundreds of controls at once held the GUI thread for a long moment.
    column->m_pPanel->GetPresetPanel()->GetEditor()->Hide();
    column->m_pSizer = new ColumnSizer(column->m_pVideo, FromDIP(wxSize(32, 18)));
    column->m_pSizer->Add(column->m_pVideo, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, gap);
    column->m_pSizer->Add(column->m_pPanel, 1, wxEXPAND);
    m_pGrid->Add(column->m_pSizer, 0, wxEXPAND);
    m_pColumns[i] = column;
    m_nBuilt++;
}

MyAdvancedWindow::~MyAdvancedWindow()
{
    idle_build::Remove(this);
    m_reveal.Stop();
    // The tiles outlive this window: their full views, children of it, go first.
    Off();
    for (MyAdvancedColumn*& column : m_pColumns) {
        delete column;
        column = nullptr;
    }
}

void MyAdvancedWindow::On(int, MyImagePanel** tiles, CameraSession* session)
{
    // Columns and editors still to come are built now.
    EnsureColumns();
    for (MyAdvancedColumn* column : m_pColumns)
        column->m_pPanel->GetPresetPanel()->GetEditor()->EnsureBuilt();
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
        // An editor still hidden shows the record once it is shown.
        if (i < m_nRevealed)
            panel.UpdateUI();
        panel.ShowBusy();
    }
    m_bOn = true;
    Show(true);
    for (int i = 0; i < m_nRevealed; i++)
        m_pColumns[i]->m_pPanel->FitTexts();
    Layout();
    FitInside();
    if (m_nRevealed < COLUMNS)
        m_reveal.StartOnce(kRevealGapMs);
}

void MyAdvancedWindow::RevealNext()
{
    if (!m_bOn || m_nRevealed >= COLUMNS)
        return;
    MyAdvancedPanel* panel = m_pColumns[m_nRevealed++]->m_pPanel;
    MyAdvancedPresetPanel* settings = panel->GetPresetPanel();
    settings->GetEditor()->Show();
    settings->Layout();
    settings->FitInside();
    panel->UpdateUI();
    panel->FitTexts();
    if (m_nRevealed < COLUMNS)
        m_reveal.StartOnce(kRevealGapMs);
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
    m_reveal.Stop();
    Show(false);
}

MyAdvancedPanel* MyAdvancedWindow::GetColumnPanel(int index) const
{
    const_cast<MyAdvancedWindow*>(this)->EnsureColumns();
    return index >= 0 && index < COLUMNS ? m_pColumns[index]->m_pPanel : nullptr;
}

MyImagePanel* MyAdvancedWindow::GetColumnTile(int index) const
{
    const_cast<MyAdvancedWindow*>(this)->EnsureColumns();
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
    const_cast<MyAdvancedWindow*>(this)->EnsureColumns();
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
