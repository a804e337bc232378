// Frames: size, layout and rate of what a receiver gets.
#include "NdiHarness.h"

#include <algorithm>
#include <vector>

using namespace ndi_test;
using namespace std::chrono_literals;

namespace {

// One row of the table below: how to start the camera, how to receive from it, and what each frame
// must then look like.
struct StreamCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    const char* transport; // TAVLIN_NDI_TRANSPORT: "tcp", or "shm" (shared memory on this machine)
    const char* address;   // each case its own camera: 127.0.60.21 to 127.0.60.25
    // Appended to the camera's command line. An empty list leaves size and rate to the simulator,
    // which the cases expect to be 1280 by 720 at 30.
    std::vector<std::string> options;
    NDIlib_recv_bandwidth_e bandwidth;
    NDIlib_recv_color_format_e format;
    // The size as received, not as sent: at lowest bandwidth the default 1280 by 720 picture is
    // expected as 640 by 360.
    int width, height, fps;
    NDIlib_FourCC_video_type_e fourcc;
};

// Needs no state of its own; it only ties the test body to its parameter type.
class Stream : public ::testing::TestWithParam<StreamCase> {};

// Starts one camera, captures 16 frames and checks each inside the callback, while its pixels are
// still valid. Time stamps are collected there too and judged after the capture.
TEST_P(Stream, DeliversProgressiveFramesOfTheRightSizeAtTheStreamRate)
{
    const StreamCase& c = GetParam();
    // Set before the camera process and the receiver are started, as the choice of transport has
    // to be in place by then.
    setenv("TAVLIN_NDI_TRANSPORT", c.transport, 1);
    std::vector<std::string> args = {"--ip", std::string(c.address) + ",name=FRAMES"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    Camsim camera(args);
    ASSERT_TRUE(camera.Ready());

    std::vector<int64_t> stamps;
    // Counts frames with wrong properties and also single pixels with a wrong fourth byte, so it
    // can exceed the number of frames.
    int wrong = 0;
    const int frames = CaptureFrames(
        std::string(c.address) + ":5961", c.bandwidth, c.format, 16, 10s, [&](const NDIlib_video_frame_v2_t& f) {
            // Recorded before the checks, so that a frame with a wrong format still takes its
            // place in the timing.
            stamps.push_back(f.timestamp);
            // The stride must be exactly four bytes per pixel, with no padding: 5120 for a width
            // of 1280.
            const bool ok = f.xres == c.width && f.yres == c.height && f.line_stride_in_bytes == c.width * 4 &&
                            f.FourCC == c.fourcc && f.frame_format_type == NDIlib_frame_format_type_progressive &&
                            f.frame_rate_N == c.fps && f.frame_rate_D == 1 && f.p_data;
            // Leaves before any pixel is read, since the loops below rely on the size, the stride
            // and a non-null data pointer.
            if (!ok) {
                wrong++;
                return;
            }
            // Every pixel's fourth byte is unused and set; the picture is not blank.
            int blank = 0;
            // Samples every 7th row and every 5th pixel, which keeps the callback quick at full
            // size. A 1280 by 720 frame gives 103 rows of 256 samples.
            for (int y = 0; y < f.yres; y += 7) {
                const uint8_t* row = f.p_data + (size_t)y * f.line_stride_in_bytes;
                for (int x = 0; x < f.xres; x += 5) {
                    wrong += row[x * 4 + 3] != 255;
                    // Compares the first two colour bytes with those of the row's own first pixel,
                    // so a picture of plain horizontal bands would count as blank too. The sample
                    // at x = 0 always matches itself.
                    blank += row[x * 4] == row[0] && row[x * 4 + 1] == row[1];
                }
            }
            // At most about nine tenths of the samples may match. For 1280 by 720 the limit is 103
            // * 257 * 9 / 10 = 23823, out of 26368 samples taken.
            EXPECT_LT(blank, (f.yres / 7 + 1) * (f.xres / 5 + 1) * 9 / 10);
        });
    // Stops here on a short capture, because the median below needs gaps to choose from.
    ASSERT_EQ(frames, 16);
    EXPECT_EQ(wrong, 0);

    // The camera stamps each frame as it makes it: one frame period apart
    // (the median, so that a frame skipped while the test was slow does not count).
    std::vector<int64_t> gaps;
    // Starts at the second stamp, so 16 frames give 15 gaps.
    for (size_t i = 1; i < stamps.size(); i++)
        gaps.push_back(stamps[i] - stamps[i - 1]);
    std::sort(gaps.begin(), gaps.end());
    // Time stamps count units of 100 ns, 1e7 to the second: 30 frames per second gives about
    // 333333, and 15 gives about 666667.
    const double period = 1e7 / c.fps;
    // With 15 sorted gaps this reads index 7, the middle one. At 30 frames per second it must lie
    // between about 266667 and 400000.
    EXPECT_NEAR((double)gaps[gaps.size() / 2], period, period * 0.2);
    unsetenv("TAVLIN_NDI_TRANSPORT");
}

// The default, lowest-bandwidth and BGRX cases each run over both transports with equal
// expectations, so a failure in just one of a pair points to the transport. Each case has its own
// address, which keeps a camera from an earlier case out of the next one's way. The function at
// the end names the tests after their case.
INSTANTIATE_TEST_SUITE_P(Cases, Stream,
                         ::testing::Values(StreamCase{"Default",
                                                      "shm",
                                                      "127.0.60.21",
                                                      {},
                                                      NDIlib_recv_bandwidth_highest,
                                                      NDIlib_recv_color_format_RGBX_RGBA,
                                                      1280,
                                                      720,
                                                      30,
                                                      NDIlib_FourCC_type_RGBX},
                                           StreamCase{"DefaultOverTcp",
                                                      "tcp",
                                                      "127.0.60.27",
                                                      {},
                                                      NDIlib_recv_bandwidth_highest,
                                                      NDIlib_recv_color_format_RGBX_RGBA,
                                                      1280,
                                                      720,
                                                      30,
                                                      NDIlib_FourCC_type_RGBX},
                                           StreamCase{"LowestBandwidth",
                                                      "shm",
                                                      "127.0.60.22",
                                                      {},
                                                      NDIlib_recv_bandwidth_lowest,
                                                      NDIlib_recv_color_format_RGBX_RGBA,
                                                      640,
                                                      360,
                                                      30,
                                                      NDIlib_FourCC_type_RGBX},
                                           StreamCase{"LowestBandwidthOverTcp",
                                                      "tcp",
                                                      "127.0.60.28",
                                                      {},
                                                      NDIlib_recv_bandwidth_lowest,
                                                      NDIlib_recv_color_format_RGBX_RGBA,
                                                      640,
                                                      360,
                                                      30,
                                                      NDIlib_FourCC_type_RGBX},
                                           StreamCase{"SizeAndRateByOption",
                                                      "shm",
                                                      "127.0.60.23",
                                                      {"--width", "800", "--height", "600", "--fps", "15"},
                                                      NDIlib_recv_bandwidth_highest,
                                                      NDIlib_recv_color_format_RGBX_RGBA,
                                                      800,
                                                      600,
                                                      15,
                                                      NDIlib_FourCC_type_RGBX},
                                           StreamCase{"BGRXOnRequest",
                                                      "shm",
                                                      "127.0.60.24",
                                                      {"--width", "320", "--height", "240"},
                                                      NDIlib_recv_bandwidth_highest,
                                                      NDIlib_recv_color_format_BGRX_BGRA,
                                                      320,
                                                      240,
                                                      30,
                                                      NDIlib_FourCC_type_BGRX},
                                           StreamCase{"BGRXOverTcp",
                                                      "tcp",
                                                      "127.0.60.29",
                                                      {"--width", "320", "--height", "240"},
                                                      NDIlib_recv_bandwidth_highest,
                                                      NDIlib_recv_color_format_BGRX_BGRA,
                                                      320,
                                                      240,
                                                      30,
                                                      NDIlib_FourCC_type_BGRX}),
                         [](const ::testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

// Address 127.0.60.25: what the camera draws is what arrives, and BGRX is RGBX with red and blue swapped.
TEST(StreamContent, ColourOrderFollowsTheReceiversFormat)
{
    // Five frames per second are enough here, as each capture below takes a single frame.
    Camsim camera({"--ip", "127.0.60.25,name=COLOURS", "--width", "320", "--height", "180", "--fps", "5"});
    ASSERT_TRUE(camera.Ready());
    std::vector<uint8_t> rgb, bgr;
    // Makes a callback that stores into the given vector. It holds a reference, so the vector must
    // outlive the capture, as both locals here do.
    auto keep = [](std::vector<uint8_t>& into) {
        // Copies just the middle row, since the frame is freed once the callback returns. At 320
        // by 180 that is row 90, bytes 115200 up to 116480, or 320 pixels.
        return [&into](const NDIlib_video_frame_v2_t& f) {
            // The view only: the captions carry a clock.
            into.assign(f.p_data + (size_t)f.yres / 2 * f.line_stride_in_bytes,
                        f.p_data + (size_t)(f.yres / 2 + 1) * f.line_stride_in_bytes);
        };
    };
    ASSERT_EQ(CaptureFrames("127.0.60.25:5961", NDIlib_recv_bandwidth_highest, NDIlib_recv_color_format_RGBX_RGBA, 1,
                            5s, keep(rgb)),
              1);
    // A second receiver gets a later frame than the first did, so the comparison relies on a row
    // that does not change from frame to frame.
    ASSERT_EQ(CaptureFrames("127.0.60.25:5961", NDIlib_recv_bandwidth_highest, NDIlib_recv_color_format_BGRX_BGRA, 1,
                            5s, keep(bgr)),
              1);
    // Guards the indexing below, which uses the length of one vector for both.
    ASSERT_EQ(rgb.size(), bgr.size());
    // Steps one pixel at a time: bytes 10 20 30 in RGBX must appear as 30 20 10 in BGRX. The
    // fourth byte is not compared.
    for (size_t i = 0; i < rgb.size(); i += 4) {
        EXPECT_EQ(rgb[i], bgr[i + 2]);
        EXPECT_EQ(rgb[i + 1], bgr[i + 1]);
        EXPECT_EQ(rgb[i + 2], bgr[i]);
    }
}

// A receiver whose source is not there waits out its time-out and gets nothing.
TEST(StreamContent, NoSourceMeansNoFrames)
{
    // The elapsed time matters because CaptureFrames also returns 0 at once when it cannot create
    // a receiver; the lower bound tells that apart from a real wait.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(CaptureFrames("127.0.60.26:5961", NDIlib_recv_bandwidth_highest, NDIlib_recv_color_format_RGBX_RGBA, 1,
                            1500ms, [](const NDIlib_video_frame_v2_t&) {}),
              0);
    // Sits 100 ms below the time-out as slack. There is no upper bound, since the last capture may
    // run past the deadline: one that begins at 1000 ms can last until about 2000.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 1400ms);
}

} // namespace
