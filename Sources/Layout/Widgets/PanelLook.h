// The look the panels share: their colours, and their fonts by the face names
// of the design. The Montserrat faces are private fonts of the application,
// loaded once at start-up; the Arial faces map to the system's metric-compatible
// faces. A face that is not there falls back to the system's sans-serif face.
#pragma once

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/graphics.h>
#include <wx/string.h>
#include <wx/window.h>

#include <functional>

class wxDC;

// Panel colours.
inline wxColour PanelBackgroundColour()
{
    return wxColour(36, 36, 36);
}
inline wxColour PanelLabelColour()
{
    return wxColour(220, 220, 220);
}
inline wxColour PanelValueBoxColour()
{
    return wxColour(120, 120, 120);
}

// The environment variable naming the directory of the private fonts, instead
// of "fonts" beside the executable.
extern const char* const kPanelFontDirVariable; // "TAVLIN_FONT_DIR"

// Makes the font files (*.ttf, *.otf) of the private font directory available
// to the application. Call once at start-up, before any window is created.
// A missing directory is no error: the faces then fall back. A file that
// cannot be loaded is reported on standard error. Returns the number of files
// loaded by this call (files loaded by an earlier call are not loaded again).
int LoadPanelFonts();
// The same before the toolkit has started (the station's main()):
// the files go straight into the font configuration the toolkit's text layout
// then starts with, which costs a good deal less than a second configuration
// for a running toolkit. LoadPanelFonts afterwards finds them loaded.
int LoadPanelFontsBeforeToolkit();

// The font of a design face ("Montserrat", "Montserrat SemiBold", "Arial",
// "Arial New", "Arial Narrow", or any other face name) in the given size and
// weight, as every window should get it.
wxFont MakePanelFont(int pointSize, wxFontWeight weight, const wxString& face, wxFontFamily family = wxFONTFAMILY_SWISS,
                     wxFontStyle style = wxFONTSTYLE_NORMAL);

// The installed face MakePanelFont uses for a design face; empty for the
// system's sans-serif face.
wxString PanelFaceName(const wxString& face);

// What a drawn control (a button, slider, value box or choice box of the
// panels) starts with where it has no colour or font of its own: the system's
// window colours and font, asked for once. The toolkit's own answer for a
// control reads the control's style anew at each paint.
const wxVisualAttributes& DrawnControlAttributes();

// A picture of SIZE drawn once by DRAW on a clear device, kept to be drawn
// again and again (a slider's knob, a list's check box): what DRAW leaves
// untouched stays clear.
wxGraphicsBitmap ClearPicture(const wxSize& size, const std::function<void(wxDC&)>& draw);
