// The advanced mode fits the window at every size from the station's minimum
// up: four simulated cameras with video through the stand-in runtime, the
// station's VISCA engine on 127.0.67.100 and the cameras on 127.0.67.141 to
// 127.0.67.144. At each size of the table the frame is brought to that size
// and the four columns must lie within the window, side by side, each a
// quarter of its width with its picture in 16:9 at the column's width, and no
// control may cut its text, with the columns' keypads hidden and shown.
#include "AppHarness.h"
#include "CameraSession.h"
#include "FitChecks.h"
#include "MyAdvPreset.h"
#include "MyAdvancedPanel.h"
#include "MyAdvancedPresetPanel.h"
#include "MyAdvancedWindow.h"
#include "MyButton.h"
#include "MyLabel.h"
#include "MyValueBox.h"
#include "MyFullImagePanel.h"
#include "MyKeypad.h"
#include "MyListCtrl.h"
#include "MyToolbar.h"
#include "SimHarness.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sstream>

using namespace camsim_test;

namespace {

constexpr const char* kStation = "127.0.67.100";
const std::vector<std::string> kCameras = {"127.0.67.141", "127.0.67.142", "127.0.67.143", "127.0.67.144"};

std::string Url(const std::string& address)
{
    return address + ":5961";
}

// Position and size in the form "80,5 100x25", for the failure messages.
std::string Text(const wxRect& r)
{
    std::ostringstream out;
    out << r.x << "," << r.y << " " << r.width << "x" << r.height;
    return out.str();
}

// A line break goes before each entry, so the entries start under the message they follow; an
// empty vector gives an empty string.
std::string Lines(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines)
        all += "\n  " + line;
    return all;
}

// The fixture measures and never resizes: a test brings the frame to its size and sets the keypads
// first, then calls CheckColumns, which reads the geometry as it stands.
class AdvancedFit : public StationTest {
protected:
    AdvancedFit() : StationTest(kStation, true) {}

    MyAdvancedWindow* Window() { return Frame()->GetAdvancedWindow(); }
    MyAdvancedPanel* Column(int i) { return Window()->GetColumnPanel(i); }

    // Ticks the camera at ADDRESS once discovery lists it and waits until it is read.
    bool Load(const std::string& address) { return TickWhenListed(Url(address)); }

