// Every setting of the settings block by its member name, for tools and
// field-by-field comparisons.
#pragma once

#include "MyCameraInfo.h"

struct CameraField {
    const char* name;                        // e.g. "m_nRedGain" or "m_nColorGain[3]"
    int MyCameraSettings::*intMember;        // set for int members
    bool MyCameraSettings::*boolMember;      // set for bool members
    int (MyCameraSettings::*arrayMember)[7]; // set for the colour arrays
    int index;                               // element of arrayMember

    int Get(const MyCameraSettings& s) const;
    void Set(MyCameraSettings& s, int value) const;
    bool IsBool() const { return boolMember != nullptr; }
};

// All fields of the settings block, in declaration order; COUNT receives their number.
const CameraField* CameraFields(int* count);
const CameraField* FindCameraField(const char* name);
