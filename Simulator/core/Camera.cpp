#include "Camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace camsim {

namespace {

// Every message the camera understands. Patterns are written as VISCA
// manuals write them: two hexadecimal digits are a fixed byte, "8x" the
// address byte of a camera (81 to 8F), "0p" a nibble (high half 0), "2p"
// and "3p" a speed nibble under a fixed high half, "vv" any byte.
enum Op {
    // commands
    kPower,
    kZoom,
    kDZoom,
    kFocus,
    kFocusMode,
    kFocusTrigger,
    kAfSensitivity,
    kAfMode,
    kIrCorrection,
    kInitialize,
    kWbMode,
    kWbTrigger,
    kRGainStep,
    kBGainStep,
    kAeMode,
    kAeResponse,
    kSlowShutter,
    kShutterStep,
    kIrisStep,
    kGainStep,
    kBrightStep,
    kExpCompStep,
    kApertureStep,
    kGainLimit,
    kExpCompOnOff,
    kTally,
    kBackLight,
    kSpotAe,
    kWd,
    kHr,
    kNr,
    kGammaMode,
    kHighSensitivity,
    kFreeze,
    kPictureEffect,
    kFlip,
    kIcr,
    kAutoIcr,
    kPresetSpeed,
    kPtMaxSpeed,
    kMemory,
    kSwing,
    kPattern,
    kGroup,
    kChroma,
    kDisplay,
    kMute,
    kMenu,
    kMenuEnter,
    kMenuExit,
    kIrReceive,
    kPtHome,
    kPtReset,
    kPtWithZoom,
    kAudioInput,
    kAudioLine,
    kAudioMic,
    kDefog,
    kVideoSystem,
    kInfoDisplay,
    kIrReturn,
    kPowerAutoOff,
    kZoomDirect,
    kFocusDirect,
    kNearLimit,
    kAfInterval,
    kRGainDirect,
    kBGainDirect,
    kShutterDirect,
    kIrisDirect,
    kGainDirect,
    kBrightDirect,
    kExpCompDirect,
    kApertureDirect,
    kAutoIcrThreshold,
    kSpotAePos,
    kIdWrite,
    kColorGainDirect,
    kColorHueDirect,
    kPtDrive,
    kPtzDrive,
    kZoomFocus,
    kPtzDDrive,
    kPtAbsolute,
    kPtRelative,
    kPtLimit,
    kStabilizer,
    kExColorGain,
    kExColorHue,
    kActionLock,
    kSmartFlip,
    kPowerUpAction,
    kPtDirection,
    kAcceleration,
    kGammaOffset,
    kIfClear,
    kFirstInquiry,
    // inquiries
    qPower = kFirstInquiry,
    qZoomPos,
    qDZoom,
    qFocusMode,
    qNearLimit,
    qAfSensitivity,
    qAfMode,
    qFocusPos,
    qWbMode,
    qRGain,
    qBGain,
    qAeMode,
    qSlowShutter,
    qShutter,
    qIris,
    qGain,
    qGainLimit,
    qBright,
    qExpCompMode,
    qExpComp,
    qBackLight,
    qWdMode,
    qWdParameter,
    qAperture,
    qHr,
    qStabilizer,
    qDefog,
    qNr,
    qGammaMode,
    qHighSensitivity,
    qFreeze,
    qPictureEffect,
    qIcr,
    qAutoIcr,
    qAutoIcrThreshold,
    qMemory,
    qId,
    qVersion,
    qChroma,
    qColorGain,
    qColorHue,
    qGammaOffset,
    qActionLock,
    qPowerUpAction,
    qSmartFlip,
    qPtDirection,
    qPresetSpeed,
    qAcceleration,
    qAudioInput,
    qAudioLine,
    qAudioMic,
    qDisplay,
    qMute,
    qIrReceive,
    qFlip,
    qPtMaxSpeed,
    qPtPos,
    qPtWithZoom,
    qPtzPos,
    qTallyLamp,
    qTallyMode,
    qBlock,
    qMenuMode,
    qSpotAe,
    qAeResponse,
    qIrCorrection,
};

struct PatternDef {
    const char* text;
    int op;
};

const PatternDef kPatterns[] = {
    {"8x 01 04 00 vv FF", kPower},
    {"8x 01 04 07 vv FF", kZoom},
    {"8x 01 04 06 vv FF", kDZoom},
    {"8x 01 04 08 vv FF", kFocus},
    {"8x 01 04 38 vv FF", kFocusMode},
    {"8x 01 04 18 vv FF", kFocusTrigger},
    {"8x 01 04 58 vv FF", kAfSensitivity},
    {"8x 01 04 57 vv FF", kAfMode},
    {"8x 01 04 11 vv FF", kIrCorrection},
    {"8x 01 04 19 vv FF", kInitialize},
    {"8x 01 04 35 vv FF", kWbMode},
    {"8x 01 04 10 05 FF", kWbTrigger},
    {"8x 01 04 03 vv FF", kRGainStep},
    {"8x 01 04 04 vv FF", kBGainStep},
    {"8x 01 04 39 vv FF", kAeMode},
    {"8x 01 04 5D vv FF", kAeResponse},
    {"8x 01 04 5A vv FF", kSlowShutter},
    {"8x 01 04 0A vv FF", kShutterStep},
    {"8x 01 04 0B vv FF", kIrisStep},
    {"8x 01 04 0C vv FF", kGainStep},
    {"8x 01 04 0D vv FF", kBrightStep},
    {"8x 01 04 0E vv FF", kExpCompStep},
    {"8x 01 04 02 vv FF", kApertureStep},
    {"8x 01 04 2C vv FF", kGainLimit},
    {"8x 01 04 3E vv FF", kExpCompOnOff},
    {"8x 01 7E 01 0A 01 vv FF", kTally},
    {"8x 01 04 33 vv FF", kBackLight},
    {"8x 01 04 59 vv FF", kSpotAe},
    {"8x 01 04 3D vv FF", kWd},
    {"8x 01 04 52 vv FF", kHr},
    {"8x 01 04 53 vv FF", kNr},
    {"8x 01 04 5B vv FF", kGammaMode},
    {"8x 01 04 5E vv FF", kHighSensitivity},
    {"8x 01 14 06 vv FF", kFreeze},
    {"8x 01 04 63 vv FF", kPictureEffect},
    {"8x 01 04 66 vv FF", kFlip},
    {"8x 01 04 01 vv FF", kIcr},
    {"8x 01 04 51 vv FF", kAutoIcr},
    {"8x 11 04 08 vv FF", kPresetSpeed},
    {"8x 11 04 09 vv FF", kPtMaxSpeed},
    {"8x 01 04 3F vv vv FF", kMemory},
    {"8x 11 04 01 vv vv FF", kSwing},
    {"8x 11 04 02 vv vv FF", kPattern},
    {"8x 11 04 03 vv vv FF", kGroup},
    {"8x 01 04 5F vv FF", kChroma},
    {"8x 01 14 05 vv FF", kDisplay},
    {"8x 01 04 75 vv FF", kMute},
    {"8x 01 06 06 vv FF", kMenu},
    {"8x 01 7E 01 02 00 01 FF", kMenuEnter},
    {"8x 11 06 06 03 FF", kMenuExit},
    {"8x 01 06 08 vv FF", kIrReceive},
    {"8x 01 06 01 04 FF", kPtHome},
    {"8x 01 06 04 FF", kPtHome},
    {"8x 01 06 01 05 FF", kPtReset},
    {"8x 01 06 05 FF", kPtReset},
    {"8x 01 16 00 vv FF", kPtWithZoom},
    {"8x 01 14 01 vv FF", kAudioInput},
    {"8x 01 14 02 vv FF", kAudioLine},
    {"8x 01 14 03 vv FF", kAudioMic},
    {"8x 01 04 37 vv vv FF", kDefog},
    {"8x 01 06 35 00 vv FF", kVideoSystem},
    {"8x 01 7E 01 18 vv FF", kInfoDisplay},
    {"8x 01 7D 01 vv 00 00 FF", kIrReturn},
    {"8x 01 04 40 0p 0p 0p 0p FF", kPowerAutoOff},
    {"8x 01 04 47 0p 0p 0p 0p FF", kZoomDirect},
    {"8x 01 04 48 0p 0p 0p 0p FF", kFocusDirect},
    {"8x 01 04 28 vv 0p 0p 0p FF", kNearLimit},
    {"8x 01 04 27 0p 0p 0p 0p FF", kAfInterval},
    {"8x 01 04 43 00 00 0p 0p FF", kRGainDirect},
    {"8x 01 04 44 00 00 0p 0p FF", kBGainDirect},
    {"8x 01 04 4A 00 00 0p 0p FF", kShutterDirect},
    {"8x 01 04 4B 00 00 0p 0p FF", kIrisDirect},
    {"8x 01 04 4C 00 00 0p 0p FF", kGainDirect},
    {"8x 01 04 4D 00 00 0p 0p FF", kBrightDirect},
    {"8x 01 04 4E 00 00 0p 0p FF", kExpCompDirect},
    {"8x 01 04 42 00 00 0p 0p FF", kApertureDirect},
    {"8x 01 04 21 00 00 0p 0p FF", kAutoIcrThreshold},
    {"8x 01 04 29 0p 0p 0p 0p FF", kSpotAePos},
    {"8x 01 04 22 0p 0p 0p 0p FF", kIdWrite},
    {"8x 01 04 49 00 00 00 0p FF", kColorGainDirect},
    {"8x 01 04 4F 00 00 00 0p FF", kColorHueDirect},
    {"8x 01 06 01 vv vv 0p 0p FF", kPtDrive},
    {"8x 01 16 01 vv vv 0p 0p vv FF", kPtzDrive},
    {"8x 01 04 47 0p 0p 0p 0p 0p 0p 0p 0p FF", kZoomFocus},
    {"8x 01 16 04 vv vv 0p 0p vv vv vv vv FF", kPtzDDrive},
    {"8x 01 06 02 vv vv 0p 0p 0p 0p 0p 0p 0p 0p FF", kPtAbsolute},
    {"8x 01 06 03 vv vv 0p 0p 0p 0p 0p 0p 0p 0p FF", kPtRelative},
    {"8x 01 06 07 0p 0p 0p 0p 0p 0p 0p 0p 0p 0p FF", kPtLimit},
    {"8x 01 04 34 vv FF", kStabilizer},
    {"8x 01 04 1F 49 00 0p 0p 0p FF", kExColorGain},
    {"8x 01 04 1F 4F 00 0p 0p 0p FF", kExColorHue},
    {"8x 01 16 08 vv FF", kActionLock},
    {"8x 11 04 06 vv FF", kSmartFlip},
    {"8x 11 04 07 vv FF", kPowerUpAction},
    {"8x 01 16 07 vv FF", kPtDirection},
    {"8x 01 16 09 vv FF", kAcceleration},
    {"8x 01 04 1E 00 00 00 0p 0p 0p FF", kGammaOffset},
    {"8x 01 00 01 FF", kIfClear},

    {"8x 09 04 00 FF", qPower},
    {"8x 09 04 47 FF", qZoomPos},
    {"8x 09 04 06 FF", qDZoom},
    {"8x 09 04 38 FF", qFocusMode},
    {"8x 09 04 28 FF", qNearLimit},
    {"8x 09 04 58 FF", qAfSensitivity},
    {"8x 09 04 57 FF", qAfMode},
    {"8x 09 04 48 FF", qFocusPos},
    {"8x 09 04 35 FF", qWbMode},
    {"8x 09 04 43 FF", qRGain},
    {"8x 09 04 44 FF", qBGain},
    {"8x 09 04 39 FF", qAeMode},
    {"8x 09 04 5A FF", qSlowShutter},
    {"8x 09 04 4A FF", qShutter},
    {"8x 09 04 4B FF", qIris},
    {"8x 09 04 4C FF", qGain},
    {"8x 09 04 2C FF", qGainLimit},
    {"8x 09 04 4D FF", qBright},
    {"8x 09 04 3E FF", qExpCompMode},
    {"8x 09 04 4E FF", qExpComp},
    {"8x 09 04 33 FF", qBackLight},
    {"8x 09 04 3D FF", qWdMode},
    {"8x 09 04 2D FF", qWdParameter},
    {"8x 09 04 42 FF", qAperture},
    {"8x 09 04 52 FF", qHr},
    {"8x 09 04 34 FF", qStabilizer},
    {"8x 09 04 37 FF", qDefog},
    {"8x 09 04 53 FF", qNr},
    {"8x 09 04 5B FF", qGammaMode},
    {"8x 09 04 5E FF", qHighSensitivity},
    {"8x 09 14 06 FF", qFreeze},
    {"8x 09 04 63 FF", qPictureEffect},
    {"8x 09 04 01 FF", qIcr},
    {"8x 09 04 51 FF", qAutoIcr},
    {"8x 09 04 21 FF", qAutoIcrThreshold},
    {"8x 09 04 3F FF", qMemory},
    {"8x 09 04 22 FF", qId},
    {"8x 09 00 02 FF", qVersion},
    {"8x 09 04 5F FF", qChroma},
    {"8x 09 04 1F 49 vv FF", qColorGain},
    {"8x 09 04 1F 4F vv FF", qColorHue},
    {"8x 09 04 1E FF", qGammaOffset},
    {"8x 09 16 08 FF", qActionLock},
    {"8x 19 04 07 FF", qPowerUpAction},
    {"8x 19 04 06 FF", qSmartFlip},
    {"8x 09 16 07 FF", qPtDirection},
    {"8x 19 04 08 FF", qPresetSpeed},
    {"8x 09 16 09 FF", qAcceleration},
    {"8x 09 14 01 FF", qAudioInput},
    {"8x 09 14 02 FF", qAudioLine},
    {"8x 09 14 03 FF", qAudioMic},
    {"8x 09 14 05 FF", qDisplay},
    {"8x 09 04 75 FF", qMute},
    {"8x 09 06 08 FF", qIrReceive},
    {"8x 09 04 66 FF", qFlip},
    {"8x 19 04 09 FF", qPtMaxSpeed},
    {"8x 09 06 12 FF", qPtPos},
    {"8x 09 16 00 FF", qPtWithZoom},
    {"8x 09 16 01 FF", qPtzPos},
    {"8x 09 7E 01 0A FF", qTallyLamp},
    {"8x 09 7E 01 0A 01 FF", qTallyMode},
    {"8x 19 7E 7E 0p FF", qBlock},
    {"8x 09 06 06 FF", qMenuMode},
    {"8x 09 04 59 FF", qSpotAe},
    {"8x 09 04 5D FF", qAeResponse},
    {"8x 09 04 11 FF", qIrCorrection},
};

struct Pattern {
    uint8_t len = 0;
    uint8_t mask[16] = {};
    uint8_t value[16] = {};
    int op = 0;
};

int Hex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::vector<Pattern> BuildPatterns()
{
    std::vector<Pattern> out;
    for (const auto& def : kPatterns) {
        Pattern p;
        p.op = def.op;
        const char* s = def.text;
        while (*s) {
            if (*s == ' ') {
                ++s;
                continue;
            }
            int hi = Hex(s[0]);
            int lo = Hex(s[1]);
            uint8_t mask = 0, value = 0;
            if (hi >= 0) {
                mask |= 0xF0;
                value |= static_cast<uint8_t>(hi << 4);
            }
            if (lo >= 0) {
                mask |= 0x0F;
                value |= static_cast<uint8_t>(lo);
            }
            p.mask[p.len] = mask;
            p.value[p.len] = value;
            ++p.len;
            s += 2;
        }
        out.push_back(p);
    }
    return out;
}

const std::vector<Pattern>& Patterns()
{
    static const std::vector<Pattern> patterns = BuildPatterns();
    return patterns;
}

int Match(const uint8_t* m, size_t len)
{
    if (len < 3 || len > 16)
        return -1;
    for (const auto& p : Patterns()) {
        if (p.len != len)
            continue;
        size_t i = 0;
        while (i < len && (m[i] & p.mask[i]) == p.value[i])
            ++i;
        if (i == len)
            return p.op;
    }
    return -1;
}

// Four nibbles, most significant first, as a 16-bit value.
int Nibbles4(const uint8_t* p)
{
    return (p[0] & 15) << 12 | (p[1] & 15) << 8 | (p[2] & 15) << 4 | (p[3] & 15);
}
int Signed16(int v)
{
    return v >= 0x8000 ? v - 0x10000 : v;
}
int Nibbles2(const uint8_t* p)
{
    return (p[0] & 15) << 4 | (p[1] & 15);
}

void PutNibbles4(Bytes& b, int v)
{
    v &= 0xFFFF;
    b.push_back(static_cast<uint8_t>(v >> 12 & 15));
    b.push_back(static_cast<uint8_t>(v >> 8 & 15));
    b.push_back(static_cast<uint8_t>(v >> 4 & 15));
    b.push_back(static_cast<uint8_t>(v & 15));
}

uint8_t OnOff(bool on)
{
    return on ? 0x02 : 0x03;
}

// A swing stays this long at each end.
constexpr double kSwingDwell = 1.0;

int Clamp(int v, int lo, int hi)
{
    return std::max(lo, std::min(hi, v));
}

// Up, down and reset of a stepped value: 00 reset, 02 up, 03 down.
bool Step(uint8_t code, int& value, int lo, int hi, int reset)
{
    switch (code) {
    case 0x00:
        value = reset;
        return true;
    case 0x02:
        value = Clamp(value + 1, lo, hi);
        return true;
    case 0x03:
        value = Clamp(value - 1, lo, hi);
        return true;
    default:
        return false;
    }
}

// Sets a boolean from 02 (on) or 03 (off); 10 toggles where ALLOW_TOGGLE.
bool SetOnOff(uint8_t code, bool& flag, bool allowToggle = false)
{
    if (code == 0x02)
        flag = true;
    else if (code == 0x03)
        flag = false;
    else if (allowToggle && code == 0x10)
        flag = !flag;
    else
        return false;
    return true;
}

} // namespace

