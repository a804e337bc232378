// The rows of the control table: one row for each control of the four control
// pages (Basic, Picture, Advanced, Color) and for each position the settings
// write-back sets, named by a key (ControlKey), with its label, kind, the
// record member(s) it reads and writes, its slider range or choices, the
// commands of its buttons and levers, and the inquiries that read its value
// back. How positions, values and texts relate is in ControlMappings.h, the
// bytes of the commands in ControlEncoding.h.
//
// Record values are what MyCameraSettings holds (the red gain as 0 to 255,
// the iris as its VISCA value, the exposure compensation as -1 when it is
// off); slider positions are what the page's slider shows. The rows know
// nothing of windows: the pages number their controls by the keys
// (Sources/Layout/Panel/ControlIds.h).
#pragma once

#include "MyCameraInfo.h"
#include "VISCACommands.h"

#include <vector>

enum class ControlPage { Basic, Picture, Advanced, Color, WriteBack };

// One key for each row. A setting shown on two pages has a row on each, named
// after its page.
enum class ControlKey {
    // Basic
    BasicImageFlip,
    PTSpeed,
    BasicDirection,
    BasicFocusMode,
    FocusSpeed,
    FocusJog,
    BasicZoomSpeed,
    ZoomJog,
    BasicDZoom,
    BasicWBMode,
    BasicRedGain,
    BasicBlueGain,
    BasicExposureMode,
    BasicGainLimit,
    BasicExpComp,
    BasicShutter,
    BasicIris,
    BasicGain,
    BasicBright,
    BasicNR,
    BasicAperture,
    BasicTally,
    Display,
    // Picture
    PictureFocusMode,
    NearLimit,
    PictureDZoom,
    PictureZoomSpeed,
    PictureWBMode,
    PictureRedGain,
    PictureBlueGain,
    PictureExposureMode,
    PictureGainLimit,
    PictureExpComp,
    PictureShutter,
    PictureIris,
    PictureGain,
    PictureBright,
    SlowShutter,
    BLC,
    WDR,
    HRMode,
    Stabilizer,
    DayNight,
    DayNightThreshold,
    PictureImageFlip,
    Defog,
    PictureEffect,
    HighSensitivity,
    PictureNR,
    GammaMode,
    PictureAperture,
    FreezeInPreset,
    // Advanced
    ChromaSuppress,
    GammaOffset,
    ActionLock,
    PowerUpAction,
    SmartFlip,
    AdvancedDirection,
    PresetSpeed,
    PTMaxSpeed,
    PTWithZoom,
    Acceleration,
    AudioInput,
    LineVolume,
    MicVolume,
    AdvancedTally,
    // Color: master, magenta, red, yellow, green, cyan, blue
    ColorGainMaster,
    ColorGainMagenta,
    ColorGainRed,
    ColorGainYellow,
    ColorGainGreen,
    ColorGainCyan,
    ColorGainBlue,
    ColorHueMaster,
    ColorHueMagenta,
    ColorHueRed,
    ColorHueYellow,
    ColorHueGreen,
    ColorHueCyan,
    ColorHueBlue,
    // The positions the settings write-back sets
    FocusPosition,
    ZoomPosition,
    PanTiltPosition,
};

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

// How a slider position, a record value and the value box's text relate
// (each described once in ControlMappings.cpp).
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

struct ControlRow {
    ControlPage page;
    ControlKey key;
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
// The row of KEY when it is a row of PAGE; nullptr otherwise.
const ControlRow* FindControlRow(ControlPage page, ControlKey key);

// The record value of ROW in SETTINGS (booleans 0 or 1; the day/night row: 0
// for automatic switching, else m_nDayNight).
int ControlGet(const ControlRow& row, const MyCameraSettings& settings);
// Stores VALUE as ROW's value in SETTINGS.
void ControlSet(const ControlRow& row, MyCameraSettings& settings, int value);
// Copies ROW's member(s) from FROM into TO.
void ControlCopy(const ControlRow& row, const MyCameraSettings& from, MyCameraSettings& to);
// Whether ROW's member(s) differ between A and B.
bool ControlDiffers(const ControlRow& row, const MyCameraSettings& a, const MyCameraSettings& b);
