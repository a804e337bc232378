#include "MyControlTabBase.h"

MyControlTabBase::MyControlTabBase(wxWindow* parent, MyProperties* properties, wxWindowID id, const wxPoint& pos,
                                   const wxSize& size, long style, const wxString& name)
    : wxScrolledWindow(parent, id, pos, size, style, name), m_pProperties(properties)
{
    InitCameraInfo(m_savedInfo);
    SetBackgroundColour(wxColour(36, 36, 36));
}

void MyControlTabBase::UpdateCameraInfoUI(MyCameraInfo* info, bool enable)
{
    Enable(enable);
}

MyTabBasic::MyTabBasic(wxWindow* parent, MyProperties* properties, wxWindowID id, const wxPoint& pos,
                       const wxSize& size, long style)
    : MyControlTabBase(parent, properties, id, pos, size, style, "MyTabBasic")
{
}

MyTabPreset::MyTabPreset(wxWindow* parent, MyProperties* properties, bool show, int flags, wxWindowID id,
                         const wxPoint& pos, const wxSize& size, long style)
    : MyControlTabBase(parent, properties, id, pos, size, style, "MyTabPreset")
{
}

MyTabAdvanced::MyTabAdvanced(wxWindow* parent, MyProperties* properties, bool show, int flags, wxWindowID id,
                             const wxPoint& pos, const wxSize& size, long style)
    : MyControlTabBase(parent, properties, id, pos, size, style, "MyTabAdvanced")
{
}

MyTabColor::MyTabColor(wxWindow* parent, MyProperties* properties, bool show, int flags, wxWindowID id,
                       const wxPoint& pos, const wxSize& size, long style)
    : MyControlTabBase(parent, properties, id, pos, size, style, "MyTabColor")
{
}
