#include "MyAdvancedWindow.h"

MyAdvancedWindow::MyAdvancedWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                   const wxString& name)
    : wxScrolledWindow(parent, id, pos, size, style, name)
{
    SetBackgroundColour(wxColour(36, 36, 36));
}

void MyAdvancedWindow::On(int count, MyImagePanel** tiles, MyProperties* properties)
{
    m_bOn = true;
    Show(true);
}

void MyAdvancedWindow::Off()
{
    m_bOn = false;
    Show(false);
}
