// The receive thread against a runtime of this test's own making: which
// source it connects to and how, the pictures and notices it hands over,
// frames it cannot draw, a source that changes its size, PTZ through its
// receiver, and how fast it stops.
#include "CNDIRcvThread.h"
#include "LogCapture.h"

#include <gtest/gtest.h>
#include <wx/init.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The first character is the lowest byte. The fake writes this value into the frame's FourCC
// field, so a test can send codes the receive thread has to turn down.
constexpr uint32_t Code(char a, char b, char c, char d)
{
    return (uint32_t)(uint8_t)a | (uint32_t)(uint8_t)b << 8 | (uint32_t)(uint8_t)c << 16 | (uint32_t)(uint8_t)d << 24;
}

// One frame as a test describes it. A stride of 0 means rows without padding; Queue then fills it
// in and makes the pixels.
struct FakeFrame {
    int width = 0, height = 0, stride = 0;
    uint32_t fourcc = Code('R', 'G', 'B', 'X');
    NDIlib_frame_format_type_e format = NDIlib_frame_format_type_progressive;
    uint8_t r = 0, g = 0, b = 0;
    int64_t timestamp = 0;
    std::vector<uint8_t> pixels; // made when queued
};

// The state behind the fake runtime's table: one process-wide instance.
struct Fake {
    std::mutex mutex;
    std::vector<NDIlib_source_t> sources; // what finders see
    std::deque<FakeFrame> frames;         // what the next captures deliver
    std::vector<FakeFrame> lent;          // delivered, not yet freed
    // A copy of what the thread asked for when it made its latest receiver, kept for the tests to
    // check.
    NDIlib_recv_create_v3_t settings{};
    std::string connectedTo;
    int receivers = 0, receiversDestroyed = 0, findersOpen = 0, framesFreed = 0;
    std::vector<std::string> ptz;
    bool ptzSupported = true; // what the source says once connected
    // Only its address is used: it is the non-null handle for finders and receivers alike. The
    // functions behind the table ignore the handle they are given.
    int token = 0;

    // Called while no receive thread runs: clearing the lent frames frees pixels that a running
    // thread could still be reading.
    void Reset()
    {
        std::lock_guard<std::mutex> lock(mutex);
        sources.clear();
        frames.clear();
        lent.clear();
        settings = NDIlib_recv_create_v3_t{};
        connectedTo.clear();
        receivers = receiversDestroyed = findersOpen = framesFreed = 0;
        ptz.clear();
        ptzSupported = true;
    }
    // Takes a copy, so a test can queue the same description several times and each frame gets
    // pixels of its own. The caller must not hold the mutex, since it is locked here and is not
    // recursive.
    void Queue(FakeFrame f)
    {
        // A width of 64 gives a stride of 256 bytes.
        if (f.stride == 0)
            f.stride = f.width * 4;
        f.pixels.assign((size_t)f.stride * f.height, 0);
        for (int y = 0; y < f.height; y++) {
            uint8_t* row = f.pixels.data() + (size_t)y * f.stride;
            for (int x = 0; x < f.width; x++) {
                row[x * 4] = f.r;
                row[x * 4 + 1] = f.g;
                row[x * 4 + 2] = f.b;
                row[x * 4 + 3] = 255;
            }
            for (int x = f.width * 4; x < f.stride; x++)
                row[x] = 0xEE; // padding that must never show
        }
        // Locked only now, with the pixels already made, so the receive thread is not held up
        // while they are filled in.
        std::lock_guard<std::mutex> lock(mutex);
        frames.push_back(std::move(f));
    }
};

// Global because the table holds plain function pointers: the lambdas below may capture nothing
// and can reach the state only this way.
Fake g_fake;

// Sleeps for at most 5 ms, whatever time-out the caller asked for. This keeps the tests quick
// while a thread that polls without end still does not spin.
void Nap(uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms < 5 ? ms : 5));
}

