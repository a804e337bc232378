// The picture a simulated camera sees: a fixed panorama of a studio, viewed
// through the camera's pan, tilt and zoom, softened when out of focus, with
// the camera's name, a running clock and its pose written over it.
#pragma once

#include "NdiSide.h"

#include <cstdint>
#include <string>

namespace camsim {

// Renders into PIXELS (WIDTH x HEIGHT, 4 bytes per pixel R, G, B, X, rows of
// WIDTH x 4 bytes). Draws the view of POSE only; the caption boxes are drawn
// by DrawCaptions so that a frame of an unchanged pose needs only those.
void RenderView(uint8_t* pixels, int width, int height, const CameraPose& pose);

// Writes the camera's NAME, the local time of WHEN (microseconds since the
// epoch), the frame number and the pose into opaque boxes over the picture.
void DrawCaptions(uint8_t* pixels, int width, int height, const std::string& name, int64_t whenMicros,
                  uint64_t frameNumber, const CameraPose& pose);

// Where the centre of the view of POSE lies in the panorama, as fractions
// (0 to 1) of its width and height, and the fraction of its width the view
// spans. The picture moves with these.
struct ViewWindow {
    double centerX;
    double centerY;
    double span;
};
ViewWindow ViewOf(const CameraPose& pose);

} // namespace camsim
