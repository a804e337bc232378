// Comparing two cameras' settings: the settings the advanced mode marks when
// two columns are compared (each with the id offset of its label in the
// settings editor), and the differences of two settings files.
#pragma once

#include "CameraFields.h"
#include "MyCameraInfo.h"

#include <string>
#include <vector>

struct ComparedSetting {
    int labelOffset; // added to an editor's base id: its label's id
    const CameraField* field;
};

// The compared settings in the editor's order; COUNT receives their number (29).
const ComparedSetting* ComparedSettings(int* count);
// The compared settings whose values differ between A and B, in that order.
std::vector<const ComparedSetting*> DifferingSettings(const MyCameraSettings& a, const MyCameraSettings& b);

// One line per member of the settings file whose values differ, in file
// order: "MEMBER: A -> B" with the member's name in the record.
std::vector<std::string> SettingsFileDifferences(const MyCameraSettings& a, const MyCameraSettings& b);
