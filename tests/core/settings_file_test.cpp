/*
 * Tests the camera settings text file, 35 lines of a padded name and a decimal number. Two readers
 * are covered: LoadCameraInfo goes by position, ignores names and accepts damaged files, while
 * ParseSettingsText refuses a faulty file with a message and leaves the target untouched. The
 * expected keys, kinds and members stand in tables here that must keep the order of
 * SettingsFileLines. Fixture tests write a temporary file and read it back with Load; the strict
 * tests work on text in memory and go to disk only for WriteSettingsFile.
 */
#include "AppLog.h"
#include "CameraFields.h"
#include "SettingsFile.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/file.h>
#include <wx/filename.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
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
// Shares its index with kKeys and kMembers. Nine entries are true, which leaves the 26 integers
// that the log test counts.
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

// Gives each test its own temporary file at path_, created before the test and deleted after it.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override { path_ = wxFileName::CreateTempFileName("tavlin-settings").ToStdString(); }
    void TearDown() override { std::remove(path_.c_str()); }

    // Saves and returns the file's raw bytes. The stream is binary so that a stray carriage return
    // would show, and the checks are EXPECT because ASSERT cannot be used in a function that
    // returns a value.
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

    // Also demands that the loader reports success, so it suits only files the loader accepts.
    // Empty and garbled ones are among them.
    MyCameraInfo Load()
    {
        MyCameraInfo info; // all zero, as a load starts
        FILE* fp = std::fopen(path_.c_str(), "r");
        EXPECT_NE(fp, nullptr);
        EXPECT_TRUE(LoadCameraInfo(&info, fp));
        std::fclose(fp);
        return info;
    }

    // Flattens a record to its 35 stored values in file order so that two records compare with one
    // ==. Members that the file does not hold are left out.
    std::vector<int> Values(const MyCameraInfo& info)
    {
        std::vector<int> v;
        for (int i = 0; i < SETTINGS_FILE_LINES; ++i)
            v.push_back(SettingsLineValue(SettingsFileLines()[i], info));
        return v;
    }

    std::string path_;
};

// Integers get i * 7 - 40, which differs from line to line and starts below zero: FOCUS_POS at
// index 3 gets -19. Booleans get i % 2, so both states occur among the nine.
MyCameraInfo Sample()
{
    MyCameraInfo info;
    for (int i = 0; i < SETTINGS_FILE_LINES; ++i)
        SetSettingsLineValue(SettingsFileLines()[i], info, kIsBool[i] ? (i % 2) : (i * 7 - 40));
    info.m_nPanPos = 0x0F0F0000;
    // The smallest int has to be written as a subtraction, since 2147483648 does not fit in an int
    // before the minus sign is applied.
    info.m_nPresetSpeed = -2147483647 - 1;
    return info;
}

TEST_F(SettingsFile, WritesTheExactLines)
{
    MyCameraInfo info = Sample();
    std::string expected;
    for (int i = 0; i < 35; ++i) {
        // Repeats the formula of Sample instead of reading the record, so the setter is checked
        // too. The two must be changed together.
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
        // Opening for writing empties the file, and the block closes it before it is read, so end
        // of file at the first peek means nothing was written.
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
    // New names and blank lines are put in; index 3 becomes a tab, two spaces, KEY3 and -19. The
    // loader needs only a word followed by a number.
    for (int i = 0; i < 35; ++i)
        edited += "\t  KEY" + std::to_string(i) + "   " +
                  std::to_string(SettingsLineValue(SettingsFileLines()[i], info)) + "\n\n";
    WriteText(edited);
    EXPECT_EQ(Values(Load()), Values(info));
}

TEST_F(SettingsFile, EmptyFileLeavesIntegersZeroAndTurnsBooleansTrue)
{
    // Load expects success here as well: running out of input is no error. The integers keep the 0
    // of a fresh record, but the booleans come out as 1.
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
    // From the gap on, member i receives line i + 1, and the receiving member's kind decides the
    // conversion. The 22 * 7 - 40 = 114 of IMAGE_STABILIZER lands in the boolean HR_MODE as 1,
    // while the 121 of DAY/NIGHT lands in IMAGE_STABILIZER unchanged.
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
    // The name is cut at a limit, so more K characters follow it instead of the 7, and the first
    // number cannot be read. Later members are not checked, because reading is out of step by
    // then.
    EXPECT_EQ(info.m_nPanPos, 0);
}

// Guards g_log while the sink is installed. The test clears the list before that and reads it
// after the sink is removed, so only Collect takes the lock.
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
    // Saving comes before the sink is set, so nothing it might log can add to the count of 26.
    Save(info);
    g_log.clear();
    SetLogSink(Collect);
    Load();
    // Removed before the ASSERT below, which could leave the test early with Collect still
    // installed.
    SetLogSink(nullptr);
    ASSERT_EQ(g_log.size(), 26u); // the 26 integer members; booleans are not logged
    EXPECT_EQ(g_log[0], "PAN_POS: F0F0000");
    EXPECT_EQ(g_log[1], "TILT_POS: FFFFFFFF");
    // RED_GAIN has index 9 in the file but 8 in the log, since the boolean D-ZOOM before it is
    // skipped. The leading spaces of its key are dropped as well.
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
        // Walks the whole registry, including members the file does not hold, and recognises the
        // written one by its address. The others must still equal the blank record.
        for (int f = 0; f < count; ++f)
            EXPECT_EQ(fields[f].Get(info), &fields[f] == lines[i].field ? 1 : fields[f].Get(blank)) << fields[f].name;
    }
    // These are a file key, an empty text and names that are not in kMembers. The lookup goes by
    // member name, so even the valid key PAN_POS finds nothing.
    for (const char* other : {"m_nFocusSpeed", "m_nPTDirection", "m_bLoaded", "m_nColorGain[0]", "PAN_POS", "", "nope"})
        EXPECT_EQ(FindSettingsFileLine(other), nullptr) << other;
    EXPECT_EQ(FindSettingsFileLine(nullptr), nullptr);
}

