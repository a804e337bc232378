/*
 * Translates between slider positions, values of the settings record and the texts of value boxes,
 * and decides whether a value may be encoded into a command. The small functions at the top are
 * gathered in kMappings, and the public functions fetch an entry by the row's mapping and call
 * through its pointers. A value becomes a position in two steps: the mapping's own inverse, which
 * may give a number off the slider, then the range test in ControlPositionOfValue. The texts and
 * the slider's range check build on that test. No state is kept; the model's capabilities arrive
 * as a ControlContext argument.
 */
#include "ControlMappings.h"

#include <set>

#include "ValueTables.h"

namespace {

using M = ControlMapping;
using E = SliderEncoding;
using Context = ControlContext;

wxString Raw(int value)
{
    return wxString::Format("(%d)", value);
}

// Values that are the position plus N.
template <int N> int PositionPlus(int position, const Context&)
{
    return position + N;
}

// Returns true even for values off the slider, as the range test is left to
// ControlPositionOfValue. With N = 4, value 7 gives position 3, while 3 gives -1 and is turned
// down there.
template <int N> bool ValueMinus(int value, const Context&, int& position)
{
    position = value - N;
    return true;
}

// Values that are 0 at position 0 and the position plus N above it: the
// values below 0 and 1 to N have no position.
template <int N> int ZeroOrPositionPlus(int position, const Context&)
{
    return position == 0 ? 0 : position + N;
}

template <int N> bool ZeroOrValueMinus(int value, const Context&, int& position)
{
    // With N = 4, 5 gives position 1 and 17 gives 13. Negative values and 1 to 4 are refused,
    // because plain subtraction would make 4 a second value of position 0.
    if (value != 0 && value <= N)
        return false;
    position = value == 0 ? 0 : value - N;
    return true;
}

// Ignores whether the slider can show the value, so one off its range is printed without the
// parentheses that the table-based texts give it.
wxString Decimal(int value, bool, int, const Context&)
{
    return wxString::Format("%d", value);
}

// The drive speeds: 0 is sent as 1.
int DriveSpeedValue(int position, const Context&)
{
    return position == 0 ? 1 : position;
}

wxString GainLimitText(int value, bool shown, int position, const Context&)
{
    // The position is a valid index only while SHOWN is true; otherwise it is the 0 that
    // ControlValueText started with and would pick the wrong label.
    return shown ? table_exposure_gain_limit[position] : Raw(value);
}

// The compensation: -1 is off; 0 to 255 in steps of 0.2dB from -25.6dB.
wxString ExpCompText(int value, bool, int, const Context&)
{
    if (value == -1)
        return "OFF";
    // 0 gives -25.6dB, 128 gives 0.0dB and 255 gives 25.4dB.
    return value >= 0 && value <= 255 ? wxString::Format("%.1fdB", value * 0.2 - 25.6) : Raw(value);
}

bool IsOff(int value)
{
    return value == -1;
}

wxString ShutterText(int value, bool shown, int position, const Context&)
{
    // The bound of 22 is tested whatever maximum the row has: a row with more positions would show
    // raw values beyond 21.
    return shown && position >= 0 && position < 22 ? table_shutter_speed5994[position] : Raw(value);
}

wxString IrisText(int value, bool shown, int position, const Context&)
{
    return shown ? table_iris[position] : Raw(value);
}

wxString GainText(int value, bool shown, int position, const Context&)
{
    return shown ? table_exposure_gain[position] : Raw(value);
}

// The bright level shows its position.
wxString PositionText(int value, bool shown, int position, const Context&)
{
    return shown ? wxString::Format("%d", position) : Raw(value);
}

wxString NRText(int value, bool, int, const Context&)
{
    return value == 0 ? wxString("OFF") : wxString::Format("%d", value);
}

// The near limit: 15 steps from 1, or with a "QLB" lens the seven of near_limit_LUT_Inv.
int NearLimitMaximum(const Context& context)
{
    return context.qlbLens ? 6 : 14;
}

int NearLimitValue(int position, const Context& context)
{
    // Clamps first, so that a position from the longer slider of other lenses, such as 14, gives
    // the last of the seven values instead of reading past the table.
    if (context.qlbLens)
        return near_limit_LUT_Inv[position < 0 ? 0 : position > 6 ? 6 : position];
    return position + 1;
}

bool NearLimitPosition(int value, const Context& context, int& position)
{
    // No range test here: 0 becomes -1 and 16 becomes 15, and ControlPositionOfValue refuses both
    // against the maximum of 14.
    if (!context.qlbLens) {
        position = value - 1;
        return true;
    }
    // The bounds come first because value - 1 is an index. The trip there and back then accepts a
    // value only if it is itself one of the seven steps; one between two steps would otherwise
    // show as its neighbour.
    if (value < 1 || value > 13 || near_limit_LUT_Inv[near_limit_LUT[value - 1]] != value)
        return false;
    position = near_limit_LUT[value - 1];
    return true;
}

wxString NearLimitText(int value, bool shown, int position, const Context& context)
{
    if (!shown)
        return Raw(value);
    return context.qlbLens ? table_near_limit_QLB[position] : table_near_limit[position];
}

// The preset speed: table_preset_speed; a value at two positions shows at the first.
int PresetSpeedValue(int position, const Context&)
{
    return table_preset_speed[position < 0 ? 0 : position > 47 ? 47 : position];
}

bool PresetSpeedPosition(int value, const Context&, int& position)
{
    for (int i = 0; i < 48; ++i) {
        if (table_preset_speed[i] == value) {
            position = i;
            return true;
        }
    }
    return false;
}

wxString PresetSpeedText(int value, bool shown, int position, const Context&)
{
    if (!shown)
        return Raw(value);
    const int p = table_preset_speed[position];
    // The remainder keeps the last two digits: at these positions an entry of 103 would read
    // 3/sec, while at the others 12 would read 120/sec.
    if (position <= 9 || position == 12)
        return wxString::Format("%d/sec", p % 100);
    return wxString::Format("%d/sec", p * 10);
}

wxString PTMaxSpeedText(int value, bool, int, const Context&)
{
    // 0 needs its own text because the factor would give 0/sec; 1 reads 10/sec and 18 reads
    // 180/sec.
    return value == 0 ? wxString("5/sec") : wxString::Format("%d/sec", value * 10);
}

// A sign and two nibbles.
bool SignAndTwoNibbles(int value)
{
    // Wider than the gamma slider, whose positions cover -16 to 65: a stored -100 can be sent
    // though no position shows it.
    return value >= -255 && value <= 255;
}

// Two nibbles, whatever the camera's own steps.
bool TwoNibbles(int value)
{
    return value >= 0 && value <= 255;
}

// Colour gains: with per-colour control 0 to 255 shown as percent 0 to 200
// on a slider of 201 steps; else 0 to 14, shown as percent too.
int ColorGainMaximum(const Context& context)
{
    return context.extColor ? 200 : 14;
}

int ColorGainValue(int position, const Context& context)
{
    // Adding 0.5 before the cast rounds to the nearest value: position 10 is 12.75 and becomes 13,
    // position 200 becomes 255.
    return context.extColor ? static_cast<int>(static_cast<float>(position) * 1.275f + 0.5f) : position;
}

bool ColorGainPosition(int value, const Context& context, int& position)
{
    if (!context.extColor) {
        position = value;
        return true;
    }
    if (value < 0 || value > 255)
        return false;
    // The factor is about 200 / 255. 256 values share 201 positions, so neighbours can meet: 127
    // (99.6) and 128 (100.4) both show at 100. Turning the position back into a value may
    // therefore not give the stored one.
    position = static_cast<int>(static_cast<float>(value) * 0.78431374f + 0.5f);
    return true;
}

wxString ColorGainText(int value, bool shown, int position, const Context& context)
{
    if (!shown)
        return Raw(value);
    if (context.extColor)
        return wxString::Format("%d", position);
    // Worked out from the value, since the position runs from 0 to 14 here and is no percentage: 7
    // reads 100, and 3 is 42.86 and reads 43.
    return wxString::Format("%d", static_cast<int>(static_cast<float>(value * 200.0 / 14) + 0.5f));
}

// Colour hues: with per-colour control 0 to 255 shown - 128; else 0 to 14 shown - 7.
int ColorHueMaximum(const Context& context)
{
    return context.extColor ? 255 : 14;
}

wxString ColorHueText(int value, bool shown, int, const Context& context)
{
    if (!shown)
        return Raw(value);
    return wxString::Format("%d", context.extColor ? value - 128 : value - 7);
}

// Every mapping, in the order of ControlMapping.
constexpr ControlMappingInfo kMappings[] = {
    // mapping, maximum, value of a position, position of a value, text, also sent, encoding
    {M::None, nullptr, PositionPlus<0>, ValueMinus<0>, nullptr, nullptr, E::ByCommand},
    {M::Number, nullptr, PositionPlus<0>, ValueMinus<0>, Decimal, nullptr, E::ByCommand},
    {M::DriveSpeed, nullptr, DriveSpeedValue, ValueMinus<0>, Decimal, nullptr, E::ByCommand},
    {M::GainLimit, nullptr, PositionPlus<4>, ValueMinus<4>, GainLimitText, nullptr, E::ByCommand},
    {M::ExpComp, nullptr, PositionPlus<-1>, ValueMinus<-1>, ExpCompText, IsOff, E::Compensation},
    {M::Shutter, nullptr, PositionPlus<0>, ValueMinus<0>, ShutterText, nullptr, E::ByCommand},
    {M::Iris, nullptr, ZeroOrPositionPlus<4>, ZeroOrValueMinus<4>, IrisText, nullptr, E::ByCommand},
    {M::Gain, nullptr, PositionPlus<1>, ValueMinus<1>, GainText, nullptr, E::ByCommand},
    {M::Bright, nullptr, ZeroOrPositionPlus<4>, ZeroOrValueMinus<4>, PositionText, nullptr, E::ByCommand},
    {M::NR, nullptr, PositionPlus<0>, ValueMinus<0>, NRText, nullptr, E::ByCommand},
    {M::NearLimit, NearLimitMaximum, NearLimitValue, NearLimitPosition, NearLimitText, nullptr, E::ByCommand},
    {M::PresetSpeed, nullptr, PresetSpeedValue, PresetSpeedPosition, PresetSpeedText, nullptr, E::ByCommand},
    {M::PTMaxSpeed, nullptr, PositionPlus<0>, ValueMinus<0>, PTMaxSpeedText, nullptr, E::ByCommand},
    {M::GammaOffset, nullptr, PositionPlus<-16>, ValueMinus<-16>, Decimal, SignAndTwoNibbles, E::SignedOffset},
    {M::DayNight, nullptr, PositionPlus<0>, ValueMinus<0>, nullptr, nullptr, E::ByCommand},
    {M::ColorGain, ColorGainMaximum, ColorGainValue, ColorGainPosition, ColorGainText, TwoNibbles, E::Colour},
    {M::ColorHue, ColorHueMaximum, PositionPlus<0>, ValueMinus<0>, ColorHueText, TwoNibbles, E::Colour},
};

// Evaluated at compile time because ControlMappingOf uses the enumerator as an index, and a
// misplaced entry would give a row another mapping's functions. The count is taken from ColorHue,
// which has to stay the last enumerator for the check to cover them all.
constexpr bool InMappingOrder()
{
    int i = 0;
    for (const ControlMappingInfo& m : kMappings)
        if (static_cast<int>(m.mapping) != i++)
            return false;
    return i == static_cast<int>(M::ColorHue) + 1;
}

static_assert(InMappingOrder(), "one entry for each mapping, in the order of ControlMapping");

// Four nibbles, one a byte (0p 0q 0r 0s), as positions are kept.
bool IsPosition(int value)
{
    // The mask picks the upper half of each byte: 0x01020304 passes, 0x10 does not. Negative
    // numbers such as -1 have some of these bits set and fail too.
    return (static_cast<unsigned>(value) & 0xF0F0F0F0u) == 0;
}

} // namespace

