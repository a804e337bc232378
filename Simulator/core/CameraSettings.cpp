// The simulated camera's setting commands. Most of them store their
// parameter in one field of Settings, so their rows name the field and a
// handler that knows the shape of the parameter; the others have handlers of
// their own.
#include "Camera.h"

#include "CameraInternal.h"

namespace camsim {

using namespace internal;

// The field is a template argument, so each instance has the plain handler signature and can stand
// in the command table. An unknown code leaves the flag unchanged. The toggle code 10 is a syntax
// error unless the row asks for it with true.
template <bool Settings::*Flag, bool Toggle> Result Camera::SetFlag(const Message& m)
{
    return SetOnOff(m.Param(), m_s.*Flag, Toggle) ? Done() : SyntaxError();
}

// A step at the end of the range succeeds without effect: iris at 31 stays at 31 on "up". Lo and
// Hi apply to the steps, while the reset value is stored as given, so a row has to name one inside
// its range.
template <int Settings::*Value, int Lo, int Hi, int Reset> Result Camera::StepValue(const Message& m)
{
    return Step(m.Param(), m_s.*Value, Lo, Hi, Reset) ? Done() : SyntaxError();
}

// The rows have a fixed 00 00 before the value, which puts its two nibbles at bytes 6 and 7: 01 0A
// stores 0x1A, or 26. Where a value has a step row too, both write the same field.
template <int Settings::*Value> Result Camera::SetDirect(const Message& m)
{
    m_s.*Value = Nibbles2(m.At(6));
    return Done();
}

// Max itself is allowed: with 0x0F for wbMode, 0F is stored and 10 is refused. A refused value
// leaves the field as it was.
template <uint8_t Settings::*Value, uint8_t Max> Result Camera::SetByte(const Message& m)
{
    const int v = m.Param();
    if (v > Max)
        return SyntaxError();
    m_s.*Value = static_cast<uint8_t>(v);
    return Done();
}

// For codes with gaps between them, where an upper bound would let wrong ones through. The fold
// compares v with each allowed code in turn: for aeMode 0A is stored, while 01, though smaller, is
// a syntax error.
template <uint8_t Settings::*Value, uint8_t... Allowed> Result Camera::SetByteOneOf(const Message& m)
{
    const uint8_t v = m.Param();
    if (!((v == Allowed) || ...))
        return SyntaxError();
    m_s.*Value = v;
    return Done();
}

template <std::array<uint8_t, 4> Settings::*Value> Result Camera::SetFourBytes(const Message& m)
{
    // The end of the range is exclusive, so bytes 4 to 7 are copied, exactly filling the array.
    // They are kept as received, not joined into one number, because the rows differ in how they
    // use them.
    std::copy(m.At(4), m.At(8), (m_s.*Value).begin());
    return Done();
}

// Sets entry 0 alone, from the low four bits of the last parameter byte. SetOneColor reaches the
// same entry with index 0.
template <std::array<uint8_t, 7> Settings::*Colors> Result Camera::SetColor(const Message& m)
{
    (m_s.*Colors)[0] = m[7] & 15;
    return Done();
}

template <std::array<uint8_t, 7> Settings::*Colors> Result Camera::SetOneColor(const Message& m)
{
    const int c = m[6];
    // The array has seven entries, so this check keeps the index inside it. The parameter bytes 03
    // 00 0A store 10 in entry 3.
    if (c > 6)
        return SyntaxError();
    (m_s.*Colors)[c] = static_cast<uint8_t>(Nibbles2(m.At(7)));
    return Done();
}

const Camera::CommandTable& Camera::SettingCommands()
{
    using S = Settings;
    // Marks the rows that are also accepted while the camera is off. Power has to be one of them,
    // or a camera switched off could not be switched on again.
    const bool kWhenOff = true;
    // Built on the first call and kept. Each row pairs a byte pattern with its handler, so a
    // setting that fits one of the templates needs just a field and a row. The positions the
    // handler reads must agree with the pattern: SetDirect needs its nibbles at bytes 6 and 7,
    // SetFourBytes its data at 4 to 7.
    static const CommandTable rows = {
        {"8x 01 04 00 vv FF", &Camera::DoPower, Moves::kNo, kWhenOff},
        {"8x 01 00 01 FF", &Camera::DoInterfaceClear, Moves::kNo, kWhenOff},
        // lens
        {"8x 01 04 06 vv FF", &Camera::DoDigitalZoom, Moves::kNo},
        {"8x 01 04 38 vv FF", &Camera::DoFocusMode, Moves::kNo},
        {"8x 01 04 58 vv FF", &Camera::SetByteOneOf<&S::afSensitivity, 0x02, 0x03>, Moves::kNo},
        {"8x 01 04 57 vv FF", &Camera::SetByte<&S::afMode, 0x02>, Moves::kNo},
        {"8x 01 04 27 0p 0p 0p 0p FF", &Camera::SetFourBytes<&S::afInterval>, Moves::kNo},
        {"8x 01 04 28 vv 0p 0p 0p FF", &Camera::SetFourBytes<&S::nearLimit>, Moves::kNo},
        {"8x 01 04 11 vv FF", &Camera::SetByte<&S::irCorrection, 0x01>, Moves::kNo},
        // white balance
        {"8x 01 04 35 vv FF", &Camera::SetByte<&S::wbMode, 0x0F>, Moves::kNo},
        {"8x 01 04 10 05 FF", &Camera::DoWbTrigger, Moves::kNo},
        {"8x 01 04 03 vv FF", &Camera::StepValue<&S::redGain, 0, 255, 0x80>, Moves::kNo},
        {"8x 01 04 04 vv FF", &Camera::StepValue<&S::blueGain, 0, 255, 0x80>, Moves::kNo},
        {"8x 01 04 43 00 00 0p 0p FF", &Camera::SetDirect<&S::redGain>, Moves::kNo},
        {"8x 01 04 44 00 00 0p 0p FF", &Camera::SetDirect<&S::blueGain>, Moves::kNo},
        // exposure
        {"8x 01 04 39 vv FF", &Camera::SetByteOneOf<&S::aeMode, 0x00, 0x03, 0x0A, 0x0B, 0x0D>, Moves::kNo},
        {"8x 01 04 5D vv FF", &Camera::SetByte<&S::aeResponse>, Moves::kNo},
        {"8x 01 04 5A vv FF", &Camera::SetFlag<&S::slowShutter>, Moves::kNo},
        {"8x 01 04 0A vv FF", &Camera::StepValue<&S::shutter, 0, 31, 0x0B>, Moves::kNo},
        {"8x 01 04 0B vv FF", &Camera::StepValue<&S::iris, 0, 31, 0x0C>, Moves::kNo},
        {"8x 01 04 0C vv FF", &Camera::StepValue<&S::gain, 1, 16, 0x01>, Moves::kNo},
        {"8x 01 04 0D vv FF", &Camera::StepValue<&S::bright, 0, 31, 0x10>, Moves::kNo},
        {"8x 01 04 0E vv FF", &Camera::StepValue<&S::expComp, 0, 14, 0x07>, Moves::kNo},
        {"8x 01 04 4A 00 00 0p 0p FF", &Camera::SetDirect<&S::shutter>, Moves::kNo},
        {"8x 01 04 4B 00 00 0p 0p FF", &Camera::SetDirect<&S::iris>, Moves::kNo},
        {"8x 01 04 4C 00 00 0p 0p FF", &Camera::SetDirect<&S::gain>, Moves::kNo},
        {"8x 01 04 4D 00 00 0p 0p FF", &Camera::SetDirect<&S::bright>, Moves::kNo},
        {"8x 01 04 4E 00 00 0p 0p FF", &Camera::SetDirect<&S::expComp>, Moves::kNo},
        {"8x 01 04 2C vv FF", &Camera::SetByte<&S::gainLimit>, Moves::kNo},
        {"8x 01 04 3E vv FF", &Camera::SetFlag<&S::expCompOn>, Moves::kNo},
        {"8x 01 04 33 vv FF", &Camera::SetFlag<&S::backLight>, Moves::kNo},
        {"8x 01 04 59 vv FF", &Camera::SetFlag<&S::spotAe>, Moves::kNo},
        {"8x 01 04 29 0p 0p 0p 0p FF", &Camera::SetFourBytes<&S::spotAePos>, Moves::kNo},
        {"8x 01 04 3D vv FF", &Camera::SetByteOneOf<&S::wdMode, 0x02, 0x03, 0x06>, Moves::kNo},
        // picture
        {"8x 01 04 02 vv FF", &Camera::StepValue<&S::aperture, 0, 15, 0x05>, Moves::kNo},
        {"8x 01 04 42 00 00 0p 0p FF", &Camera::SetDirect<&S::aperture>, Moves::kNo},
        {"8x 01 04 52 vv FF", &Camera::SetFlag<&S::hrMode>, Moves::kNo},
        {"8x 01 04 53 vv FF", &Camera::SetByte<&S::nr>, Moves::kNo},
        {"8x 01 04 5B vv FF", &Camera::SetByte<&S::gammaMode>, Moves::kNo},
        {"8x 01 04 1E 00 00 00 0p 0p 0p FF", &Camera::DoGammaOffset, Moves::kNo},
        {"8x 01 04 5E vv FF", &Camera::SetFlag<&S::highSensitivity>, Moves::kNo},
        {"8x 01 14 06 vv FF", &Camera::SetFlag<&S::freeze>, Moves::kNo},
        {"8x 01 04 63 vv FF", &Camera::SetByteOneOf<&S::pictureEffect, 0x00, 0x02, 0x04>, Moves::kNo},
        {"8x 01 04 66 vv FF", &Camera::SetFlag<&S::imageFlip>, Moves::kNo},
        {"8x 01 04 01 vv FF", &Camera::SetFlag<&S::icr>, Moves::kNo},
        {"8x 01 04 51 vv FF", &Camera::SetFlag<&S::autoIcr>, Moves::kNo},
        {"8x 01 04 21 00 00 0p 0p FF", &Camera::SetDirect<&S::autoIcrThreshold>, Moves::kNo},
        {"8x 01 04 34 vv FF", &Camera::SetByteOneOf<&S::stabilizer, 0x00, 0x02, 0x03>, Moves::kNo},
        {"8x 01 04 37 vv vv FF", &Camera::DoDefog, Moves::kNo},
        {"8x 01 04 5F vv FF", &Camera::SetByte<&S::chromaSuppress>, Moves::kNo},
        {"8x 01 04 49 00 00 00 0p FF", &Camera::SetColor<&S::colorGain>, Moves::kNo},
        {"8x 01 04 4F 00 00 00 0p FF", &Camera::SetColor<&S::colorHue>, Moves::kNo},
        {"8x 01 04 1F 49 00 0p 0p 0p FF", &Camera::SetOneColor<&S::colorGain>, Moves::kNo},
        {"8x 01 04 1F 4F 00 0p 0p 0p FF", &Camera::SetOneColor<&S::colorHue>, Moves::kNo},
        // system
        {"8x 01 7E 01 0A 01 vv FF", &Camera::DoTally, Moves::kNo},
        {"8x 01 14 05 vv FF", &Camera::SetByteOneOf<&S::display, 0x00, 0x02, 0x03>, Moves::kNo},
        {"8x 01 7E 01 18 vv FF", &Camera::SetByteOneOf<&S::infoDisplay, 0x02, 0x03>, Moves::kNo},
        {"8x 01 04 75 vv FF", &Camera::SetFlag<&S::mute, true>, Moves::kNo},
        {"8x 01 06 08 vv FF", &Camera::SetFlag<&S::irReceive, true>, Moves::kNo},
        {"8x 01 7D 01 vv 00 00 FF", &Camera::DoIrReturn, Moves::kNo},
        {"8x 01 06 35 00 vv FF", &Camera::DoVideoSystem, Moves::kNo},
        {"8x 01 04 40 0p 0p 0p 0p FF", &Camera::SetFourBytes<&S::powerAutoOff>, Moves::kNo},
        {"8x 01 04 22 0p 0p 0p 0p FF", &Camera::SetFourBytes<&S::cameraId>, Moves::kNo},
        {"8x 01 14 01 vv FF", &Camera::SetByte<&S::audioInput, 2>, Moves::kNo},
        {"8x 01 14 02 vv FF", &Camera::SetByte<&S::audioLineVol, 63>, Moves::kNo},
        {"8x 01 14 03 vv FF", &Camera::SetByte<&S::audioMicVol, 63>, Moves::kNo},
        // motion
        {"8x 11 04 08 vv FF", &Camera::SetByte<&S::presetSpeed>, Moves::kNo},
        {"8x 11 04 09 vv FF", &Camera::SetByte<&S::ptMaxSpeed>, Moves::kNo},
        {"8x 01 16 00 vv FF", &Camera::SetFlag<&S::ptWithZoom>, Moves::kNo},
        {"8x 01 16 08 vv FF", &Camera::SetFlag<&S::actionLock>, Moves::kNo},
        {"8x 11 04 06 vv FF", &Camera::SetFlag<&S::smartFlip>, Moves::kNo},
        {"8x 11 04 07 vv FF", &Camera::SetByte<&S::powerUpAction, 0x03>, Moves::kNo},
        {"8x 01 16 07 vv FF", &Camera::SetByteOneOf<&S::ptDirection, 0x02, 0x03>, Moves::kNo},
        {"8x 01 16 09 vv FF", &Camera::SetByte<&S::acceleration>, Moves::kNo},
    };
    return rows;
}

Result Camera::DoPower(const Message& m)
{
    if (m.Param() == 0x02) {
        // Remembered before power is set, because the power-up action belongs to the change from
        // off to on. A second "on" moves nothing.
        bool wasOff = !m_s.power;
        m_s.power = true;
        if (wasOff && m_s.powerUpAction == 0x01) // home
            SeekPose(Pose{0, 0, m_zoom.pos, m_focus.pos}, PtRate(0x18), ZoomRate(7), FocusRate(7), 0);
        // An unset memory 0 leaves the camera where it is, and so do the other values of
        // powerUpAction.
        if (wasOff && m_s.powerUpAction == 0x00 && m_presets[0].set) // memory 0
            SeekPose(m_presets[0].pose, PtRate(m_s.presetSpeed), ZoomRate(7), FocusRate(7), 0);
        return Done();
    }
    if (m.Param() == 0x03) {
        // Ends the tour and halts all four axes, so that no movement is left over for the next
        // power-on. Settings and stored memories are kept.
        StopAll();
        m_menu = MenuState{};
        m_s.power = false;
        return Done();
    }
    return SyntaxError();
}

Result Camera::DoInterfaceClear(const Message& m)
{
    // The answer is a complete message of its own, ending in the VISCA terminator FF, and not the
    // usual result of a command. No setting or movement is changed.
    return Result{Outcome::kMessage, Bytes{m.replyAddress, 0x50, 0xFF}, 0, false};
}

Result Camera::DoDigitalZoom(const Message& m)
{
    if (!SetOnOff(m.Param(), m_s.digitalZoom))
        return SyntaxError();
    // Switching digital zoom off lowers the zoom maximum to kZoomMax, so a position or target
    // beyond it has to be pulled back.
    UpdateLimits();
    return Done();
}

Result Camera::DoFocusMode(const Message& m)
{
    const uint8_t v = m.Param();
    if (v == 0x02 || v == 0x03 || v == 0x22)
        m_s.focusMode = v;
    else if (v == 0x10)
        m_s.focusMode = m_s.focusMode == 0x03 ? 0x02 : 0x03;
    else
        return SyntaxError();
    // A focus drive is a manual action and would otherwise run on after manual mode is left. A
    // seek has vel 0 and is not affected.
    if (m_s.focusMode != 0x03 && m_focus.vel != 0)
        m_focus.vel = 0;
    return Done();
}

Result Camera::DoWbTrigger(const Message& m)
{
    // The mode is checked first, so a refused trigger leaves both gains alone.
    if (m_s.wbMode != 0x03) // one-push mode only
        return NotExecutable();
    // The measurement always ends in the same two gains. They are stored at once, ahead of the 0.3
    // given to Timed, and overwrite what the gain commands had set.
    m_s.redGain = 0x78;
    m_s.blueGain = 0x88;
    return Timed(0.3, m.now);
}

Result Camera::DoTally(const Message& m)
{
    // The longer prefix of this row puts the value at byte 6. It is stored as received, without a
    // check.
    m_s.tally = m[6];
    return Done();
}

Result Camera::DoDefog(const Message& m)
{
    // Levels 0 to 3 are accepted. "On" with level 4 fails here and at the next test as well, so it
    // ends as a syntax error with the old state kept.
    if (m.Param() == 0x02 && m[5] <= 3) {
        m_s.defog = true;
        m_s.defogLevel = m[5];
        return Done();
    }
    // The second byte is not looked at for "off"; the level goes back to 0 whatever was sent.
    if (m.Param() == 0x03) {
        m_s.defog = false;
        m_s.defogLevel = 0;
        return Done();
    }
    return SyntaxError();
}

Result Camera::DoVideoSystem(const Message& m)
{
    // Byte 4 is the fixed 00 of the pattern, so the value is read from byte 5 and kept as
    // received.
    m_s.videoSystem = m[5];
    return Done();
}

Result Camera::DoIrReturn(const Message& m)
{
    // SetOnOff does not fit here: this command uses 03 for on and 13 for off, whereas there 03
    // means off.
    if (m.Param() == 0x03)
        m_s.irReceiveReturn = true;
    else if (m.Param() == 0x13)
        m_s.irReceiveReturn = false;
    else
        return SyntaxError();
    return Done();
}

Result Camera::DoGammaOffset(const Message& m)
{
    // Byte 7 holds the sign in its lowest bit, and bytes 8 and 9 the magnitude, cut to seven bits.
    // The offset thus lies between -127 and 127: 01 04 00 gives -64, and 00 04 00 gives 64.
    int magnitude = Nibbles2(m.At(8)) & 0x7F;
    m_s.gammaOffset = (m[7] & 1) ? -magnitude : magnitude;
    return Done();
}

} // namespace camsim
