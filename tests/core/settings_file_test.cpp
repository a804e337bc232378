#include "AppLog.h"
#include "CameraFields.h"
#include "SettingsFile.h"

#include <gtest/gtest.h>
#include <wx/file.h>
#include <wx/filename.h>

#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The file's keys, written out independently of the code under test.
const char* const kKeys[35] = {
    "PAN_POS            ", "TILT_POS           ", "ZOOM_POS           ", "FOCUS_POS          ", "FOCUS_MODE         ",
    "NEAR_LIMIT         ", "D-ZOOM             ", "ZOOM_SPEED         ", "WHITE_BALANCE_MODE ", "   RED_GAIN        ",
    "   BLUE_GAIN       ", "EXPOSURE_MODE      ", "   GAIN_LIMIT      ", "   EXP.COMP.       ", "   SHUTTER         ",
    "   IRIS            ", "   GAIN            ", "   BRIGHT          ", "SLOW_SHUTTER       ", "BLC                ",
    "WDR                ", "HR_MODE            ", "IMAGE_STABILIZER   ", "DAY/NIGHT          ", "DAY/NIGHT_AUTO     ",
    "   THRESHOLD       ", "IMAGE_FLIP         ", "DEFOG              ", "PICTURE_EFFECT     ", "HIGH_SENSITIVITY   ",
    "NR                 ", "GAMMA_MODE         ", "APERTURE           ", "FREEZE_IN_PRESET   ", "PRESET_SPEED       ",
};
const bool kIsBool[35] = {false, false, false, false, false, false, true,  false, false, false, false, false,
                          false, false, false, false, false, false, true,  true,  true,  true,  false, false,
                          true,  false, true,  false, false, true,  false, false, false, true,  false};

// The member each line stores, in file order.
const char* const kMembers[35] = {
    "m_nPanPos",
    "m_nTiltPos",
    "m_nZoomPos",
    "m_nFocusPos",
    "m_nFocusMode",
    "m_nNearLimit",
    "m_bDZoom",
    "m_nZoomSpeed",
    "m_nWBMode",
    "m_nRedGain",
    "m_nBlueGain",
    "m_nExposureMode",
    "m_nGainLimit",
    "m_nExpComp",
    "m_nShutter",
    "m_nIris",
    "m_nGain",
    "m_nBright",
    "m_bSlowShutter",
    "m_bBLC",
    "m_bWDR",
    "m_bHRMode",
    "m_nStabilizer",
    "m_nDayNight",
    "m_bDayNightAuto",
    "m_nDayNightThreshold",
    "m_bImageFlip",
    "m_nDefog",
    "m_nPictureEffect",
    "m_bHighSensitivity",
    "m_nNR",
    "m_nGammaMode",
    "m_nAperture",
    "m_bFreezeInPreset",
    "m_nPresetSpeed",
};

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override { path_ = wxFileName::CreateTempFileName("tavlin-settings").ToStdString(); }
    void TearDown() override { std::remove(path_.c_str()); }

    std::string Save(const MyCameraInfo& info)
    {
        wxFile f(path_, wxFile::write);
        EXPECT_TRUE(SaveCameraInfo(&info, f));
        f.Close();
        std::ifstream in(path_, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    void WriteText(const std::string& text)
    {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out << text;
    }

    MyCameraInfo Load()
    {
        MyCameraInfo info; // all zero, as a load starts
        FILE* fp = std::fopen(path_.c_str(), "r");
        EXPECT_NE(fp, nullptr);
        EXPECT_TRUE(LoadCameraInfo(&info, fp));
        std::fclose(fp);
        return info;
    }

    std::vector<int> Values(const MyCameraInfo& info)
    {
        std::vector<int> v;
        for (int i = 0; i < SETTINGS_FILE_LINES; ++i)
            v.push_back(SettingsLineValue(SettingsFileLines()[i], info));
        return v;
    }

    std::string path_;
};

MyCameraInfo Sample()
{
    MyCameraInfo info;
    for (int i = 0; i < SETTINGS_FILE_LINES; ++i)
        SetSettingsLineValue(SettingsFileLines()[i], info, kIsBool[i] ? (i % 2) : (i * 7 - 40));
    info.m_nPanPos = 0x0F0F0000;
    info.m_nPresetSpeed = -2147483647 - 1;
    return info;
}

TEST_F(SettingsFile, WritesTheExactLines)
{
    MyCameraInfo info = Sample();
    std::string expected;
    for (int i = 0; i < 35; ++i) {
        int v = kIsBool[i] ? (i % 2) : (i * 7 - 40);
        if (i == 0)
            v = 252641280;
        if (i == 34)
            v = -2147483647 - 1;
        expected += std::string(kKeys[i]) + std::to_string(v) + "\n";
    }
    std::string text = Save(info);
    EXPECT_EQ(text, expected);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.substr(0, 29), "PAN_POS            252641280\n");
}

TEST_F(SettingsFile, RoundTripIncludingNegativeAndExtremeValues)
{
    MyCameraInfo info = Sample();
    Save(info);
    EXPECT_EQ(Values(Load()), Values(info));
}

TEST_F(SettingsFile, NullRecordWritesNothingAndNullStreamReadsNothing)
{
    {
        wxFile f(path_, wxFile::write);
        EXPECT_FALSE(SaveCameraInfo(nullptr, f));
    }
    std::ifstream in(path_);
    EXPECT_EQ(in.peek(), std::char_traits<char>::eof());

    MyCameraInfo info;
    info.m_nRedGain = 5;
    EXPECT_FALSE(LoadCameraInfo(&info, nullptr));
    EXPECT_EQ(info.m_nRedGain, 5);
    FILE* fp = std::fopen(path_.c_str(), "r");
    EXPECT_FALSE(LoadCameraInfo(nullptr, fp));
    std::fclose(fp);
}

