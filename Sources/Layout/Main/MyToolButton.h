// A button of the toolbar or of the title bar: its image left of its label
// (or its image alone), both drawn by the button itself. The image is a
// drawing in four looks (normal, under the pointer, pressed and disabled),
// each made from the drawing with its own colours when first shown; the
// label dims with the image when the button is disabled. A plain
// button sends wxEVT_BUTTON when clicked; a toggle button flips its value and
// sends wxEVT_TOGGLEBUTTON with the new value. Space and Enter click it while
// it has the focus.
//
// The toolkit's button is a widget with an image and a label widget inside,
// each styled and measured at start-up: eleven of them took more time than
// the rest of the toolbar's window.
#pragma once

#include "MyDrawnControl.h"
#include "MyIcons.h"

#include <wx/bmpbndl.h>

#include <array>

class MyToolButton : public MyDrawnControl {
public:
    enum Look { NORMAL, HOVER, PRESSED, DISABLED, LOOKS };
    // The colours each look draws instead of the drawing's own.
    using Looks = std::array<MyIcons::Colours, LOOKS>;

    // A button of the toolbar: a 16 x 16 image in the toolbar's looks.
    // DRAWING: the name of the image's drawing (see MyIcons).
    MyToolButton(wxWindow* parent, const wxString& label, const char* drawing, bool toggle = false);
    // An image alone, of IMAGE_SIZE, in LOOKS.
    MyToolButton(wxWindow* parent, const char* drawing, const wxSize& imageSize, const Looks& looks);

    // Another drawing for the image.
    void SetDrawing(const char* drawing);

    // A toggle button's value (pressed in: true); always false for a plain button.
    bool GetValue() const { return m_bValue; }
    void SetValue(bool value);
    bool IsToggle() const { return m_bToggle; }

    bool Enable(bool enable = true) override;
    void SetLabel(const wxString& label) override;

    // Draws the button as its paint handler does.
    void DrawOn(wxDC& dc);

protected:
    wxSize DoGetBestSize() const override;

private:
    void SetUp(); // size and events
    // The look the image has now.
    Look CurrentLook() const;
    const wxBitmapBundle& Image(Look look);
    void Click();

    const char* m_drawing;
    wxSize m_imageSize;
    Looks m_looks;
    bool m_bToggle;
    bool m_bValue = false;
    bool m_bHovered = false;
    bool m_bPressed = false; // a left button press began on this button
    wxBitmapBundle m_images[LOOKS];
};
