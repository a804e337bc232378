// How a row's slider position, record value and value box text relate: one
// description of each ControlMapping (the slider's maximum, the value of a
// position and the position of a value, the text of a value, the values the
// command carries beyond the slider's, and how the value goes into the
// command), the functions the pages, the commands and the checks ask, the
// choices of toggles and combos, and the range check that keeps malformed
// values from ever being encoded.
#pragma once

#include "ControlRows.h"

#include <wx/string.h>

#include <string>
#include <vector>

// The model's capabilities the rows depend on.
struct ControlContext {
    bool qlbLens = false; // m_strLensModel contains "QLB"
    bool extColor = true; // per-colour gain and hue, with fine ranges
    bool hasTally = true; // a tally lamp
};
ControlContext ControlContextOf(const MyCameraInfo& info);

// How a slider row's value goes into its command (ControlEncoding.cpp).
enum class SliderEncoding {
    ByCommand,    // two nibbles for the direct commands, else one byte
    Compensation, // -1 switches the compensation off; a value switches it on first when the camera has it off
    SignedOffset, // a sign byte and two nibbles in a4 to a6
    Colour,       // the colour in a2, then two nibbles
};

// One mapping. The functions take the model's capabilities; a null function
// means what is said beside it.
struct ControlMappingInfo {
    ControlMapping mapping;
    // The slider's maximum; null: the row's own.
    int (*maximum)(const ControlContext& context);
    // The record value of slider position POSITION.
    int (*valueOf)(int position, const ControlContext& context);
    // The slider position of VALUE before the slider's range is checked;
    // false when no position stands for it.
    bool (*positionOf)(int value, const ControlContext& context, int& position);
    // The value box's text for VALUE (SHOWN: POSITION shows it); null: the
    // text of the choice of VALUE.
    wxString (*text)(int value, bool shown, int position, const ControlContext& context);
    // Values the command carries though no slider position shows them; null: none.
    bool (*alsoSent)(int value);
    SliderEncoding encoding;
};
const ControlMappingInfo& ControlMappingOf(ControlMapping mapping);

// Slider range and values.
int ControlMaximum(const ControlRow& row, const ControlContext& context);
int ControlValueOfPosition(const ControlRow& row, int position, const ControlContext& context);
// The slider position that shows VALUE; false when VALUE has none (outside
// the row's table or range).
bool ControlPositionOfValue(const ControlRow& row, int value, const ControlContext& context, int& position);
// The text of the value box for VALUE: the table's label, or the raw value in
// parentheses, "(25)", when VALUE is outside the table.
wxString ControlValueText(const ControlRow& row, int value, const ControlContext& context);

// The texts a value box of ROW can show that may be its widest: over every
// slider position and every model's capabilities, the texts of the most
// characters, digits counted alike (fonts draw them equally wide), one text
// per shape. A window sizes the box from the widest of these in its font.
std::vector<wxString> ControlWidestValueTexts(const ControlRow& row);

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
