// The widgets' rules without a display: slider geometry, drag and key steps and
// what the slider reports, the group press rule, face mapping and the font directory.
#include "WidgetLogic.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using Report = std::optional<SlideReport>;

// The cause defaults to Moved, the one that drag and key steps report, so a table row such as
// R(51) names the cause only when it is a different one.
SlideReport R(int value, SlideCause cause = SlideCause::Moved)
{
    return {value, cause};
}

// A plain slider 208 pixels wide (2.0 pixels per step over 0 ... 100), at 50.
SliderModel Plain(int value = 50, int minimum = 0, int maximum = 100, int width = 208)
{
    // The fixed height of 20 puts the knob's centre at y = 10, the y that the press tests aim at.
    return SliderModel(value, minimum, maximum, width, 20);
}

// Turns a report into text so that one comparison covers absence, value and cause, and a failure
// prints readably. Moved has an empty cause text, so R(51) becomes 51 followed by a pair of empty
// quotes, while an empty optional becomes the word nothing.
std::string Describe(const Report& report)
{
    if (!report)
        return "nothing";
    return std::to_string(report->value) + " \"" + SlideCauseText(report->cause) + "\"";
}

TEST(SliderModel, GeometryFollowsSizeAndRange)
{
    struct Case {
        int width, minimum, maximum, value;
        int knobX;
        double pixelsPerStep;
    };
    // The knob centre runs from 8 to width - 8, so it travels width - 16 pixels, and the position
    // is cut to a whole pixel: at width 208, value 51 gives 8 + 192 * 51 / 100 = 105.92, hence
    // 105. The step size divides width - 8 instead, so 200 / 100 = 2.0. Changing either formula to
    // match the other breaks these rows.
    const Case cases[] = {
        {208, 0, 100, 0, 8, 2.0},
        {208, 0, 100, 100, 200, 2.0},
        {208, 0, 100, 50, 104, 2.0},
        {208, 0, 100, 51, 105, 2.0},
        {208, 0, 100, 52, 107, 2.0},
        {102, 0, 256, 7, 10, 94.0 / 256},
        {102, 0, 256, 256, 94, 94.0 / 256},
        {88, 0, 255, 128, 44, 80.0 / 255},
        {208, 10, 20, 15, 104, 20.0},
        {208, 0, 0, 0, 8, 0.0},    // an empty range: the knob rests at the left end, no steps
        {10, 0, 100, 50, 8, 0.02}, // narrower than the knob's travel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " px, " << c.minimum << "..." << c.maximum << " at " << c.value);
        SliderModel slider = Plain(c.value, c.minimum, c.maximum, c.width);
        EXPECT_EQ(slider.Value(), c.value);
        EXPECT_EQ(slider.KnobX(), c.knobX);
        // Knob and track share a vertical centre: half of height 20 is 10, and a track 8 pixels
        // high starts 4 above it, at 6.
        EXPECT_EQ(slider.KnobY(), 10);
        EXPECT_DOUBLE_EQ(slider.PixelsPerStep(), c.pixelsPerStep);
        EXPECT_EQ(slider.TrackX(), 4);
        EXPECT_EQ(slider.TrackY(), 6);
        EXPECT_EQ(slider.TrackWidth(), c.width - 8);
        EXPECT_EQ(slider.TrackHeight(), 8);
    }
}

TEST(SliderModel, SetPositionAcceptsOnlyTheRange)
{
    struct Case {
        int value;
        Report report;
        int knobX;
    };
    // A value outside the range is refused, not clamped: nothing is reported, the knob stays at
    // 104 and LastSent still reads -1. Both ends belong to the range. For 73 the knob lands at 8 +
    // 192 * 73 / 100 = 148.16, cut to 148.
    const Case cases[] = {
        {-1, std::nullopt, 104}, {101, std::nullopt, 104}, {0, R(0), 8}, {100, R(100), 200}, {73, R(73), 148},
    };
    for (const Case& c : cases) {
        SliderModel slider = Plain();
        EXPECT_EQ(Describe(slider.SetPosition(c.value, SlideCause::Moved)), Describe(c.report)) << c.value;
        EXPECT_EQ(slider.KnobX(), c.knobX) << c.value;
        EXPECT_EQ(slider.LastSent(), c.report ? c.value : -1) << c.value;
    }
}

