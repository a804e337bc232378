// The vendor's NDI runtime end to end: simulated cameras on hosts of their
// own publish their video through it, and this program finds them, receives
// their frames and steers them through it, as the station does. The program
// runs in a network namespace of its own (10.61.0.0/16 is this folder's).
#include "CameraHosts.h"
#include "NDIRuntimeLoad.h"
#include "SimHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>

using namespace camsim_test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Goes both to the cameras' options and to UseVendorRuntime in main, so the two sides agree on the
// network.
constexpr int kNetwork = 61;
// Null unless main loaded the runtime and initialize succeeded. The helpers below use it without a
// check, so tests that call them belong in the VendorRuntime fixture, which skips when it is null.
const NDIlib_runtime* g_ndi = nullptr;
std::string g_loaded;

// Maps the address of each source to its name. The strings are copied because the list belongs to
// the finder; a missing string becomes an empty one and a null list gives an empty map.
std::map<std::string, std::string> Sources(NDIlib_find_instance_t finder)
{
    std::map<std::string, std::string> result;
    uint32_t count = 0;
    const NDIlib_source_t* list = g_ndi->find_get_current_sources(finder, &count);
    for (uint32_t i = 0; list && i < count; i++)
        result[list[i].p_url_address ? list[i].p_url_address : ""] = list[i].p_ndi_name ? list[i].p_ndi_name : "";
    return result;
}

// Asks DONE before looking at the time, so a condition that already holds succeeds at once.
// Waiting in slices of 200 ms has DONE asked again even when the finder reports no change, and
// bounds how far TIMEOUT is overrun.
bool WaitSources(NDIlib_find_instance_t finder,
                 const std::function<bool(const std::map<std::string, std::string>&)>& done,
                 std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (!done(Sources(finder))) {
        if (Clock::now() > deadline)
            return false;
        g_ndi->find_wait_for_sources(finder, 200);
    }
    return true;
}

// A receiver of this program's own on URL.
class Receiver {
public:
    // NAME as the finder reported it, or empty.
    explicit Receiver(const std::string& url, const std::string& name = "",
                      NDIlib_recv_bandwidth_e bandwidth = NDIlib_recv_bandwidth_highest)
        : m_url(url), m_name(name)
    {
        NDIlib_recv_create_v3_t settings{};
        settings.color_format = NDIlib_recv_color_format_RGBX_RGBA;
        settings.bandwidth = bandwidth;
        settings.allow_video_fields = false;
        m_receiver = g_ndi->recv_create_v3(&settings);
        // The source points into the member strings, which live as long as the receiver does.
        NDIlib_source_t source{m_name.c_str(), m_url.c_str()};
        if (m_receiver)
            g_ndi->recv_connect(m_receiver, &source);
    }
    ~Receiver()
    {
        if (m_receiver)
            g_ndi->recv_destroy(m_receiver);
    }
    NDIlib_recv_instance_t Get() const { return m_receiver; }

    // Captures until COUNT video frames arrived or TIMEOUT passed; SEE gets each.
    int Capture(int count, std::chrono::milliseconds timeout,
                const std::function<void(const NDIlib_video_frame_v2_t&)>& see = nullptr)
    {
        // Returns the number of video frames, which is less than COUNT after a timeout. Metadata
        // is freed but not counted, and audio is not asked for, hence the null pointer. Drain
        // passes a COUNT that is never reached in practice, so that only the time ends it.
        int received = 0;
        const auto deadline = Clock::now() + timeout;
        while (received < count && Clock::now() < deadline) {
            NDIlib_video_frame_v2_t video{};
            NDIlib_metadata_frame_t metadata{};
            switch (g_ndi->recv_capture_v2(m_receiver, &video, nullptr, &metadata, 200)) {
            case NDIlib_frame_type_video:
                // SEE runs before the frame is freed, so it may read the pixels but must not keep
                // the pointer to them.
                if (see)
                    see(video);
                received++;
                g_ndi->recv_free_video_v2(m_receiver, &video);
                break;
            case NDIlib_frame_type_metadata:
                g_ndi->recv_free_metadata(m_receiver, &metadata);
                break;
            default:
                break;
            }
        }
        return received;
    }
    // Keeps the connection served for MS.
    void Drain(std::chrono::milliseconds ms) { Capture(1 << 30, ms); }

private:
    std::string m_url, m_name;
    NDIlib_recv_instance_t m_receiver = nullptr;
};

