#include "MyTitlebar.h"

#include "MyEvents.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

MyTitlebar::MyTitlebar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style, "MyToolbar"), m_pFrame(parent)
{
    SetBackgroundColour(wxColour(15, 15, 15));
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);

    auto* title = new wxStaticText(this, wxID_ANY, _("TAVLIN Manager"));
    title->SetForegroundColour(wxColour(190, 190, 190));
    title->SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Arial New"));
    sizer->Add(title, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    sizer->Add(0, 0, 1, wxALL, 2);

    const wxSize buttonSize(28, 24);
    m_pMinimize = new wxButton(this, wxID_ANY, "_", wxDefaultPosition, buttonSize, wxBORDER_NONE);
    m_pMaximize = new wxButton(this, wxID_ANY, "[ ]", wxDefaultPosition, buttonSize, wxBORDER_NONE);
    m_pClose = new wxButton(this, wxID_ANY, "X", wxDefaultPosition, buttonSize, wxBORDER_NONE);
    sizer->Add(m_pMinimize, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    sizer->Add(2, 0, 0, wxALL, 0);
    sizer->Add(m_pMaximize, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    sizer->Add(2, 0, 0, wxALL, 0);
    sizer->Add(m_pClose, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    sizer->Add(4, 0, 0, wxALL, 0);
    SetSizer(sizer);

    m_pMinimize->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { QueueToFrame(wxEVT_COMMAND_MY_MINIMIZE); });
    m_pMaximize->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { QueueToFrame(wxEVT_COMMAND_MY_MAXIMIZE); });
    m_pClose->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { QueueToFrame(wxEVT_COMMAND_MY_CLOSE); });
}

void MyTitlebar::QueueToFrame(wxEventType type)
{
    m_pFrame->GetEventHandler()->QueueEvent(new wxCommandEvent(type, 0));
}