Camera::Camera(CameraConfig config) : m_config(std::move(config))
{
    if (m_config.speedFactor <= 0)
        m_config.speedFactor = 1;
    m_pan.min = kPanMin;
    m_pan.max = kPanMax;
    m_tilt.min = kTiltMin;
    m_tilt.max = kTiltMax;
    m_zoom.min = 0;
    m_zoom.max = kZoomMax;
    m_focus.min = kFocusFar;
    m_focus.max = kFocusNear;
    m_focus.pos = IdealFocus();
}

// ---------------------------------------------------------------- motion

double Camera::PtRate(int speed) const
{
    speed = Clamp(speed, 1, 0x18);
    double rate = speed * 68.0 * m_config.speedFactor;
    if (m_s.ptWithZoom)
        rate *= 1.0 - 0.75 * m_zoom.pos / kZoomMaxDigital;
    return rate;
}

double Camera::ZoomRate(int speed) const
{
    return (Clamp(speed, 0, 7) + 1) * 1024.0 * m_config.speedFactor;
}

double Camera::FocusRate(int speed) const
{
    return (Clamp(speed, 0, 7) + 1) * 1792.0 * m_config.speedFactor;
}

double Camera::IdealFocus() const
{
    return 0x3000 + 0x2000 * std::min(1.0, m_zoom.pos / kZoomMax);
}

