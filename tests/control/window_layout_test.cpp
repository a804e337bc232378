// How the main window shares its body among the list, the grid with its
// panel and the log pane.
#include "WindowLayout.h"

#include <gtest/gtest.h>

TEST(WindowLayout, TheListNarrowsThenFoldsBeforeTheGridGoesBelowItsMinimum)
{
    const layout::BodyNeeds needs{330, 560, 300, 450}; // panel, grid minimum, list minimum, list wanted
    struct Case {
        int width;
        int list;
    } cases[] = {
        {1914, 450},                           // 1920 wide: the list as wide as its content
        {1594, 450}, {1360, 450}, {1250, 360}, // the list narrows: the grid keeps its minimum
        {1190, 300},                           // the list at its narrowest
        {1189, 0},                             // one pixel less and it folds away
        {1018, 0},                             // 1024 wide
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const int list = layout::ListWidth(c.width, needs);
        EXPECT_EQ(list, c.list);
        if (list > 0) {
            EXPECT_GE(c.width - list - needs.panel, needs.gridMin);
        }
    }
    // A list that wants less than its minimum still gets the minimum.
    EXPECT_EQ(layout::ListWidth(1914, {330, 560, 300, 100}), 300);
    // Opened by the operator while folded: as wide as leaves the grid half
    // its minimum, never below its own minimum.
    EXPECT_EQ(layout::OpenedListWidth(1018, needs), 408);
    EXPECT_EQ(layout::OpenedListWidth(1189, needs), 450);
    EXPECT_EQ(layout::OpenedListWidth(700, needs), 300);
}

TEST(WindowLayout, TheLogKeepsItsLinesAndLeavesTheVideoItsMinimum)
{
    struct Case {
        int height, wanted, log;
    } cases[] = {
        {700, 80, 80},   // the operator's height
        {700, 30, 76},   // never fewer than its lines
        {700, 600, 460}, // never more than leaves the video its minimum
        {300, 80, 76},   // a body too low for both: the log keeps its lines
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " " << c.wanted);
        EXPECT_EQ(layout::LogHeight(c.height, c.wanted, 76, 240), c.log);
    }
}
