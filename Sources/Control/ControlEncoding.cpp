/*
 * Translates between setting values and the arguments of VISCA commands, in both directions.
 * ControlCommandsTo is the centre for setting a value: it checks the range, then encodes by the
 * row's kind and, for sliders, by the mapping's encoding. ControlCommandsFor wraps it for a single
 * new value, while jogs and single steps have functions of their own. For the way back,
 * ControlApplyReadBack decodes a camera's reply and stores it in the settings. An empty command
 * list means there is nothing to send.
 */
#include "ControlEncoding.h"

#include "CameraFields.h"

#include <cstdlib>

namespace {

using K = ControlKind;
using E = SliderEncoding;
using F = ReadBackForm;

// A command listed here has its value split over two arguments; one that is not gets it whole in
// the first. A new direct command with a two-part value must be added, or it is encoded as a
// single byte.
bool IsNibbleCommand(VISCA_COMMAND_TYPE type)
{
    switch (type) {
    case COM_WB_R_GAIN_DIRECT:
    case COM_WB_B_GAIN_DIRECT:
    case COM_SHUTTER_DIRECT:
    case COM_IRIS_DIRECT:
    case COM_GAIN_DIRECT:
    case COM_BRIGHT_DIRECT:
    case COM_EXP_COMP_DIRECT:
    case COM_APERTURE_DIRECT:
    case COM_AUTO_ICR_THRESHOLD:
        return true;
    default:
        return false;
    }
}

ControlCommand Command(VISCA_COMMAND_TYPE type)
{
    ControlCommand c;
    c.type = type;
    return c;
}

// 90 is 0x5A and becomes 5 and 10. Small arguments like these cannot be mistaken for 0xFF, the
// byte that ends a VISCA message.
ControlCommand Nibbles(VISCA_COMMAND_TYPE type, int value)
{
    ControlCommand c = Command(type);
    c.args[0] = static_cast<unsigned char>(value >> 4 & 15);
    c.args[1] = static_cast<unsigned char>(value & 15);
    return c;
}

// The four bytes of a position held one nibble per byte, most significant first, from argument FIRST on.
void PutPosition(ControlCommand& c, int first, int value)
{
    // 0x01020304 becomes the bytes 1, 2, 3, 4. The value already holds its nibbles spread out, so
    // it is cut at whole bytes here.
    const unsigned v = static_cast<unsigned>(value);
    for (int i = 0; i < 4; ++i)
        c.args[first + i] = static_cast<unsigned char>(v >> (24 - 8 * i) & 0xFF);
}

bool DecodeReply(const ControlReadBack& rb, const unsigned char* m, int len, int& value)
{
    // A reply carries the address, 0x50, the data and 0xFF, and LEN counts them all. Each form
    // below insists on its exact length, so a reply to another inquiry with a different length is
    // not misread.
    if (!m || len < 4 || m[1] != 0x50 || m[len - 1] != 0xFF)
        return false;
    switch (rb.form) {
    case F::Byte:
        if (len != 4)
            return false;
        // Taken as signed, so a byte from 0x80 up gives a negative value.
        value = static_cast<signed char>(m[2]);
        return true;
    case F::IsTwo:
        if (len != 4)
            return false;
        // VISCA switches answer 2 for on and 3 for off; all but 2 counts as off.
        value = m[2] == 2 ? 1 : 0;
        return true;
    case F::IsSix:
        if (len != 4)
            return false;
        value = m[2] == 6 ? 1 : 0;
        return true;
    case F::Nibbles:
        if (len != 7)
            return false;
        // The value sits in the last two of four data bytes: 5 and 10 give 90.
        value = (m[4] & 15) * 16 + (m[5] & 15);
        return true;
    case F::FirstOfFour:
        if (len != 7)
            return false;
        value = m[2];
        return true;
    case F::Second:
        if (len != 5)
            return false;
        value = static_cast<signed char>(m[3]);
        return true;
    case F::First:
        if (len != 5)
            return false;
        value = static_cast<signed char>(m[2]);
        return true;
    case F::ColorValue:
        if (len != 5)
            return false;
        value = (m[2] & 15) * 16 + (m[3] & 15);
        return true;
    case F::GammaOffset: {
        if (len != 9)
            return false;
        // Mirrors the SignedOffset encoding: a sign byte, then the magnitude in two nibbles. 1, 2,
        // 5 gives -37.
        const int magnitude = (m[6] % 16) * 16 + m[7] % 16;
        value = m[5] != 0 ? -magnitude : magnitude;
        return true;
    }
    }
    return false;
}

} // namespace

