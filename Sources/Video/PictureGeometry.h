// Where a picture and the on-screen controls lie in a window: the letterboxed
// picture rectangle for a video size, and the pad, zoom bar and focus bar
// drawn over it. Integer arithmetic truncates, as the station always has.
#pragma once

namespace video {

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    // Left and top edges inside, right and bottom edges outside.
    bool Contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    bool operator==(const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

struct PictureRect {
    Rect rect;        // where the picture goes in the window
    float scaleH = 0; // window height / video height
    float scaleW = 0; // window width / video width
    float factor = 1; // the second scaling, when the first fit was too large; scales the overlay
};

// The largest rectangle of the aspect of VIDEO_W x VIDEO_H centred in a window
// of WINDOW_W x WINDOW_H. A video size of 0 stands for the window's own size
// (a camera without video), so the rectangle fills the window.
PictureRect FitPicture(int windowW, int windowH, int videoW, int videoH);

// The on-screen controls of a window of W x H, for the factor of FitPicture.
struct OverlayGeometry {
    int cx = 0, cy = 0; // pad centre
    int R = 0;          // pad radius
    Rect zoomBar;
    int zx = 0, zy = 0, rz = 0; // zoom knob at rest and its radius
    Rect focusBar;
    int fx = 0, fy = 0, rf = 0; // focus knob at rest and its radius
    int T = 0, t = 0;           // text metrics
};

OverlayGeometry ComputeOverlay(int windowW, int windowH, float factor);

} // namespace video

namespace video {

// The 2 x 2 grid in an area of W x H: four tiles of 16:9, as large as the
// area allows with GAP pixels between them, the block centred. Tiles are
// ordered left to right, top to bottom; all empty when the area is too small.
struct GridTiles {
    Rect tiles[4];
};
GridTiles LayOutGrid(int W, int H, int gap);

} // namespace video
