#include "MyToolbar.h"

#include "MyIcons.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/tglbtn.h>

#include <dlfcn.h>

namespace {

// GTK draws a toggle button raised, with a shadowed label, whatever its
// border style: the toolbar's toggle is made flat like the other buttons
// (through the toolkit's own function, looked up in the running program).
void MakeFlat(wxWindow* button)
{
#ifdef __WXGTK__
    using SetRelief = void (*)(void* button, int relief);
    if (auto setRelief = reinterpret_cast<SetRelief>(dlsym(RTLD_DEFAULT, "gtk_button_set_relief")))
        setRelief(button->GetHandle(), 2 /* GTK_RELIEF_NONE */);
#endif
}

const wxColour kBackground(120, 120, 120);
const wxColour kLabel(245, 245, 245);
const wxColour kLabelDisabled(172, 172, 172);
// The drawings are 16 x 16, in (240, 240, 240); the other looks swap that colour.
const wxSize kImageSize(16, 16);
const char* const kInk = "#f0f0f0";
const char* const kHover = "#ffd84a";
const char* const kPressed = "#1e1e1e";
const char* const kDisabled = "#a6a6a6";

// A toolbar button (plain or toggle) with its images in every state and a
// label that dims with the image when the button is disabled.
template <class Base> class ToolButton : public Base {
public:
    ToolButton(wxWindow* parent, const wxString& label, const char* drawing)
        : Base(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxBU_EXACTFIT)
    {
        this->SetBackgroundColour(kBackground);
        this->SetBitmap(MyIcons::Bundle(drawing, kImageSize));
        this->SetBitmapCurrent(MyIcons::Bundle(drawing, kImageSize, {{kInk, kHover}}));
        this->SetBitmapPressed(MyIcons::Bundle(drawing, kImageSize, {{kInk, kPressed}}));
        this->SetBitmapDisabled(MyIcons::Bundle(drawing, kImageSize, {{kInk, kDisabled}}));
        this->SetBitmapPosition(wxLEFT);
        this->SetBitmapMargins(4, 0);
        // Colour and font after the images: the label is styled as it is shown.
        this->SetForegroundColour(kLabel);
        // One font for every label (the theme would make the toggle's bold).
        this->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    }

    bool Enable(bool enable = true) override
    {
        const bool changed = Base::Enable(enable);
        this->SetForegroundColour(enable ? kLabel : kLabelDisabled);
        return changed;
    }
};

} // namespace

MyToolbar::MyToolbar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style, "MyToolbar")
{
    SetBackgroundColour(kBackground);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);

    auto button = [&](const wxString& label, const char* drawing) {
        auto* b = new ToolButton<wxButton>(this, label, drawing);
        sizer->Add(b, 0, wxALL, 3);
        return b;
    };

    m_pRefresh = button(_("Refresh"), "refresh");
    sizer->Add(4, 0, 0, wxALL, 3);
    m_pSerialPort = button(_("Serial port"), "serial-port");
    sizer->Add(20, 0, 1, wxALL, 3);
    m_pWeb = button(_("Web"), "web");
    m_pHighQuality = new ToolButton<wxToggleButton>(this, _("High quality"), "high-quality");
    MakeFlat(m_pHighQuality);
    sizer->Add(m_pHighQuality, 0, wxALL, 3);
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
    wxPaintDC dc(this);
    event.Skip();
}

void MyToolbar::OnSize(wxSizeEvent& event)
{
    Layout();
    event.Skip();
}

wxWindow* MyToolbar::ButtonOf(ToolbarAction action) const
{
    // In the order of ToolbarAction.
    wxWindow* const buttons[TOOLBAR_ACTIONS] = {m_pRefresh, m_pSerialPort, m_pWeb, m_pHighQuality,
                                                m_pAddress, m_pLog,        m_pOSD, m_pAdvanced,
                                                m_pSimple,  m_pFull,       m_pInfo};
    const int i = static_cast<int>(action);
    return i >= 0 && i < TOOLBAR_ACTIONS ? buttons[i] : nullptr;
}
