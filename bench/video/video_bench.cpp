// What live pictures cost: the hand-off of one frame next to a memcpy of it,
// and the whole station showing four 1080p cameras. Prints figures only; the
// goals are printed beside them.
#include "FrameScaler.h"
#include "MyApp.h"
#include "MyImagePanel.h"
#include "MyLayout2.h"
#include "MyListCtrl.h"
#include "MySimpleWindow.h"
#include "MyToolbar.h"
#include "PictureExchange.h"
#include "CameraHosts.h"
#include "SimHarness.h"

#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/tglbtn.h>
#include <wx/timer.h>

#ifdef TAVLIN_BENCH_SWSCALE
extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}
#endif

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// Measures the cost of live pictures in two parts. HandOff times convert, scale and publish of one
// frame against a memcpy of the same frame, inside this process. Station brings up the real
// application against simulated cameras, lets it run for a fixed time and takes counter and CPU
// differences over that time. For the station part the program starts itself again through
// StationInChild, so each run begins with a fresh process, environment and application object; the
// child passes its totals back as one "figures" line on its standard output, which main turns into
// the closing comparison.
wxIMPLEMENT_APP_NO_MAIN(MyApp);

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kW = 1920, kH = 1080;
// Exactly half the source in both directions, so each tile pixel stands for a 2 x 2 block of the
// frame.
constexpr int kTileW = 960, kTileH = 540;
// One frame is 1920 * 1080 * 4 = 8,294,400 bytes, so the eight together take about 66 MB.
constexpr int kFrames = 8; // distinct source frames, so that every pass reads memory, not cache
// Passes of each work, counted or not. Keep it a multiple of kBlock: TimeTogether runs kRounds /
// kBlock whole blocks, 400 / 16 = 25, and a remainder would be dropped.
constexpr int kRounds = 400;
constexpr int kBlock = 16, kSettle = 4; // see TimeTogether

