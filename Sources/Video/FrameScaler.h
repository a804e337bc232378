// Turns one received video frame into a picture ready to be drawn 1:1: the
// frame (4 bytes a pixel, R, G, B, X or A, rows of its own stride) is scaled
// to the picture's size and written as B, G, R, X bytes (the 32-bit xRGB of
// the drawing library on a little-endian machine; X is whatever the frame
// carried and is never drawn). libyuv does the work with its SIMD row
// functions; nothing is allocated.
#pragma once

#include <cstdint>

namespace video {

// The pixel layouts a frame may arrive in; only RGBX and RGBA are drawn.
enum class PixelLayout { RGBX, RGBA, Other };

// The layout of a frame from its FourCC (first character in the lowest byte).
PixelLayout LayoutOfFourCC(uint32_t fourcc);
// The FourCC as text ("UYVY"), for messages.
const char* FourCCText(uint32_t fourcc, char (&text)[5]);

struct FrameView {
    const uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0; // bytes from one row to the next, at least width x 4
    PixelLayout layout = PixelLayout::Other;
};

enum class ScaleQuality {
    Fast, // bilinear
    High, // box (area averaging): the best for pictures made smaller
};

// Scales FRAME into OUT (OUT_W x OUT_H pixels, rows OUT_STRIDE bytes apart).
// False, with OUT untouched, for a frame that cannot be drawn: no pixels, a
// layout other than RGBX or RGBA, a stride shorter than a row, or no room.
bool ScaleFrame(const FrameView& frame, uint8_t* out, int outW, int outH, int outStride, ScaleQuality quality);

} // namespace video
