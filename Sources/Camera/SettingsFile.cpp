#include "SettingsFile.h"

#include "AppLog.h"

#include <wx/file.h>

#include <array>
#include <cstring>

namespace {

// The file's keys in file order, each with the CameraFields name of its member.
struct KeyedMember {
    const char* key;
    const char* member;
};

const KeyedMember kFileOrder[SETTINGS_FILE_LINES] = {
    {"PAN_POS            ", "m_nPanPos"},
    {"TILT_POS           ", "m_nTiltPos"},
    {"ZOOM_POS           ", "m_nZoomPos"},
    {"FOCUS_POS          ", "m_nFocusPos"},
    {"FOCUS_MODE         ", "m_nFocusMode"},
    {"NEAR_LIMIT         ", "m_nNearLimit"},
    {"D-ZOOM             ", "m_bDZoom"},
    {"ZOOM_SPEED         ", "m_nZoomSpeed"},
    {"WHITE_BALANCE_MODE ", "m_nWBMode"},
    {"   RED_GAIN        ", "m_nRedGain"},
    {"   BLUE_GAIN       ", "m_nBlueGain"},
    {"EXPOSURE_MODE      ", "m_nExposureMode"},
    {"   GAIN_LIMIT      ", "m_nGainLimit"},
    {"   EXP.COMP.       ", "m_nExpComp"},
    {"   SHUTTER         ", "m_nShutter"},
    {"   IRIS            ", "m_nIris"},
    {"   GAIN            ", "m_nGain"},
    {"   BRIGHT          ", "m_nBright"},
    {"SLOW_SHUTTER       ", "m_bSlowShutter"},
    {"BLC                ", "m_bBLC"},
    {"WDR                ", "m_bWDR"},
    {"HR_MODE            ", "m_bHRMode"},
    {"IMAGE_STABILIZER   ", "m_nStabilizer"},
    {"DAY/NIGHT          ", "m_nDayNight"},
    {"DAY/NIGHT_AUTO     ", "m_bDayNightAuto"},
    {"   THRESHOLD       ", "m_nDayNightThreshold"},
    {"IMAGE_FLIP         ", "m_bImageFlip"},
    {"DEFOG              ", "m_nDefog"},
    {"PICTURE_EFFECT     ", "m_nPictureEffect"},
    {"HIGH_SENSITIVITY   ", "m_bHighSensitivity"},
    {"NR                 ", "m_nNR"},
    {"GAMMA_MODE         ", "m_nGammaMode"},
    {"APERTURE           ", "m_nAperture"},
    {"FREEZE_IN_PRESET   ", "m_bFreezeInPreset"},
    {"PRESET_SPEED       ", "m_nPresetSpeed"},
};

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
    static const std::array<SettingsFileLine, SETTINGS_FILE_LINES> lines = [] {
        std::array<SettingsFileLine, SETTINGS_FILE_LINES> out{};
        for (int i = 0; i < SETTINGS_FILE_LINES; ++i)
            out[i] = {kFileOrder[i].key, FindCameraField(kFileOrder[i].member)};
        return out;
    }();
    return lines.data();
}

const SettingsFileLine* FindSettingsFileLine(const char* member)
{
    if (!member)
        return nullptr;
    const SettingsFileLine* lines = SettingsFileLines();
    for (int i = 0; i < SETTINGS_FILE_LINES; ++i)
        if (std::strcmp(lines[i].field->name, member) == 0)
            return &lines[i];
    return nullptr;
}

int SettingsLineValue(const SettingsFileLine& line, const MyCameraSettings& settings)
{
    return line.field->Get(settings);
}

void SetSettingsLineValue(const SettingsFileLine& line, MyCameraSettings& settings, int value)
{
    line.field->Set(settings, value);
}

bool SaveCameraInfo(const MyCameraInfo* info, wxFile& file)
{
    if (!info)
        return false;
    const SettingsFileLine* lines = SettingsFileLines();
    for (int i = 0; i < SETTINGS_FILE_LINES; ++i)
        __mywrite(file, lines[i].key, SettingsLineValue(lines[i], *info));
    return true;
}

bool LoadCameraInfo(MyCameraInfo* info, FILE* fp)
{
    if (!info || !fp)
        return false;
    const SettingsFileLine* lines = SettingsFileLines();
    for (int i = 0; i < SETTINGS_FILE_LINES; ++i) {
        const CameraField& f = *lines[i].field;
        if (f.IsBool())
            __myread(fp, info->*f.boolMember);
        else
            __myread(fp, info->*f.intMember);
    }
    return true;
}
