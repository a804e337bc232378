// Toolbar commands of the main frame that need little state: the info
// dialog, the camera's web page and its on-screen menu. The serial connection
// is in MyLayout2Serial.cpp.
#include "MyInfoDialog.h"
#include "MyLayout2.h"
#include "MyProperties.h"
#include "MySimpleWindow.h"
#include "WebPage.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>

// --- Info dialog, web page, on-screen menu ----------------------------------

void MyLayout2::OnWebOpen(wxCommandEvent& event)
{
    const MyCameraSource* camera = GetSelectedSource();
    wxString url;
    // Only an IP address or a host name goes to the browser, nothing else of the text.
    if (!camera || !CameraWebPageURL(camera->m_strIPAddress, camera->m_nConnectionType != CONNECTION_IP, url) ||
        !m_openBrowser(url))
        wxMessageBox(_("Failed to execute a web browswer."), _("Message"));
}

void MyLayout2::OnOSD(wxCommandEvent& event)
{
    MyProperties* panel = m_pSimpleWindow->GetProperties();
    if (!panel)
        return;
    if (!panel->IsControlEnabled() || !panel->GetCurrentInfo()) {
        wxMessageBox(_("Select a camera."), _("Notice"), wxOK);
        return;
    }
    // Opens or closes the camera's menu; the keypad follows once the camera has.
    panel->GetKeypad().ToggleCameraMenu();
}

void MyLayout2::OnInfo(wxCommandEvent& event)
{
    MyInfoDialog dialog(this, 1, -1, _("Info"), wxDefaultPosition, wxSize(300, 300), wxDEFAULT_DIALOG_STYLE);
    dialog.ShowModal();
}