uint32_t Camera::NewJob()
{
    uint32_t id = m_nextJob++;
    if (m_nextJob == 0)
        m_nextJob = 1;
    return id;
}

void Camera::Seek(Axis& a, double target, double rate, uint32_t job)
{
    a.vel = 0;
    a.target = std::max(a.min, std::min(a.max, target));
    a.rate = rate;
    a.seeking = true;
    a.owner = job;
}

void Camera::SeekPose(const Pose& p, double ptRate, double zoomRate, double focusRate, uint32_t job)
{
    Seek(m_pan, p.pan, ptRate, job);
    Seek(m_tilt, p.tilt, ptRate, job);
    Seek(m_zoom, p.zoom, zoomRate, job);
    if (m_s.focusMode == 0x03)
        Seek(m_focus, p.focus, focusRate, job);
}

std::vector<Camera::TourStep> Camera::PresetSteps(const std::vector<int>& presets, double dwell) const
{
    std::vector<TourStep> steps;
    for (int p : presets)
        if (m_presets[p].set)
            steps.push_back(TourStep{m_presets[p].pose, PtRate(m_s.presetSpeed), ZoomRate(7), FocusRate(7), dwell});
    return steps;
}

void Camera::StartTour(std::vector<TourStep> steps, bool loop, uint32_t job)
{
    m_tour = std::move(steps);
    m_tourIndex = 0;
    m_tourLoop = loop;
    m_tourJob = job;
    if (m_tour.empty()) {
        m_tourJob = 0;
        return;
    }
    const TourStep& s = m_tour[0];
    SeekPose(s.pose, s.ptRate, s.zoomRate, s.focusRate, job);
}

void Camera::EndTour()
{
    m_tour.clear();
    m_tourIndex = 0;
    m_tourJob = 0;
    m_tourDwelling = false;
    m_tourDwell = 0;
}

bool Camera::NextWaypoint()
{
    ++m_tourIndex;
    if (m_tourIndex >= m_tour.size()) {
        if (!m_tourLoop || m_tour.size() < 2) {
            EndTour();
            return false;
        }
        m_tourIndex = 0;
    }
    const TourStep& s = m_tour[m_tourIndex];
    SeekPose(s.pose, s.ptRate, s.zoomRate, s.focusRate, m_tourJob);
    return true;
}

void Camera::StopAll()
{
    EndTour();
    for (Axis* a : {&m_pan, &m_tilt, &m_zoom, &m_focus}) {
        a->vel = 0;
        a->seeking = false;
        a->owner = 0;
    }
}

void Camera::UpdateLimits()
{
    m_pan.min = m_s.panLimitMin;
    m_pan.max = m_s.panLimitMax;
    m_tilt.min = m_s.tiltLimitMin;
    m_tilt.max = m_s.tiltLimitMax;
    m_zoom.max = m_s.digitalZoom ? kZoomMaxDigital : kZoomMax;
    for (Axis* a : {&m_pan, &m_tilt, &m_zoom}) {
        a->pos = std::max(a->min, std::min(a->max, a->pos));
        a->target = std::max(a->min, std::min(a->max, a->target));
    }
}

void Camera::AdvanceBy(double dt)
{
    // Autofocus follows the zoom unless something drives the focus.
    if (m_s.focusMode != 0x03 && m_focus.vel == 0 && m_focus.owner == 0) {
        m_focus.target = IdealFocus();
        m_focus.rate = FocusRate(7);
        m_focus.seeking = true;
    }
    for (Axis* a : {&m_pan, &m_tilt, &m_zoom, &m_focus}) {
        if (a->vel != 0) {
            a->pos += a->vel * dt;
            if (a->pos <= a->min || a->pos >= a->max) {
                a->pos = std::max(a->min, std::min(a->max, a->pos));
                a->vel = 0;
            }
        } else if (a->seeking) {
            double d = a->target - a->pos;
            double step = a->rate * dt;
            if (std::fabs(d) <= step) {
                a->pos = a->target;
                a->seeking = false;
                a->owner = 0;
            } else {
                a->pos += d > 0 ? step : -step;
            }
        }
    }
}

