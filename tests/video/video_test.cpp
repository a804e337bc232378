// Live pictures in the running station: tiles, grid, full view, snapshot and
// steering on the picture, against simulated cameras through the stand-in
// runtime. Addresses 127.0.90.10 to 127.0.90.99.
#include "VideoHarness.h"

#include "CNDIRcvThread.h"
#include "MyFullImagePanel.h"
#include "MyLayout2.h"
#include "MyListCtrl.h"
#include "MySimpleWindow.h"
#include "MySnapImagePanel.h"
#include "VISCAEngine.h"

#include <chrono>
#include <memory>
#include <optional>

using namespace camsim_test;
using Clock = std::chrono::steady_clock;

namespace {

double MsSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The picture on the screen against FRAME: blocks of the middle band (the
// captions are at the top and bottom) have the frame's colours, and
// everything outside the picture rectangle is black. Empty when it holds.
std::string Mismatch(const wxImage& screen, const video::Rect& r, const SentFrame& frame)
{
    // At 40 pixels or less a block would be at most 5 by 4 pixels, too small for a mean colour to
    // say much.
    if (r.width <= 40 || r.height <= 40)
        return "the picture rectangle is too small";
    int close = 0, blocks = 0;
    // Rows 3 to 6 of ten cover the height from 30 to 70 percent; with eight columns that makes 32
    // blocks.
    for (int by = 3; by < 7; by++) {
        for (int bx = 0; bx < 8; bx++) {
            // Multiplying before dividing keeps rounding from adding up. With a width of 317,
            // block 7 starts at 277 and is 39 wide, so it ends at 316, still inside the picture.
            const int x = r.x + r.width * bx / 8, y = r.y + r.height * by / 10;
            const int w = r.width / 8, h = r.height / 10;
            const Mean shown = MeanOf(screen, x, y, w, h);
            // The frame is addressed in fractions of its size, so a full-size frame can be
            // compared with a picture scaled to any tile.
            const Mean sent = MeanOfFrame(frame, bx / 8.0, by / 10.0, (bx + 1) / 8.0, (by + 1) / 10.0);
            blocks++;
            close += Distance(shown, sent) < 12;
        }
    }
    // Integer division makes the limit 28 of 32 blocks, so up to four may differ, for instance
    // where something moved between the capture and the grab.
    if (close < blocks * 9 / 10)
        return std::to_string(close) + " of " + std::to_string(blocks) + " blocks match the camera's picture";
    const int W = screen.GetWidth(), H = screen.GetHeight();
    long lit = 0, outside = 0;
    // Every third pixel in both directions is enough to find a lit bar and keeps the scan to about
    // a ninth of the screen.
    for (int y = 0; y < H; y += 3) {
        for (int x = 0; x < W; x += 3) {
            // The rectangle is widened by one pixel on each side, so a soft or rounded edge does
            // not count as light in the bars.
            if (x >= r.x - 1 && x <= r.x + r.width && y >= r.y - 1 && y <= r.y + r.height)
                continue;
            outside++;
            // The sum is compared with zero first, so each pixel that is not pure black adds
            // exactly one.
            lit += screen.GetRed(x, y) + screen.GetGreen(x, y) + screen.GetBlue(x, y) > 0;
        }
    }
    // Without this a picture that fills the window would pass the bar check with nothing tested.
    // Callers therefore need a picture whose shape differs from the window's.
    if (outside < 100)
        return "the picture leaves no bars";
    if (lit > 0)
        return std::to_string(lit) + " lit pixels in the bars";
    return "";
}

} // namespace

// Other test programs share the X server and their windows may cover ours
// for a moment: the window is raised and grabbed again before it counts as
// showing something else.
void VideoTest::ExpectShows(wxWindow* window, const video::Rect& r, const SentFrame& frame)
{
    std::string why;
    // The waits grow from 0 to 700 ms, 2.8 seconds in all, and also let the loop repaint the
    // raised window. FRAME stays the same over all attempts, so only a scene that changes little
    // in that time can match late.
    for (int attempt = 0; attempt < 8; attempt++) {
        Frame()->Raise();
        RunLoopFor(attempt * 100);
        const wxImage screen = Grab(window);
        why = Mismatch(screen, r, frame);
        if (why.empty())
            return;
        // Each failed attempt overwrites the same file, so after a failure it holds the last
        // screen that did not match.
        if (const char* path = getenv("TAVLIN_VIDEO_TEST_GRAB"))
            screen.SaveFile(path, wxBITMAP_TYPE_PNG);
    }
    // Reached only when all eight attempts failed; it reports the last reason and, unlike a fatal
    // assertion, lets the calling test go on.
    ADD_FAILURE() << why;
}

// A very wide picture in a tile: bars above and below.
TEST_F(VideoTest, TickedCameraAppearsLetterboxedInItsTile)
{
    VideoCameras cameras({"127.0.90.11"}, 640, 200);
    ASSERT_TRUE(cameras.Ready());
    StartWithRuntime();
    ASSERT_TRUE(Tick(VideoCameras::Url("127.0.90.11")));
    MyImagePanel* tile = Tile(0);
    EXPECT_EQ(tile->GetSource().m_strIPAddress, "127.0.90.11:5961");
    ASSERT_TRUE(WaitShown(tile, 10)) << Log();

    const video::VideoCounters c = tile->GetPictures().Counters();
    EXPECT_EQ(c.width, 320) << "the lowest bandwidth brings the half-size stream";
    EXPECT_EQ(c.height, 100);
    const wxSize size = tile->GetClientSize();
    // The fit is worked out from the half-size stream; 320 by 100 has the same shape as the
    // camera's 640 by 200, so the bars are the same for both.
    const video::Rect expected = video::FitPicture(size.x, size.y, 320, 100).rect;
    EXPECT_EQ(tile->GetPictureRect().rect, expected);
    const video::Picture* p = tile->GetPictures().Current();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->width, expected.width) << "made at the size it is drawn";
    EXPECT_EQ(p->height, expected.height);

