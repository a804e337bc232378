// The row of command buttons under the title bar, each an image with its
// label (MyToolButton). The frame binds the buttons to its handlers and enables them by
// their rules (ToolbarRules); a disabled button looks so, image and label.
#pragma once

#include "MyToolButton.h"
#include "ToolbarRules.h"

#include <wx/panel.h>

class MyToolbar : public wxPanel {
public:
    MyToolbar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

    // The button of ACTION.
    wxWindow* ButtonOf(ToolbarAction action) const;

    virtual void OnPaint(wxPaintEvent& event);
    virtual void OnSize(wxSizeEvent& event);

    MyToolButton* m_pRefresh = nullptr;
    MyToolButton* m_pSerialPort = nullptr;
    MyToolButton* m_pWeb = nullptr;
    MyToolButton* m_pHighQuality = nullptr;
    MyToolButton* m_pAddress = nullptr;
    MyToolButton* m_pLog = nullptr;
    MyToolButton* m_pOSD = nullptr;
    MyToolButton* m_pAdvanced = nullptr;
    MyToolButton* m_pSimple = nullptr;
    MyToolButton* m_pFull = nullptr;
    MyToolButton* m_pInfo = nullptr;
};