const NDIlib_runtime* FakeTable()
{
    static NDIlib_runtime table = [] {
        // Value-initialised, so an entry that is not set below is a null pointer and calling it
        // would crash. When the thread starts to use another runtime function, it needs an entry
        // here.
        NDIlib_runtime t{};
        t.initialize = [] { return true; };
        t.destroy = [] {};
        t.version = [] { return "fake"; };
        t.find_create_v2 = [](const NDIlib_find_create_t*) -> NDIlib_find_instance_t {
            std::lock_guard<std::mutex> lock(g_fake.mutex);
            g_fake.findersOpen++;
            return &g_fake.token;
        };
        t.find_destroy = [](NDIlib_find_instance_t) {
            std::lock_guard<std::mutex> lock(g_fake.mutex);
            g_fake.findersOpen--;
        };
        t.find_wait_for_sources = [](NDIlib_find_instance_t, uint32_t ms) {
            // Sleeps before taking the lock, so a test can announce sources in the meantime.
            Nap(ms);
            std::lock_guard<std::mutex> lock(g_fake.mutex);
            return !g_fake.sources.empty();
        };
        t.find_get_current_sources = [](NDIlib_find_instance_t, uint32_t* count) -> const NDIlib_source_t* {
            std::lock_guard<std::mutex> lock(g_fake.mutex);
            *count = (uint32_t)g_fake.sources.size();
            // The array stays in use after the lock is gone, so it must not change while a
            // finder's caller reads it. The tests fill the list only while it is empty or no
            // thread runs.
            return g_fake.sources.empty() ? nullptr : g_fake.sources.data();
        };
        t.recv_create_v3 = [](const NDIlib_recv_create_v3_t* s) -> NDIlib_recv_instance_t {
            std::lock_guard<std::mutex> lock(g_fake.mutex);
            g_fake.settings = *s;
            g_fake.receivers++;
            return &g_fake.token;
        };
        t.recv_destroy = [](NDIlib_recv_instance_t) {
            std::lock_guard<std::mutex> lock(g_fake.mutex);
            g_fake.receiversDestroyed++;
        };
        t.recv_connect = [](NDIlib_recv_instance_t, const NDIlib_source_t* s) {
            std::lock_guard<std::mutex> lock(g_fake.mutex);
            // A null source, or one without an address, is recorded as an empty string.
            g_fake.connectedTo = s && s->p_url_address ? s->p_url_address : "";
        };
        t.recv_capture_v2 = [](NDIlib_recv_instance_t, NDIlib_video_frame_v2_t* v, NDIlib_audio_frame_v2_t*,
                               NDIlib_metadata_frame_t*, uint32_t ms) {
            {
                // This scope ends before the nap, so the mutex is free while the fake waits and a
                // test can queue the next frame.
                std::lock_guard<std::mutex> lock(g_fake.mutex);
                if (!g_fake.frames.empty()) {
                    // The frame moves to the lent list instead of being destroyed, because the
                    // caller reads its pixels until it frees it. Moving a vector keeps its buffer,
                    // so p_data stays right even when the list grows or closes a gap.
                    g_fake.lent.push_back(std::move(g_fake.frames.front()));
                    g_fake.frames.pop_front();
                    FakeFrame& f = g_fake.lent.back();
                    v->xres = f.width;
                    v->yres = f.height;
                    v->FourCC = (NDIlib_FourCC_video_type_e)f.fourcc;
                    v->frame_rate_N = 30000;
                    v->frame_rate_D = 1001;
                    v->frame_format_type = f.format;
                    v->p_data = f.pixels.data();
                    v->line_stride_in_bytes = f.stride;
                    v->timestamp = f.timestamp;
                    return NDIlib_frame_type_video;
                }
            }
            Nap(ms);
            return NDIlib_frame_type_none;
        };
        t.recv_free_video_v2 = [](NDIlib_recv_instance_t, const NDIlib_video_frame_v2_t* v) {
            std::lock_guard<std::mutex> lock(g_fake.mutex);
            for (auto it = g_fake.lent.begin(); it != g_fake.lent.end(); ++it) {
                // The pixel address identifies the frame, so the thread must give back the same
                // p_data it received. A second free of one frame finds no match and fails the
                // test.
                if (it->pixels.data() == v->p_data) {
                    g_fake.lent.erase(it);
                    g_fake.framesFreed++;
                    return;
                }
            }
            ADD_FAILURE() << "a frame was freed that was not lent";
        };
        t.recv_free_audio_v2 = [](NDIlib_recv_instance_t, const NDIlib_audio_frame_v2_t*) {};
        t.recv_free_metadata = [](NDIlib_recv_instance_t, const NDIlib_metadata_frame_t*) {};
        t.recv_ptz_pan_tilt_speed = [](NDIlib_recv_instance_t, float p, float t) {
            std::lock_guard<std::mutex> lock(g_fake.mutex);
            // to_string prints six decimals, so 0.5 is recorded as 0.500000; the expected texts in
            // the PTZ test are written that way.
            g_fake.ptz.push_back("pan-tilt " + std::to_string(p) + " " + std::to_string(t));
            return true;
        };
        t.recv_ptz_zoom_speed = [](NDIlib_recv_instance_t, float z) {
            std::lock_guard<std::mutex> lock(g_fake.mutex);
            g_fake.ptz.push_back("zoom " + std::to_string(z));
            return true;
        };
        t.recv_ptz_focus_speed = [](NDIlib_recv_instance_t, float f) {
            std::lock_guard<std::mutex> lock(g_fake.mutex);
            g_fake.ptz.push_back("focus-speed " + std::to_string(f));
            return true;
        };
        t.recv_ptz_is_supported = [](NDIlib_recv_instance_t) {
            std::lock_guard<std::mutex> lock(g_fake.mutex);
            return g_fake.ptzSupported;
        };
        return t;
    }();
    return &table;
}

