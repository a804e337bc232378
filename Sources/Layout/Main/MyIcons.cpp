/*
 * Looks up an embedded SVG drawing by name, recolours its text and hands it to wxWidgets as a
 * scalable bitmap; an unknown name yields an empty bundle.
 */
#include "MyIcons.h"

#include <cstring>
#include <string>

const char* MyIcons::Svg(const char* name)
{
    for (size_t i = 0; i < kDrawingCount; i++) {
        if (std::strcmp(kDrawings[i].name, name) == 0)
            return kDrawings[i].svg;
    }
    return nullptr;
}

wxBitmapBundle MyIcons::Bundle(const char* name, const wxSize& size, const Colours& colours)
{
    const char* svg = Svg(name);
    if (!svg)
        return wxBitmapBundle();
    std::string text = svg;
    for (const auto& swap : colours) {
        const std::string from = swap.first, to = swap.second;
        // The search resumes behind the inserted text, so a replacement containing the sought
        // colour is not replaced again. Pairs apply in order: A to B, then B to C, leaves C.
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }
    return wxBitmapBundle::FromSVG(text.c_str(), size);
}

wxIconBundle MyIcons::LogoIcons()
{
    const wxBitmapBundle logo = Bundle("logo", wxSize(24, 24));
    wxIconBundle icons;
    if (!logo.IsOk())
        return icons;
    // Each size is rendered from the drawing itself, not scaled from another bitmap.
    for (int side : {16, 24, 32, 48, 64, 128}) {
        wxIcon icon;
        icon.CopyFromBitmap(logo.GetBitmap(wxSize(side, side)));
        icons.AddIcon(icon);
    }
    return icons;
}
