#include "MySimpleWindow.h"

#include "AppLog.h"
#include "MyCameraInfo.h"

#include <algorithm>

MySimpleWindow::MySimpleWindow(MyLayout2* frame, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                               const wxSize& size, long style, const wxString& name)
    : wxScrolledWindow(parent, id, pos, size, style, name), m_pFrame(frame)
{
    SetBackgroundColour(wxColour(120, 120, 120));
    SetMinSize(wxSize(640, 480));
    m_pFullPanel = new wxWindow(this, wxID_ANY);
    m_pFullPanel->Hide();
}

MySimpleWindow::~MySimpleWindow()
{
    Stop();
}

bool MySimpleWindow::AddCameraSource(MyCameraSource* source)
{
    if (!source)
        return false;
    if ((int)m_loaded.size() >= MAX_TILES) {
        SendLogMessage("No more space for a camera.");
        return false;
    }
    m_loaded.push_back(source->m_strIPAddress);
    return true;
}

bool MySimpleWindow::UpdateCameraProperties(MyCameraSource* source)
{
    return source && std::find(m_loaded.begin(), m_loaded.end(), source->m_strIPAddress) != m_loaded.end();
}

int MySimpleWindow::ShowSelectedImagePanelFull(wxString address)
{
    if (m_bFullView) {
        m_bFullView = false;
        m_pFullPanel->Hide();
        return 0;
    }
    if (std::find(m_loaded.begin(), m_loaded.end(), address) == m_loaded.end())
        return 1;
    m_bFullView = true;
    m_pFullPanel->Show();
    return 1;
}

void MySimpleWindow::Stop()
{
    m_loaded.clear();
}

bool MySimpleWindow::Stop(wxString address)
{
    auto it = std::find(m_loaded.begin(), m_loaded.end(), address);
    if (it == m_loaded.end()) {
        SendLogMessage("No found the camera source.");
        return false;
    }
    m_loaded.erase(it);
    return true;
}
