/*
 * Writes and reads a camera's settings as lines of padded key and decimal number, with kFileOrder
 * as the one table that fixes which member stands on which line. SettingsFileLines resolves that
 * table once, and every reader and writer walks it by position. There are two routes:
 * SaveCameraInfo and LoadCameraInfo stream through an already open file and check little, while
 * ReadSettingsFile and WriteSettingsFile work on a path, refuse bad input with a message and
 * replace the file in one step. Both routes produce the same layout.
 */
#include "SettingsFile.h"

#include "AppLog.h"

#include <wx/file.h>

#include <array>
#include <cstring>
#include <cstdint>
#include <vector>
#include <unistd.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <cerrno>

namespace {

// The file's keys in file order, each with the CameraFields name of its member.
struct KeyedMember {
    // Padded to SETTINGS_KEY_WIDTH so that the values line up. It must hold no space inside the
    // name, since both readers end the name at the first white space.
    const char* key;
    const char* member;
};

// Values are read back by position and not by key, so moving, adding or removing an entry changes
// the meaning of files already saved. Each member name must be known to FindCameraField, whose
// result is used without a check.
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

// The key brings its own padding, so the value follows it directly: "NR" and its 17 spaces, then
// "3" and a line feed.
void __mywrite(wxFile& file, const wxString& key, int value)
{
    wxString line = key + wxString::Format("%d", value) + "\n";
    file.Write(line, wxConvUTF8);
}

// One record: a name of at most 127 characters and a number.
constexpr int kNameSize = 128;

// The %s conversion skips leading blanks, so indented keys read like the others, and its limit of
// 127 leaves room for the terminating zero in kNameSize. At the end of the file, or when no number
// follows the name, the member keeps the value it had. The log shows the number in hexadecimal.
void __myread(FILE* fp, int& member)
{
    char name[kNameSize] = "";
    if (std::fscanf(fp, "%127s %d\n", name, &member) == EOF)
        name[0] = '\0';
    SendLogMessage(wxString::Format("%s: %X", wxString(name, wxConvUTF8), static_cast<unsigned>(member)));
}

// Reads through an int because fscanf cannot store into a bool. Any number but 0 gives true, and
// so does a record with no readable number, as value then stays -1.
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
    // A local static is initialised once, on the first call, and lives until the program ends, so
    // callers may keep pointers to its lines.
    static const std::array<SettingsFileLine, SETTINGS_FILE_LINES> lines = [] {
        std::array<SettingsFileLine, SETTINGS_FILE_LINES> out{};
        for (int i = 0; i < SETTINGS_FILE_LINES; ++i)
            out[i] = {kFileOrder[i].key, FindCameraField(kFileOrder[i].member)};
        return out;
    }();
    return lines.data();
}

// Looks up by the field's name in the record, such as "m_nNR", not by the key in the file.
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
        // The member pointer's type picks the __myread overload, so the field must be asked for
        // its type first; only the pointer that matches it may be used.
        if (f.IsBool())
            __myread(fp, info->*f.boolMember);
        else
            __myread(fp, info->*f.intMember);
    }
    return true;
}

// Must build the same text as SaveCameraInfo, key, decimal value and line feed, so that files from
// either route can be read by both.
std::string SettingsFileText(const MyCameraSettings& settings)
{
    std::string text;
    const SettingsFileLine* lines = SettingsFileLines();
    for (int i = 0; i < SETTINGS_FILE_LINES; ++i)
        text += std::string(lines[i].key) + std::to_string(SettingsLineValue(lines[i], settings)) + "\n";
    return text;
}

namespace {

// NUMBER counts from 1, so callers add one to their index.
std::string LineError(int number, const std::string& what)
{
    return "line " + std::to_string(number) + ": " + what;
}

// A name and a decimal integer, white space around and between.
bool ParseLine(const std::string& line, std::string& name, long long& value)
{
    // With "   RED_GAIN        12" the name starts at 3 and ends before 11, and the value parsed
    // is 12. An empty or blank line has no name and is refused.
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos)
        return false;
    const size_t nameEnd = line.find_first_of(" \t", i);
    // A name that runs to the end of the line has no number after it. The limit of 127 is the one
    // __myread has for its buffer.
    if (nameEnd == std::string::npos || nameEnd - i > 127)
        return false;
    name = line.substr(i, nameEnd - i);
    i = line.find_first_not_of(" \t", nameEnd);
    if (i == std::string::npos)
        return false;
    // Only a minus sign is accepted; with a plus sign no digit is found and the line is refused.
    size_t digits = i + (line[i] == '-' ? 1 : 0);
    size_t end = digits;
    while (end < line.size() && line[end] >= '0' && line[end] <= '9')
        end++;
    // At most 11 digits pass, so stoll below cannot overflow a long long and throw. The int range
    // is left to the caller, which can then name the value in its message. Anything but blanks
    // after the number is refused too.
    if (end == digits || end - digits > 11 || line.find_first_not_of(" \t", end) != std::string::npos)
        return false;
    value = std::stoll(line.substr(i, end - i));
    return true;
}

} // namespace

