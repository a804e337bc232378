// The simulated camera's motion: rates, drives, positioning, home and reset,
// zoom and focus, and the commands that start them.
#include "Camera.h"

#include <cmath>

#include "CameraInternal.h"

namespace camsim {

using namespace internal;

const Camera::CommandTable& Camera::MotionCommands()
{
    static const CommandTable rows = {
        {"8x 01 04 07 vv FF", &Camera::DoZoom, Moves::kUnlessZoomStop},
        {"8x 01 04 08 vv FF", &Camera::DoFocus, Moves::kNo},
        {"8x 01 04 18 vv FF", &Camera::DoFocusTrigger, Moves::kNo},
        {"8x 01 04 19 vv FF", &Camera::DoLensInitialize, Moves::kNo},
        {"8x 01 06 04 FF", &Camera::DoPanTiltHome, Moves::kYes},
        {"8x 01 06 05 FF", &Camera::DoPanTiltHome, Moves::kYes}, // reset
        {"8x 01 04 47 0p 0p 0p 0p FF", &Camera::DoZoomDirect, Moves::kYes},
        {"8x 01 04 48 0p 0p 0p 0p FF", &Camera::DoFocusDirect, Moves::kNo},
        {"8x 01 04 47 0p 0p 0p 0p 0p 0p 0p 0p FF", &Camera::DoZoomFocusDirect, Moves::kYes},
        {"8x 01 06 01 vv vv 0p 0p FF", &Camera::DoPanTiltDrive, Moves::kUnlessPanTiltStop},
        {"8x 01 16 01 vv vv 0p 0p vv FF", &Camera::DoPanTiltZoomDrive, Moves::kUnlessDriveStop},
        {"8x 01 16 04 vv vv 0p 0p vv vv vv vv FF", &Camera::DoPanTiltZoomDrive, Moves::kUnlessDriveStop},
        {"8x 01 06 02 vv vv 0p 0p 0p 0p 0p 0p 0p 0p FF", &Camera::DoPanTiltAbsolute, Moves::kYes},
        {"8x 01 06 03 vv vv 0p 0p 0p 0p 0p 0p 0p 0p FF", &Camera::DoPanTiltRelative, Moves::kYes},
        {"8x 01 06 07 0p 0p 0p 0p 0p 0p 0p 0p 0p 0p FF", &Camera::DoPanTiltLimit, Moves::kNo},
    };
    return rows;
}

// ---------------------------------------------------------------- rates and seeking

double Camera::PtRate(int speed) const
{
    // Speed 0 counts as 1 and anything above 0x18 as 0x18, so the result is not zero merely
    // because the speed is. With a speedFactor of 1, 0x18 gives 24 * 68 = 1632. With ptWithZoom
    // the rate falls in a straight line to a quarter at kZoomMaxDigital, which keeps a magnified
    // picture from racing past.
    speed = Clamp(speed, 1, 0x18);
    double rate = speed * 68.0 * m_config.speedFactor;
    if (m_s.ptWithZoom)
        rate *= 1.0 - 0.75 * m_zoom.pos / kZoomMaxDigital;
    return rate;
}

double Camera::ZoomRate(int speed) const
{
    // Speeds 0 to 7 give 1024 to 8192 before the speedFactor, so speed 0 is the slowest movement
    // and not a stop.
    return (Clamp(speed, 0, 7) + 1) * 1024.0 * m_config.speedFactor;
}

double Camera::FocusRate(int speed) const
{
    return (Clamp(speed, 0, 7) + 1) * 1792.0 * m_config.speedFactor;
}

double Camera::IdealFocus() const
{
    // Rises from 0x3000 at zoom 0 to 0x5000 at kZoomMax, 0x4000 being halfway. The cap holds it at
    // 0x5000 through the digital zoom range.
    return 0x3000 + 0x2000 * std::min(1.0, m_zoom.pos / kZoomMax);
}

// Only sets the goal; the position does not change here. An axis is either driven by vel or
// seeking, hence the zero. A target outside the limits becomes the nearest limit, and the new job
// replaces the former owner of the axis.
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
    // A stored focus is restored in manual mode alone; in the other modes the pose's focus value
    // is ignored.
    if (m_s.focusMode == 0x03)
        Seek(m_focus, p.focus, focusRate, job);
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

// Must follow every change of the limits or of digitalZoom, because the axes work with their own
// copies. Positions outside the new range are moved to its edge at once: with pan at 500 and a new
// maximum of 300, pan becomes 300. Targets are cut in the same way, so a seek cannot lead out of
// the range.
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

Pose Camera::CurrentPose() const
{
    return Pose{m_pan.pos, m_tilt.pos, m_zoom.pos, m_focus.pos};
}

// Where the camera will be once the present seeks are finished. It is read after Seek, so that a
// recorded waypoint holds the destination and not the pose the move began with.
Pose Camera::TargetPose() const
{
    auto t = [](const Axis& a) { return a.seeking ? a.target : a.pos; };
    return Pose{t(m_pan), t(m_tilt), t(m_zoom), t(m_focus)};
}

// ---------------------------------------------------------------- drives

void Camera::DrivePanTilt(int panSpeed, int tiltSpeed, int panDir, int tiltDir)
{
    // A manual drive takes over from a tour. Any direction other than 1 and 3 is treated as 2, so
    // the caller has to check the range first, as Drive does.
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
    // The lambda gives direction 1 a negative speed, which suits left, but up has to raise the
    // tilt. Up therefore becomes positive here, and down negative; a ptDirection of 03 reverses
    // both axes.
    if (tiltDir != 3)
        m_tilt.vel = -m_tilt.vel;
}

// Taking the axis out of its seek and clearing the owner lets the drive replace a positioning
// move. In 2p and 3p the speed is cut to 7 by ZoomRate, so 2F drives as fast as 27.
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

Result Camera::DoZoom(const Message& m)
{
    if (!IsDriveCode(m.Param()))
        return SyntaxError();
    DriveZoom(m.Param());
    return Done();
}

Result Camera::DoFocus(const Message& m)
{
    const uint8_t v = m.Param();
    if (!IsDriveCode(v))
        return SyntaxError();
    // Autofocus owns the lens, so a drive is refused, but a stop is accepted in every mode.
    if (v != 0 && m_s.focusMode == 0x02)
        return NotExecutable();
    DriveFocus(v);
    return Done();
}

Result Camera::DoPanTiltDrive(const Message& m)
{
    return Drive(m, false);
}

// Serves both the short and the long row: the zoom code is byte 8 in each, and the further bytes
// of the long one are not read.
Result Camera::DoPanTiltZoomDrive(const Message& m)
{
    return Drive(m, true);
}

Result Camera::Drive(const Message& m, bool withZoom)
{
    int panDir = m[6], tiltDir = m[7];
    // The directions are checked before anything moves, so a bad command leaves the drives as they
    // were.
    if (panDir < 1 || panDir > 3 || tiltDir < 1 || tiltDir > 3)
        return SyntaxError();
    if (m_menu.open) { // the drive keys move the menu cursor
        MoveMenuCursor(panDir, tiltDir);
        return Done();
    }
    // A stop of both axes marks a place the operator has steered to, so it becomes a waypoint of a
    // pattern being recorded. A drive with only one axis at 3 does not count as a stop.
    bool stopping = panDir == 3 && tiltDir == 3;
    DrivePanTilt(m[4], m[5], panDir, tiltDir);
    if (withZoom)
        DriveZoom(m[8]);
    if (stopping)
        RecordWaypoint(CurrentPose());
    return Done();
}

// ---------------------------------------------------------------- positioning

Result Camera::DoFocusTrigger(const Message& m)
{
    const uint8_t v = m.Param();
    if (v != 0x01 && v != 0x02) // one-push autofocus, infinity
        return SyntaxError();
    if (m_s.focusMode == 0x02)
        return NotExecutable();
    uint32_t job = NewJob();
    // The ideal focus is taken for the zoom position at this moment; a zoom that follows does not
    // change the target.
    Seek(m_focus, v == 0x01 ? IdealFocus() : kFocusFar, FocusRate(7), job);
    return Running(job);
}

Result Camera::DoLensInitialize(const Message& m)
{
    if (m.Param() == 0x01) {
        m_zoom.vel = m_focus.vel = 0;
        return Timed(1.0, m.now);
    }
    if (m.Param() == 0x03)
        return Timed(1.0, m.now);
    return SyntaxError();
}

Result Camera::DoZoomDirect(const Message& m)
{
    EndTour();
    uint32_t job = NewJob();
    // The four nibbles 01 02 03 04 make 0x1234. Seek cuts the value to the zoom range, which
    // depends on digitalZoom.
    Seek(m_zoom, Nibbles4(m.At(4)), ZoomRate(7), job);
    RecordWaypoint(TargetPose());
    return Running(job);
}

Result Camera::DoFocusDirect(const Message& m)
{
    if (m_s.focusMode == 0x02)
        return NotExecutable();
    uint32_t job = NewJob();
    Seek(m_focus, Nibbles4(m.At(4)), FocusRate(7), job);
    return Running(job);
}

Result Camera::DoZoomFocusDirect(const Message& m)
{
    EndTour();
    uint32_t job = NewJob();
    Seek(m_zoom, Nibbles4(m.At(4)), ZoomRate(7), job);
    // In autofocus the focus half is left out, while the zoom still runs and the command is
    // accepted.
    if (m_s.focusMode != 0x02)
        Seek(m_focus, Nibbles4(m.At(8)), FocusRate(7), job);
    return Running(job);
}

Result Camera::DoPanTiltAbsolute(const Message& m)
{
    return PanTiltTo(m, false);
}

Result Camera::DoPanTiltRelative(const Message& m)
{
    return PanTiltTo(m, true);
}

Result Camera::PanTiltTo(const Message& m, bool relative)
{
    EndTour();
    // The nibbles are 16-bit two's complement: 0F 0F 09 0C is 0xFF9C, or -100.
    int pan = Signed16(Nibbles4(m.At(6)));
    int tilt = Signed16(Nibbles4(m.At(10)));
    if (relative) {
        // The offset counts from where the camera is now, not from the target of a move in
        // progress. At pan 250, an offset of -100 leads to 150.
        pan += static_cast<int>(std::lround(m_pan.pos));
        tilt += static_cast<int>(std::lround(m_tilt.pos));
    }
    uint32_t job = NewJob();
    Seek(m_pan, pan, PtRate(m[4]), job);
    Seek(m_tilt, tilt, PtRate(m[5]), job);
    RecordWaypoint(TargetPose());
    return Running(job);
}

// Serves home and reset alike and leaves zoom and focus where they are. If the limits exclude 0,
// Seek stops at the nearest limit.
Result Camera::DoPanTiltHome(const Message&)
{
    EndTour();
    uint32_t job = NewJob();
    Seek(m_pan, 0, PtRate(0x18), job);
    Seek(m_tilt, 0, PtRate(0x18), job);
    return Running(job);
}

Result Camera::DoPanTiltLimit(const Message& m)
{
    int which = m[4], corner = m[5]; // 00 set, 01 clear; 00 down-left, 01 up-right
    if (which > 1 || corner > 1)
        return SyntaxError();
    if (which == 0) {
        int pan = Clamp(Signed16(Nibbles4(m.At(6))), kPanMin, kPanMax);
        int tilt = Clamp(Signed16(Nibbles4(m.At(10))), kTiltMin, kTiltMax);
        if (corner == 1) {
            // A limit cannot pass its opposite, so minimum never exceeds maximum. With a minimum
            // of -500, a requested maximum of -800 becomes -500.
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
    // Needed for setting and clearing alike, since the axes do not read the settings themselves.
    UpdateLimits();
    return Done();
}

} // namespace camsim
