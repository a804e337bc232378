#include "SettingsFile.h"

#include "AppLog.h"

#include <wx/file.h>

namespace {

#define INT_LINE(key, m)                                                                                               \
    {                                                                                                                  \
        key, #m, &MyCameraSettings::m, nullptr                                                                         \
    }
#define BOOL_LINE(key, m)                                                                                              \
    {                                                                                                                  \
        key, #m, nullptr, &MyCameraSettings::m                                                                         \
    }

const SettingsFileLine kLines[SETTINGS_FILE_LINES] = {
    INT_LINE("PAN_POS            ", m_nPanPos),
    INT_LINE("TILT_POS           ", m_nTiltPos),
    INT_LINE("ZOOM_POS           ", m_nZoomPos),
    INT_LINE("FOCUS_POS          ", m_nFocusPos),
    INT_LINE("FOCUS_MODE         ", m_nFocusMode),
    INT_LINE("NEAR_LIMIT         ", m_nNearLimit),
    BOOL_LINE("D-ZOOM             ", m_bDZoom),
    INT_LINE("ZOOM_SPEED         ", m_nZoomSpeed),
    INT_LINE("WHITE_BALANCE_MODE ", m_nWBMode),
    INT_LINE("   RED_GAIN        ", m_nRedGain),
    INT_LINE("   BLUE_GAIN       ", m_nBlueGain),
    INT_LINE("EXPOSURE_MODE      ", m_nExposureMode),
    INT_LINE("   GAIN_LIMIT      ", m_nGainLimit),
    INT_LINE("   EXP.COMP.       ", m_nExpComp),
    INT_LINE("   SHUTTER         ", m_nShutter),
    INT_LINE("   IRIS            ", m_nIris),
    INT_LINE("   GAIN            ", m_nGain),
    INT_LINE("   BRIGHT          ", m_nBright),
    BOOL_LINE("SLOW_SHUTTER       ", m_bSlowShutter),
    BOOL_LINE("BLC                ", m_bBLC),
    BOOL_LINE("WDR                ", m_bWDR),
    BOOL_LINE("HR_MODE            ", m_bHRMode),
    INT_LINE("IMAGE_STABILIZER   ", m_nStabilizer),
    INT_LINE("DAY/NIGHT          ", m_nDayNight),
    BOOL_LINE("DAY/NIGHT_AUTO     ", m_bDayNightAuto),
    INT_LINE("   THRESHOLD       ", m_nDayNightThreshold),
    BOOL_LINE("IMAGE_FLIP         ", m_bImageFlip),
    INT_LINE("DEFOG              ", m_nDefog),
    INT_LINE("PICTURE_EFFECT     ", m_nPictureEffect),
    BOOL_LINE("HIGH_SENSITIVITY   ", m_bHighSensitivity),
    INT_LINE("NR                 ", m_nNR),
    INT_LINE("GAMMA_MODE         ", m_nGammaMode),
    INT_LINE("APERTURE           ", m_nAperture),
    BOOL_LINE("FREEZE_IN_PRESET   ", m_bFreezeInPreset),
    INT_LINE("PRESET_SPEED       ", m_nPresetSpeed),
};

#undef INT_LINE
#undef BOOL_LINE

void __mywrite(wxFile& file, const wxString& key, int value)
{
    wxString line = key + wxString::Format("%d", value) + "\n";
    file.Write(line, wxConvUTF8);
}

// One record: a name of at most 127 characters and a number.
constexpr int kNameSize = 128;

void __myread(FILE* fp, int& member)
{
    char name[kNameSize] = "";
    if (std::fscanf(fp, "%127s %d\n", name, &member) == EOF)
        name[0] = '\0';
    SendLogMessage(wxString::Format("%s: %X", wxString(name, wxConvUTF8), static_cast<unsigned>(member)));
}

void __myread(FILE* fp, bool& member)
{
    char name[kNameSize] = "";
    int value = -1;
    std::fscanf(fp, "%127s %d\n", name, &value);
    member = value != 0;
}

} // namespace

const SettingsFileLine* SettingsFileLines()
{
    return kLines;
}

int SettingsLineValue(const SettingsFileLine& line, const MyCameraSettings& settings)
{
    if (line.boolMember)
        return (settings.*line.boolMember) ? 1 : 0;
    return settings.*line.intMember;
}

void SetSettingsLineValue(const SettingsFileLine& line, MyCameraSettings& settings, int value)
{
    if (line.boolMember)
        settings.*line.boolMember = value != 0;
    else
        settings.*line.intMember = value;
}

bool SaveCameraInfo(const MyCameraInfo* info, wxFile& file)
{
    if (!info)
        return false;
    for (const SettingsFileLine& line : kLines)
        __mywrite(file, line.key, SettingsLineValue(line, *info));
    return true;
}

bool LoadCameraInfo(MyCameraInfo* info, FILE* fp)
{
    if (!info || !fp)
        return false;
    for (const SettingsFileLine& line : kLines) {
        if (line.boolMember)
            __myread(fp, info->*line.boolMember);
        else
            __myread(fp, info->*line.intMember);
    }
    return true;
}
