// The two records that carry everything the station knows about a camera.
#pragma once

#include "MyVISCA.h"
#include "VISCATransport.h"

#include <wx/string.h>

// Where a camera is and how it is reached.
class MyCameraSource {
public:
    MyCameraSource() = default;
    MyCameraSource(const MyCameraSource& other) = default;
    // Copies every member except m_nSerialFd, which keeps this record's value.
    MyCameraSource& operator=(const MyCameraSource& other);
    virtual ~MyCameraSource() = default;

    bool m_bHighBandwidth = false;
    int m_nConnectionType = CONNECTION_IP;
    int m_nCameraNumber = 1;
    wxString m_strName;
    wxString m_strIPAddress;
    wxString m_strURL;
    // IP cameras: how the camera takes VISCA (VISCA over IP on 52381 unless
    // the operator chose otherwise).
    VISCATransport m_transport;
    int m_nSerialFd = 0;
    int m_nVideoWidth = 0;
    int m_nVideoHeight = 0;
    int m_nAudioChannels = 0;
    int m_nAudioSampleRate = 0;
    int m_nAudioBitsPerSample = 0;
};

// The settings of a camera, copied as one unit between the panel and the pages.
struct MyCameraSettings {
    bool m_bLoaded;
    int m_nPanPos;
    int m_nTiltPos;
    int m_nZoomPos;
    int m_nFocusPos;
    int m_nFocusMode;
    int m_nFocusSpeed;
    int m_nNearLimit;
    bool m_bDZoom;
    int m_nZoomSpeed;
    int m_nWBMode;
    int m_nRedGain;
    int m_nBlueGain;
    int m_nExposureMode;
    int m_nGainLimit;
    int m_nExpComp;
    int m_nShutter;
    int m_nIris;
    int m_nGain;
    int m_nBright;
    bool m_bSlowShutter;
    bool m_bBLC;
    bool m_bWDR;
    bool m_bHRMode;
    int m_nStabilizer;
    int m_nDayNight;
    bool m_bDayNightAuto;
    int m_nDayNightThreshold;
    bool m_bImageFlip;
    int m_nDefog;
    int m_nPictureEffect;
    bool m_bHighSensitivity;
    int m_nNR;
    int m_nGammaMode;
    int m_nAperture;
    bool m_bFreezeInPreset;
    bool m_bActionLock;
    int m_nPowerUpAction;
    bool m_bSmartFlip;
    int m_nPTDirection;
    int m_nPresetSpeed;
    int m_nPTMaxSpeed;
    int m_nPTSpeed;
    bool m_bPTWithZoom;
    int m_nAcceleration;
    int m_nColorGain[7];
    int m_nColorHue[7];
    int m_nChromaSuppress;
    int m_nGammaOffset;
    int m_nAudioInput;
    int m_nAudioLineVol;
    int m_nAudioMicVol;
    int m_nTally;
    int m_nDisplay;
};

// A camera's control state. The settings block is a base so that it can be
// copied and cleared as one unit.
struct MyCameraInfo : MyCameraSettings {
    int m_nConnectionType = 0;
    wxString m_strAddress;
    // IP cameras: how the camera takes VISCA, from its source.
    VISCATransport m_transport;

    wxString m_strModel;
    wxString m_strROMVersion;
    wxString m_strLensModel;
    MyVISCA* m_pVISCA = nullptr;
    bool m_bExtColor = false;
    bool m_bHasTally = false;

    MyCameraInfo() : MyCameraSettings() {}

    MyCameraSettings& Settings() { return *this; }
    const MyCameraSettings& Settings() const { return *this; }
};

// Clears the settings block and sets the panel's default drive speeds.
void ResetCameraSettings(MyCameraSettings& settings);

// Initialises a record as the properties panel does: free, no transport, the
// settings block cleared, pan/tilt speed 9, zoom and focus speed 4. Does not
// delete a transport; the owner does that first.
void InitCameraInfo(MyCameraInfo& info);
