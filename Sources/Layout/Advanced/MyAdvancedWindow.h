// The advanced mode's window: up to four loaded cameras side by side, each in
// a column with its live picture above its panel (the command buttons, the
// keypad and the settings editor). It takes the main splitter's place while
// the advanced mode is on.
//
// Column i shows the camera of the grid's tile i: its picture is the tile's
// own, borrowed as the tile's full view (MyImagePanel::Connect) and given back
// when the mode ends, so the tile's receive thread goes on making the
// pictures, now at the column's size, and the picture steers the camera as the
// full view does. The column's settings are the camera session's record of
// that camera, found by the camera's address.
#pragma once

#include "MyAdvancedPanel.h"

#include <wx/scrolwin.h>
#include <wx/timer.h>

class CameraSession;
class MyFullImagePanel;
class MyImagePanel;
class wxBoxSizer;
class wxGridSizer;
class wxPanel;

// One column of the window.
struct MyAdvancedColumn {
    wxBoxSizer* m_pSizer = nullptr;
    // Where the borrowed picture is shown: the column's width, 16:9.
    wxPanel* m_pVideo = nullptr;
    // The grid's tile whose picture the column borrows, or null.
    MyImagePanel* m_pImagePanel = nullptr;
    MyAdvancedPanel* m_pPanel = nullptr;
};

class MyAdvancedWindow : public wxScrolledWindow, public AdvancedColumns {
public:
    MyAdvancedWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                     const wxString& name);
    ~MyAdvancedWindow() override;

    // Fills the columns from the grid's TILES (COUNT loaded cameras, not
    // needed: every loaded tile is shown) and the session's records, and
    // shows the window. Nothing is sent to the cameras.
    void On(int count, MyImagePanel** tiles, CameraSession* session);
    // Gives the pictures back to the grid's tiles and hides the window.
    void Off();
    bool IsOn() const { return m_bOn; }
    // Builds the columns still to come (they are built at idle time).
    void EnsureColumns();
    // Every column's settings editor is on the screen. The first opening
    // shows them one column at a time, each once the one before was drawn.
    bool AreEditorsShown() const { return m_nRevealed == COLUMNS; }

    MyAdvancedPanel* GetColumnPanel(int index) const;
    // The grid tile whose picture column INDEX shows, or null.
    MyImagePanel* GetColumnTile(int index) const;
    // The picture of column INDEX (the tile's full view in the column), or null.
    MyFullImagePanel* GetColumnVideo(int index) const;
    wxPanel* GetColumnVideoArea(int index) const;

    // AdvancedColumns
    MyAdvancedPanel* ColumnPanel(int index) const override { return GetColumnPanel(index); }
    MyImagePanel* ColumnTile(int index) const override { return GetColumnTile(index); }
    wxWindow* ColumnPicture(int index) const override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    wxWindow* m_pParent;
    void BuildColumn();
    // Shows the next column's editor, and asks for the one after.
    void RevealNext();

    wxBoxSizer* m_pMainSizer = nullptr;
    wxGridSizer* m_pGrid = nullptr;
    int m_nBuilt = 0;
    MyAdvancedColumn* m_pColumns[COLUMNS] = {};
    bool m_bOn = false;
    // The columns whose editors were shown; the timer brings the next.
    int m_nRevealed = 0;
    wxTimer m_reveal;
};
