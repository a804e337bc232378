#include "KeypadPictures.h"

#include <string>

namespace {

// The glyphs, each drawn in a box of its width and height.
struct Glyph {
    const char* shape;
    int width, height; // the control panel's set
    int narrowWidth;   // the column keypad's set, the margins cut
    int left, right;   // where the glyph lies across its box
};

const Glyph kGlyphs[] = {
    {R"(<polyline points="20,17 32,5 44,17" fill="none" stroke="#e8e8e8" stroke-width="3"/>)", 64, 21, 35, 18, 46},
    {R"(<polyline points="20,4 32,16 44,4" fill="none" stroke="#e8e8e8" stroke-width="3"/>)", 64, 21, 35, 18, 46},
    {R"(<path d="M14 17.5 H40 M14 17.5 L24 8 M14 17.5 L24 27" fill="none" stroke="#e8e8e8" stroke-width="3"/>)", 52, 35,
     21, 12, 42},
    {R"(<path d="M19 17.5 H45 M45 17.5 L35 8 M45 17.5 L35 27" fill="none" stroke="#e8e8e8" stroke-width="3"/>)", 64, 35,
     22, 17, 47},
    {R"(<circle cx="31" cy="15" r="9" fill="none" stroke="#e8e8e8" stroke-width="3"/>)", 62, 30, 30, 20, 42},
    {R"(<path d="M20 6.5 H44 M20 6.5 L26 1.5 M20 6.5 L26 11.5" fill="none" stroke="#e8e8e8" stroke-width="2"/>)", 64,
     13, 44, 18, 46},
};

const char* const kNames[] = {"UP", "DOWN", "LEFT", "RIGHT", "SET", "BACK"};

} // namespace

wxBitmapBundle MenuKeyPicture(int key, bool narrow)
{
    if (key < 0 || key >= 6)
        return wxBitmapBundle();
    const Glyph& g = kGlyphs[key];
    // The narrow set shows the same glyph in a box cut to the glyph.
    const int width = narrow ? g.narrowWidth : g.width;
    const int left = narrow ? g.left : 0;
    const int span = narrow ? g.right - g.left : g.width;
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                            "\" height=\"" + std::to_string(g.height) + "\" viewBox=\"" + std::to_string(left) + " 0 " +
                            std::to_string(span) + " " + std::to_string(g.height) + "\">" + g.shape + "</svg>";
    return wxBitmapBundle::FromSVG(svg.c_str(), wxSize(width, g.height));
}

const char* MenuKeyName(int key)
{
    return key >= 0 && key < 6 ? kNames[key] : "";
}
