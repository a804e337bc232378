#include "Layout/Main/MyListCtrl.h"

#include "MyEvents.h"

const wxEventType wxEVT_COMMAND_CAMERA_NUM_SELECTED = wxNewEventType();
const wxEventType wxEVT_COMMAND_CAMERA_DELETE_SELECTED = wxNewEventType();

MyListCtrl::MyListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxListCtrl(parent, id, pos, size, style)
{
}