// Sorts its own copy and takes the element at half the size, so an even count gives the upper of
// the two middle values: of 300 times, the one at index 150. T must hold at least one time.
double MedianMs(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Median times of each of WORKS over kRounds passes. The works take turns
// in blocks of kBlock passes, so that a change in the machine's load falls
// on all of them alike; the first kSettle passes of a block are not
// counted, as they pay for what the work before left in the caches (a
// memcpy leaves the whole frame's copy to be written back). PREPARE(n),
// untimed, runs before each pass, N counting every pass of every work.
std::vector<double> TimeTogether(const std::vector<std::function<void(int)>>& works,
                                 const std::function<void(int)>& prepare)
{
    std::vector<std::vector<double>> times(works.size());
    // Runs on across blocks and works. As kBlock is a multiple of kFrames, each block starts at
    // source frame 0 again and all works are timed on the same frames.
    int n = 0;
    for (int block = 0; block < kRounds / kBlock; block++) {
        for (size_t turn = 0; turn < works.size(); turn++) {
            // Starts each block one work further on, so that no work keeps the first place: with
            // three works the order is 0 1 2, then 1 2 0, then 2 0 1.
            const size_t w = (turn + block) % works.size();
            for (int pass = 0; pass < kBlock; pass++, n++) {
                prepare(n);
                const auto t0 = Clock::now();
                works[w](n);
                // The pass itself has already run; only its time is left out. Of 16 passes 12
                // count, which makes 25 * 12 = 300 times for each work.
                if (pass >= kSettle)
                    times[w].push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            }
        }
    }
    // The medians keep the order of WORKS, and HandOff relies on that when it picks its results by
    // index.
    std::vector<double> medians;
    for (std::vector<double>& t : times)
        medians.push_back(MedianMs(std::move(t)));
    return medians;
}

void HandOff()
{
    const size_t bytes = (size_t)kW * kH * 4;
    std::vector<std::vector<uint8_t>> frames(kFrames, std::vector<uint8_t>(bytes));
    for (int f = 0; f < kFrames; f++) {
        // The shift changes the pattern every 8192 bytes; without it, i * 7 cut to a byte would
        // repeat every 256 bytes. The term with f makes the frames differ: byte 0 is 0 in frame 0
        // and 31 in frame 1.
        for (size_t i = 0; i < bytes; i++)
            frames[f][i] = (uint8_t)(i * 7 + f * 31 + (i >> 13));
    }
    std::vector<uint8_t> copy(bytes), delivered(bytes);

    // Two states of the source frame: just delivered (the runtime has just
    // written it, as it has when the receive thread gets it), and cold (one
    // of several frames that together do not fit the caches).
    struct State {
        // prepare runs untimed and puts the source into the wanted state; frame then tells the
        // timed work where to read. Both get the same pass number, so they agree on the source
        // frame.
        const char* name;
        std::function<void(int)> prepare;
        std::function<const uint8_t*(int)> frame;
    };
    const State states[] = {
        {"frame just delivered", [&](int i) { memcpy(delivered.data(), frames[i % kFrames].data(), bytes); },
         [&](int) { return (const uint8_t*)delivered.data(); }},
        {"frame cold in memory", [](int) {}, [&](int i) { return (const uint8_t*)frames[i % kFrames].data(); }},
    };
    printf("Hand-off of one %dx%d RGBX frame into a %dx%d picture (median of %d passes each, memcpy and "
           "hand-offs taking turns in blocks of %d):\n",
           kW, kH, kTileW, kTileH, kRounds / kBlock * (kBlock - kSettle), kBlock);
    const video::ScaleQuality qualities[] = {video::ScaleQuality::Fast, video::ScaleQuality::High};
    // Each state gets its own exchanges and its own memcpy figure, so a hand-off is compared with
    // a copy from a source in the same state.
    for (const State& state : states) {
        video::PictureExchange pictures[2];
        // The memcpy has to stay first: ms[0] is the yardstick below, and quality q is found at
        // ms[q + 1].
        std::vector<std::function<void(int)>> works = {[&](int i) { memcpy(copy.data(), state.frame(i), bytes); }};
        for (int q = 0; q < 2; q++) {
            pictures[q].SetViewSize(kTileW, kTileH);
            // q is captured by value because the works run after this loop has ended; the rest
            // outlives them and is captured by reference.
            works.push_back([&, q](int i) {
                // The timed part is the producer's whole share: get a picture, convert and scale
                // straight into its pixels, publish it. There is no copy of the full frame in
                // between.
                video::Picture* p = pictures[q].BeginPicture(kW, kH);
                const video::FrameView view{state.frame(i), kW, kH, kW * 4, video::PixelLayout::RGBX};
                video::ScaleFrame(view, p->pixels.data(), p->width, p->height, p->stride, qualities[q]);
                pictures[q].Publish(0);
            });
        }
        const std::vector<double> ms = TimeTogether(works, [&](int i) {
            state.prepare(i);
            // Plays the consumer's part outside the timing and for both exchanges, whichever work
            // comes next, so that a hand-off starts after the picture published before it has been
            // taken.
            for (video::PictureExchange& p : pictures) {
                p.NoticeTaken();
                p.TakeNewest();
            }
        });
        printf("  %s: memcpy of the frame (%.1f MB)          %7.3f ms\n", state.name, bytes / 1e6, ms[0]);
        // A ratio below 1 means the hand-off is cheaper than copying the frame: 1.2 ms against a
        // memcpy of 2.0 ms prints 0.60.
        for (int q = 0; q < 2; q++) {
            printf("  %s: libyuv %-8s convert, scale, hand over %7.3f ms   ratio to memcpy %.2f (goal <= 1.0)\n",
                   state.name, qualities[q] == video::ScaleQuality::High ? "box" : "bilinear", ms[q + 1],
                   ms[q + 1] / ms[0]);
        }
    }
#ifdef TAVLIN_BENCH_SWSCALE
    std::vector<uint8_t> out((size_t)kTileW * kTileH * 4);
    for (int flags : {SWS_FAST_BILINEAR, SWS_AREA}) {
        SwsContext* ctx =
            sws_getContext(kW, kH, AV_PIX_FMT_RGB0, kTileW, kTileH, AV_PIX_FMT_BGR0, flags, nullptr, nullptr, nullptr);
        int dstStride[4] = {kTileW * 4, 0, 0, 0};
        uint8_t* dst[4] = {out.data(), nullptr, nullptr, nullptr};
        int srcStride[4] = {kW * 4, 0, 0, 0};
        std::vector<double> times;
        // Runs 400 / 8 = 50 passes by itself, without taking turns or leaving out first passes, so
        // these figures are a rougher guide than the ones above.
        for (int i = 0; i < kRounds / 8; i++) {
            // Brings the frame into the just-delivered state, untimed, as the first entry of
            // states does.
            memcpy(delivered.data(), frames[i % kFrames].data(), bytes);
            const uint8_t* src[4] = {delivered.data(), nullptr, nullptr, nullptr};
            const auto t0 = Clock::now();
            sws_scale(ctx, src, srcStride, 0, kH, dst, dstStride);
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        sws_freeContext(ctx);
        printf("  frame just delivered: libswscale %-13s (comparison only) %7.3f ms\n",
               flags == SWS_AREA ? "area" : "fast bilinear", MedianMs(times));
    }
#endif
}

// ---------------------------------------------------------------------------

// CPU seconds (user + system) of process PID so far.
double ProcessCpu(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The program name stands in brackets and may itself hold spaces and brackets, so the fields
    // can only be counted from the last closing one. A process that is gone gives an empty text
    // and so 0 seconds.
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string f;
    double utime = 0, stime = 0;
    // The first field after the name is number 3 of the stat line; user time is field 14 and
    // system time field 15. Both are in clock ticks: 250 + 50 ticks at 100 a second make 3
    // seconds.
    for (int i = 3; i <= 15 && fields >> f; i++) {
        if (i == 14)
            utime = atof(f.c_str());
        if (i == 15)
            stime = atof(f.c_str());
    }
    return (utime + stime) / sysconf(_SC_CLK_TCK);
}

// Reads to the end of the stream and does not ask for a size first, as files under /proc report a
// size of 0. A file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The X server of DISPLAY (a process whose program is X, Xorg or Xvfb and
// whose arguments name the display), or 0.
int FindXServer(const std::string& display)
{
    DIR* proc = opendir("/proc");
    if (!proc)
        return 0;
    int found = 0;
    while (dirent* e = readdir(proc)) {
        // Entries that are not processes, such as "self" or "meminfo", turn into 0 here and are
        // passed over.
        const int pid = atoi(e->d_name);
        if (pid <= 0)
            continue;
        std::string cmd = ReadFile("/proc/" + std::to_string(pid) + "/cmdline");
        std::vector<std::string> args;
        // The arguments are separated by zero bytes. If the last one has no zero byte, find gives
        // npos, substr takes what is left and the loop ends.
        for (size_t at = 0; at < cmd.size();) {
            const size_t end = cmd.find('\0', at);
            args.push_back(cmd.substr(at, end - at));
            at = end == std::string::npos ? cmd.size() : end + 1;
        }
        // Kernel threads have an empty command line.
        if (args.empty())
            continue;
        // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole text is taken as
        // the name.
        const std::string program = args[0].substr(args[0].rfind('/') + 1);
        if (program != "Xvfb" && program != "Xorg" && program != "X")
            continue;
        // The display has to equal one argument in full: ":99" finds "Xvfb :99", but ":9" does
        // not.
        if (std::find(args.begin(), args.end(), display) != args.end()) {
            found = pid;
            break;
        }
    }
    closedir(proc);
    return found;
}

// The simulator processes this process started.
std::vector<int> Children()
{
    std::vector<int> pids;
    DIR* tasks = opendir("/proc/self/task");
    while (tasks && (true)) {
        dirent* e = readdir(tasks);
        if (!e)
            break;
        // The kernel lists children under the thread that started them, so the threads are gone
        // through one by one. For "." and ".." there is no such file, and the empty text adds
        // nothing.
        std::istringstream in(ReadFile(std::string("/proc/self/task/") + e->d_name + "/children"));
        int pid;
        while (in >> pid)
            pids.push_back(pid);
    }
    if (tasks)
        closedir(tasks);
    return pids;
}

// Covers all threads of this process but not its children, so the simulators stay out of the
// station's figure. It counts in microseconds, finer than the clock ticks ProcessCpu has to use.
double SelfCpu()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec * 1e-6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec * 1e-6;
}

// Runs the application's event loop until DONE holds or the time is up, asking every 20 ms, so the
// windows go on working meanwhile. A DONE that is always false makes it a plain wait. Returns
// whether DONE was met; the timeout can overshoot by about one tick.
bool RunLoopUntil(const std::function<bool()>& done, int timeoutMs)
{
    wxStopWatch watch;
    bool finished = done();
    if (finished)
        return true;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (done()) {
            finished = true;
            wxTheApp->ExitMainLoop();
        } else if (watch.Time() > timeoutMs) {
            wxTheApp->ExitMainLoop();
        }
    });
    timer.Start(20);
    wxTheApp->MainLoop();
    timer.Stop();
    // The loop may end with finished still unset, at the timeout for one, so DONE gets a last
    // chance here.
    return finished || done();
}

