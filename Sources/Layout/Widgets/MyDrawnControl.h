// The base of the controls that draw themselves (MyButton, MySlider,
// MyValueBox, MyCombo). Their colours and font are kept for their own
// drawing: the toolkit's style of the control, which takes a style sheet at
// each change of a colour or font, is left as it is, and what the toolkit
// would otherwise read from that style at each paint (the defaults) is the
// system's, asked for once (DrawnControlAttributes).
#pragma once

#include "PanelLook.h"

#include <wx/control.h>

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

private:
    bool Changed(bool changed)
    {
        if (changed)
            Refresh();
        return changed;
    }
};
