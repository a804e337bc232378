// The video side through the vendor's NDI runtime (RuntimeSide.cpp), and the
// PTZ messages a source of that runtime receives, parsed on their own so that
// they can be tested without a runtime.
#pragma once

#include "NDIRuntime.h"
#include "NdiSide.h"

#include <map>
#include <memory>
#include <string>

namespace camsim {

// Publishes CAMERA as a source of NDI (a runtime whose table can send):
// frames at the options' size and rate, PTZ advertised and taken unless
// OPTIONS.ptz is false. Null when it cannot start (the error goes to
// standard error).
std::unique_ptr<NdiSide> StartRuntimeNdiSide(const NDIlib_runtime* ndi, CameraLink* camera, const NdiOptions& options);

// One metadata message: the first element's name and its attributes.
struct PtzMessage {
    std::string element;
    std::map<std::string, std::string> attributes;
};
bool ParsePtzMessage(const std::string& text, PtzMessage& message);

// Moves CAMERA as the PTZ message TEXT asks (ntk_ptz_pan_tilt_speed,
// ntk_ptz_zoom_speed, ntk_ptz_focus_speed, ntk_ptz_focus); values are
// clamped to their ranges. False for anything else, which changes nothing.
bool ApplyPtzMessage(const std::string& text, CameraLink& camera);

} // namespace camsim