struct Position {
    int pan = 0, tilt = 0, zoom = 0, focus = 0;
};

// The camera's position as VISCA reports it, asked from this side of its veth pair.
bool ReadPosition(const std::string& camera, Position& p)
{
    // Takes the .1 address of the camera's own subnet: a camera at a.b.c.2 is asked from a.b.c.1.
    const std::string local = camera.substr(0, camera.rfind('.')) + ".1";
    UdpPeer peer(local.c_str());
    // Stops at the first inquiry that fails, so after a false result P may be only partly filled
    // and must not be used.
    return peer.Bound() && PanTilt(peer.Ask(camera.c_str(), Hex("81 09 06 12 FF")), p.pan, p.tilt) &&
           Position4(peer.Ask(camera.c_str(), Hex("81 09 04 47 FF")), p.zoom) &&
           Position4(peer.Ask(camera.c_str(), Hex("81 09 04 48 FF")), p.focus);
}

// COUNT cameras of 320 x 180 at FPS on this folder's network.
VendorCameras::Options SmallCameras(int count = 1, int fps = 30, bool ptz = true)
{
    VendorCameras::Options options;
    options.network = kNetwork;
    options.count = count;
    options.width = 320;
    options.height = 180;
    options.fps = fps;
    options.ptz = ptz;
    return options;
}

class VendorRuntime : public ::testing::Test {
protected:
    // GTEST_SKIP in SetUp also keeps the test body from running, so no test reaches a null g_ndi
    // or starts cameras without root.
    void SetUp() override
    {
        if (!g_ndi)
            GTEST_SKIP() << "the vendor's NDI runtime is not there (scripts/setup.sh fetches it)";
        if (geteuid() != 0)
            GTEST_SKIP() << "cameras on hosts of their own need root";
    }
};

TEST_F(VendorRuntime, IsTheOneLoadedWithItsVersion)
{
    EXPECT_NE(g_loaded.find("/libndi.so.6"), std::string::npos) << g_loaded;
    const std::string version = g_ndi->version();
    EXPECT_NE(version.find("NDI"), std::string::npos) << version;
    EXPECT_TRUE(NDIlib_table_can_send(g_ndi));
    std::printf("loaded %s: %s\n", g_loaded.c_str(), version.c_str());
}

TEST_F(VendorRuntime, FindsEachCameraAtItsOwnAddressAndSeesItLeave)
{
    VendorCameras cameras(SmallCameras(2));
    ASSERT_TRUE(cameras.Ok()) << cameras.Why();

    // The first field asks for sources on this machine too; the null pointers leave the groups and
    // the extra addresses at their defaults.
    NDIlib_find_create_t settings{true, nullptr, nullptr};
    NDIlib_find_instance_t finder = g_ndi->find_create_v2(&settings);
    ASSERT_NE(finder, nullptr);
    EXPECT_TRUE(WaitSources(
        finder, [&](const auto& all) { return all.count(cameras.Url(0)) && all.count(cameras.Url(1)); }, 15s));
    // Indexing a map adds an empty entry for a missing address, so a camera that was not found
    // fails the name checks below instead of crashing.
    auto all = Sources(finder);
    EXPECT_NE(all[cameras.Url(0)].find("(CAMSIM (Camera 1))"), std::string::npos) << all[cameras.Url(0)];
    EXPECT_NE(all[cameras.Url(1)].find("(CAMSIM (Camera 2))"), std::string::npos) << all[cameras.Url(1)];

    // Cameras are counted from 0 here and from 1 in their names, so this stops "Camera 2". The
    // finder must drop that one and keep the other.
    cameras.Stop(1);
    EXPECT_TRUE(WaitSources(
        finder, [&](const auto& now) { return now.count(cameras.Url(1)) == 0; }, 20s));
    EXPECT_EQ(Sources(finder).count(cameras.Url(0)), 1u) << "the other camera stays";
    g_ndi->find_destroy(finder);
}