void Camera::Advance(double now)
{
    if (m_last < 0 || now <= m_last) {
        if (m_last < 0)
            m_last = now;
        return;
    }
    double dt = now - m_last;
    m_last = now;
    // A tour runs segment by segment so that a long gap between calls still
    // visits every waypoint in order.
    int guard = 0;
    while (dt > 0 && !m_tour.empty() && guard++ < 100000) {
        if (m_tourDwelling) {
            double step = std::min(dt, m_tourDwell);
            AdvanceBy(step);
            dt -= step;
            m_tourDwell -= step;
            if (m_tourDwell > 1e-9)
                break;
            m_tourDwelling = false;
            if (!NextWaypoint())
                break;
            continue;
        }
        double remaining = 0;
        for (Axis* a : {&m_pan, &m_tilt, &m_zoom, &m_focus}) {
            if (a->seeking && a->owner == m_tourJob && a->rate > 0)
                remaining = std::max(remaining, std::fabs(a->target - a->pos) / a->rate);
        }
        double step = std::min(dt, remaining);
        AdvanceBy(step);
        dt -= step;
        bool arrived = true;
        for (Axis* a : {&m_pan, &m_tilt, &m_zoom, &m_focus})
            if (a->seeking && a->owner == m_tourJob)
                arrived = false;
        if (!arrived) {
            if (step <= 0)
                break; // nothing moves: give up on this gap
            continue;
        }
        if (m_tour[m_tourIndex].dwell > 0) {
            m_tourDwelling = true;
            m_tourDwell = m_tour[m_tourIndex].dwell;
            continue;
        }
        if (!NextWaypoint())
            break;
    }
    if (dt > 0)
        AdvanceBy(dt);
}

Pose Camera::CurrentPose() const
{
    return Pose{m_pan.pos, m_tilt.pos, m_zoom.pos, m_focus.pos};
}

Pose Camera::TargetPose() const
{
    auto t = [](const Axis& a) { return a.seeking ? a.target : a.pos; };
    return Pose{t(m_pan), t(m_tilt), t(m_zoom), t(m_focus)};
}

Pose Camera::PresetPose(int n) const
{
    return m_presets[n & 0xFF].pose;
}

void Camera::RecordWaypoint(const Pose& p)
{
    if (m_recordingPattern < 0)
        return;
    auto& w = m_patterns[m_recordingPattern];
    if (w.size() < 64)
        w.push_back(p);
}

void Camera::DrivePanTilt(int panSpeed, int tiltSpeed, int panDir, int tiltDir)
{
    EndTour();
    double sign = m_s.ptDirection == 0x03 ? -1 : 1;
    auto drive = [&](Axis& a, int speed, int dir) {
        a.seeking = false;
        a.owner = 0;
        if (dir == 3)
            a.vel = 0;
        else
            a.vel = sign * (dir == 1 ? -1 : 1) * PtRate(speed);
    };
    // Pan: 01 left, 02 right. Tilt: 01 up, 02 down.
    drive(m_pan, panSpeed, panDir);
    drive(m_tilt, tiltSpeed, tiltDir);
    if (tiltDir != 3)
        m_tilt.vel = -m_tilt.vel;
}

void Camera::DriveZoom(uint8_t code)
{
    m_zoom.seeking = false;
    m_zoom.owner = 0;
    if (code == 0x00)
        m_zoom.vel = 0;
    else if (code == 0x02)
        m_zoom.vel = ZoomRate(3);
    else if (code == 0x03)
        m_zoom.vel = -ZoomRate(3);
    else if ((code & 0xF0) == 0x20)
        m_zoom.vel = ZoomRate(code & 15);
    else if ((code & 0xF0) == 0x30)
        m_zoom.vel = -ZoomRate(code & 15);
}

void Camera::DriveFocus(uint8_t code)
{
    m_focus.seeking = false;
    m_focus.owner = 0;
    // Far lowers the position towards infinity, near raises it.
    if (code == 0x00)
        m_focus.vel = 0;
    else if (code == 0x02)
        m_focus.vel = -FocusRate(3);
    else if (code == 0x03)
        m_focus.vel = FocusRate(3);
    else if ((code & 0xF0) == 0x20)
        m_focus.vel = -FocusRate(code & 15);
    else if ((code & 0xF0) == 0x30)
        m_focus.vel = FocusRate(code & 15);
}

// ---------------------------------------------------------------- execution

Result Camera::Execute(const uint8_t* msg, size_t len, double now, uint8_t replyAddress)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Advance(now);
    int op = Match(msg, len);
    if (op < 0)
        return Result{Outcome::kSyntaxError, {}, 0, false};
    if (op >= kFirstInquiry)
        return Inquiry(op, msg, len, now, replyAddress);
    return Dispatch(op, msg, len, now, replyAddress);
}

