// The panels' page book: a wxSimplebook whose own colours and font are the
// system's, asked for once (DrawnControlAttributes). Its pages cover it, so
// it draws nothing itself, but the toolkit makes a drawing context for it at
// each expose, and that asked the toolkit's style of the book every time:
// the video's book is exposed with every picture.
#pragma once

#include "PanelLook.h"

#include <wx/simplebook.h>

class MyBook : public wxSimplebook {
public:
    using wxSimplebook::wxSimplebook;
    wxVisualAttributes GetDefaultAttributes() const override { return DrawnControlAttributes(); }
};