ControlContext ControlContextOf(const MyCameraInfo& info)
{
    ControlContext c;
    c.qlbLens = info.m_strLensModel.Contains("QLB");
    c.extColor = info.m_bExtColor;
    c.hasTally = info.m_bHasTally;
    return c;
}

const ControlMappingInfo& ControlMappingOf(ControlMapping mapping)
{
    return kMappings[static_cast<int>(mapping)];
}

int ControlMaximum(const ControlRow& row, const ControlContext& context)
{
    const ControlMappingInfo& m = ControlMappingOf(row.mapping);
    // The mapping's function goes before the row's number: the near limit's 14 becomes 6 with a
    // "QLB" lens, and the colour gain's 200 becomes 14 without per-colour control.
    return m.maximum ? m.maximum(context) : row.maximum;
}

int ControlValueOfPosition(const ControlRow& row, int position, const ControlContext& context)
{
    return ControlMappingOf(row.mapping).valueOf(position, context);
}

bool ControlPositionOfValue(const ControlRow& row, int value, const ControlContext& context, int& position)
{
    int p = 0;
    if (!ControlMappingOf(row.mapping).positionOf(value, context, p))
        return false;
    // The lower bound is 0, not the row's minimum. POSITION is written after this test, so it
    // keeps the caller's value when the result is false.
    if (p < 0 || p > ControlMaximum(row, context))
        return false;
    position = p;
    return true;
}

