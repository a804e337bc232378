// The video side of one simulated camera: announces the camera as an NDI source,
// streams rendered frames to connected receivers and takes their PTZ requests.
#pragma once

#include <memory>
#include <string>

namespace camsim {

// Where a simulated camera looks, normalised: pan and tilt -1 to 1 over the
// camera's whole range, zoom 0 (wide) to 1 (tele), focus 0 (near) to 1 (far),
// sharpness 0 (blurred) to 1 (in focus).
struct CameraPose {
    double pan = 0;
    double tilt = 0;
    double zoom = 0;
    double focus = 0;
    double sharpness = 1;
};

// What the video side may read from and do to a camera. Called from the video
// side's own threads: implementations lock their state.
class CameraLink {
public:
    virtual ~CameraLink() = default;
    virtual std::string Name() const = 0;
    virtual CameraPose Pose() = 0;
    // Speeds as the NDI runtime passes them: -1 to 1, 0 stops.
    virtual void PanTiltSpeed(float pan, float tilt) = 0;
    virtual void ZoomSpeed(float speed) = 0;
    // Focus position as the runtime passes it, 0 (infinity) to 1 (closest);
    // switches the camera to manual focus.
    virtual void Focus(float value) = 0;
    // Focus drive, -1 (farther) to 1 (nearer), 0 stops; manual focus as well.
    virtual void FocusSpeed(float speed) = 0;
};

struct NdiOptions {
    std::string address; // the camera's IP address; the source URL is address:port
    int port = 5961;     // TCP port of the frame server on that address
    int width = 1280;
    int height = 720;
    int fps = 30;
    bool ptz = true; // advertise and take PTZ requests (the vendor's runtime)
};

class NdiSide {
public:
    virtual ~NdiSide() = default;
};

// Starts announcing and serving CAMERA; stops when the returned object is destroyed.
// Returns nullptr when the side cannot start (the error goes to standard error).
std::unique_ptr<NdiSide> StartNdiSide(CameraLink* camera, const NdiOptions& options);

} // namespace camsim