Result Camera::Dispatch(int op, const uint8_t* m, size_t len, double now, uint8_t ra)
{
    const Result done{Outcome::kDone, {}, 0, false};
    const Result syntax{Outcome::kSyntaxError, {}, 0, false};
    const Result refused{Outcome::kNotExecutable, {}, 0, false};
    auto running = [](uint32_t job) { return Result{Outcome::kRunning, {}, job, true}; };
    auto timed = [&](double seconds) {
        uint32_t job = NewJob();
        m_timedJobs[job] = now + seconds / m_config.speedFactor;
        return Result{Outcome::kRunning, {}, job, true};
    };
    const uint8_t v = m[4];

    if (!m_s.power && op != kPower && op != kIfClear)
        return refused;

    // Motion that the action lock refuses (stops are always allowed).
    bool motion = false;
    switch (op) {
    case kZoom:
        motion = v != 0x00;
        break;
    case kPtDrive:
        motion = !(m[6] == 3 && m[7] == 3);
        break;
    case kPtzDrive:
        motion = !(m[6] == 3 && m[7] == 3 && m[8] == 0);
        break;
    case kPtzDDrive:
        motion = !(m[6] == 3 && m[7] == 3 && m[8] == 0);
        break;
    case kZoomDirect:
    case kZoomFocus:
    case kPtAbsolute:
    case kPtRelative:
    case kPtHome:
    case kPtReset:
        motion = true;
        break;
    case kMemory:
    case kSwing:
    case kPattern:
    case kGroup:
        motion = v == 0x02;
        break;
    default:
        break;
    }
    if (motion && m_s.actionLock)
        return refused;

    switch (op) {
    case kPower:
        if (v == 0x02) {
            bool wasOff = !m_s.power;
            m_s.power = true;
            if (wasOff && m_s.powerUpAction == 0x01)
                SeekPose(Pose{0, 0, m_zoom.pos, m_focus.pos}, PtRate(0x18), ZoomRate(7), FocusRate(7), 0);
            if (wasOff && m_s.powerUpAction == 0x00 && m_presets[0].set)
                SeekPose(m_presets[0].pose, PtRate(m_s.presetSpeed), ZoomRate(7), FocusRate(7), 0);
            return done;
        }
        if (v == 0x03) {
            StopAll();
            m_menu = MenuState{};
            m_s.power = false;
            return done;
        }
        return syntax;
    case kZoom:
        if (!(v == 0 || v == 2 || v == 3 || (v & 0xF0) == 0x20 || (v & 0xF0) == 0x30))
            return syntax;
        DriveZoom(v);
        return done;
    case kDZoom:
        if (!SetOnOff(v, m_s.digitalZoom))
            return syntax;
        UpdateLimits();
        return done;
    case kFocus:
        if (!(v == 0 || v == 2 || v == 3 || (v & 0xF0) == 0x20 || (v & 0xF0) == 0x30))
            return syntax;
        if (v != 0 && m_s.focusMode == 0x02)
            return refused;
        DriveFocus(v);
        return done;
    case kFocusMode:
        if (v == 0x02 || v == 0x03 || v == 0x22)
            m_s.focusMode = v;
        else if (v == 0x10)
            m_s.focusMode = m_s.focusMode == 0x03 ? 0x02 : 0x03;
        else
            return syntax;
        if (m_s.focusMode != 0x03 && m_focus.vel != 0)
            m_focus.vel = 0;
        return done;
    case kFocusTrigger:
        if (v == 0x01) { // one-push autofocus
            if (m_s.focusMode == 0x02)
                return refused;
            uint32_t job = NewJob();
            Seek(m_focus, IdealFocus(), FocusRate(7), job);
            return running(job);
        }
        if (v == 0x02) { // infinity
            if (m_s.focusMode == 0x02)
                return refused;
            uint32_t job = NewJob();
            Seek(m_focus, kFocusFar, FocusRate(7), job);
            return running(job);
        }
        return syntax;
    case kAfSensitivity:
        if (v != 0x02 && v != 0x03)
            return syntax;
        m_s.afSensitivity = v;
        return done;
    case kAfMode:
        if (v > 0x02)
            return syntax;
        m_s.afMode = v;
        return done;
    case kIrCorrection:
        if (v > 0x01)
            return syntax;
        m_s.irCorrection = v;
        return done;
    case kInitialize:
        if (v == 0x01) {
            m_zoom.vel = m_focus.vel = 0;
            return timed(1.0);
        }
        if (v == 0x03)
            return timed(1.0);
        return syntax;
    case kWbMode:
        if (v > 0x0F)
            return syntax;
        m_s.wbMode = v;
        return done;
    case kWbTrigger:
        if (m_s.wbMode != 0x03)
            return refused;
        m_s.redGain = 0x78;
        m_s.blueGain = 0x88;
        return timed(0.3);
    case kRGainStep:
        return Step(v, m_s.redGain, 0, 255, 0x80) ? done : syntax;
    case kBGainStep:
        return Step(v, m_s.blueGain, 0, 255, 0x80) ? done : syntax;
    case kAeMode:
        if (!(v == 0x00 || v == 0x03 || v == 0x0A || v == 0x0B || v == 0x0D))
            return syntax;
        m_s.aeMode = v;
        return done;
    case kAeResponse:
        m_s.aeResponse = v;
        return done;
    case kSlowShutter:
        return SetOnOff(v, m_s.slowShutter) ? done : syntax;
    case kShutterStep:
        return Step(v, m_s.shutter, 0, 31, 0x0B) ? done : syntax;
    case kIrisStep:
        return Step(v, m_s.iris, 0, 31, 0x0C) ? done : syntax;
    case kGainStep:
        return Step(v, m_s.gain, 1, 16, 0x01) ? done : syntax;
    case kBrightStep:
        return Step(v, m_s.bright, 0, 31, 0x10) ? done : syntax;
    case kExpCompStep:
        return Step(v, m_s.expComp, 0, 14, 0x07) ? done : syntax;
    case kApertureStep:
        return Step(v, m_s.aperture, 0, 15, 0x05) ? done : syntax;
    case kGainLimit:
        m_s.gainLimit = v;
        return done;
    case kExpCompOnOff:
        return SetOnOff(v, m_s.expCompOn) ? done : syntax;
    case kTally:
        m_s.tally = m[6];
        return done;
    case kBackLight:
        return SetOnOff(v, m_s.backLight) ? done : syntax;
    case kSpotAe:
        return SetOnOff(v, m_s.spotAe) ? done : syntax;
    case kWd:
        if (v != 0x02 && v != 0x03 && v != 0x06)
            return syntax;
        m_s.wdMode = v;
        return done;
    case kHr:
        return SetOnOff(v, m_s.hrMode) ? done : syntax;
    case kNr:
        m_s.nr = v;
        return done;
    case kGammaMode:
        m_s.gammaMode = v;
        return done;
    case kHighSensitivity:
        return SetOnOff(v, m_s.highSensitivity) ? done : syntax;
    case kFreeze:
        return SetOnOff(v, m_s.freeze) ? done : syntax;
    case kPictureEffect:
        if (v != 0x00 && v != 0x02 && v != 0x04)
            return syntax;
        m_s.pictureEffect = v;
        return done;
    case kFlip:
        return SetOnOff(v, m_s.imageFlip) ? done : syntax;
    case kIcr:
        return SetOnOff(v, m_s.icr) ? done : syntax;
    case kAutoIcr:
        return SetOnOff(v, m_s.autoIcr) ? done : syntax;
    case kPresetSpeed:
        m_s.presetSpeed = v;
        return done;
    case kPtMaxSpeed:
        m_s.ptMaxSpeed = v;
        return done;
    case kMemory: {
        int n = m[5];
        if (v == 0x00) {
            m_presets[n] = Preset{};
            return done;
        }
        if (v == 0x01) {
            m_presets[n].set = true;
            m_presets[n].pose = CurrentPose();
            m_s.memory = n;
            return done;
        }
        if (v == 0x02) {
            m_s.memory = n;
            if (!m_presets[n].set)
                return done; // an empty memory leaves the camera where it is
            EndTour();
            RecordWaypoint(m_presets[n].pose);
            uint32_t job = NewJob();
            SeekPose(m_presets[n].pose, PtRate(m_s.presetSpeed), ZoomRate(7), FocusRate(7), job);
            return running(job);
        }
        return syntax;
    }
    case kSwing: {
        int n = m[5];
        if (v == 0x01) {
            m_swings.erase(n);
            return done;
        }
        if (v == 0x00) {
            m_swings[n].clear();
            m_menu = MenuState{true, 1, MenuState::kSwing, n, 0};
            return done;
        }
        if (v == 0x02) {
            auto it = m_swings.find(n);
            if (it == m_swings.end() || it->second.empty())
                return done;
            // A swing runs until it is stopped; its completion comes at once.
            StartTour(PresetSteps(it->second, kSwingDwell), true, NewJob());
            return done;
        }
        return syntax;
    }
    case kPattern: {
        int n = m[5];
        if (v == 0x01) {
            m_patterns.erase(n);
            if (m_recordingPattern == n)
                m_recordingPattern = -1;
            return done;
        }
        if (v == 0x00) {
            m_patterns[n].clear();
            m_recordingPattern = n;
            return done;
        }
        if (v == 0x02) {
            auto it = m_patterns.find(n);
            if (it == m_patterns.end() || it->second.empty())
                return done;
            std::vector<TourStep> steps;
            for (const Pose& p : it->second)
                steps.push_back(TourStep{p, PtRate(m_s.presetSpeed), ZoomRate(7), FocusRate(7)});
            uint32_t job = NewJob();
            StartTour(steps, false, job);
            return running(job);
        }
        return syntax;
    }
    case kGroup: {
        int n = m[5];
        if (v == 0x01) {
            m_groups.erase(n);
            return done;
        }
        if (v == 0x00) {
            m_groups[n].clear();
            m_menu = MenuState{true, 1, MenuState::kGroup, n, 0};
            return done;
        }
        if (v == 0x02) {
            auto it = m_groups.find(n);
            if (it == m_groups.end() || it->second.empty())
                return done;
            uint32_t job = NewJob();
            StartTour(PresetSteps(it->second, 0), false, job);
            if (m_tour.empty())
                return done;
            return running(job);
        }
        return syntax;
    }
    case kChroma:
        m_s.chromaSuppress = v;
        return done;
    case kDisplay:
        if (v != 0x00 && v != 0x02 && v != 0x03)
            return syntax;
        m_s.display = v;
        return done;
    case kMute:
        return SetOnOff(v, m_s.mute, true) ? done : syntax;
    case kMenu:
        if (v == 0x02) {
            if (!m_menu.open)
                m_menu = MenuState{true, 1, MenuState::kMain, 0, 0};
            return done;
        }
        if (v == 0x10) {
            if (m_menu.open)
                m_menu = MenuState{};
            else
                m_menu = MenuState{true, 1, MenuState::kMain, 0, 0};
            return done;
        }
        if (v == 0x03) { // off; inside a sub-menu it goes back one level
            if (m_menu.open && m_menu.depth > 1)
                --m_menu.depth;
            else
                m_menu = MenuState{};
            return done;
        }
        return syntax;
    case kMenuEnter:
        if (m_recordingPattern >= 0) { // ends the recording of a pattern
            m_recordingPattern = -1;
            return done;
        }
        if (!m_menu.open)
            return refused;
        if (m_menu.page == MenuState::kSwing) {
            auto& ends = m_swings[m_menu.number];
            if (ends.size() >= 2)
                ends.erase(ends.begin());
            ends.push_back(m_menu.cursor);
        } else if (m_menu.page == MenuState::kGroup) {
            auto& members = m_groups[m_menu.number];
            if (members.size() < 16)
                members.push_back(m_menu.cursor);
        } else if (m_menu.depth < 4) {
            ++m_menu.depth;
        }
        return done;
    case kMenuExit:
        m_recordingPattern = -1;
        m_menu = MenuState{};
        return done;
    case kIrReceive:
        return SetOnOff(v, m_s.irReceive, true) ? done : syntax;
    case kPtHome:
    case kPtReset: {
        EndTour();
        uint32_t job = NewJob();
        Seek(m_pan, 0, PtRate(0x18), job);
        Seek(m_tilt, 0, PtRate(0x18), job);
        return running(job);
    }
    case kPtWithZoom:
        return SetOnOff(v, m_s.ptWithZoom) ? done : syntax;
    case kAudioInput:
        if (v > 2)
            return syntax;
        m_s.audioInput = v;
        return done;
    case kAudioLine:
        if (v > 63)
            return syntax;
        m_s.audioLineVol = v;
        return done;
    case kAudioMic:
        if (v > 63)
            return syntax;
        m_s.audioMicVol = v;
        return done;
    case kDefog:
        if (v == 0x02 && m[5] <= 3) {
            m_s.defog = true;
            m_s.defogLevel = m[5];
            return done;
        }
        if (v == 0x03) {
            m_s.defog = false;
            m_s.defogLevel = 0;
            return done;
        }
        return syntax;
    case kVideoSystem:
        m_s.videoSystem = m[5];
        return done;
    case kInfoDisplay:
        if (v != 0x02 && v != 0x03)
            return syntax;
        m_s.infoDisplay = v;
        return done;
    case kIrReturn:
        if (v == 0x03)
            m_s.irReceiveReturn = true;
        else if (v == 0x13)
            m_s.irReceiveReturn = false;
        else
            return syntax;
        return done;
    case kPowerAutoOff:
        std::copy(m + 4, m + 8, m_s.powerAutoOff.begin());
        return done;
    case kZoomDirect: {
        EndTour();
        uint32_t job = NewJob();
        Seek(m_zoom, Nibbles4(m + 4), ZoomRate(7), job);
        RecordWaypoint(TargetPose());
        return running(job);
    }
    case kFocusDirect: {
        if (m_s.focusMode == 0x02)
            return refused;
        uint32_t job = NewJob();
        Seek(m_focus, Nibbles4(m + 4), FocusRate(7), job);
        return running(job);
    }
    case kZoomFocus: {
        EndTour();
        uint32_t job = NewJob();
        Seek(m_zoom, Nibbles4(m + 4), ZoomRate(7), job);
        if (m_s.focusMode != 0x02)
            Seek(m_focus, Nibbles4(m + 8), FocusRate(7), job);
        return running(job);
    }
    case kNearLimit:
        std::copy(m + 4, m + 8, m_s.nearLimit.begin());
        return done;
    case kAfInterval:
        std::copy(m + 4, m + 8, m_s.afInterval.begin());
        return done;
    case kRGainDirect:
        m_s.redGain = Nibbles2(m + 6);
        return done;
    case kBGainDirect:
        m_s.blueGain = Nibbles2(m + 6);
        return done;
    case kShutterDirect:
        m_s.shutter = Nibbles2(m + 6);
        return done;
    case kIrisDirect:
        m_s.iris = Nibbles2(m + 6);
        return done;
    case kGainDirect:
        m_s.gain = Nibbles2(m + 6);
        return done;
    case kBrightDirect:
        m_s.bright = Nibbles2(m + 6);
        return done;
    case kExpCompDirect:
        m_s.expComp = Nibbles2(m + 6);
        return done;
    case kApertureDirect:
        m_s.aperture = Nibbles2(m + 6);
        return done;
    case kAutoIcrThreshold:
        m_s.autoIcrThreshold = Nibbles2(m + 6);
        return done;
    case kSpotAePos:
        std::copy(m + 4, m + 8, m_s.spotAePos.begin());
        return done;
    case kIdWrite:
        std::copy(m + 4, m + 8, m_s.cameraId.begin());
        return done;
    case kColorGainDirect:
        m_s.colorGain[0] = m[7] & 15;
        return done;
    case kColorHueDirect:
        m_s.colorHue[0] = m[7] & 15;
        return done;
    case kExColorGain:
    case kExColorHue: {
        int c = m[6];
        if (c > 6)
            return syntax;
        auto& arr = op == kExColorGain ? m_s.colorGain : m_s.colorHue;
        arr[c] = static_cast<uint8_t>(Nibbles2(m + 7));
        return done;
    }
    case kPtDrive:
    case kPtzDrive:
    case kPtzDDrive: {
        int panDir = m[6], tiltDir = m[7];
        if (panDir < 1 || panDir > 3 || tiltDir < 1 || tiltDir > 3)
            return syntax;
        uint8_t zoomCode = op == kPtDrive ? 0 : m[8];
        if (m_menu.open) { // the drive keys move the menu cursor
            if (tiltDir == 1)
                m_menu.cursor = (m_menu.cursor + 255) % 256;
            if (tiltDir == 2)
                m_menu.cursor = (m_menu.cursor + 1) % 256;
            if (panDir == 1)
                m_menu.cursor = (m_menu.cursor + 246) % 256;
            if (panDir == 2)
                m_menu.cursor = (m_menu.cursor + 10) % 256;
            return done;
        }
        bool stopping = panDir == 3 && tiltDir == 3;
        DrivePanTilt(m[4], m[5], panDir, tiltDir);
        if (op != kPtDrive)
            DriveZoom(zoomCode);
        if (stopping)
            RecordWaypoint(CurrentPose());
        return done;
    }
    case kPtAbsolute:
    case kPtRelative: {
        EndTour();
        int pan = Signed16(Nibbles4(m + 6));
        int tilt = Signed16(Nibbles4(m + 10));
        if (op == kPtRelative) {
            pan += static_cast<int>(std::lround(m_pan.pos));
            tilt += static_cast<int>(std::lround(m_tilt.pos));
        }
        uint32_t job = NewJob();
        Seek(m_pan, pan, PtRate(m[4]), job);
        Seek(m_tilt, tilt, PtRate(m[5]), job);
        RecordWaypoint(TargetPose());
        return running(job);
    }
    case kPtLimit: {
        int which = m[4], corner = m[5];
        if (which > 1 || corner > 1)
            return syntax;
        if (which == 0) {
            int pan = Clamp(Signed16(Nibbles4(m + 6)), kPanMin, kPanMax);
            int tilt = Clamp(Signed16(Nibbles4(m + 10)), kTiltMin, kTiltMax);
            if (corner == 1) {
                m_s.panLimitMax = std::max(pan, m_s.panLimitMin);
                m_s.tiltLimitMax = std::max(tilt, m_s.tiltLimitMin);
            } else {
                m_s.panLimitMin = std::min(pan, m_s.panLimitMax);
                m_s.tiltLimitMin = std::min(tilt, m_s.tiltLimitMax);
            }
        } else if (corner == 1) {
            m_s.panLimitMax = kPanMax;
            m_s.tiltLimitMax = kTiltMax;
        } else {
            m_s.panLimitMin = kPanMin;
            m_s.tiltLimitMin = kTiltMin;
        }
        UpdateLimits();
        return done;
    }
    case kStabilizer:
        if (v != 0x00 && v != 0x02 && v != 0x03)
            return syntax;
        m_s.stabilizer = v;
        return done;
    case kActionLock:
        return SetOnOff(v, m_s.actionLock) ? done : syntax;
    case kSmartFlip:
        return SetOnOff(v, m_s.smartFlip) ? done : syntax;
    case kPowerUpAction:
        if (v > 0x03)
            return syntax;
        m_s.powerUpAction = v;
        return done;
    case kPtDirection:
        if (v != 0x02 && v != 0x03)
            return syntax;
        m_s.ptDirection = v;
        return done;
    case kAcceleration:
        m_s.acceleration = v;
        return done;
    case kGammaOffset: {
        int magnitude = Nibbles2(m + 8) & 0x7F;
        m_s.gammaOffset = (m[7] & 1) ? -magnitude : magnitude;
        return done;
    }
    case kIfClear:
        return Result{Outcome::kMessage, Bytes{ra, 0x50, 0xFF}, 0, false};
    default:
        return syntax;
    }
}

