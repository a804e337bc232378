// Discovery to the camera list: simulated cameras appear once each, repeats and
// the sixteen-camera limit are logged, long lists stay within the thread's
// slots, stop and restart end the old thread first.
// Addresses: 127.0.80.1 to 127.0.80.9, .21 to .37, .101 to .141 and .250 (DiscoveryWaker).
#include "DiscoveryHarness.h"

#include "MyListCtrl.h"
#include "MyToolbar.h"
#include "MyEvents.h"
#include "CNDIDetectThread.h"

#include <wx/button.h>
#include <wx/stopwatch.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records the index of every found-source event the application handles.
class FoundSources {
public:
    FoundSources()
    {
        wxGetApp().Bind(wxEventTypeTag<wxCommandEvent>(wxEVT_COMMAND_NDIDetectTHREAD_FOUND_SOURCE),
                        &FoundSources::OnFound, this);
    }
    ~FoundSources()
    {
        wxGetApp().Unbind(wxEventTypeTag<wxCommandEvent>(wxEVT_COMMAND_NDIDetectTHREAD_FOUND_SOURCE),
                          &FoundSources::OnFound, this);
    }
    std::vector<int> m_indexes;

private:
    void OnFound(wxCommandEvent& event)
    {
        m_indexes.push_back(event.GetInt());
        event.Skip();
    }
};

// Counts the completed events.
class Completed {
public:
    Completed()
    {
        wxGetApp().Bind(wxEventTypeTag<wxCommandEvent>(wxEVT_COMMAND_NDIDetectTHREAD_COMPLETED),
                        &Completed::OnCompleted, this);
    }
    ~Completed()
    {
        wxGetApp().Unbind(wxEventTypeTag<wxCommandEvent>(wxEVT_COMMAND_NDIDetectTHREAD_COMPLETED),
                          &Completed::OnCompleted, this);
    }
    int m_count = 0;

private:
    void OnCompleted(wxCommandEvent& event)
    {
        m_count++;
        event.Skip();
    }
};

// The lines of TEXT after the last occurrence of MARK.
int LinesAfterLast(const std::string& text, const std::string& mark)
{
    const size_t at = text.rfind(mark);
    if (at == std::string::npos)
        return 0;
    return Count(text.substr(at + mark.size()), "\n");
}

// The start and exit lines of the discovery threads, in log order: 'S' and 'E'.
std::string StartsAndExits(const std::string& log)
{
    const std::string start = "### NDI detection thread has been started.";
    const std::string exit = ">>>>>>>>>>>>>>>>>>>>> Exit the detect thread...";
    std::string sequence;
    size_t at = 0;
    for (;;) {
        const size_t s = log.find(start, at), e = log.find(exit, at);
        if (s == std::string::npos && e == std::string::npos)
            return sequence;
        if (s < e) {
            sequence += 'S';
            at = s + start.size();
        } else {
            sequence += 'E';
            at = e + exit.size();
        }
    }
}

