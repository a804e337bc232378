/*
 * Draws the picture that a simulated camera sees, four bytes a pixel: R, G, B and a filler.
 * RenderView takes the window that ViewOf derives from the pose out of a fixed panorama, scales it
 * to the picture and blurs it as far as the pose lacks sharpness. DrawCaptions writes the name,
 * the clock and the pose over the result, so it has to run second. The panorama is what lasts
 * between calls: it is built on first use and only read afterwards. Callers supply the pixel
 * buffer, which must hold width x height x 4 bytes.
 */
#include "Scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <mutex>
#include <vector>

namespace camsim {
namespace {

// World lays out its discs with literal numbers, 8 x 4 cells of 512 pixels, which fill exactly
// 4096 x 2048. A smaller panorama would put disc pixels outside the vector.
constexpr int kWorldWidth = 4096;
constexpr int kWorldHeight = 2048;
constexpr double kWideSpan = 0.55; // of the panorama's width, at zoom 0
// This is about 246 panorama columns, so a picture 1280 wide repeats each of them about five times
// at full zoom.
constexpr double kTeleSpan = 0.06; // at zoom 1

// 5 x 7 glyphs, one byte per row, bit 4 the leftmost pixel.
struct Glyph {
    char c;
    uint8_t rows[7];
};
// Holds capitals only, as GlyphRows folds small letters. The '?' entry must stay: it stands in for
// unknown characters.
const Glyph kGlyphs[] = {
    {' ', {0, 0, 0, 0, 0, 0, 0}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}},
    {'=', {0x00, 0x00, 0x1F, 0x00, 0x1F, 0x00, 0x00}},
    {'#', {0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}},
    {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
    {'/', {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00}},
    {'_', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F}},
    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
};

// Never returns null. An unknown character ends in a second call with '?', which is in the table,
// so the recursion stops there. Each byte of a multi-byte UTF-8 character becomes its own '?'.
const uint8_t* GlyphRows(char c)
{
    if (c >= 'a' && c <= 'z')
        c = (char)(c - 'a' + 'A');
    for (const Glyph& g : kGlyphs) {
        if (g.c == c)
            return g.rows;
    }
    return GlyphRows('?');
}

// Writes TEXT at (X, Y) with each glyph pixel SCALE x SCALE, clipped to the picture.
void DrawText(uint8_t* px, int width, int height, int x, int y, const std::string& text, int scale, uint32_t rgb)
{
    const uint8_t r = rgb >> 16, g = rgb >> 8, b = rgb;
    for (size_t i = 0; i < text.size(); i++) {
        const uint8_t* rows = GlyphRows(text[i]);
        // A character takes 6 columns, 5 of glyph and 1 blank, so at scale 4 the letters start 24
        // pixels apart.
        const int gx = x + (int)i * 6 * scale;
        for (int row = 0; row < 7; row++) {
            for (int col = 0; col < 5; col++) {
                // Column 0 tests bit 4 and column 4 tests bit 0. Clear bits are skipped, so the
                // background shows through between the strokes.
                if (!(rows[row] & (0x10 >> col)))
                    continue;
                for (int dy = 0; dy < scale; dy++) {
                    const int yy = y + row * scale + dy;
                    if (yy < 0 || yy >= height)
                        continue;
                    for (int dx = 0; dx < scale; dx++) {
                        const int xx = gx + col * scale + dx;
                        if (xx < 0 || xx >= width)
                            continue;
                        uint8_t* p = px + ((size_t)yy * width + xx) * 4;
                        p[0] = r;
                        p[1] = g;
                        p[2] = b;
                        p[3] = 255;
                    }
                }
            }
        }
    }
}

// Clips the box to the picture first, so X and Y may be negative or the box may reach past an
// edge.
void FillBox(uint8_t* px, int width, int height, int x, int y, int w, int h, uint32_t rgb)
{
    const int x0 = std::max(0, x), x1 = std::min(width, x + w);
    const int y0 = std::max(0, y), y1 = std::min(height, y + h);
    // std::fill must not get an end before its start. An empty height needs no such check, because
    // the row loop then does not run.
    if (x0 >= x1)
        return;
    // Turns 0xRRGGBB into a word whose bytes lie in memory as R, G, B, 255 on a little-endian
    // machine: 0xFFE040 becomes 0xFF40E0FF.
    const uint32_t pixel = (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16 | 0xFF000000u;
    for (int yy = y0; yy < y1; yy++) {
        auto* p = reinterpret_cast<uint32_t*>(px + ((size_t)yy * width + x0) * 4);
        std::fill(p, p + (x1 - x0), pixel);
    }
}

// Draws a caption box: TEXT on a dark box with a margin.
void Caption(uint8_t* px, int width, int height, int x, int y, const std::string& text, int scale, uint32_t rgb)
{
    // The box ends one margin after the last glyph, so the blank column behind that glyph is taken
    // off. Two characters at scale 4 give 48 + 16 - 4 = 60 pixels: 44 of text and 8 on each side.
    const int margin = 2 * scale;
    FillBox(px, width, height, x, y, (int)text.size() * 6 * scale + 2 * margin - scale, 7 * scale + 2 * margin,
            0x101010);
    DrawText(px, width, height, x + margin, y + margin, text, scale, rgb);
}

// Same byte order as FillBox, from separate channels; each is clamped so that it cannot spill into
// its neighbour.
uint32_t Pack(int r, int g, int b)
{
    return (uint32_t)std::clamp(r, 0, 255) | (uint32_t)std::clamp(g, 0, 255) << 8 |
           (uint32_t)std::clamp(b, 0, 255) << 16 | 0xFF000000u;
}

// The panorama, made once per process: sky, horizon, a floor of tiles, grid
// lines and labelled discs at known places, so that every move shows.
const std::vector<uint32_t>& World()
{
    static std::vector<uint32_t> world;
    static std::once_flag once;
    // A second thread that arrives during the build waits here until it is complete. Nothing
    // writes the vector after that, so the threads of several cameras can read it without a lock.
    std::call_once(once, [] {
        world.resize((size_t)kWorldWidth * kWorldHeight);
        const int horizon = kWorldHeight * 11 / 20;
        for (int y = 0; y < kWorldHeight; y++) {
            uint32_t* row = &world[(size_t)y * kWorldWidth];
            for (int x = 0; x < kWorldWidth; x++) {
                uint32_t c;
                if (y < horizon) {
                    // Runs from 0 at the top to 254 just above the horizon, so the sky grows
                    // lighter downwards.
                    const int t = y * 255 / horizon;
                    c = Pack(30 + t / 2, 60 + t / 2, 120 + t / 3);
                } else {
                    // Tiles of 128 pixels, dark where column and row number add up to an odd
                    // number: x = 130 in the first floor row gives 1 + 0, a dark one.
                    const bool dark = ((x / 128) + ((y - horizon) / 128)) % 2;
                    c = dark ? Pack(62, 84, 58) : Pack(88, 112, 80);
                }
                if (x % 256 == 0 || y % 256 == 0)
                    c = Pack(200, 200, 200);
                row[x] = c;
            }
        }
        // Discs in eight columns and four rows, labelled A1 to H4.
        const uint32_t colours[] = {0xE04040, 0xE0A030, 0xE0E040, 0x50C050, 0x40B0E0, 0x5060E0, 0xB050D0, 0xF0F0F0};
        for (int col = 0; col < 8; col++) {
            for (int r = 0; r < 4; r++) {
                // With centres 256 from the edges and a radius of 150 the discs stay inside the
                // panorama, so the loops below need no clipping.
                const int cx = col * 512 + 256, cy = r * 512 + 256, radius = 150;
                const uint32_t rgb = colours[(col + r) % 8];
                const uint32_t c = Pack(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
                for (int y = cy - radius; y <= cy + radius; y++) {
                    for (int x = cx - radius; x <= cx + radius; x++) {
                        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius)
                            world[(size_t)y * kWorldWidth + x] = c;
                    }
                }
                const std::string label = std::string(1, (char)('A' + col)) + std::to_string(r + 1);
                // Centres the label: two glyphs at scale 12 are 132 wide and 84 high, half of
                // which is 66 and 42.
                DrawText(reinterpret_cast<uint8_t*>(world.data()), kWorldWidth, kWorldHeight, cx - 66, cy - 42, label,
                         12, 0x101010);
            }
        }
    });
    return world;
}

// One pass of a box blur of radius R along rows (STEP 1) or columns (STEP width).
void BoxBlur(uint8_t* px, int count, int lines, size_t step, size_t lineStep, int r, std::vector<uint32_t>& scratch)
{
    // The line is copied first because the blurred values overwrite it while the window still
    // needs the original ones. The fourth byte is neither read nor changed.
    scratch.resize((size_t)count * 3);
    const int window = 2 * r + 1;
    for (int line = 0; line < lines; line++) {
        uint8_t* base = px + (size_t)line * lineStep;
        for (int i = 0; i < count; i++) {
            const uint8_t* p = base + (size_t)i * step;
            scratch[i * 3] = p[0];
            scratch[i * 3 + 1] = p[1];
            scratch[i * 3 + 2] = p[2];
        }
        uint32_t sum[3] = {0, 0, 0};
        // Fills the window for the first pixel. Places before the line count as its first pixel:
        // with a radius of 2 the window holds pixels 0, 0, 0, 1, 2, so the edges do not darken.
        for (int k = -r; k <= r; k++) {
            const int i = std::clamp(k, 0, count - 1);
            for (int c = 0; c < 3; c++)
                sum[c] += scratch[i * 3 + c];
        }
        for (int i = 0; i < count; i++) {
            uint8_t* p = base + (size_t)i * step;
            for (int c = 0; c < 3; c++)
                p[c] = (uint8_t)(sum[c] / window);
            const int out = std::clamp(i - r, 0, count - 1);
            const int in = std::clamp(i + r + 1, 0, count - 1);
            // Slides the window by one, adding the pixel that enters and taking off the one that
            // leaves, so the cost does not grow with the radius. A negative difference wraps in
            // uint32_t, and the sum still comes out right.
            for (int c = 0; c < 3; c++)
                sum[c] += scratch[in * 3 + c] - scratch[out * 3 + c];
        }
    }
}

} // namespace

// Gives the window's width and centre as fractions of the panorama. Out-of-range poses are clamped
// first, so the window cannot leave the panorama sideways.
ViewWindow ViewOf(const CameraPose& pose)
{
    const double pan = std::clamp(pose.pan, -1.0, 1.0);
    const double tilt = std::clamp(pose.tilt, -1.0, 1.0);
    const double zoom = std::clamp(pose.zoom, 0.0, 1.0);
    ViewWindow v;
    v.span = kWideSpan + (kTeleSpan - kWideSpan) * zoom;
    // Pan moves the centre only as far as the window has room: at zoom 0 and pan 1 it is 0.5 +
    // 0.45 / 2 = 0.725, and the right edge is at 0.725 + 0.275 = 1.
    v.centerX = 0.5 + pan * (1.0 - v.span) / 2;
    // The view's height is the span times the picture's aspect; keep its centre
    // far enough from the edges for a 16:9 view.
    const double halfHeight = v.span * 9.0 / 16.0 * kWorldWidth / kWorldHeight / 2;
    // Rows count downwards, so a positive tilt lowers the value and looks up. At zoom 0 halfHeight
    // is about 0.31, which leaves the centre 0.19 either way.
    v.centerY = 0.5 - tilt * std::max(0.0, 0.5 - halfHeight);
    return v;
}

void RenderView(uint8_t* pixels, int width, int height, const CameraPose& pose)
{
    if (!pixels || width <= 0 || height <= 0)
        return;
    const std::vector<uint32_t>& world = World();
    const ViewWindow v = ViewOf(pose);
    const double worldSpanX = v.span * kWorldWidth;
    // Scales height like width, so discs stay round at any picture shape.
    const double worldSpanY = worldSpanX * height / width;
    const double left = v.centerX * kWorldWidth - worldSpanX / 2;
    const double top = v.centerY * kWorldHeight - worldSpanY / 2;

    // The panorama column for each picture column is the same in every row, so it is worked out
    // once. Adding 0.5 samples the middle of a pixel.
    std::vector<int> columns(width);
    for (int x = 0; x < width; x++)
        columns[x] = std::clamp((int)(left + (x + 0.5) * worldSpanX / width), 0, kWorldWidth - 1);
    for (int y = 0; y < height; y++) {
        // The clamp matters for pictures taller than 16:9, for which ViewOf leaves too little
        // room: a square one at zoom 0 wants 2253 rows of 2048, and the edge rows are repeated.
        const int wy = std::clamp((int)(top + (y + 0.5) * worldSpanY / height), 0, kWorldHeight - 1);
        const uint32_t* src = &world[(size_t)wy * kWorldWidth];
        auto* dst = reinterpret_cast<uint32_t*>(pixels + (size_t)y * width * 4);
        for (int x = 0; x < width; x++)
            dst[x] = src[columns[x]];
    }

    const double softness = 1.0 - std::clamp(pose.sharpness, 0.0, 1.0);
    // Tied to the height so that the blur looks alike at every size: 720 rows give a radius of 12
    // at sharpness 0, and none above about 0.96.
    const int radius = (int)std::lround(softness * height / 60.0);
    if (radius >= 1) {
        std::vector<uint32_t> scratch;
        BoxBlur(pixels, width, height, 4, (size_t)width * 4, radius, scratch);
        // The same pass turned by 90 degrees: lines are now columns, and neighbours in a line are
        // one row apart. Together the two passes average a square.
        BoxBlur(pixels, height, width, (size_t)width * 4, 4, radius, scratch);
    }
}

// May be called again on a picture that still has its old captions, as Side::Make does while the
// view is unchanged. The new boxes must then cover the old ones, which is why the boxes are opaque
// and the number fields keep a fixed width.
void DrawCaptions(uint8_t* pixels, int width, int height, const std::string& name, int64_t whenMicros,
                  uint64_t frameNumber, const CameraPose& pose)
{
    if (!pixels || width <= 0 || height <= 0)
        return;
    // Text grows in whole steps with the height: 720 rows give scale 4 for name and clock and 2
    // for the pose, and small pictures stay at 1.
    const int scale = std::max(1, height / 180);
    const int small = std::max(1, height / 360);
    Caption(pixels, width, height, 2 * scale, 2 * scale, name, scale, 0xFFFFFF);

    const time_t seconds = (time_t)(whenMicros / 1000000);
    tm local{};
    localtime_r(&seconds, &local);
    char clock[64];
    // The frame number wraps after 999999 to stay at six digits: 1234567 shows as #234567.
    snprintf(clock, sizeof clock, "%02d:%02d:%02d.%03d  #%06llu", local.tm_hour, local.tm_min, local.tm_sec,
             (int)(whenMicros / 1000 % 1000), (unsigned long long)(frameNumber % 1000000));
    Caption(pixels, width, height, 2 * scale, height - 13 * scale, clock, scale, 0xFFE040);

    char state[96];
    snprintf(state, sizeof state, "P%+.2f T%+.2f Z%.2f F%.2f", pose.pan, pose.tilt, pose.zoom, pose.focus);
    // One blank glyph column wider than the box that Caption draws; used to place the box near the
    // right edge.
    const int stateWidth = (int)strlen(state) * 6 * small + 4 * small;
    Caption(pixels, width, height, width - stateWidth - 2 * scale, height - 13 * small - 2 * scale, state, small,
            0xA0E0FF);
}

} // namespace camsim
