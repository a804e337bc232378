// The on-screen control drawn over a picture: a circular pan-tilt pad with a
// zoom bar to its right and a focus bar below. It follows the mouse (hover,
// press, drag, release) and says what each step asks of the camera, both as
// NDI PTZ values and as a VISCA command with its speeds. The window decides
// which of the two it sends.
#pragma once

#include "PictureGeometry.h"
#include "VISCACommands.h"

namespace video {

enum class PtzDrag { None, Pad, Zoom, Focus };

// What one gesture step asks of the camera.
struct PtzRequest {
    enum Kind {
        None,
        PanTilt,     // ndiPan, ndiTilt; VISCA command with panSpeed, tiltSpeed
        Zoom,        // ndiZoom; VISCA command with speed
        Focus,       // ndiFocus (a focus speed); VISCA command with speed
        StopPanTilt, // NDI pan and tilt 0; VISCA command
        StopZoom,    // NDI zoom 0; VISCA command
        StopFocus,   // NDI focus speed 0; VISCA command
    };
    Kind kind = None;
    float ndiPan = 0, ndiTilt = 0, ndiZoom = 0, ndiFocus = 0;
    VISCA_COMMAND_TYPE command = VISCA_COMMAND_TYPE(0);
    int speed = 0;                   // zoom or focus speed: the first VISCA parameter
    int panSpeed = 0, tiltSpeed = 0; // the ninth and tenth VISCA parameters
};

class PtzPad {
public:
    // Lays the control out for a window of W x H and the picture factor
    // FACTOR; the knobs go to their rests. A zero size clears it (nothing can
    // be hovered or dragged).
    void Layout(int windowW, int windowH, float factor);
    void Clear();
    const OverlayGeometry& Geometry() const { return m_g; }

    // A motion without a button: which element the mouse is over.
    void Hover(int x, int y);
    // A button press: starts the drag of the hovered element when the press is
    // on its knob. The press becomes the last mouse position either way.
    PtzDrag Press(int x, int y);
    // A motion with the button held: moves the knob of the current drag and
    // says what to ask of the camera (None when the knob would leave its
    // element, or without a drag).
    PtzRequest DragTo(int x, int y);
    // The button was released or the mouse left: the knobs return to their
    // rests and the drag that ended asks the camera to stop.
    PtzRequest Release();

    PtzDrag Dragging() const { return m_drag; }
    bool PadHovered() const { return m_padHover; }
    bool ZoomHovered() const { return m_zoomHover; }
    bool FocusHovered() const { return m_focusHover; }
    int KnobX() const { return m_kx; }
    int KnobY() const { return m_ky; }
    int ZoomKnobX() const { return m_zx; }
    int ZoomKnobY() const { return m_zy; }
    int FocusKnobX() const { return m_fx; }
    int FocusKnobY() const { return m_fy; }
    // The focus value, -1 to 1; it keeps its last value after a release.
    float FocusValue() const { return m_focus; }

private:
    void Rest();

    OverlayGeometry m_g;
    PtzDrag m_drag = PtzDrag::None;
    bool m_padHover = false, m_zoomHover = false, m_focusHover = false;
    int m_kx = 0, m_ky = 0, m_zx = 0, m_zy = 0, m_fx = 0, m_fy = 0;
    int m_mx = 0, m_my = 0;
    float m_focus = 0;
};

// The arrow keys and Enter on a picture: each key drives the camera once and
// then waits for its release; any release stops what the keys started.
enum class PtzKey { Up, Down, Left, Right, Enter, Other };

struct KeyCommand {
    bool send = false;
    VISCA_COMMAND_TYPE command = VISCA_COMMAND_TYPE(0);
    int speed = 0;                   // the first VISCA parameter (zoom speed)
    int panSpeed = 0, tiltSpeed = 0; // the ninth and tenth
};

class KeyDrive {
public:
    // KEY went down (SHIFT held): the command to send, or none while that key
    // is held already or for a key without a command.
    KeyCommand Down(PtzKey key, bool shift, int panTiltSpeed, int zoomSpeed);
    // The command of the last Down was sent: its key counts as held.
    void Sent();
    // A key went up: zoom stop when the zoom was driven, otherwise pan-tilt
    // stop; nothing counts as held afterwards.
    KeyCommand Up();
    bool AnyHeld() const { return m_up || m_down || m_left || m_right || m_zoom; }

private:
    bool* m_pending = nullptr;
    bool m_up = false, m_down = false, m_left = false, m_right = false, m_zoom = false;
};

} // namespace video