    SentFrame frame;
    // The capture reads the source apart from the tile. Waiting for more pictures afterwards lets
    // the tile catch up with the captured frame before the screen is compared.
    ASSERT_TRUE(CaptureFrame(App().GetNDILib(), "127.0.90.11:5961", frame));
    ASSERT_TRUE(WaitShown(tile, 2));
    ExpectShows(tile, expected, frame);
}

namespace {

// What the process writes to standard output while it lives.
class StdoutCapture {
public:
    // Redirects file descriptor 1 rather than the stdout stream object, so output written through
    // any layer of the process ends up in the temporary file.
    StdoutCapture()
    {
        // An array and not a literal, because mkstemp writes the final name over the X's.
        char path[] = "/tmp/tavlin-video-stdout-XXXXXX";
        const int fd = mkstemp(path);
        m_path = path;
        // Text still buffered from before belongs to the old output; without this flush it would
        // land in the file.
        fflush(stdout);
        // The copy is the only way back to the original output, which dup2 is about to replace on
        // descriptor 1.
        m_saved = dup(1);
        dup2(fd, 1);
        // Descriptor 1 now refers to the same open file, so this one is no longer needed.
        close(fd);
    }
    ~StdoutCapture()
    {
        // Must come before descriptor 1 is restored: Text() flushes the buffer, and what is still
        // in it has to go to the file to be part of the text.
        const std::string text = Text();
        dup2(m_saved, 1);
        close(m_saved);
        unlink(m_path.c_str());
        fputs(text.c_str(), stdout); // keep it, and the test's own messages, visible
    }
    // Can be called at any time and more than once. It opens the file anew by name, so reading
    // does not move the position at which the process goes on writing.
    std::string Text() const
    {
        fflush(stdout);
        FILE* f = fopen(m_path.c_str(), "r");
        std::string text;
        char buf[4096];
        size_t n;
        // A file that cannot be opened skips the loop and gives an empty text.
        while (f && (n = fread(buf, 1, sizeof buf, f)) > 0)
            text.append(buf, n);
        if (f)
            fclose(f);
        return text;
    }

private:
    std::string m_path;
    int m_saved = -1;
};

// Returns the lines that contain NEEDLE, in order and without their line ends. A last line without
// a newline counts too: in "a\nb" the second search finds none, the end becomes 3, and "b" is
// still looked at.
std::vector<std::string> LinesWith(const std::string& text, const std::string& needle)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        if (line.find(needle) != std::string::npos)
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

} // namespace

