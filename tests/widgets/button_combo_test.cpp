// MyButton, MyCombo and MyValueBox in a real event loop, their mouse and key
// events handed to them: groups keep one button selected, clicks reach the
// owner, the look and its drawing, the combo's wheel handler, the value box's
// text in the theme's colours.
#include "WidgetHarness.h"

#include "MyButton.h"
#include "MyCombo.h"
#include "MyValueBox.h"

#include <wx/settings.h>
#include <wx/vlbox.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace {

const wxColour kBackground(120, 120, 120);
const wxColour kText(240, 240, 240);
const wxColour kSelected(190, 190, 190);

// The panel plays the owner of the buttons: their click events propagate to it and their ids are
// kept in order of arrival.
class ButtonTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // Without a panel after a skip, the Bind below would go through a null pointer.
        if (IsSkipped())
            return;
        m_panel->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { m_clicks.push_back(event.GetId()); });
    }

    MyButton* Make(const wxString& label, int id, const wxPoint& pos = wxPoint(10, 10),
                   const wxSize& size = wxSize(74, 20))
    {
        return new MyButton(m_panel, id, label, pos, size, wxBORDER_NONE, false, kBackground, kText, kSelected);
    }

    // Three buttons made one exclusive group, each given the others.
    std::array<MyButton*, 3> MakeGroup()
    {
        std::array<MyButton*, 3> b = {Make("ON", 101, wxPoint(10, 10)), Make("OFF", 102, wxPoint(90, 10)),
                                      Make("AUTO", 103, wxPoint(170, 10))};
        b[0]->SetGroup(b[1], b[2]);
        b[1]->SetGroup(b[0], b[2]);
        b[2]->SetGroup(b[0], b[1]);
        return b;
    }

    // Both events are handled before this returns, so the look and m_clicks can be checked right
    // after it. The point (5, 5) lies inside the buttons the tests make.
    static void Press(MyButton* button)
    {
        SendMouse(button, wxEVT_LEFT_DOWN, 5, 5, true);
        SendMouse(button, wxEVT_LEFT_UP, 5, 5, false);
    }

    // A selected button takes kSelected as its background and the normal background colour as its
    // text colour. The label in the message tells which member of a group failed.
    static void ExpectLook(MyButton* button, bool selected)
    {
        EXPECT_EQ(button->m_bSelected, selected) << button->GetLabel();
        EXPECT_EQ(button->GetBackgroundColour(), selected ? kSelected : kBackground) << button->GetLabel();
        EXPECT_EQ(button->GetForegroundColour(), selected ? kBackground : kText) << button->GetLabel();
    }

    // Grows until a test clears it, so a test that loops over cases has to empty it between them.
    std::vector<int> m_clicks;
};

