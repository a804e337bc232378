// The window never waits for a camera: in a running wxWidgets event loop, a
// timer keeps ticking while a dead camera, a live camera and a serial camera
// are addressed at once through the engine, whose results reach the GUI
// thread as events (CallAfter). Needs a display.
// Addresses: the engine receives on 127.0.71.1:52381; the live camera is
// 127.0.71.12; nothing answers at 127.0.71.11.
#include "SimHarness.h"
#include "VISCAEngine.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/thread.h>
#include <wx/timer.h>
#include <wx/wx.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using Clock = std::chrono::steady_clock;

class TestApp : public wxApp {
public:
    bool OnInit() override
    {
        frame_ = new wxFrame(nullptr, wxID_ANY, "event loop");
        frame_->Show();
        return true;
    }
    wxFrame* frame_ = nullptr;
};
wxIMPLEMENT_APP_NO_MAIN(TestApp);

namespace {

long long Ms(Clock::duration d)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
}

// What the GUI thread sees of one camera's stream of requests. Touched only
// on the GUI thread.
struct Stream {
    std::string address;
    bool serial = false;
    VISCA_COMMAND_TYPE type = INQ_ZOOM_POSITION;
    bool repeat = true; // submit the next request when a result arrives
    int results = 0;
    int succeeded = 0;
    int offThread = 0; // results handled off the GUI thread
    VISCAOutcome last = VISCAOutcome::Failed;
};

struct Shared {
    bool running = true;
    std::vector<Stream> streams;
    std::vector<Clock::time_point> ticks;
};

} // namespace

TEST(EventLoop, NeverStallsWhileDeadLiveAndSerialCamerasAreAddressed)
{
    camsim_test::SimProcess sim({"--ip", "127.0.71.12", "--serial", "1"}, 2);
    ASSERT_TRUE(sim.Ready());
    const std::string line = sim.Lines()[1];
    const std::string path =
        line.substr(line.find("serial=") + 7, line.find(' ', line.find("serial=")) - line.find("serial=") - 7);
    VISCAEngine::Options options;
    options.bindAddress = "127.0.71.1";
    auto engine = std::make_unique<VISCAEngine>(options);
    ASSERT_TRUE(engine->IsListening());
    ASSERT_TRUE(engine->OpenSerialLine(path, 9600));

    auto shared = std::make_shared<Shared>();
    shared->streams = {{"127.0.71.11", false, INQ_ZOOM_POSITION, false},
                       {"127.0.71.12", false, INQ_ZOOM_POSITION, true},
                       {path + ":81", true, INQ_ZOOM_POSITION, true}};

    wxTimer ticker;
    ticker.Bind(wxEVT_TIMER, [shared](wxTimerEvent&) { shared->ticks.push_back(Clock::now()); });
    Clock::time_point begin, end;
    // Submits the next request of stream I; its result comes back as an event.
    std::function<void(size_t)> submit = [&engine, shared, &submit, &ticker, &end](size_t i) {
        const Stream& s = shared->streams[i];
        VISCARequest request;
        request.type = s.type;
        engine->Submit(s.address, s.serial, request, [shared, i, &submit, &ticker, &end](const VISCAResult& r) {
            const VISCAOutcome outcome = r.outcome;
            const bool ok = r.Succeeded();
            wxTheApp->CallAfter([shared, i, outcome, ok, &submit, &ticker, &end] {
                Stream& s = shared->streams[i];
                s.results++;
                s.succeeded += ok;
                s.offThread += !wxThread::IsMain();
                s.last = outcome;
                if (!shared->running)
                    return;
                if (!s.repeat) {
                    // The dead camera's answer, after its timeout: the end.
                    shared->running = false;
                    end = Clock::now();
                    ticker.Stop();
                    wxTheApp->ExitMainLoop();
                    return;
                }
                submit(i);
            });
        });
    };
    wxTheApp->CallAfter([&] {
        begin = Clock::now();
        ticker.Start(2);
        for (size_t i = 0; i < shared->streams.size(); ++i)
            submit(i);
    });
    wxTheApp->OnRun();
    // Requests still in flight are cancelled; their events are never handled.
    engine.reset();

    const std::vector<Clock::time_point>& ticks = shared->ticks;
    ASSERT_GT(ticks.size(), 10u) << "the event loop did not run while the cameras were addressed";
    long long longest = Ms(ticks.front() - begin);
    for (size_t i = 1; i < ticks.size(); ++i)
        longest = std::max(longest, Ms(ticks[i] - ticks[i - 1]));
    longest = std::max(longest, Ms(end - ticks.back()));
    const Stream& dead = shared->streams[0];
    const Stream& live = shared->streams[1];
    const Stream& serial = shared->streams[2];
    std::printf("event loop: %zu timer ticks (every 2 ms) in %lld ms; longest gap between ticks %lld ms\n",
                ticks.size(), Ms(end - begin), longest);
    std::printf("results on the GUI thread: live camera %d, serial camera %d, dead camera %d (%s)\n", live.results,
                serial.results, dead.results, VISCAOutcomeName(dead.last));

    EXPECT_EQ(dead.last, VISCAOutcome::Timeout);
    EXPECT_GE(Ms(end - begin), 1450);
    // The other cameras went on exchanging while the dead one was waited for.
    EXPECT_GT(live.results, 20);
    EXPECT_EQ(live.succeeded, live.results);
    EXPECT_GT(serial.results, 20);
    EXPECT_EQ(serial.succeeded, serial.results);
    for (const Stream& s : shared->streams)
        EXPECT_EQ(s.offThread, 0) << s.address;
    // A loop that waited for a camera would stall for the whole reply timeout.
    EXPECT_LT(longest, 250);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return 1;
    }
    int rc = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