// A complete file with distinct values, as the station writes it.
std::string ValidText(MyCameraSettings& settings)
{
    // The reset comes first so that members outside the 35 lines have a defined state too. The
    // caller gets the result twice, as the filled record and as its text.
    ResetCameraSettings(settings);
    const SettingsFileLine* lines = SettingsFileLines();
    for (int i = 0; i < SETTINGS_FILE_LINES; ++i)
        SetSettingsLineValue(lines[i], settings, lines[i].field->IsBool() ? i % 2 : i * 7 - 20);
    return SettingsFileText(settings);
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Puts back the newlines that SplitLines drops, so an edit in between works on plain lines.
std::string Join(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    return text;
}

TEST(StrictSettingsFile, ReadsWhatTheStationWritesAndCrLfLines)
{
    MyCameraSettings written;
    const std::string text = ValidText(written);
    MyCameraSettings read;
    ResetCameraSettings(read);
    std::string error;
    ASSERT_TRUE(ParseSettingsText(text, read, error)) << error;
    const SettingsFileLine* lines = SettingsFileLines();
    for (int i = 0; i < SETTINGS_FILE_LINES; ++i)
        EXPECT_EQ(SettingsLineValue(lines[i], read), SettingsLineValue(lines[i], written)) << lines[i].key;

    // Carriage returns before the newline are accepted. Only success is checked here, because read
    // already holds the same values from the first parse.
    std::string crlf;
    for (const std::string& l : SplitLines(text))
        crlf += l + "\r\n";
    EXPECT_TRUE(ParseSettingsText(crlf, read, error)) << error;
}

// One damaged file: edit receives a copy of the 35 good lines and returns the whole text to parse.
// The string in what becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
struct BadFile {
    const char* what;
    std::function<std::string(std::vector<std::string>)> edit;
    const char* error; // the start of the message
};

class StrictSettingsFileRefuses : public ::testing::TestWithParam<BadFile> {};

TEST_P(StrictSettingsFileRefuses, NamingTheLineAndChangingNothing)
{
    MyCameraSettings written;
    const std::vector<std::string> lines = SplitLines(ValidText(written));
    MyCameraSettings target;
    ResetCameraSettings(target);
    // The good file holds 9 * 7 - 20 = 43 for this member, so a line stored before the fault was
    // found would show as a change from 123.
    target.m_nRedGain = 123;
    const MyCameraSettings before = target;
    std::string error;
    EXPECT_FALSE(ParseSettingsText(GetParam().edit(lines), target, error));
    // rfind with position 0 looks only at the start, so the expected text is a prefix and the
    // message may go on.
    EXPECT_EQ(error.rfind(GetParam().error, 0), 0u) << error;
    EXPECT_EQ(std::memcmp(&target, &before, sizeof target), 0) << "nothing was taken from a refused file";
}

INSTANTIATE_TEST_SUITE_P(Cases, StrictSettingsFileRefuses,
                         ::testing::Values(BadFile{"MissingLine",
                                                   [](std::vector<std::string> l) {
                                                       l.erase(l.begin() + 5);
                                                       return Join(l);
                                                   },
                                                   "the file has 34 lines; a settings file has 35"},
                                           BadFile{"ExtraLine",
                                                   [](std::vector<std::string> l) {
                                                       l.push_back("EXTRA 1");
                                                       return Join(l);
                                                   },
                                                   "the file has 36 lines"},
                                           BadFile{"WordForANumber",
                                                   [](std::vector<std::string> l) {
                                                       l[11] = "   BLUE_GAIN       abc";
                                                       return Join(l);
                                                   },
                                                   "line 12: \"   BLUE_GAIN       abc\" is not a name and a number"},
                                           BadFile{"TrailingText",
                                                   [](std::vector<std::string> l) {
                                                       l[2] += " metres";
                                                       return Join(l);
                                                   },
                                                   "line 3: "},
                                           BadFile{"BooleanTwo",
                                                   [](std::vector<std::string> l) {
                                                       // Stricter than LoadCameraInfo, which turns a
                                                       // nonzero number into true.
                                                       l[6] = "D-ZOOM             2";
                                                       return Join(l);
                                                   },
                                                   "line 7: D-ZOOM must be 0 or 1, not 2"},
                                           BadFile{"TooLarge",
                                                   [](std::vector<std::string> l) {
                                                       l[0] = "PAN_POS            99999999999";
                                                       return Join(l);
                                                   },
                                                   "line 1: PAN_POS 99999999999 is out of range"},
                                           BadFile{"Binary",
                                                   [](std::vector<std::string>) {
                                                       // The literal is split after \x7f because E is a hex
                                                       // digit and would be read as part of the escape. The
                                                       // length of 10 is needed since a plain C string
                                                       // would end at the first zero byte, after 7.
                                                       return std::string("\x7f"
                                                                          "ELF\x02\x01\x01\0\0\0",
                                                                          10);
                                                   },
                                                   "line 1: not text"},
                                           BadFile{"Empty", [](std::vector<std::string>) { return std::string(); },
                                                   "the file has 0 lines"}),
                         [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.what); });

