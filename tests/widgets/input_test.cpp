// The widgets under the real pointer and keyboard (XTest through the X
// server): a knob dragged, buttons hovered and clicked, the wheel over the
// combo, a choice made with the keyboard. Runs on an X display of its own
// (run-on-own-display.sh), where no other program can grab the pointer.
#include "WidgetHarness.h"

#include "MyButton.h"
#include "MyCombo.h"
#include "MySlider.h"

#include <wx/combobox.h>
#include <wx/uiaction.h>

#include <array>
#include <utility>
#include <vector>

namespace {

const wxColour kBackground(120, 120, 120);
const wxColour kText(240, 240, 240);
const wxColour kSelected(190, 190, 190);

wxArrayString Choices()
{
    wxArrayString choices;
    for (int n = 0; n <= 250; n += 10)
        choices.Add(wxString::Format("%d", n));
    return choices;
}

class InputTest : public WidgetTest {
protected:
    // Puts the pointer at POINT (screen) and lets the toolkit see it arrive.
    void MoveTo(const wxPoint& point)
    {
        m_input.MouseMove(point);
        RunLoopFor(150);
    }

    wxUIActionSimulator m_input;
};

TEST_F(InputTest, DraggingTheKnobSendsPositionsThenMouseReleased)
{
    auto* slider = new MySlider(m_panel, 9133, 50, 0, 100, wxPoint(10, 10), wxSize(208, 20), wxColour(255, 0, 0),
                                wxColour(36, 36, 36), "R GAIN", wxTAB_TRAVERSAL);
    WaitUntilShown();
    m_events.clear(); // the construction event
    const wxPoint knob = slider->ClientToScreen(slider->GetKnobPosition());
    MoveTo(knob);
    m_input.MouseDown();
    RunLoopFor(50);
    for (int dx = 2; dx <= 20; dx += 2) {
        m_input.MouseMove(knob + wxPoint(dx, 0));
        RunLoopFor(20);
    }
    m_input.MouseUp();
    ASSERT_TRUE(RunLoopUntil([this] { return !m_events.empty() && m_events.back().text == "MouseReleased"; }))
        << m_events.size() << " events";
    // Moves first, each one further right, then the release with the last of them.
    ASSERT_GE(m_events.size(), 2u);
    int previous = 50;
    for (size_t i = 0; i + 1 < m_events.size(); i++) {
        EXPECT_EQ(m_events[i], (SlideEvent{9133, m_events[i].value, ""})) << i;
        EXPECT_GT(m_events[i].value, previous) << i;
        previous = m_events[i].value;
    }
    EXPECT_EQ(m_events.back(), (SlideEvent{9133, previous, "MouseReleased"}));
    EXPECT_EQ(slider->GetValue(), previous);
    // 20 pixels at 1.92 pixels of knob travel per value: the knob is under the pointer.
    EXPECT_NEAR(slider->GetKnobPosition().x, 104 + 20, 2);
    EXPECT_FALSE(slider->IsDragging());
}

TEST_F(InputTest, LeavingTheSliderWhileDraggingEndsTheDrag)
{
    auto* slider = new MySlider(m_panel, 9151, 7, 0, 256, wxPoint(10, 10), wxSize(102, 20), wxColour(128, 128, 128),
                                wxColour(36, 36, 36), "EXP. COMP.", wxTAB_TRAVERSAL);
    WaitUntilShown();
    m_events.clear();
    const wxPoint knob = slider->ClientToScreen(slider->GetKnobPosition());
    MoveTo(knob);
    m_input.MouseDown();
    RunLoopFor(50);
    m_input.MouseMove(knob + wxPoint(1, 0));
    RunLoopFor(50);
    m_input.MouseMove(knob + wxPoint(1, 40)); // out of the window, button still down
    ASSERT_TRUE(RunLoopUntil([this] { return !m_events.empty() && m_events.back().text == "MouseLeftWindow"; }))
        << m_events.size() << " events";
    m_input.MouseUp();
    RunLoopFor(100);
    EXPECT_EQ(m_events, (std::vector<SlideEvent>{{9151, 10, ""}, {9151, 10, "MouseLeftWindow"}}));
    EXPECT_EQ(slider->GetValue(), 10);
}

TEST_F(InputTest, ButtonsHoverAndClick)
{
    std::array<MyButton*, 3> b;
    for (int i = 0; i < 3; i++)
        b[i] = new MyButton(m_panel, 101 + i, wxString::Format("B%d", i), wxPoint(10 + 80 * i, 10), wxSize(74, 20),
                            wxBORDER_NONE, false, kBackground, kText, kSelected);
    b[0]->SetGroup(b[1], b[2]);
    b[1]->SetGroup(b[0], b[2]);
    b[2]->SetGroup(b[0], b[1]);
    std::vector<int> clicks;
    m_panel->Bind(wxEVT_BUTTON, [&clicks](wxCommandEvent& event) { clicks.push_back(event.GetId()); });
    WaitUntilShown();

    MoveTo(b[2]->ClientToScreen(wxPoint(30, 10)));
    EXPECT_TRUE(b[2]->IsHovered());
    m_input.MouseClick();
    ASSERT_TRUE(RunLoopUntil([&clicks] { return clicks.size() == 1; }));
    EXPECT_TRUE(b[2]->m_bSelected);
    EXPECT_EQ(b[2]->GetBackgroundColour(), kSelected);

    MoveTo(b[0]->ClientToScreen(wxPoint(30, 10)));
    EXPECT_FALSE(b[2]->IsHovered());
    EXPECT_TRUE(b[0]->IsHovered());
    m_input.MouseClick();
    ASSERT_TRUE(RunLoopUntil([&clicks] { return clicks.size() == 2; }));
    EXPECT_TRUE(b[0]->m_bSelected);
    EXPECT_FALSE(b[2]->m_bSelected);
    EXPECT_EQ(b[2]->GetBackgroundColour(), kBackground);

    // Pressed on the button, released beside it: no click.
    m_input.MouseDown();
    RunLoopFor(50);
    MoveTo(b[0]->ClientToScreen(wxPoint(30, 60)));
    m_input.MouseUp();
    RunLoopFor(150);
    EXPECT_EQ(clicks, (std::vector<int>{103, 101}));
}

// Wheel notches over each part of the combo. The toolkit's own combo in the
// same place shows that they reach a combo box and would change its choice.
TEST_F(InputTest, WheelLeavesTheComboChoiceUnchanged)
{
    auto* combo =
        new MyCombo(m_panel, 602, "0", wxPoint(10, 10), wxSize(152, -1), Choices(), wxBORDER_NONE | wxCB_READONLY);
    auto* plain =
        new wxComboBox(m_panel, 603, "0", wxPoint(10, 80), wxSize(152, -1), Choices(), wxBORDER_NONE | wxCB_READONLY);
    combo->SetSelection(3);
    plain->SetSelection(3);
    WaitUntilShown();
    for (wxWindow* box : {static_cast<wxWindow*>(combo), static_cast<wxWindow*>(plain)}) {
        const wxSize size = box->GetSize();
        for (int x : {20, size.x - 10}) { // the text, the arrow button
            MoveTo(box->ClientToScreen(wxPoint(x, size.y / 2)));
            RealWheel(5);
            RunLoopFor(150);
        }
    }
    EXPECT_EQ(combo->GetSelection(), 3);
    EXPECT_NE(plain->GetSelection(), 3) << "the wheel never reached the combo boxes";
}

TEST_F(InputTest, KeyboardChoiceReachesTheOwner)
{
    auto* combo =
        new MyCombo(m_panel, 604, "0", wxPoint(10, 10), wxSize(152, -1), Choices(), wxBORDER_NONE | wxCB_READONLY);
    combo->SetSelection(3);
    std::vector<std::pair<int, wxString>> chosen;
    m_panel->Bind(wxEVT_COMBOBOX,
                  [&chosen](wxCommandEvent& event) { chosen.emplace_back(event.GetId(), event.GetString()); });
    WaitUntilShown();
    MoveTo(combo->ClientToScreen(wxPoint(20, combo->GetSize().y / 2)));
    combo->SetFocus();
    RunLoopFor(100);
    m_input.Char(WXK_DOWN);
    ASSERT_TRUE(RunLoopUntil([&chosen] { return !chosen.empty(); }));
    EXPECT_EQ(chosen, (std::vector<std::pair<int, wxString>>{{604, "40"}}));
    EXPECT_EQ(combo->GetSelection(), 4);
    EXPECT_EQ(combo->GetStringSelection(), "40");
}

} // namespace
