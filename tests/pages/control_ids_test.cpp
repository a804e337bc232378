// The window ids of the control table's rows (the Panel's ControlIds): every
// row of the four pages has a control id and a label id that lead back to it
// on its page, no two rows of a page share one, and the buttons of toggle and
// step rows lead to their rows. No windows are made.
#include "ControlIds.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using P = ControlPage;
using K = ControlKey;

} // namespace

TEST(ControlIds, EveryRowOfThePagesIsFoundByItsControlAndLabel)
{
    for (ControlPage page : {P::Basic, P::Picture, P::Advanced, P::Color}) {
        std::set<int> ids;
        for (const ControlRow* row : ControlRowsOf(page)) {
            const int id = ControlIdOf(row->key);
            const int label = LabelIdOf(row->key);
            ASSERT_GT(id, 0) << row->label;
            EXPECT_EQ(label, id - 1) << row->label;
            EXPECT_TRUE(ids.insert(id).second) << row->label << ": " << id << " is another row's";
            EXPECT_EQ(FindControlRowById(page, id), row) << row->label;
            EXPECT_EQ(FindControlRowByLabel(page, label), row) << row->label;
        }
    }
    // The write-back's positions have no window.
    for (const ControlRow* row : ControlRowsOf(P::WriteBack)) {
        EXPECT_EQ(ControlIdOf(row->key), -1) << row->label;
        EXPECT_EQ(LabelIdOf(row->key), -1) << row->label;
    }
    EXPECT_EQ(FindControlRowById(P::Basic, 10019), nullptr) << "another page's id";
}

TEST(ControlIds, TheButtonsOfToggleAndStepRowsLeadToTheirRows)
{
    const ControlRow* red = FindControlRow(P::Basic, K::BasicRedGain);
    const ControlRow* focus = FindControlRow(P::Basic, K::FocusJog);
    const ControlRow* flip = FindControlRow(P::Basic, K::BasicImageFlip);
    ASSERT_NE(red, nullptr);
    ASSERT_NE(focus, nullptr);
    ASSERT_NE(flip, nullptr);
    EXPECT_EQ(FindControlRowById(P::Basic, 9135), red);
    EXPECT_EQ(FindControlRowById(P::Basic, 9136), red);
    EXPECT_EQ(FindControlRowById(P::Basic, 9119), focus);
    EXPECT_EQ(FindControlRowById(P::Basic, 9120), focus);
    EXPECT_EQ(FindControlRowById(P::Basic, 9106), flip);
    EXPECT_EQ(FindControlRowById(P::Basic, 9107), flip);
}