TEST_F(VendorRuntime, DeliversWholeRgbxFramesOfTheCamerasSizeAndRate)
{
    VendorCameras cameras(SmallCameras(1, 25));
    ASSERT_TRUE(cameras.Ok()) << cameras.Why();

    Receiver receiver(cameras.Url(0));
    ASSERT_NE(receiver.Get(), nullptr);
    int bad = 0;
    double rate = 0;
    const int frames = receiver.Capture(20, 15s, [&](const NDIlib_video_frame_v2_t& f) {
        // Adds 1 for a frame with anything wrong, however many of the conditions fail. The stride
        // may be larger than 320 * 4 = 1280 bytes, but not smaller.
        bad += f.xres != 320 || f.yres != 180 || f.FourCC != NDIlib_FourCC_type_RGBX ||
               f.frame_format_type != NDIlib_frame_format_type_progressive || f.line_stride_in_bytes < 320 * 4 ||
               !f.p_data;
        // The rate is a fraction, and a zero denominator gives 0 instead of a division by zero.
        // The check below sees the value of the last frame.
        rate = f.frame_rate_D ? (double)f.frame_rate_N / f.frame_rate_D : 0;
    });
    EXPECT_EQ(frames, 20);
    EXPECT_EQ(bad, 0);
    EXPECT_DOUBLE_EQ(rate, 25.0);
}

// The camera is restarted with another picture size; the receiver, still
// connected to the source the finder named, gets frames of the new size.
TEST_F(VendorRuntime, ACameraThatChangesItsSizeSendsTheNewSize)
{
    VendorCameras cameras(SmallCameras());
    ASSERT_TRUE(cameras.Ok()) << cameras.Why();
    NDIlib_find_create_t settings{true, nullptr, nullptr};
    NDIlib_find_instance_t finder = g_ndi->find_create_v2(&settings);
    ASSERT_TRUE(WaitSources(
        finder, [&](const auto& all) { return all.count(cameras.Url(0)) == 1; }, 15s));
    // The name is copied out before the finder is destroyed, and then passed to the receiver along
    // with the address.
    const std::string name = Sources(finder)[cameras.Url(0)];
    g_ndi->find_destroy(finder);
    Receiver receiver(cameras.Url(0), name);
    int width = 0, height = 0;
    // Keeps the size of the latest frame, so the loop after the restart can watch it change.
    auto see = [&](const NDIlib_video_frame_v2_t& f) {
        width = f.xres;
        height = f.yres;
    };
    ASSERT_GE(receiver.Capture(2, 15s, see), 1);
    EXPECT_EQ(width, 320);

    // Both sides change, from 320 x 180 to 240 x 240, so a width or a height left over from the
    // old picture would be noticed.
    ASSERT_TRUE(cameras.Restart(0, 240, 240));
    // Frames of the old size or none at all may come while the camera restarts, so the test
    // captures in slices of one second until the new width shows or 20 seconds have passed.
    const auto deadline = Clock::now() + 20s;
    while (width != 240 && Clock::now() < deadline)
        receiver.Capture(1, 1s, see);
    EXPECT_EQ(width, 240);
    EXPECT_EQ(height, 240);
}

struct Move {
    const char* what;
    std::function<bool(NDIlib_recv_instance_t)> start, stop;
    std::function<void(const Position& before, const Position& after)> check;
};

