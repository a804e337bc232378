/*
 * Turns the raw bytes of camera replies into fields of a record. A version reply is looked up by
 * its family and model bytes in a table of names and capabilities; a block reply is unpacked with
 * masks, shifts and small tables that translate codes into setting values. The decoders check
 * pointer and length before they write, so a refused reply leaves the record as it was. The table
 * at the end ties each block's name to its decoder and to the names of the fields it fills, which
 * callers use to copy just those; a decoder and its list have to be changed together.
 */
#include "CameraReadout.h"

#include <cstring>

namespace {

// One known camera, identified by the pair of family and model; neither byte is enough alone, as
// model numbers repeat between families.
struct ModelRow {
    unsigned char family;
    unsigned char model;
    const char* name;
    const char* lens; // nullptr: none
    bool extColor;
    bool hasTally;
};

// Order matters within a family: its first row without a lens sets the capabilities assumed for
// unlisted models. Names need not be unique; ZX-65, for example, stands under 0x08/0x02 and under
// 0x11/0x03.
const ModelRow kModels[] = {
    {0x01, 0x03, "ZX-01", nullptr, true, false},   {0x01, 0x04, "ZX-02", nullptr, true, false},
    {0x01, 0x05, "ZX-03", nullptr, true, false},   {0x01, 0x06, "ZX-04", nullptr, true, false},
    {0x01, 0x07, "ZX-05", nullptr, true, false},   {0x01, 0x08, "ZX-06", "QLB-01", true, false},
    {0x02, 0x01, "ZX-07", "QLB-02", true, false},  {0x02, 0x02, "ZX-08", "QLB-03", true, false},
    {0x03, 0x01, "ZX-09", nullptr, true, true},    {0x04, 0x10, "ZX-11", nullptr, true, true},
    {0x04, 0x14, "ZX-10", nullptr, true, true},    {0x05, 0x0F, "ZX-13", nullptr, true, false},
    {0x05, 0x13, "ZX-12", nullptr, true, false},   {0x06, 0x01, "ZX-14", nullptr, true, true},
    {0x06, 0x02, "ZX-15", nullptr, true, true},    {0x06, 0x03, "ZX-16", nullptr, true, true},
    {0x06, 0x04, "ZX-17", nullptr, true, true},    {0x06, 0x05, "ZX-18", nullptr, true, true},
    {0x06, 0x06, "ZX-19", nullptr, true, true},    {0x06, 0x07, "ZX-20", nullptr, true, true},
    {0x06, 0x08, "ZX-21", nullptr, true, true},    {0x06, 0x0D, "ZX-22", nullptr, true, true},
    {0x06, 0x0E, "ZX-23", nullptr, true, true},    {0x06, 0x10, "ZX-24", nullptr, true, true},
    {0x06, 0x11, "ZX-25", nullptr, true, true},    {0x06, 0x12, "ZX-26", nullptr, true, true},
    {0x06, 0x13, "ZX-27", nullptr, true, true},    {0x06, 0x14, "ZX-28", nullptr, true, true},
    {0x06, 0x15, "ZX-29", nullptr, true, true},    {0x06, 0x16, "ZX-30", nullptr, true, true},
    {0x06, 0x17, "ZX-31", nullptr, true, true},    {0x06, 0x20, "ZX-32", nullptr, true, true},
    {0x06, 0x21, "ZX-33", nullptr, true, true},    {0x06, 0x22, "ZX-34", nullptr, true, true},
    {0x06, 0x23, "ZX-35", nullptr, true, true},    {0x06, 0x30, "ZX-36", nullptr, true, true},
    {0x06, 0x31, "ZX-37", nullptr, true, true},    {0x06, 0x32, "ZX-38", nullptr, true, true},
    {0x06, 0x33, "ZX-39", nullptr, true, true},    {0x07, 0x01, "ZX-40", nullptr, true, true},
    {0x07, 0x02, "ZX-41", nullptr, true, true},    {0x07, 0x03, "ZX-42", nullptr, true, true},
    {0x07, 0x04, "ZX-43", nullptr, true, true},    {0x07, 0x05, "ZX-44", nullptr, true, true},
    {0x07, 0x06, "ZX-45", nullptr, true, true},    {0x07, 0x07, "ZX-46", nullptr, true, true},
    {0x07, 0x08, "ZX-47", nullptr, true, true},    {0x07, 0x10, "ZX-48", nullptr, true, true},
    {0x07, 0x11, "ZX-49", nullptr, true, true},    {0x07, 0x12, "ZX-50", nullptr, true, true},
    {0x07, 0x13, "ZX-51", nullptr, true, true},    {0x07, 0x14, "ZX-52", nullptr, true, true},
    {0x07, 0x15, "ZX-53", nullptr, true, true},    {0x07, 0x16, "ZX-54", nullptr, true, true},
    {0x07, 0x17, "ZX-55", nullptr, true, true},    {0x07, 0x20, "ZX-56", nullptr, true, true},
    {0x07, 0x21, "ZX-57", nullptr, true, true},    {0x07, 0x22, "ZX-58", nullptr, true, true},
    {0x07, 0x23, "ZX-59", nullptr, true, true},    {0x07, 0x30, "ZX-60", nullptr, true, true},
    {0x07, 0x31, "ZX-61", nullptr, true, true},    {0x07, 0x32, "ZX-62", nullptr, true, true},
    {0x07, 0x33, "ZX-63", nullptr, true, true},    {0x08, 0x01, "ZX-64", "QLB-04", false, false},
    {0x08, 0x11, "ZX-72", "QLB-04", false, false}, {0x08, 0x02, "ZX-65", "QLB-01", false, false},
    {0x08, 0x03, "ZX-66", "QLB-01", false, false}, {0x08, 0x12, "ZX-73", "QLB-01", false, false},
    {0x08, 0x13, "ZX-74", "QLB-01", false, false}, {0x08, 0x04, "ZX-67", nullptr, true, false},
    {0x08, 0x05, "ZX-68", nullptr, true, false},   {0x08, 0x06, "ZX-69", nullptr, true, false},
    {0x08, 0x07, "ZX-70", nullptr, true, false},   {0x08, 0x08, "ZX-71", nullptr, true, false},
    {0x08, 0x14, "ZX-75", nullptr, true, false},   {0x08, 0x15, "ZX-76", nullptr, true, false},
    {0x08, 0x16, "ZX-77", nullptr, true, false},   {0x08, 0x17, "ZX-78", nullptr, true, false},
    {0x08, 0x18, "ZX-79", nullptr, true, false},   {0x10, 0x01, "ZX-80", "QLB-02", true, false},
    {0x11, 0x01, "ZX-81", nullptr, true, false},   {0x11, 0x02, "ZX-82", nullptr, true, false},
    {0x11, 0x05, "ZX-83", nullptr, true, false},   {0x11, 0x06, "ZX-84", nullptr, true, false},
    {0x11, 0x11, "ZX-86", nullptr, true, false},   {0x11, 0x03, "ZX-65", "QLB-01", false, false},
    {0x11, 0x04, "ZX-66", "QLB-01", false, false}, {0x11, 0x13, "ZX-87", "QLB-01", false, false},
    {0x11, 0x07, "ZX-85", nullptr, true, true},
};

// Capabilities of an unlisted model of a known family: those of the family's
// first row without a lens (families with lens rows only take their rows').
void FamilyCapabilities(unsigned char family, bool& extColor, bool& hasTally)
{
    const ModelRow* fallback = nullptr;
    for (const ModelRow& r : kModels) {
        if (r.family != family)
            continue;
        // For an unlisted model of family 0x08 this passes over the QLB rows, which have no
        // extended colour, and takes ZX-67: extended colour, no tally.
        if (!r.lens) {
            extColor = r.extColor;
            hasTally = r.hasTally;
            return;
        }
        // The family's first row, used only when each of its rows has a lens, as in families 0x02
        // and 0x10.
        if (!fallback)
            fallback = &r;
    }
    if (fallback) {
        extColor = fallback->extColor;
        hasTally = fallback->hasTally;
    } else {
        extColor = true;
        hasTally = true;
    }
}

inline int Nib(unsigned char b)
{
    return b & 0x0F;
}

// Unpacks byte 2, which the basic and preset blocks share: bit 7 flip, bit 5 direction, bits 3 and
// 2 focus mode, bit 0 digital zoom. 0xA4 gives flip on, direction 3, focus code 1 and so mode 3,
// and digital zoom off.
void DecodeCommonByte2(unsigned char b, MyCameraInfo& info)
{
    info.m_bImageFlip = (b & 0x80) != 0;
    info.m_nPTDirection = (b & 0x20) ? 3 : 2;
    static const int focus[4] = {2, 3, 34, -1};
    int f = focus[(b >> 2) & 3];
    // Here and in the other code tables -1 marks a code without a setting value; the record then
    // keeps what it had.
    if (f >= 0)
        info.m_nFocusMode = f;
    info.m_bDZoom = (b & 0x01) != 0;
}

// The high part is a code to translate, the low nibble the gain limit as it is: 0x25 gives code 2,
// so mode 10, and limit 5. Codes 5 to 7 leave the mode alone.
void DecodeExposureMode(unsigned char b, MyCameraInfo& info)
{
    static const int modes[8] = {0, 13, 10, 11, 3, -1, -1, -1};
    int m = modes[(b >> 4) & 7];
    if (m >= 0)
        info.m_nExposureMode = m;
    info.m_nGainLimit = b & 0x0F;
}

// Uses bits 3 and 2 only: 0x04 is code 1 and gives 15. In the basic block the two bits below them
// hold the display setting.
void DecodeTally(unsigned char b, MyCameraInfo& info)
{
    static const int tally[4] = {5, 15, 0, -1};
    int t = tally[(b >> 2) & 3];
    if (t >= 0)
        info.m_nTally = t;
}

} // namespace