wxString ControlValueText(const ControlRow& row, int value, const ControlContext& context)
{
    const ControlMappingInfo& m = ControlMappingOf(row.mapping);
    if (m.text) {
        int p = 0;
        const bool shown = ControlPositionOfValue(row, value, context, p);
        return m.text(value, shown, p, context);
    }
    // Reached by mappings without a text function, None and DayNight. A row without choices ends
    // with the raw value.
    const int c = ControlChoiceOf(row, value);
    return c >= 0 ? wxString(row.choices[c].text) : Raw(value);
}

std::vector<wxString> ControlWidestValueTexts(const ControlRow& row)
{
    std::vector<wxString> widest;
    size_t longest = 0;
    std::set<wxString> shapes;
    auto consider = [&](const wxString& text) {
        wxString shape = text;
        for (wxUniCharRef c : shape)
            if (c >= '0' && c <= '9')
                c = '0';
        // Texts such as 1/60 and 1/90 share the shape 0/00, and the first one stands for both. A
        // longer text empties the list but not the set, which needs no clearing because shorter
        // shapes are dropped before the lookup.
        if (shape.length() < longest || !shapes.insert(shape).second)
            return;
        if (shape.length() > longest) {
            longest = shape.length();
            widest.clear();
        }
        widest.push_back(text);
    };
    if (row.kind == ControlKind::Local) {
        consider(wxString::Format("%d", row.minimum));
        consider(wxString::Format("%d", row.maximum));
        return widest;
    }
    for (const bool qlbLens : {false, true})
        for (const bool extColor : {false, true}) {
            ControlContext context;
            context.qlbLens = qlbLens;
            context.extColor = extColor;
            const int maximum = ControlMaximum(row, context);
            // Jogs have a maximum of -1, so this loop does not run for them and their list stays
            // empty.
            for (int p = 0; p <= maximum; ++p)
                consider(ControlValueText(row, ControlValueOfPosition(row, p, context), context));
        }
    return widest;
}