    // Every check of the columns at the frame's size now.
    void CheckColumns()
    {
        // Screen coordinates throughout, because the rectangles compared below belong to windows
        // with different parents.
        const wxRect frame = ClientScreenRect(Frame());
        const wxRect window = ClientScreenRect(Window());
        EXPECT_TRUE(WhollyInside(ScreenRect(Window()), frame))
            << "window " << Text(ScreenRect(Window())) << " frame " << Text(frame);
        // The columns share the window: nothing of it to scroll to.
        EXPECT_LE(Window()->GetVirtualSize().x, Window()->GetClientSize().x);
        EXPECT_LE(Window()->GetVirtualSize().y, Window()->GetClientSize().y);
        // One tolerance, 12 pixels scaled to the display, serves both width checks below: the
        // column against its quarter and the picture against its column.
        const int gaps = Window()->FromDIP(12);
        // GetRight is the last pixel inside a rectangle, so each column must start beyond the one
        // before it. Starting from one pixel left of the window lets the first column begin
        // exactly at the window's edge. A column from 0 to 479 allows the next to start at 480,
        // while a start at 479 fails as an overlap.
        int right = window.GetLeft() - 1;
        for (int i = 0; i < AdvancedColumns::COLUMNS; i++) {
            SCOPED_TRACE(testing::Message() << "column " << i + 1);
            MyAdvancedPanel* panel = Column(i);
            wxWindow* area = Window()->GetColumnVideoArea(i);
            // The video area and the panel of controls are separate windows; their union is what
            // counts as the column.
            const wxRect column = ScreenRect(area).Union(ScreenRect(panel));
            EXPECT_TRUE(WhollyInside(column, window)) << "column " << Text(column) << " window " << Text(window);
            EXPECT_GT(column.GetLeft(), right) << "the columns lie side by side";
            right = column.GetRight();
            // The division drops the remainder: a window 1366 wide gives 341, and the tolerance
            // takes up the difference.
            EXPECT_NEAR(column.width, window.width / AdvancedColumns::COLUMNS, gaps) << "a quarter of the width";
            // What the column holds lies within it.
            const wxRect inside = ClientScreenRect(panel);
            // The loop counts through the enum, so the commands from READ to COMPARE must stay
            // numbered without a gap and the panel must have a button for each. A command added
            // outside that range is not checked here.
            for (int c = MyAdvancedPanel::READ; c <= MyAdvancedPanel::COMPARE; c++) {
                MyButton* button = panel->GetButton(static_cast<MyAdvancedPanel::Command>(c));
                EXPECT_TRUE(WhollyInside(ScreenRect(button), inside))
                    << button->GetLabel() << " " << Text(ScreenRect(button)) << " column " << Text(inside);
            }
            // The casts give the three pointers one type, which a braced list in a range-based for
            // needs.
            for (wxWindow* part :
                 {static_cast<wxWindow*>(panel->GetButtonKeypad()), static_cast<wxWindow*>(panel->GetKeypad()),
                  static_cast<wxWindow*>(panel->GetPresetPanel())}) {
                // A hidden part is passed over, so the keypad is measured just in the pass that
                // shows it.
                if (part->IsShown()) {
                    EXPECT_TRUE(WhollyInside(ScreenRect(part), inside))
                        << part->GetName() << " " << Text(ScreenRect(part)) << " column " << Text(inside);
                }
            }
            // The settings list scrolls its content: all of it can be reached.
            MyAdvancedPresetPanel* settings = panel->GetPresetPanel();
            // A virtual size smaller than the editor would leave part of the editor beyond the end
            // of the scroll range.
            EXPECT_GE(settings->GetVirtualSize().x, settings->GetEditor()->GetSize().x);
            EXPECT_GE(settings->GetVirtualSize().y, settings->GetEditor()->GetSize().y);
            // The picture in 16:9 at the column's width.
            wxWindow* picture = Window()->ColumnPicture(i);
            // A null picture ends this call at once, since its size is read below; the remaining
            // columns and the two searches after the loop are then skipped, but the test goes on
            // with its next step.
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture, static_cast<wxWindow*>(Window()->GetColumnVideo(i))) << "the camera's picture is shown";
            const wxSize shown = picture->GetClientSize();
            // For a picture 480 wide the height should be 270, and 268 to 272 pass; the margin
            // covers rounding to whole pixels.
            EXPECT_NEAR(shown.y, shown.x * 9.0 / 16.0, 2.0) << shown.x << "x" << shown.y;
            EXPECT_NEAR(shown.x, column.width, gaps) << "the picture takes the column's width";
        }
        // These two searches start at the window itself, so they run once after the loop and cover
        // the four columns together.
        const std::vector<std::string> clipped = ClippedTexts(Window());
        EXPECT_TRUE(clipped.empty()) << clipped.size() << " texts cut:" << Lines(clipped);
        const std::vector<std::string> cut = CutOffWindows(Window());
        EXPECT_TRUE(cut.empty()) << cut.size() << " windows cut off:" << Lines(cut);
    }

    // The button toggles its keypad, so it is pressed just where the state differs from the wanted
    // one. Pressing it regardless would hide a keypad that is already shown; as written, a
    // repeated call changes nothing.
    void ShowKeypads(bool show)
    {
        for (int i = 0; i < AdvancedColumns::COLUMNS; i++)
            if (Column(i)->GetKeypad()->IsShown() != show)
                Press(Column(i)->GetButtonKeypad());
        // Running the event loop lets the layout that follows the presses finish before anything
        // is measured.
        RunLoopFor(100);
    }
};