// Follows four cameras from ticking to unticking: place in the grid, selection, information rows,
// statistics on standard output, and the gap that one of them leaves.
TEST_F(VideoTest, FourCamerasFillTheGridInTickingOrderAndReportTheirVideo)
{
    const std::vector<std::string> addresses = {"127.0.90.21", "127.0.90.22", "127.0.90.23", "127.0.90.24"};
    VideoCameras cameras(addresses, 320, 180, 25);
    ASSERT_TRUE(cameras.Ready());
    // The variable and the capture are both in place before the station starts, so neither the
    // setting nor the first lines can be missed.
    ScopedEnv stats("TAVLIN_VIDEO_STATS", "1");
    StdoutCapture out;
    StartWithRuntime();
    // Deliberately not the order of the addresses, so a grid sorted by address would fail.
    const std::vector<std::string> order = {"127.0.90.23", "127.0.90.21", "127.0.90.24", "127.0.90.22"};
    for (const std::string& a : order)
        ASSERT_TRUE(Tick(VideoCameras::Url(a)));
    EXPECT_EQ(Frame()->GetSimpleWindow()->GetLoadedCameraSourceCount(), 4);
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(order[i]);
        EXPECT_EQ(Tile(i)->GetSource().m_strIPAddress.utf8_string(), VideoCameras::Url(order[i]));
        ASSERT_TRUE(WaitShown(Tile(i), 20));
        EXPECT_EQ(Tile(i)->GetPictures().Counters().width, 160);
    }

    // A click off the pad selects the camera: its tile, and only its tile, is marked.
    Mouse(Tile(1), wxEVT_LEFT_DOWN, 3, 3, true);
    Mouse(Tile(1), wxEVT_LEFT_UP, 3, 3, false);
    ASSERT_TRUE(RunLoopUntil([&] {
        // There may be no selection yet while the loop runs, so the pointer is tested before it is
        // used.
        MyCameraSource* selected = Frame()->GetSelectedSource();
        return selected && selected->m_strIPAddress.utf8_string() == VideoCameras::Url(order[1]) && Tile(1)->IsActive();
    }));
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(Tile(i)->IsActive(), i == 1) << i;

    // The source information of a loaded camera gains its video rows.
    const long row = WaitListed(VideoCameras::Url(order[2]));
    Frame()->GetCameraList()->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    MyListCtrl* info = Frame()->GetSourceInfoList();
    // After the seven rows of the record, the VISCA state and the protocol.
    ASSERT_TRUE(RunLoopUntil([&] { return info->GetItemCount() == 14; }, 3000));
    EXPECT_EQ(info->GetItemText(7, 0), "VISCA");
    EXPECT_EQ(info->GetItemText(8, 0), "Protocol");
    EXPECT_EQ(info->GetItemText(8, 1), "VISCA over IP, UDP 52381");
    // The rate reads 0.0 until a first measurement is there; waiting for it keeps the rate checks
    // below from reading the starting value.
    ASSERT_TRUE(RunLoopUntil([&] { return info->GetItemText(11, 1) != "0.0"; }, 3000));
    EXPECT_EQ(info->GetItemText(9, 0), "Video size");
    EXPECT_EQ(info->GetItemText(9, 1), "160 x 90");
    EXPECT_EQ(info->GetItemText(10, 1), "25.00");
    EXPECT_EQ(info->GetItemText(2, 1), "160");
    const double received = atof(info->GetItemText(11, 1).utf8_string().c_str());
    const double shown = atof(info->GetItemText(12, 1).utf8_string().c_str());
    // Accepts 17 to 33 pictures a second, which leaves room for a busy machine. The shown rate is
    // held against the received one, so a slow camera alone does not fail it.
    EXPECT_NEAR(received, 25, 8);
    EXPECT_NEAR(shown, received, 8);

    // One line a second per tile on standard output.
    RunLoopFor(2100);
    const std::string text = out.Text();
    for (int i = 0; i < 4; i++) {
        // Tiles are numbered from 1 in the output but from 0 here. The prefix ends right after
        // "received=", where sscanf goes on reading the numbers.
        const std::string prefix =
            "video tile=" + std::to_string(i + 1) + " source=" + VideoCameras::Url(order[i]) + " received=";
        const std::vector<std::string> lines = LinesWith(text, prefix);
        ASSERT_GE(lines.size(), 2u) << text;
        int r = 0, s = 0, d = 0, w = 0, h = 0;
        const std::string& last = lines.back();
        ASSERT_EQ(sscanf(last.c_str() + prefix.size(), "%d shown=%d dropped=%d size=%dx%d", &r, &s, &d, &w, &h), 5)
            << last;
        EXPECT_NEAR(r, 25, 8) << last;
        EXPECT_NEAR(s, r, 8) << last;
        EXPECT_EQ(w, 160);
        EXPECT_EQ(h, 90);
    }

    // Unticking the third camera empties its tile; the others keep their places.
    Check(WaitListed(VideoCameras::Url(order[2])), false);
    // Tile 3 keeps its index although tile 2 is now empty: the grid does not close up.
    EXPECT_FALSE(Tile(2)->IsLoaded());
    EXPECT_EQ(Tile(3)->GetSource().m_strIPAddress.utf8_string(), VideoCameras::Url(order[3]));
    // Nine rows are the seven of the record plus VISCA and Protocol; the five video rows that made
    // it 14 are gone.
    EXPECT_TRUE(RunLoopUntil([&] { return info->GetItemCount() == 9; }, 3000)) << "its video rows go";
}