// CPU figures are per cent of one core, ages are microseconds. The two worst ages may come from
// different tiles.
struct StationFigures {
    double station = 0, xServer = 0;
    double shownPerReceived = 0;
    int64_t worstMedianAge = 0, worstP99Age = 0;
};

// The station showing COUNT simulated 1920 x 1080 x 30 cameras for ten
// seconds, through the stand-in runtime or the vendor's (VENDOR: each camera
// on a host of its own), with High quality on (the full pictures) or off (the
// station's default: the runtime's lower-bandwidth stream). Prints what it
// measured; FIGURES gets the totals.
int Station(char* program, bool vendor, bool highQuality, int count, StationFigures& figures)
{
    const char* display = getenv("DISPLAY");
    // Counts as success with all figures left at 0, so a machine without a display does not fail
    // the run; main guards its division for that case.
    if (!display || !*display) {
        printf("\nStation: no DISPLAY, skipped.\n");
        return 0;
    }
    const bool ownNetwork = camsim_test::IsolateNetwork();
    std::vector<std::string> urls;
    std::unique_ptr<camsim_test::SimProcess> standinCameras;
    std::unique_ptr<camsim_test::VendorCameras> vendorCameras;
    if (vendor) {
        if (!camsim_test::UseVendorRuntime(63)) {
            printf("Station: the vendor's NDI runtime is not there (scripts/setup.sh fetches it).\n");
            return 1;
        }
        camsim_test::VendorCameras::Options options;
        options.network = 63;
        options.count = count;
        options.width = 1920;
        options.height = 1080;
        vendorCameras = std::make_unique<camsim_test::VendorCameras>(options);
        if (!vendorCameras->Ok()) {
            printf("Station: %s.\n", vendorCameras->Why().c_str());
            return 1;
        }
        for (int i = 0; i < count; i++)
            urls.push_back(vendorCameras->Url(i));
    } else {
        std::vector<std::string> args = {"--width", "1920", "--height", "1080", "--fps", "30"};
        for (int i = 0; i < count; i++) {
            const std::string a = "127.0.90." + std::to_string(201 + i);
            args.push_back("--ip");
            args.push_back(a + ",name=BENCH " + std::to_string(201 + i));
            urls.push_back(a + ":5961");
        }
        camsim_test::SimProcess::Options options;
        options.ndi = true;
        standinCameras = std::make_unique<camsim_test::SimProcess>(args, count, options);
        if (!standinCameras->Ready()) {
            printf("Station: the simulated cameras did not start.\n");
            return 1;
        }
        // Has to be in place before the application starts in this same process; the 1 replaces a
        // value that is already set.
        setenv("NDI_RUNTIME_DIR_V4", TAVLIN_STANDIN_DIR, 1);
    }
    const std::vector<int> cameraPids = Children();
    const int xPid = FindXServer(display);

    // wx sees only the program name, not the "station" arguments meant for main.
    int wxArgc = 1;
    char* wxArgv[] = {program, nullptr};
    // There is no generated main, so the steps wx would take are done by hand: wxEntryStart,
    // CallOnInit, the event loops, and at the end OnExit and wxEntryCleanup, in this order.
    if (!wxEntryStart(wxArgc, wxArgv)) {
        printf("Station: cannot open the display.\n");
        return 1;
    }
    MyApp& app = wxGetApp();
    if (!app.CallOnInit()) {
        printf("Station: the application did not start.\n");
        return 1;
    }
    MyLayout2* frame = app.GetLayout();
    // Without a window manager nothing maximises the window: give it the screen.
    frame->SetSize(wxGetClientDisplayRect());
    // High quality: the cameras' full 1920 x 1080 pictures, scaled with the box filter.
    MyToolButton* hq = frame->GetToolbar()->m_pHighQuality;
    hq->SetValue(highQuality);
    // Sends the event a click would send, so that the application's own handler switches the
    // quality.
    wxCommandEvent toggle(wxEVT_TOGGLEBUTTON, hq->GetId());
    toggle.SetEventObject(hq);
    toggle.SetInt(highQuality);
    hq->GetEventHandler()->ProcessEvent(toggle);

    MyListCtrl* list = frame->GetCameraList();
    for (const std::string& url : urls) {
        long row = -1;
        // The search leaves its result in row, which stays at -1 if the camera does not turn up
        // within 20 seconds.
        RunLoopUntil(
            [&] {
                for (long r = 0; r < list->GetItemCount(); r++) {
                    if (list->GetItemText(r, MyListCtrl::COLUMN_ADDRESS).utf8_string() == url)
                        row = r;
                }
                return row >= 0;
            },
            20000);
        if (row < 0) {
            printf("Station: %s was not found.\n", url.c_str());
            return 1;
        }
        list->CheckItem(row, true);
        // Handles the events that ticking the row has queued before the next camera is looked for.
        app.ProcessPendingEvents();
    }
    MyImagePanel** tiles = frame->GetSimpleWindow()->GetImagePanels();
    // Waits for 30 pictures in each tile, about a second of video, so that connecting and the
    // first frames fall outside the measurement.
    RunLoopUntil(
        [&] {
            for (int i = 0; i < count; i++) {
                if (tiles[i]->GetPictures().Counters().shown < 30)
                    return false;
            }
            return true;
        },
        20000);
    RunLoopUntil([] { return false; }, 2000); // settle

    video::VideoCounters before[4];
    // The counters run on from the start, so the figures are differences from here. The CPU
    // readings follow directly and the clock starts last, right before the ten seconds.
    for (int i = 0; i < count; i++)
        before[i] = tiles[i]->GetPictures().Counters();
    double cameraCpu0 = 0;
    for (int pid : cameraPids)
        cameraCpu0 += ProcessCpu(pid);
    const double selfCpu0 = SelfCpu();
    const double xCpu0 = xPid ? ProcessCpu(xPid) : 0;
    const auto t0 = Clock::now();
    RunLoopUntil([] { return false; }, 10000);
    // Divides by the time really spent, as the wait ends on a timer tick. Four CPU seconds in ten
    // come out as 40 % of one core.
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    const double selfCpu = (SelfCpu() - selfCpu0) / seconds * 100;
    const double xCpu = xPid ? (ProcessCpu(xPid) - xCpu0) / seconds * 100 : 0;
    double cameraCpu = 0;
    for (int pid : cameraPids)
        cameraCpu += ProcessCpu(pid);
    cameraCpu = (cameraCpu - cameraCpu0) / seconds * 100;

    const wxSize tileSize = tiles[0]->GetClientSize();
    printf("\nStation, %s runtime (%s), High quality %s: %d simulated 1920x1080 30 fps camera%s in tiles of %dx%d, "
           "%.1f s%s:\n",
           vendor ? "the vendor's" : "the stand-in", app.GetNDIRuntimeText().utf8_string().c_str(),
           highQuality ? "on" : "off", count, count == 1 ? "" : "s", tileSize.x, tileSize.y, seconds,
           ownNetwork ? "" : " (shared network)");
    std::vector<int64_t> medians, p99s;
    double received = 0, shown = 0;
    for (int i = 0; i < count; i++) {
        const video::VideoCounters c = tiles[i]->GetPictures().Counters();
        const video::VideoRates r = video::RatesBetween(before[i], c, seconds);
        const int64_t median = tiles[i]->GetPictures().AgePercentile(50);
        const int64_t p99 = tiles[i]->GetPictures().AgePercentile(99);
        medians.push_back(median);
        p99s.push_back(p99);
        received += r.received;
        shown += r.shown;
        printf("  tile %d %s: %dx%d, received %5.1f/s, shown %5.1f/s, dropped %llu; age median %.1f ms, 99th %.1f "
               "ms\n",
               i + 1, tiles[i]->GetSource().m_strIPAddress.utf8_string().c_str(), c.width, c.height, r.received,
               r.shown, (unsigned long long)(c.dropped - before[i].dropped), median / 1000.0, p99 / 1000.0);
    }
    printf("  CPU, %% of one core: station %.1f, X server %.1f%s, together %.1f (goal <= 50)\n", selfCpu, xCpu,
           xPid ? "" : " (not found)", selfCpu + xCpu);
    printf("  cameras (the simulator, not counted): %.1f %% of one core\n", cameraCpu);
    printf("  age of a picture when painted (capture time stamp to paint), worst tile: median %.1f ms, 99th "
           "percentile %.1f ms (goal < %.1f ms)\n",
           *std::max_element(medians.begin(), medians.end()) / 1000.0,
           *std::max_element(p99s.begin(), p99s.end()) / 1000.0, 1000.0 / 30 + 10);

    figures.station = selfCpu;
    figures.xServer = xCpu;
    // Taken over all tiles together: 118 shown of 120 received a second gives 0.983. If nothing
    // was received it is 0 rather than a division by zero.
    figures.shownPerReceived = received > 0 ? shown / received : 0;
    figures.worstMedianAge = *std::max_element(medians.begin(), medians.end());
    figures.worstP99Age = *std::max_element(p99s.begin(), p99s.end());

    // Closing only marks the window for deletion, which the event loop carries out later; it gets
    // up to five seconds for that before the application is taken down.
    frame->Close(true);
    RunLoopUntil([] { return wxTopLevelWindows.empty(); }, 5000);
    app.OnExit();
    wxEntryCleanup();
    return 0;
}

