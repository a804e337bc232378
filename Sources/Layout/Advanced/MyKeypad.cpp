#include "MyKeypad.h"

MyKeypad::MyKeypad(wxWindow* parent, const wxSize& size) : KeypadPanel(parent, Look::Column, size) {}

void MyKeypad::SetCameraInfo(MyCameraInfo* info)
{
    m_pCameraInfo = info;
    m_strCameraAddress = info ? info->m_strAddress : wxString();
}

void MyKeypad::SetSession(CameraSession* session)
{
    KeypadPanel::SetSession(session, [this] { return m_pCameraInfo ? m_strCameraAddress : wxString(); });
}