// The order matters: the simulator must be ready before its cameras can be listed, the cameras are
// loaded before the advanced window opens, and the editors must be shown before the first
// measurement.
TEST_F(AdvancedFit, TheFourColumnsShareTheWindowAtEverySize)
{
    // The video sent is 16:9 itself: 320 * 9 / 16 = 180.
    std::vector<std::string> args = {"--width", "320", "--height", "180", "--fps", "15"};
    for (const std::string& a : kCameras) {
        args.push_back("--ip");
        args.push_back(a + ",speed=40,name=CAM " + a.substr(a.rfind('.') + 1));
    }
    SimProcess::Options options;
    options.ndi = true;
    SimProcess sim(args, static_cast<int>(kCameras.size()), options);
    ASSERT_TRUE(sim.Ready());
    for (const std::string& c : kCameras)
        ASSERT_TRUE(Load(c)) << c;
    Press(Frame()->GetToolbar()->m_pAdvanced);
    ASSERT_TRUE(Window()->IsShown());
    // The editors appear some time after the window does; measuring earlier would check columns
    // that are not filled yet.
    ASSERT_TRUE(RunLoopUntil([&] { return Window()->AreEditorsShown(); }, 5000));
    for (int i = 0; i < AdvancedColumns::COLUMNS; i++)
        ASSERT_NE(Window()->GetColumnVideo(i), nullptr) << i;

    // The station's least size, the common laptop screens, the screen the
    // demo runs on and full HD.
    const wxSize sizes[] = {{1024, 768}, {1366, 768}, {1600, 1000}, {1920, 1080}};
    for (const wxSize& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        ResizeFrameTo(Frame(), size);
        // A window manager may refuse or limit a size. The test stops then, because the checks
        // would otherwise pass or fail for a size other than the one named in the trace.
        ASSERT_EQ(Frame()->GetSize(), size);
        for (bool keypads : {false, true}) {
            SCOPED_TRACE(keypads ? "keypads shown" : "keypads hidden");
            ShowKeypads(keypads);
            CheckColumns();
            // TAVLIN_FIT_SHOTS=FOLDER: a picture of the frame at each step.
            if (const char* folder = getenv("TAVLIN_FIT_SHOTS")) {
                for (int i = 0; i < AdvancedColumns::COLUMNS; i++)
                    WaitShown(Window()->GetColumnTile(i), 2);
                // The names tell the steps apart, as in advanced-1366x768.png and
                // advanced-1366x768-keypads.png.
                Grab(Frame()).SaveFile(
                    wxString::Format("%s/advanced-%dx%d%s.png", folder, size.x, size.y, keypads ? "-keypads" : ""),
                    wxBITMAP_TYPE_PNG);
            }
        }
        // Each resize thus starts with the keypads hidden, whatever the size before it did.
        ShowKeypads(false);
    }
}

