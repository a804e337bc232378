#include "FrameScaler.h"

#include <libyuv/convert_argb.h>
#include <libyuv/planar_functions.h>
#include <libyuv/scale_argb.h>

namespace video {

PixelLayout LayoutOfFourCC(uint32_t fourcc)
{
    auto code = [](char a, char b, char c, char d) {
        return (uint32_t)(uint8_t)a | (uint32_t)(uint8_t)b << 8 | (uint32_t)(uint8_t)c << 16 |
               (uint32_t)(uint8_t)d << 24;
    };
    if (fourcc == code('R', 'G', 'B', 'X'))
        return PixelLayout::RGBX;
    if (fourcc == code('R', 'G', 'B', 'A'))
        return PixelLayout::RGBA;
    return PixelLayout::Other;
}

const char* FourCCText(uint32_t fourcc, char (&text)[5])
{
    for (int i = 0; i < 4; i++) {
        const char c = (char)(fourcc >> (8 * i));
        text[i] = c >= 32 && c < 127 ? c : '?';
    }
    text[4] = 0;
    return text;
}

bool ScaleFrame(const FrameView& frame, uint8_t* out, int outW, int outH, int outStride, ScaleQuality quality)
{
    if (!frame.data || frame.width <= 0 || frame.height <= 0 || frame.stride < frame.width * 4)
        return false;
    if (frame.layout != PixelLayout::RGBX && frame.layout != PixelLayout::RGBA)
        return false;
    if (!out || outW <= 0 || outH <= 0 || outStride < outW * 4)
        return false;

    // libyuv names layouts by a 32-bit word read on a little-endian machine:
    // its "ABGR" is the bytes R, G, B, A and its "ARGB" the bytes B, G, R, A.
    if (frame.width == outW && frame.height == outH) {
        libyuv::ABGRToARGB(frame.data, frame.stride, out, outStride, outW, outH);
    } else {
        // Scaling treats the four bytes alike, so it runs on the frame's own
        // layout; the red-blue swap then touches only the smaller picture.
        const libyuv::FilterMode filter = quality == ScaleQuality::High ? libyuv::kFilterBox : libyuv::kFilterBilinear;
        libyuv::ARGBScale(frame.data, frame.stride, frame.width, frame.height, out, outStride, outW, outH, filter);
        libyuv::ABGRToARGB(out, outStride, out, outStride, outW, outH);
    }
    return true;
}

} // namespace video
