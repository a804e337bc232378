// The running station on the vendor's NDI runtime: it loads the runtime,
// discovers simulated cameras that publish through it (each on a host of its
// own, 10.62.0.0/16), shows their pictures, keeps playing when a camera
// changes its size, and steers a camera through the runtime's PTZ requests
// when its source takes them, with VISCA when it does not.
#include "CameraHosts.h"
#include "VideoHarness.h"

#include "CNDIRcvThread.h"
#include "MyApp.h"
#include "MyLayout2.h"
#include "MySimpleWindow.h"

using namespace camsim_test;

namespace {

constexpr int kNetwork = 62;

class VendorVideoTest : public VideoTest {
protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        if (IsSkipped())
            return;
        if (VendorRuntimeDir().empty())
            GTEST_SKIP() << "the vendor's NDI runtime is not there (scripts/setup.sh fetches it)";
        if (geteuid() != 0)
            GTEST_SKIP() << "cameras on hosts of their own need root";
    }
    // The cameras, then the station, on the vendor's runtime.
    bool Start(int count, int width, int height, bool ptz = true)
    {
        VendorCameras::Options options;
        options.network = kNetwork;
        options.count = count;
        options.width = width;
        options.height = height;
        options.ptz = ptz;
        if (!UseVendorRuntime(kNetwork)) {
            ADD_FAILURE() << "cannot point the cameras and the station at the runtime";
            return false;
        }
        m_cameras = std::make_unique<VendorCameras>(options);
        if (!m_cameras->Ok()) {
            ADD_FAILURE() << m_cameras->Why();
            return false;
        }
        StartApp();
        Frame()->GetSimpleWindow()->SetVISCASender(m_visca.Sender());
        // The VISCA the tiles send leaves from this side of the cameras' links.
        m_visca.BindTo("0.0.0.0");
        return true;
    }
    // Pan and tilt of camera I, asked from this side of its link.
    bool PanTilt(int i, int& pan, int& tilt)
    {
        const std::string camera = m_cameras->Address(i);
        UdpPeer peer((camera.substr(0, camera.rfind('.')) + ".1").c_str());
        return peer.Bound() && camsim_test::PanTilt(peer.Ask(camera.c_str(), Hex("81 09 06 12 FF")), pan, tilt);
    }
    bool Moves(int i, int waitMs)
    {
        int p0, t0, p1, t1;
        if (!PanTilt(i, p0, t0))
            return false;
        RunLoopFor(waitMs);
        return PanTilt(i, p1, t1) && (p1 != p0 || t1 != t0);
    }
    // Drags the pad of TILE from its centre up and right, holds it, releases
    // it: whether camera I moved while the knob was held, and whether it came
    // to rest after the release (within a few seconds, on a busy machine).
    void DragPad(MyImagePanel* tile, int i, bool& movedWhileHeld, bool& stoppedAfterRelease)
    {
        const video::OverlayGeometry& g = tile->GetPad().Geometry();
        Mouse(tile, wxEVT_MOTION, g.cx, g.cy, false);
        Mouse(tile, wxEVT_LEFT_DOWN, g.cx, g.cy, true);
        Mouse(tile, wxEVT_MOTION, g.cx + g.R / 2, g.cy - g.R / 2, true);
        Mouse(tile, wxEVT_MOTION, g.cx + g.R, g.cy - g.R, true);
        movedWhileHeld = Moves(i, 400);
        Mouse(tile, wxEVT_LEFT_UP, g.cx + g.R, g.cy - g.R, false);
        stoppedAfterRelease = false;
        for (int tries = 0; tries < 15 && !stoppedAfterRelease; tries++)
            stoppedAfterRelease = !Moves(i, 300);
    }

    std::unique_ptr<VendorCameras> m_cameras;
};

TEST_F(VendorVideoTest, ShowsTheCamerasOfTheVendorsRuntimeAndKeepsPlayingThroughASizeChange)
{
    ASSERT_TRUE(Start(2, 320, 180));
    EXPECT_NE(App().GetNDIRuntimeText().Find("/libndi.so.6 (NDI SDK"), wxNOT_FOUND) << App().GetNDIRuntimeText();
    EXPECT_TRUE(RunLoopUntil([&] { return Log().find("libndi.so.6") != std::string::npos; }))
        << "the log names the runtime";
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(Tick(m_cameras->Url(i))) << "listed at its own address";
        ASSERT_TRUE(WaitShown(Tile(i), 10, 20000)) << Log();
        EXPECT_EQ(Tile(i)->GetSource().m_strIPAddress.utf8_string(), m_cameras->Url(i));
        const video::VideoCounters c = Tile(i)->GetPictures().Counters();
        EXPECT_EQ(c.width * 9, c.height * 16) << c.width << "x" << c.height;
    }

    ASSERT_TRUE(m_cameras->Restart(0, 240, 240));
    MyImagePanel* tile = Tile(0);
    ASSERT_TRUE(RunLoopUntil(
        [&] {
            const video::VideoCounters c = tile->GetPictures().Counters();
            return c.width > 0 && c.width == c.height;
        },
        20000))
        << "the new size arrives";
    ASSERT_TRUE(WaitShown(tile, 10)) << "and keeps playing";
    const wxSize size = tile->GetClientSize();
    EXPECT_EQ(
        tile->GetPictureRect().rect,
        video::FitPicture(size.x, size.y, tile->GetSource().m_nVideoWidth, tile->GetSource().m_nVideoHeight).rect);
    EXPECT_TRUE(WaitShown(Tile(1), 5)) << "the other camera plays on";
}

// The same drag on the pad: through the runtime's PTZ requests for a source
// that takes them (no VISCA at all), with VISCA for one that does not.
class VendorPadTest : public VendorVideoTest, public ::testing::WithParamInterface<bool> {};

TEST_P(VendorPadTest, SteersThroughTheRuntimeOrWithViscaAsTheSourceSays)
{
    const bool ptz = GetParam();
    ASSERT_TRUE(Start(1, 320, 180, ptz));
    ASSERT_TRUE(Tick(m_cameras->Url(0)));
    MyImagePanel* tile = Tile(0);
    ASSERT_TRUE(WaitShown(tile, 5, 20000)) << Log();
    ASSERT_TRUE(RunLoopUntil([&] { return tile->GetPad().Geometry().R > 0; }, 3000));
    CNDIRcvThread* thread = tile->GetReceiveThread();
    ASSERT_NE(thread, nullptr);
    if (ptz)
        ASSERT_TRUE(RunLoopUntil([&] { return thread->PtzSupported(); }, 10000)) << Log();
    else
        EXPECT_FALSE(thread->PtzSupported());

    bool held = false, stopped = false;
    DragPad(tile, 0, held, stopped);
    EXPECT_TRUE(held) << "the camera moves while the knob is held\n" << Log();
    EXPECT_TRUE(stopped) << "released: the camera stops\n" << Log();
    const std::vector<std::string> sent = m_visca.Sent();
    if (ptz) {
        EXPECT_TRUE(sent.empty()) << "steered through the runtime, not VISCA";
    } else {
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back(), "COM_PAN_TILT_DRIVE_STOP");
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, VendorPadTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "WithPtz" : "WithoutPtz");
                         });

} // namespace