TEST(StrictSettingsFile, SavingReplacesTheFileWholeAndLeavesNoTemporaryFile)
{
    // mkdtemp writes the final name over the X characters, so this must be a writable array.
    char dir[] = "/tmp/tavlin-settings-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/camera.txt";
    MyCameraSettings settings;
    const std::string text = ValidText(settings);
    std::string error;
    ASSERT_TRUE(WriteSettingsFile(path, settings, error)) << error;
    std::ifstream in(path);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), text);
    // ls -A also lists names that start with a dot, so a hidden temporary file would be counted.
    EXPECT_EQ(std::system(("test $(ls -A " + std::string(dir) + " | wc -l) -eq 1").c_str()), 0)
        << "only the file itself is left";
    // A directory that does not exist: a clear reason.
    EXPECT_FALSE(WriteSettingsFile(std::string(dir) + "/missing/camera.txt", settings, error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    std::system(("rm -rf " + std::string(dir)).c_str());
}

// On a full disk the save fails with its reason and the old file stays whole.
// Runs in a child process with a mount namespace and a tiny tmpfs of its own
// (root only; skipped otherwise).
TEST(StrictSettingsFile, AFullDiskKeepsTheOldFile)
{
    // The child reports through its exit code, because a failed EXPECT in it would not reach the
    // parent. _exit skips the exit handlers and the stream flushing inherited from the test
    // program.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Making the mounts private keeps the tmpfs mounted below out of the parent's namespace.
        // 77 marks a setup step that was refused, which the parent turns into a skip.
        if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            _exit(77);
        char dir[] = "/tmp/tavlin-full-XXXXXX";
        if (!mkdtemp(dir) || mount("tmpfs", dir, "tmpfs", 0, "size=16k") != 0)
            _exit(77);
        const std::string path = std::string(dir) + "/camera.txt";
        MyCameraSettings old;
        const std::string oldText = ValidText(old);
        std::string error;
        if (!WriteSettingsFile(path, old, error))
            _exit(10);
        // Fill the rest of the disk.
        FILE* filler = std::fopen((std::string(dir) + "/filler").c_str(), "w");
        const std::string block(512, 'x');
        // fwrite alone may only fill the stdio buffer, so each block is flushed to bring the full
        // disk to light. The loop ends on a short write or a failed flush.
        while (filler && std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
               std::fflush(filler) == 0) {
        }
        if (filler)
            std::fclose(filler);
        // The values differ from the old ones so that a partly overwritten file would not match
        // oldText.
        MyCameraSettings changed = old;
        changed.m_nRedGain = 42;
        changed.m_nPanPos = 0x0F0F0000;
        const bool saved = WriteSettingsFile(path, changed, error);
        std::ifstream in(path);
        std::stringstream content;
        content << in.rdbuf();
        // Two names are expected, camera.txt and filler; a third would be a leftover.
        const int left = std::system(("test $(ls -A " + std::string(dir) + " | wc -l) -eq 2").c_str());
        umount(dir);
        rmdir(dir);
        if (saved)
            _exit(11); // it claimed success
        if (error.find("No space left") == std::string::npos)
            _exit(12);
        if (content.str() != oldText)
            _exit(13); // the old file was damaged
        if (left != 0)
            _exit(14); // a temporary file was left behind
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // WEXITSTATUS has a meaning only after a normal exit, so death by a signal is caught first.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "needs root to mount a small file system";
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "11 claimed success, 12 no reason, 13 old file damaged, 14 temporary file left";
}

} // namespace