bool ParseSettingsText(const std::string& text, MyCameraSettings& settings, std::string& error)
{
    // Split into lines; a last line without its line feed still counts.
    std::vector<std::string> lines;
    // "a\nb" and "a\nb\n" both give two lines, because a final line feed leaves start at the end
    // of the text. A further empty line would count as a line. The carriage return of a CR LF
    // ending is dropped.
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    // Runs before the line count so that a binary file is reported as not being text, rather than
    // as having a wrong number of lines. The unsigned type matters: with a signed char, bytes from
    // 0x80 up would be negative and miss the second test.
    for (size_t n = 0; n < lines.size(); n++) {
        for (unsigned char c : lines[n]) {
            if (c == 0 || c >= 0x80 || (c < 0x20 && c != '\t')) {
                error = LineError((int)n + 1, "not text: this is not a settings file");
                return false;
            }
        }
    }
    if (lines.size() != SETTINGS_FILE_LINES) {
        error = "the file has " + std::to_string(lines.size()) + " lines; a settings file has " +
                std::to_string(SETTINGS_FILE_LINES);
        return false;
    }
    // Values go into a copy, which is assigned to SETTINGS only after the last line has passed.
    // Starting from SETTINGS keeps the members the file does not hold.
    MyCameraSettings read = settings;
    const SettingsFileLine* fileLines = SettingsFileLines();
    for (int n = 0; n < SETTINGS_FILE_LINES; n++) {
        std::string name;
        long long value = 0;
        // The key is stripped of its padding on both sides for the error message only; the name in
        // the file is not compared with it.
        const std::string key =
            std::string(fileLines[n].key).substr(0, std::string(fileLines[n].key).find_last_not_of(' ') + 1);
        const std::string trimmedKey = key.substr(key.find_first_not_of(' '));
        if (!ParseLine(lines[n], name, value)) {
            error = LineError(n + 1, "\"" + lines[n] + "\" is not a name and a number (" + trimmedKey + " expected)");
            return false;
        }
        // Must come before the cast to int below: ParseLine lets through numbers such as
        // 99999999999.
        if (value < INT32_MIN || value > INT32_MAX) {
            error = LineError(n + 1, name + " " + std::to_string(value) + " is out of range");
            return false;
        }
        // Stricter than __myread, which takes any number but 0 as true.
        if (fileLines[n].field->IsBool() && value != 0 && value != 1) {
            error = LineError(n + 1, name + " must be 0 or 1, not " + std::to_string(value));
            return false;
        }
        SetSettingsLineValue(fileLines[n], read, static_cast<int>(value));
    }
    settings = read;
    return true;
}

// Collects the whole file in memory and leaves all judgement of its content to ParseSettingsText.
// SETTINGS is untouched on each failure here, since that call comes last.
bool ReadSettingsFile(const std::string& path, MyCameraSettings& settings, std::string& error)
{
    FILE* fp = std::fopen(path.c_str(), "rb");
    if (!fp) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string text;
    char buf[4096];
    // Reading stops once 64 KiB, or 16 full buffers, are held, so a huge file is never loaded
    // whole; the size test after the loop then refuses it.
    size_t n = 0;
    // A settings file is small: more than a few kilobytes is something else.
    while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0 && text.size() < 64 * 1024)
        text.append(buf, n);
    // fread also returns 0 on an error, so only ferror tells a failed read from the end of the
    // file, and it has to be asked before fclose.
    const bool failed = std::ferror(fp) != 0;
    std::fclose(fp);
    if (failed) {
        error = "cannot read " + path;
        return false;
    }
    if (text.size() >= 64 * 1024) {
        error = path + " is too large for a settings file";
        return false;
    }
    return ParseSettingsText(text, settings, error);
}

bool WriteSettingsFile(const std::string& path, const MyCameraSettings& settings, std::string& error)
{
    const std::string text = SettingsFileText(settings);
    const size_t slash = path.rfind('/');
    // "a/b" gives "a", "/b" gives "/" and a bare "b" gives the current directory.
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    // The temporary file, ".b.XXXXXX" for "b", lies in the target's own directory because rename
    // cannot move a file between file systems.
    std::string temp = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "." +
                       path.substr(slash == std::string::npos ? 0 : slash + 1) + ".XXXXXX";
    // mkstemp replaces the X characters in place, so it needs a writable buffer ending in zero;
    // the name it chose is read back below.
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = "cannot write in " + dir + ": " + std::strerror(errno);
        return false;
    }
    temp = name.data();
    // For failures while fd is still open. The message is built first, because close and unlink
    // may change errno.
    auto fail = [&](const std::string& what) {
        error = what + ": " + std::strerror(errno);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    // The new file takes the old one's permissions, or the usual ones.
    struct stat old {};
    ::fchmod(fd, ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    // write may take fewer bytes than asked, so the loop goes on from what is done; a call
    // interrupted by a signal is repeated.
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail("cannot write " + path);
        }
        done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    if (::fsync(fd) != 0)
        return fail("cannot write " + path);
    // Does not go through fail, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    // rename swaps the files in one step: whoever opens PATH finds either the old content or the
    // new.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    // The new name itself is on the disk too.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place here, so failing to open or flush the directory does not
    // make the call fail.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}
