/*
 * Places the picture, the controls drawn over it and the 2 x 2 grid inside a window. FitPicture
 * gives the picture rectangle and a factor, which ComputeOverlay takes to size the controls around
 * the window's centre; LayOutGrid works on its own. None of them keeps state, and an area without
 * size gives back the defaults of the result type.
 */
#include "PictureGeometry.h"

namespace video {

PictureRect FitPicture(int W, int H, int w, int h)
{
    PictureRect out;
    if (W <= 0 || H <= 0)
        return out;
    if (w <= 0 || h <= 0) {
        w = W;
        h = H;
    }
    int width = 0, height = 0;
    float s = 1;
    if (H < W) {
        // The product is taken in 64 bits before the division. A 640 x 480 video in a 1000 x 600
        // window first gets 1000 x 750, too high, so s is 0.8 and the picture ends as 800 x 600 at
        // x 100, y 0.
        height = (int)((long long)h * W / w);
        width = W;
        if (H < height) {
            s = (float)H / (float)height;
            width = (int)(width * s);
            height = (int)(height * s);
        }
    } else {
        width = (int)((long long)w * H / h);
        height = H;
        if (W < width) {
            s = (float)W / (float)width;
            width = (int)(width * s);
            height = (int)(height * s);
        }
    }
    out.rect.width = width;
    out.rect.height = height;
    out.rect.x = (int)((W - width) * 0.5);
    out.rect.y = (int)((H - height) * 0.5);
    out.scaleH = (float)H / (float)h;
    out.scaleW = (float)W / (float)w;
    out.factor = s;
    return out;
}

OverlayGeometry ComputeOverlay(int W, int H, float s)
{
    OverlayGeometry g;
    if (W <= 0 || H <= 0 || s <= 0)
        return g;
    g.cx = W / 2;
    g.cy = H / 2;
    g.R = (int)(s * 48);
    const int R = g.R;
    g.zoomBar = Rect{g.cx + R + 16, g.cy - R, R / 2, 2 * R};
    g.zx = R / 4 + g.cx + R + 16;
    g.zy = g.cy;
    g.rz = R / 2 - 2;
    // The focus bar runs from the pad's left edge to the zoom bar's right edge: with R 48 that is
    // 96 + 24 + 16 = 136 pixels.
    const int A = 2 * R + R / 2 + 16;
    g.focusBar = Rect{g.cx - R, g.cy + R + 16, A, A / 5};
    g.fx = g.cx + A / 2 - R;
    g.fy = g.cy + R + A / 10 + 16;
    g.rf = A / 5 - 2;
    g.T = (int)(30 / s);
    g.t = (int)(15 / s);
    return g;
}

} // namespace video

namespace video {

GridTiles LayOutGrid(int W, int H, int gap)
{
    GridTiles out;
    const int cellW = (W - gap) / 2;
    const int cellH = (H - gap) / 2;
    if (cellW <= 0 || cellH <= 0)
        return out;
    // The widest 16:9 tile that fits the cell both ways.
    int width = cellW;
    int height = width * 9 / 16;
    // With 1000 x 500 and a gap of 10 a cell is 495 x 245; the width gives a height of 278, so the
    // height decides and the tile is 435 x 245.
    if (height > cellH) {
        height = cellH;
        width = height * 16 / 9;
    }
    if (width <= 0 || height <= 0)
        return out;
    const int left = (W - (2 * width + gap)) / 2;
    const int top = (H - (2 * height + gap)) / 2;
    for (int i = 0; i < 4; i++)
        out.tiles[i] = {left + (i % 2) * (width + gap), top + (i / 2) * (height + gap), width, height};
    return out;
}

} // namespace video
