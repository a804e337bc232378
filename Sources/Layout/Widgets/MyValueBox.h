// The value shown beside a slider: the row's value as text on a flat box,
// drawn by the box itself. It takes no input and no keyboard focus. A page
// shows dozens of these and the advanced mode a hundred; the toolkit's text
// box, even read-only, brings its whole editing machinery to each (a style
// tree, a text layout, an input method), and re-lays its text out on every
// change of the value.
#pragma once

#include "MyDrawnControl.h"

#include <wx/control.h>
#include <wx/dc.h>

class MyValueBox : public MyDrawnControl {
public:
    MyValueBox(wxWindow* parent, wxWindowID id, const wxColour& background, const wxSize& size = wxDefaultSize);

    // Shows TEXT; nothing is sent.
    void ChangeValue(const wxString& text);
    const wxString& GetValue() const { return m_value; }

    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

    // Draws the box as its paint handler does.
    void DrawOn(wxDC& dc);

protected:
    void DoEnable(bool enable) override;
    wxSize DoGetBestSize() const override;
    wxSize DoGetSizeFromTextSize(int xlen, int ylen = -1) const override;

private:
    // Room between the box's edges and its text.
    wxSize Padding() const;
    void OnPaint(wxPaintEvent& event);

    wxString m_value;
};