// The camera is restarted with another picture size, as a camera does when
// its output format is changed.
TEST_F(VideoTest, CameraThatChangesItsSizeKeepsPlaying)
{
    // Held by pointer so that the simulator can be replaced while the station keeps running.
    auto cameras = std::make_unique<VideoCameras>(std::vector<std::string>{"127.0.90.31"}, 640, 240);
    ASSERT_TRUE(cameras->Ready());
    StartWithRuntime();
    ASSERT_TRUE(Tick(VideoCameras::Url("127.0.90.31")));
    MyImagePanel* tile = Tile(0);
    ASSERT_TRUE(WaitShown(tile, 5));
    EXPECT_EQ(tile->GetPictures().Counters().width, 320);

    // Needed before the next line: the assignment builds the new simulator before it destroys the
    // old one, and both would otherwise hold the same address at once.
    cameras->Stop();
    cameras = std::make_unique<VideoCameras>(std::vector<std::string>{"127.0.90.31"}, 400, 400);
    ASSERT_TRUE(cameras->Ready());
    // The station receives the half-size stream, so 400 arrives as 200. The old width was 320, so
    // pictures from before the restart cannot satisfy this.
    ASSERT_TRUE(RunLoopUntil([&] { return tile->GetPictures().Counters().width == 200; }, 10000));
    ASSERT_TRUE(WaitShown(tile, 15)) << "the picture keeps moving";
    EXPECT_EQ(tile->GetSource().m_nVideoWidth, 200);
    EXPECT_EQ(tile->GetSource().m_nVideoHeight, 200);
    const wxSize size = tile->GetClientSize();
    const video::Rect expected = video::FitPicture(size.x, size.y, 200, 200).rect;
    EXPECT_EQ(tile->GetPictureRect().rect, expected);
    EXPECT_EQ(tile->GetPictures().Current()->width, expected.width);
    SentFrame frame;
    ASSERT_TRUE(CaptureFrame(App().GetNDILib(), "127.0.90.31:5961", frame));
    // The capture brings the full 400 pixels while the tile gets 200; the comparison works in
    // fractions, so both sizes fit it.
    EXPECT_EQ(frame.width, 400);
    ASSERT_TRUE(WaitShown(tile, 2));
    ExpectShows(tile, expected, frame);
}

// Unticks one camera whose thread is receiving and one whose thread is still looking for its
// source, since a thread may be waiting in a different place in each state.
TEST_F(VideoTest, UntickingStopsTheReceiveThreadPromptly)
{
    VideoCameras cameras({"127.0.90.41"}, 320, 180);
    ASSERT_TRUE(cameras.Ready());
    StartWithRuntime();
    // A camera whose video is gone: its thread keeps searching.
    MyCameraSource gone;
    gone.m_strName = "GONE";
    gone.m_strIPAddress = "127.0.90.49:5961";
    gone.m_strURL = gone.m_strIPAddress;
    // The returned number less one is the row of the new item. It is ticked first and so takes
    // tile 0.
    const int count = Frame()->AddSourceItem(&gone, -1);
    ASSERT_GT(count, 0);
    Check(count - 1, true);
    ASSERT_TRUE(Tick(VideoCameras::Url("127.0.90.41")));
    MyImagePanel* searching = Tile(0);
    MyImagePanel* receiving = Tile(1);
    ASSERT_TRUE(WaitShown(receiving, 5));
    // The thread has to exist without receiving, otherwise the searching case below would test
    // nothing.
    ASSERT_NE(searching->GetReceiveThread(), nullptr);
    EXPECT_FALSE(searching->GetPictures().IsReceiving());
    RunLoopFor(300);

    struct Case {
        const char* what;
        MyImagePanel* tile;
        std::string url;
    };
    for (const Case& c :
         {Case{"receiving", receiving, "127.0.90.41:5961"}, Case{"searching", searching, "127.0.90.49:5961"}}) {
        SCOPED_TRACE(c.what);
        // The clock starts before the row is looked up, so the 1500 ms cover finding the row,
        // unticking it and the end of the thread.
        const auto t0 = Clock::now();
        Check(WaitListed(c.url), false);
        EXPECT_LT(MsSince(t0), 1500);
        EXPECT_EQ(c.tile->GetReceiveThread(), nullptr);
        EXPECT_FALSE(c.tile->IsLoaded());
        EXPECT_FALSE(c.tile->GetPictures().IsReceiving());
    }
    EXPECT_EQ(Frame()->GetSimpleWindow()->GetLoadedCameraSourceCount(), 0);
}

