// The main window at the screen sizes operators have, from the station's
// minimum of 1024 x 768 to 1920 x 1080: the running station under Xvfb with
// four simulated cameras and their video through the stand-in runtime, the
// station's VISCA engine on 127.0.77.100.
#include "AppHarness.h"
#include "FitChecks.h"
#include "KeypadPanel.h"
#include "MyButton.h"
#include "MyControlTabBase.h"
#include "MyGridPanel.h"
#include "MyListCtrl.h"
#include "MyProperties.h"
#include "MySimpleWindow.h"
#include "MyToolbar.h"
#include "PresetBank.h"
#include "SimHarness.h"

#include <wx/button.h>
#include <wx/simplebook.h>
#include <wx/splitter.h>

using namespace camsim_test;

// Discovery sees only the cameras these tests start.
static const bool kOwnNetwork = RequestOwnNetwork();

namespace {

constexpr const char* kStation = "127.0.77.100";
const std::vector<std::string> kCameras = {"127.0.77.1", "127.0.77.2", "127.0.77.3", "127.0.77.4"};
// A name longer than any list has room for at the smaller sizes.
constexpr const char* kLongName = "CAM 4 ON THE LONG BOOM ARM ABOVE THE AUDIENCE AT STAGE LEFT";

const wxSize kSizes[] = {{1024, 768}, {1366, 768}, {1600, 1000}, {1920, 1080}};

std::string Url(const std::string& address)
{
    return address + ":5961";
}

std::string Describe(const wxRect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

class Fit : public StationTest {
protected:
    Fit() : StationTest(kStation, true) {}

    std::unique_ptr<SimProcess> Cameras()
    {
        std::vector<std::string> args = {"--width", "320", "--height", "180", "--fps", "15"};
        for (size_t i = 0; i < kCameras.size(); i++) {
            const std::string name = i == 3 ? kLongName : "CAM " + std::to_string(i + 1);
            args.push_back("--ip");
            args.push_back(kCameras[i] + ",speed=40,name=" + name);
        }
        SimProcess::Options options;
        options.ndi = true;
        return std::make_unique<SimProcess>(args, (int)kCameras.size(), options);
    }

    // Ticks the camera at ADDRESS once discovery lists it and waits until it is read.
    bool Load(const std::string& address) { return TickWhenListed(Url(address)); }

    MyImagePanel* Tile(int i) { return Frame()->GetSimpleWindow()->GetImagePanels()[i]; }

    // Selects the camera of tile I, so that the panel shows its values.
    void Select(int i)
    {
        MyListCtrl* list = Frame()->GetCameraList();
        for (long r = 0; r < list->GetItemCount(); r++)
            if (list->GetItemText(r, MyListCtrl::COLUMN_ADDRESS) == Tile(i)->GetSource().m_strIPAddress)
                list->SetItemState(r, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        RunLoopFor(200);
    }

    // Checks what every size must hold in the grid view.
    void CheckGrid(const wxSize& size)
    {
        const wxRect window = Frame()->GetScreenRect();
        const wxRect video = Frame()->GetSimpleWindow()->GetGridPanel()->GetScreenRect();
        EXPECT_TRUE(WhollyInside(video, window)) << Describe(video) << " in " << Describe(window);
        for (int i = 0; i < 4; i++) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(Tile(i)->IsLoaded());
            const wxRect tile = Tile(i)->GetScreenRect();
            EXPECT_TRUE(WhollyInside(tile, video)) << Describe(tile) << " in " << Describe(video);
            // The picture fills its tile at 16:9, and the tiles share the room:
            // at least a third of the video area's width each.
            const video::Rect& picture = Tile(i)->GetPictureRect().rect;
            EXPECT_NEAR(picture.width * 9.0 / 16.0, picture.height, 1.5);
            EXPECT_GE(picture.width, tile.width - 2);
            EXPECT_GE(tile.width * 3, video.width);
        }
        // The panel beside the grid: its keypad and its page lie inside the window.
        MyProperties* panel = Properties();
        for (wxWindow* part : {static_cast<wxWindow*>(panel), panel->GetSimpleBook()->GetCurrentPage()}) {
            const wxRect r = part->GetScreenRect();
            EXPECT_TRUE(WhollyInside(r, window)) << part->GetName() << " " << Describe(r);
        }
        // The log pane keeps a few lines.
        if (Frame()->GetLogCtrl()->IsShownOnScreen()) {
            EXPECT_GE(Frame()->GetLogCtrl()->GetClientSize().y, 3 * Frame()->GetLogCtrl()->GetCharHeight());
        }
        EXPECT_EQ(ClippedTexts(Frame()), std::vector<std::string>()) << size.x << "x" << size.y;
        EXPECT_EQ(CutOffWindows(Frame()), std::vector<std::string>()) << size.x << "x" << size.y;
    }

    // Opens each page and scrolls it to its end: its last row comes into view,
    // and nothing on it is cut.
    void CheckPages()
    {
        MyProperties* panel = Properties();
        for (int page = 0; page < 4; page++) {
            SCOPED_TRACE(page);
            Press(panel->GetTabButton(page));
            RunLoopFor(100);
            auto* tab = static_cast<MyControlTabBase*>(panel->GetSimpleBook()->GetCurrentPage());
            ASSERT_NE(tab, nullptr);
            // The lowest control of the page.
            wxWindow* last = nullptr;
            for (wxWindow* child : tab->GetChildren())
                if (!last || child->GetPosition().y >= last->GetPosition().y)
                    last = child;
            ASSERT_NE(last, nullptr);
            int unitX = 0, unitY = 0;
            tab->GetScrollPixelsPerUnit(&unitX, &unitY);
            tab->Scroll(0, unitY > 0 ? tab->GetVirtualSize().y / unitY + 1 : 0);
            RunLoopFor(100);
            const wxRect shown = tab->GetScreenRect();
            const wxRect row = last->GetScreenRect();
            EXPECT_TRUE(WhollyInside(row, shown)) << Describe(row) << " in " << Describe(shown);
            EXPECT_EQ(ClippedTexts(tab), std::vector<std::string>());
            tab->Scroll(0, 0);
        }
        Press(panel->GetTabButton(0));
        RunLoopFor(100);
    }
};

TEST_F(Fit, FourTilesAndTheWholePanelAtEveryScreenSizeWithNothingCut)
{
    auto cameras = Cameras();
    ASSERT_TRUE(cameras->Ready());
    for (const std::string& address : kCameras)
        ASSERT_TRUE(Load(address)) << address;
    ASSERT_TRUE(WaitShown(Tile(3), 2));
    Select(0);

    for (const wxSize& size : kSizes) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        ResizeFrameTo(Frame(), size);
        RunLoopFor(300);
        CheckGrid(size);
        CheckPages();
    }
}

TEST_F(Fit, TheListFoldsAwayOnASmallScreenAndTheAddressButtonBringsItBack)
{
    auto cameras = Cameras();
    ASSERT_TRUE(cameras->Ready());
    for (const std::string& address : kCameras)
        ASSERT_TRUE(Load(address)) << address;
    wxSplitterWindow* body = Frame()->GetMainSplitter();
    MyListCtrl* list = Frame()->GetCameraList();
    long longRow = -1;
    for (long r = 0; r < list->GetItemCount(); r++)
        if (list->GetItemText(r, MyListCtrl::COLUMN_ADDRESS).utf8_string() == Url(kCameras[3]))
            longRow = r;
    ASSERT_GE(longRow, 0);

    // Wide: the list shows every name whole.
    ResizeFrameTo(Frame(), wxSize(1920, 1080));
    RunLoopFor(300);
    EXPECT_TRUE(body->IsSplit());
    EXPECT_EQ(list->GetItemText(longRow, MyListCtrl::COLUMN_NAME), kLongName);

    // Small: the list folds away and the grid keeps its room.
    ResizeFrameTo(Frame(), wxSize(1024, 768));
    RunLoopFor(300);
    EXPECT_FALSE(body->IsSplit());
    const int foldedGrid = Frame()->GetSimpleWindow()->GetGridPanel()->GetClientSize().x;

    // Address opens it for the moment: names are shortened in the middle,
    // the whole name in the list's tooltip, and the grid still shows four tiles.
    Press(Frame()->GetToolbar()->m_pAddress);
    RunLoopFor(300);
    EXPECT_TRUE(body->IsSplit());
    const wxString shown = list->GetItemText(longRow, MyListCtrl::COLUMN_NAME);
    const wxString whole = kLongName;
    EXPECT_LT(shown.length(), whole.length());
    EXPECT_TRUE(shown.Contains(wxString::FromUTF8("\u2026")) || shown.Contains("...")) << shown;
    EXPECT_EQ(shown.Left(2), whole.Left(2)) << shown;
    EXPECT_EQ(shown.Right(2), whole.Right(2)) << shown;
    EXPECT_EQ(list->GetFullText(longRow, MyListCtrl::COLUMN_NAME), kLongName);
    EXPECT_LT(Frame()->GetSimpleWindow()->GetGridPanel()->GetClientSize().x, foldedGrid);
    CheckGrid(wxSize(1024, 768));

    // Back to a wide screen: the operator's choice (shown) holds again.
    ResizeFrameTo(Frame(), wxSize(1920, 1080));
    RunLoopFor(300);
    EXPECT_TRUE(body->IsSplit());
    EXPECT_EQ(list->GetItemText(longRow, MyListCtrl::COLUMN_NAME), kLongName);
}

} // namespace
