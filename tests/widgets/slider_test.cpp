// MySlider in a real event loop, its mouse and key events handed to it: what
// dragging, clicking, leaving and the keys send to the owner, SetPosition,
// drawing and resizing.
#include "WidgetHarness.h"

#include "MySlider.h"

#include <algorithm>
#include <vector>

namespace {

const int kId = 9133;
const wxColour kKnob(255, 0, 0);
const wxColour kBackground(36, 36, 36);

class SliderTest : public WidgetTest {
protected:
    // A slider 208 pixels wide (2.0 pixels per step over 0 ... 100) whose
    // construction event has been received and cleared.
    MySlider* Make(int value, int minimum, int maximum, int width = 208)
    {
        auto* slider = new MySlider(m_panel, kId, value, minimum, maximum, wxPoint(10, 10), wxSize(width, 20), kKnob,
                                    kBackground, "R GAIN", wxTAB_TRAVERSAL);
        EXPECT_TRUE(WaitForEvents(1));
        m_events.clear();
        return slider;
    }

    // Press on the knob, move to the knob's x plus each offset, then let go by RELEASE or by leaving.
    void Drag(MySlider* slider, const std::vector<int>& offsets, bool leave)
    {
        const wxPoint knob = slider->GetKnobPosition();
        EXPECT_TRUE(SendMouse(slider, wxEVT_LEFT_DOWN, knob.x, knob.y, true));
        EXPECT_TRUE(slider->IsDragging());
        for (int offset : offsets)
            SendMouse(slider, wxEVT_MOTION, knob.x + offset, knob.y, true);
        if (leave)
            SendMouse(slider, wxEVT_LEAVE_WINDOW, knob.x + 300, knob.y, true);
        SendMouse(slider, wxEVT_LEFT_UP, knob.x + (offsets.empty() ? 0 : offsets.back()), knob.y, false);
        EXPECT_FALSE(slider->IsDragging());
        Flush();
    }
};

TEST_F(SliderTest, ConstructionSendsTheInitialPosition)
{
    struct Case {
        int value, minimum, maximum;
        int sent;
        int knobX;
    };
    const Case cases[] = {{50, 0, 100, 50, 104}, {50, -1, -1, 1, 104}, {7, 0, 256, 7, 13}, {0, 0, 14, 0, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " in " << c.minimum << "..." << c.maximum);
        auto* slider = new MySlider(m_panel, kId, c.value, c.minimum, c.maximum, wxPoint(10, 10), wxSize(208, 20),
                                    kKnob, kBackground, "label", wxTAB_TRAVERSAL);
        ASSERT_EQ(slider->GetClientSize(), wxSize(208, 20));
        ASSERT_TRUE(WaitForEvents(1));
        Flush();
        EXPECT_EQ(m_events, (std::vector<SlideEvent>{{kId, c.sent, ""}}));
        EXPECT_EQ(slider->GetValue(), c.sent);
        EXPECT_EQ(slider->GetKnobPosition(), wxPoint(c.knobX, 10));
        EXPECT_EQ(slider->IsSpring(), c.minimum == -1);
        slider->Destroy();
        m_events.clear();
    }
}

TEST_F(SliderTest, DragAndClickSendPositionsThenMouseReleased)
{
    struct Case {
        const char* name;
        int minimum, maximum;
        std::vector<int> offsets;
        std::vector<SlideEvent> events;
    };
    const Case cases[] = {
        {"1 pixel", 0, 100, {1}, {{kId, 51, ""}, {kId, 51, "MouseReleased"}}},
        {"2 pixels", 0, 100, {2}, {{kId, 51, ""}, {kId, 51, "MouseReleased"}}},
        {"3 pixels", 0, 100, {3}, {{kId, 52, ""}, {kId, 52, "MouseReleased"}}},
        // Each step re-anchors at the new knob (105, then 107): the third motion is no step.
        {"re-anchored", 0, 100, {1, 2, 3}, {{kId, 51, ""}, {kId, 52, ""}, {kId, 52, "MouseReleased"}}},
        {"left", 0, 100, {-10}, {{kId, 45, ""}, {kId, 45, "MouseReleased"}}},
        {"click on the knob", 0, 100, {}, {{kId, 50, "MouseReleased"}}},
        {"spring to the right end", -1, -1, {200}, {{kId, 2, ""}, {kId, 1, "Released"}}},
        {"spring to the left end", -1, -1, {-200}, {{kId, 0, ""}, {kId, 1, "Released"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MySlider* slider = Make(50, c.minimum, c.maximum);
        Drag(slider, c.offsets, false);
        EXPECT_EQ(m_events, c.events);
        EXPECT_EQ(slider->GetValue(), c.events.back().value);
        slider->Destroy();
        m_events.clear();
    }
}

TEST_F(SliderTest, LeavingWhileDraggingEndsTheDrag)
{
    struct Case {
        const char* name;
        int value, minimum, maximum, width;
        std::vector<int> offsets;
        std::vector<SlideEvent> events; // the release after leaving sends nothing more
    };
    const Case cases[] = {
        {"plain", 50, 0, 100, 208, {10}, {{kId, 55, ""}, {kId, 55, "MouseLeftWindow"}}},
        // More steps than pixels (EXP. COMP.): the value stays exactly the one dragged to.
        {"fine range", 7, 0, 256, 102, {}, {{kId, 7, "MouseLeftWindow"}}},
        {"fine range dragged", 7, 0, 256, 102, {1}, {{kId, 10, ""}, {kId, 10, "MouseLeftWindow"}}},
        {"spring", 0, -1, -1, 208, {200}, {{kId, 2, ""}, {kId, 1, "Returned"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MySlider* slider = Make(c.value, c.minimum, c.maximum, c.width);
        Drag(slider, c.offsets, true);
        EXPECT_EQ(m_events, c.events);
        EXPECT_EQ(slider->GetValue(), c.events.back().value);
        slider->Destroy();
        m_events.clear();
    }
}

TEST_F(SliderTest, PressAwayFromTheKnobDoesNotDrag)
{
    MySlider* slider = Make(50, 0, 100);
    EXPECT_TRUE(SendMouse(slider, wxEVT_LEFT_DOWN, 30, 10, true));
    EXPECT_FALSE(slider->IsDragging());
    SendMouse(slider, wxEVT_MOTION, 60, 10, true);
    SendMouse(slider, wxEVT_LEAVE_WINDOW, 300, 10, true);
    SendMouse(slider, wxEVT_LEFT_UP, 60, 10, false);
    Flush();
    EXPECT_TRUE(m_events.empty()) << m_events.size();
    EXPECT_EQ(slider->GetValue(), 50);
}

TEST_F(SliderTest, ArrowKeysStepAndKeyReleaseSends)
{
    struct Case {
        const char* name;
        int value, minimum, maximum;
        std::vector<int> keys;
        std::vector<SlideEvent> events; // the key release comes last
    };
    const Case cases[] = {
        {"right twice", 50, 0, 100, {WXK_RIGHT, WXK_RIGHT}, {{kId, 51, ""}, {kId, 52, ""}, {kId, 52, "KeyUP"}}},
        {"left", 50, 0, 100, {WXK_LEFT}, {{kId, 49, ""}, {kId, 49, "KeyUP"}}},
        {"right at the maximum", 100, 0, 100, {WXK_RIGHT}, {{kId, 100, "KeyUP"}}},
        {"left at the minimum", 0, 0, 100, {WXK_LEFT}, {{kId, 0, "KeyUP"}}},
        {"up and down", 50, 0, 100, {WXK_UP, WXK_DOWN}, {{kId, 50, "KeyUP"}}},
        {"spring held right", 0, -1, -1, {WXK_RIGHT, WXK_RIGHT}, {{kId, 2, ""}, {kId, 1, "KeyUp"}}},
        {"spring held left", 0, -1, -1, {WXK_LEFT}, {{kId, 0, ""}, {kId, 1, "KeyUp"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MySlider* slider = Make(c.value, c.minimum, c.maximum);
        for (int key : c.keys)
            EXPECT_TRUE(SendKey(slider, wxEVT_CHAR_HOOK, key)) << "an arrow key is the slider's own";
        SendKey(slider, wxEVT_KEY_UP, c.keys.back());
        Flush();
        EXPECT_EQ(m_events, c.events);
        EXPECT_EQ(slider->GetKnobPosition().x,
                  8 + 192 * (slider->GetValue() - slider->GetMin()) / (slider->GetMax() - slider->GetMin()));
        slider->Destroy();
        m_events.clear();
    }
}

TEST_F(SliderTest, OtherKeysArePassedOn)
{
    MySlider* slider = Make(50, 0, 100);
    for (int key : {int('A'), int(WXK_TAB), int(WXK_HOME), int(WXK_RETURN)})
        EXPECT_FALSE(SendKey(slider, wxEVT_CHAR_HOOK, key)) << key;
    Flush();
    EXPECT_TRUE(m_events.empty());
    EXPECT_EQ(slider->GetValue(), 50);
}

TEST_F(SliderTest, SetPositionOutsideTheRangeSendsNothing)
{
    struct Case {
        int value;
        const char* text;
        bool accepted;
    };
    const Case cases[] = {
        {-1, "", false}, {101, "", false}, {0, "", true}, {100, "MouseReleased", true}, {64, "anything", true}};
    for (const Case& c : cases) {
        MySlider* slider = Make(50, 0, 100);
        EXPECT_EQ(slider->SetPosition(c.value, c.text), c.accepted) << c.value;
        Flush();
        if (c.accepted)
            EXPECT_EQ(m_events, (std::vector<SlideEvent>{{kId, c.value, c.text}}));
        else
            EXPECT_TRUE(m_events.empty()) << c.value;
        EXPECT_EQ(slider->GetValue(), c.accepted ? c.value : 50);
        slider->Destroy();
        m_events.clear();
    }
}

TEST_F(SliderTest, DrawsTrackAndRingedKnobGreyWhenDisabled)
{
    MySlider* slider = Make(50, 0, 100);
    struct Case {
        bool enabled;
        wxColour knob, track;
    };
    const Case cases[] = {{true, kKnob, wxColour(128, 128, 128)},
                          {false, wxColour(192, 192, 192), wxColour(192, 192, 192)},
                          {true, kKnob, wxColour(128, 128, 128)}};
    for (const Case& c : cases) {
        EXPECT_TRUE(slider->Enable(c.enabled));
        EXPECT_EQ(slider->IsEnabled(), c.enabled);
        const wxImage picture = Picture(slider);
        EXPECT_EQ(PixelAt(picture, 104, 10), c.knob) << c.enabled; // knob centre
        // Its white ring, two pixels wide at a radius of 6, and the track beyond it.
        for (const wxPoint ring : {wxPoint(110, 10), wxPoint(97, 10), wxPoint(104, 4), wxPoint(104, 16)}) {
            const wxColour near = PixelAt(picture, ring.x, ring.y); // white, give or take the smoothing
            EXPECT_GE(std::min({near.Red(), near.Green(), near.Blue()}), 235)
                << c.enabled << " " << ring.x << "," << ring.y;
        }
        EXPECT_EQ(PixelAt(picture, 113, 10), c.track) << c.enabled;
        EXPECT_EQ(PixelAt(picture, 30, 10), c.track) << c.enabled; // track, away from the knob
        EXPECT_EQ(PixelAt(picture, 203, 8), c.track) << c.enabled; // track's right end (x 4 ... 203)
        EXPECT_EQ(PixelAt(picture, 205, 10), kBackground) << c.enabled;
        EXPECT_EQ(PixelAt(picture, 30, 2), kBackground) << c.enabled;
    }
}

TEST_F(SliderTest, ResizeKeepsTheKnobOnTheTrack)
{
    MySlider* slider = Make(50, 0, 100);
    slider->SetSize(108, 20);
    ASSERT_TRUE(RunLoopUntil([slider] { return slider->GetClientSize().x == 108; }));
    RunLoopFor(50);
    EXPECT_EQ(slider->GetKnobPosition(), wxPoint(54, 10));
    const wxImage picture = Picture(slider);
    EXPECT_EQ(PixelAt(picture, 54, 10), kKnob);
    Drag(slider, {3}, false); // 1 pixel per step now
    EXPECT_EQ(m_events, (std::vector<SlideEvent>{{kId, 53, ""}, {kId, 53, "MouseReleased"}}));
}

} // namespace
