#include "MyToolbar.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/tglbtn.h>

MyToolbar::MyToolbar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style, "MyToolbar")
{
    const wxColour background(120, 120, 120);
    SetBackgroundColour(background);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);

    auto button = [&](const wxString& label) {
        auto* b = new wxButton(this, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxBU_EXACTFIT);
        b->SetBackgroundColour(background);
        sizer->Add(b, 0, wxALL, 3);
        return b;
    };

    m_pRefresh = button(_("Refresh"));
    sizer->Add(4, 0, 0, wxALL, 3);
    m_pSerialPort = button(_("Serial port"));
    sizer->Add(20, 0, 1, wxALL, 3);
    m_pWeb = button(_("Web"));
    m_pHighQuality = new wxToggleButton(this, wxID_ANY, _("High quality"), wxDefaultPosition, wxDefaultSize,
                                        wxBORDER_NONE | wxBU_EXACTFIT);
    m_pHighQuality->SetBackgroundColour(background);
    sizer->Add(m_pHighQuality, 0, wxALL, 3);
    m_pOSD = button(_("OSD"));
    sizer->Add(10, 0, 0, wxALL, 3);
    m_pAddress = button(_("Address"));
    m_pLog = button(_("Log"));
    m_pAdvanced = button(_("Advanced"));
    m_pSimple = button(_("2x2"));
    m_pFull = button(_("Full"));
    sizer->Add(10, 0, 0, wxALL, 3);
    m_pInfo = button(_("Info"));
    sizer->Add(20, 0, 0, wxALL, 3);

    SetSizer(sizer);
}
