// Tables that turn camera values into the labels an operator knows, and back.
#pragma once

#include "VISCACommands.h"

#include <wx/string.h>

extern const wxString table_shutter_speed5994[22];
extern const wxString table_iris[14];
extern const wxString table_exposure_gain[15];
extern const wxString table_exposure_gain_limit[12];
extern const wxString table_near_limit[15];
extern const wxString table_near_limit_QLB[7];
extern const wxString table_WB_mode[10];
extern const wxString table_stabilizer[4];

extern const int near_limit_LUT[13];
extern const int near_limit_LUT_Inv[7];
extern const VISCA_COMMAND_TYPE table_wb_mode[10];
extern const int table_preset_speed[48];

extern const int IDsAllLabels[23];
extern const int IDsAllLabelsPreset[31];
extern const int IDsAllLabelsAdvanced[19];
extern const int IDsAllLabelsColor[14];

// Slider position of a preset speed: the first entry of table_preset_speed
// equal to SPEED, 0 when none is.
int PresetSpeedPosition(int speed);
// VISCA iris value of an iris slider position: 0 for CLOSE, else position + 4.
int IrisValueOfPosition(int position);