namespace {

// Pan, tilt of HOST now and after a while, to tell moving from resting.
bool Moves(RecordingSender& visca, const std::string& host, int waitMs, int& pan, int& tilt)
{
    int p0, t0;
    // No answer also gives false, just like a camera at rest. After two answers PAN and TILT hold
    // the later position, which callers compare with one they read earlier.
    if (!visca.PanTilt(host, p0, t0))
        return false;
    RunLoopFor(waitMs);
    if (!visca.PanTilt(host, pan, tilt))
        return false;
    return pan != p0 || tilt != t0;
}

} // namespace

// The drag goes through the receiver while the position is asked of the camera through m_visca, so
// the test sees what the camera did and not just what was sent.
TEST_F(VideoTest, DraggingThePadSteersAnNdiCameraThroughItsReceiver)
{
    VideoCameras cameras({"127.0.90.51"}, 320, 180);
    ASSERT_TRUE(cameras.Ready());
    StartWithRuntime();
    ASSERT_TRUE(Tick(VideoCameras::Url("127.0.90.51")));
    MyImagePanel* tile = Tile(0);
    ASSERT_TRUE(WaitShown(tile, 3));
    // The drag points are worked out from the pad's geometry, so it has to be laid out first.
    ASSERT_TRUE(RunLoopUntil([&] { return tile->GetPad().Geometry().R > 0; }, 3000));
    int pan0, tilt0, pan, tilt;
    ASSERT_TRUE(m_visca.PanTilt("127.0.90.51", pan0, tilt0));

    const video::OverlayGeometry& g = tile->GetPad().Geometry();
    Mouse(tile, wxEVT_MOTION, g.cx, g.cy, false);
    EXPECT_TRUE(tile->GetPad().PadHovered());
    Mouse(tile, wxEVT_LEFT_DOWN, g.cx, g.cy, true);
    // Window y grows downwards, so subtracting drags upwards; the tilt check below depends on it.
    // The intermediate point makes it a drag in steps rather than one jump.
    Mouse(tile, wxEVT_MOTION, g.cx + g.R / 2, g.cy - g.R / 2, true);
    Mouse(tile, wxEVT_MOTION, g.cx + g.R, g.cy - g.R, true);
    EXPECT_TRUE(Moves(m_visca, "127.0.90.51", 400, pan, tilt)) << "the camera moves while the knob is held";
    EXPECT_NE(pan, pan0);
    EXPECT_GT(tilt, tilt0) << "up";

    Mouse(tile, wxEVT_LEFT_UP, g.cx + g.R, g.cy - g.R, false);
    // Gives the stop time to reach the camera before the first of the two positions is read.
    RunLoopFor(100);
    EXPECT_FALSE(Moves(m_visca, "127.0.90.51", 300, pan, tilt)) << "released: the camera stops";
    // The position questions asked through m_visca must not appear in this list, so anything in it
    // would be a steering command.
    EXPECT_TRUE(m_visca.Sent().empty()) << "an NDI camera is steered through its receiver, not VISCA";

    // Leaving the tile while dragging stops it as a release does.
    Mouse(tile, wxEVT_MOTION, g.cx, g.cy, false);
    Mouse(tile, wxEVT_LEFT_DOWN, g.cx, g.cy, true);
    Mouse(tile, wxEVT_MOTION, g.cx - g.R, g.cy, true);
    EXPECT_TRUE(Moves(m_visca, "127.0.90.51", 300, pan, tilt));
    // The button is still reported as down and no release is sent, so only the leave event can end
    // the drive.
    Mouse(tile, wxEVT_LEAVE_WINDOW, -5, g.cy, true);
    RunLoopFor(100);
    EXPECT_FALSE(Moves(m_visca, "127.0.90.51", 300, pan, tilt));
}

