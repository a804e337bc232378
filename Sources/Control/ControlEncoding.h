// The bytes of the control table: the commands that set a camera to a row's
// value (sliders, choices, positions), the commands of jogs and step buttons,
// and the decoding of the replies to a row's inquiries into the record.
#pragma once

#include "ControlMappings.h"

#include <array>
#include <vector>

struct ControlCommand {
    VISCA_COMMAND_TYPE type = COM_POWER_ON;
    std::array<unsigned char, 18> args{};
};
using ControlCommands = std::vector<ControlCommand>;

// The commands that set the camera to VALUE when it holds CURRENT; empty when
// no command exists for VALUE or it is out of range (the value then cannot be
// sent).
ControlCommands ControlCommandsFor(const ControlRow& row, int value, const MyCameraSettings& current,
                                   const ControlContext& context);
// The same, with the value(s) taken from TARGET.
ControlCommands ControlCommandsTo(const ControlRow& row, const MyCameraSettings& target,
                                  const MyCameraSettings& current, const ControlContext& context);

// Jogs: the command for the lever at POSITION (0 to MAXIMUM) held, or its stop
// when RELEASED; SPEED goes into a1 of a drive.
ControlCommand ControlJogCommand(const ControlRow& row, int position, int maximum, int speed, bool released);
// Step buttons: the commands of the ">" (UP true) or "<" button when the row
// holds VALUE; empty when the value is at its end of the range.
ControlCommands ControlStepCommands(const ControlRow& row, bool up, int value);
// The value a step leaves in the record when the camera accepted it (jogs: unchanged).
int ControlStepValue(const ControlRow& row, bool up, int value);

// Reads the reply MSG (LEN bytes, no IP header) to READ_BACK into SETTINGS;
// false, changing nothing, when it is not an inquiry reply of that form.
bool ControlApplyReadBack(const ControlReadBack& readBack, const unsigned char* msg, int len,
                          MyCameraSettings& settings);
// The arguments of a row's inquiry (colour rows name their colour in a1).
std::array<unsigned char, 18> ControlReadBackArgs(const ControlRow& row);
