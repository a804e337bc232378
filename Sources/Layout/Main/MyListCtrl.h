// The report lists of the main frame's left side. The camera list (with check
// boxes) shows one row per known camera: "ADDRESS", "NAME" and "CLASS/ID"; a
// right click offers a menu that gives a camera its class and ID digits,
// opens the protocol dialog of an IP camera ("Protocol...", handled by the
// frame) or deletes it. The source-information list shows the selected
// camera's details and offers no menu.
#pragma once

#include <wx/listctrl.h>

#include <functional>
#include <vector>

class wxMenu;

class MyListCtrl : public wxListCtrl {
public:
    // Ids of the right-click menu. Class items: 1 to 6 and 8 to 14 (the class
    // digit); ID items: ID_MENU_ID_BASE + 1 to + 15 (the ID digit + 20).
    enum {
        ID_MENU_CLASS_FIRST = 1,
        ID_MENU_CLASS_LAST = 14,
        ID_MENU_CLASS_SKIPPED = 7,
        ID_MENU_ID_BASE = 20,
        ID_MENU_ID_FIRST = 21,
        ID_MENU_ID_LAST = 35,
        ID_MENU_DELETE = 100,
        ID_MENU_PROTOCOL = 101
    };
    enum { COLUMN_ADDRESS = 0, COLUMN_NAME = 1, COLUMN_CLASS_ID = 2 };

    MyListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
    ~MyListCtrl() override;

    // Appends a row for SOURCE (a MyCameraSource); a NUMBER of 0 or more is shown in the CLASS/ID column.
    void AddSource(void* source, int number);

    // Columns are as wide as their header and cells (and can be resized).
    // When the list is narrower than that, column COLUMN gives way: its long
    // texts are shortened in the middle, the whole text in a tooltip. -1: none
    // (the list scrolls sideways instead).
    void SetShortenedColumn(int column);
    // The width the list needs to show every column whole.
    int GetWantedWidth() const { return m_nWantedWidth; }
    // Called when that width changes.
    void SetWantedWidthListener(std::function<void()> listener) { m_onWantedWidth = std::move(listener); }
    // Sets a cell's text (kept whole for the shortened column).
    void SetCell(long row, int column, const wxString& text);
    // A cell's whole text, also where the list shows it shortened.
    wxString GetFullText(long row, int column) const;
    // Fits the columns to their texts once the current event is handled.
    void FitColumnsLater();
    void FitColumns();

    // The right-click menu for ROW (stored as the menu's client data); an IP
    // camera's has "Protocol..." too. The caller owns it.
    wxMenu* CreateCameraMenu(long row);
    // The row the right-click menu acts on: the first selected row, or -1.
    long MenuRow() const;

    void OnListRightClicked(wxListEvent& event);
    void OnMenuSelected(wxCommandEvent& event);

private:
    // Queues a camera-list event to the parent window.
    void QueueToParent(wxEventType type, int row, const wxString& text);

    void ShowToolTipAt(const wxPoint& point);
    // Keeps the whole texts in step with the rows.
    void OnRowsChanged(wxListEvent& event);
    // The window the rows are drawn in.
    wxWindow* Cells();

    wxWindow* m_pParent;
    int m_nShortened = -1;
    // The shortened column's whole texts, row by row.
    std::vector<wxString> m_full;
    int m_nWantedWidth = 0;
    bool m_bFitPending = false;
    std::function<void()> m_onWantedWidth;
    // Rows added so far; a new row goes to this position, or to the end when the list is shorter.
    long m_nAddedCount = 0;
};
