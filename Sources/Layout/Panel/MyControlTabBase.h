// Base of the four control pages of the properties panel (Basic, Picture,
// Advanced, Color): a scrolling page that shows a camera's settings and keeps
// the values it last read as the snapshot to revert to.
#pragma once

#include "MyCameraInfo.h"

#include <wx/scrolwin.h>

class MyProperties;

class MyControlTabBase : public wxScrolledWindow {
public:
    MyControlTabBase(wxWindow* parent, MyProperties* properties, wxWindowID id, const wxPoint& pos, const wxSize& size,
                     long style, const wxString& name);

    // Fills the page's controls from INFO (the panel's record of the camera).
    virtual void UpdateCameraInfoUI(MyCameraInfo* info, bool enable);

    // The values last read from the camera (REVERT goes back to them).
    MyCameraInfo m_savedInfo;

protected:
    MyProperties* m_pProperties;
};

// The pages until they have their rows.
class MyTabBasic : public MyControlTabBase {
public:
    MyTabBasic(wxWindow* parent, MyProperties* properties, wxWindowID id, const wxPoint& pos, const wxSize& size,
               long style);
};

class MyTabPreset : public MyControlTabBase {
public:
    MyTabPreset(wxWindow* parent, MyProperties* properties, bool show, int flags, wxWindowID id, const wxPoint& pos,
                const wxSize& size, long style);
};

class MyTabAdvanced : public MyControlTabBase {
public:
    MyTabAdvanced(wxWindow* parent, MyProperties* properties, bool show, int flags, wxWindowID id, const wxPoint& pos,
                  const wxSize& size, long style);
};

class MyTabColor : public MyControlTabBase {
public:
    MyTabColor(wxWindow* parent, MyProperties* properties, bool show, int flags, wxWindowID id, const wxPoint& pos,
               const wxSize& size, long style);
};