void Click(wxWindow* button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

using Discovery = DiscoveryTest;

// 127.0.80.1 to 127.0.80.4.
TEST_F(Discovery, EachCameraIsListedOnceWithItsAddressAndName)
{
    Cameras first(Cameras::Range(1, 3, "DISC "));
    ASSERT_TRUE(first.Ready());
    FdCapture out(1);
    FdCapture err(2);
    StartWithRuntime();
    ASSERT_TRUE(WaitListed(first)) << Log();

    // A camera that starts later is added on the next pass, which repeats the others.
    Cameras later(Cameras::Range(4, 1, "DISC "));
    ASSERT_TRUE(later.Ready());
    ASSERT_TRUE(WaitListed(later)) << Log();
    ASSERT_TRUE(RunLoopUntil([&] { return Count(Log(), "Same camera source exists: 127.0.80.3:5961") >= 1; }, 5000));

    const std::string log = Log();
    const std::string stdoutText = out.Text();
    const std::string stderrText = err.Text();
    for (const auto* set : {&first, &later}) {
        for (const auto& c : set->List()) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(RowsOf(c.Url()), 1);
            const long row = RowOf(c.Url());
            EXPECT_EQ(Cell(row, MyListCtrl::COLUMN_NAME), c.name);
            EXPECT_EQ(Cell(row, MyListCtrl::COLUMN_CLASS_ID), "");
            EXPECT_EQ(Count(log, "Found: " + c.name + " IP address: " + c.Url() + "\n"), 1);
            EXPECT_EQ(Count(stderrText, "AddItem -> NAME: " + c.name + "\n"), 1);
            EXPECT_NE(stdoutText.find(". " + c.name + "\n"), std::string::npos);
        }
    }
    EXPECT_EQ(Count(log, "### NDI detection thread has been started.\n"), 1);
    if (g_isolatedNetwork) {
        EXPECT_EQ(List()->GetItemCount(), 4);
        EXPECT_NE(stdoutText.find("Network sources (4 found).\n1. DISC "), std::string::npos) << stdoutText;
        EXPECT_NE(stdoutText.find("\n4. DISC "), std::string::npos) << stdoutText;
        // The newcomer has been announced once: the repeats were of the others.
        EXPECT_EQ(Count(log, "Same camera source exists: 127.0.80.4:5961"), 0);
    }

    // Selecting a row fills the source information; no video has arrived yet.
    const long row = RowOf("127.0.80.2:5961");
    List()->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    MyListCtrl* info = Frame()->GetSourceInfoList();
    ASSERT_TRUE(RunLoopUntil([&] { return info->GetItemCount() == 9; }, 2000));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Name", "DISC 2"},         {"URL", "127.0.80.2:5961"}, {"Video width", "0"},
        {"Video height", "0"},      {"Audio channel", "0"},     {"Audio bits_per_sample", "0"},
        {"Audio sample rate", "0"}, {"VISCA", "online"},        {"Protocol", "VISCA over IP, UDP 52381"}};
    for (int i = 0; i < 9; i++) {
        EXPECT_EQ(info->GetItemText(i, 0).utf8_string(), expected[i].first);
        EXPECT_EQ(info->GetItemText(i, 1).utf8_string(), expected[i].second);
    }
}

// 127.0.80.21 to 127.0.80.37.
TEST_F(Discovery, SeventeenthCameraIsTooMany)
{
    Cameras cameras(Cameras::Range(21, 17, "MANY "));
    ASSERT_TRUE(cameras.Ready());
    StartWithRuntime();
    ASSERT_TRUE(RunLoopUntil([&] { return Count(Log(), "Too many Camera sources.\n") >= 1; }, 20000)) << Log();
    EXPECT_EQ(List()->GetItemCount(), MyLayout2::MAX_CAMERA_SOURCES);
    EXPECT_EQ(Frame()->GetCameraSourceCount(), MyLayout2::MAX_CAMERA_SOURCES);
    if (g_isolatedNetwork) {
        int listed = 0;
        for (const auto& c : cameras.List())
            listed += RowsOf(c.Url());
        EXPECT_EQ(listed, 16);
    }
}

