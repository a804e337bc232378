// The owner-drawn horizontal slider of every panel: a flat track and a round
// knob, moved by dragging the knob or with the Left and Right keys. Every
// position it takes is queued to its parent as wxEVT_COMMAND_MYSLIDE_POSITION
// (id: the slider's id; int: the position; string: the cause, "" while it
// moves, "MouseReleased", "MouseLeftWindow" or "KeyUP" when the user lets go).
// A range of -1 ... -1 makes a spring slider (positions 0, 1, 2) that returns
// to 1 when let go ("Released", "Returned", "KeyUp"): a drive lever.
//
// It is a generic window of its own rather than the toolkit's slider: the
// native GTK slider draws itself and never lets its owner paint it.
#pragma once

#include "MyDrawnControl.h"

#include "WidgetLogic.h"

#include <wx/control.h>
#include <wx/dc.h>

class MySlider : public MyDrawnControl {
public:
    MySlider(wxWindow* parent, wxWindowID id, int value, int minValue, int maxValue, const wxPoint& pos,
             const wxSize& size, const wxColour& knobColour, const wxColour& backgroundColour, const wxString& label,
             long style = 0, const wxValidator& validator = wxDefaultValidator, const wxString& name = "slider");

    // Moves the knob to VALUE and queues its position event with TEXT. Refused
    // (false, nothing sent) when VALUE is outside the range.
    bool SetPosition(int value, const wxString& text);
    using wxControl::SetPosition; // the window's own placement
    // A new maximum (the value is kept inside the range, nothing is sent).
    void SetMax(int maximum);
    bool Enable(bool enable = true) override;

    int GetValue() const { return m_model.Value(); }
    int GetMin() const { return m_model.Minimum(); }
    int GetMax() const { return m_model.Maximum(); }
    bool IsSpring() const { return m_model.IsSpring(); }
    bool IsDragging() const { return m_model.IsDragging(); }
    wxPoint GetKnobPosition() const { return wxPoint(m_model.KnobX(), m_model.KnobY()); }
    const wxColour& GetKnobColour() const { return m_knobColour; }

    // Draws the slider as its paint handler does.
    void DrawOn(wxDC& dc);

protected:
    wxSize DoGetBestSize() const override { return wxSize(100, 20); }

private:
    void Init();
    void QueuePosition(int value, const wxString& text);
    void Report(const std::optional<SlideReport>& report);

    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event) {}
    void OnLeaveWindow(wxMouseEvent& event);
    void OnMouseWheel(wxMouseEvent& event) { event.Skip(); } // the wheel scrolls the panel
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);

    bool m_bEnabled = false;
    wxWindow* m_pParent;
    wxString m_strLabel; // kept, not drawn
    wxColour m_trackColour{128, 128, 128};
    wxColour m_knobColour;
    SliderModel m_model;
};
