// How the station feels next to a bare wxWidgets frame built with the same
// toolkit (ui-bench-bare), measured in the same run:
//  1. exec to the main window mapped, as the X server reports it (a
//     MapNotify of the window by its name), the two programs started in
//     turn, and the ratio of their medians;
//  2. the longest GUI-thread stall during a scripted operator session in the
//     running station, a 10 ms ping (GuiPing.h) measuring it, next to the
//     bare frame's longest over as long. Every stall over 16 ms is printed
//     with the script's step and, sampled from the GUI thread's stack
//     (StackSampler.h), the station's functions it was in.
// The session runs in a child process ("ui-bench session") that drives the
// real frame in its own event loop, one step per turn of the loop: four
// simulated cameras with video through the stand-in runtime, each ticked and
// selected, the four control pages opened twice, the advanced mode and back,
// a REVERT and a read of a camera's settings.
// Needs DISPLAY (an Xvfb will do); run as root it takes a network namespace
// of its own for the session.
#include "GuiPing.h"
#include "MapTimer.h"
#include "StackSampler.h"

#include "ControlIds.h"
#include "ControlRows.h"
#include "MyAdvancedPanel.h"
#include "MyAdvancedPresetPanel.h"
#include "MyAdvancedWindow.h"
#include "MyApp.h"
#include "MyButton.h"
#include "MyControlTabBase.h"
#include "MyEvents.h"
#include "MyImagePanel.h"
#include "LogRouting.h"
#include "MyLayout2.h"
#include "MyListCtrl.h"
#include "MyProperties.h"
#include "MySimpleWindow.h"
#include "MySlider.h"
#include "MyToolbar.h"
#include "SimHarness.h"

#include <wx/button.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/simplebook.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

wxIMPLEMENT_APP_NO_MAIN(MyApp);

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kStallMs = 16; // a frame at 60 Hz
constexpr const char* kStation = "127.0.99.1";
constexpr int kCameras = 4;
constexpr int kCameraW = 1280, kCameraH = 720, kCameraFps = 30;

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::string CameraUrl(int i)
{
    return "127.0.99." + std::to_string(11 + i) + ":5961";
}

// --- 1. exec to the window mapped -------------------------------------------

int StartUp(int pairs, const std::string& station, const std::string& bare)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        fprintf(stderr, "ui-bench needs DISPLAY (an Xvfb will do)\n");
        return 2;
    }
    // The station as the operator starts it: the vendor's NDI runtime when
    // scripts/setup.sh fetched it, no station file. Without a runtime too,
    // for what loading the runtime costs.
    const std::string runtime = TAVLIN_NDI_RUNTIME_DIR;
    const bool vendor = !runtime.empty() && access((runtime + "/libndi.so.6").c_str(), R_OK) == 0;
    std::vector<double> bareMs, stationMs, noRuntimeMs;
    for (int i = 0; i < pairs; i++) {
        char config[] = "/tmp/ui-bench-config-XXXXXX";
        if (!mkdtemp(config))
            return 2;
        using Env = std::vector<std::pair<std::string, std::string>>;
        const Env common = {{"XDG_CONFIG_HOME", config}, {"TAVLIN_VISCA_BIND", kStation}};
        Env withRuntime = common;
        if (vendor)
            withRuntime.push_back({"NDI_RUNTIME_DIR_V6", runtime});
        const double b = MsToMapped(display, bare, {}, "ui-bench bare frame");
        const double s = MsToMapped(display, station, withRuntime, "TAVLIN Manager");
        double n = 0;
        if (vendor) {
            std::system(("rm -rf '" + std::string(config) + "'/*").c_str());
            n = MsToMapped(display, station, common, "TAVLIN Manager");
        }
        std::system(("rm -rf '" + std::string(config) + "'").c_str());
        if (b < 0 || s < 0 || n < 0) {
            fprintf(stderr, "a window did not appear (%s)\n", b < 0 ? bare.c_str() : station.c_str());
            return 1;
        }
        bareMs.push_back(b);
        stationMs.push_back(s);
        noRuntimeMs.push_back(n);
    }
    XCloseDisplay(display);
    const double b = Median(bareMs), s = Median(stationMs), n = Median(noRuntimeMs);
    printf("1. Exec to the main window mapped (X MapNotify), median of %d runs each, started in turn:\n", pairs);
    printf("  bare wxWidgets frame:                                 %8.1f ms\n", b);
    printf("  station, %s, no station file: %8.1f ms   ratio station/bare %.2fx (goal <= 1.3x)\n",
           vendor ? "the vendor's NDI runtime" : "no NDI runtime          ", s, s / b);
    if (vendor)
        printf("  station without an NDI runtime, no station file:      %8.1f ms   ratio %.2fx\n", n, n / b);
    printf("\n");
    fflush(stdout);
    return 0;
}