TEST_F(SettingsFile, KeysAreIgnoredAndIndentationDoesNotMatter)
{
    MyCameraInfo info = Sample();
    Save(info);
    std::string edited;
    for (int i = 0; i < 35; ++i)
        edited += "\t  KEY" + std::to_string(i) + "   " +
                  std::to_string(SettingsLineValue(SettingsFileLines()[i], info)) + "\n\n";
    WriteText(edited);
    EXPECT_EQ(Values(Load()), Values(info));
}

TEST_F(SettingsFile, EmptyFileLeavesIntegersZeroAndTurnsBooleansTrue)
{
    WriteText("");
    std::vector<int> v = Values(Load());
    for (int i = 0; i < 35; ++i)
        EXPECT_EQ(v[i], kIsBool[i] ? 1 : 0) << kKeys[i];
}

TEST_F(SettingsFile, DeletedLineShiftsTheRest)
{
    MyCameraInfo info = Sample();
    std::string text = Save(info);
    // Delete line 19 (SLOW_SHUTTER): every later value lands one member earlier.
    std::vector<std::string> lines;
    std::stringstream ss(text);
    for (std::string l; std::getline(ss, l);)
        lines.push_back(l);
    lines.erase(lines.begin() + 18);
    std::string shortened;
    for (const std::string& l : lines)
        shortened += l + "\n";
    WriteText(shortened);
    std::vector<int> original = Values(info);
    std::vector<int> loaded = Values(Load());
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(loaded[i], original[i]);
    for (int i = 18; i < 34; ++i)
        EXPECT_EQ(loaded[i], kIsBool[i] ? (original[i + 1] != 0) : original[i + 1]) << kKeys[i];
    EXPECT_EQ(loaded[34], 0); // PRESET_SPEED keeps the fresh record's 0
}

TEST_F(SettingsFile, GarbledValueReadsTheRestOutOfStep)
{
    // Line 2 carries a word instead of a number: TILT_POS keeps 0, and the word
    // is taken as the name of the next record.
    WriteText("PAN_POS 11\nTILT_POS abc\nZOOM_POS 33\nFOCUS_POS 44\n");
    MyCameraInfo info = Load();
    EXPECT_EQ(info.m_nPanPos, 11);
    EXPECT_EQ(info.m_nTiltPos, 0);
    EXPECT_EQ(info.m_nZoomPos, 0);    // name "abc", then "ZOOM_POS" is no number
    EXPECT_EQ(info.m_nFocusPos, 33);  // name "ZOOM_POS", number 33
    EXPECT_EQ(info.m_nFocusMode, 44); // name "FOCUS_POS", number 44
}

TEST_F(SettingsFile, OverlongNameIsBounded)
{
    std::string text = std::string(5000, 'K') + " 7\n";
    for (int i = 1; i < 35; ++i)
        text += std::string(kKeys[i]) + "1\n";
    WriteText(text);
    MyCameraInfo info = Load(); // must not overrun the name buffer (sanitizer build)
    EXPECT_EQ(info.m_nPanPos, 0);
}

std::mutex g_logMutex;
std::vector<std::string> g_log;
void Collect(const wxString& text)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.push_back(text.ToStdString());
}

TEST_F(SettingsFile, IntegerRecordsAreLoggedInHexadecimal)
{
    MyCameraInfo info;
    info.m_nPanPos = 0x0F0F0000;
    info.m_nTiltPos = -1;
    Save(info);
    g_log.clear();
    SetLogSink(Collect);
    Load();
    SetLogSink(nullptr);
    ASSERT_EQ(g_log.size(), 26u); // the 26 integer members; booleans are not logged
    EXPECT_EQ(g_log[0], "PAN_POS: F0F0000");
    EXPECT_EQ(g_log[1], "TILT_POS: FFFFFFFF");
    EXPECT_EQ(g_log[8], "RED_GAIN: 0");
}

TEST(SettingsFileLines, EachKeyStoresItsMemberOfTheFieldRegistry)
{
    const SettingsFileLine* lines = SettingsFileLines();
    for (int i = 0; i < SETTINGS_FILE_LINES; ++i) {
        SCOPED_TRACE(kKeys[i]);
        EXPECT_STREQ(lines[i].key, kKeys[i]);
        ASSERT_NE(lines[i].field, nullptr);
        EXPECT_STREQ(lines[i].field->name, kMembers[i]);
        EXPECT_EQ(lines[i].field, FindCameraField(kMembers[i])); // the registry's own entry
        EXPECT_EQ(lines[i].field->IsBool(), kIsBool[i]);
        EXPECT_EQ(lines[i].field->arrayMember, nullptr);
        EXPECT_EQ(FindSettingsFileLine(kMembers[i]), &lines[i]);

        // Writing through the line changes that member and no other.
        MyCameraInfo info, blank;
        SetSettingsLineValue(lines[i], info, 1);
        int count = 0;
        const CameraField* fields = CameraFields(&count);
        for (int f = 0; f < count; ++f)
            EXPECT_EQ(fields[f].Get(info), &fields[f] == lines[i].field ? 1 : fields[f].Get(blank)) << fields[f].name;
    }
    for (const char* other : {"m_nFocusSpeed", "m_nPTDirection", "m_bLoaded", "m_nColorGain[0]", "PAN_POS", "", "nope"})
        EXPECT_EQ(FindSettingsFileLine(other), nullptr) << other;
    EXPECT_EQ(FindSettingsFileLine(nullptr), nullptr);
}

} // namespace
