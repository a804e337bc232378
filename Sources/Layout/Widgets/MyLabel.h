// A line of text drawn by the window itself: the pages' row labels. A page
// shows dozens of them and the advanced mode several hundred; the toolkit's
// label is a widget of its own for each, with a style node that the toolkit
// matches, measures and draws on its own at every first showing of a page.
// Like the toolkit's label it takes no focus, strips the mnemonic marks of
// its text, fits itself to a new text (unless wxST_NO_AUTORESIZE) and draws
// its text left, centred (wxALIGN_CENTRE_HORIZONTAL) or right
// (wxALIGN_RIGHT), centred in its height, on its parent's background.
#pragma once

#include "MyDrawnControl.h"

#include <wx/dc.h>

class MyLabel : public MyDrawnControl {
public:
    MyLabel(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
            const wxSize& size = wxDefaultSize, long style = 0);

    void SetLabel(const wxString& label) override;

    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

    // Draws the label as its paint handler does.
    void DrawOn(wxDC& dc);

protected:
    void DoEnable(bool enable) override;
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
};