// A source that advertises PTZ: the runtime says so once connected, and each
// request moves the camera that VISCA sees.
TEST_F(VendorRuntime, PtzRequestsMoveTheCamera)
{
    VendorCameras cameras(SmallCameras());
    ASSERT_TRUE(cameras.Ok()) << cameras.Why();
    Receiver receiver(cameras.Url(0));
    // Whether PTZ is supported becomes known only after connecting, so the loop keeps capturing to
    // serve the connection while it asks.
    const auto deadline = Clock::now() + 15s;
    while (!g_ndi->recv_ptz_is_supported(receiver.Get()) && Clock::now() < deadline)
        receiver.Capture(1, 200ms);
    ASSERT_TRUE(g_ndi->recv_ptz_is_supported(receiver.Get()));

    const Move moves[] = {
        {"pan right", [](auto r) { return g_ndi->recv_ptz_pan_tilt_speed(r, 0.8f, 0); },
         [](auto r) { return g_ndi->recv_ptz_pan_tilt_speed(r, 0, 0); },
         [](const Position& b, const Position& a) {
             EXPECT_GT(a.pan, b.pan);
             EXPECT_EQ(a.tilt, b.tilt);
         }},
        {"tilt down", [](auto r) { return g_ndi->recv_ptz_pan_tilt_speed(r, 0, -0.8f); },
         [](auto r) { return g_ndi->recv_ptz_pan_tilt_speed(r, 0, 0); },
         [](const Position& b, const Position& a) { EXPECT_LT(a.tilt, b.tilt); }},
        {"zoom in", [](auto r) { return g_ndi->recv_ptz_zoom_speed(r, 1.0f); },
         [](auto r) { return g_ndi->recv_ptz_zoom_speed(r, 0); },
         [](const Position& b, const Position& a) {
             EXPECT_GT(a.zoom, b.zoom);
             EXPECT_EQ(a.pan, b.pan);
         }},
        {"focus nearer", [](auto r) { return g_ndi->recv_ptz_focus_speed(r, 1.0f); },
         [](auto r) { return g_ndi->recv_ptz_focus_speed(r, 0); },
         [](const Position& b, const Position& a) { EXPECT_GT(a.focus, b.focus); }},
        {"focus farther", [](auto r) { return g_ndi->recv_ptz_focus_speed(r, -1.0f); },
         [](auto r) { return g_ndi->recv_ptz_focus_speed(r, 0); },
         [](const Position& b, const Position& a) { EXPECT_LT(a.focus, b.focus); }},
    };
    // Each case reads three positions: before the move, after the stop, and 300 ms later. The
    // first two show that the request worked, the last two that the stop held. Draining in between
    // keeps the connection served.
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        Position before, after, later;
        ASSERT_TRUE(ReadPosition(cameras.Address(0), before));
        ASSERT_TRUE(m.start(receiver.Get()));
        receiver.Drain(500ms);
        ASSERT_TRUE(m.stop(receiver.Get()));
        receiver.Drain(200ms);
        ASSERT_TRUE(ReadPosition(cameras.Address(0), after));
        m.check(before, after);
        receiver.Drain(300ms);
        ASSERT_TRUE(ReadPosition(cameras.Address(0), later));
        EXPECT_EQ(later.pan, after.pan) << "stopped means still";
        EXPECT_EQ(later.zoom, after.zoom);
        EXPECT_EQ(later.focus, after.focus);
    }
}

TEST_F(VendorRuntime, ASourceWithoutPtzSaysSo)
{
    VendorCameras cameras(SmallCameras(1, 30, false));
    ASSERT_TRUE(cameras.Ok()) << cameras.Why();
    Receiver receiver(cameras.Url(0));
    // Ten frames prove the connection first; without them, a false answer could merely mean that
    // the receiver was not connected yet.
    ASSERT_EQ(receiver.Capture(10, 15s), 10) << "connected";
    EXPECT_FALSE(g_ndi->recv_ptz_is_supported(receiver.Get()));
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs neither root nor the runtime, so all of the setup is left out for
    // it. Otherwise the network comes first, because on Linux a new thread inherits the namespace
    // of the thread that starts it, and the runtime may start threads.
    if (!::testing::GTEST_FLAG(list_tests)) {
        // Before any thread: the cameras' veth pairs and addresses stay this program's own.
        if (geteuid() == 0)
            IsolateNetwork();
        if (UseVendorRuntime(kNetwork)) {
            const ndiruntime::Loaded loaded = ndiruntime::Load();
            // The globals are set only once initialize has succeeded. On any failure g_ndi stays
            // null, and the tests are skipped rather than failed.
            if (loaded.table && loaded.table->initialize()) {
                g_ndi = loaded.table;
                g_loaded = loaded.path;
            }
        }
    }
    // The result is kept so that the runtime can be shut down after the last test, and only if it
    // was initialized.
    const int result = RUN_ALL_TESTS();
    if (g_ndi)
        g_ndi->destroy();
    return result;
}