// ---------------------------------------------------------------- inquiries

namespace {

uint8_t FocusCode(uint8_t mode)
{
    return mode == 0x02 ? 0 : mode == 0x03 ? 1 : mode == 0x22 ? 2 : 3;
}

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

uint8_t TallyCode(uint8_t t)
{
    return t == 0x05 ? 0 : t == 0x0F ? 1 : t == 0x00 ? 2 : 3;
}
uint8_t DisplayCode(uint8_t d)
{
    return d == 0x03 ? 0 : d == 0x02 ? 1 : d == 0x00 ? 2 : 3;
}
uint8_t StabilizerCode(uint8_t s)
{
    return s == 0x03 ? 0 : s == 0x02 ? 1 : s == 0x00 ? 2 : 3;
}
uint8_t PowerUpCode(uint8_t p)
{
    return p == 0x03 ? 0 : p == 0x02 ? 1 : p == 0x00 ? 2 : 3;
}

// The sixteen-byte blocks: y0 50, thirteen data bytes, FF.
Bytes BasicBlock(const Settings& s, uint8_t ra)
{
    Bytes b(16, 0);
    b[0] = ra;
    b[1] = 0x50;
    b[2] = static_cast<uint8_t>((s.imageFlip ? 0x80 : 0) | (s.ptDirection == 0x03 ? 0x20 : 0) |
                                FocusCode(s.focusMode) << 2 | (s.digitalZoom ? 1 : 0));
    b[3] = static_cast<uint8_t>((s.wbMode & 15) << 4 | (s.redGain >> 4 & 15));
    b[4] = static_cast<uint8_t>(s.redGain & 15);
    b[5] = static_cast<uint8_t>(s.blueGain >> 4 & 15);
    b[6] = static_cast<uint8_t>((s.blueGain & 15) << 4);
    b[7] = static_cast<uint8_t>(AeCode(s.aeMode) << 4 | (s.gainLimit & 15));
    b[8] = static_cast<uint8_t>((s.expCompOn ? 0x10 : 0) | (s.expComp >> 4 & 15));
    b[9] = static_cast<uint8_t>(s.expComp & 15);
    b[10] = static_cast<uint8_t>(s.shutter & 0x1F);
    b[11] = static_cast<uint8_t>(s.iris & 0x1F);
    b[12] = static_cast<uint8_t>((s.aperture & 15) << 4 | ((s.gain - 1) & 15));
    b[13] = static_cast<uint8_t>((s.bright & 0x1F) << 3 | (s.nr & 7));
    b[14] = static_cast<uint8_t>(TallyCode(s.tally) << 2 | DisplayCode(s.display));
    b[15] = 0xFF;
    return b;
}

Bytes PresetBlock(const Settings& s, uint8_t ra)
{
    Bytes b(16, 0);
    b[0] = ra;
    b[1] = 0x50;
    b[2] = static_cast<uint8_t>((s.imageFlip ? 0x80 : 0) | (s.ptDirection == 0x03 ? 0x20 : 0) |
                                FocusCode(s.focusMode) << 2 | (s.digitalZoom ? 1 : 0));
    b[3] = static_cast<uint8_t>((s.wbMode & 15) << 4 | (s.redGain >> 4 & 15));
    b[4] = static_cast<uint8_t>(((s.nearLimit[0] - 1) & 15) << 4 | (s.redGain & 15));
    b[5] = static_cast<uint8_t>((s.slowShutter ? 0x40 : 0) | (s.backLight ? 0x20 : 0) | (s.wdMode != 0x03 ? 0x10 : 0) |
                                (s.blueGain >> 4 & 15));
    b[6] = static_cast<uint8_t>((s.hrMode ? 0x40 : 0) | StabilizerCode(s.stabilizer) << 4 | (s.blueGain & 15));
    b[7] = static_cast<uint8_t>(AeCode(s.aeMode) << 4 | (s.gainLimit & 15));
    b[8] = static_cast<uint8_t>((s.gammaMode & 1) << 6 | (s.defogLevel & 3) << 4 | (s.expComp >> 4 & 15));
    b[9] = static_cast<uint8_t>((s.pictureEffect / 2 & 3) << 4 | (s.expComp & 15));
    b[10] = static_cast<uint8_t>((s.highSensitivity ? 0x20 : 0) | (s.shutter & 0x1F));
    b[11] = static_cast<uint8_t>((s.freeze ? 0x20 : 0) | (s.iris & 0x1F));
    b[12] = static_cast<uint8_t>((s.aperture & 15) << 4 | ((s.gain - 1) & 15));
    b[13] = static_cast<uint8_t>((s.bright & 0x1F) << 3 | (s.nr & 7));
    b[14] = static_cast<uint8_t>((s.icr ? 0x40 : 0) | (s.autoIcr ? 0x20 : 0) | (s.autoIcrThreshold & 0x1F));
    b[15] = 0xFF;
    return b;
}

Bytes AdvancedBlock(const Settings& s, uint8_t ra)
{
    Bytes b(16, 0);
    b[0] = ra;
    b[1] = 0x50;
    b[2] = static_cast<uint8_t>((s.chromaSuppress & 3) << 6 | (s.ptDirection == 0x03 ? 0x20 : 0));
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
    b[15] = 0xFF;
    return b;
}

Bytes ColorBlock(const std::array<uint8_t, 7>& v, uint8_t ra)
{
    Bytes b(16, 0);
    b[0] = ra;
    b[1] = 0x50;
    for (int k = 0; k < 5; ++k) {
        b[2 + 2 * k] = v[k] >> 4;
        b[3 + 2 * k] = v[k] & 15;
    }
    b[12] = v[5] >> 4;
    b[13] = static_cast<uint8_t>((v[5] & 15) << 4 | (v[6] >> 7 & 1));
    b[14] = static_cast<uint8_t>((v[6] >> 4 & 7) << 5 | (v[6] & 15));
    b[15] = 0xFF;
    return b;
}

} // namespace

