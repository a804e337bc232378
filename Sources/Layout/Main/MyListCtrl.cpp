/*
 * Keeps a report list's columns fitted to their texts and turns right-click choices into changes
 * of a row and events for the parent window. Inserted or deleted rows, SetCell and resizing lead
 * to FitColumnsLater, which queues one FitColumns pass. m_full holds the whole texts of the
 * shortened column, index for index with the rows, because the cells themselves may hold an
 * ellipsized copy. A menu carries its row as client data from CreateCameraMenu to OnMenuSelected,
 * which makes its changes to the list before it queues the event.
 */
#include "MyListCtrl.h"

#include "CheckBoxPictures.h"
#include "MyCameraInfo.h"
#include "MyEvents.h"

#include <wx/dcclient.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include <algorithm>

#include <stdint.h>

MyListCtrl::MyListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxListCtrl(parent, id, pos, size, style | wxNO_BORDER), m_pParent(parent)
{
    UseCheckBoxPictures();
    SetBackgroundColour(wxColour(36, 36, 36));
    SetForegroundColour(*wxYELLOW);
    SetTextColour(*wxYELLOW);
    SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Montserrat"));
    Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &MyListCtrl::OnListRightClicked, this);
    Bind(wxEVT_LIST_INSERT_ITEM, &MyListCtrl::OnRowsChanged, this);
    Bind(wxEVT_LIST_DELETE_ITEM, &MyListCtrl::OnRowsChanged, this);
    Bind(wxEVT_LIST_DELETE_ALL_ITEMS, &MyListCtrl::OnRowsChanged, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        FitColumnsLater();
        event.Skip();
    });
    // Mouse events do not travel up to the parent window, so motion is bound on the window that
    // receives it. Bound on the list, it would go unnoticed wherever a child draws the rows.
    Cells()->Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
        ShowToolTipAt(event.GetPosition());
        event.Skip();
    });
}

MyListCtrl::~MyListCtrl()
{
    // The generic list deletes its rows after this part of it is gone.
    Unbind(wxEVT_LIST_INSERT_ITEM, &MyListCtrl::OnRowsChanged, this);
    Unbind(wxEVT_LIST_DELETE_ITEM, &MyListCtrl::OnRowsChanged, this);
    Unbind(wxEVT_LIST_DELETE_ALL_ITEMS, &MyListCtrl::OnRowsChanged, this);
}

// An insert at row 2 moves the entries from 2 on down by one; a delete at 2 moves the later ones
// back up. An insert may name the index just past the end, which appends, while a delete needs an
// existing entry. Other indexes leave m_full as it is.
void MyListCtrl::OnRowsChanged(wxListEvent& event)
{
    const long row = event.GetIndex();
    if (event.GetEventType() == wxEVT_LIST_INSERT_ITEM) {
        if (row >= 0 && (size_t)row <= m_full.size())
            m_full.insert(m_full.begin() + row, wxString());
    } else if (event.GetEventType() == wxEVT_LIST_DELETE_ITEM) {
        if (row >= 0 && (size_t)row < m_full.size())
            m_full.erase(m_full.begin() + row);
    } else {
        m_full.clear();
    }
    FitColumnsLater();
    event.Skip();
}

wxWindow* MyListCtrl::Cells()
{
    // The generic list draws its rows in a child window under its header,
    // the tallest of its children; a native list draws them itself.
    wxWindow* rows = this;
    int tallest = -1;
    for (wxWindow* child : GetChildren())
        if (child->GetSize().y > tallest) {
            tallest = child->GetSize().y;
            rows = child;
        }
    return rows;
}

// Takes the present text of each cell as the whole one, so the cells must not be shortened yet
// when this is called.
void MyListCtrl::SetShortenedColumn(int column)
{
    m_nShortened = column;
    m_full.assign(GetItemCount(), wxString());
    for (long row = 0; row < GetItemCount(); row++)
        m_full[row] = GetItemText(row, column);
    FitColumnsLater();
}

// The whole text has to be in m_full before the queued fit runs, since FitColumns measures and
// shortens from there. Until then the cell shows it unshortened.
void MyListCtrl::SetCell(long row, int column, const wxString& text)
{
    if (column == m_nShortened && row >= 0 && (size_t)row < m_full.size())
        m_full[row] = text;
    SetItem(row, column, text);
    FitColumnsLater();
}

wxString MyListCtrl::GetFullText(long row, int column) const
{
    if (column == m_nShortened && row >= 0 && (size_t)row < m_full.size())
        return m_full[row];
    return GetItemText(row, column);
}

void MyListCtrl::FitColumnsLater()
{
    // Folds requests together: ten SetCell calls in one handler queue a single pass, which
    // CallAfter runs from the event loop.
    if (m_bFitPending)
        return;
    m_bFitPending = true;
    CallAfter([this] { FitColumns(); });
}