// A listed pair gives its row. Otherwise the name stays "NO MODEL" and known is not set to true,
// but for a known family the capabilities still come from that family's rows.
CameraModel LookupCameraModel(unsigned char family, unsigned char model)
{
    CameraModel result{"NO MODEL", wxString(), true, true, false};
    for (const ModelRow& r : kModels) {
        if (r.family == family && r.model == model) {
            result.model = r.name;
            result.lensModel = r.lens ? r.lens : "";
            result.extColor = r.extColor;
            result.hasTally = r.hasTally;
            result.known = true;
            return result;
        }
    }
    // The known families are 0x01 to 0x08, 0x10 and 0x11. Any other keeps the capabilities result
    // was created with.
    bool knownFamily = family >= 0x01 && family <= 0x11 && !(family >= 0x09 && family <= 0x0F);
    if (knownFamily)
        FamilyCapabilities(family, result.extColor, result.hasTally);
    return result;
}

// True means that the reply had the right length, not that the model is listed: an unlisted one
// also returns true, with "NO MODEL" written into the record.
bool IdentifyCamera(const unsigned char* msg, int len, MyCameraInfo& info)
{
    if (!msg || len != VERSION_REPLY_LENGTH)
        return false;
    CameraModel m = LookupCameraModel(msg[4], msg[5]);
    info.m_strModel = m.model;
    info.m_strLensModel = m.lensModel;
    info.m_bExtColor = m.extColor;
    info.m_bHasTally = m.hasTally;
    // Two hex digits per byte with leading zeros, so bytes 0x01 and 0x2A read "012a".
    info.m_strROMVersion = wxString::Format("%02x%02x", static_cast<unsigned>(msg[6]), static_cast<unsigned>(msg[7]));
    return true;
}

