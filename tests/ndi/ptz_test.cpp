// PTZ requests through the runtime reach the simulated camera: a VISCA inquiry
// to the same camera sees each one.
#include "NdiHarness.h"

#include <cmath>
#include <thread>

using namespace ndi_test;
using namespace std::chrono_literals;

namespace {

// Each test has its own camera, 127.0.60.31 to 127.0.60.35, and VISCA socket
// (the camera's address plus 10), since CTest runs them at the same time.
std::string CameraAddress()
{
    // The position of the test's name in the list picks the address, so StoppedMeansStill, at
    // index 2, gets 127.0.60.33. A new TEST_F of this fixture needs its name here and a higher
    // loop bound.
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const char* names[] = {"EachOperationMovesTheCameraThatVISCASees", "FocusRunsToTheRequestedPosition",
                           "StoppedMeansStill", "NonsenseValuesAreRefusedOrClamped", "ThePictureMovesWithTheCamera"};
    for (int i = 0; i < 5; i++) {
        if (test == names[i])
            return "127.0.60." + std::to_string(31 + i);
    }
    // ADD_FAILURE does not end the function, so the fixture's members still get a well-formed
    // address while the test is marked as failed.
    ADD_FAILURE() << "no address for " << test;
    return "127.0.60.39";
}

std::string ViscaAddress(const std::string& camera)
{
    return "127.0.60." + std::to_string(std::stoi(camera.substr(camera.rfind('.') + 1)) + 10);
}

struct Position {
    int pan, tilt, zoom, focus, focusMode;
};

// Reads a 16-bit value as two's complement: 0x7FFF stays 32767, 0x8000 becomes -32768 and 0xFFFF
// becomes -1. Without it a small move to the negative side would look like a jump to a large
// positive position.
int Signed16(int v)
{
    return v >= 0x8000 ? v - 0x10000 : v;
}

class Ptz : public ::testing::Test {
protected:
    // Starts the camera, then connects a receiver and takes one frame, so each test body begins
    // with a live connection over which PTZ requests can go. A failed ASSERT here makes GoogleTest
    // skip the body.
    void SetUp() override
    {
        m_camera = std::make_unique<Camsim>(std::vector<std::string>{"--ip", kCamera + ",name=PTZ,speed=4", "--width",
                                                                     "320", "--height", "180", "--reply-port", "0"});
        ASSERT_TRUE(m_camera->Ready());
        NDIlib_recv_create_v3_t settings{};
        settings.color_format = NDIlib_recv_color_format_RGBX_RGBA;
        settings.bandwidth = NDIlib_recv_bandwidth_highest;
        m_receiver = Runtime().recv_create_v3(&settings);
        ASSERT_NE(m_receiver, nullptr);
        // The source below holds only a pointer into this string, so it needs a name that lives
        // past recv_connect.
        const std::string url = kCamera + ":5961";
        NDIlib_source_t source{"PTZ", url.c_str()};
        Runtime().recv_connect(m_receiver, &source);
        // The connection is made by the first capture.
        NDIlib_video_frame_v2_t frame = NDIlib_video_frame_v2_defaults();
        ASSERT_EQ(Runtime().recv_capture_v2(m_receiver, &frame, nullptr, nullptr, 3000), NDIlib_frame_type_video);
        Runtime().recv_free_video_v2(m_receiver, &frame);
    }

    // Also runs after a SetUp that failed half way, when there may be no receiver yet. The camera
    // is a member and goes later, with the fixture, so the receiver is destroyed while the camera
    // still exists.
    void TearDown() override
    {
        if (m_receiver)
            Runtime().recv_destroy(m_receiver);
    }

    // Asks for the position in four separate inquiries, so the values belong together only when
    // the camera stands still; stop it before comparing. If one inquiry gets no answer the test is
    // marked as failed and the result is all zeros.
    Position Read()
    {
        Position p{};
        auto pt = m_visca.Inquire(kCamera, "81 09 06 12 FF");
        auto zoom = m_visca.Inquire(kCamera, "81 09 04 47 FF");
        auto focus = m_visca.Inquire(kCamera, "81 09 04 48 FF");
        auto mode = m_visca.Inquire(kCamera, "81 09 04 38 FF");
        EXPECT_TRUE(pt && zoom && focus && mode);
        if (!(pt && zoom && focus && mode))
            return p;
        // Pan starts at byte 2 of the reply and tilt at byte 6, each as four bytes that carry one
        // hex digit. Both can be negative, unlike zoom and focus, hence Signed16.
        p.pan = Signed16(ViscaClient::Nibbles(*pt, 2));
        p.tilt = Signed16(ViscaClient::Nibbles(*pt, 6));
        p.zoom = ViscaClient::Nibbles(*zoom, 2);
        p.focus = ViscaClient::Nibbles(*focus, 2);
        p.focusMode = (*mode)[2];
        return p;
    }

