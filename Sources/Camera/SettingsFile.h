// The camera settings file: 35 lines of a 19-character key and a decimal value.
#pragma once

#include "CameraFields.h"
#include "MyCameraInfo.h"

#include <cstdio>
#include <string>

class wxFile;

constexpr int SETTINGS_FILE_LINES = 35;
constexpr int SETTINGS_KEY_WIDTH = 19;

// One line of the file, in file order.
struct SettingsFileLine {
    const char* key;          // exactly 19 characters
    const CameraField* field; // the member stored: an int or bool of the settings block
};

// The SETTINGS_FILE_LINES lines in file order.
const SettingsFileLine* SettingsFileLines();
// The line that stores the member of that CameraFields name, or nullptr.
const SettingsFileLine* FindSettingsFileLine(const char* member);

// Writes the 35 lines of INFO to FILE; false, writing nothing, when INFO is null.
bool SaveCameraInfo(const MyCameraInfo* info, wxFile& file);

// Reads 35 records from FP into INFO strictly by position (keys are ignored).
// False, reading nothing, when INFO or FP is null; otherwise true whatever was read.
bool LoadCameraInfo(MyCameraInfo* info, FILE* fp);

// The value of a line's member as it is written to the file.
int SettingsLineValue(const SettingsFileLine& line, const MyCameraSettings& settings);
void SetSettingsLineValue(const SettingsFileLine& line, MyCameraSettings& settings, int value);

// The 35 lines of INFO as the file holds them.
std::string SettingsFileText(const MyCameraSettings& settings);

// Reads TEXT as a settings file into SETTINGS: exactly 35 lines, each a name
// and a decimal integer (booleans 0 or 1), nothing else; the keys are not
// compared, the values go by position. Anything else (another number of
// lines, a value that is not a number or is out of range, text that is not a
// settings file at all) is refused with ERROR naming the line, and SETTINGS is
// left as it was.
bool ParseSettingsText(const std::string& text, MyCameraSettings& settings, std::string& error);
// The same for the file at PATH; ERROR also tells why the file could not be read.
bool ReadSettingsFile(const std::string& path, MyCameraSettings& settings, std::string& error);

// Writes the settings file at PATH without ever leaving a half-written file:
// the lines go to a new file beside it, which is flushed to the disk and then
// renamed over PATH. On failure the old file at PATH is left as it was and
// ERROR says why.
bool WriteSettingsFile(const std::string& path, const MyCameraSettings& settings, std::string& error);