bool DecodeBasicBlock(const unsigned char* b, int len, MyCameraInfo& info)
{
    if (!b || len != BLOCK_REPLY_LENGTH)
        return false;
    DecodeCommonByte2(b[2], info);
    info.m_nWBMode = b[3] >> 4;
    // Gains are split into nibbles over neighbouring bytes: 0x53 and 0x0A give white balance 5
    // from the first high nibble and red gain 0x3A, which is 58.
    info.m_nRedGain = Nib(b[3]) << 4 | Nib(b[4]);
    // The lower half is the high nibble of byte 6 here, whereas the preset block has it in the low
    // nibble; the two lines are not interchangeable.
    info.m_nBlueGain = Nib(b[5]) << 4 | (b[6] >> 4);
    DecodeExposureMode(b[7], info);
    // Bit 4 tells whether there is a compensation value; without it the field becomes -1. The
    // preset block has no such flag and stores the value in every case.
    info.m_nExpComp = (b[8] & 0x10) ? (Nib(b[8]) << 4 | Nib(b[9])) : -1;
    info.m_nShutter = b[10] & 0x1F;
    info.m_nIris = b[11] & 0x1F;
    info.m_nAperture = b[12] >> 4;
    // The camera's 0 to 15 is stored as 1 to 16.
    info.m_nGain = Nib(b[12]) + 1;
    // Byte 13 holds two settings: 0xAB gives brightness 21 from the upper five bits and noise
    // reduction 3 from the lower three.
    info.m_nBright = b[13] >> 3;
    info.m_nNR = b[13] & 0x07;
    DecodeTally(b[14], info);
    static const int display[4] = {3, 2, 0, -1};
    // Shares byte 14 with the tally: 0x06 is tally code 1, giving 15, and display code 2, giving
    // 0.
    int d = display[b[14] & 3];
    if (d >= 0)
        info.m_nDisplay = d;
    return true;
}

