/*
 * Keeps a fixed array of camera control records, where a non-empty address marks a slot as taken.
 * Attach fills the first free slot and creates its transport, Find looks a record up by address,
 * and Reset deletes the transport and frees the slot. Attaching a new camera and resetting one
 * both raise the slot's generation, so a value noted before a slow read no longer matches
 * afterwards.
 */
#include "CameraRecords.h"

#include "MyVISCASerialPort.h"

CameraRecords::CameraRecords()
{
    for (MyCameraInfo& info : m_cameraInfos)
        InitCameraInfo(info);
}

CameraRecords::~CameraRecords()
{
    for (MyCameraInfo& info : m_cameraInfos) {
        delete info.m_pVISCA;
        info.m_pVISCA = nullptr;
    }
}

MyCameraInfo* CameraRecords::Find(const wxString& address)
{
    // Free records have an empty address, so an empty search would otherwise match one of them.
    if (address.empty())
        return nullptr;
    for (MyCameraInfo& info : m_cameraInfos) {
        if (info.m_strAddress == address)
            return &info;
    }
    return nullptr;
}

int CameraRecords::SlotOf(const MyCameraInfo* info) const
{
    for (int i = 0; i < SLOTS; i++) {
        if (&m_cameraInfos[i] == info)
            return i;
    }
    return -1;
}

MyCameraInfo* CameraRecords::Attach(const MyCameraSource& source, bool& existed)
{
    existed = false;
    // An address that is already attached returns its record as it stands: the transport and
    // descriptor of the new source are not applied.
    if (MyCameraInfo* info = Find(source.m_strIPAddress)) {
        existed = true;
        return info;
    }
    if (m_nCameraCount >= SLOTS)
        return nullptr;
    for (int i = 0; i < SLOTS; i++) {
        MyCameraInfo& info = m_cameraInfos[i];
        if (!info.m_strAddress.empty())
            continue;
        m_nCameraCount++;
        m_generation[i]++;
        info.m_nConnectionType = source.m_nConnectionType;
        info.m_strAddress = source.m_strIPAddress;
        info.m_transport = source.m_transport;
        if (source.m_nConnectionType == CONNECTION_SERIAL) {
            auto* port = new MyVISCASerialPort(source.m_nSerialFd);
            port->m_strAddress = source.m_strIPAddress;
            info.m_pVISCA = port;
        } else {
            info.m_pVISCA = new MyVISCAoverIP();
        }
        return &info;
    }
    return nullptr;
}

bool CameraRecords::Reset(const wxString& address)
{
    MyCameraInfo* info = Find(address);
    if (!info)
        return false;
    // Cannot be -1 here, because Find returned a pointer into the array.
    const int slot = SlotOf(info);
    m_generation[slot]++;
    info->m_strAddress.clear();
    info->m_nConnectionType = 0;
    info->m_transport = VISCATransport();
    delete info->m_pVISCA;
    info->m_pVISCA = nullptr;
    ResetCameraSettings(info->Settings());
    m_nCameraCount--;
    return true;
}