// 127.0.80.101 to 127.0.80.141: more sources than the thread has slots, and a
// stop request in the middle of announcing them.
TEST_F(Discovery, LongListStaysWithinTheSlotsAndStopsPromptly)
{
    Cameras cameras(Cameras::Range(101, 40, "LONG "));
    ASSERT_TRUE(cameras.Ready());
    FdCapture out(1);
    FoundSources found;
    Completed completed;
    StartWithRuntime();

    // A whole pass over the forty: each is listed on standard output, only the first 32 are reported.
    ASSERT_TRUE(RunLoopUntil([&] { return LinesAfterLast(out.Text(), "Network sources (40 found).\n") >= 40; }, 30000))
        << out.Text();
    RunLoopFor(100);
    ASSERT_FALSE(found.m_indexes.empty());
    EXPECT_LT(*std::max_element(found.m_indexes.begin(), found.m_indexes.end()), CNDIDetectThread::SOURCE_SLOTS);
    EXPECT_EQ(*std::min_element(found.m_indexes.begin(), found.m_indexes.end()), 0);
    EXPECT_EQ(List()->GetItemCount(), MyLayout2::MAX_CAMERA_SOURCES);
    EXPECT_NE(out.Text().find("40. LONG "), std::string::npos);

    // One more camera starts a pass over 41; stop the thread a few sources into it.
    Cameras extra(Cameras::Range(141, 1, "LONG "));
    ASSERT_TRUE(extra.Ready());
    const std::string mark = "Network sources (41 found).\n";
    ASSERT_TRUE(RunLoopUntil([&] { return LinesAfterLast(out.Text(), mark) >= 3; }, 20000)) << out.Text();
    wxStopWatch watch;
    App().StopThread();
    const long stopMs = watch.Time();
    const int linesAtStop = LinesAfterLast(out.Text(), mark);
    RecordProperty("stop_ms", (int)stopMs);
    fprintf(stderr, "stop during the announcement took %ld ms\n", stopMs);

    EXPECT_EQ(App().m_pDetectThread, nullptr);
    EXPECT_LE(linesAtStop, 5) << "the thread went on announcing after the stop request";
    EXPECT_TRUE(RunLoopUntil([&] { return completed.m_count == 1; }, 2000));
    RunLoopFor(300);
    EXPECT_EQ(LinesAfterLast(out.Text(), mark), linesAtStop) << "a source was announced after the thread ended";
    EXPECT_EQ(Count(Log(), ">>>>>>>>>>>>>>>>>>>>> Exit the detect thread...\n"), 1);
}

// 127.0.80.5 and 127.0.80.6.
TEST_F(Discovery, RefreshEmptiesBothListsAndDiscoveryFillsThemAgain)
{
    Cameras cameras(Cameras::Range(5, 2, "REFRESH "));
    ASSERT_TRUE(cameras.Ready());
    FdCapture err(2);
    StartWithRuntime();
    ASSERT_TRUE(WaitListed(cameras)) << Log();
    List()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    ASSERT_TRUE(RunLoopUntil([&] { return Frame()->GetSourceInfoList()->GetItemCount() == 9; }, 2000));

    Click(Frame()->GetToolbar()->m_pRefresh);
    EXPECT_EQ(List()->GetItemCount(), 0);
    EXPECT_EQ(Frame()->GetSourceInfoList()->GetItemCount(), 0);
    EXPECT_EQ(Frame()->GetCameraSourceCount(), 0);

    ASSERT_TRUE(WaitListed(cameras)) << Log();
    for (const auto& c : cameras.List())
        EXPECT_EQ(RowsOf(c.Url()), 1) << c.name;
    EXPECT_EQ(Count(err.Text(), "###################### Restart the detection thread.\n"), 1);
    EXPECT_EQ(StartsAndExits(Log()), "SES");
}

// 127.0.80.7 to 127.0.80.9 and the waker's 127.0.80.250: the GUI thread falls
// behind while passes follow each other, so found-source events are handled
// while the thread rewrites the slots they name. Every row must still pair a
// camera's address with its own name.
TEST_F(Discovery, SlotsRewrittenWhileEventsArePending)
{
    if (!g_isolatedNetwork)
        GTEST_SKIP() << "needs a network of its own (the waker's source would reach other programs)";
    Cameras cameras(Cameras::Range(7, 3, "BUSY "));
    ASSERT_TRUE(cameras.Ready());
    StartWithRuntime();
    ASSERT_TRUE(WaitListed(cameras)) << Log();
    {
        DiscoveryWaker waker; // a change every 50 ms: passes back to back
        for (int i = 0; i < 6; i++) {
            wxMilliSleep(250 + 70 * i); // the GUI thread is busy; events pile up
            RunLoopFor(150);
        }
    }
    EXPECT_EQ(Count(Log(), "Source information seems wrong."), 0);
    for (long row = 0; row < List()->GetItemCount(); row++) {
        const std::string address = Cell(row, MyListCtrl::COLUMN_ADDRESS);
        const std::string name = Cell(row, MyListCtrl::COLUMN_NAME);
        EXPECT_EQ(RowsOf(address), 1) << address;
        if (address == "127.0.80.250:5961")
            EXPECT_EQ(name.rfind("WAKE ", 0), 0u) << name;
        else
            EXPECT_EQ("BUSY " + address.substr(std::string("127.0.80.").size(), 1), name) << address;
    }
    EXPECT_EQ(List()->GetItemCount(), 4);
}