bool DecodePresetBlock(const unsigned char* b, int len, MyCameraInfo& info)
{
    if (!b || len != BLOCK_REPLY_LENGTH)
        return false;
    DecodeCommonByte2(b[2], info);
    info.m_nWBMode = b[3] >> 4;
    info.m_nRedGain = Nib(b[3]) << 4 | Nib(b[4]);
    // The high nibble of the byte whose low nibble completes the red gain, stored as 1 to 16.
    info.m_nNearLimit = (b[4] >> 4) + 1;
    // Three flags sit above the upper half of the blue gain: 0x6C means slow shutter and BLC on,
    // WDR off, and 0xC as the gain's high nibble.
    info.m_bSlowShutter = (b[5] & 0x40) != 0;
    info.m_bBLC = (b[5] & 0x20) != 0;
    info.m_bWDR = (b[5] & 0x10) != 0;
    info.m_nBlueGain = Nib(b[5]) << 4 | Nib(b[6]);
    info.m_bHRMode = (b[6] & 0x40) != 0;
    static const int stabilizer[4] = {3, 2, 0, -1};
    int s = stabilizer[(b[6] >> 4) & 3];
    if (s >= 0)
        info.m_nStabilizer = s;
    DecodeExposureMode(b[7], info);
    // Byte 8 is packed the same way: 0x6C gives gamma mode 1, defog 2, and 0xC as the high nibble
    // of the exposure compensation.
    info.m_nGammaMode = (b[8] >> 6) & 1;
    info.m_nDefog = (b[8] >> 4) & 3;
    info.m_nExpComp = Nib(b[8]) << 4 | Nib(b[9]);
    // The setting uses even numbers only, so codes 0 to 3 become 0, 2, 4 and 6.
    info.m_nPictureEffect = ((b[9] >> 4) & 3) * 2;
    info.m_bHighSensitivity = (b[10] & 0x20) != 0;
    info.m_nShutter = b[10] & 0x1F;
    info.m_bFreezeInPreset = (b[11] & 0x20) != 0;
    info.m_nIris = b[11] & 0x1F;
    info.m_nAperture = b[12] >> 4;
    info.m_nGain = Nib(b[12]) + 1;
    info.m_nBright = b[13] >> 3;
    info.m_nNR = b[13] & 0x07;
    info.m_nDayNight = (b[14] & 0x40) ? 2 : 3;
    info.m_bDayNightAuto = (b[14] & 0x20) != 0;
    info.m_nDayNightThreshold = b[14] & 0x1F;
    return true;
}

