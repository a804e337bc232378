// The base of the controls that draw themselves (MyButton, MySlider,
// MyValueBox, MyCombo). Their colours and font are kept for their own
// drawing: the toolkit's style of the control, which takes a style sheet at
// each change of a colour or font, is left as it is, and what the toolkit
// would otherwise read from that style at each paint (the defaults) is the
// system's, asked for once (DrawnControlAttributes). Their texts are measured
// once for each text and font, not at every paint (DrawLine).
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

    // Draws TEXT on DC in the control's font where wxDC::DrawLabel puts it
    // in RECT with ALIGN (horizontal: wxALIGN_LEFT, wxALIGN_CENTRE_HORIZONTAL
    // or wxALIGN_RIGHT; always centred in height). DrawLabel lays the text
    // out twice to measure it before drawing it; a line's extent is kept here
    // for as long as its text and font stay. Several lines go to DrawLabel.
    void DrawLine(wxDC& dc, const wxString& text, const wxRect& rect, int align)
    {
        dc.SetFont(GetFont());
        if (text.find('\n') != wxString::npos) {
            dc.DrawLabel(text, rect, align | wxALIGN_CENTRE_VERTICAL);
            return;
        }
        if (text != m_measuredText || !dc.GetFont().IsSameAs(m_measuredFont) || m_measured == wxDefaultSize) {
            m_measuredText = text;
            m_measuredFont = dc.GetFont();
            m_measured = dc.GetTextExtent(text);
        }
        const int x = align & wxALIGN_RIGHT               ? rect.GetRight() - m_measured.x
                      : align & wxALIGN_CENTRE_HORIZONTAL ? (rect.GetLeft() + rect.GetRight() + 1 - m_measured.x) / 2
                                                          : rect.GetLeft();
        dc.DrawText(text, x, (rect.GetTop() + rect.GetBottom() + 1 - m_measured.y) / 2);
    }

private:
    wxString m_measuredText;
    wxFont m_measuredFont;
    wxSize m_measured = wxDefaultSize;

    bool Changed(bool changed)
    {
        if (changed)
            Refresh();
        return changed;
    }
};
