// Which control of the control pages sends which command with which bytes:
// one table for the four pages (Basic, Picture, Advanced, Color) and for
// writing a whole record back to a camera, so that "slider N at position P"
// or "record value V" turns into the same bytes everywhere.
//
// A row is one control of a page: its ids, label, kind, the record member(s)
// it reads and writes, how a slider position becomes a record value and a
// record value the text of its value box (from the value tables), the
// commands that set the camera to a value, and the inquiries that read the
// value back. Record values are what MyCameraSettings holds (the red gain as
// 0 to 255, the iris as its VISCA value, the exposure compensation as -1 when
// it is off); slider positions are what the page's slider shows.
#pragma once

#include "MyCameraInfo.h"
#include "VISCACommands.h"

#include <wx/string.h>

#include <array>
#include <string>
#include <vector>

enum class ControlPage { Basic, Picture, Advanced, Color, WriteBack };

enum class ControlKind {
    Slider,      // slider with a value box; sends its value
    SliderSteps, // the same with "<" and ">" step buttons
    Local,       // slider with a value box that only sets a drive speed of the record
    Jog,         // three-position drive lever with two labels
    JogSteps,    // the same with "<" and ">" buttons that nudge the drive
    Toggle,      // two exclusive choice buttons
    Choice,      // label and combo box
    Position,    // no control: a position the settings write-back sets
};

// How a slider position, a record value and the value box's text relate.
enum class ControlMapping {
    None,
    Number,      // value = position, text "%d"
    DriveSpeed,  // value = position, 1 for 0 (pan/tilt speed)
    GainLimit,   // value = position + 4, table_exposure_gain_limit
    ExpComp,     // value = position - 1 (-1: "OFF"), "%.1fdB"
    Shutter,     // value = position, table_shutter_speed5994
    Iris,        // value 0 for position 0, else position + 4, table_iris
    Gain,        // value = position + 1, table_exposure_gain
    Bright,      // value 0 for position 0, else position + 4, text: the position
    NR,          // value = position, "OFF" for 0
    NearLimit,   // position + 1, table_near_limit; with a "QLB" lens near_limit_LUT_Inv, table_near_limit_QLB
    PresetSpeed, // table_preset_speed, "%d/sec"
    PTMaxSpeed,  // value = position, "5/sec" for 0, else position x 10 "/sec"
    GammaOffset, // value = position - 16
    DayNight,    // choice: 0 automatic switching (m_bDayNightAuto), else m_nDayNight 2 or 3
    ColorGain,   // per-colour control: percent 0 to 200 of 0 to 255; else 0 to 14 shown as percent
    ColorHue,    // per-colour control: 0 to 255 shown - 128; else 0 to 14 shown - 7
};

// How the camera reports the value to a row's inquiry.
enum class ReadBackForm {
    Byte,        // y0 50 vv FF: vv as a signed byte
    IsTwo,       // y0 50 vv FF: true when vv is 2
    IsSix,       // y0 50 vv FF: true when vv is 6 (visibility enhancer)
    Nibbles,     // y0 50 00 00 0p 0q FF: p x 16 + q
    FirstOfFour, // y0 50 0p 0q 0r 0s FF: p
    Second,      // y0 50 0p 0q FF: q as a signed byte (defog level)
    First,       // y0 50 pp tt FF: pp as a signed byte (pan/tilt maximum speed)
    ColorValue,  // y0 50 0p 0q FF: p x 16 + q
    GammaOffset, // y0 50 00 00 00 0s 0p 0q FF: p x 16 + q, negative when s is not 0
};

// What a row asks the camera after the camera accepted its final value.
enum class ControlFollowUp {
    None,
    ReadBlock,  // the page's block again (exposure values change with each other)
    ReadBright, // INQ_BRIGHT_POSITION into m_nBright
    ReadGains,  // INQ_R_GAIN and INQ_B_GAIN into m_nRedGain and m_nBlueGain
};

struct ControlChoice {
    const char* text;           // the text the page shows
    int value;                  // the record value it stands for
    VISCA_COMMAND_TYPE command; // the command that sets it
    int a1;                     // its first argument
};

struct ControlReadBack {
    VISCA_COMMAND_TYPE inquiry;
    ReadBackForm form;
    const char* member; // CameraFields name of the member it sets
};

struct ControlCommand {
    VISCA_COMMAND_TYPE type = COM_POWER_ON;
    std::array<unsigned char, 18> args{};
};
using ControlCommands = std::vector<ControlCommand>;

// The model's capabilities the rows depend on.
struct ControlContext {
    bool qlbLens = false; // m_strLensModel contains "QLB"
    bool extColor = true; // per-colour gain and hue, with fine ranges
    bool hasTally = true; // a tally lamp
};
ControlContext ControlContextOf(const MyCameraInfo& info);