// The tile's side: counts the notices it gets.
class Notices : public wxEvtHandler {
public:
    // Bound to the one event id, so other thread events are not counted.
    Notices() { Bind(wxEVT_THREAD, &Notices::OnNotice, this, CNDIRcvThread::PICTURE_EVENT_ID); }
    int count = 0;

    // Handles on this thread what the receiving thread has queued so far. The
    // toolkit takes one queued event per call; called with none queued, it
    // returns still holding the queue's lock and the thread's next notice hangs.
    void Deliver()
    {
        // Makes exactly one call per event known to be queued, and none when the two counts are
        // equal.
        for (; m_delivered < m_queued.load(); m_delivered++)
            ProcessPendingEvents();
    }
    void QueueEvent(wxEvent* event) override
    {
        wxEvtHandler::QueueEvent(event);
        // Counted after the event is in the queue. The other way round, Deliver could see the
        // count too early and call into an empty queue.
        m_queued++;
    }

private:
    void OnNotice(wxThreadEvent&) { count++; }
    // Atomic because the receive thread raises it while the test's thread reads it. The delivered
    // count is touched by Deliver alone and needs no protection.
    std::atomic<int> m_queued{0};
    int m_delivered = 0;
};

// Asks every 2 ms until DONE holds or the time is up, and asks at least once. DONE runs on the
// calling thread, so it may take pictures or deliver notices itself.
bool WaitFor(const std::function<bool()>& done, int ms = 3000)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class ReceiveThread : public testing::Test {
protected:
    void SetUp() override
    {
        g_fake.Reset();
        names = {"CAM A (Video)", "CAM B (Video)"};
        // The tile's address is the second entry, so a thread that simply took the first source
        // would be caught.
        urls = {"127.0.90.2:5961", "127.0.90.1:5961"};
        pictures.SetViewSize(320, 240);
    }
    // Stops the thread before the fixture's members go, since it holds pointers to the pictures
    // and the notices. It also runs when an ASSERT has left the test early.
    void TearDown() override { StopThread(); }

    void Announce()
    {
        std::lock_guard<std::mutex> lock(g_fake.mutex);
        g_fake.sources.clear();
        // The sources only point into the fixture's strings, so NAMES and URLS must stay unchanged
        // for as long as they are announced.
        for (size_t i = 0; i < names.size(); i++)
            g_fake.sources.push_back({names[i].c_str(), urls[i].c_str()});
    }

    // Passing a null NDI gives the thread no runtime. After Start a test must call StopThread
    // before starting again, or the first thread's pointer is lost.
    void Start(bool high = false, const NDIlib_runtime* ndi = FakeTable())
    {
        NDIRecvOwner owner;
        owner.ndi = ndi;
        owner.address = "127.0.90.1:5961";
        owner.highBandwidth = high;
        owner.quality = high ? video::ScaleQuality::High : video::ScaleQuality::Fast;
        owner.pictures = &pictures;
        owner.events = &notices;
        thread = new CNDIRcvThread(owner);
        ASSERT_EQ(thread->Run(), wxTHREAD_NO_ERROR);
    }

    // Asks the thread to stop and returns how long it took to end.
    double StopThread()
    {
        // Makes a second call harmless, so TearDown can follow a test that has already stopped its
        // thread.
        if (!thread)
            return 0;
        const auto t0 = Clock::now();
        thread->RequestStop();
        // The thread object is deleted here and does not delete itself, so it must have ended
        // first. The time measured runs from the request to that end.
        thread->Wait(wxTHREAD_WAIT_BLOCK);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        delete thread;
        thread = nullptr;
        return ms;
    }

    bool Connected()
    {
        return WaitFor([&] { return pictures.IsReceiving(); });
    }

    std::vector<std::string> names, urls;
    video::PictureExchange pictures;
    Notices notices;
    CNDIRcvThread* thread = nullptr;
};

} // namespace