void MyListCtrl::FitColumns()
{
    // Cleared before the work, so that a request raised during the pass, say by a listener that
    // resizes the list, queues another pass instead of being dropped.
    m_bFitPending = false;
    const int columns = GetColumnCount();
    // Cells are drawn with a few pixels of margin each side; the first
    // column also holds the check box.
    const int margin = FromDIP(12);
    const int box = HasCheckBoxes() ? FromDIP(24) : 0;
    std::vector<int> widths(columns, 0);
    for (int col = 0; col < columns; col++) {
        wxListItem header;
        header.SetMask(wxLIST_MASK_TEXT);
        GetColumn(col, header);
        widths[col] = GetTextExtent(header.GetText()).x + margin;
        for (long row = 0; row < GetItemCount(); row++)
            widths[col] = std::max(widths[col], GetTextExtent(GetFullText(row, col)).x + margin + (col == 0 ? box : 0));
    }
    int wanted = FromDIP(4);
    for (int w : widths)
        wanted += w;
    // The sum comes from whole texts, not from what the cells show, so it does not depend on the
    // list's size and a listener may resize the list without changing it again. It is stored first
    // so that the listener can read it with GetWantedWidth.
    if (wanted != m_nWantedWidth) {
        m_nWantedWidth = wanted;
        if (m_onWantedWidth)
            m_onWantedWidth();
    }

    // The shortened column takes what the others leave, down to a few letters.
    if (m_nShortened >= 0 && m_nShortened < columns) {
        // With a wanted width of 504, 200 of it for this column, the others and the slack take
        // 304. A client width of 400 leaves 96, which becomes the width. At 350 only 46 is left;
        // if four letters and the margin need 70, the column stays at 70 and the list is wider
        // than its window.
        const int room = GetClientSize().x - (m_nWantedWidth - widths[m_nShortened]);
        const int width = std::max(std::min(widths[m_nShortened], room), GetTextExtent("WWWW").x + margin);
        widths[m_nShortened] = width;
        wxClientDC dc(this);
        // Ellipsize measures with this DC, so it needs the list's own font for the result to fit
        // the cell.
        dc.SetFont(GetFont());
        for (long row = 0; row < GetItemCount() && (size_t)row < m_full.size(); row++) {
            const wxString shown = wxControl::Ellipsize(m_full[row], dc, wxELLIPSIZE_MIDDLE, width - margin);
            // SetItem is called directly here: SetCell would store the shortened text as the whole
            // one and queue another pass.
            if (GetItemText(row, m_nShortened) != shown)
                SetItem(row, m_nShortened, shown);
        }
    }
    for (int col = 0; col < columns; col++)
        if (GetColumnWidth(col) != widths[col])
            SetColumnWidth(col, widths[col]);
}

// The tip stays empty unless the pointer is over a cell of the shortened column whose shown text
// differs from its whole text.
void MyListCtrl::ShowToolTipAt(const wxPoint& point)
{
    int flags = 0;
    long column = -1;
    const long row = HitTest(point, flags, &column);
    wxString tip;
    if (row >= 0 && column == m_nShortened && (size_t)row < m_full.size() &&
        GetItemText(row, m_nShortened) != m_full[row])
        tip = m_full[row];
    // Motion events come in quick succession, so the tooltip is set only when its text changes.
    if (tip != Cells()->GetToolTipText())
        Cells()->SetToolTip(tip);
}

// SOURCE is cast without any check of its type, so it must really point to a MyCameraSource. A
// null pointer adds no row and is not counted.
void MyListCtrl::AddSource(void* source, int number)
{
    auto* camera = static_cast<MyCameraSource*>(source);
    if (!camera)
        return;
    wxMessageOutputDebug().Printf("AddItem -> NAME: %s", camera->m_strName);
    // The smaller of the two counts: after three additions and one deletion, min(3, 2) puts the
    // next row at 2, the end.
    const long position = m_nAddedCount < GetItemCount() ? m_nAddedCount : GetItemCount();
    const long row = InsertItem(position, camera->m_strIPAddress);
    if (row >= 0) {
        SetCell(row, COLUMN_NAME, camera->m_strName);
        if (number >= 0)
            SetCell(row, COLUMN_CLASS_ID, wxString::Format("%d", number));
    }
    m_nAddedCount++;
}

// Labels are the hexadecimal digit an item stands for: class id 10 reads "A", ID item 31 reads "B"
// (31 - 20 = 11). The top menu owns both submenus, so deleting it frees them too. ROW may be -1,
// which is why it is checked before its address is read.
wxMenu* MyListCtrl::CreateCameraMenu(long row)
{
    auto* classMenu = new wxMenu;
    for (int id = ID_MENU_CLASS_FIRST; id <= ID_MENU_CLASS_LAST; id++) {
        if (id != ID_MENU_CLASS_SKIPPED)
            classMenu->Append(id, wxString::Format("%X", id));
    }
    auto* idMenu = new wxMenu;
    for (int id = ID_MENU_ID_FIRST; id <= ID_MENU_ID_LAST; id++)
        idMenu->Append(id, wxString::Format("%X", id - ID_MENU_ID_BASE));

    auto* menu = new wxMenu;
    menu->SetClientData(reinterpret_cast<void*>((intptr_t)row));
    menu->AppendSubMenu(classMenu, _("CLASS"));
    menu->AppendSubMenu(idMenu, _("ID"));
    if (row >= 0 && row < GetItemCount() && !GetItemText(row, COLUMN_ADDRESS).Contains("/dev/"))
        menu->Append(ID_MENU_PROTOCOL, _("Protocol..."));
    menu->Append(ID_MENU_DELETE, _("DELETE"));
    // Choices in the submenus reach the top menu's handler too.
    menu->Bind(wxEVT_MENU, &MyListCtrl::OnMenuSelected, this);
    return menu;
}

