/*
 * Builds the row of command buttons and finds the button that belongs to an action. The
 * constructor creates them from left to right in one horizontal sizer, sets their tooltips and
 * fits the bar to them; OnSize lays them out again. No button's event is handled here: whoever
 * uses the bar binds to the buttons.
 */
#include "MyToolbar.h"

#include "MyToolButton.h"

#include <wx/dcclient.h>
#include <wx/sizer.h>

namespace {

const wxColour kBackground(120, 120, 120);

} // namespace

MyToolbar::MyToolbar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style, "MyToolbar")
{
    SetBackgroundColour(kBackground);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);

    // The button gets the bar's background because it clears itself with its own colour when it
    // paints.
    auto button = [&](const wxString& label, const char* drawing, bool toggle = false) {
        auto* b = new MyToolButton(this, label, drawing, toggle);
        b->SetBackgroundColour(kBackground);
        sizer->Add(b, 0, wxALL, 3);
        return b;
    };

    m_pRefresh = button(_("Refresh"), "refresh");
    // A fixed gap: 4 wide plus a border of 3 on both sides makes 10.
    sizer->Add(4, 0, 0, wxALL, 3);
    m_pSerialPort = button(_("Serial port"), "serial-port");
    // The one item with a proportion: it takes all spare width and so pushes the buttons from Web
    // onwards to the right end.
    sizer->Add(20, 0, 1, wxALL, 3);
    m_pWeb = button(_("Web"), "web");
    // The only toggle here, so it sends wxEVT_TOGGLEBUTTON and not wxEVT_BUTTON.
    m_pHighQuality = button(_("High quality"), "high-quality", true);
    m_pOSD = button(_("OSD"), "osd");
    sizer->Add(10, 0, 0, wxALL, 3);
    m_pAddress = button(_("Address"), "address");
    m_pLog = button(_("Log"), "log");
    m_pAdvanced = button(_("Advanced"), "advanced");
    m_pSimple = button(_("2x2"), "grid");
    m_pFull = button(_("Full"), "full");
    sizer->Add(10, 0, 0, wxALL, 3);
    m_pInfo = button(_("Info"), "info");
    sizer->Add(20, 0, 0, wxALL, 3);

    m_pRefresh->SetToolTip(_("Empty the camera list and look for cameras again"));
    m_pSerialPort->SetToolTip(_("Add the cameras of a serial line"));
    m_pWeb->SetToolTip(_("Open the selected camera's web page"));
    m_pHighQuality->SetToolTip(_("Receive the video of cameras checked from now on in high quality"));
    m_pOSD->SetToolTip(_("The selected camera's on-screen menu"));
    m_pAddress->SetToolTip(_("Show or hide the camera list"));
    m_pLog->SetToolTip(_("Show or hide the log"));
    m_pAdvanced->SetToolTip(_("Advanced mode: the loaded cameras side by side"));
    m_pSimple->SetToolTip(_("Back to the 2 x 2 grid"));
    m_pFull->SetToolTip(_("The selected camera in full view"));
    m_pInfo->SetToolTip(_("About this program"));

    SetSizer(sizer);
    SetSize(wxDLG_UNIT(this, wxSize(500, 22)));
    sizer->Fit(this);

    Bind(wxEVT_PAINT, &MyToolbar::OnPaint, this);
    Bind(wxEVT_SIZE, &MyToolbar::OnSize, this);
}

void MyToolbar::OnPaint(wxPaintEvent& event)
{
    // A paint handler must create a wxPaintDC even if it draws nothing, or Windows keeps asking
    // for the repaint.
    wxPaintDC dc(this);
    event.Skip();
}

void MyToolbar::OnSize(wxSizeEvent& event)
{
    Layout();
    event.Skip();
}

// The array follows the enum, not the row on the screen: OSD stands after High quality in the row
// but after Log here. A new action needs its button at the same position. Values outside the range
// give nullptr.
wxWindow* MyToolbar::ButtonOf(ToolbarAction action) const
{
    // In the order of ToolbarAction.
    wxWindow* const buttons[TOOLBAR_ACTIONS] = {m_pRefresh, m_pSerialPort, m_pWeb, m_pHighQuality,
                                                m_pAddress, m_pLog,        m_pOSD, m_pAdvanced,
                                                m_pSimple,  m_pFull,       m_pInfo};
    const int i = static_cast<int>(action);
    return i >= 0 && i < TOOLBAR_ACTIONS ? buttons[i] : nullptr;
}