TEST_F(ButtonTest, PressingAGroupMemberSelectsOnlyIt)
{
    struct Case {
        const char* name;
        std::vector<int> presses;
        std::array<bool, 3> selected;
    };
    // The numbers in presses are indexes into the group. "all in turn" presses 0, 1, 2, 0: the
    // first button ends up selected alone, and the clicks are 101, 102, 103, 101. "second twice"
    // shows that pressing a selected member does not unselect it.
    const Case cases[] = {
        {"none", {}, {false, false, false}},
        {"second", {1}, {false, true, false}},
        {"second twice", {1, 1}, {false, true, false}},
        {"first then third", {0, 2}, {false, false, true}},
        {"all in turn", {0, 1, 2, 0}, {true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<MyButton*, 3> b = MakeGroup();
        std::vector<int> expectedClicks;
        for (int i : c.presses) {
            Press(b[i]);
            expectedClicks.push_back(b[i]->GetId());
        }
        for (int i = 0; i < 3; i++)
            ExpectLook(b[i], c.selected[i]);
        EXPECT_EQ(m_clicks, expectedClicks) << "every press is a click, also on the selected button";
        // A child window is deleted at once by Destroy, so the next case builds a fresh group with
        // the same ids and nothing selected.
        for (MyButton* button : b)
            button->Destroy();
        m_clicks.clear();
    }
}

TEST_F(ButtonTest, SelectUnselectAndToggle)
{
    enum Op { Select, Unselect, Toggle, PressIt };
    struct Case {
        const char* name;
        bool grouped;
        std::vector<Op> ops; // on the first button
        std::array<bool, 3> selected;
    };
    // The third button is selected beforehand in the grouped cases. That is why Select on the
    // first gives {true, false, false}, with the third cleared, while Toggle gives {true, false,
    // true}, with the third left alone. Without a group, a press leaves the look unchanged.
    const Case cases[] = {
        {"ungrouped press keeps the look", false, {PressIt}, {false, false, false}},
        {"ungrouped select", false, {Select}, {true, false, false}},
        {"ungrouped toggle twice", false, {Toggle, Toggle}, {false, false, false}},
        {"ungrouped toggle", false, {Toggle}, {true, false, false}},
        {"select clears the group", true, {Select}, {true, false, false}},
        {"unselect", true, {Select, Unselect}, {false, false, false}},
        {"toggle does not touch the group", true, {Toggle}, {true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three lie at the same default position, which does no harm because events are handed
        // to a chosen button and not found by position.
        std::array<MyButton*, 3> b = {Make("A", 201), Make("B", 202), Make("C", 203)};
        if (c.grouped) {
            b[0]->SetGroup(b[1], b[2]);
            b[1]->SetGroup(b[0], b[2]);
            b[2]->SetGroup(b[0], b[1]);
            b[2]->Select(); // a member selected before
        }
        for (Op op : c.ops) {
            switch (op) {
            case Select:
                b[0]->Select();
                break;
            case Unselect:
                b[0]->Unselect();
                break;
            case Toggle:
                b[0]->SetToggle();
                break;
            case PressIt:
                Press(b[0]);
                break;
            }
        }
        for (int i = 0; i < 3; i++)
            ExpectLook(b[i], c.selected[i]);
        for (MyButton* button : b)
            button->Destroy();
    }
}

TEST_F(ButtonTest, AClickNeedsPressAndReleaseOnTheButton)
{
    struct Case {
        const char* name;
        bool down;
        wxPoint up;
        bool clicks;
    };
    // Positions are in the button's own coordinates, and its size is 74 by 20, so x runs from 0 to
    // 73 and y from 0 to 19. (70, 19) is on the last row and still counts; x = 80 and y = -1 are
    // just outside.
    const Case cases[] = {
        {"inside", true, wxPoint(70, 19), true},
        {"released outside", true, wxPoint(80, 5), false},
        {"released above", true, wxPoint(5, -1), false},
        {"no press", false, wxPoint(5, 5), false},
    };
    // One button serves all the cases, so the last one, a release without a press, also checks
    // that the releases outside before it left no press pending.
    MyButton* button = Make("GO", 301);
    for (const Case& c : cases) {
        m_clicks.clear();
        if (c.down)
            SendMouse(button, wxEVT_LEFT_DOWN, 5, 5, true);
        SendMouse(button, wxEVT_LEFT_UP, c.up.x, c.up.y, false);
        EXPECT_EQ(m_clicks, c.clicks ? std::vector<int>{301} : std::vector<int>{}) << c.name;
    }
}

TEST_F(ButtonTest, SpaceAndEnterClickTheFocusedButton)
{
    std::array<MyButton*, 3> b = MakeGroup();
    // SendKey is true when the button consumed the key. The keys go straight to the button's
    // handler, so the test does not have to move the focus.
    EXPECT_TRUE(SendKey(b[1], wxEVT_KEY_DOWN, WXK_SPACE));
    ExpectLook(b[1], true);
    EXPECT_TRUE(SendKey(b[2], wxEVT_KEY_DOWN, WXK_RETURN));
    ExpectLook(b[1], false);
    ExpectLook(b[2], true);
    EXPECT_FALSE(SendKey(b[0], wxEVT_KEY_DOWN, 'A')) << "other keys are passed on";
    ExpectLook(b[0], false);
    EXPECT_EQ(m_clicks, (std::vector<int>{102, 103}));
}

TEST_F(ButtonTest, GroupMembersComeOnceAndLeaveWhenDestroyed)
{
    MyButton* a = Make("A", 401);
    MyButton* b = Make("B", 402);
    MyButton* c = Make("C", 403);
    // The button itself, the null pointer and the second b are dropped, which leaves one member.
    a->SetGroup(a, nullptr, b, b);
    EXPECT_EQ(a->GetGroupSize(), 1);
    a->SetGroup(b, c);
    EXPECT_EQ(a->GetGroupSize(), 2);
    c->SetGroup(a, b);
    // Selecting c first gives the press on a something to clear, so the last check shows that the
    // group still works without b.
    c->Select();
    b->Destroy();
    EXPECT_EQ(a->GetGroupSize(), 1);
    Press(a); // would touch the destroyed button if it were still in the group
    ExpectLook(a, true);
    ExpectLook(c, false);
}

TEST_F(ButtonTest, DrawsBackgroundFrameLabelAndPicture)
{
    MyButton* empty = Make("", 501, wxPoint(10, 10), wxSize(74, 20));
    MyButton* labelled = Make("X", 502, wxPoint(10, 40), wxSize(200, 24));

    // Hovered: a white frame, but not on a button without a label, which is background only.
    SendMouse(empty, wxEVT_ENTER_WINDOW, 5, 5, false);
    SendMouse(labelled, wxEVT_ENTER_WINDOW, 5, 5, false);
    ASSERT_TRUE(empty->IsHovered());
    // The button is hovered, yet its edge pixels must be background as well, so the loops cover
    // the whole 74 by 20 area.
    const wxImage blank = Picture(empty);
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 74; x++)
            ASSERT_EQ(PixelAt(blank, x, y), kBackground) << x << "," << y;
    const wxImage framed = Picture(labelled);
    // The middle of each side of the 200 by 24 button, whose last column is 199 and last row 23.
    for (const wxPoint& p : {wxPoint(100, 0), wxPoint(0, 12), wxPoint(199, 12), wxPoint(100, 23)}) // the edges
        EXPECT_EQ(PixelAt(framed, p.x, p.y), *wxWHITE) << p.x << "," << p.y;
    SendMouse(labelled, wxEVT_LEAVE_WINDOW, 300, 5, false);
    EXPECT_FALSE(labelled->IsHovered());
    EXPECT_EQ(PixelAt(Picture(labelled), 100, 0), kBackground);

    // The picture: 25 pixels from the right edge, at half the height less 5.
    wxImage green(19, 13);
    // One flat colour, unlike any of the button's own, lets single pixels show exactly where the
    // picture begins and ends.
    green.SetRGB(wxRect(0, 0, 19, 13), 0, 200, 0);
    labelled->SetPicture(wxBitmap(green));
    const wxImage withPicture = Picture(labelled);
    const wxColour pictureColour(0, 200, 0);
    // On a button of 200 by 24 the left edge is 200 - 25 = 175 and the top is 24 / 2 - 5 = 7. A
    // picture of 19 by 13 then covers x 175 to 193 and y 7 to 19. The first two checks take its
    // opposite corners, the other three the pixels just outside.
    EXPECT_EQ(PixelAt(withPicture, 175, 7), pictureColour);
    EXPECT_EQ(PixelAt(withPicture, 193, 19), pictureColour);
    EXPECT_EQ(PixelAt(withPicture, 174, 7), kBackground);
    EXPECT_EQ(PixelAt(withPicture, 175, 6), kBackground);
    EXPECT_EQ(PixelAt(withPicture, 194, 19), kBackground);

    // The label, centred: the bounding box of its pixels (left of the picture).
    int left = 200, right = -1, top = 24, bottom = -1;
    // The scan leaves out the outermost rows, the left column and everything from x = 170 on, so
    // neither a frame nor the picture counts as label. The box starts inside out (left 200, right
    // -1), and stays so if no label pixel is found, which the assertion below catches.
    for (int y = 1; y < 23; y++)
        for (int x = 1; x < 170; x++)
            if (PixelAt(withPicture, x, y) != kBackground) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left) << "no label drawn";
    // The centre of 200 by 24 is (100, 12); two pixels of tolerance allow for the shape of the
    // glyph and for rounding.
    EXPECT_NEAR((left + right) / 2.0, 100, 2);
    EXPECT_NEAR((top + bottom) / 2.0, 12, 2);

    // Selected: the colours swap.
    labelled->Select();
    // (20, 5) is clear of the centred label, the edges and the picture, so it shows the plain
    // background.
    EXPECT_EQ(PixelAt(Picture(labelled), 20, 5), kSelected);
}

// Gives 26 choices, "0" to "250", where index n holds the text of n * 10. The combo tests count on
// this: index 2 is "20", 3 is "30" and 5 is "50".
wxArrayString Choices()
{
    wxArrayString choices;
    for (int n = 0; n <= 250; n += 10)
        choices.Add(wxString::Format("%d", n));
    return choices;
}

class ComboTest : public WidgetTest {};

TEST_F(ComboTest, WheelIsConsumed)
{
    auto* combo =
        new MyCombo(m_panel, 601, "0", wxPoint(10, 10), wxSize(152, -1), Choices(), wxBORDER_NONE | wxCB_READONLY);
    combo->SetSelection(3);
    // SendMouse is true when a handler took the event without skipping it; the choice must still
    // be index 3 afterwards.
    EXPECT_TRUE(SendMouse(combo, wxEVT_MOUSEWHEEL, 5, 5, false)) << "the wheel event is not passed on";
    EXPECT_EQ(combo->GetSelection(), 3);
}

// Sum of the differences in red, green and blue, the same measure as in Ink: 0 for equal colours,
// 765 for black against white. The greys 120 and 240 are 360 apart.
int Distance(const wxColour& a, const wxColour& b)
{
    return std::abs(a.Red() - b.Red()) + std::abs(a.Green() - b.Green()) + std::abs(a.Blue() - b.Blue());
}

// The list under the box: a click opens it with the current choice marked, a
// click on a row chooses that row and tells the owner once, Escape closes it
// choosing nothing; a disabled box does not open. Choices the program sets
// tell nobody.
TEST_F(ComboTest, TheListChoosesByClickAndTellsTheOwnerOnce)
{
    auto* combo =
        new MyCombo(m_panel, 605, "0", wxPoint(10, 10), wxSize(152, -1), Choices(), wxBORDER_NONE | wxCB_READONLY);
    // Index and text of each choice the panel hears of, so both the content and the number of
    // notifications can be checked.
    std::vector<std::pair<int, wxString>> told;
    m_panel->Bind(wxEVT_COMBOBOX, [&told](wxCommandEvent& event) {
        told.emplace_back(event.GetInt(), event.GetString());
        event.Skip();
    });
    combo->SetSelection(3);
    combo->SetValue("120");
    EXPECT_TRUE(combo->SetStringSelection("20"));
    // "15" is not among the choices: the call reports false, and the value stays at the "20" set
    // just before.
    EXPECT_FALSE(combo->SetStringSelection("15"));
    EXPECT_EQ(combo->GetValue(), "20");
    EXPECT_TRUE(told.empty()) << "choices set by the program";
    WaitUntilShown();

    SendMouse(combo, wxEVT_LEFT_DOWN, 5, 5, true);
    // GetPopupList is null while the list is closed, so the list is fetched anew after each click
    // that opens it, and a pointer from an earlier opening is not used again.
    auto* list = dynamic_cast<wxVListBox*>(combo->GetPopupList());
    ASSERT_NE(list, nullptr) << "a click opens the list";
    EXPECT_EQ(list->GetItemCount(), 26u);
    EXPECT_EQ(list->GetSelection(), 2) << "the current choice marked";
    EXPECT_TRUE(SendKey(list, wxEVT_KEY_DOWN, WXK_ESCAPE));
    EXPECT_EQ(combo->GetPopupList(), nullptr) << "Escape closes it";
    EXPECT_TRUE(told.empty());

    SendMouse(combo, wxEVT_LEFT_DOWN, 5, 5, true);
    list = dynamic_cast<wxVListBox*>(combo->GetPopupList());
    ASSERT_NE(list, nullptr);
    // GetItemRect gives an empty rectangle for a row that is not visible, so the list is scrolled
    // to its top before row 5 is measured.
    list->ScrollToRow(0);
    const wxRect row5 = list->GetItemRect(5);
    ASSERT_FALSE(row5.IsEmpty());
    // The release alone chooses the row. The point is 3 pixels in from the row's left and halfway
    // down it, away from the neighbouring rows.
    SendMouse(list, wxEVT_LEFT_UP, row5.x + 3, row5.y + row5.height / 2, false);
    EXPECT_EQ(combo->GetPopupList(), nullptr) << "a choice closes it";
    EXPECT_EQ(told, (std::vector<std::pair<int, wxString>>{{5, "50"}}));
    EXPECT_EQ(combo->GetValue(), "50");
    EXPECT_EQ(combo->GetSelection(), 5);

    combo->Disable();
    // The click is handed to the box's handler although the box is disabled, so the box itself has
    // to ignore it. The count of 1 below is the earlier choice of "50".
    SendMouse(combo, wxEVT_LEFT_DOWN, 5, 5, true);
    EXPECT_EQ(combo->GetPopupList(), nullptr) << "disabled";
    EXPECT_EQ(told.size(), 1u);
}

// Its text fits the size it asks for beside the arrow, and shows faded, still
// legible, when the box is disabled.
TEST_F(ComboTest, DrawsItsChoiceBesideTheArrowAndFadesWhenDisabled)
{
    auto* combo = new MyCombo(m_panel, 606, "FULL AUTO", wxPoint(10, 10), wxDefaultSize, wxArrayString(),
                              wxBORDER_NONE | wxCB_READONLY);
    combo->SetBackgroundColour(wxColour(120, 120, 120));
    combo->SetForegroundColour(wxColour(240, 240, 240));
    const wxSize text = combo->GetTextExtent("FULL AUTO");
    EXPECT_GE(combo->GetBestSize().x, text.x + 16) << "the text and the arrow";
    // The list of choices is empty, so the current text alone sets the best width, and asking for
    // the size around that text must give the same width.
    EXPECT_EQ(combo->GetSizeFromTextSize(text.x).x, combo->GetBestSize().x);
    // Drawn at its best size, the box has room for the whole text in the pictures taken below.
    combo->SetSize(combo->GetBestSize());
    const wxColour background(120, 120, 120);
    const wxColour enabled = Ink(Picture(combo), background);
    EXPECT_LT(Distance(enabled, wxColour(240, 240, 240)), 30) << "the text colour";
    combo->Disable();
    const wxColour faded = Ink(Picture(combo), background);
    // The faded colour must keep its distance from both ends. With text at 240 on a background of
    // 120, a grey of 180 would be 180 away from each and pass; 230 would be too close to the
    // enabled text (30), and 130 too close to the background (30).
    EXPECT_GT(Distance(faded, enabled), 60);
    EXPECT_GT(Distance(faded, background), 60) << "still legible";
}

class ValueBoxTest : public WidgetTest {};

TEST_F(ValueBoxTest, ShowsItsValueInTheThemesTextColoursAndTakesNoFocus)
{
    auto* box = new MyValueBox(m_panel, 701, kBackground);
    EXPECT_FALSE(box->AcceptsFocusFromKeyboard());
    // Sized for the text shown later, so that the value fits in the picture.
    box->SetSize(box->GetSizeFromTextSize(box->GetTextExtent("50.0dB")));
    // Ink returns the background when no pixel differs from it, so equality here means that
    // nothing was drawn.
    EXPECT_EQ(Ink(Picture(box), kBackground), kBackground) << "no value: the background only";

    box->ChangeValue("50.0dB");
    EXPECT_EQ(box->GetValue(), "50.0dB");
    const wxColour enabled = Ink(Picture(box), kBackground);
    // The expected colours are read from the running theme, not fixed in the test. The tolerance
    // of 60 leaves room for smoothed glyph edges that do not reach the full text colour.
    EXPECT_LT(Distance(enabled, wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)), 60) << enabled;
    box->Enable(false);
    const wxColour disabled = Ink(Picture(box), kBackground);
    EXPECT_LT(Distance(disabled, wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT)), 60) << disabled;
    // If the theme's two colours were close, one unchanged colour could pass both checks above, so
    // the two drawn colours are compared with each other as well.
    EXPECT_GT(Distance(enabled, disabled), 60);
}

} // namespace
