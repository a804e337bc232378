/*
 * Turns two settings records into lists of what differs, in two ways that share no table. The
 * label list goes through kCompared, which ComparedSettings resolves once into an array of fields
 * that DifferingSettings then walks. The text list walks the lines of the settings file instead,
 * so it also reports the positions, the automatic day/night flag and the preset speed, which
 * kCompared leaves out.
 */
#include "SettingsCompare.h"

#include "SettingsFile.h"

#include <array>

namespace {

struct Row {
    int offset;
    const char* member;
};

// The order here is the order of the results. Each member name must be one that FindCameraField
// knows, because the field found is dereferenced later without a check.
const Row kCompared[] = {
    {10001, "m_nFocusMode"},
    {10003, "m_nNearLimit"},
    {10009, "m_bDZoom"},
    {10013, "m_nZoomSpeed"},
    {10016, "m_nWBMode"},
    {10018, "m_nRedGain"},
    {10021, "m_nBlueGain"},
    {10027, "m_nExposureMode"},
    {10029, "m_nGainLimit"},
    {10032, "m_nExpComp"},
    {10035, "m_nShutter"},
    {10038, "m_nIris"},
    {10041, "m_nGain"},
    {10044, "m_nBright"},
    {10047, "m_bSlowShutter"},
    {10051, "m_bBLC"},
    {10055, "m_bWDR"},
    {10059, "m_bHRMode"},
    {10063, "m_nStabilizer"},
    {10065, "m_nDayNight"},
    {10067, "m_nDayNightThreshold"},
    {10070, "m_bImageFlip"},
    {10074, "m_nDefog"},
    {10076, "m_nPictureEffect"},
    {10078, "m_bHighSensitivity"},
    {10082, "m_nNR"},
    {10085, "m_nGammaMode"},
    {10089, "m_nAperture"},
    {10092, "m_bFreezeInPreset"},
};
constexpr int kComparedCount = sizeof kCompared / sizeof kCompared[0];

} // namespace

const ComparedSetting* ComparedSettings(int* count)
{
    // Built on the first call and kept until the program ends, so pointers into it, such as those
    // DifferingSettings returns, stay valid.
    static const std::array<ComparedSetting, kComparedCount> settings = [] {
        std::array<ComparedSetting, kComparedCount> out{};
        for (int i = 0; i < kComparedCount; i++)
            out[i] = {kCompared[i].offset, FindCameraField(kCompared[i].member)};
        return out;
    }();
    // A caller that knows the length may pass null.
    if (count)
        *count = kComparedCount;
    return settings.data();
}

std::vector<const ComparedSetting*> DifferingSettings(const MyCameraSettings& a, const MyCameraSettings& b)
{
    std::vector<const ComparedSetting*> out;
    int count = 0;
    const ComparedSetting* settings = ComparedSettings(&count);
    for (int i = 0; i < count; i++) {
        if (settings[i].field->Get(a) != settings[i].field->Get(b))
            out.push_back(&settings[i]);
    }
    return out;
}

std::vector<std::string> SettingsFileDifferences(const MyCameraSettings& a, const MyCameraSettings& b)
{
    std::vector<std::string> out;
    const SettingsFileLine* lines = SettingsFileLines();
    for (int i = 0; i < SETTINGS_FILE_LINES; i++) {
        const int va = SettingsLineValue(lines[i], a);
        const int vb = SettingsLineValue(lines[i], b);
        // A zoom speed changed from 3 to 5 gives "m_nZoomSpeed: 3 -> 5".
        if (va != vb)
            out.push_back(std::string(lines[i].field->name) + ": " + std::to_string(va) + " -> " + std::to_string(vb));
    }
    return out;
}
