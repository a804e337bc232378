// The report lists of the main frame's left side: the camera list and the
// source-information list. Their rows, check boxes and menus come with the
// camera list; for now this is a plain report list.
#pragma once

#include <wx/listctrl.h>

class MyListCtrl : public wxListCtrl {
public:
    MyListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
};