Result Camera::Inquiry(int op, const uint8_t* m, size_t len, double now, uint8_t ra)
{
    Bytes r{ra, 0x50};
    auto one = [&](int v) { r.push_back(static_cast<uint8_t>(v)); };
    auto two = [&](int v) { // 00 00 0p 0q
        r.insert(r.end(), {0, 0, static_cast<uint8_t>(v >> 4 & 15), static_cast<uint8_t>(v & 15)});
    };
    auto pos = [&](double p) { PutNibbles4(r, static_cast<int>(std::lround(p))); };
    const Settings& s = m_s;
    switch (op) {
    case qPower:
        one(OnOff(s.power));
        break;
    case qZoomPos:
        pos(m_zoom.pos);
        break;
    case qDZoom:
        one(OnOff(s.digitalZoom));
        break;
    case qFocusMode:
        one(s.focusMode);
        break;
    case qNearLimit:
        r.insert(r.end(), s.nearLimit.begin(), s.nearLimit.end());
        break;
    case qAfSensitivity:
        one(s.afSensitivity);
        break;
    case qAfMode:
        one(s.afMode);
        break;
    case qFocusPos:
        pos(m_focus.pos);
        break;
    case qWbMode:
        one(s.wbMode);
        break;
    case qRGain:
        two(s.redGain);
        break;
    case qBGain:
        two(s.blueGain);
        break;
    case qAeMode:
        one(s.aeMode);
        break;
    case qSlowShutter:
        one(OnOff(s.slowShutter));
        break;
    case qShutter:
        two(s.shutter);
        break;
    case qIris:
        two(s.iris);
        break;
    case qGain:
        two(s.gain);
        break;
    case qGainLimit:
        one(s.gainLimit);
        break;
    case qBright:
        two(s.bright);
        break;
    case qExpCompMode:
        one(OnOff(s.expCompOn));
        break;
    case qExpComp:
        two(s.expComp);
        break;
    case qBackLight:
        one(OnOff(s.backLight));
        break;
    case qWdMode:
        one(s.wdMode);
        break;
    case qWdParameter:
        r.insert(r.end(), {0, 0, 0, 0, 0, 0});
        break;
    case qAperture:
        two(s.aperture);
        break;
    case qHr:
        one(OnOff(s.hrMode));
        break;
    case qStabilizer:
        one(s.stabilizer);
        break;
    case qDefog:
        one(OnOff(s.defog));
        one(s.defogLevel);
        break;
    case qNr:
        one(s.nr);
        break;
    case qGammaMode:
        one(s.gammaMode);
        break;
    case qHighSensitivity:
        one(OnOff(s.highSensitivity));
        break;
    case qFreeze:
        one(OnOff(s.freeze));
        break;
    case qPictureEffect:
        one(s.pictureEffect);
        break;
    case qIcr:
        one(OnOff(s.icr));
        break;
    case qAutoIcr:
        one(OnOff(s.autoIcr));
        break;
    case qAutoIcrThreshold:
        two(s.autoIcrThreshold);
        break;
    case qMemory:
        one(s.memory);
        break;
    case qId:
        r.insert(r.end(), s.cameraId.begin(), s.cameraId.end());
        break;
    case qVersion:
        r.insert(r.end(),
                 {static_cast<uint8_t>(m_config.vendor >> 8), static_cast<uint8_t>(m_config.vendor), m_config.family,
                  m_config.model, static_cast<uint8_t>(m_config.rom >> 8), static_cast<uint8_t>(m_config.rom), 0x02});
        break;
    case qChroma:
        one(s.chromaSuppress);
        break;
    case qColorGain:
    case qColorHue: {
        int c = m[5];
        if (c > 6)
            return Result{Outcome::kSyntaxError, {}, 0, false};
        int v = op == qColorGain ? s.colorGain[c] : s.colorHue[c];
        one(v >> 4);
        one(v & 15);
        break;
    }
    case qGammaOffset: {
        int magnitude = std::min(127, std::abs(s.gammaOffset));
        r.insert(r.end(), {0, 0, 0, static_cast<uint8_t>(s.gammaOffset < 0 ? 1 : 0),
                           static_cast<uint8_t>(magnitude >> 4), static_cast<uint8_t>(magnitude & 15)});
        break;
    }
    case qActionLock:
        one(OnOff(s.actionLock));
        break;
    case qPowerUpAction:
        one(s.powerUpAction);
        break;
    case qSmartFlip:
        one(OnOff(s.smartFlip));
        break;
    case qPtDirection:
        one(s.ptDirection);
        break;
    case qPresetSpeed:
        one(s.presetSpeed);
        break;
    case qAcceleration:
        one(s.acceleration);
        break;
    case qAudioInput:
        one(s.audioInput);
        break;
    case qAudioLine:
        one(s.audioLineVol);
        break;
    case qAudioMic:
        one(s.audioMicVol);
        break;
    case qDisplay:
        one(s.display);
        break;
    case qMute:
        one(OnOff(s.mute));
        break;
    case qIrReceive:
        one(OnOff(s.irReceive));
        break;
    case qFlip:
        one(OnOff(s.imageFlip));
        break;
    case qPtMaxSpeed:
        one(s.ptMaxSpeed);
        one(s.ptMaxSpeed);
        break;
    case qPtPos:
        pos(m_pan.pos);
        pos(m_tilt.pos);
        break;
    case qPtWithZoom:
        one(OnOff(s.ptWithZoom));
        break;
    case qPtzPos:
        pos(m_pan.pos);
        pos(m_tilt.pos);
        pos(m_zoom.pos);
        break;
    case qTallyLamp:
        one(OnOff(s.tally == 0x0F));
        break;
    case qTallyMode:
        one(s.tally);
        break;
    case qBlock:
        switch (m[4]) {
        case 0:
            return Result{Outcome::kInquiry, BasicBlock(s, ra), 0, false};
        case 1:
            return Result{Outcome::kInquiry, PresetBlock(s, ra), 0, false};
        case 2:
            return Result{Outcome::kInquiry, AdvancedBlock(s, ra), 0, false};
        case 3:
            return Result{Outcome::kInquiry, ColorBlock(s.colorGain, ra), 0, false};
        case 4:
            return Result{Outcome::kInquiry, ColorBlock(s.colorHue, ra), 0, false};
        default:
            return Result{Outcome::kSyntaxError, {}, 0, false};
        }
    case qMenuMode:
        one(OnOff(m_menu.open));
        break;
    case qSpotAe:
        one(OnOff(s.spotAe));
        break;
    case qAeResponse:
        one(s.aeResponse);
        break;
    case qIrCorrection:
        one(s.irCorrection);
        break;
    default:
        return Result{Outcome::kSyntaxError, {}, 0, false};
    }
    r.push_back(0xFF);
    return Result{Outcome::kInquiry, std::move(r), 0, false};
}

