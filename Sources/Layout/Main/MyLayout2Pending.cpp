// Members of the main frame that belong to the camera list, the serial
// connection, the info dialog and the camera's web page. Each of those features
// replaces its own section here; until then the commands do nothing.
#include "Layout/Main/MyLayout2.h"

#include "Layout/Main/MyListCtrl.h"

// --- Camera list ------------------------------------------------------------

int MyLayout2::AddSourceItem(MyCameraSource* source, int cameraNumber)
{
    if (!source)
        return -1;
    for (int i = 0; i < m_nCameraSourceCount; i++) {
        if (m_pCameraSources[i].m_strIPAddress == source->m_strIPAddress)
            return -3;
    }
    if (m_nCameraSourceCount >= MAX_CAMERA_SOURCES)
        return -1;
    m_pCameraSources[m_nCameraSourceCount] = *source;
    m_pSelectedSource = &m_pCameraSources[m_nCameraSourceCount];
    const long row = m_pCameraList->InsertItem(m_nCameraSourceCount, source->m_strIPAddress);
    m_pCameraList->SetItem(row, 1, source->m_strName);
    return ++m_nCameraSourceCount;
}

void MyLayout2::UpdateSourceInfo(MyCameraSource* source) {}

void MyLayout2::OnCheckedCameras(wxListEvent& event)
{
    event.Skip();
}

void MyLayout2::OnUnCheckedCameras(wxListEvent& event)
{
    event.Skip();
}

void MyLayout2::OnActivatedListItem(wxListEvent& event)
{
    event.Skip();
}

void MyLayout2::OnSelected(wxListEvent& event)
{
    event.Skip();
}

void MyLayout2::OnCameraNumSelected(wxCommandEvent& event) {}

void MyLayout2::OnCameraDeleteSelected(wxCommandEvent& event) {}

// --- Serial connection ------------------------------------------------------

void MyLayout2::OnSerialPort(wxCommandEvent& event) {}

// --- Info dialog, web page, on-screen menu ----------------------------------

void MyLayout2::OnWebOpen(wxCommandEvent& event) {}

void MyLayout2::OnOSD(wxCommandEvent& event) {}

void MyLayout2::OnInfo(wxCommandEvent& event) {}
