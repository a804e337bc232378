// Simulated cameras that announce NDI sources, live capture of standard output
// and standard error, and helpers for the camera list, on top of the
// application harness of tests/app.
#pragma once

#include "AppHarness.h"
#include "SimHarness.h"

#include <sys/types.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// One tavlin-camsim process playing IP cameras whose video side announces an
// NDI source "ADDRESS:5961" named as given.
class Cameras {
public:
    struct Camera {
        std::string address;
        std::string name;
        std::string Url() const { return address + ":5961"; }
    };
    explicit Cameras(std::vector<Camera> cameras);
    ~Cameras();
    bool Ready() const { return m_process && m_process->Ready(); }
    const std::vector<Camera>& List() const { return m_cameras; }
    // Orderly stop: the cameras say goodbye.
    void Stop();

    // COUNT cameras at 127.0.80.FIRST onwards, named PREFIX and their number.
    static std::vector<Camera> Range(int first, int count, const std::string& prefix);

private:
    std::vector<Camera> m_cameras;
    std::unique_ptr<camsim_test::SimProcess> m_process;
};

// While it lives, changes the source list every 50 ms (a source at
// 127.0.80.250 that keeps changing its name), so that a discovery thread
// waiting for a change wakes up and sees a stop request at once. Used only in
// a network of our own: elsewhere other programs' finders would see it.
class DiscoveryWaker {
public:
    DiscoveryWaker();
    ~DiscoveryWaker();

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Sends what the process writes to file descriptor FD (1 or 2) to a file
// while it lives; Text() reads what has arrived so far.
class FdCapture {
public:
    explicit FdCapture(int fd);
    ~FdCapture();
    std::string Text() const;

private:
    int m_fd;
    int m_savedFd = -1;
    std::string m_path;
};

// Occurrences of NEEDLE in HAYSTACK.
int Count(const std::string& haystack, const std::string& needle);

// A message box hook that answers every box with a chosen button and records the boxes.
class BoxAnswer : public wxModalDialogHook {
public:
    explicit BoxAnswer(int answer = wxID_OK) : m_answer(answer) { Register(); }
    ~BoxAnswer() override { Unregister(); }
    int m_answer;
    std::vector<std::pair<std::string, std::string>> m_shown; // message, caption

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override {}
};

// The application started with the stand-in NDI runtime (or with none).
class DiscoveryTest : public AppTest {
protected:
    // Stops the application without waiting out the discovery thread's wait for a change.
    void TearDown() override;

    void StartWithRuntime();
    void StartWithoutRuntime();

    MyListCtrl* List();
    // Row of the camera list whose ADDRESS is ADDRESS, or -1.
    long RowOf(const std::string& address);
    // Rows whose ADDRESS is ADDRESS.
    int RowsOf(const std::string& address);
    std::string Cell(long row, int column);
    // The log pane's text.
    std::string Log();
    // Waits until every camera of CAMERAS is listed.
    bool WaitListed(const Cameras& cameras, int timeoutMs = 15000);
};
