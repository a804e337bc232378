// The main frame's camera table and the handlers of the camera list: adding
// found cameras, the source information, checking, unchecking, renumbering and
// deleting.
#include "Layout/Main/MyLayout2.h"

#include "AppLog.h"
#include "Layout/Main/MyListCtrl.h"
#include "Layout/Main/MyToolbar.h"
#include "Layout/Video/MySimpleWindow.h"

#include <wx/button.h>
#include <wx/log.h>
#include <wx/tglbtn.h>

int MyLayout2::AddSourceItem(MyCameraSource* source, int cameraNumber)
{
    if (!source)
        return -1;
    if (m_nCameraSourceCount >= MAX_CAMERA_SOURCES) {
        SendLogMessage("Too many Camera sources.");
        return -1;
    }
    for (int i = 0; i < m_nCameraSourceCount; i++) {
        if (m_pCameraSources[i].m_strIPAddress == source->m_strIPAddress) {
            SendLogMessage(wxString::Format("Same camera source exists: %s", source->m_strIPAddress));
            return -3;
        }
    }
    SendLogMessage(wxString::Format("Found: %s IP address: %s", source->m_strName, source->m_strIPAddress));
    MyCameraSource& entry = m_pCameraSources[m_nCameraSourceCount];
    entry = *source;
    m_nCameraSourceCount++;
    m_pCameraList->AddSource(&entry, cameraNumber);
    m_pSelectedSource = &entry;
    return m_nCameraSourceCount;
}

void MyLayout2::UpdateSourceInfo(MyCameraSource* source)
{
    if (!source)
        return;
    m_pSourceInfoList->DeleteAllItems();
    const wxString rows[][2] = {
        {_("Name"), source->m_strName},
        {_("URL"), source->m_strURL},
        {_("Video width"), wxString::Format("%d", source->m_nVideoWidth)},
        {_("Video height"), wxString::Format("%d", source->m_nVideoHeight)},
        {_("Audio channel"), wxString::Format("%d", source->m_nAudioChannels)},
        {_("Audio bits_per_sample"), wxString::Format("%d", source->m_nAudioBitsPerSample)},
        {_("Audio sample rate"), wxString::Format("%d", source->m_nAudioSampleRate)},
    };
    long row = 0;
    for (const auto& r : rows) {
        m_pSourceInfoList->InsertItem(row, r[0]);
        m_pSourceInfoList->SetItem(row, 1, r[1]);
        row++;
    }
}

void MyLayout2::OnCheckedCameras(wxListEvent& event)
{
    const long row = event.GetIndex();
    if (row < 0 || row >= m_nCameraSourceCount)
        return;
    MyCameraSource& entry = m_pCameraSources[row];
    entry.m_bHighBandwidth = m_bHighQuality;
    // A serial camera shares the frame's descriptor of its line (0 while the line is not open).
    entry.m_nSerialFd = entry.m_nConnectionType == CONNECTION_SERIAL ? m_nSerialFd : 0;
    if (!m_pSimpleWindow->AddCameraSource(&entry)) {
        // Refused: take the mark back without treating it as an unload.
        m_bUncheckingRefused = true;
        m_pCameraList->CheckItem(row, false);
        m_bUncheckingRefused = false;
        m_pCameraList->Update();
    }
    m_pToolbar->m_pAdvanced->Enable(true);
    Update();
}

void MyLayout2::OnUnCheckedCameras(wxListEvent& event)
{
    const long row = event.GetIndex();
    if (m_bUncheckingRefused || row < 0 || row >= m_nCameraSourceCount)
        return;
    if (m_nViewMode == VIEW_FULL) {
        m_pSimpleWindow->ShowSelectedImagePanelFull(m_pSelectedSource ? m_pSelectedSource->m_strIPAddress : wxString());
        m_nViewMode = VIEW_SIMPLE;
    }
    MyCameraSource& entry = m_pCameraSources[row];
    m_pSimpleWindow->Stop(entry.m_strIPAddress);
    if (m_pSimpleWindow->GetLoadedCameraSourceCount() == 0) {
        m_pToolbar->m_pWeb->Enable(false);
        m_pToolbar->m_pOSD->Enable(false);
        m_pToolbar->m_pAdvanced->Enable(false);
        m_pToolbar->m_pSimple->Enable(false);
        m_pToolbar->m_pFull->Enable(false);
    }
    if (entry.m_nConnectionType == CONNECTION_SERIAL)
        CloseSerialPort();
    Update();
    event.Skip();
}

void MyLayout2::OnActivatedListItem(wxListEvent& event)
{
    event.Skip();
}

void MyLayout2::OnSelected(wxListEvent& event)
{
    const long row = event.GetIndex();
    if (row >= 0 && row < m_nCameraSourceCount)
        UpdateSourceInfo(&m_pCameraSources[row]);
    event.Skip();
}

void MyLayout2::OnCameraNumSelected(wxCommandEvent& event)
{
    const int row = event.GetInt();
    if (row < 0 || row >= m_nCameraSourceCount || row >= m_pCameraList->GetItemCount())
        return;
    m_pCameraSources[row].m_strIPAddress = m_pCameraList->GetItemText(row, MyListCtrl::COLUMN_ADDRESS);
}

void MyLayout2::OnCameraDeleteSelected(wxCommandEvent& event)
{
    const int row = event.GetInt();
    if (row < 0 || row >= m_nCameraSourceCount)
        return;
    MyCameraSource* deleted = &m_pCameraSources[row];
    for (int i = row; i < m_nCameraSourceCount - 1; i++)
        m_pCameraSources[i] = m_pCameraSources[i + 1];
    MyCameraSource& last = m_pCameraSources[m_nCameraSourceCount - 1];
    last = MyCameraSource();
    last.m_nSerialFd = 0;
    m_nCameraSourceCount--;

    // The selected camera stays selected where it moved to; a deleted one is no longer selected.
    if (m_pSelectedSource == deleted)
        m_pSelectedSource = nullptr;
    else if (m_pSelectedSource > deleted && m_pSelectedSource <= &m_pCameraSources[m_nCameraSourceCount])
        m_pSelectedSource--;
}