struct ControlRow {
    ControlPage page;
    int id;                 // the control's id N (toggle and jog rows: their base id); without the page's offset
    int labelId;            // the row label's id (N - 1 for builder rows)
    const char* section;    // title of the section the row opens, or nullptr
    const char* label;      // the row label's text
    const char* rightLabel; // jogs: the label at the right end
    ControlKind kind;
    const char* member;  // CameraFields name of the member it reads and writes, or nullptr
    const char* member2; // a second member written together with the first, or nullptr
    ControlMapping mapping;
    int minimum, maximum;        // slider range without capabilities (-1, -1: jog)
    int initial;                 // initial slider position, or index of the initially shown choice (-1: none)
    VISCA_COMMAND_TYPE command;  // slider and position rows: the command that sets the value
    VISCA_COMMAND_TYPE stepUp;   // ">" button, jogs: the drive right of the centre
    VISCA_COMMAND_TYPE stepDown; // "<" button, jogs: the drive at or left of the centre
    VISCA_COMMAND_TYPE stop;     // jogs: the stop
    int index;                   // colour rows: the colour 0 to 6
    const ControlChoice* choices;
    int choiceCount;
    ControlReadBack readBack[3]; // inquiries a label click sends, in order; inquiry 0 ends the list
    ControlFollowUp followUp;
    int followUpDelayMs;
};

// Every row, page by page in the order the pages show them; COUNT receives their number.
const ControlRow* ControlRows(int* count);
// The rows of one page in their order.
std::vector<const ControlRow*> ControlRowsOf(ControlPage page);
// The row whose control (or, for toggles and step rows, one of whose
// buttons) has ID on PAGE; nullptr when none.
const ControlRow* FindControlRow(ControlPage page, int id);
// The row whose label has LABEL_ID on PAGE; nullptr when none.
const ControlRow* FindControlRowByLabel(ControlPage page, int labelId);

// The record value of ROW in SETTINGS (booleans 0 or 1; the day/night row: 0
// for automatic switching, else m_nDayNight).
int ControlGet(const ControlRow& row, const MyCameraSettings& settings);
// Stores VALUE as ROW's value in SETTINGS.
void ControlSet(const ControlRow& row, MyCameraSettings& settings, int value);
// Copies ROW's member(s) from FROM into TO.
void ControlCopy(const ControlRow& row, const MyCameraSettings& from, MyCameraSettings& to);
// Whether ROW's member(s) differ between A and B.
bool ControlDiffers(const ControlRow& row, const MyCameraSettings& a, const MyCameraSettings& b);

// Setting a camera to a record: REVERT of each page and the settings write-back.
enum class ApplyOrder { BasicRevert, PictureRevert, AdvancedRevert, ColorRevert, WriteBack };

// Slider range and values.
int ControlMaximum(const ControlRow& row, const ControlContext& context);
int ControlValueOfPosition(const ControlRow& row, int position, const ControlContext& context);
// The slider position that shows VALUE; false when VALUE has none (outside
// the row's table or range).
bool ControlPositionOfValue(const ControlRow& row, int value, const ControlContext& context, int& position);
// The text of the value box for VALUE: the table's label, or the raw value in
// parentheses, "(25)", when VALUE is outside the table.
wxString ControlValueText(const ControlRow& row, int value, const ControlContext& context);

// Choices (toggles: 0 the first button, 1 the second; combos in their order).
// The index of the choice of VALUE, -1 when none.
int ControlChoiceOf(const ControlRow& row, int value);
// The choice whose text is TEXT, -1 when none.
int ControlChoiceByText(const ControlRow& row, const wxString& text);

// Whether the value(s) of ROW in SETTINGS lie in the row's range (a choice's
// value, a slider's table or range, four nibbles of a position): only those
// are ever encoded into a command.
bool ControlValueInRange(const ControlRow& row, const MyCameraSettings& settings, const ControlContext& context);
// "m_nGainLimit 255 is out of range": ROW's member and value in SETTINGS.
std::string ControlRangeError(const ControlRow& row, const MyCameraSettings& settings);
// The rows ORDER would set (as StepsToApply chooses them) whose values in
// TARGET are out of range for a camera whose record is CURRENT, in the
// order's order.
std::vector<const ControlRow*> ControlRowsOutOfRange(ApplyOrder order, const MyCameraInfo& target,
                                                     const MyCameraInfo& current, bool force = false);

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

struct ApplyStep {
    const ControlRow* row = nullptr;
    ControlCommands commands;
};

// The steps that bring a camera holding CURRENT to TARGET, in the order of
// ORDER: one per row whose value differs (FORCE: every row, for the
// write-back) and for which commands exist. The write-back also sends the
// near limit only between equal lens models, the image flip only when it
// differs, the focus position only in manual focus, and the zoom and pan/tilt
// positions always. A step is done when the camera accepted all its commands;
// the caller then copies the row's members into its record (ControlCopy).
std::vector<ApplyStep> StepsToApply(ApplyOrder order, const MyCameraInfo& target, const MyCameraInfo& current,
                                    bool force = false);
// The rows ORDER visits, in its order.
std::vector<const ControlRow*> ApplyOrderRows(ApplyOrder order);
// The write-back's progress (0 to 100) once ROW's step is done, whether or
// not it sent anything, -1 when the write-back shows none after it (the gain
// limit's 23 is shown only when the gain limit was sent).
int WriteBackProgress(const ControlRow& row);