bool DecodeAdvancedBlock(const unsigned char* b, int len, MyCameraInfo& info)
{
    if (!b || len != BLOCK_REPLY_LENGTH)
        return false;
    info.m_nChromaSuppress = b[2] >> 6;
    info.m_nPTDirection = (b[2] & 0x20) ? 3 : 2;
    int magnitude = b[3] & 0x7F;
    // The offset arrives as sign and magnitude, not two's complement: 0x85 is -5, and 0x80 is
    // simply 0.
    info.m_nGammaOffset = (b[3] & 0x80) ? -magnitude : magnitude;
    info.m_bActionLock = (b[4] & 0x01) != 0;
    // Each of the four codes has a value here, so no test for -1 is needed.
    static const int powerUp[4] = {3, 2, 0, 1};
    info.m_nPowerUpAction = powerUp[b[5] & 3];
    info.m_bSmartFlip = (b[6] & 0x01) != 0;
    // These two speeds are two's complement, unlike the gamma offset: 0xFE is -2. Without the cast
    // it would be stored as 254.
    info.m_nPresetSpeed = static_cast<signed char>(b[7]);
    info.m_nPTMaxSpeed = static_cast<signed char>(b[8]);
    info.m_bPTWithZoom = (b[9] & 0x01) != 0;
    info.m_nAcceleration = b[10] & 0x03;
    info.m_nAudioInput = b[11] & 0x03;
    info.m_nAudioLineVol = b[12] & 0x3F;
    info.m_nAudioMicVol = b[13] & 0x3F;
    DecodeTally(b[14], info);
    return true;
}

// Fills seven values from 0 to 255, or none at all on false; VALUES must have room for seven. Gain
// and hue replies have the same layout, so the caller's array decides which is stored.
bool DecodeColorBlock(const unsigned char* b, int len, int values[7])
{
    if (!b || !values || len != BLOCK_REPLY_LENGTH)
        return false;
    // The first five values take two bytes each, from bytes 2 to 11, low nibbles only: 0x07 and
    // 0x0F give 127.
    for (int k = 0; k < 5; ++k)
        values[k] = Nib(b[2 + 2 * k]) << 4 | Nib(b[3 + 2 * k]);
    values[5] = Nib(b[12]) << 4 | (b[13] >> 4);
    // The seventh value is squeezed into what is left: bit 0 of byte 13 is its top bit, bits 7 to
    // 5 of byte 14 the next three, and the low nibble the rest. With 0x31 and 0x45, hi is 8 + 2 =
    // 10 and the value 0xA5, or 165.
    int hi = (b[13] & 0x01) << 3 | ((b[14] >> 5) & 0x07);
    values[6] = hi << 4 | Nib(b[14]);
    return true;
}

