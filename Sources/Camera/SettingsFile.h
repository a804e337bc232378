// The camera settings file: 35 lines of a 19-character key and a decimal value.
#pragma once

#include "CameraFields.h"
#include "MyCameraInfo.h"

#include <cstdio>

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
