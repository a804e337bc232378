// The simulated camera's core: finding a message's table row, the checks
// every command passes (power, action lock), time and jobs, and the video
// side's access. The rows and their handlers are in CameraMotion.cpp,
// CameraMemory.cpp, CameraSettings.cpp and CameraInquiries.cpp.
#include "Camera.h"

#include <cmath>

#include "CameraInternal.h"

namespace camsim {

using namespace internal;

namespace {

// A pattern as masks and values, one pair a byte.
struct Pattern {
    // Sixteen bytes is also the longest message Find accepts, and a pattern must not be longer.
    uint8_t len = 0;
    uint8_t mask[16] = {};
    uint8_t value[16] = {};
};

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// "8x 01 04 00 vv FF": a hexadecimal digit is fixed, any other letter is not.
Pattern Compile(const char* s)
{
    // Each byte is two characters, and each digit sets its own half of mask and value. "8x" gives
    // mask F0 and value 80, so it matches 80 to 8F; "vv" gives mask 00 and matches any byte. The
    // letters a to f count as digits and cannot serve as placeholders.
    Pattern p;
    while (*s) {
        if (*s == ' ') {
            ++s;
            continue;
        }
        int hi = HexDigit(s[0]);
        int lo = HexDigit(s[1]);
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
    return p;
}

bool Matches(const Pattern& p, const uint8_t* m, size_t len)
{
    // The lengths must be equal, so a pattern never matches just the beginning of a longer
    // message.
    if (p.len != len)
        return false;
    size_t i = 0;
    while (i < len && (m[i] & p.mask[i]) == p.value[i])
        ++i;
    return i == len;
}

} // namespace

Camera::Camera(CameraConfig config) : m_config(std::move(config))
{
    // Timed divides by this factor, so zero and negative values are replaced.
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

// ---------------------------------------------------------------- dispatch

Camera::Route Camera::Find(const uint8_t* msg, size_t len)
{
    struct Entry {
        Pattern pattern;
        Route route;
    };
    // Compiled once, at the first call. The first matching entry wins, so where two patterns
    // overlap, the order of the tables and of their rows decides.
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> all;
        for (const CommandTable* table : {&MotionCommands(), &MemoryCommands(), &SettingCommands()})
            for (const CommandRow& row : *table)
                all.push_back(Entry{Compile(row.pattern), Route{&row, nullptr}});
        for (const InquiryRow& row : Inquiries())
            all.push_back(Entry{Compile(row.pattern), Route{nullptr, &row}});
        return all;
    }();
    if (len < 3 || len > 16)
        return Route{};
    for (const Entry& e : entries)
        if (Matches(e.pattern, msg, len))
            return e.route;
    return Route{};
}

Result Camera::Execute(const uint8_t* msg, size_t len, double now, uint8_t replyAddress)
{
    // The protocol thread and the video side both call the camera, so each public call that
    // touches its state takes this lock. The mutex is not recursive: code that runs under it must
    // use the private helpers, not the public methods.
    std::lock_guard<std::mutex> lock(m_mutex);
    // Brings the axes up to date first, so that the message acts on the position and power state
    // of this moment.
    Advance(now);
    const Route route = Find(msg, len);
    const Message m{msg, len, now, replyAddress};
    // Inquiries are answered before the power and action lock checks and so are not refused by
    // either.
    if (route.inquiry)
        return Answer(*route.inquiry, m);
    if (!route.command)
        return SyntaxError();
    const CommandRow& row = *route.command;
    if (!m_s.power && !row.whenOff)
        return NotExecutable();
    // Decides whether this message would start motion. A stop does not count, so it still passes
    // while the action lock is set; directions 03 03 are the pan-tilt stop.
    bool motion = false;
    switch (row.moves) {
    case Moves::kNo:
        break;
    case Moves::kYes:
        motion = true;
        break;
    case Moves::kUnlessZoomStop:
        motion = m.Param() != 0x00;
        break;
    case Moves::kUnlessPanTiltStop:
        motion = !(m[6] == 3 && m[7] == 3);
        break;
    case Moves::kUnlessDriveStop:
        motion = !(m[6] == 3 && m[7] == 3 && m[8] == 0);
        break;
    case Moves::kWhenRecalled:
        motion = m.Param() == 0x02;
        break;
    }
    if (motion && m_s.actionLock)
        return NotExecutable();
    return (this->*row.handler)(m);
}

Result Camera::Answer(const InquiryRow& row, const Message& m) const
{
    Bytes r{m.replyAddress, 0x50};
    // The row's handler appends its data between the 0x50 and the closing FF. If it returns false,
    // the partly built reply is dropped.
    if (!(this->*row.reply)(m, r))
        return SyntaxError();
    r.push_back(0xFF);
    return Result{Outcome::kInquiry, std::move(r), 0, false};
}

// ---------------------------------------------------------------- time

uint32_t Camera::NewJob()
{
    uint32_t id = m_nextJob++;
    // Zero means "no job" in an axis's owner, so the counter skips it when it wraps.
    if (m_nextJob == 0)
        m_nextJob = 1;
    return id;
}

Result Camera::Timed(double seconds, double now)
{
    uint32_t job = NewJob();
    // With a speedFactor of 2, a job of 3 seconds is done after 1.5.
    m_timedJobs[job] = now + seconds / m_config.speedFactor;
    return Running(job);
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
        // A speed takes precedence over a target. Reaching either end of the range stops the axis
        // there.
        if (a->vel != 0) {
            a->pos += a->vel * dt;
            if (a->pos <= a->min || a->pos >= a->max) {
                a->pos = std::max(a->min, std::min(a->max, a->pos));
                a->vel = 0;
            }
        } else if (a->seeking) {
            double d = a->target - a->pos;
            double step = a->rate * dt;
            // Lands exactly on the target instead of passing it: with 5 units left and a step of 8
            // it moves 5. Clearing the owner is what lets JobDone see the job as finished.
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
    // The first call only sets the starting time. Later calls may bring an older time, because
    // callers read the clock before they get the lock; such a call changes nothing.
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
    // Passing a waypoint may use up no time at all, so the number of rounds is limited too.
    while (dt > 0 && !m_tour.empty() && guard++ < 100000) {
        if (m_tourDwelling) {
            // With 5 seconds to cover and 2 of dwell left, this uses 2 and leaves 3 for the way to
            // the next waypoint.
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
        // The time the slowest of the tour's axes still needs: 20 units at rate 10 and 5 units at
        // rate 5 give 2 seconds. Stepping no further than that stops the clock at the waypoint.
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
    // Covers the whole gap when no tour runs, or what the loop above has left of it.
    if (dt > 0)
        AdvanceBy(dt);
}

// ---------------------------------------------------------------- jobs and the video side

bool Camera::JobDone(uint32_t job, double now)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A timed job is forgotten once it has been reported done. Asking again still gives true,
    // since a job that nothing refers to counts as done, as does one that was cancelled or
    // replaced.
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
    // Axes without a job have owner 0, so going on would stop them all, autofocus included.
    if (job == 0)
        return;
    if (m_tourJob == job)
        EndTour();
    for (Axis* a : {&m_pan, &m_tilt, &m_zoom, &m_focus}) {
        if (a->owner == job) {
            // The axis stays where it is; it neither returns nor jumps to the target.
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
    // Up and down have their own limits, so each side is scaled by its own: kTiltMax gives 1 and
    // the negative kTiltMin gives -1.
    p.tilt = m_tilt.pos >= 0 ? m_tilt.pos / kTiltMax : -m_tilt.pos / kTiltMin;
    p.zoom = std::max(0.0, std::min(1.0, m_zoom.pos / kZoomMax));
    p.focus = (kFocusNear - m_focus.pos) / double(kFocusNear - kFocusFar);
    // 1 at the ideal focus, falling evenly to 0 at a distance of 0x3000; 0x1800 away gives 0.5.
    p.sharpness = 1.0 - std::min(1.0, std::fabs(m_focus.pos - IdealFocus()) / 0x3000);
    return p;
}

void Camera::DriveNormalised(double pan, double tilt, double now)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Advance(now);
    // The same conditions as in Execute, but the request is dropped without an answer.
    if (!m_s.power || m_s.actionLock)
        return;
    EndTour();
    pan = std::max(-1.0, std::min(1.0, pan));
    tilt = std::max(-1.0, std::min(1.0, tilt));
    // The old target has to go: AdvanceBy turns to it whenever the speed is 0, so the axis would
    // travel on to it after a stop.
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
    // Without manual mode the next AdvanceBy would pull the focus back to its ideal position. The
    // mode stays manual afterwards.
    m_s.focusMode = 0x03;
    Seek(m_focus, kFocusNear - value * (kFocusNear - kFocusFar), FocusRate(7), 0);
}

void Camera::FocusDriveNormalised(double speed, double now)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Advance(now);
    if (!m_s.power)
        return;
    speed = std::max(-1.0, std::min(1.0, speed));
    m_s.focusMode = 0x03;
    m_focus.seeking = false;
    m_focus.owner = 0;
    // A speed of 0 stops the focus, which then stays there because the mode is now manual.
    m_focus.vel = speed * FocusRate(7);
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
    // The menu does not depend on time, so no clock is needed. The caller gets a copy taken under
    // the lock.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_menu;
}

} // namespace camsim
