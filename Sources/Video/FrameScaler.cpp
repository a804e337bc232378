#include "FrameScaler.h"

#include <libyuv/convert_argb.h>
#include <libyuv/cpu_id.h>
#include <libyuv/planar_functions.h>
#include <libyuv/scale_argb.h>
#include <libyuv/scale_row.h>

#include <algorithm>
#include <cstddef>

namespace video {

namespace {

// About this many bytes of the frame are scaled per call into libyuv: the
// few rows of a band stay in the first-level cache while they are scaled.
constexpr int BAND_BYTES = 16 * 1024;
// Picture rows swapped to B, G, R at a time, while they are in the cache.
constexpr int SWAP_ROWS = 8;
constexpr int LINE = 64;
constexpr int PAGE = 4096;
// How many bands ahead the pages of the frame are first asked for.
constexpr int PAGE_LEAD = 4;

// Asks for the cache line at P ahead of its use, which is its only one (a
// frame is read once). GCC drops __builtin_prefetch for the baseline x86-64
// target, whose SSE has the instruction all the same.
inline void PrefetchLine(const uint8_t* p)
{
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetchnta %0" : : "m"(*reinterpret_cast<const char*>(p)));
#else
    __builtin_prefetch(p, 0, 0);
#endif
}

// Rows FIRST to LAST of FRAME, clamped to its rows: [BEGIN, END) bytes.
bool RowBytes(const FrameView& frame, int first, int last, const uint8_t*& begin, const uint8_t*& end)
{
    first = std::max(first, 0);
    last = std::min(last, frame.height - 1);
    if (first > last)
        return false;
    begin = frame.data + (size_t)first * frame.stride;
    end = frame.data + (size_t)last * frame.stride + (size_t)frame.width * 4;
    return true;
}

// Asks for every line of rows FIRST to LAST.
void PrefetchRows(const FrameView& frame, int first, int last)
{
    const uint8_t *begin, *end;
    if (!RowBytes(frame, first, last, begin, end))
        return;
    const size_t rowBytes = (size_t)frame.width * 4;
    for (const uint8_t* row = begin; row < end; row += frame.stride) {
        for (size_t x = 0; x < rowBytes; x += LINE)
            PrefetchLine(row + x);
        PrefetchLine(row + rowBytes - 1); // a row that does not begin on a line ends in one more
    }
}

// Asks for one line in each page of rows FIRST to LAST. A prefetch into a
// page whose address translation the processor does not hold yet (a frame
// cold in memory has none of them) mostly comes to nothing; this has the
// pages translated well before their lines are asked for.
void PrefetchPages(const FrameView& frame, int first, int last)
{
    const uint8_t *begin, *end;
    if (!RowBytes(frame, first, last, begin, end))
        return;
    for (uintptr_t p = (uintptr_t)begin; p < (uintptr_t)end; p = (p | (PAGE - 1)) + 1)
        PrefetchLine(reinterpret_cast<const uint8_t*>(p));
}

// With DONE of the OUT_H picture rows made, swaps the rows made since SWAPPED
// to B, G, R once SWAP_ROWS of them (or the last) are there, while they are
// still in the cache.
void SwapWhenDue(uint8_t* out, int outW, int outH, int outStride, int done, int& swapped)
{
    if (done - swapped < SWAP_ROWS && done != outH)
        return;
    uint8_t* picture = out + (ptrdiff_t)swapped * outStride;
    libyuv::ABGRToARGB(picture, outStride, picture, outStride, outW, done - swapped);
    swapped = done;
}

// Scales FRAME into the OUT_H rows of OUT a band of rows at a time. Read
// straight from memory, a frame would come at the pace of the processor's
// own prefetching, which follows the two rows a picture row is made from
// poorly. Instead, while a band is made, the lines of the next band and the
// pages of a band further on are asked for; the picture rows are swapped
// while they are still in the cache. libyuv's clipped scaling makes each
// band exactly as the whole picture would have it.
void ScaleInBands(const FrameView& frame, uint8_t* out, int outW, int outH, int outStride, libyuv::FilterMode filter)
{
    const int64_t bytesPerRow = (int64_t)frame.width * 4 * frame.height / outH;
    const int band = (int)std::max<int64_t>(1, BAND_BYTES / std::max<int64_t>(bytesPerRow, 1));
    // The first frame row that picture row Y reads (bilinear reads one above for the rows after).
    auto firstRow = [&](int y) { return (int)((int64_t)std::min(y, outH) * frame.height / outH); };
    PrefetchPages(frame, 0, firstRow(PAGE_LEAD * band) - 1);
    PrefetchRows(frame, 0, firstRow(band));
    int swapped = 0;
    for (int y = 0; y < outH; y += band) {
        const int rows = std::min(band, outH - y);
        const int next = y + rows;
        PrefetchPages(frame, firstRow(next + (PAGE_LEAD - 1) * band), firstRow(next + PAGE_LEAD * band) - 1);
        PrefetchRows(frame, firstRow(next) + 1, firstRow(next + band));
        libyuv::ARGBScaleClip(frame.data, frame.stride, frame.width, frame.height, out, outStride, outW, outH, 0, y,
                              outW, rows, filter);
        SwapWhenDue(out, outW, outH, outStride, next, swapped);
    }
}

// A frame twice the picture's width and height (1080p into a tile of the
// 2 x 2 grid) is halved a picture row at a time, in pieces of PIECE pixels,
// by the row function libyuv's own halving uses. Between two pieces, the
// same piece of the frame rows HALVE_ROW_LEAD picture rows on is asked for:
// fetching the frame goes on while the rows before are averaged, instead of
// in bursts that hold the averaging up (whole bands asked for at once wait
// for the processor's few outstanding fetches). One line of each page
// HALVE_PAGE_LEAD rows on has the pages' address translations ready.
// False when this does not apply.
constexpr int PIECE = 16;
constexpr int HALVE_ROW_LEAD = 1;
constexpr int HALVE_PAGE_LEAD = 6;

bool HalveInPieces(const FrameView& frame, uint8_t* out, int outW, int outH, int outStride)
{
#if defined(HAS_SCALEARGBROWDOWN2_SSE2)
    if (frame.width != 2 * outW || frame.height != 2 * outH || !libyuv::TestCpuFlag(libyuv::kCpuHasSSE2))
        return false;
    const ptrdiff_t stride = frame.stride;
    auto rowPair = [&](int y) { return frame.data + 2 * (ptrdiff_t)y * stride; };
    for (int y = 0; y < std::min(HALVE_ROW_LEAD, outH); y++)
        PrefetchRows(frame, 2 * y, 2 * y + 1);
    PrefetchPages(frame, 2 * HALVE_ROW_LEAD, 2 * HALVE_PAGE_LEAD - 1);
    int swapped = 0;
    for (int y = 0; y < outH; y++) {
        const uint8_t* src = rowPair(y);
        uint8_t* dst = out + (ptrdiff_t)y * outStride;
        const uint8_t* ahead = y + HALVE_ROW_LEAD < outH ? rowPair(y + HALVE_ROW_LEAD) : nullptr;
        if (y + HALVE_PAGE_LEAD < outH)
            PrefetchPages(frame, 2 * (y + HALVE_PAGE_LEAD), 2 * (y + HALVE_PAGE_LEAD) + 1);
        for (int x = 0; x < outW; x += PIECE) {
            const int n = std::min(PIECE, outW - x);
            if (ahead) {
                const uint8_t* a = ahead + (ptrdiff_t)x * 8;
                for (int line = 0; line < n * 8; line += LINE) {
                    PrefetchLine(a + line);
                    PrefetchLine(a + stride + line);
                }
            }
            // libyuv's halving takes the SIMD function for whole groups of
            // four pixels and its C function for the rest: so here.
            if (n % 4 == 0)
                libyuv::ScaleARGBRowDown2Box_SSE2(src + (ptrdiff_t)x * 8, stride, dst + (ptrdiff_t)x * 4, n);
            else
                libyuv::ScaleARGBRowDown2Box_Any_SSE2(src + (ptrdiff_t)x * 8, stride, dst + (ptrdiff_t)x * 4, n);
        }
        SwapWhenDue(out, outW, outH, outStride, y + 1, swapped);
    }
    return true;
#else
    (void)frame, (void)out, (void)outW, (void)outH, (void)outStride;
    return false;
#endif
}

} // namespace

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
        if (outH > frame.height) {
            // More rows than the frame: in one call (a frame smaller than
            // its picture is read from the cache anyway).
            libyuv::ARGBScale(frame.data, frame.stride, frame.width, frame.height, out, outStride, outW, outH, filter);
            libyuv::ABGRToARGB(out, outStride, out, outStride, outW, outH);
        } else if (!HalveInPieces(frame, out, outW, outH, outStride)) {
            ScaleInBands(frame, out, outW, outH, outStride, filter);
        }
    }
    return true;
}

} // namespace video
