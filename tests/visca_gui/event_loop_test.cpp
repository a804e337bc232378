// A camera that never answers must not freeze the window: while an exchange
// waits its 1.5 seconds, the event loop keeps running. Needs a display.
// Addresses: receives on 127.0.71.1:52381; the silent camera is 127.0.71.11.
#include "SimHarness.h"
#include "VISCAExchange.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/wx.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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

TEST(EventLoop, KeepsRunningWhileAnExchangeWaitsForASilentCamera)
{
    camsim_test::UdpPeer silentCamera("127.0.71.11", 52381); // receives, never answers
    ASSERT_TRUE(silentCamera.Bound());
    VISCAExchange exchange("127.0.71.1");
    ASSERT_TRUE(exchange.IsOk());
    MyVISCAoverIP camera;

    std::vector<Clock::time_point> ticks;
    wxTimer ticker;
    ticker.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { ticks.push_back(Clock::now()); });
    int result = 0;
    Clock::time_point begin, end;
    wxTheApp->CallAfter([&] {
        ticker.Start(2);
        begin = Clock::now();
        result = exchange.SendVISCACommand(&camera, INQ_ZOOM_POSITION, "127.0.71.11", VISCA_CAMERA_PORT);
        end = Clock::now();
        ticker.Stop();
        wxTheApp->ExitMainLoop();
    });
    wxTheApp->OnRun();

    EXPECT_EQ(result, -1);
    auto ms = [](Clock::duration d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); };
    EXPECT_GE(ms(end - begin), 1450);
    ASSERT_GT(ticks.size(), 10u) << "the event loop did not run during the wait";
    long long longest = ms(ticks.front() - begin);
    for (size_t i = 1; i < ticks.size(); ++i)
        longest = std::max<long long>(longest, ms(ticks[i] - ticks[i - 1]));
    longest = std::max<long long>(longest, ms(end - ticks.back()));
    std::printf("first tick after %lld ms, last before end %lld ms\n",
                static_cast<long long>(ms(ticks.front() - begin)), static_cast<long long>(ms(end - ticks.back())));
    std::printf("event loop: %zu timer ticks during a %lld ms wait, longest stall %lld ms\n", ticks.size(),
                static_cast<long long>(ms(end - begin)), longest);
    // A frozen loop would stall for the whole 1.5 seconds.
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
