// The choice box of every panel: the chosen text on a flat box with a drop
// arrow, drawn by the box itself. A click (or Space, Enter, Alt+Down) opens
// the list of choices under it; the arrow keys, Home and End step through
// them. A choice the operator makes sends wxEVT_COMBOBOX (the box's id, the
// choice's text and index), as the toolkit's combo box does; a choice set by
// the program sends nothing. The mouse wheel does nothing, so that scrolling
// a panel never changes a value by accident.
//
// The panels show a few dozen of these and the advanced mode more: the
// toolkit's combo box brought an entry, a button, an input method and a
// style tree to each, which cost more to make, lay out and draw than the
// rest of a row.
#pragma once

#include "MyDrawnControl.h"

#include <wx/arrstr.h>
#include <wx/control.h>
#include <wx/dc.h>

class MyComboList;
class wxPopupTransientWindow;

class MyCombo : public MyDrawnControl {
public:
    // VALUE: the text shown first (its choice is selected when there is
    // one). STYLE: wxALIGN_CENTRE centres the text; wxCB_READONLY is implied.
    MyCombo(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos, const wxSize& size,
            const wxArrayString& choices, long style = 0, const wxValidator& validator = wxDefaultValidator,
            const wxString& name = "comboBox");
    ~MyCombo() override;

    // The text shown: the chosen choice's, or a text set that is none of them.
    const wxString& GetValue() const { return m_value; }
    // Shows TEXT and selects the choice of that text, if there is one.
    void SetValue(const wxString& text);

    unsigned GetCount() const { return static_cast<unsigned>(m_choices.size()); }
    wxString GetString(unsigned n) const { return n < m_choices.size() ? m_choices[n] : wxString(); }
    // The index of the choice S (by default in any case), or wxNOT_FOUND.
    int FindString(const wxString& s, bool caseSensitive = false) const;
    // The width of the widest choice and the height of the highest, in the
    // combo's font: measured once for the choices it has.
    wxSize GetWidestChoiceExtent() const;
    void Clear();
    void Append(const wxString& choice);

    int GetSelection() const { return m_selection; }
    // Selects choice N; wxNOT_FOUND shows nothing.
    void SetSelection(int n);
    wxString GetStringSelection() const { return GetString(static_cast<unsigned>(m_selection)); }
    bool SetStringSelection(const wxString& s);

    // Opens the list of choices under the box, and closes it.
    void Popup();
    void Dismiss();
    // The open list of choices, or null.
    wxWindow* GetPopupList() const;

    // Draws the box as its paint handler does.
    void DrawOn(wxDC& dc);

protected:
    wxSize DoGetBestSize() const override;
    wxSize DoGetSizeFromTextSize(int xlen, int ylen = -1) const override;
    void DoEnable(bool enable) override;

private:
    friend class MyComboList;
    // The operator chose N: shown, and told.
    void Choose(int n);
    // Room between the box's edges and its text; the arrow's width.
    wxSize Padding() const;
    int ArrowWidth() const;
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    wxArrayString m_choices;
    int m_selection = wxNOT_FOUND;
    // GetWidestChoiceExtent's answer and the font it was measured in.
    mutable wxSize m_widestChoice = wxDefaultSize;
    mutable wxFont m_widestFont;
    wxString m_value;
    // The list of choices in its popup, made at the first opening.
    wxPopupTransientWindow* m_pPopup = nullptr;
    MyComboList* m_pList = nullptr;
};
