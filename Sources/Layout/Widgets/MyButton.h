// The owner-drawn flat text button of every panel, with three colours (normal
// background, normal text, selected background) and an optional group: pressing
// a button of a group selects it and unselects the others, so that a group
// behaves like radio buttons (tab buttons, mode choices, keypad functions).
// Selected, the colours swap: background = selected background, text = normal
// background. Every click (mouse, or Space and Enter while it has the focus)
// reaches the owner as wxEVT_BUTTON.
//
// It is a generic window of its own rather than the toolkit's button: the
// native GTK button draws itself and never lets its owner paint it.
#pragma once

#include "MyDrawnControl.h"

#include <wx/bitmap.h>
#include <wx/bmpbndl.h>
#include <wx/control.h>
#include <wx/dc.h>
#include <wx/weakref.h>

#include <vector>

class MyButton : public MyDrawnControl {
public:
    MyButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos, const wxSize& size, long style,
             bool toggle, const wxColour& background, const wxColour& text, const wxColour& selectedBackground,
             const wxValidator& validator = wxDefaultValidator, const wxString& name = "button");

    // Adds each given button to this button's group (give each member of a
    // group the others). Null pointers, this button itself and members already
    // there are ignored; a member that is destroyed leaves the group.
    void SetGroup(MyButton* first, MyButton* second = nullptr, MyButton* third = nullptr, MyButton* fourth = nullptr);
    // This button selected, every member of its group unselected.
    void Select();
    void Unselect();
    // Flips the selected state.
    void SetToggle();

    // A picture drawn near the right edge under the label; empty by default.
    void SetPicture(const wxBitmap& picture);
    // The key's own picture, drawn in the middle while the label is empty
    // (the keypad's menu keys); sharp at any scale of the screen.
    void SetKeyPicture(const wxBitmapBundle& picture);
    const wxBitmapBundle& GetKeyPicture() const { return m_keyPicture; }
    const wxBitmap& GetPicture() const { return m_picture; }

    void SetLabel(const wxString& label) override;
    bool IsHovered() const { return m_bHovered; }
    bool IsToggle() const { return m_bToggle; }
    int GetGroupSize() const;

    // Draws the button as its paint handler does.
    void DrawOn(wxDC& dc);

    bool m_bSelected = false; // read by the owners to know which button of a group is chosen

protected:
    wxSize DoGetBestSize() const override;

private:
    void ApplyLook(bool selected);
    void Press();
    void Click();

    void OnEnterWindow(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnMouseDown(wxMouseEvent& event);
    void OnMouseUp(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);

    wxWindow* m_pParent;
    bool m_bHovered = false;
    bool m_bToggle;
    bool m_bPressed = false; // a left button press began on this button
    std::vector<wxWeakRef<MyButton>> m_group;
    wxColour m_background;
    wxColour m_text;
    wxColour m_selectedBackground;
    wxBitmap m_picture;
    wxBitmapBundle m_keyPicture;
};
