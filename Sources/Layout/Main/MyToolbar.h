// The row of command buttons under the title bar, each an image with its
// label. The frame binds the buttons to its handlers and enables them by
// their rules (ToolbarRules); a disabled button looks so, image and label.
#pragma once

#include "ToolbarRules.h"

#include <wx/panel.h>

class wxButton;
class wxToggleButton;

class MyToolbar : public wxPanel {
public:
    MyToolbar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

    // The button of ACTION.
    wxWindow* ButtonOf(ToolbarAction action) const;

    virtual void OnPaint(wxPaintEvent& event);
    virtual void OnSize(wxSizeEvent& event);

    wxButton* m_pRefresh = nullptr;
    wxButton* m_pSerialPort = nullptr;
    wxButton* m_pWeb = nullptr;
    wxToggleButton* m_pHighQuality = nullptr;
    wxButton* m_pAddress = nullptr;
    wxButton* m_pLog = nullptr;
    wxButton* m_pOSD = nullptr;
    wxButton* m_pAdvanced = nullptr;
    wxButton* m_pSimple = nullptr;
    wxButton* m_pFull = nullptr;
    wxButton* m_pInfo = nullptr;
};