// Mouse x positions after a press on the knob at 104 (value 50), and what each motion reports.
TEST(SliderModel, DragStepsRoundToWholeStepsAndReanchor)
{
    struct Case {
        const char* name;
        std::vector<int> moves;
        std::vector<Report> reports;
        int value;
    };
    // The distance from the knob divided by 2.0 is rounded with halves going away from zero: 1
    // pixel is 0.5 and gives 1 step, 3 pixels are 1.5 and give 2, and -3 pixels give -2, so 48. A
    // drag past an end is clamped and reports the end value again on each further motion, unlike a
    // repeated key step at the limit.
    const Case cases[] = {
        {"1 pixel is 1 step", {105}, {R(51)}, 51},
        {"2 pixels are 1 step", {106}, {R(51)}, 51},
        {"3 pixels are 2 steps", {107}, {R(52)}, 52},
        {"left", {101}, {R(48)}, 48},
        {"no move", {104}, {std::nullopt}, 50},
        // After each step the drag starts again at the new knob (105, then 107).
        {"re-anchored", {105, 106, 107, 108}, {R(51), R(52), std::nullopt, R(53)}, 53},
        {"held at the maximum", {400, 420}, {R(100), R(100)}, 100},
        {"held at the minimum", {-300}, {R(0)}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SliderModel slider = Plain();
        ASSERT_TRUE(slider.Press(104, 10));
        ASSERT_TRUE(slider.IsDragging());
        for (size_t i = 0; i < c.moves.size(); i++)
            EXPECT_EQ(Describe(slider.Drag(c.moves[i])), Describe(c.reports[i])) << "move " << i;
        EXPECT_EQ(slider.Value(), c.value);
        // The release repeats the value already reached under its own cause, so a listener can
        // tell the end of a drag from a step within it.
        EXPECT_EQ(Describe(slider.Release()), Describe(R(c.value, SlideCause::MouseReleased)));
        EXPECT_FALSE(slider.IsDragging());
    }
}

TEST(SliderModel, OnlyAPressOnTheKnobDrags)
{
    struct Case {
        int x, y;
        bool grabs;
    };
    // The grab area is a circle around (104, 10), and the distance must be below 8: 7 pixels
    // straight across or down hits, 8 misses. On the diagonal (99, 5) is about 7.07 away and hits,
    // while (98, 4) is about 8.49 away and misses, though a square of the same size would take it.
    const Case cases[] = {{104, 10, true},  {111, 10, true}, {112, 10, false}, {104, 17, true},
                          {104, 18, false}, {99, 5, true},   {98, 4, false},   {30, 10, false}};
    for (const Case& c : cases) {
        SliderModel slider = Plain();
        EXPECT_EQ(slider.Press(c.x, c.y), c.grabs) << c.x << "," << c.y;
        // The drag is measured from the knob's centre, not from the point pressed, so each press
        // that grabs gives (124 - 104) / 2 = 10 steps and 60. Measured from a press at x = 111 it
        // would be 6.5 steps, ending at 57. Without a grab, motion reports nothing.
        EXPECT_EQ(Describe(slider.Drag(124)), c.grabs ? Describe(R(60)) : "nothing") << c.x << "," << c.y;
    }
}

TEST(SliderModel, LettingGoReportsTheCause)
{
    struct Case {
        const char* name;
        int minimum, maximum;
        bool leave; // leave the window instead of releasing
        std::vector<Report> reports;
    };
    // Press the knob, drag to the far right end, then let go.
    const Case cases[] = {
        {"plain release", 0, 100, false, {R(100), R(100, SlideCause::MouseReleased)}},
        {"plain leave", 0, 100, true, {R(100), R(100, SlideCause::MouseLeftWindow)}},
        {"spring release", -1, -1, false, {R(2), R(1, SlideCause::Released)}},
        {"spring leave", -1, -1, true, {R(2), R(1, SlideCause::Returned)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A range of -1 to -1 asks for a spring slider, which works over 0 to 2 and rests at 1;
        // the 50 passed here counts only for the plain rows. That is why the spring rows drag to 2
        // and come back to 1.
        SliderModel slider(50, c.minimum, c.maximum, 208, 20);
        ASSERT_TRUE(slider.Press(slider.KnobX(), slider.KnobY()));
        EXPECT_EQ(Describe(slider.Drag(500)), Describe(c.reports[0]));
        EXPECT_EQ(Describe(c.leave ? slider.Leave() : slider.Release()), Describe(c.reports[1]));
        // The knob must match the value just reported, which for a spring slider means it has
        // jumped back to the middle. Both reports in each row are filled in, so the arrow access
        // is valid.
        EXPECT_EQ(slider.KnobX(), slider.KnobXFor(c.reports[1]->value));
        // Not dragging any more: neither ends anything again.
        EXPECT_EQ(Describe(slider.Release()), "nothing");
        EXPECT_EQ(Describe(slider.Leave()), "nothing");
    }
}

// With more steps than pixels, several values share a knob pixel: leaving the
// window while dragging must report the value the slider has, not one read back from the pixel.
TEST(SliderModel, LeavingKeepsTheExactValueWhenStepsOutnumberPixels)
{
    // At width 102 the knob has 86 pixels of travel for 256 steps, so about three values share
    // each pixel. Values 6, 7 and 8 all put the knob at x = 10, and reading the value back from
    // there could return only one of them.
    for (int value = 0; value <= 256; value++) {
        SliderModel slider(value, 0, 256, 102, 20);
        ASSERT_TRUE(slider.Press(slider.KnobX(), slider.KnobY()));
        EXPECT_EQ(Describe(slider.Leave()), Describe(R(value, SlideCause::MouseLeftWindow))) << value;
        EXPECT_EQ(slider.Value(), value);
    }
}

TEST(SliderModel, KeysStepByOneWithinTheRange)
{
    struct Case {
        const char* name;
        int minimum, maximum, value;
        std::vector<int> keys; // -1 Left, +1 Right, 0 Up or Down
        std::vector<Report> reports;
        // Not optional, because letting a key go reports in every row, even after Up or Down or a
        // step that was stopped at the limit.
        SlideReport released;
    };
    const Case cases[] = {
        {"right", 0, 100, 50, {1, 1}, {R(51), R(52)}, R(52, SlideCause::KeyUP)},
        {"left", 0, 100, 50, {-1}, {R(49)}, R(49, SlideCause::KeyUP)},
        {"right at the maximum", 0, 100, 100, {1}, {std::nullopt}, R(100, SlideCause::KeyUP)},
        {"left at the minimum", 0, 100, 0, {-1}, {std::nullopt}, R(0, SlideCause::KeyUP)},
        {"left at a minimum above 0", 5, 10, 5, {-1}, {std::nullopt}, R(5, SlideCause::KeyUP)},
        {"up and down", 0, 100, 50, {0, 0}, {std::nullopt, std::nullopt}, R(50, SlideCause::KeyUP)},
        {"spring right", -1, -1, 50, {1, 1}, {R(2), std::nullopt}, R(1, SlideCause::KeyUp)},
        {"spring left", -1, -1, 50, {-1}, {R(0)}, R(1, SlideCause::KeyUp)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SliderModel slider(c.value, c.minimum, c.maximum, 208, 20);
        // This call also records the value as the last one sent. The rows that expect silence at a
        // limit rely on it: SetMaxKeepsTheValueInRange makes no such call, and there a step at the
        // maximum does report.
        ASSERT_TRUE(slider.SetPosition(slider.Value(), SlideCause::Moved)); // as the widget does at construction
        for (size_t i = 0; i < c.keys.size(); i++) {
            EXPECT_EQ(Describe(slider.KeyStep(c.keys[i])), Describe(c.reports[i])) << "key " << i;
            // Checked after silent steps too: a key that reports nothing must leave knob and value
            // in agreement.
            EXPECT_EQ(slider.KnobX(), slider.KnobXFor(slider.Value()));
        }
        EXPECT_EQ(Describe(slider.KeyReleased()), Describe(c.released));
    }
}

TEST(SliderModel, SpringSliderRestsInTheMiddle)
{
    // The starting value is ignored for a spring slider, whether it lies below, inside or above
    // the working range of 0 to 2.
    for (int value : {-5, 0, 1, 2, 50}) {
        SliderModel slider(value, -1, -1, 102, 20);
        EXPECT_TRUE(slider.IsSpring());
        EXPECT_EQ(slider.Minimum(), 0);
        EXPECT_EQ(slider.Maximum(), 2);
        EXPECT_EQ(slider.Value(), 1) << value;
        EXPECT_EQ(slider.KnobX(), 8 + 86 / 2);
    }
    EXPECT_FALSE(Plain().IsSpring());
}

TEST(SliderModel, ResizeMovesTrackKnobAndStepSize)
{
    SliderModel slider = Plain(50);
    // The value is kept and the pixels are worked out anew: travel is 108 - 16 = 92, half of it is
    // 46, and the step size is (108 - 8) / 100 = 1.0.
    slider.Resize(108, 30);
    EXPECT_EQ(slider.Value(), 50);
    EXPECT_EQ(slider.KnobX(), 8 + 46);
    EXPECT_EQ(slider.KnobY(), 15);
    EXPECT_EQ(slider.TrackY(), 11);
    EXPECT_EQ(slider.TrackWidth(), 100);
    EXPECT_DOUBLE_EQ(slider.PixelsPerStep(), 1.0);
    // Proves that press and drag use the new geometry: 3 pixels are now 3 steps, giving 53. With
    // the old 2.0 pixels per step they would round to 2 and give 52.
    ASSERT_TRUE(slider.Press(54, 15));
    EXPECT_EQ(Describe(slider.Drag(57)), Describe(R(53)));
}

TEST(SliderModel, SetMaxKeepsTheValueInRange)
{
    struct Case {
        int value, maximum, expectedValue, knobX;
    };
    // A value above the new maximum is pulled down to it (12 becomes 6), and one inside keeps its
    // value but moves its knob, since 3 of 6 is now the middle. A maximum of 0 leaves an empty
    // range with the knob at the left end.
    const Case cases[] = {{12, 6, 6, 200}, {3, 6, 3, 104}, {3, 0, 0, 8}};
    for (const Case& c : cases) {
        SliderModel slider(c.value, 0, 14, 208, 20);
        slider.SetMax(c.maximum);
        EXPECT_EQ(slider.Maximum(), c.maximum);
        EXPECT_EQ(slider.Value(), c.expectedValue) << c.value << " -> max " << c.maximum;
        EXPECT_EQ(slider.KnobX(), c.knobX) << c.value << " -> max " << c.maximum;
        // From 3 with maximum 6 the step gives 4. When the value already equals the maximum, the
        // step cannot raise it, yet that value is reported, as nothing has been sent before in
        // this test.
        EXPECT_EQ(Describe(slider.KeyStep(1)),
                  c.maximum > c.expectedValue ? Describe(R(c.expectedValue + 1)) : Describe(R(c.expectedValue)));
        EXPECT_LE(slider.Value(), c.maximum);
    }
}

TEST(SliderModel, CauseTexts)
{
    // KeyUP and KeyUp differ only in the case of the last letter, the first for a plain slider and
    // the second for a spring slider, so the texts must be compared with case intact.
    const std::pair<SlideCause, const char*> cases[] = {
        {SlideCause::Moved, ""},
        {SlideCause::MouseReleased, "MouseReleased"},
        {SlideCause::Released, "Released"},
        {SlideCause::MouseLeftWindow, "MouseLeftWindow"},
        {SlideCause::Returned, "Returned"},
        {SlideCause::KeyUP, "KeyUP"},
        {SlideCause::KeyUp, "KeyUp"},
    };
    for (const auto& [cause, text] : cases)
        EXPECT_STREQ(SlideCauseText(cause), text);
}

TEST(ButtonGroupRule, OnlyAnUnselectedGroupMemberChangesOnPress)
{
    struct Case {
        bool selected;
        int groupSize;
        bool selects;
    };
    // A group size of 0 stands for a button without a group, which a press never selects. A
    // selected member stays as it is, while a group of one still lets its unselected button be
    // selected.
    const Case cases[] = {{false, 0, false}, {false, 1, true}, {false, 3, true}, {true, 3, false}, {true, 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(PressSelects(c.selected, c.groupSize), c.selects) << c.selected << " " << c.groupSize;
}

TEST(PanelFaces, DesignFacesMapToInstalledFaces)
{
    struct Case {
        const char* design;
        std::set<std::string> installed;
        const char* face;
        int minimumWeight;
    };
    // These sets stand in for the machine's installed fonts, so the results do not depend on where
    // the test runs.
    const std::set<std::string> debian = {"Montserrat", "Liberation Sans", "Liberation Sans Narrow", "DejaVu Sans"};
    const std::set<std::string> bare = {"DejaVu Sans"};
    const std::set<std::string> withArial = {"Arial", "Liberation Sans", "Montserrat"};
    // Candidates are tried in order, so Arial wins over Liberation Sans when both are present.
    // Arial Narrow takes only a narrow substitute and ends empty with withArial, although wider
    // faces are there. An empty result means no suitable face is installed.
    const Case cases[] = {
        {"Montserrat", debian, "Montserrat", 0},
        {"Montserrat SemiBold", debian, "Montserrat", 600},
        {"Arial", debian, "Liberation Sans", 0},
        {"Arial New", debian, "Liberation Sans", 0},
        {"Arial Narrow", debian, "Liberation Sans Narrow", 0},
        {"Arial", withArial, "Arial", 0},
        {"Arial New", withArial, "Arial", 0},
        {"Arial Narrow", withArial, "", 0},
        {"Montserrat", bare, "", 0},
        {"Montserrat SemiBold", bare, "", 600},
        {"Arial New", bare, "", 0},
        {"DejaVu Sans", bare, "DejaVu Sans", 0},
        {"Unknown Face", bare, "", 0},
        {"", debian, "", 0},
    };
    for (const Case& c : cases) {
        // The mapping is made before the installed faces are consulted, so the minimum weight
        // holds even when no face is found, as in the SemiBold row with the bare set.
        const PanelFaceChoice choice = PanelFaceFor(c.design);
        const auto installed = [&c](const std::string& face) { return c.installed.count(face) > 0; };
        EXPECT_EQ(ChoosePanelFace(choice, installed), c.face) << c.design;
        EXPECT_EQ(choice.minimumWeight, c.minimumWeight) << c.design;
    }
}

TEST(PanelFaces, PrivateFontDirectory)
{
    struct Case {
        const char* overrideDir;
        const char* exePath;
        const char* dir;
    };
    // An override that is null or empty counts as unset, and the directory is then fonts beside
    // the executable. An executable directly under the root gives /fonts without a doubled slash,
    // and an empty path gives a relative fonts.
    const Case cases[] = {
        {nullptr, "/opt/tavlin/bin/tavlin-manager", "/opt/tavlin/bin/fonts"},
        {"", "/opt/tavlin/bin/tavlin-manager", "/opt/tavlin/bin/fonts"},
        {"/srv/fonts", "/opt/tavlin/bin/tavlin-manager", "/srv/fonts"},
        {nullptr, "/tavlin-manager", "/fonts"},
        {nullptr, "", "fonts"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrivateFontDir(c.overrideDir, c.exePath), c.dir) << (c.overrideDir ? c.overrideDir : "(unset)");
}

} // namespace