TEST_F(ReceiveThread, ConnectsToItsSourceAndHandsPicturesOver)
{
    Announce();
    Start(false);
    ASSERT_TRUE(Connected());
    {
        std::lock_guard<std::mutex> lock(g_fake.mutex);
        EXPECT_EQ(g_fake.connectedTo, "127.0.90.1:5961") << "the entry whose address is the tile's";
        EXPECT_EQ(g_fake.settings.color_format, NDIlib_recv_color_format_RGBX_RGBA);
        EXPECT_EQ(g_fake.settings.bandwidth, NDIlib_recv_bandwidth_lowest);
        EXPECT_FALSE(g_fake.settings.allow_video_fields);
        EXPECT_EQ(g_fake.findersOpen, 0) << "the finder is gone once connected";
    }
    // Rows with padding: the padding never shows.
    FakeFrame f;
    f.width = 64;
    f.height = 36;
    // 256 bytes of pixels and 48 of padding, 304 in a row.
    f.stride = 64 * 4 + 48;
    f.r = 200;
    f.g = 100;
    f.b = 20;
    f.timestamp = 1234;
    for (int i = 0; i < 5; i++)
        g_fake.Queue(f);
    ASSERT_TRUE(WaitFor([&] { return pictures.Counters().received == 5; }));
    // A frame counts as received on arrival, before it is converted. Waiting until all five are
    // freed as well keeps the test from looking while the last one is still in work.
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> lock(g_fake.mutex);
        return g_fake.framesFreed == 5;
    })) << "every frame goes back to the runtime";

    notices.Deliver();
    EXPECT_EQ(notices.count, 1) << "one notice while none was taken";
    const video::Picture* p = pictures.TakeNewest();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->width, 320);
    EXPECT_EQ(p->height, 180);
    EXPECT_EQ(p->timestamp, 1234);
    // Scaled up 5 times: libyuv's bilinear filter may be off by a step or two.
    for (size_t i = 0; i < p->pixels.size(); i += 4) {
        // Blue comes first in the picture, so the frame's 200, 100, 20 is expected here as 20,
        // 100, 200.
        ASSERT_NEAR(p->pixels[i], 20, 3);
        ASSERT_NEAR(p->pixels[i + 1], 100, 3);
        ASSERT_NEAR(p->pixels[i + 2], 200, 3);
    }
    const video::VideoCounters c = pictures.Counters();
    EXPECT_EQ(c.width, 64);
    EXPECT_EQ(c.height, 36);
    EXPECT_EQ(c.rateN, 30000);
    EXPECT_EQ(c.shown, 1u);
    EXPECT_EQ(c.dropped, 4u);

    pictures.NoticeTaken();
    g_fake.Queue(f);
    ASSERT_TRUE(WaitFor([&] { return pictures.Counters().received == 6; }));
    // The notice follows the received count, so it may not be queued yet. Each round delivers what
    // has come so far, and the check after the wait gives the verdict.
    WaitFor([&] {
        notices.Deliver();
        return notices.count == 2;
    });
    EXPECT_EQ(notices.count, 2) << "a taken notice lets the next picture send another";
}