// The counterpart for a camera without video: there is no receiver to steer through, so the
// commands have to show up on the serial line.
TEST_F(VideoTest, DraggingThePadSteersASerialCameraWithVisca)
{
    camsim_test::SimProcess sim({"--serial", "1"}, 1);
    ASSERT_TRUE(sim.Ready());
    const std::string& ready = sim.Lines()[0]; // camera serial=/dev/pts/N address=81
    const size_t at = ready.find("serial=");
    // With "camera serial=/dev/pts/7 address=81" the search gives 7, the path starts at 14 and the
    // space is at 24, so ten characters are taken and the address becomes "/dev/pts/7:81".
    const std::string address = ready.substr(at + 7, ready.find(' ', at) - at - 7) + ":81";
    StartWithRuntime();
    // The tiles steer through the control panel and the station's engine,
    // which owns the serial line once the camera is checked.
    Frame()->SetSession(App().GetSession());
    MyCameraSource record;
    record.m_nConnectionType = CONNECTION_SERIAL;
    record.m_strName = wxString::FromUTF8(address);
    record.m_strIPAddress = record.m_strName;
    record.m_strURL = record.m_strName;
    const int count = Frame()->AddSourceItem(&record, -1);
    ASSERT_GT(count, 0);
    Check(count - 1, true);
    MyImagePanel* tile = Tile(0);
    ASSERT_TRUE(tile->IsLoaded());
    EXPECT_EQ(tile->GetReceiveThread(), nullptr);
    const video::OverlayGeometry& g = tile->GetPad().Geometry();
    ASSERT_GT(g.R, 0) << "a camera without video has its control at once";

    // The camera's position, asked through the same engine.
    auto panTilt = [&](int& pan, int& tilt) {
        // Shared with the callback because the wait below may give up after 3 seconds; a late
        // answer then still has somewhere to go after this function has returned.
        auto answer = std::make_shared<std::optional<VISCAResult>>();
        // CallAfter hands the result to the main loop, so the value is written on the same thread
        // that polls it, whichever thread the engine calls back on.
        App().GetVISCAEngine()->Submit(
            address, true, VISCARequest{INQ_PT_POSITION, {}},
            [answer](const VISCAResult& r) { wxTheApp->CallAfter([answer, r] { *answer = r; }); });
        RunLoopUntil([&] { return answer->has_value(); }, 3000);
        return answer->has_value() && PanTilt((*answer)->reply, pan, tilt);
    };
    int pan0, tilt0, pan1, tilt1, pan2, tilt2;
    ASSERT_TRUE(panTilt(pan0, tilt0));
    // Counted in the characters of the log's wxString, as Mid() needs it later; the conversion to
    // UTF-8 comes only after the cut.
    const size_t logStart = Frame()->GetLogCtrl()->GetValue().length();
    Mouse(tile, wxEVT_MOTION, g.cx, g.cy, false);
    Mouse(tile, wxEVT_LEFT_DOWN, g.cx, g.cy, true);
    Mouse(tile, wxEVT_MOTION, g.cx + g.R, g.cy, true);
    RunLoopFor(400);
    ASSERT_TRUE(panTilt(pan1, tilt1));
    EXPECT_NE(pan1, pan0) << "the camera pans while the knob is held";
    Mouse(tile, wxEVT_LEFT_UP, g.cx + g.R, g.cy, false);
    RunLoopFor(200);
    // Reads the resting position anew, since the camera may have travelled on between the last
    // reading and the release. Two equal readings 300 ms apart then show that it stands still.
    ASSERT_TRUE(panTilt(pan1, tilt1));
    RunLoopFor(300);
    ASSERT_TRUE(panTilt(pan2, tilt2));
    EXPECT_EQ(pan2, pan1) << "released: the camera stops";
    // The drive and the stop went out on the line, the stop last.
    const std::string sent = Frame()->GetLogCtrl()->GetValue().Mid(logStart).utf8_string();
    const size_t drive = sent.find("TX: 81 01 06 01 ");
    // Finds the start of the last pan/tilt drive. Position inquiries begin with 81 09, so those
    // made above do not match. In VISCA a drive that ends in 03 03 ff is the stop.
    const size_t stop = sent.rfind("TX: 81 01 06 01 ");
    ASSERT_NE(drive, std::string::npos) << sent;
    EXPECT_NE(sent.find("03 03 ff", stop), std::string::npos) << "the last pan/tilt message is the stop:\n" << sent;

    // Double-clicking a serial camera asks for no full view.
    Mouse(tile, wxEVT_LEFT_DCLICK, g.cx, g.cy, false);
    // The view would change through the event loop, so it needs time to run before an unchanged
    // view means anything.
    RunLoopFor(100);
    EXPECT_EQ(Frame()->GetViewMode(), MyLayout2::VIEW_SIMPLE);
}