int ControlChoiceOf(const ControlRow& row, int value)
{
    // The index can differ from the value: in the white balance list, value 9 stands at index 1.
    for (int i = 0; i < row.choiceCount; ++i)
        if (row.choices[i].value == value)
            return i;
    return -1;
}

int ControlChoiceByText(const ControlRow& row, const wxString& text)
{
    for (int i = 0; i < row.choiceCount; ++i)
        if (text == row.choices[i].text)
            return i;
    return -1;
}

bool ControlValueInRange(const ControlRow& row, const MyCameraSettings& settings, const ControlContext& context)
{
    const int v = ControlGet(row, settings);
    int position = 0;
    switch (row.kind) {
    case ControlKind::Local:
    case ControlKind::Jog:
    case ControlKind::JogSteps:
        return true; // nothing of the record is sent
    case ControlKind::Position:
        // ControlGet gives the pan alone, so both members are tested here.
        if (row.command == COM_PAN_TILT_DRIVE_ABSOLUTE_POSITION)
            return IsPosition(settings.m_nPanPos) && IsPosition(settings.m_nTiltPos);
        return IsPosition(v);
    case ControlKind::Toggle:
    case ControlKind::Choice:
        return ControlChoiceOf(row, v) >= 0;
    case ControlKind::Slider:
    case ControlKind::SliderSteps: {
        const ControlMappingInfo& m = ControlMappingOf(row.mapping);
        // A value the slider cannot show may still pass: a colour gain of 200 is accepted even
        // where the slider ends at 14. Without an alsoSent function the slider position decides,
        // so a noise reduction of 6 is refused.
        return (m.alsoSent && m.alsoSent(v)) || ControlPositionOfValue(row, v, context, position);
    }
    }
    return false;
}

std::string ControlRangeError(const ControlRow& row, const MyCameraSettings& settings)
{
    std::string value = std::to_string(ControlGet(row, settings));
    // Either of the two may have failed the check, so both are named, as in "m_nPanPos 16/5 is out
    // of range".
    if (row.kind == ControlKind::Position && row.command == COM_PAN_TILT_DRIVE_ABSOLUTE_POSITION)
        value = std::to_string(settings.m_nPanPos) + "/" + std::to_string(settings.m_nTiltPos);
    return std::string(row.member ? row.member : row.label) + " " + value + " is out of range";
}