// ---------------------------------------------------------------- jobs and the video side

bool Camera::JobDone(uint32_t job, double now)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto t = m_timedJobs.find(job);
    if (t != m_timedJobs.end()) {
        if (now < t->second)
            return false;
        m_timedJobs.erase(t);
        return true;
    }
    Advance(now);
    if (job != 0 && m_tourJob == job)
        return false;
    for (const Axis* a : {&m_pan, &m_tilt, &m_zoom, &m_focus})
        if (a->seeking && a->owner == job && job != 0)
            return false;
    return true;
}

void Camera::CancelJob(uint32_t job, double now)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Advance(now);
    m_timedJobs.erase(job);
    if (job == 0)
        return;
    if (m_tourJob == job)
        EndTour();
    for (Axis* a : {&m_pan, &m_tilt, &m_zoom, &m_focus}) {
        if (a->owner == job) {
            a->seeking = false;
            a->owner = 0;
        }
    }
}

Camera::NormPose Camera::Normalised(double now)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Advance(now);
    NormPose p{};
    p.pan = std::max(-1.0, std::min(1.0, m_pan.pos / kPanMax));
    p.tilt = m_tilt.pos >= 0 ? m_tilt.pos / kTiltMax : -m_tilt.pos / kTiltMin;
    p.zoom = std::max(0.0, std::min(1.0, m_zoom.pos / kZoomMax));
    p.focus = (kFocusNear - m_focus.pos) / double(kFocusNear - kFocusFar);
    p.sharpness = 1.0 - std::min(1.0, std::fabs(m_focus.pos - IdealFocus()) / 0x3000);
    return p;
}

void Camera::DriveNormalised(double pan, double tilt, double now)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Advance(now);
    if (!m_s.power || m_s.actionLock)
        return;
    EndTour();
    pan = std::max(-1.0, std::min(1.0, pan));
    tilt = std::max(-1.0, std::min(1.0, tilt));
    for (Axis* a : {&m_pan, &m_tilt}) {
        a->seeking = false;
        a->owner = 0;
    }
    m_pan.vel = pan * PtRate(0x18);
    m_tilt.vel = tilt * PtRate(0x18);
}

void Camera::ZoomNormalised(double speed, double now)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Advance(now);
    if (!m_s.power || m_s.actionLock)
        return;
    speed = std::max(-1.0, std::min(1.0, speed));
    m_zoom.seeking = false;
    m_zoom.owner = 0;
    m_zoom.vel = speed * ZoomRate(7);
}

void Camera::FocusNormalised(double value, double now)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Advance(now);
    if (!m_s.power)
        return;
    value = std::max(0.0, std::min(1.0, value));
    m_s.focusMode = 0x03;
    Seek(m_focus, kFocusNear - value * (kFocusNear - kFocusFar), FocusRate(7), 0);
}

Settings Camera::GetSettings(double now)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Advance(now);
    return m_s;
}

Pose Camera::GetPose(double now)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Advance(now);
    return CurrentPose();
}

MenuState Camera::GetMenu()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_menu;
}

} // namespace camsim