// Runs this program again as "station MODE QUALITY COUNT" and reads its figures line.
bool StationInChild(const char* program, const char* mode, const char* quality, int count, StationFigures& f)
{
    const std::string command = std::string(program) + " station " + mode + " " + quality + " " + std::to_string(count);
    FILE* child = popen(command.c_str(), "r");
    if (!child)
        return false;
    char line[1024];
    bool got = false;
    while (fgets(line, sizeof line, child)) {
        // %lld needs a long long, which need not be the same type as int64_t, so the ages are read
        // into these first.
        long long median = 0, p99 = 0;
        if (sscanf(line, "figures %lf %lf %lf %lld %lld", &f.station, &f.xServer, &f.shownPerReceived, &median, &p99) ==
            5) {
            f.worstMedianAge = median;
            f.worstP99Age = p99;
            got = true;
        } else {
            // Passes the child's report on through this process's own output, so it stays in order
            // with the lines printed here.
            fputs(line, stdout);
        }
    }
    // Both tests are needed: a child whose Station failed still prints a figures line, with zeros,
    // and only its exit status tells.
    return pclose(child) == 0 && got;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::string(argv[1]) == "station") {
        StationFigures f;
        const int result =
            Station(argv[0], std::string(argv[2]) == "vendor", std::string(argv[3]) == "high", atoi(argv[4]), f);
        // The format has to match the sscanf in StationInChild, five values in the same order.
        printf("figures %.3f %.3f %.4f %lld %lld\n", f.station, f.xServer, f.shownPerReceived,
               (long long)f.worstMedianAge, (long long)f.worstP99Age);
        return result;
    }
    HandOff();
    if (argc == 2 && std::string(argv[1]) == "handoff")
        return 0;
    StationFigures standin;
    if (!StationInChild(argv[0], "standin", "high", 4, standin))
        return 1;
    // The vendor's runtime: four sources next to one, measured in this run,
    // in the station's default quality and with High quality.
    for (const char* quality : {"default", "high"}) {
        StationFigures one, four;
        // One source is measured first; if that fails, the run with four is not started.
        if (!StationInChild(argv[0], "vendor", quality, 1, one) ||
            !StationInChild(argv[0], "vendor", quality, 4, four)) {
            printf("\nThe vendor's runtime: not measured (it needs the runtime from scripts/setup.sh and root).\n");
            return 1;
        }
        // Perfectly linear cost would give 4.00x. For example, 15.0 for one source and 48.0 for
        // four print 3.20x.
        printf("\nThe vendor's runtime, %s quality, station CPU including decoding (%% of one core): one source "
               "%.1f, four sources %.1f (%.2fx one; goal for four <= 60)\n",
               quality, one.station, four.station, one.station > 0 ? four.station / one.station : 0);
        printf("  frames shown per frame received: one %.3f, four %.3f (goal: every frame shown)\n",
               one.shownPerReceived, four.shownPerReceived);
        printf("  age of a picture when painted, worst tile: one source median %.1f ms, 99th %.1f ms; four sources "
               "median %.1f ms, 99th %.1f ms\n",
               one.worstMedianAge / 1000.0, one.worstP99Age / 1000.0, four.worstMedianAge / 1000.0,
               four.worstP99Age / 1000.0);
    }
    return 0;
}
