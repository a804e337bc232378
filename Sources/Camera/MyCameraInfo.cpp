/*
 * Copies camera sources and puts settings and control records into their starting state;
 * InitCameraInfo relies on ResetCameraSettings for the settings block.
 */
#include "MyCameraInfo.h"

MyCameraSource& MyCameraSource::operator=(const MyCameraSource& other)
{
    if (this == &other)
        return *this;
    int fd = m_nSerialFd;
    // Copied one by one: a member added to the class must be added here too, or assignment
    // silently skips it.
    m_bHighBandwidth = other.m_bHighBandwidth;
    m_nConnectionType = other.m_nConnectionType;
    m_nCameraNumber = other.m_nCameraNumber;
    m_strName = other.m_strName;
    m_strIPAddress = other.m_strIPAddress;
    m_strURL = other.m_strURL;
    m_transport = other.m_transport;
    m_nVideoWidth = other.m_nVideoWidth;
    m_nVideoHeight = other.m_nVideoHeight;
    m_nAudioChannels = other.m_nAudioChannels;
    m_nAudioSampleRate = other.m_nAudioSampleRate;
    m_nAudioBitsPerSample = other.m_nAudioBitsPerSample;
    m_nSerialFd = fd;
    return *this;
}

void ResetCameraSettings(MyCameraSettings& settings)
{
    // Zeroes the whole block, both colour arrays included, so the default speeds must be set
    // afterwards.
    settings = MyCameraSettings();
    settings.m_nPTSpeed = 9;
    settings.m_nFocusSpeed = 4;
    settings.m_nZoomSpeed = 4;
}

void InitCameraInfo(MyCameraInfo& info)
{
    info.m_nConnectionType = 0;
    info.m_strAddress.clear();
    info.m_transport = VISCATransport();
    info.m_pVISCA = nullptr;
    ResetCameraSettings(info.Settings());
}