// --- 2. the scripted session (child process) --------------------------------

// Answers every message box with OK instead of showing it.
class AnswerBoxes : public wxModalDialogHook {
public:
    AnswerBoxes() { Register(); }
    ~AnswerBoxes() override { Unregister(); }
    int shown = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (dynamic_cast<wxMessageDialog*>(dialog)) {
            shown++;
            return wxID_OK;
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

void Press(wxWindow* button)
{
    if (!button)
        return;
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

struct Step {
    std::string name;
    std::function<void()> act;
    std::function<bool()> done;
    int timeoutMs = 10000;
    // Filled in as the step runs (ms since the ping started).
    double start = 0, actMs = 0, end = 0;
    bool timedOut = false;
};

// Runs STEPS from a timer, one action per turn of the event loop; a step's
// wait is checked every 5 ms between turns. Leaves the main loop at the end.
class Script {
public:
    Script(std::vector<Step>& steps, const GuiPing& ping) : m_steps(steps), m_ping(ping)
    {
        m_timer.Bind(wxEVT_TIMER, &Script::OnTimer, this);
    }
    void Start() { m_timer.Start(5); }

private:
    void OnTimer(wxTimerEvent&)
    {
        if (m_at >= m_steps.size()) {
            m_timer.Stop();
            wxTheApp->ExitMainLoop();
            return;
        }
        Step& step = m_steps[m_at];
        if (!m_acting) {
            const auto t0 = Clock::now();
            step.start = m_ping.Ms(t0);
            if (step.act)
                step.act();
            step.actMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            m_acting = true;
            return;
        }
        const double now = m_ping.Ms(Clock::now());
        const bool done = !step.done || step.done();
        if (done || now - step.start > step.timeoutMs) {
            step.timedOut = !done;
            step.end = now;
            m_acting = false;
            m_at++;
        }
    }

    std::vector<Step>& m_steps;
    const GuiPing& m_ping;
    wxTimer m_timer;
    size_t m_at = 0;
    bool m_acting = false;
};

// The step running at T (ms since the ping started): the last begun by then.
int StepAt(const std::vector<Step>& steps, double t)
{
    int at = -1;
    for (size_t i = 0; i < steps.size(); i++)
        if (steps[i].start <= t)
            at = (int)i;
    return at;
}

std::string Name(const StackSampler::Frame& f)
{
    return f.function + " (" + f.where + ")";
}

std::string Describe(const StackSampler::Summary& s, size_t hot = 3)
{
    if (s.samples == 0)
        return "no stack sample";
    std::string text = std::to_string(s.samples) + " samples";
    if (!s.entry.empty()) {
        text += "; entered through ";
        for (size_t i = 0; i < s.entry.size(); i++)
            text += (i ? " > " : "") + Name(s.entry[i]);
        text += " [" + std::to_string(s.entrySamples) + "]";
    }
    if (!s.hot.empty()) {
        text += "; in ";
        for (size_t i = 0; i < s.hot.size() && i < hot; i++)
            text += (i ? ", " : "") + Name(s.hot[i].frame) + " [" + std::to_string(s.hot[i].samples) + "]";
    } else {
        text += "; in no station function";
    }
    if (!s.innermost.function.empty() && !s.innermost.station)
        text += "; innermost " + s.innermost.function + " (" + s.innermost.where + ")";
    return text;
}

int Session(char* program)
{
    if (!getenv("DISPLAY")) {
        fprintf(stderr, "ui-bench session needs DISPLAY\n");
        return 2;
    }
    const bool ownNetwork = camsim_test::IsolateNetwork();
    // The report goes to standard output; what the station, the runtime and
    // the simulator print goes to a log of the session.
    FILE* report = fdopen(dup(1), "w");
    const std::string logPath = "/tmp/ui-bench-session-" + std::to_string(getpid()) + ".log";
    if (!report || !freopen(logPath.c_str(), "w", stdout) || dup2(fileno(stdout), 2) < 0)
        return 2;
    char config[] = "/tmp/ui-bench-session-XXXXXX";
    if (!mkdtemp(config))
        return 2;
    setenv("XDG_CONFIG_HOME", config, 1);
    setenv("TAVLIN_VISCA_BIND", kStation, 1);
    setenv("NDI_RUNTIME_DIR_V4", TAVLIN_STANDIN_DIR, 1);

    int wxArgc = 1;
    char* wxArgv[] = {program, nullptr};
    if (!wxEntryStart(wxArgc, wxArgv)) {
        fprintf(stderr, "ui-bench session: cannot open the display\n");
        return 2;
    }
    MyApp& app = wxGetApp();
    // The start-up inside this process, sampled throughout OnInit.
    StackSampler sampler;
    sampler.Start([] { return (int64_t)0; }, 0);
    const int64_t initFrom = Clock::now().time_since_epoch().count();
    if (!app.CallOnInit()) {
        fprintf(stderr, "ui-bench session: the station did not start\n");
        return 1;
    }
    MyLayout2* frame = app.GetLayout();
    frame->SetSize(wxGetClientDisplayRect()); // no window manager gives it the screen
    const int64_t initTo = Clock::now().time_since_epoch().count();
    sampler.Stop();
    AnswerBoxes boxes;
    GuiPing ping;

    MyProperties* panel = frame->GetSimpleWindow()->GetProperties();
    MyListCtrl* list = frame->GetCameraList();
    MyImagePanel** tiles = frame->GetSimpleWindow()->GetImagePanels();
    auto rowOf = [&](const std::string& url) {
        for (long r = 0; r < list->GetItemCount(); r++)
            if (list->GetItemText(r, MyListCtrl::COLUMN_ADDRESS).utf8_string() == url)
                return r;
        return -1L;
    };
    auto tileOf = [&](const std::string& url) -> MyImagePanel* {
        for (int i = 0; i < kCameras; i++)
            if (tiles[i]->GetSource().m_strIPAddress.utf8_string() == url)
                return tiles[i];
        return nullptr;
    };
    auto page = [&](int tab) { return static_cast<MyControlTabBase*>(panel->GetSimpleBook()->GetPage(tab)); };
    // The fewest pictures any tile has shown.
    auto shown = [&] {
        uint64_t fewest = UINT64_MAX;
        for (int i = 0; i < kCameras; i++)
            fewest = std::min(fewest, tiles[i]->GetPictures().Counters().shown);
        return fewest;
    };

    std::unique_ptr<camsim_test::SimProcess> cameras;
    std::atomic<bool> camerasStarted{false};
    std::thread starter;
    uint64_t shownBefore = 0;
    int boxesBefore = 0;

    std::vector<Step> steps;
    steps.push_back({"start four simulated cameras",
                     [&] {
                         // Started off the GUI thread: waiting for the simulator is the bench's, not the station's.
                         starter = std::thread([&] {
                             std::vector<std::string> args = {"--width",  std::to_string(kCameraW),
                                                              "--height", std::to_string(kCameraH),
                                                              "--fps",    std::to_string(kCameraFps)};
                             for (int i = 0; i < kCameras; i++) {
                                 const std::string url = CameraUrl(i);
                                 args.push_back("--ip");
                                 args.push_back(url.substr(0, url.find(':')) + ",name=UI " + std::to_string(i + 1));
                             }
                             camsim_test::SimProcess::Options options;
                             options.ndi = true;
                             cameras = std::make_unique<camsim_test::SimProcess>(args, kCameras, options);
                             camerasStarted = true;
                         });
                     },
                     [&] {
                         if (!camerasStarted)
                             return false;
                         for (int i = 0; i < kCameras; i++)
                             if (rowOf(CameraUrl(i)) < 0)
                                 return false;
                         return true;
                     },
                     30000});
    for (int i = 0; i < kCameras; i++) {
        const std::string url = CameraUrl(i);
        steps.push_back({"tick camera " + std::to_string(i + 1),
                         [&, url] {
                             if (rowOf(url) >= 0)
                                 list->CheckItem(rowOf(url), true);
                         },
                         [&, url] {
                             MyCameraInfo* info = app.GetSession()->Records().Find(wxString::FromUTF8(url.c_str()));
                             MyImagePanel* tile = tileOf(url);
                             return info && info->m_bLoaded && tile && tile->GetPictures().Counters().shown > 2;
                         },
                         20000});
    }
    for (int i = 0; i < kCameras; i++) {
        const std::string url = CameraUrl(i);
        steps.push_back(
            {"select camera " + std::to_string(i + 1),
             [&, url] {
                 auto* event = new wxCommandEvent(wxEVT_COMMAND_IMAGE_PANEL_SELECTED);
                 event->SetString(wxString::FromUTF8(url.c_str()));
                 app.QueueEvent(event);
             },
             [&, url] { return panel->GetCurrentAddress().utf8_string() == url && panel->IsControlEnabled(); }, 10000});
    }
    const char* pageNames[] = {"BASIC", "PICTURE", "ADVANCED", "COLOR"};
    for (int round = 0; round < 2; round++) {
        for (int tab = 0; tab < 4; tab++) {
            steps.push_back({std::string("open ") + pageNames[tab] + (round ? " again" : ""),
                             [&, tab] { Press(panel->GetTabButton(tab)); },
                             [&, tab] {
                                 MyControlTabBase* p = page(tab);
                                 return panel->GetSimpleBook()->GetSelection() == tab && !p->IsReading() &&
                                        p->GetCameraInfo() != nullptr;
                             },
                             10000});
        }
    }
    steps.push_back({"advanced mode",
                     [&] {
                         shownBefore = shown();
                         Press(frame->GetToolbar()->m_pAdvanced);
                     },
                     // Done once every column's editor is on the screen too.
                     [&] {
                         return frame->GetViewMode() == MyLayout2::VIEW_ADVANCED &&
                                frame->GetAdvancedWindow()->AreEditorsShown() && shown() >= shownBefore + 3;
                     },
                     10000});
    steps.push_back({"back to the grid",
                     [&] {
                         shownBefore = shown();
                         Press(frame->GetToolbar()->m_pSimple);
                     },
                     [&] { return frame->GetViewMode() == MyLayout2::VIEW_SIMPLE && shown() >= shownBefore + 3; },
                     10000});
    // REVERT on the page open last (COLOR): SAVE, one slider moved, REVERT.
    MySlider* moved = nullptr;
    steps.push_back({"SAVE on COLOR", [&] { Press(page(3)->GetSaveButton()); }, nullptr, 0});
    steps.push_back({"move a COLOR slider",
                     [&] {
                         for (const ControlRow* row : ControlRowsOf(page(3)->GetControlPage())) {
                             moved = dynamic_cast<MySlider*>(page(3)->GetControl(ControlIdOf(row->key)));
                             if (moved && moved->IsEnabled())
                                 break;
                             moved = nullptr;
                         }
                         if (moved) {
                             const int v = moved->GetValue() + 10 <= moved->GetMax() ? moved->GetValue() + 10
                                                                                     : moved->GetValue() - 10;
                             moved->SetPosition(v, "KeyUP");
                         }
                     },
                     [&] { return page(3)->GetPendingCount() == 0; }, 10000});
    steps.push_back({"REVERT on COLOR",
                     [&] {
                         boxesBefore = boxes.shown;
                         Press(page(3)->GetRevertButton());
                     },
                     [&] { return !page(3)->IsReverting() && boxes.shown >= boxesBefore + 2; }, 10000});
    // A read of a camera's settings: READ PRESET in the advanced mode's first column.
    steps.push_back({"advanced mode for READ PRESET", [&] { Press(frame->GetToolbar()->m_pAdvanced); },
                     [&] {
                         MyAdvancedWindow* w = frame->GetAdvancedWindow();
                         return frame->GetViewMode() == MyLayout2::VIEW_ADVANCED && w->GetColumnPanel(0) &&
                                w->GetColumnPanel(0)->GetCameraInfo();
                     },
                     10000});
    bool readBegun = false;
    steps.push_back({"READ PRESET (camera 1's settings)",
                     [&] {
                         MyAdvancedPanel* column = frame->GetAdvancedWindow()->GetColumnPanel(0);
                         if (!column)
                             return;
                         Press(column->GetButton(MyAdvancedPanel::READ));
                         readBegun = column->GetPresetPanel()->IsBusy();
                     },
                     [&] {
                         MyAdvancedPanel* column = frame->GetAdvancedWindow()->GetColumnPanel(0);
                         return !column || !column->GetPresetPanel()->IsBusy();
                     },
                     30000});
    steps.push_back({"back to the grid again", [&] { Press(frame->GetToolbar()->m_pSimple); },
                     [&] { return frame->GetViewMode() == MyLayout2::VIEW_SIMPLE; }, 10000});
    // A burst of a thousand VISCA log lines from another thread, shown.
    int linesBefore = 0;
    steps.push_back({"a burst of 1000 log lines",
                     [&] {
                         linesBefore = frame->GetLogCtrl()->GetNumberOfLines();
                         std::thread([] { QueueLogBurst(1000); }).join();
                     },
                     [&] { return frame->GetLogCtrl()->GetNumberOfLines() >= linesBefore + 1000; }, 10000});
    Clock::time_point settleFrom;
    steps.push_back({"one second with four live pictures", [&] { settleFrom = Clock::now(); },
                     [&] { return Clock::now() - settleFrom > std::chrono::seconds(1); }, 5000});

    // The ping and the script begin once the window has settled (its first
    // layout and paint at the screen's size belong to the start-up).
    Script script(steps, ping);
    wxTimer begin;
    begin.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        ping.Start();
        sampler.Start([&] { return ping.LastTickNs(); }, ping.PeriodMs() + 2);
        script.Start();
    });
    begin.StartOnce(1000);
    wxTheApp->MainLoop();
    sampler.Stop();
    ping.Stop();
    const double seconds = ping.Ms(Clock::now()) / 1000;

    // The report.
    fprintf(report,
            "2. Scripted session: %d simulated %dx%d %d fps cameras through the stand-in runtime%s, %.1f s, a "
            "ping every %d ms (wxTimer, dispatched like input events):\n",
            kCameras, kCameraW, kCameraH, kCameraFps, ownNetwork ? "" : " (shared network)", seconds, ping.PeriodMs());
    fprintf(report, "  the station's start-up in this process: OnInit %.0f ms, %s\n", (initTo - initFrom) / 1e6,
            Describe(sampler.Between(initFrom, initTo), 5).c_str());
    fprintf(report, "  %-36s %9s %9s %12s\n", "step", "took ms", "action ms", "longest stall ms");
    const std::vector<GuiPing::Tick>& ticks = ping.Ticks();
    for (size_t i = 0; i < steps.size(); i++) {
        const Step& s = steps[i];
        const double until = i + 1 < steps.size() ? steps[i + 1].start : 1e18;
        double longest = 0;
        for (const GuiPing::Tick& t : ticks)
            if (t.at - t.late >= s.start && t.at - t.late < until)
                longest = std::max(longest, t.late);
        fprintf(report, "  %-36s %9.1f %9.1f %12.1f%s\n", s.name.c_str(), s.end - s.start, s.actMs, longest,
                s.timedOut ? "  (did not finish in time)" : "");
    }
    fprintf(report, "  checks: a COLOR slider %s, REVERT answered %d message boxes, READ PRESET %s\n",
            moved ? "moved" : "NOT FOUND", boxes.shown - boxesBefore, readBegun ? "read" : "DID NOT BEGIN A READ");
    const GuiPing::Tick longest = ping.Longest();
    const int longestStep = StepAt(steps, longest.at - longest.late);
    fprintf(report, "  longest stall %.1f ms, %.2f s into the session, during '%s' (%zu ticks)\n", longest.late,
            longest.at / 1000, longestStep >= 0 ? steps[longestStep].name.c_str() : "start", ticks.size());
    const std::vector<GuiPing::Tick> stalls = ping.LaterThan(kStallMs);
    fprintf(report, "  stalls over %.0f ms: %zu\n", kStallMs, stalls.size());
    const int64_t startNs = ping.Started().time_since_epoch().count();
    for (const GuiPing::Tick& t : stalls) {
        const double from = t.at - t.late - ping.PeriodMs(); // the ping last ran then
        const int step = StepAt(steps, t.at - t.late);
        const StackSampler::Summary what =
            sampler.Between(startNs + (int64_t)(from * 1e6), startNs + (int64_t)(t.at * 1e6));
        fprintf(report, "  %7.1f ms at %6.2f s during '%s': %s\n", t.late, t.at / 1000,
                step >= 0 ? steps[step].name.c_str() : "start", Describe(what).c_str());
    }
    fprintf(report, "session-figures %.3f %.2f %zu\n", seconds, longest.late, stalls.size());
    fflush(report);

    frame->Close(true);
    for (int i = 0; i < 500 && !wxTopLevelWindows.empty(); i++) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        usleep(10000);
    }
    app.OnExit();
    if (starter.joinable())
        starter.join();
    cameras.reset();
    wxEntryCleanup();
    std::system(("rm -rf '" + std::string(config) + "'").c_str());
    unlink(logPath.c_str()); // kept only when the session does not get this far
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::string(argv[1]) == "session")
        return Session(argv[0]);
    const int pairs = argc > 1 ? atoi(argv[1]) : 10;
    if (pairs <= 0) {
        fprintf(stderr, "usage: ui-bench [RUNS]\n");
        return 2;
    }
    const std::string dir = ProgramDir();
    const std::string bare = dir + "/ui-bench-bare";
    if (const int r = StartUp(pairs, dir + "/tavlin-manager", bare))
        return r;

    // The session in a child process of its own; its report goes through.
    FILE* child = popen((std::string("'") + dir + "/ui-bench' session").c_str(), "r");
    if (!child)
        return 1;
    double seconds = 0, longest = 0;
    size_t over = 0;
    bool got = false;
    char line[4096];
    while (fgets(line, sizeof line, child)) {
        if (sscanf(line, "session-figures %lf %lf %zu", &seconds, &longest, &over) == 3)
            got = true;
        else
            fputs(line, stdout);
    }
    if (pclose(child) != 0 || !got) {
        fprintf(stderr, "the session did not finish (its log: /tmp/ui-bench-session-PID.log)\n");
        return 1;
    }

    // The bare frame pinged as long.
    FILE* b = popen(("'" + bare + "' --pings " + std::to_string(seconds)).c_str(), "r");
    size_t bareTicks = 0, bareOver = 0;
    double bareLongest = -1;
    while (b && fgets(line, sizeof line, b))
        sscanf(line, "bare-pings %zu %lf %zu", &bareTicks, &bareLongest, &bareOver);
    if (!b || pclose(b) != 0 || bareLongest < 0) {
        fprintf(stderr, "the bare frame's pings did not finish\n");
        return 1;
    }
    printf("  bare wxWidgets frame pinged as long (%.1f s): longest stall %.1f ms, %zu over %.0f ms\n", seconds,
           bareLongest, bareOver, kStallMs);
    printf("  longest GUI-thread stall: station %.1f ms, bare frame %.1f ms (a frame at 60 Hz: %.0f ms)\n", longest,
           bareLongest, kStallMs);
    return 0;
}