// Unlike a drag on the pad, the keys send VISCA even for an NDI camera, which is why the exact
// list of commands can be checked at the end.
TEST_F(VideoTest, ArrowKeysDriveTheCameraUntilReleased)
{
    VideoCameras cameras({"127.0.90.61"}, 320, 180);
    ASSERT_TRUE(cameras.Ready());
    StartWithRuntime();
    ASSERT_TRUE(Tick(VideoCameras::Url("127.0.90.61")));
    MyImagePanel* tile = Tile(0);
    ASSERT_TRUE(WaitShown(tile, 3));
    int pan, tilt0, tilt;
    ASSERT_TRUE(m_visca.PanTilt("127.0.90.61", pan, tilt0));

    Key(tile, wxEVT_CHAR_HOOK, WXK_UP);
    Key(tile, wxEVT_CHAR_HOOK, WXK_UP); // held: repeats send nothing
    EXPECT_TRUE(Moves(m_visca, "127.0.90.61", 300, pan, tilt));
    EXPECT_GT(tilt, tilt0);
    Key(tile, wxEVT_KEY_UP, WXK_UP);
    RunLoopFor(100);
    EXPECT_FALSE(Moves(m_visca, "127.0.90.61", 300, pan, tilt));

    // With the last argument set, the same key zooms instead of tilting.
    Key(tile, wxEVT_CHAR_HOOK, WXK_UP, true);
    Key(tile, wxEVT_KEY_UP, WXK_UP, true);
    // One drive for the two presses above shows that the repeat was swallowed; each movement is
    // closed by its own stop.
    const std::vector<std::string> expected = {"COM_PAN_TILT_DRIVE_UP", "COM_PAN_TILT_DRIVE_STOP", "COM_ZOOM_TELE",
                                               "COM_ZOOM_STOP"};
    EXPECT_EQ(m_visca.Sent(), expected);
}

// The full view has no pictures of its own: it draws those of its tile, so the waits below watch
// the tile in both views.
TEST_F(VideoTest, DoubleClickEntersAndLeavesTheFullView)
{
    VideoCameras cameras({"127.0.90.71", "127.0.90.72"}, 640, 360);
    ASSERT_TRUE(cameras.Ready());
    StartWithRuntime();
    ASSERT_TRUE(Tick(VideoCameras::Url("127.0.90.71")));
    ASSERT_TRUE(Tick(VideoCameras::Url("127.0.90.72")));
    MyImagePanel* tile = Tile(1);
    ASSERT_TRUE(WaitShown(tile, 3));
    // Remembered to tell later that pictures are made larger for the full view and go back to this
    // width afterwards.
    const int tileWidth = tile->GetPictures().Current()->width;

    Mouse(tile, wxEVT_LEFT_DCLICK, 10, 10, false);
    ASSERT_TRUE(RunLoopUntil([&] { return Frame()->GetViewMode() == MyLayout2::VIEW_FULL; }));
    MySimpleWindow* simple = Frame()->GetSimpleWindow();
    EXPECT_TRUE(simple->IsFullViewShown());
    MyFullImagePanel* full = simple->GetFullImagePanel();
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->GetTile(), tile);
    EXPECT_EQ(Frame()->GetSelectedSource()->m_strIPAddress, "127.0.90.72:5961");
    ASSERT_TRUE(WaitShown(tile, 5)) << "the full view shows the camera's pictures";
    const wxSize size = full->GetClientSize();
    const video::Rect expected = video::FitPicture(size.x, size.y, 320, 180).rect;
    EXPECT_EQ(full->GetPictureRect().rect, expected);
    // Right after the switch the current picture may still be one made for the tile, so the screen
    // is compared only once the width fits.
    ASSERT_TRUE(RunLoopUntil([&] { return tile->GetPictures().Current()->width == expected.width; }));
    EXPECT_GT(expected.width, tileWidth) << "pictures are made at the full view's size";
    SentFrame frame;
    ASSERT_TRUE(CaptureFrame(App().GetNDILib(), "127.0.90.72:5961", frame));
    ExpectShows(full, expected, frame);

    Mouse(full, wxEVT_LEFT_DCLICK, 10, 10, false);
    ASSERT_TRUE(RunLoopUntil([&] { return Frame()->GetViewMode() == MyLayout2::VIEW_SIMPLE; }));
    EXPECT_FALSE(simple->IsFullViewShown());
    ASSERT_TRUE(WaitShown(tile, 5)) << "the tile goes on with the live picture";
    ASSERT_TRUE(RunLoopUntil([&] { return tile->GetPictures().Current()->width == tileWidth; }));
}