long MyListCtrl::MenuRow() const
{
    return GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

void MyListCtrl::OnListRightClicked(wxListEvent& event)
{
    if (!HasCheckBoxes()) { // the source-information list has no menu
        event.Skip();
        return;
    }
    // The menu acts on the selected row, not on the event's. PopupMenu returns once the menu has
    // closed, so it can be deleted right after.
    wxMenu* menu = CreateCameraMenu(MenuRow());
    PopupMenu(menu);
    delete menu;
}

// QueueEvent takes ownership of the event. The parent handles it from the event loop, after the
// calling handler has returned.
void MyListCtrl::QueueToParent(wxEventType type, int row, const wxString& text)
{
    auto* event = new wxCommandEvent(type, GetId());
    event->SetInt(row);
    event->SetString(text);
    m_pParent->GetEventHandler()->QueueEvent(event);
}

void MyListCtrl::OnMenuSelected(wxCommandEvent& event)
{
    // The row is the client data of the menu the choice came from, or of its top menu.
    auto* menu = wxDynamicCast(event.GetEventObject(), wxMenu);
    while (menu && menu->GetParent())
        menu = menu->GetParent();
    const long row = menu ? (long)reinterpret_cast<intptr_t>(menu->GetClientData()) : -1;
    if (row < 0 || row >= GetItemCount())
        return; // no row was selected when the menu opened

    const int id = event.GetId();
    const bool isDelete = id == ID_MENU_DELETE;
    const bool isProtocol = id == ID_MENU_PROTOCOL;
    const bool isClass = id >= ID_MENU_CLASS_FIRST && id <= ID_MENU_CLASS_LAST && id != ID_MENU_CLASS_SKIPPED;
    const bool isID = id >= ID_MENU_ID_FIRST && id <= ID_MENU_ID_LAST;
    if (!isDelete && !isProtocol && !isClass && !isID)
        return;

    const wxString current = GetItemText(row, COLUMN_CLASS_ID);
    wxString classDigit = "0";
    wxString idDigit = "0";
    // Only a two-character text is split into digits; anything else, such as an empty cell, counts
    // as "00". From "23", class item 10 makes "A3" and ID item 31 makes "2B"; from an empty cell,
    // class item 3 makes "30".
    if (current.length() == 2) {
        classDigit = current.Left(1);
        idDigit = current.Mid(1, 1);
    }

    // A checked camera refuses every choice of the menu, deletion and protocol included, before
    // anything is changed.
    if (IsItemChecked(row)) {
        wxMessageBox(_("The camera should not be selected."), _("Notice"), wxOK);
        return;
    }

    if (isProtocol) {
        const wxString address = GetItemText(row, COLUMN_ADDRESS);
        if (!address.Contains("/dev/"))
            QueueToParent(wxEVT_COMMAND_CAMERA_PROTOCOL_SELECTED, (int)row, address);
        return;
    }

    if (isDelete) {
        if (wxMessageBox(_("Delete the camera?"), _("Delete"), wxOK | wxCANCEL) != wxOK)
            return;
        // The row is gone by the time the parent handles the event, so the index sent is the one
        // it had before the deletion.
        DeleteItem(row);
        QueueToParent(wxEVT_COMMAND_CAMERA_DELETE_SELECTED, (int)row, idDigit);
        return;
    }

    // The chosen digit is used alike in the column, the serial address and the
    // event, so that every code gives its own address.
    const wxString code =
        isClass ? wxString::Format("%X", id) + idDigit : classDigit + wxString::Format("%X", id - ID_MENU_ID_BASE);
    // Codes stay unique in the list. The row itself is compared too, so choosing the digit it
    // already has also ends here.
    for (long i = 0; i < GetItemCount(); i++) {
        if (GetItemText(i, COLUMN_CLASS_ID) == code) {
            wxMessageBox(_("Same number exists."), _("Error"));
            return;
        }
    }
    SetCell(row, COLUMN_CLASS_ID, code);

    const wxString address = GetItemText(row, COLUMN_ADDRESS);
    if (address.Contains("/dev/")) {
        // The device path may hold colons itself: the camera's part follows the last.
        const wxString serialAddress = address.BeforeLast(':') + ":" + code;
        // "/dev/ttyUSB0:23" with the code "A3" becomes "/dev/ttyUSB0:A3". The address must contain
        // a colon, since BeforeLast gives an empty string without one.
        SetCell(row, COLUMN_ADDRESS, serialAddress);
        SetCell(row, COLUMN_NAME, serialAddress);
    }
    QueueToParent(wxEVT_COMMAND_CAMERA_NUM_SELECTED, (int)row, code);
}
