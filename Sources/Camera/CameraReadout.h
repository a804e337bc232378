// Identifying a camera from its version reply and decoding the 16-byte block
// replies into a camera record. MSG is the VISCA reply message (y0 50 ... FF,
// no VISCA-over-IP header) and LEN its length.
#pragma once

#include "MyCameraInfo.h"

constexpr int VERSION_REPLY_LENGTH = 10;
constexpr int BLOCK_REPLY_LENGTH = 16;

struct CameraModel {
    wxString model;     // "NO MODEL" when the code is not listed
    wxString lensModel; // empty when the model has no separate lens
    bool extColor;
    bool hasTally;
    bool known; // listed in the model table
};

// Looks up the family (byte 4) and model (byte 5) code of a version reply.
CameraModel LookupCameraModel(unsigned char family, unsigned char model);

// Fills model, lens, capabilities and ROM version from a 10-byte version reply.
// Any other length leaves the record unchanged and returns false.
bool IdentifyCamera(const unsigned char* msg, int len, MyCameraInfo& info);

// Each decodes a 16-byte block reply into the record and returns true; any
// other length leaves the record unchanged and returns false. Fields whose
// code means "unchanged" keep their previous value.
bool DecodeBasicBlock(const unsigned char* msg, int len, MyCameraInfo& info);
bool DecodePresetBlock(const unsigned char* msg, int len, MyCameraInfo& info);
bool DecodeAdvancedBlock(const unsigned char* msg, int len, MyCameraInfo& info);
// The colour gain and colour hue blocks share one layout of seven values.
bool DecodeColorBlock(const unsigned char* msg, int len, int values[7]);

// The block replies by name, each with its decoder and the members it fills
// (CameraFields names, in the order a listing shows them).
struct CameraBlockKind {
    const char* name; // "basic", "preset", "advanced", "color-gain", "color-hue"
    bool (*decode)(const unsigned char* msg, int len, MyCameraInfo& info);
    const char* const* fields; // ends with nullptr
};

// All block kinds; COUNT receives their number.
const CameraBlockKind* CameraBlockKinds(int* count);
const CameraBlockKind* FindCameraBlockKind(const char* name);
