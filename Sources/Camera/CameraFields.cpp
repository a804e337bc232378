#include "CameraFields.h"

#include <cstring>

namespace {
const CameraField kFields[] = {
    {"m_bLoaded", nullptr, &MyCameraSettings::m_bLoaded, nullptr, 0},
    {"m_nPanPos", &MyCameraSettings::m_nPanPos, nullptr, nullptr, 0},
    {"m_nTiltPos", &MyCameraSettings::m_nTiltPos, nullptr, nullptr, 0},
    {"m_nZoomPos", &MyCameraSettings::m_nZoomPos, nullptr, nullptr, 0},
    {"m_nFocusPos", &MyCameraSettings::m_nFocusPos, nullptr, nullptr, 0},
    {"m_nFocusMode", &MyCameraSettings::m_nFocusMode, nullptr, nullptr, 0},
    {"m_nFocusSpeed", &MyCameraSettings::m_nFocusSpeed, nullptr, nullptr, 0},
    {"m_nNearLimit", &MyCameraSettings::m_nNearLimit, nullptr, nullptr, 0},
    {"m_bDZoom", nullptr, &MyCameraSettings::m_bDZoom, nullptr, 0},
    {"m_nZoomSpeed", &MyCameraSettings::m_nZoomSpeed, nullptr, nullptr, 0},
    {"m_nWBMode", &MyCameraSettings::m_nWBMode, nullptr, nullptr, 0},
    {"m_nRedGain", &MyCameraSettings::m_nRedGain, nullptr, nullptr, 0},
    {"m_nBlueGain", &MyCameraSettings::m_nBlueGain, nullptr, nullptr, 0},
    {"m_nExposureMode", &MyCameraSettings::m_nExposureMode, nullptr, nullptr, 0},
    {"m_nGainLimit", &MyCameraSettings::m_nGainLimit, nullptr, nullptr, 0},
    {"m_nExpComp", &MyCameraSettings::m_nExpComp, nullptr, nullptr, 0},
    {"m_nShutter", &MyCameraSettings::m_nShutter, nullptr, nullptr, 0},
    {"m_nIris", &MyCameraSettings::m_nIris, nullptr, nullptr, 0},
    {"m_nGain", &MyCameraSettings::m_nGain, nullptr, nullptr, 0},
    {"m_nBright", &MyCameraSettings::m_nBright, nullptr, nullptr, 0},
    {"m_bSlowShutter", nullptr, &MyCameraSettings::m_bSlowShutter, nullptr, 0},
    {"m_bBLC", nullptr, &MyCameraSettings::m_bBLC, nullptr, 0},
    {"m_bWDR", nullptr, &MyCameraSettings::m_bWDR, nullptr, 0},
    {"m_bHRMode", nullptr, &MyCameraSettings::m_bHRMode, nullptr, 0},
    {"m_nStabilizer", &MyCameraSettings::m_nStabilizer, nullptr, nullptr, 0},
    {"m_nDayNight", &MyCameraSettings::m_nDayNight, nullptr, nullptr, 0},
    {"m_bDayNightAuto", nullptr, &MyCameraSettings::m_bDayNightAuto, nullptr, 0},
    {"m_nDayNightThreshold", &MyCameraSettings::m_nDayNightThreshold, nullptr, nullptr, 0},
    {"m_bImageFlip", nullptr, &MyCameraSettings::m_bImageFlip, nullptr, 0},
    {"m_nDefog", &MyCameraSettings::m_nDefog, nullptr, nullptr, 0},
    {"m_nPictureEffect", &MyCameraSettings::m_nPictureEffect, nullptr, nullptr, 0},
    {"m_bHighSensitivity", nullptr, &MyCameraSettings::m_bHighSensitivity, nullptr, 0},
    {"m_nNR", &MyCameraSettings::m_nNR, nullptr, nullptr, 0},
    {"m_nGammaMode", &MyCameraSettings::m_nGammaMode, nullptr, nullptr, 0},
    {"m_nAperture", &MyCameraSettings::m_nAperture, nullptr, nullptr, 0},
    {"m_bFreezeInPreset", nullptr, &MyCameraSettings::m_bFreezeInPreset, nullptr, 0},
    {"m_bActionLock", nullptr, &MyCameraSettings::m_bActionLock, nullptr, 0},
    {"m_nPowerUpAction", &MyCameraSettings::m_nPowerUpAction, nullptr, nullptr, 0},
    {"m_bSmartFlip", nullptr, &MyCameraSettings::m_bSmartFlip, nullptr, 0},
    {"m_nPTDirection", &MyCameraSettings::m_nPTDirection, nullptr, nullptr, 0},
    {"m_nPresetSpeed", &MyCameraSettings::m_nPresetSpeed, nullptr, nullptr, 0},
    {"m_nPTMaxSpeed", &MyCameraSettings::m_nPTMaxSpeed, nullptr, nullptr, 0},
    {"m_nPTSpeed", &MyCameraSettings::m_nPTSpeed, nullptr, nullptr, 0},
    {"m_bPTWithZoom", nullptr, &MyCameraSettings::m_bPTWithZoom, nullptr, 0},
    {"m_nAcceleration", &MyCameraSettings::m_nAcceleration, nullptr, nullptr, 0},
    {"m_nColorGain[0]", nullptr, nullptr, &MyCameraSettings::m_nColorGain, 0},
    {"m_nColorGain[1]", nullptr, nullptr, &MyCameraSettings::m_nColorGain, 1},
    {"m_nColorGain[2]", nullptr, nullptr, &MyCameraSettings::m_nColorGain, 2},
    {"m_nColorGain[3]", nullptr, nullptr, &MyCameraSettings::m_nColorGain, 3},
    {"m_nColorGain[4]", nullptr, nullptr, &MyCameraSettings::m_nColorGain, 4},
    {"m_nColorGain[5]", nullptr, nullptr, &MyCameraSettings::m_nColorGain, 5},
    {"m_nColorGain[6]", nullptr, nullptr, &MyCameraSettings::m_nColorGain, 6},
    {"m_nColorHue[0]", nullptr, nullptr, &MyCameraSettings::m_nColorHue, 0},
    {"m_nColorHue[1]", nullptr, nullptr, &MyCameraSettings::m_nColorHue, 1},
    {"m_nColorHue[2]", nullptr, nullptr, &MyCameraSettings::m_nColorHue, 2},
    {"m_nColorHue[3]", nullptr, nullptr, &MyCameraSettings::m_nColorHue, 3},
    {"m_nColorHue[4]", nullptr, nullptr, &MyCameraSettings::m_nColorHue, 4},
    {"m_nColorHue[5]", nullptr, nullptr, &MyCameraSettings::m_nColorHue, 5},
    {"m_nColorHue[6]", nullptr, nullptr, &MyCameraSettings::m_nColorHue, 6},
    {"m_nChromaSuppress", &MyCameraSettings::m_nChromaSuppress, nullptr, nullptr, 0},
    {"m_nGammaOffset", &MyCameraSettings::m_nGammaOffset, nullptr, nullptr, 0},
    {"m_nAudioInput", &MyCameraSettings::m_nAudioInput, nullptr, nullptr, 0},
    {"m_nAudioLineVol", &MyCameraSettings::m_nAudioLineVol, nullptr, nullptr, 0},
    {"m_nAudioMicVol", &MyCameraSettings::m_nAudioMicVol, nullptr, nullptr, 0},
    {"m_nTally", &MyCameraSettings::m_nTally, nullptr, nullptr, 0},
    {"m_nDisplay", &MyCameraSettings::m_nDisplay, nullptr, nullptr, 0},
};
constexpr int kFieldCount = sizeof(kFields) / sizeof(kFields[0]);
} // namespace

int CameraField::Get(const MyCameraSettings& s) const
{
    if (intMember)
        return s.*intMember;
    if (boolMember)
        return (s.*boolMember) ? 1 : 0;
    return (s.*arrayMember)[index];
}

void CameraField::Set(MyCameraSettings& s, int value) const
{
    if (intMember)
        s.*intMember = value;
    else if (boolMember)
        s.*boolMember = value != 0;
    else
        (s.*arrayMember)[index] = value;
}

const CameraField* CameraFields(int* count)
{
    if (count)
        *count = kFieldCount;
    return kFields;
}

const CameraField* FindCameraField(const char* name)
{
    if (!name)
        return nullptr;
    for (const CameraField& f : kFields)
        if (std::strcmp(f.name, name) == 0)
            return &f;
    return nullptr;
}
