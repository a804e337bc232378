// Runs the real application object in the test process: wxWidgets is started
// once by the test program's main(); each test starts the application with
// OnInit, drives it through the real event loop and shuts it down with the
// window's close sequence and OnExit.
#pragma once

#include "MyApp.h"
#include "MyImagePanel.h"
#include "MyLayout2.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// True once main() has started wxWidgets on a display.
extern bool g_guiReady;

// A test program whose tests need a network of their own (discovery must see
// only the cameras they start) calls this during static initialisation:
//   static const bool kOwnNetwork = RequestOwnNetwork();
// main() then moves the process into a new network namespace before any
// thread starts, when it is allowed to.
bool RequestOwnNetwork();
// True when this test program runs in a network namespace of its own.
extern bool g_isolatedNetwork;

// Runs the application's main loop until DONE returns true or TIMEOUT_MS pass.
// Returns DONE's last answer.
bool RunLoopUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// Runs the main loop for about MS milliseconds.
void RunLoopFor(int ms);

// Clicks BUTTON as the operator does: its wxEVT_BUTTON through its own handler.
void Press(wxWindow* button);

// Runs the main loop until TILE has shown COUNT more pictures than now.
bool WaitShown(MyImagePanel* tile, int count, int timeoutMs = 10000);

// What WINDOW shows on the screen now.
wxImage Grab(wxWindow* window);

// Sets or clears an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();

private:
    std::string m_name;
    bool m_hadValue = false;
    std::string m_oldValue;
};

// Collects what is written to standard error (file descriptor 2) while it lives.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    // Stops capturing and returns what was written.
    std::string Finish();

private:
    int m_savedFd = -1;
    std::string m_path;
    std::string m_text;
    bool m_done = false;
};

// Answers every message box with OK instead of showing it, and records its text and caption.
class MessageBoxCatcher : public wxModalDialogHook {
public:
    MessageBoxCatcher() { Register(); }
    ~MessageBoxCatcher() override { Unregister(); }
    std::vector<std::pair<wxString, wxString>> m_shown; // message, caption

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override {}
};

// A test that needs the display and a running application.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the application (OnInit). Environment variables must be set before.
    void StartApp();
    // Closes the main frame (if it is still there), waits until it is gone and runs OnExit.
    void StopApp();

    MyApp& App() { return wxGetApp(); }
    MyLayout2* Frame() { return App().GetLayout(); }

    bool m_started = false;
};

class CameraSession;
class MyProperties;

// A test of the running station whose VISCA engine listens on STATION
// (TAVLIN_VISCA_BIND): SetUp starts the application, with the stand-in
// runtime when VIDEO, and TearDown closes it.
class StationTest : public AppTest {
protected:
    explicit StationTest(const char* station, bool video = false) : m_station(station), m_video(video) {}
    void SetUp() override;
    void TearDown() override;

    MyProperties* Properties();
    CameraSession* Session();
    // Waits until discovery lists the camera at URL (address:port), ticks it
    // and waits until the session has read it; false when either did not happen.
    bool TickWhenListed(const std::string& url);

private:
    const char* m_station;
    bool m_video;
    std::unique_ptr<ScopedEnv> m_bind;
};

// Directory of the stand-in runtime built with the tests.
#ifndef TAVLIN_STANDIN_DIR
#error "TAVLIN_STANDIN_DIR must name the directory of the stand-in libndi.so.4"
#endif