// No cameras needed: the threads' start and exit lines must alternate.
TEST_F(Discovery, RestartNeverLeavesTwoDiscoveryThreads)
{
    Completed completed;
    StartWithRuntime();
    ASSERT_TRUE(RunLoopUntil([&] { return StartsAndExits(Log()) == "S"; }, 5000));
    // Stop and restart requests in a burst, as repeated Refresh clicks make them.
    std::unique_ptr<DiscoveryWaker> waker;
    if (g_isolatedNetwork)
        waker = std::make_unique<DiscoveryWaker>(); // no waiting out the first thread's wait for a change
    for (int i = 0; i < 3; i++) {
        App().QueueEvent(new wxCommandEvent(wxEVT_COMMAND_STOP));
        App().QueueEvent(new wxCommandEvent(wxEVT_COMMAND_RESTART));
        App().QueueEvent(new wxCommandEvent(wxEVT_COMMAND_RESTART));
    }
    // Seven threads were started in all; six have ended, each before the next began.
    ASSERT_TRUE(RunLoopUntil([&] { return StartsAndExits(Log()).size() == 13; }, 20000)) << Log();
    EXPECT_EQ(StartsAndExits(Log()), "SESESESESESES");
    EXPECT_EQ(completed.m_count, 6);
    EXPECT_NE(App().m_pDetectThread, nullptr);
}

// A found-source event that names no slot, or that a stopped thread left behind.
TEST_F(Discovery, EventsWithoutAValidSlotAddNothing)
{
    StartWithRuntime();
    ASSERT_TRUE(RunLoopUntil([&] { return StartsAndExits(Log()) == "S"; }, 5000));
    const long serial = App().m_pDetectThread->GetSerial();
    struct Case {
        int index;
        long serial;
        bool reported;
    };
    for (const Case& c :
         {Case{40, serial, true}, Case{-1, serial, true}, Case{0, serial, true}, Case{0, serial + 1000, false}}) {
        SCOPED_TRACE(c.index);
        const int before = Count(Log(), "!!!!!!!!!!!!!!!!!!!!!!!Source information seems wrong.\n");
        auto* event = new wxCommandEvent(wxEVT_COMMAND_NDIDetectTHREAD_FOUND_SOURCE, 0);
        event->SetInt(c.index);
        event->SetExtraLong(c.serial);
        App().QueueEvent(event);
        RunLoopFor(100);
        EXPECT_EQ(Count(Log(), "!!!!!!!!!!!!!!!!!!!!!!!Source information seems wrong.\n") - before,
                  c.reported ? 1 : 0);
    }
    EXPECT_EQ(List()->GetItemCount(), 0);
}

// No cameras at all: the thread only reports that nothing changed.
TEST_F(Discovery, QuietNetworkOnlyReportsNoChange)
{
    if (!g_isolatedNetwork)
        GTEST_SKIP() << "needs a network of its own";
    FdCapture out(1);
    FdCapture err(2);
    FoundSources found;
    StartWithRuntime();
    ASSERT_TRUE(RunLoopUntil([&] { return Count(err.Text(), "No change to the sources found.\n") >= 1; }, 8000));
    EXPECT_EQ(out.Text().find("Network sources"), std::string::npos);
    EXPECT_TRUE(found.m_indexes.empty());
    EXPECT_EQ(List()->GetItemCount(), 0);
}

} // namespace