// Two cameras are shown so that a snapshot of the wrong tile can be told from the right one, not
// just from an empty picture.
TEST_F(VideoTest, SnapshotShowsAStillOfTheRightCamera)
{
    VideoCameras cameras({"127.0.90.81", "127.0.90.82"}, 320, 180);
    ASSERT_TRUE(cameras.Ready());
    // The second camera looks elsewhere.
    UdpPeer peer("127.0.90.2");
    peer.Do("127.0.90.82", Hex("81 01 06 02 18 14 00 09 09 00 00 03 00 00 FF"));
    // Lets the camera finish its move, so that its picture is clearly different and steady when
    // the two are compared.
    RunLoopFor(1500);
    StartWithRuntime();
    ASSERT_TRUE(Tick(VideoCameras::Url("127.0.90.81")));
    ASSERT_TRUE(Tick(VideoCameras::Url("127.0.90.82")));
    MyImagePanel* a = Tile(0);
    MyImagePanel* b = Tile(1);
    ASSERT_TRUE(WaitShown(a, 3));
    ASSERT_TRUE(WaitShown(b, 3));

    auto* snap =
        new MySnapImagePanel(Frame(), wxID_ANY, "Snap", wxDefaultPosition, wxDefaultSize, wxSTAY_ON_TOP, "groupBox");
    // Snap() acts as a switch, as the end of the test shows, so the panel has to start hidden for
    // the first call to show it.
    snap->Hide();
    snap->Snap(a);
    EXPECT_TRUE(snap->IsShown());
    EXPECT_EQ(snap->m_nPosX, a->GetScreenPosition().x + 40);
    EXPECT_EQ(snap->m_nPosY, a->GetScreenPosition().y + 40);
    const wxImage still = snap->GetPicture().ConvertToImage();
    ASSERT_TRUE(still.IsOk());
    // The tile keeps playing, so this may be a later picture than the still; hence a small
    // distance is allowed below instead of asking for equal pixels.
    const wxImage liveA = a->GetSnapshot().ConvertToImage();
    const wxImage liveB = b->GetSnapshot().ConvertToImage();
    ASSERT_EQ(still.GetSize(), liveA.GetSize());
    auto middle = [](const wxImage& image) {
        // Only the middle is averaged, which leaves out the captions at the top and bottom. For
        // 320 by 180 that is x from 80 to 240 and y from 60 to 120.
        return MeanOf(image, image.GetWidth() / 4, image.GetHeight() / 3, image.GetWidth() / 2, image.GetHeight() / 3);
    };
    EXPECT_LT(Distance(middle(still), middle(liveA)), 3) << "camera A's picture";
    EXPECT_GT(Distance(middle(still), middle(liveB)), 10) << "not camera B's";

    // A still: the tile moves on, the snapshot does not.
    const uint64_t number = a->GetPictures().Current()->number;
    ASSERT_TRUE(WaitShown(a, 5));
    EXPECT_GT(a->GetPictures().Current()->number, number);
    const wxImage later = snap->GetPicture().ConvertToImage();
    // Three bytes for each pixel; the cast makes the whole product a size_t. Byte equality is
    // right here because both images come from the same stored still.
    EXPECT_EQ(memcmp(later.GetData(), still.GetData(), (size_t)still.GetWidth() * still.GetHeight() * 3), 0);

    snap->Snap(a);
    EXPECT_FALSE(snap->IsShown()) << "a second SNAP hides it";
    // A wxWidgets window is removed with Destroy() rather than delete, so that events still
    // pending for it are dealt with first.
    snap->Destroy();
}
