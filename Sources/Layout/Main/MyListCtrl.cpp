#include "MyListCtrl.h"

#include "MyCameraInfo.h"
#include "MyEvents.h"

#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include <stdint.h>

MyListCtrl::MyListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxListCtrl(parent, id, pos, size, style | wxNO_BORDER), m_pParent(parent)
{
    SetBackgroundColour(wxColour(36, 36, 36));
    SetForegroundColour(*wxYELLOW);
    SetTextColour(*wxYELLOW);
    SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Montserrat"));
    Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &MyListCtrl::OnListRightClicked, this);
}

void MyListCtrl::AddSource(void* source, int number)
{
    auto* camera = static_cast<MyCameraSource*>(source);
    if (!camera)
        return;
    wxMessageOutputDebug().Printf("AddItem -> NAME: %s", camera->m_strName);
    const long position = m_nAddedCount < GetItemCount() ? m_nAddedCount : GetItemCount();
    const long row = InsertItem(position, camera->m_strIPAddress);
    if (row >= 0) {
        SetItem(row, COLUMN_NAME, camera->m_strName);
        if (number >= 0)
            SetItem(row, COLUMN_CLASS_ID, wxString::Format("%d", number));
    }
    m_nAddedCount++;
}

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
    wxMenu* menu = CreateCameraMenu(MenuRow());
    PopupMenu(menu);
    delete menu;
}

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
    if (current.length() == 2) {
        classDigit = current.Left(1);
        idDigit = current.Mid(1, 1);
    }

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
        DeleteItem(row);
        QueueToParent(wxEVT_COMMAND_CAMERA_DELETE_SELECTED, (int)row, idDigit);
        return;
    }

    // The chosen digit is used alike in the column, the serial address and the
    // event, so that every code gives its own address.
    const wxString code =
        isClass ? wxString::Format("%X", id) + idDigit : classDigit + wxString::Format("%X", id - ID_MENU_ID_BASE);
    for (long i = 0; i < GetItemCount(); i++) {
        if (GetItemText(i, COLUMN_CLASS_ID) == code) {
            wxMessageBox(_("Same number exists."), _("Error"));
            return;
        }
    }
    SetItem(row, COLUMN_CLASS_ID, code);

    const wxString address = GetItemText(row, COLUMN_ADDRESS);
    if (address.Contains("/dev/")) {
        // The device path may hold colons itself: the camera's part follows the last.
        const wxString serialAddress = address.BeforeLast(':') + ":" + code;
        SetItem(row, COLUMN_ADDRESS, serialAddress);
        SetItem(row, COLUMN_NAME, serialAddress);
    }
    QueueToParent(wxEVT_COMMAND_CAMERA_NUM_SELECTED, (int)row, code);
}