    // Keeps the receiver draining frames while the camera moves.
    void Drain(std::chrono::milliseconds time)
    {
        // The time is a minimum: a capture begun just before the end can still wait its 100 ms.
        // Frames have to be freed here, as each one captured belongs to the caller until then.
        const auto end = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < end) {
            NDIlib_video_frame_v2_t frame = NDIlib_video_frame_v2_defaults();
            if (Runtime().recv_capture_v2(m_receiver, &frame, nullptr, nullptr, 100) == NDIlib_frame_type_video)
                Runtime().recv_free_video_v2(m_receiver, &frame);
        }
    }

    // Must stay above m_visca, whose initializer reads it: members are initialized in the order of
    // their declaration.
    const std::string kCamera = CameraAddress();
    std::unique_ptr<Camsim> m_camera;
    NDIlib_recv_instance_t m_receiver = nullptr;
    ViscaClient m_visca{ViscaAddress(kCamera)};
};

// One operation to try. START and STOP return whether the runtime took the request, and CHECK
// compares a position read before the start with one read after the stop.
struct Move {
    const char* what;
    std::function<bool(const NDIlib_runtime&, NDIlib_recv_instance_t)> start;
    std::function<bool(const NDIlib_runtime&, NDIlib_recv_instance_t)> stop;
    std::function<void(const Position& before, const Position& after)> check;
};

TEST_F(Ptz, EachOperationMovesTheCameraThatVISCASees)
{
    const Move moves[] = {
        {"pan right", [](auto& n, auto r) { return n.recv_ptz_pan_tilt_speed(r, 0.8f, 0); },
         [](auto& n, auto r) { return n.recv_ptz_pan_tilt_speed(r, 0, 0); },
         [](const Position& b, const Position& a) {
             EXPECT_GT(a.pan, b.pan);
             EXPECT_EQ(a.tilt, b.tilt);
         }},
        {"pan left", [](auto& n, auto r) { return n.recv_ptz_pan_tilt_speed(r, -0.8f, 0); },
         [](auto& n, auto r) { return n.recv_ptz_pan_tilt_speed(r, 0, 0); },
         [](const Position& b, const Position& a) { EXPECT_LT(a.pan, b.pan); }},
        {"tilt up", [](auto& n, auto r) { return n.recv_ptz_pan_tilt_speed(r, 0, 0.8f); },
         [](auto& n, auto r) { return n.recv_ptz_pan_tilt_speed(r, 0, 0); },
         [](const Position& b, const Position& a) {
             EXPECT_GT(a.tilt, b.tilt);
             EXPECT_EQ(a.pan, b.pan);
         }},
        {"tilt down", [](auto& n, auto r) { return n.recv_ptz_pan_tilt_speed(r, 0, -0.8f); },
         [](auto& n, auto r) { return n.recv_ptz_pan_tilt_speed(r, 0, 0); },
         [](const Position& b, const Position& a) { EXPECT_LT(a.tilt, b.tilt); }},
        {"zoom in", [](auto& n, auto r) { return n.recv_ptz_zoom_speed(r, 1.0f); },
         [](auto& n, auto r) { return n.recv_ptz_zoom_speed(r, 0); },
         [](const Position& b, const Position& a) {
             EXPECT_GT(a.zoom, b.zoom);
             EXPECT_EQ(a.pan, b.pan);
         }},
        {"zoom out", [](auto& n, auto r) { return n.recv_ptz_zoom_speed(r, -1.0f); },
         [](auto& n, auto r) { return n.recv_ptz_zoom_speed(r, 0); },
         [](const Position& b, const Position& a) { EXPECT_LT(a.zoom, b.zoom); }},
        {"focus nearer", [](auto& n, auto r) { return n.recv_ptz_focus_speed(r, 0.8f); },
         [](auto& n, auto r) { return n.recv_ptz_focus_speed(r, 0); },
         [](const Position& b, const Position& a) {
             EXPECT_GT(a.focus, b.focus);
             EXPECT_EQ(a.focusMode, 0x03); // manual
             EXPECT_EQ(a.zoom, b.zoom);
         }},
        {"focus farther", [](auto& n, auto r) { return n.recv_ptz_focus_speed(r, -0.8f); },
         [](auto& n, auto r) { return n.recv_ptz_focus_speed(r, 0); },
         [](const Position& b, const Position& a) { EXPECT_LT(a.focus, b.focus); }},
    };
    // The cases share one camera and each begins where the last one ended, so the checks compare
    // only with BEFORE. The order matters: zooming in first leaves zooming out some room to move,
    // and the same holds for the other pairs.
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        const Position before = Read();
        ASSERT_TRUE(m.start(Runtime(), m_receiver));
        Drain(400ms);
        ASSERT_TRUE(m.stop(Runtime(), m_receiver));
        // Gives the stop time to reach the camera, so that Read does not catch it still moving
        // between two inquiries.
        Drain(100ms);
        m.check(before, Read());
    }
}

