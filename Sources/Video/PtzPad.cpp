/*
 * Turns mouse gestures and key presses into camera requests. The pad runs through a cycle: Layout
 * places the elements, Hover marks the one under the mouse, Press starts a drag from that mark,
 * DragTo moves its knob and computes speeds, and Release asks for the stop. KeyDrive is separate
 * and keeps one flag for each held drive, set only once the caller confirms with Sent.
 */
#include "PtzPad.h"

#include <cmath>
#include <cstdlib>

namespace video {
namespace {

long long Dist2(int ax, int ay, int bx, int by)
{
    // Widened to 64 bits so that the squares cannot overflow an int.
    const long long dx = ax - bx, dy = ay - by;
    return dx * dx + dy * dy;
}

bool Within(int ax, int ay, int bx, int by, int radius)
{
    // The comparison is strict, so a radius of 0 holds no point, not even the centre; this keeps a
    // cleared pad from being hovered.
    return Dist2(ax, ay, bx, by) < (long long)radius * radius;
}

} // namespace

void PtzPad::Layout(int windowW, int windowH, float factor)
{
    m_g = ComputeOverlay(windowW, windowH, factor);
    // Only the knobs are reset here; the drag, the hover marks and the focus value stay as they
    // were.
    Rest();
}

void PtzPad::Clear()
{
    m_g = OverlayGeometry();
    m_drag = PtzDrag::None;
    m_padHover = m_zoomHover = m_focusHover = false;
    m_mx = m_my = 0;
    m_focus = 0;
    Rest();
}

void PtzPad::Rest()
{
    m_kx = m_g.cx;
    m_ky = m_g.cy;
    m_zx = m_g.zx;
    m_zy = m_g.zy;
    m_fx = m_g.fx;
    m_fy = m_g.fy;
}

void PtzPad::Hover(int x, int y)
{
    m_padHover = Within(x, y, m_g.cx, m_g.cy, m_g.R);
    // At most one mark is set: the pad goes before the zoom bar and the zoom bar before the focus
    // bar.
    m_zoomHover = !m_padHover && m_g.zoomBar.Contains(x, y);
    m_focusHover = !m_padHover && !m_zoomHover && m_g.focusBar.Contains(x, y);
}

PtzDrag PtzPad::Press(int x, int y)
{
    m_drag = PtzDrag::None;
    // The marks come from the last Hover, so a press without one before it starts nothing new. For
    // the pad the knob's reach is the whole radius R.
    if (m_padHover && Within(x, y, m_kx, m_ky, m_g.R))
        m_drag = PtzDrag::Pad;
    else if (m_zoomHover && Within(x, y, m_zx, m_zy, m_g.rz))
        m_drag = PtzDrag::Zoom;
    else if (m_focusHover && Within(x, y, m_fx, m_fy, m_g.rf))
        m_drag = PtzDrag::Focus;
    m_mx = x;
    m_my = y;
    return m_drag;
}

PtzRequest PtzPad::DragTo(int x, int y)
{
    PtzRequest r;
    switch (m_drag) {
    case PtzDrag::Pad: {
        // The knob moves by the mouse's step, not to the mouse, so it keeps the offset at which it
        // was gripped. A refused step leaves the last mouse position alone, and the knob follows
        // again once the mouse comes back.
        const int kx = m_kx + (x - m_mx), ky = m_ky + (y - m_my);
        // The knob may go out to twice the pad's radius. The tests for 0 guard the two divisions
        // below.
        if (!Within(kx, ky, m_g.cx, m_g.cy, 2 * m_g.R) || m_g.cx == 0 || m_g.cy == 0)
            return r;
        m_kx = kx;
        m_ky = ky;
        m_mx = x;
        m_my = y;
        const float px = (float)(m_kx - m_g.cx) / (float)m_g.cx;
        const float py = (float)(m_g.cy - m_ky) / (float)m_g.cy;
        r.kind = PtzRequest::PanTilt;
        r.ndiPan = -3 * px;
        r.ndiTilt = 3 * py;
        // With a centre x of 960 and the knob 96 to its right, px is 0.1, ndiPan is -0.3 and the
        // pan speed is 7 (7.2 truncated). Speeds are then held to 1 to 24 for pan and 1 to 23 for
        // tilt.
        int pan = (int)(std::fabs(3 * px) * 24);
        int tilt = (int)(std::fabs(3 * py) * 23);
        r.panSpeed = pan == 0 ? 1 : (pan > 24 ? 24 : pan);
        r.tiltSpeed = tilt == 0 ? 1 : (tilt > 23 ? 23 : tilt);
        if (py > 0)
            r.command = px > 0 ? COM_PAN_TILT_DRIVE_UP_RIGHT : COM_PAN_TILT_DRIVE_UP_LEFT;
        else
            r.command = px > 0 ? COM_PAN_TILT_DRIVE_DOWN_RIGHT : COM_PAN_TILT_DRIVE_DOWN_LEFT;
        return r;
    }
    case PtzDrag::Zoom: {
        const int zy = m_zy + (y - m_my);
        if (!m_g.zoomBar.Contains(m_zx, zy) || m_g.zoomBar.height == 0)
            return r;
        m_zy = zy;
        m_my = y;
        // This is 1 at the top of the bar, 0 in the middle and close to -1 at the bottom. On a bar
        // 96 high, a knob 24 below the top gives 0.5: tele at speed 3.
        const float v = (float)(m_zy - m_g.zoomBar.y) / (float)(m_g.zoomBar.height * -0.5) + 1;
        r.kind = PtzRequest::Zoom;
        r.ndiZoom = v;
        r.command = v > 0 ? COM_ZOOM_TELE : COM_ZOOM_WIDE;
        r.speed = (int)(std::fabs(v) * 7);
        return r;
    }
    case PtzDrag::Focus: {
        const int fx = m_fx + (x - m_mx);
        if (!m_g.focusBar.Contains(fx, m_fy) || m_g.focusBar.width == 0)
            return r;
        m_fx = fx;
        m_mx = x;
        const float h = (float)(m_fx - m_g.focusBar.x) / (float)m_g.focusBar.width - 0.5f;
        // The knob sets how fast the focus value changes, not the value itself: each motion adds a
        // step that grows with the distance from the middle, 0.05 at h 0.2 and at most 0.125.
        const float step = 0.05f * std::fabs(5 * h);
        if (h > 0)
            m_focus += step;
        else if (h < 0)
            m_focus -= step;
        // The limits also keep the speed below within 0 to 7.
        if (m_focus > 1)
            m_focus = 1;
        if (m_focus < -1)
            m_focus = -1;
        r.kind = PtzRequest::Focus;
        r.ndiFocus = -m_focus;
        r.command = m_focus < 0 ? COM_FOCUS_NEAR : COM_FOCUS_FAR;
        r.speed = (int)(std::fabs(m_focus) * 7);
        return r;
    }
    case PtzDrag::None:
        break;
    }
    return r;
}

PtzRequest PtzPad::Release()
{
    PtzRequest r;
    switch (m_drag) {
    case PtzDrag::Pad:
        r.kind = PtzRequest::StopPanTilt;
        r.command = COM_PAN_TILT_DRIVE_STOP;
        break;
    case PtzDrag::Zoom:
        r.kind = PtzRequest::StopZoom;
        r.command = COM_ZOOM_STOP;
        break;
    case PtzDrag::Focus:
        r.kind = PtzRequest::StopFocus;
        r.command = COM_FOCUS_STOP;
        break;
    case PtzDrag::None:
        break;
    }
    // Cleared after the stop is chosen, so a second release asks for nothing.
    m_drag = PtzDrag::None;
    Rest();
    return r;
}

KeyCommand KeyDrive::Down(PtzKey key, bool shift, int panTiltSpeed, int zoomSpeed)
{
    KeyCommand c;
    // Forgotten first, so that a Sent after a key that gives no command marks nothing as held.
    m_pending = nullptr;
    bool* flag = nullptr;
    switch (key) {
    case PtzKey::Up:
        c.command = shift ? COM_ZOOM_TELE : COM_PAN_TILT_DRIVE_UP;
        // Both shifted arrows share the zoom flag, so while one zoom is held the other shifted
        // arrow sends nothing.
        flag = shift ? &m_zoom : &m_up;
        break;
    case PtzKey::Down:
        c.command = shift ? COM_ZOOM_WIDE : COM_PAN_TILT_DRIVE_DOWN;
        flag = shift ? &m_zoom : &m_down;
        break;
    case PtzKey::Left:
        c.command = COM_PAN_TILT_DRIVE_LEFT;
        flag = &m_left;
        break;
    case PtzKey::Right:
        c.command = COM_PAN_TILT_DRIVE_RIGHT;
        flag = &m_right;
        break;
    case PtzKey::Enter:
        c.command = COM_SYS_MENU_ENTER;
        // Enter has no flag, so it is sent again at each key repeat.
        c.send = true;
        return c;
    case PtzKey::Other:
        return c;
    }
    if (*flag)
        return c;
    if (flag == &m_zoom) {
        c.speed = zoomSpeed;
    } else {
        c.panSpeed = panTiltSpeed;
        c.tiltSpeed = panTiltSpeed;
    }
    c.send = true;
    // The flag is only remembered here. If the caller does not send the command, the key does not
    // count as held and its next repeat tries again.
    m_pending = flag;
    return c;
}

void KeyDrive::Sent()
{
    if (m_pending)
        *m_pending = true;
    m_pending = nullptr;
}

KeyCommand KeyDrive::Up()
{
    KeyCommand c;
    c.send = true;
    // The zoom flag has to be read before the next line clears it.
    c.command = m_zoom ? COM_ZOOM_STOP : COM_PAN_TILT_DRIVE_STOP;
    m_up = m_down = m_left = m_right = m_zoom = false;
    m_pending = nullptr;
    return c;
}

} // namespace video
