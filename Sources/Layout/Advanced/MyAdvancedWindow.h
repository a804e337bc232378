// The advanced mode's window: up to four loaded cameras side by side with their
// settings. It replaces the main splitter while the advanced mode is on; its
// panels come with the advanced mode.
#pragma once

#include <wx/scrolwin.h>

class MyImagePanel;
class MyProperties;

class MyAdvancedWindow : public wxScrolledWindow {
public:
    MyAdvancedWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                     const wxString& name);

    // Switches the advanced mode on for COUNT loaded cameras of the grid's TILES.
    void On(int count, MyImagePanel** tiles, MyProperties* properties);
    // Switches it off and hides the window.
    void Off();

    bool IsOn() const { return m_bOn; }

private:
    bool m_bOn = false;
};