// The checks themselves, on controls of a frame of their own: each case is
// a control with its text, cut or whole.
TEST(FitChecks, TheyNameEveryCutTextAndCutOffWindowAndOnlyThose)
{
    // This test does not use the station fixture, so it has to make sure itself that controls can
    // be created.
    if (!g_guiReady)
        GTEST_SKIP() << "DISPLAY is not set";
    auto* frame = new wxFrame(nullptr, wxID_ANY, "fit checks", wxDefaultPosition, wxSize(900, 700));
    auto* panel = new wxPanel(frame);
    const wxColour grey(120, 120, 120), light(240, 240, 240);
    using Make = std::function<wxWindow*(wxWindow*, const wxString&)>;
    const struct {
        // Kind and text together form the start of the line expected in the report, so kind must
        // be spelled as the report names the class.
        const char* kind;
        const char* text;
        // True if the text must be reported, false if it must not; both directions are checked
        // below.
        bool cut;
        Make make;
    } cases[] = {
        {"wxStaticText", "a label far too long", true,
         [](wxWindow* p, const wxString& t) { return new wxStaticText(p, wxID_ANY, t, {}, wxSize(30, 30)); }},
        {"wxStaticText", "a label of its own size", false,
         [](wxWindow* p, const wxString& t) { return new wxStaticText(p, wxID_ANY, t); }},
        {"wxStaticText", "two lines\nthe second cut", true,
         [](wxWindow* p, const wxString& t) {
             auto* l = new wxStaticText(p, wxID_ANY, t, {}, wxDefaultSize, wxST_NO_AUTORESIZE);
             // Both lines joined are wider than either alone, so the width is ample and the height
             // of one line is the sole reason for the cut.
             l->SetSize(l->GetTextExtent("two lines the second cut").x + 10, l->GetCharHeight());
             return l;
         }},
        {"wxStaticText", "an ellipsized label", false,
         [](wxWindow* p, const wxString& t) {
             // The text is wider than 50 pixels, but a label that shortens itself with an ellipsis
             // does so by design and must not be reported.
             return new wxStaticText(p, wxID_ANY, t, {}, wxSize(50, 40), wxST_ELLIPSIZE_END | wxST_NO_AUTORESIZE);
         }},
        {"MyLabel", "a drawn label far too long", true,
         [](wxWindow* p, const wxString& t) { return new MyLabel(p, wxID_ANY, t, {}, wxSize(30, 30)); }},
        {"MyLabel", "a drawn label of its own size", false,
         [](wxWindow* p, const wxString& t) { return new MyLabel(p, wxID_ANY, t); }},
        {"MyLabel", "a drawn label that grew with a new text", false,
         [](wxWindow* p, const wxString& t) {
             // Created with a short text, the label must grow by itself when the longer one is
             // set; keeping its first size would cut the text.
             auto* l = new MyLabel(p, wxID_ANY, "short");
             l->SetLabel(t);
             return l;
         }},
        {"MyLabel", "two drawn lines\nthe second cut", true,
         [](wxWindow* p, const wxString& t) {
             auto* l = new MyLabel(p, wxID_ANY, t, {}, wxDefaultSize, wxST_NO_AUTORESIZE);
             l->SetSize(l->GetTextExtent("two drawn lines the second cut").x + 10, l->GetCharHeight());
             return l;
         }},
        {"wxTextCtrl", "1/10000 and more", true,
         [](wxWindow* p, const wxString& t) { return new wxTextCtrl(p, wxID_ANY, t, {}, wxSize(40, -1)); }},
        {"wxTextCtrl", "50.0dB", false,
         [](wxWindow* p, const wxString& t) {
             auto* box = new wxTextCtrl(p, wxID_ANY, t, {}, wxDefaultSize, wxBORDER_NONE);
             // GetSizeFromTextSize adds the control's own margins to the text's extent, which
             // gives a box that just holds the text.
             box->SetSize(box->GetSizeFromTextSize(box->GetTextExtent(t)));
             return box;
         }},
        {"MyValueBox", "1/10000 and more", true,
         [=](wxWindow* p, const wxString& t) {
             auto* box = new MyValueBox(p, wxID_ANY, grey, wxSize(40, -1));
             box->ChangeValue(t);
             return box;
         }},
        {"MyValueBox", "50.0dB", false,
         [=](wxWindow* p, const wxString& t) {
             auto* box = new MyValueBox(p, wxID_ANY, grey);
             box->ChangeValue(t);
             // The size is worked out after the text is set, from that same text, so the box is
             // expected to hold it whole.
             box->SetSize(box->GetSizeFromTextSize(box->GetTextExtent(t)));
             return box;
         }},
        {"MyButton", "OPEN PRESET", true,
         [=](wxWindow* p, const wxString& t) {
             return new MyButton(p, wxID_ANY, t, {}, wxSize(40, 20), 0, false, grey, light, light);
         }},
        {"MyButton", "SNAP", false,
         [=](wxWindow* p, const wxString& t) {
             return new MyButton(p, wxID_ANY, t, {}, wxDefaultSize, 0, false, grey, light, light);
         }},
        {"MyButton", "PICTURE BESIDE", true,
         [=](wxWindow* p, const wxString& t) {
             auto* b = new MyButton(p, wxID_ANY, t, {}, wxDefaultSize, 0, false, grey, light, light);
             // The button was sized for its text before the picture came. The picture's 19 pixels
             // then take room from the text, so this case counts as cut although no size was
             // forced on it.
             b->SetPicture(wxBitmap(19, 13));
             return b;
         }},
        {"wxComboBox", "FULL AUTO", true,
         [](wxWindow* p, const wxString& t) {
             // A read-only combo shows a value from its choices, so the text is passed as its
             // single choice too.
             return new wxComboBox(p, wxID_ANY, t, {}, wxSize(60, -1), wxArrayString(1, &t), wxCB_READONLY);
         }},
        {"wxComboBox", "AUTO", false,
         [](wxWindow* p, const wxString& t) {
             auto* c = new wxComboBox(p, wxID_ANY, t, {}, wxDefaultSize, wxArrayString(1, &t), wxCB_READONLY);
             // The toolkit tells the drop button's width exactly once the
             // combo is on the screen: some room to spare before.
             c->SetSize(c->GetSizeFromTextSize(c->GetTextExtent(t).x).x + 20, c->GetBestSize().y);
             return c;
         }},
    };
    // Controls are stacked with 10 pixels between them. One 30 high at y 580 would end at 610,
    // past 600, and goes to the top of the second column instead. They must stay within the panel,
    // or the search for cut-off windows would name them as well.
    int x = 10, y = 10;
    for (const auto& c : cases) {
        wxWindow* w = c.make(panel, wxString::FromUTF8(c.text));
        if (y + w->GetSize().y > 600) { // a second column, left of the list
            x = 230;
            y = 10;
        }
        w->Move(x, y);
        y += w->GetSize().y + 10;
    }
    // A report list: the first column too narrow for its check box and
    // address, the second wide enough; a second list hidden.
    auto* list = new wxListCtrl(panel, wxID_ANY, wxPoint(450, 10), wxSize(400, 200), wxLC_REPORT);
    list->AppendColumn("ADDRESS", wxLIST_FORMAT_LEFT, 90);
    list->AppendColumn("NAME", wxLIST_FORMAT_LEFT, 200);
    list->EnableCheckBoxes(true);
    list->InsertItem(0, "127.0.67.141:5961");
    list->SetItem(0, 1, "CAM 141");
    // Ten pixels square is far too small for these words; being hidden is what must keep this
    // static text out of the report.
    auto* hidden = new wxStaticText(panel, wxID_ANY, "hidden and cut", wxPoint(450, 300), wxSize(10, 10));
    hidden->Hide();
    // A button half off its panel, one within it, and one beyond a scrolling
    // window's client area but within what it scrolls.
    auto* box = new wxPanel(panel, wxID_ANY, wxPoint(450, 330), wxSize(120, 40));
    // It spans 80 to 180 in a parent 120 wide, so 60 pixels of it are out of reach; its height
    // fits.
    new MyButton(box, wxID_ANY, "OFF THE EDGE", wxPoint(80, 5), wxSize(100, 25), 0, false, grey, light, light);
    new MyButton(box, wxID_ANY, "IN", wxPoint(5, 5), wxSize(40, 25), 0, false, grey, light, light);
    auto* scrolling = new wxScrolledWindow(panel, wxID_ANY, wxPoint(450, 380), wxSize(120, 40));
    scrolling->SetScrollRate(10, 10);
    scrolling->SetVirtualSize(300, 40);
    // It ends at 280, beyond the client width of 120 but within the virtual width of 300, so
    // scrolling reaches it and it must not be reported.
    new MyButton(scrolling, wxID_ANY, "SCROLLED TO", wxPoint(180, 5), wxSize(100, 25), 0, false, grey, light, light);
    frame->Show();
    // Sizes are final once the windows are on the screen, so the searches wait for that and for a
    // little more event handling.
    RunLoopUntil([&] { return frame->IsShownOnScreen() && list->IsShownOnScreen(); });
    RunLoopFor(100);

    const std::vector<std::string> clipped = ClippedTexts(frame);
    auto reported = [&](const std::string& start) {
        // Searching backwards from position 0 can match at the start alone, which makes this a
        // prefix test.
        return std::any_of(clipped.begin(), clipped.end(),
                           [&](const std::string& line) { return line.rfind(start, 0) == 0; });
    };
    for (const auto& c : cases) {
        wxString shown = wxString::FromUTF8(c.text);
        // The report writes a line break as a backslash and an n, which keeps each entry on one
        // line; the expected text has to match that.
        shown.Replace("\n", "\\n");
        const std::string start = std::string(c.kind) + " '" + shown.utf8_string() + "': needs ";
        EXPECT_EQ(reported(start), c.cut) << start << Lines(clipped);
    }
    EXPECT_TRUE(reported("wxListCtrl '[check box] 127.0.67.141:5961': needs ")) << Lines(clipped);
    EXPECT_FALSE(reported("wxListCtrl 'CAM 141'")) << Lines(clipped);
    EXPECT_FALSE(reported("wxStaticText 'hidden and cut'")) << Lines(clipped);
    // Nine cases of the table marked as cut, plus the list's address. The exact count also catches
    // a report on a control outside the table, such as the three buttons placed by hand.
    EXPECT_EQ(clipped.size(), 10u) << Lines(clipped);

    const std::vector<std::string> cut = CutOffWindows(frame);
    // The count is asserted because the first entry is read next; it also shows that the button
    // within its panel and the scrolled one are not named.
    ASSERT_EQ(cut.size(), 1u) << Lines(cut);
    EXPECT_NE(cut[0].find("'OFF THE EDGE' at 80,5 100x25: outside its parent's 120x40"), std::string::npos) << cut[0];

    // Rectangles, and the frame brought to a size.
    EXPECT_TRUE(WhollyInside(wxRect(10, 10, 20, 20), wxRect(0, 0, 30, 30)));
    // Touching edges count as inside: a rectangle lies wholly within one equal to it.
    EXPECT_TRUE(WhollyInside(wxRect(0, 0, 30, 30), wxRect(0, 0, 30, 30)));
    // 10 + 21 = 31, one pixel past the right edge at 30.
    EXPECT_FALSE(WhollyInside(wxRect(10, 10, 21, 20), wxRect(0, 0, 30, 30)));
    EXPECT_FALSE(WhollyInside(wxRect(-1, 0, 5, 5), wxRect(0, 0, 30, 30)));
    EXPECT_TRUE(WhollyInside(ScreenRect(list), ClientScreenRect(frame)));
    // The list starts at x 450, so a frame 420 wide leaves it outside, while the first size held
    // its right end at 850.
    ResizeFrameTo(frame, wxSize(420, 300));
    EXPECT_EQ(frame->GetSize(), wxSize(420, 300));
    EXPECT_FALSE(WhollyInside(ScreenRect(list), ClientScreenRect(frame))) << "the list runs off the frame";
    // Destroying the frame deletes its child controls too. A top-level window is deleted later,
    // from the event loop, which is why the loop runs once more before the test ends.
    frame->Destroy();
    RunLoopFor(50);
}

} // namespace
