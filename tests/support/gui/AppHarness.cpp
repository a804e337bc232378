/*
 * Drives the real application from a test by running its main loop in bounded stretches.
 * RunLoopUntil is the base: the other waits, the start and the shutdown go through it, so
 * application events are handled while a test waits. The fixtures build on that, with AppTest
 * starting and closing the application and StationTest setting the environment first. The
 * remaining helpers stand in for the surroundings: environment variables, standard error, message
 * boxes and the screen.
 */
#include "AppHarness.h"

#include "IdleBuild.h"

#include "CameraSession.h"
#include "MyListCtrl.h"

#include "CNDIDetectThread.h"
#include "LogRouting.h"
#include "MySimpleWindow.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

bool g_guiReady = false;

bool RunLoopUntil(const std::function<bool()>& done, int timeoutMs)
{
    if (done())
        return true;
    wxStopWatch watch;
    bool finished = false;
    wxTimer timer;
    // The condition is polled from a timer inside the loop, every 5 ms, so it runs on the main
    // thread between other events.
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (done()) {
            finished = true;
            wxTheApp->ExitMainLoop();
        } else if (watch.Time() > timeoutMs) {
            wxTheApp->ExitMainLoop();
        }
    });
    timer.Start(5);
    wxTheApp->MainLoop();
    timer.Stop();
    // The loop can also end by timeout or by another exit, so the condition gets one last look.
    return finished || done();
}

void Press(wxWindow* button)
{
    ASSERT_NE(button, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

void RunLoopFor(int ms)
{
    wxStopWatch watch;
    // The extra second keeps the timeout behind the condition: for 200 ms the limit is 1200.
    RunLoopUntil([&] { return watch.Time() >= ms; }, ms + 1000);
}

bool WaitShown(MyImagePanel* tile, int count, int timeoutMs)
{
    // Counted from now: with 40 already shown and COUNT 3, the wait ends at 43.
    const uint64_t start = tile->GetPictures().Counters().shown;
    return RunLoopUntil([&] { return tile->GetPictures().Counters().shown >= start + (uint64_t)count; }, timeoutMs);
}

wxImage Grab(wxWindow* window)
{
    // Repaints what is still invalid at once, so the copy below does not pick up old pixels.
    window->Update();
    const wxSize size = window->GetClientSize();
    wxClientDC screen(window);
    wxBitmap bitmap(size.x, size.y, 24);
    wxMemoryDC memory(bitmap);
    memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    // The bitmap must leave the memory DC before it is converted.
    memory.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : m_name(name)
{
    if (const char* old = getenv(name)) {
        m_hadValue = true;
        // Copied, because the setenv below may invalidate the pointer from getenv.
        m_oldValue = old;
    }
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    if (m_hadValue)
        setenv(m_name.c_str(), m_oldValue.c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

StderrCapture::StderrCapture()
{
    char path[] = "/tmp/tavlin-stderr-XXXXXX";
    int fd = mkstemp(path);
    m_path = path;
    fflush(stderr);
    m_savedFd = dup(2);
    dup2(fd, 2);
    close(fd);
}

std::string StderrCapture::Finish()
{
    // The destructor calls this again after an explicit Finish; descriptor 2 must not be restored
    // twice from a closed copy.
    if (m_done)
        return m_text;
    m_done = true;
    fflush(stderr);
    dup2(m_savedFd, 2);
    close(m_savedFd);
    std::ifstream in(m_path);
    std::stringstream text;
    text << in.rdbuf();
    m_text = text.str();
    unlink(m_path.c_str());
    fputs(m_text.c_str(), stderr); // keep it visible in the test's output
    return m_text;
}

StderrCapture::~StderrCapture()
{
    Finish();
}

int MessageBoxCatcher::Enter(wxDialog* dialog)
{
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
        m_shown.emplace_back(box->GetMessage(), box->GetCaption());
        return wxID_OK;
    }
    // wxID_NONE lets any other dialog open as usual.
    return wxID_NONE;
}

void AppTest::SetUp()
{
    if (!g_guiReady)
        GTEST_SKIP() << "DISPLAY is not set: the application tests need an X server (Xvfb)";
}

void AppTest::StartApp()
{
    ASSERT_TRUE(wxTheApp->CallOnInit());
    // Set before the remaining checks, so that TearDown still closes the application when one of
    // them fails.
    m_started = true;
    ASSERT_NE(Frame(), nullptr);
    ASSERT_EQ(g_pLayout2.load(), Frame());
    // The tests start from a station that has built its windows at idle
    // time, as it has before an operator's first move.
    ASSERT_TRUE(RunLoopUntil([] { return !idle_build::Pending(); }, 30000))
        << "the windows were not built at idle time";
}

void AppTest::StopApp()
{
    if (!m_started)
        return;
    m_started = false;
    if (MyLayout2* frame = Frame(); frame && !frame->IsBeingDeleted())
        frame->Close(true);
    // Close only schedules the frame's destruction; the loop has to run for it to happen, and
    // OnExit comes after.
    EXPECT_TRUE(RunLoopUntil([] { return wxTopLevelWindows.empty(); }, 5000)) << "the main frame was not destroyed";
    App().OnExit();
    // What the application left queued to itself dies with the process in real life.
    App().DeletePendingEvents();
    EXPECT_EQ(g_pLayout2.load(), nullptr);
    EXPECT_EQ(App().m_pDetectThread, nullptr);
}

void AppTest::TearDown()
{
    StopApp();
}

void StationTest::SetUp()
{
    AppTest::SetUp();
    if (IsSkipped())
        return;
    m_bind = std::make_unique<ScopedEnv>("TAVLIN_VISCA_BIND", m_station);
    std::unique_ptr<ScopedEnv> runtime;
    // Local on purpose of scope: this variable is restored when SetUp returns, while m_bind lasts
    // as long as the fixture.
    if (m_video)
        runtime = std::make_unique<ScopedEnv>("NDI_RUNTIME_DIR_V4", TAVLIN_STANDIN_DIR);
    StartApp();
}

void StationTest::TearDown()
{
    StopApp();
    // Its own StopApp call returns at once, since m_started is already false.
    AppTest::TearDown();
}

MyProperties* StationTest::Properties()
{
    return Frame()->GetSimpleWindow()->GetProperties();
}

CameraSession* StationTest::Session()
{
    return App().GetSession();
}

bool StationTest::TickWhenListed(const std::string& url)
{
    long row = -1;
    RunLoopUntil(
        [&] {
            MyListCtrl* list = Frame()->GetCameraList();
            for (long r = 0; r < list->GetItemCount(); r++)
                if (list->GetItemText(r, MyListCtrl::COLUMN_ADDRESS).utf8_string() == url)
                    row = r;
            return row >= 0;
        },
        15000);
    if (row < 0)
        return false;
    // Ticking starts the second wait, which ends when the session's record for this address is
    // marked loaded.
    Frame()->GetCameraList()->CheckItem(row, true);
    wxTheApp->ProcessPendingEvents();
    return RunLoopUntil(
        [&] {
            MyCameraInfo* info = Session()->Records().Find(wxString::FromUTF8(url.c_str()));
            return info && info->m_bLoaded;
        },
        8000);
}