// CURRENT matters only where the camera's state calls for an extra command first, as with exposure
// compensation and day/night; the value itself comes from TARGET.
ControlCommands ControlCommandsTo(const ControlRow& row, const MyCameraSettings& target,
                                  const MyCameraSettings& current, const ControlContext& context)
{
    ControlCommands out;
    const int v = ControlGet(row, target);
    if (!ControlValueInRange(row, target, context))
        return out; // never encoded: it would be malformed VISCA
    switch (row.kind) {
    case K::Local:
    case K::Jog:
    case K::JogSteps:
        return out;
    case K::Position: {
        ControlCommand c = Command(row.command);
        // One command carries both axes, so pan and tilt are taken from TARGET directly and not
        // from the row's own value. They fill arguments 10 to 13 and 14 to 17.
        if (row.command == COM_PAN_TILT_DRIVE_ABSOLUTE_POSITION) {
            c.args[8] = c.args[9] = 23; // pan and tilt speed
            PutPosition(c, 10, target.m_nPanPos);
            PutPosition(c, 14, target.m_nTiltPos);
        } else {
            PutPosition(c, 0, v);
        }
        out.push_back(c);
        return out;
    }
    case K::Toggle:
    case K::Choice: {
        // A value that matches none of the row's choices sends nothing.
        const int i = ControlChoiceOf(row, v);
        if (i < 0)
            return out;
        if (row.mapping == ControlMapping::DayNight && v != 0 && current.m_bDayNightAuto)
            out.push_back(Command(COM_AUTO_ICR_OFF)); // a manual choice ends the automatic switching
        ControlCommand c = Command(row.choices[i].command);
        c.args[0] = static_cast<unsigned char>(row.choices[i].a1);
        out.push_back(c);
        return out;
    }
    case K::Slider:
    case K::SliderSteps:
        break;
    }
    switch (ControlMappingOf(row.mapping).encoding) {
    case E::Compensation:
        // -1 stands for compensation switched off, so it must be caught before the range test,
        // which refuses negative values.
        if (v == -1) {
            out.push_back(Command(COM_EXP_COMP_OFF));
            return out;
        }
        if (v < 0 || v > 255)
            return out;
        // Going from -1 to 5 takes two commands, on and then the value as 0 and 5. If compensation
        // is on already, the value alone is enough.
        if (current.m_nExpComp == -1)
            out.push_back(Command(COM_EXP_COMP_ON));
        out.push_back(Nibbles(COM_EXP_COMP_DIRECT, v));
        return out;
    case E::SignedOffset: {
        ControlCommand c = Command(row.command);
        // -37 becomes sign 1 and the nibbles 2 and 5, since 37 is 2 * 16 + 5.
        const int magnitude = std::abs(v);
        c.args[3] = v < 0 ? 1 : 0;
        c.args[4] = static_cast<unsigned char>(magnitude / 16 % 16);
        c.args[5] = static_cast<unsigned char>(magnitude % 16);
        out.push_back(c);
        return out;
    }
    case E::Colour: {
        ControlCommand c = Command(row.command);
        // Keeps the low eight bits, so -3 becomes 0xFD and goes out as 15 and 13. The row's index
        // tells the camera which colour entry is meant.
        const int b = v & 0xFF;
        c.args[1] = static_cast<unsigned char>(row.index);
        c.args[2] = static_cast<unsigned char>(b >> 4);
        c.args[3] = static_cast<unsigned char>(b & 15);
        out.push_back(c);
        return out;
    }
    case E::ByCommand:
        break;
    }
    if (IsNibbleCommand(row.command)) {
        if (v < 0 || v > 255)
            return out;
        out.push_back(Nibbles(row.command, v));
    } else {
        ControlCommand c = Command(row.command);
        c.args[0] = static_cast<unsigned char>(v & 0xFF);
        out.push_back(c);
    }
    (void)context;
    return out;
}

// The value is put into a copy of CURRENT, so the range test and the encoding are the same as for
// a whole record.
ControlCommands ControlCommandsFor(const ControlRow& row, int value, const MyCameraSettings& current,
                                   const ControlContext& context)
{
    MyCameraSettings target = current;
    ControlSet(row, target, value);
    return ControlCommandsTo(row, target, current, context);
}

ControlCommand ControlJogCommand(const ControlRow& row, int position, int maximum, int speed, bool released)
{
    if (released)
        return Command(row.stop);
    // The centre counts as down: with a maximum of 100, position 51 steps up while 50 and below
    // step down.
    ControlCommand c = Command(position - maximum / 2 > 0 ? row.stepUp : row.stepDown);
    c.args[0] = static_cast<unsigned char>(speed);
    return c;
}

ControlCommands ControlStepCommands(const ControlRow& row, bool up, int value)
{
    ControlCommands out;
    // A jog has no end position, so a single step is a slow start followed at once by a stop;
    // without the stop the movement would go on.
    if (row.kind == K::JogSteps) {
        out.push_back(Command(up ? row.stepUp : row.stepDown)); // speed 0
        out.push_back(Command(row.stop));
        return out;
    }
    if (row.kind != K::SliderSteps)
        return out;
    // At the limit in the chosen direction the list stays empty, so the camera is not asked to
    // step past it.
    if (up ? value < row.maximum : value > row.minimum)
        out.push_back(Command(up ? row.stepUp : row.stepDown));
    return out;
}

// Does not look at the limits, which ControlStepCommands tests; take the new value only when that
// call returned a command.
int ControlStepValue(const ControlRow& row, bool up, int value)
{
    if (row.kind != K::SliderSteps)
        return value;
    return up ? value + 1 : value - 1;
}

// True means the reply was understood. A member name that FindCameraField does not know still
// gives true but stores nothing, and a reply that cannot be decoded leaves SETTINGS as it was.
bool ControlApplyReadBack(const ControlReadBack& readBack, const unsigned char* msg, int len,
                          MyCameraSettings& settings)
{
    int value = 0;
    if (!readBack.member || !DecodeReply(readBack, msg, len, value))
        return false;
    if (const CameraField* field = FindCameraField(readBack.member))
        field->Set(settings, value);
    return true;
}

// A colour inquiry has to name the entry it asks for; other rows are asked with all arguments
// zero. The index is argument 0 here but argument 1 when the value is set.
std::array<unsigned char, 18> ControlReadBackArgs(const ControlRow& row)
{
    std::array<unsigned char, 18> args{};
    if (ControlMappingOf(row.mapping).encoding == E::Colour)
        args[0] = static_cast<unsigned char>(row.index);
    return args;
}
