// The simulated camera's inquiries: one row per inquiry with the builder of
// its reply, and the encoders of the five 16-byte block replies.
#include "Camera.h"

#include <cmath>
#include <cstdlib>

#include "CameraInternal.h"

namespace camsim {

using namespace internal;

namespace {

// Folds the focus mode byte into two bits for the blocks, where it sits at bits 2 and 3 of byte 2.
// A value that is none of the three modes gives 3, so the result can't spill into neighbouring
// bits.
uint8_t FocusCode(uint8_t mode)
{
    return mode == 0x02 ? 0 : mode == 0x03 ? 1 : mode == 0x22 ? 2 : 3;
}

// Numbers the exposure modes for the high half of byte 7. Modes without a case of their own share
// code 5, so a new mode needs a case here before a client can tell it apart.
uint8_t AeCode(uint8_t mode)
{
    switch (mode) {
    case 0x00:
        return 0;
    case 0x0D:
        return 1;
    case 0x0A:
        return 2;
    case 0x0B:
        return 3;
    case 0x03:
        return 4;
    default:
        return 5;
    }
}

// Two bits, placed at bits 2 and 3 of byte 14 in both the basic and the advanced block, so a
// change here alters both replies.
uint8_t TallyCode(uint8_t t)
{
    return t == 0x05 ? 0 : t == 0x0F ? 1 : t == 0x00 ? 2 : 3;
}
// Off becomes 0 and on becomes 1, the reverse of their order as command bytes (02 on, 03 off).
uint8_t DisplayCode(uint8_t d)
{
    return d == 0x03 ? 0 : d == 0x02 ? 1 : d == 0x00 ? 2 : 3;
}
uint8_t StabilizerCode(uint8_t s)
{
    return s == 0x03 ? 0 : s == 0x02 ? 1 : s == 0x00 ? 2 : 3;
}
// Home (01) has no test of its own: it reaches 3 through the final branch, together with values
// that are not a power-up action.
uint8_t PowerUpCode(uint8_t p)
{
    return p == 0x03 ? 0 : p == 0x02 ? 1 : p == 0x00 ? 2 : 3;
}

// A block reply as it goes on the wire: y0 50 at 0 and 1, thirteen data
// bytes at 2 to 14, FF at 15. The encoders fill the data bytes.
using Block = std::array<uint8_t, 16>;

// Packs the settings bit by bit. Value-initialising the block keeps unassigned bits at zero; bytes
// 0, 1 and 15 stay zero too, because ReplyBlock leaves them out.
Block BasicBlock(const Settings& s)
{
    Block b{};
    // Manual focus (03) with digital zoom on gives 1 << 2 | 1 = 05; inverse pan-tilt direction
    // adds 20 and image flip 80.
    b[2] = static_cast<uint8_t>((s.imageFlip ? 0x80 : 0) | (s.ptDirection == 0x03 ? 0x20 : 0) |
                                FocusCode(s.focusMode) << 2 | (s.digitalZoom ? 1 : 0));
    b[3] = static_cast<uint8_t>((s.wbMode & 15) << 4 | (s.redGain >> 4 & 15));
    b[4] = static_cast<uint8_t>(s.redGain & 15);
    b[5] = static_cast<uint8_t>(s.blueGain >> 4 & 15);
    // The low half of the blue gain goes in the upper half of byte 6 here, but in the lower half
    // in PresetBlock. A gain of 9C is sent as 09 C0 in bytes 5 and 6.
    b[6] = static_cast<uint8_t>((s.blueGain & 15) << 4);
    b[7] = static_cast<uint8_t>(AeCode(s.aeMode) << 4 | (s.gainLimit & 15));
    b[8] = static_cast<uint8_t>((s.expCompOn ? 0x10 : 0) | (s.expComp >> 4 & 15));
    b[9] = static_cast<uint8_t>(s.expComp & 15);
    b[10] = static_cast<uint8_t>(s.shutter & 0x1F);
    b[11] = static_cast<uint8_t>(s.iris & 0x1F);
    // Gain is sent one lower, so values 1 to 16 fit four bits. The defaults, aperture 5 and gain
    // 1, give 50.
    b[12] = static_cast<uint8_t>((s.aperture & 15) << 4 | ((s.gain - 1) & 15));
    // Five bits of brightness above three of noise reduction: the defaults 10 and 02 give 80 | 02
    // = 82.
    b[13] = static_cast<uint8_t>((s.bright & 0x1F) << 3 | (s.nr & 7));
    b[14] = static_cast<uint8_t>(TallyCode(s.tally) << 2 | DisplayCode(s.display));
    return b;
}

// Shares many positions with BasicBlock, but uses its spare bits for further settings and gives
// byte 14 another meaning. The two layouts must not be merged: bit 4 of byte 8 is the exposure
// compensation switch there and part of the defog level here.
Block PresetBlock(const Settings& s)
{
    Block b{};
    b[2] = static_cast<uint8_t>((s.imageFlip ? 0x80 : 0) | (s.ptDirection == 0x03 ? 0x20 : 0) |
                                FocusCode(s.focusMode) << 2 | (s.digitalZoom ? 1 : 0));
    b[3] = static_cast<uint8_t>((s.wbMode & 15) << 4 | (s.redGain >> 4 & 15));
    // Only the first of the four near limit bytes is sent, lowered by one, so the default 1
    // becomes 0 in the upper half.
    b[4] = static_cast<uint8_t>(((s.nearLimit[0] - 1) & 15) << 4 | (s.redGain & 15));
    // Any mode but off (03) sets bit 4, so 02 and 06 look the same in this block; the separate
    // wdMode inquiry tells them apart.
    b[5] = static_cast<uint8_t>((s.slowShutter ? 0x40 : 0) | (s.backLight ? 0x20 : 0) | (s.wdMode != 0x03 ? 0x10 : 0) |
                                (s.blueGain >> 4 & 15));
    b[6] = static_cast<uint8_t>((s.hrMode ? 0x40 : 0) | StabilizerCode(s.stabilizer) << 4 | (s.blueGain & 15));
    b[7] = static_cast<uint8_t>(AeCode(s.aeMode) << 4 | (s.gainLimit & 15));
    b[8] = static_cast<uint8_t>((s.gammaMode & 1) << 6 | (s.defogLevel & 3) << 4 | (s.expComp >> 4 & 15));
    // Halving turns effect 02 into 1 and 04 into 2, which fit bits 4 and 5. Effect 02 with the
    // default compensation 07 gives 17.
    b[9] = static_cast<uint8_t>((s.pictureEffect / 2 & 3) << 4 | (s.expComp & 15));
    b[10] = static_cast<uint8_t>((s.highSensitivity ? 0x20 : 0) | (s.shutter & 0x1F));
    b[11] = static_cast<uint8_t>((s.freeze ? 0x20 : 0) | (s.iris & 0x1F));
    b[12] = static_cast<uint8_t>((s.aperture & 15) << 4 | ((s.gain - 1) & 15));
    b[13] = static_cast<uint8_t>((s.bright & 0x1F) << 3 | (s.nr & 7));
    b[14] = static_cast<uint8_t>((s.icr ? 0x40 : 0) | (s.autoIcr ? 0x20 : 0) | (s.autoIcrThreshold & 0x1F));
    return b;
}

// Mostly one setting to a byte. The two speeds go out unmasked, so they must already be valid data
// bytes.
Block AdvancedBlock(const Settings& s)
{
    Block b{};
    b[2] = static_cast<uint8_t>((s.chromaSuppress & 3) << 6 | (s.ptDirection == 0x03 ? 0x20 : 0));
    // The offset is sent as sign and magnitude, not two's complement: -5 becomes 85 and 5 becomes
    // 05. The limit of 127 keeps the magnitude out of the sign bit.
    int magnitude = std::min(127, std::abs(s.gammaOffset));
    b[3] = static_cast<uint8_t>((s.gammaOffset < 0 ? 0x80 : 0) | magnitude);
    b[4] = s.actionLock ? 1 : 0;
    b[5] = PowerUpCode(s.powerUpAction);
    b[6] = s.smartFlip ? 1 : 0;
    b[7] = s.presetSpeed;
    b[8] = s.ptMaxSpeed;
    b[9] = s.ptWithZoom ? 1 : 0;
    b[10] = static_cast<uint8_t>(s.acceleration & 3);
    b[11] = static_cast<uint8_t>(s.audioInput & 3);
    b[12] = static_cast<uint8_t>(s.audioLineVol & 0x3F);
    b[13] = static_cast<uint8_t>(s.audioMicVol & 0x3F);
    b[14] = static_cast<uint8_t>(TallyCode(s.tally) << 2);
    return b;
}

// Seven bytes split into halves would need fourteen data bytes, one more than a block has. The
// first five are split plainly over bytes 2 to 11, and the last two are squeezed into bytes 12 to
// 14.
Block ColorBlock(const std::array<uint8_t, 7>& v)
{
    Block b{};
    for (int k = 0; k < 5; ++k) {
        b[2 + 2 * k] = v[k] >> 4;
        b[3 + 2 * k] = v[k] & 15;
    }
    b[12] = v[5] >> 4;
    // The last value is spread over two bytes: its top bit goes here, its other seven bits into
    // byte 14 around an unused bit 4. For B5 that is 1 here, then 3 << 5 | 5 = 65.
    b[13] = static_cast<uint8_t>((v[5] & 15) << 4 | (v[6] >> 7 & 1));
    b[14] = static_cast<uint8_t>((v[6] >> 4 & 7) << 5 | (v[6] & 15));
    return b;
}

void PutPosition(Bytes& out, double p)
{
    PutNibbles4(out, static_cast<int>(std::lround(p)));
}

} // namespace

// The setting is a template argument, so each instance has the plain ReplyBuilder signature and a
// table row can point to it.
template <bool Settings::*Flag> bool Camera::ReplyFlag(const Message&, Bytes& out) const
{
    out.push_back(OnOff(m_s.*Flag));
    return true;
}

// Sends the stored byte unchanged, which works because Settings holds the values as commands send
// them.
template <uint8_t Settings::*Value> bool Camera::ReplyByte(const Message&, Bytes& out) const
{
    out.push_back(m_s.*Value);
    return true;
}

// Only the low eight bits are sent, as two halves after two zero bytes: 80 becomes 00 00 08 00.
template <int Settings::*Value> bool Camera::ReplyTwo(const Message&, Bytes& out) const
{
    const int v = m_s.*Value;
    out.insert(out.end(), {0, 0, static_cast<uint8_t>(v >> 4 & 15), static_cast<uint8_t>(v & 15)});
    return true;
}

template <std::array<uint8_t, 4> Settings::*Value> bool Camera::ReplyFourBytes(const Message&, Bytes& out) const
{
    out.insert(out.end(), (m_s.*Value).begin(), (m_s.*Value).end());
    return true;
}

template <std::array<uint8_t, 7> Settings::*Colors> bool Camera::ReplyColor(const Message& m, Bytes& out) const
{
    // The colour number is the "vv" byte of the pattern, which matches any value, so it must be
    // checked before it indexes the seven entries.
    const int c = m[5];
    if (c > 6)
        return false;
    const int v = (m_s.*Colors)[c];
    out.push_back(static_cast<uint8_t>(v >> 4));
    out.push_back(static_cast<uint8_t>(v & 15));
    return true;
}

// Built on the first call and then returned by reference, so pointers to rows, such as those in
// Route, stay valid. A new inquiry for a plain setting needs only a row whose template fits the
// setting's type.
const Camera::InquiryTable& Camera::Inquiries()
{
    using S = Settings;
    // Tally has two rows that differ in length: the shorter asks whether the lamp is on, the
    // longer asks for the setting itself.
    static const InquiryTable rows = {
        {"8x 09 04 00 FF", &Camera::ReplyFlag<&S::power>},
        // lens
        {"8x 09 04 47 FF", &Camera::ReplyZoomPosition},
        {"8x 09 04 06 FF", &Camera::ReplyFlag<&S::digitalZoom>},
        {"8x 09 04 48 FF", &Camera::ReplyFocusPosition},
        {"8x 09 04 38 FF", &Camera::ReplyByte<&S::focusMode>},
        {"8x 09 04 28 FF", &Camera::ReplyFourBytes<&S::nearLimit>},
        {"8x 09 04 58 FF", &Camera::ReplyByte<&S::afSensitivity>},
        {"8x 09 04 57 FF", &Camera::ReplyByte<&S::afMode>},
        {"8x 09 04 11 FF", &Camera::ReplyByte<&S::irCorrection>},
        // white balance
        {"8x 09 04 35 FF", &Camera::ReplyByte<&S::wbMode>},
        {"8x 09 04 43 FF", &Camera::ReplyTwo<&S::redGain>},
        {"8x 09 04 44 FF", &Camera::ReplyTwo<&S::blueGain>},
        // exposure
        {"8x 09 04 39 FF", &Camera::ReplyByte<&S::aeMode>},
        {"8x 09 04 5D FF", &Camera::ReplyByte<&S::aeResponse>},
        {"8x 09 04 5A FF", &Camera::ReplyFlag<&S::slowShutter>},
        {"8x 09 04 4A FF", &Camera::ReplyTwo<&S::shutter>},
        {"8x 09 04 4B FF", &Camera::ReplyTwo<&S::iris>},
        {"8x 09 04 4C FF", &Camera::ReplyTwo<&S::gain>},
        {"8x 09 04 2C FF", &Camera::ReplyByte<&S::gainLimit>},
        {"8x 09 04 4D FF", &Camera::ReplyTwo<&S::bright>},
        {"8x 09 04 3E FF", &Camera::ReplyFlag<&S::expCompOn>},
        {"8x 09 04 4E FF", &Camera::ReplyTwo<&S::expComp>},
        {"8x 09 04 33 FF", &Camera::ReplyFlag<&S::backLight>},
        {"8x 09 04 59 FF", &Camera::ReplyFlag<&S::spotAe>},
        {"8x 09 04 3D FF", &Camera::ReplyByte<&S::wdMode>},
        {"8x 09 04 2D FF", &Camera::ReplyWdParameter},
        // picture
        {"8x 09 04 42 FF", &Camera::ReplyTwo<&S::aperture>},
        {"8x 09 04 52 FF", &Camera::ReplyFlag<&S::hrMode>},
        {"8x 09 04 34 FF", &Camera::ReplyByte<&S::stabilizer>},
        {"8x 09 04 37 FF", &Camera::ReplyDefog},
        {"8x 09 04 53 FF", &Camera::ReplyByte<&S::nr>},
        {"8x 09 04 5B FF", &Camera::ReplyByte<&S::gammaMode>},
        {"8x 09 04 1E FF", &Camera::ReplyGammaOffset},
        {"8x 09 04 5E FF", &Camera::ReplyFlag<&S::highSensitivity>},
        {"8x 09 14 06 FF", &Camera::ReplyFlag<&S::freeze>},
        {"8x 09 04 63 FF", &Camera::ReplyByte<&S::pictureEffect>},
        {"8x 09 04 66 FF", &Camera::ReplyFlag<&S::imageFlip>},
        {"8x 09 04 01 FF", &Camera::ReplyFlag<&S::icr>},
        {"8x 09 04 51 FF", &Camera::ReplyFlag<&S::autoIcr>},
        {"8x 09 04 21 FF", &Camera::ReplyTwo<&S::autoIcrThreshold>},
        {"8x 09 04 5F FF", &Camera::ReplyByte<&S::chromaSuppress>},
        {"8x 09 04 1F 49 vv FF", &Camera::ReplyColor<&S::colorGain>},
        {"8x 09 04 1F 4F vv FF", &Camera::ReplyColor<&S::colorHue>},
        // system
        {"8x 09 04 3F FF", &Camera::ReplyMemory},
        {"8x 09 04 22 FF", &Camera::ReplyFourBytes<&S::cameraId>},
        {"8x 09 00 02 FF", &Camera::ReplyVersion},
        {"8x 09 14 01 FF", &Camera::ReplyByte<&S::audioInput>},
        {"8x 09 14 02 FF", &Camera::ReplyByte<&S::audioLineVol>},
        {"8x 09 14 03 FF", &Camera::ReplyByte<&S::audioMicVol>},
        {"8x 09 14 05 FF", &Camera::ReplyByte<&S::display>},
        {"8x 09 04 75 FF", &Camera::ReplyFlag<&S::mute>},
        {"8x 09 06 08 FF", &Camera::ReplyFlag<&S::irReceive>},
        {"8x 09 7E 01 0A FF", &Camera::ReplyTallyLamp},
        {"8x 09 7E 01 0A 01 FF", &Camera::ReplyByte<&S::tally>},
        {"8x 09 06 06 FF", &Camera::ReplyMenuMode},
        {"8x 19 7E 7E 0p FF", &Camera::ReplyBlock},
        // motion
        {"8x 09 06 12 FF", &Camera::ReplyPanTiltPosition},
        {"8x 09 16 01 FF", &Camera::ReplyPanTiltZoomPosition},
        {"8x 09 16 00 FF", &Camera::ReplyFlag<&S::ptWithZoom>},
        {"8x 09 16 08 FF", &Camera::ReplyFlag<&S::actionLock>},
        {"8x 19 04 07 FF", &Camera::ReplyByte<&S::powerUpAction>},
        {"8x 19 04 06 FF", &Camera::ReplyFlag<&S::smartFlip>},
        {"8x 09 16 07 FF", &Camera::ReplyByte<&S::ptDirection>},
        {"8x 19 04 08 FF", &Camera::ReplyByte<&S::presetSpeed>},
        {"8x 19 04 09 FF", &Camera::ReplyPtMaxSpeed},
        {"8x 09 16 09 FF", &Camera::ReplyByte<&S::acceleration>},
    };
    return rows;
}

bool Camera::ReplyZoomPosition(const Message&, Bytes& out) const
{
    // This is where the axis stands, not its target, so polling during a move shows progress.
    PutPosition(out, m_zoom.pos);
    return true;
}

bool Camera::ReplyFocusPosition(const Message&, Bytes& out) const
{
    PutPosition(out, m_focus.pos);
    return true;
}

bool Camera::ReplyPanTiltPosition(const Message&, Bytes& out) const
{
    // Pan comes before tilt, and clients tell them apart by order alone.
    PutPosition(out, m_pan.pos);
    PutPosition(out, m_tilt.pos);
    return true;
}

bool Camera::ReplyPanTiltZoomPosition(const Message&, Bytes& out) const
{
    PutPosition(out, m_pan.pos);
    PutPosition(out, m_tilt.pos);
    PutPosition(out, m_zoom.pos);
    return true;
}

bool Camera::ReplyWdParameter(const Message&, Bytes& out) const
{
    out.insert(out.end(), {0, 0, 0, 0, 0, 0});
    return true;
}

bool Camera::ReplyDefog(const Message&, Bytes& out) const
{
    out.push_back(OnOff(m_s.defog));
    // The level is sent even while defog is off.
    out.push_back(m_s.defogLevel);
    return true;
}

bool Camera::ReplyMemory(const Message&, Bytes& out) const
{
    out.push_back(static_cast<uint8_t>(m_s.memory));
    return true;
}

bool Camera::ReplyVersion(const Message&, Bytes& out) const
{
    // Two-byte numbers go high byte first. The default configuration gives 00 20 06 10 01 23 02.
    out.insert(out.end(),
               {static_cast<uint8_t>(m_config.vendor >> 8), static_cast<uint8_t>(m_config.vendor), m_config.family,
                m_config.model, static_cast<uint8_t>(m_config.rom >> 8), static_cast<uint8_t>(m_config.rom), 0x02});
    return true;
}

bool Camera::ReplyGammaOffset(const Message&, Bytes& out) const
{
    // Same limit as in AdvancedBlock, but the sign has a byte of its own: -100 is sent as 00 00 00
    // 01 06 04.
    int magnitude = std::min(127, std::abs(m_s.gammaOffset));
    out.insert(out.end(), {0, 0, 0, static_cast<uint8_t>(m_s.gammaOffset < 0 ? 1 : 0),
                           static_cast<uint8_t>(magnitude >> 4), static_cast<uint8_t>(magnitude & 15)});
    return true;
}

bool Camera::ReplyPtMaxSpeed(const Message&, Bytes& out) const
{
    // One setting limits both axes, so the same speed is sent twice.
    out.push_back(m_s.ptMaxSpeed); // pan
    out.push_back(m_s.ptMaxSpeed); // tilt
    return true;
}

bool Camera::ReplyTallyLamp(const Message&, Bytes& out) const
{
    // Only "always on" counts as lit; a tally that is merely enabled (05) answers off.
    out.push_back(OnOff(m_s.tally == 0x0F));
    return true;
}

bool Camera::ReplyMenuMode(const Message&, Bytes& out) const
{
    out.push_back(OnOff(m_menu.open));
    return true;
}

bool Camera::ReplyBlock(const Message& m, Bytes& out) const
{
    // Left unset because each case either fills it or returns before it is read.
    Block b;
    switch (m[4]) {
    case 0:
        b = BasicBlock(m_s);
        break;
    case 1:
        b = PresetBlock(m_s);
        break;
    case 2:
        b = AdvancedBlock(m_s);
        break;
    case 3:
        b = ColorBlock(m_s.colorGain);
        break;
    case 4:
        b = ColorBlock(m_s.colorHue);
        break;
    // The pattern's "0p" also admits 5 to 15, which name no block and are refused here with
    // nothing appended.
    default:
        return false;
    }
    // Copies bytes 2 to 14 only, since a reply builder supplies just the data between y0 50 and
    // FF.
    out.insert(out.end(), b.begin() + 2, b.end() - 1);
    return true;
}

} // namespace camsim
