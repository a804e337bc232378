/*
 * Gives each listed setting a name and a typed pointer to its member, so that other code can read,
 * write or compare settings one at a time as plain ints. A constant table holds one entry per int
 * member, bool member or array element, with exactly one of the three member pointers set; Get and
 * Set test which one it is. Callers walk the table or look an entry up by name, then apply it to
 * whichever settings object they hold. Entries are never changed or freed, so a pointer to one
 * stays valid.
 */
#include "CameraFields.h"

#include <cstring>

namespace {
// Each member once: its name is the member's own spelling.
// clang-format off
#define INT_FIELD(m) {#m, &MyCameraSettings::m, nullptr, nullptr, 0}
#define BOOL_FIELD(m) {#m, nullptr, &MyCameraSettings::m, nullptr, 0}
// Adjacent literals join, so ARRAY_FIELD(m_nColorGain, 3) is named "m_nColorGain[3]"; the index is
// part of the name to look up.
#define ARRAY_FIELD(m, i) {#m "[" #i "]", nullptr, nullptr, &MyCameraSettings::m, i}
// clang-format on

const CameraField kFields[] = {
    BOOL_FIELD(m_bLoaded),
    INT_FIELD(m_nPanPos),
    INT_FIELD(m_nTiltPos),
    INT_FIELD(m_nZoomPos),
    INT_FIELD(m_nFocusPos),
    INT_FIELD(m_nFocusMode),
    INT_FIELD(m_nFocusSpeed),
    INT_FIELD(m_nNearLimit),
    BOOL_FIELD(m_bDZoom),
    INT_FIELD(m_nZoomSpeed),
    INT_FIELD(m_nWBMode),
    INT_FIELD(m_nRedGain),
    INT_FIELD(m_nBlueGain),
    INT_FIELD(m_nExposureMode),
    INT_FIELD(m_nGainLimit),
    INT_FIELD(m_nExpComp),
    INT_FIELD(m_nShutter),
    INT_FIELD(m_nIris),
    INT_FIELD(m_nGain),
    INT_FIELD(m_nBright),
    BOOL_FIELD(m_bSlowShutter),
    BOOL_FIELD(m_bBLC),
    BOOL_FIELD(m_bWDR),
    BOOL_FIELD(m_bHRMode),
    INT_FIELD(m_nStabilizer),
    INT_FIELD(m_nDayNight),
    BOOL_FIELD(m_bDayNightAuto),
    INT_FIELD(m_nDayNightThreshold),
    BOOL_FIELD(m_bImageFlip),
    INT_FIELD(m_nDefog),
    INT_FIELD(m_nPictureEffect),
    BOOL_FIELD(m_bHighSensitivity),
    INT_FIELD(m_nNR),
    INT_FIELD(m_nGammaMode),
    INT_FIELD(m_nAperture),
    BOOL_FIELD(m_bFreezeInPreset),
    BOOL_FIELD(m_bActionLock),
    INT_FIELD(m_nPowerUpAction),
    BOOL_FIELD(m_bSmartFlip),
    INT_FIELD(m_nPTDirection),
    INT_FIELD(m_nPresetSpeed),
    INT_FIELD(m_nPTMaxSpeed),
    INT_FIELD(m_nPTSpeed),
    BOOL_FIELD(m_bPTWithZoom),
    INT_FIELD(m_nAcceleration),
    ARRAY_FIELD(m_nColorGain, 0),
    ARRAY_FIELD(m_nColorGain, 1),
    ARRAY_FIELD(m_nColorGain, 2),
    ARRAY_FIELD(m_nColorGain, 3),
    ARRAY_FIELD(m_nColorGain, 4),
    ARRAY_FIELD(m_nColorGain, 5),
    ARRAY_FIELD(m_nColorGain, 6),
    ARRAY_FIELD(m_nColorHue, 0),
    ARRAY_FIELD(m_nColorHue, 1),
    ARRAY_FIELD(m_nColorHue, 2),
    ARRAY_FIELD(m_nColorHue, 3),
    ARRAY_FIELD(m_nColorHue, 4),
    ARRAY_FIELD(m_nColorHue, 5),
    ARRAY_FIELD(m_nColorHue, 6),
    INT_FIELD(m_nChromaSuppress),
    INT_FIELD(m_nGammaOffset),
    INT_FIELD(m_nAudioInput),
    INT_FIELD(m_nAudioLineVol),
    INT_FIELD(m_nAudioMicVol),
    INT_FIELD(m_nTally),
    INT_FIELD(m_nDisplay),
};

#undef INT_FIELD
#undef BOOL_FIELD
#undef ARRAY_FIELD
constexpr int kFieldCount = sizeof(kFields) / sizeof(kFields[0]);
} // namespace

int CameraField::Get(const MyCameraSettings& s) const
{
    if (intMember)
        return s.*intMember;
    if (boolMember)
        return (s.*boolMember) ? 1 : 0;
    // Neither of the others is set, so the entry must be an array element.
    return (s.*arrayMember)[index];
}

// For a bool member every nonzero VALUE counts as true: after Set with -1, Get returns 1.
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
    // The match is exact, so "m_nColorGain" without an index finds nothing.
    for (const CameraField& f : kFields)
        if (std::strcmp(f.name, name) == 0)
            return &f;
    return nullptr;
}
