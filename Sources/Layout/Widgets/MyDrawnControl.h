// The base of the controls that draw themselves (MyButton, MySlider,
// MyValueBox, MyCombo, MyLabel). Their colours and font are kept for their own
// drawing: the toolkit's style of the control, which takes a style sheet at
// each change of a colour or font, is left as it is, and what the toolkit
// would otherwise read from that style at each paint (the defaults) is the
// system's, asked for once (DrawnControlAttributes). A line of text is laid
// out and drawn once for each text, font and colour, and then shown as a
// picture at every paint (DrawLine).
#pragma once

#include "PanelLook.h"

#include <wx/control.h>
#include <wx/dc.h>

class MyDrawnControl : public wxControl {
public:
    bool SetBackgroundColour(const wxColour& colour) override
    {
        return Changed(wxWindowBase::SetBackgroundColour(colour));
    }
    bool SetForegroundColour(const wxColour& colour) override
    {
        return Changed(wxWindowBase::SetForegroundColour(colour));
    }
    bool SetFont(const wxFont& font) override { return Changed(wxWindowBase::SetFont(font)); }

protected:
    wxVisualAttributes GetDefaultAttributes() const override { return DrawnControlAttributes(); }

    // Draws TEXT on DC in the control's font and the DC's text colour where
    // wxDC::DrawLabel puts it in RECT with ALIGN (horizontal: wxALIGN_LEFT,
    // wxALIGN_CENTRE_HORIZONTAL or wxALIGN_RIGHT; always centred in height).
    // Several lines go to DrawLabel.
    void DrawLine(wxDC& dc, const wxString& text, const wxRect& rect, int align);

private:
    // The line last drawn, laid out and drawn once on a clear picture kept
    // where the window's drawing goes (the display's server for a window):
    // laying a text out took most of a control's paint, and a page or the
    // advanced mode paints hundreds of controls at once.
    struct TextPicture {
        wxString text;
        wxFont font;
        wxColour colour;
        wxSize extent = wxDefaultSize; // the text's, as wxDC::GetTextExtent gives it
        void* picture = nullptr;       // the text with a margin around it (a cairo surface), or none
        TextPicture() = default;
        TextPicture(const TextPicture&) = delete;
        TextPicture& operator=(const TextPicture&) = delete;
        ~TextPicture() { Drop(); }
        void Drop();
    };
    TextPicture m_line;

    bool Changed(bool changed)
    {
        if (changed)
            Refresh();
        return changed;
    }
};