// Focus is absolute, 0 infinity to 1 closest: the lens runs to the position
// and the camera goes to manual focus.
TEST_F(Ptz, FocusRunsToTheRequestedPosition)
{
    // The expected positions lie on a line from 0x1000 at 0 to 0xF000 at 1, that is 0x1000 + value
    // * 0xE000: 0.5 gives 0x1000 + 0x7000 = 0x8000, and 0.25 gives 0x1000 + 0x3800 = 0x4800.
    const std::pair<float, int> targets[] = {{1.0f, 0xF000}, {0.0f, 0x1000}, {0.5f, 0x8000}, {0.25f, 0x4800}};
    for (auto [value, position] : targets) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(Runtime().recv_ptz_focus(m_receiver, value));
        Position now{};
        // The lens takes time to arrive, so its position is polled: up to 60 rounds of 100 ms or
        // more, about six seconds for a target, ending early once it is within 0x10.
        for (int i = 0; i < 60; i++) {
            Drain(100ms);
            now = Read();
            if (std::abs(now.focus - position) <= 0x10)
                break;
        }
        // Checked again after the loop, since the loop also ends when the rounds run out.
        EXPECT_NEAR(now.focus, position, 0x10);
        EXPECT_EQ(now.focusMode, 0x03); // manual
    }
}

TEST_F(Ptz, StoppedMeansStill)
{
    // Both axes run, so one request with two zeros has to stop both of them.
    ASSERT_TRUE(Runtime().recv_ptz_pan_tilt_speed(m_receiver, 0.5f, 0.5f));
    Drain(200ms);
    ASSERT_TRUE(Runtime().recv_ptz_pan_tilt_speed(m_receiver, 0, 0));
    Drain(100ms);
    const Position a = Read();
    // The two readings lie 300 ms apart; an axis that was still running would show up as a
    // difference between them.
    Drain(300ms);
    const Position b = Read();
    EXPECT_EQ(a.pan, b.pan);
    EXPECT_EQ(a.tilt, b.tilt);
}

TEST_F(Ptz, NonsenseValuesAreRefusedOrClamped)
{
    const Position before = Read();
    // Values that are not finite are refused and the call returns false, while a finite value out
    // of range is accepted and limited.
    EXPECT_FALSE(Runtime().recv_ptz_zoom_speed(m_receiver, std::nanf("")));
    EXPECT_FALSE(Runtime().recv_ptz_pan_tilt_speed(m_receiver, INFINITY, 0));
    EXPECT_TRUE(Runtime().recv_ptz_zoom_speed(m_receiver, 50.0f)); // clamped: full speed in
    Drain(300ms);
    EXPECT_TRUE(Runtime().recv_ptz_zoom_speed(m_receiver, 0));
    Drain(100ms);
    const Position after = Read();
    EXPECT_GT(after.zoom, before.zoom);
    // Pan and tilt must be where they were, which shows that the infinite pan speed was not only
    // reported as refused but also never moved the camera.
    EXPECT_EQ(after.pan, before.pan);
    EXPECT_EQ(after.tilt, before.tilt);
}

// Uses plain TEST, without the fixture, because it needs a receiver that was never connected. Both
// that receiver and a null one must make the request return false.
TEST(PtzWithoutConnection, IsNotSent)
{
    NDIlib_recv_create_v3_t settings{};
    NDIlib_recv_instance_t receiver = Runtime().recv_create_v3(&settings);
    EXPECT_FALSE(Runtime().recv_ptz_pan_tilt_speed(receiver, 0.5f, 0));
    EXPECT_FALSE(Runtime().recv_ptz_zoom_speed(nullptr, 0.5f));
    Runtime().recv_destroy(receiver);
}

// What the picture shows follows the camera: pan moves it, and a change of
// the picture by PTZ shows in the frames.
TEST_F(Ptz, ThePictureMovesWithTheCamera)
{
    // Returns a copy of the pixels in the middle line of the next frame, 320 * 4 = 1280 bytes
    // here, or an empty vector when three tries bring no video.
    auto middleRow = [&] {
        std::vector<uint8_t> row;
        for (int i = 0; i < 3 && row.empty(); i++) {
            NDIlib_video_frame_v2_t f = NDIlib_video_frame_v2_defaults();
            if (Runtime().recv_capture_v2(m_receiver, &f, nullptr, nullptr, 1000) == NDIlib_frame_type_video) {
                // Lines are stepped by the frame's own stride, which need not equal xres * 4. The
                // copy has to be made before the frame is freed, as p points into it.
                const uint8_t* p = f.p_data + (size_t)(f.yres / 2) * f.line_stride_in_bytes;
                row.assign(p, p + f.xres * 4);
                Runtime().recv_free_video_v2(m_receiver, &f);
            }
        }
        return row;
    };
    const std::vector<uint8_t> before = middleRow();
    ASSERT_TRUE(Runtime().recv_ptz_pan_tilt_speed(m_receiver, 1.0f, 0));
    Drain(300ms);
    ASSERT_TRUE(Runtime().recv_ptz_pan_tilt_speed(m_receiver, 0, 0));
    // Lets the stop arrive and takes frames that are already on their way, so that the next one
    // shows the new view.
    Drain(100ms);
    const std::vector<uint8_t> after = middleRow();
    ASSERT_FALSE(before.empty());
    EXPECT_NE(before, after);
}

} // namespace