TEST_F(ReceiveThread, HighQualityAsksForTheHighestBandwidth)
{
    Announce();
    Start(true);
    ASSERT_TRUE(Connected());
    // Held to the end of the test body and released before TearDown. Stopping the thread under
    // this lock would hang, because recv_destroy needs it too.
    std::lock_guard<std::mutex> lock(g_fake.mutex);
    EXPECT_EQ(g_fake.settings.bandwidth, NDIlib_recv_bandwidth_highest);
}

TEST_F(ReceiveThread, SkipsFramesItCannotDrawWithOneLogLineEach)
{
    // Made before the thread starts, so that no line is missed.
    LogCapture log;
    Announce();
    Start();
    ASSERT_TRUE(Connected());
    FakeFrame good;
    good.width = 32;
    good.height = 18;
    good.r = 10;
    good.g = 20;
    good.b = 30;
    FakeFrame bgrx = good;
    bgrx.fourcc = Code('B', 'G', 'R', 'X');
    FakeFrame uyvy = good;
    uyvy.fourcc = Code('U', 'Y', 'V', 'Y');
    FakeFrame field = good;
    field.format = NDIlib_frame_format_type_field_0;
    // The second frame of each bad kind, and the third BGRX one, must add no line. As the eighth
    // frame repeats the kind of the seventh, all three lines are due before the eighth is counted.
    for (const FakeFrame* f : {&good, &bgrx, &bgrx, &bgrx, &uyvy, &uyvy, &field, &field})
        g_fake.Queue(*f);
    ASSERT_TRUE(WaitFor([&] { return pictures.Counters().received == 8; }));

    const std::vector<std::string> lines = LogCapture::Texts(log.Take());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("BGRX"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("127.0.90.1:5961"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("UYVY"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("single fields"), std::string::npos) << lines[2];
    const video::Picture* p = pictures.TakeNewest();
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->pixels[0], 30, 3) << "the one good frame, not a BGRX one read as RGBX";
    EXPECT_NEAR(p->pixels[2], 10, 3);
    // Frames that cannot be drawn count as received and as dropped: 3 BGRX, 2 UYVY and 2 fields
    // make 7.
    EXPECT_EQ(pictures.Counters().dropped, 7u);
}

TEST_F(ReceiveThread, KeepsPlayingWhenTheSourceChangesItsSize)
{
    Announce();
    Start();
    ASSERT_TRUE(Connected());
    FakeFrame wide;
    wide.width = 64;
    wide.height = 36;
    wide.r = 255;
    FakeFrame square = wide;
    square.width = 48;
    square.height = 36;
    square.r = 0;
    square.b = 255;
    // Counted on arrival, handed over after the conversion: wait for the picture itself.
    const video::Picture* p = nullptr;
    // Takes pictures until the one with this number comes, and leaves it in P for the checks. The
    // number must match exactly, so it has to be that of the last frame queued.
    auto waitPicture = [&](uint64_t number) {
        return WaitFor([&] {
            p = pictures.TakeNewest();
            return p && p->number == number;
        });
    };
    g_fake.Queue(wide);
    ASSERT_TRUE(waitPicture(1));
    EXPECT_EQ(p->height, 180);
    g_fake.Queue(square);
    g_fake.Queue(square);
    ASSERT_TRUE(waitPicture(3));
    // 64x36 in the 320x240 view gave 180 rows; 48x36 has the view's own 4:3 shape and fills it.
    EXPECT_EQ(p->width, 320);
    EXPECT_EQ(p->height, 240);
    EXPECT_GE(p->pixels[0], 250) << "blue: the new frames are drawn";
    EXPECT_LE(p->pixels[2], 5);
    EXPECT_EQ(pictures.Counters().width, 48);
    EXPECT_TRUE(pictures.IsReceiving()) << "the thread goes on";
}

TEST_F(ReceiveThread, PtzGoesThroughTheReceiverOnceItExists)
{
    Start();
    // Gives the thread time to begin its search. With nothing announced it cannot get further.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_FALSE(thread->PanTiltSpeed(0.5f, -0.25f)) << "still searching: no receiver";
    Announce();
    ASSERT_TRUE(Connected());
    EXPECT_TRUE(thread->PanTiltSpeed(0.5f, -0.25f));
    EXPECT_TRUE(thread->ZoomSpeed(-3)) << "sent clamped to the runtime's range";
    EXPECT_TRUE(thread->FocusSpeed(0.75f));
    // Not a number is sent as 0, so the camera stands still in that direction, and 7 is cut to 1.
    EXPECT_TRUE(thread->PanTiltSpeed(std::nanf(""), 7));
    // Stopped before the lock is taken: the thread needs the same mutex to destroy its receiver,
    // which is counted below.
    StopThread();
    std::lock_guard<std::mutex> lock(g_fake.mutex);
    // Four entries for five calls: the one refused during the search never reached the runtime.
    const std::vector<std::string> expected = {"pan-tilt 0.500000 -0.250000", "zoom -1.000000", "focus-speed 0.750000",
                                               "pan-tilt 0.000000 1.000000"};
    EXPECT_EQ(g_fake.ptz, expected);
    EXPECT_EQ(g_fake.receiversDestroyed, 1);
}

// Whether the source takes PTZ requests is asked once it is connected; the
// tile steers a source that does not with VISCA.
TEST_F(ReceiveThread, AsksWhetherTheSourceTakesPtzOnceConnected)
{
    for (bool supported : {true, false}) {
        SCOPED_TRACE(supported);
        {
            // Set before the thread starts, and anew in each round, because Reset puts it back to
            // true.
            std::lock_guard<std::mutex> lock(g_fake.mutex);
            g_fake.ptzSupported = supported;
        }
        Announce();
        Start();
        ASSERT_TRUE(Connected());
        EXPECT_FALSE(thread->PtzSupported()) << "not known before the connection says so";
        FakeFrame frame;
        frame.width = 32;
        frame.height = 18;
        // The first frame is what moves the thread on to ask about PTZ; until then the answer
        // stays false even though a receiver exists.
        g_fake.Queue(frame);
        EXPECT_TRUE(WaitFor([&] { return pictures.TakeNewest() != nullptr; }));
        // The answer is stored by the receive thread; the picture may come first.
        EXPECT_TRUE(WaitFor([&] { return thread->PtzSupported() == supported; })) << thread->PtzSupported();
        StopThread();
        g_fake.Reset();
    }
}

TEST_F(ReceiveThread, StopsPromptlyWhetherSearchingOrReceiving)
{
    Start(); // no source on the network
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LT(StopThread(), 1500) << "searching";
    {
        std::lock_guard<std::mutex> lock(g_fake.mutex);
        // Without a source no receiver may be made, and the finder must be closed on the way out.
        EXPECT_EQ(g_fake.receivers, 0);
        EXPECT_EQ(g_fake.findersOpen, 0);
    }
    Announce();
    Start();
    ASSERT_TRUE(Connected());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LT(StopThread(), 1500) << "receiving";
    EXPECT_FALSE(pictures.IsReceiving());
    std::lock_guard<std::mutex> lock(g_fake.mutex);
    // Only the second run had a receiver, and stopping destroyed it exactly once.
    EXPECT_EQ(g_fake.receiversDestroyed, 1);
}

TEST_F(ReceiveThread, WithoutARuntimeEndsAtOnce)
{
    // The thread still starts, which Start asserts, and then finds no runtime. Stopping it
    // afterwards must work as for any other.
    Start(false, nullptr);
    EXPECT_LT(StopThread(), 1500);
    EXPECT_FALSE(pictures.IsReceiving());
    EXPECT_EQ(pictures.Counters().received, 0u);
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Lives until main returns, so the toolkit is there for the whole run of the tests. If it
    // cannot start, main ends with 1 and the run counts as failed.
    wxInitializer wx; // queued events need an application object
    if (!wx.IsOk())
        return 1;
    return RUN_ALL_TESTS();
}