namespace {

// Gives the colour decoder the signature that kBlockKinds needs by fixing the target array; the
// hue version does the same.
bool DecodeColorGainBlock(const unsigned char* msg, int len, MyCameraInfo& info)
{
    return DecodeColorBlock(msg, len, info.m_nColorGain);
}

bool DecodeColorHueBlock(const unsigned char* msg, int len, MyCameraInfo& info)
{
    return DecodeColorBlock(msg, len, info.m_nColorHue);
}

// The fields DecodeBasicBlock may write, spelled as in the CameraFields table, because ApplyBlock
// finds them by name. Fields that an untranslatable code leaves alone are listed too; copying them
// carries over the value the read started with.
const char* const kBasicFields[] = {
    "m_bImageFlip",    "m_nPTDirection", "m_nFocusMode", "m_bDZoom",   "m_nWBMode", "m_nRedGain",  "m_nBlueGain",
    "m_nExposureMode", "m_nGainLimit",   "m_nExpComp",   "m_nShutter", "m_nIris",   "m_nAperture", "m_nGain",
    "m_nBright",       "m_nNR",          "m_nTally",     "m_nDisplay", nullptr,
};

const char* const kPresetFields[] = {
    "m_bImageFlip",
    "m_nPTDirection",
    "m_nFocusMode",
    "m_bDZoom",
    "m_nWBMode",
    "m_nRedGain",
    "m_nNearLimit",
    "m_bSlowShutter",
    "m_bBLC",
    "m_bWDR",
    "m_nBlueGain",
    "m_bHRMode",
    "m_nStabilizer",
    "m_nExposureMode",
    "m_nGainLimit",
    "m_nGammaMode",
    "m_nDefog",
    "m_nExpComp",
    "m_nPictureEffect",
    "m_bHighSensitivity",
    "m_nShutter",
    "m_bFreezeInPreset",
    "m_nIris",
    "m_nAperture",
    "m_nGain",
    "m_nBright",
    "m_nNR",
    "m_nDayNight",
    "m_bDayNightAuto",
    "m_nDayNightThreshold",
    nullptr,
};

// Lists may overlap: direction is also in the basic and preset lists, and tally in the basic one,
// so the block applied last decides.
const char* const kAdvancedFields[] = {
    "m_nChromaSuppress", "m_nPTDirection",  "m_nGammaOffset", "m_bActionLock", "m_nPowerUpAction",
    "m_bSmartFlip",      "m_nPresetSpeed",  "m_nPTMaxSpeed",  "m_bPTWithZoom", "m_nAcceleration",
    "m_nAudioInput",     "m_nAudioLineVol", "m_nAudioMicVol", "m_nTally",      nullptr,
};

// One name per element, since the CameraFields table has no entry for a whole array.
const char* const kColorGainFields[] = {
    "m_nColorGain[0]", "m_nColorGain[1]", "m_nColorGain[2]", "m_nColorGain[3]",
    "m_nColorGain[4]", "m_nColorGain[5]", "m_nColorGain[6]", nullptr,
};

const char* const kColorHueFields[] = {
    "m_nColorHue[0]", "m_nColorHue[1]", "m_nColorHue[2]", "m_nColorHue[3]",
    "m_nColorHue[4]", "m_nColorHue[5]", "m_nColorHue[6]", nullptr,
};

// The names are keys that ApplyBlock passes to FindCameraBlockKind, so renaming one here without
// changing it there would make that block copy nothing.
const CameraBlockKind kBlockKinds[] = {
    {"basic", DecodeBasicBlock, kBasicFields},           {"preset", DecodePresetBlock, kPresetFields},
    {"advanced", DecodeAdvancedBlock, kAdvancedFields},  {"color-gain", DecodeColorGainBlock, kColorGainFields},
    {"color-hue", DecodeColorHueBlock, kColorHueFields},
};

} // namespace

const CameraBlockKind* CameraBlockKinds(int* count)
{
    // COUNT may be null; a caller that walks the table needs it, because the table has no end
    // marker, unlike the field lists.
    if (count)
        *count = sizeof(kBlockKinds) / sizeof(kBlockKinds[0]);
    return kBlockKinds;
}

const CameraBlockKind* FindCameraBlockKind(const char* name)
{
    if (!name)
        return nullptr;
    for (const CameraBlockKind& k : kBlockKinds)
        if (std::strcmp(k.name, name) == 0)
            return &k;
    return nullptr;
}
