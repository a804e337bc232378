// The engine's own behaviour with real datagrams and real pseudo-terminals:
// cameras that do not hold each other up, several cameras on one serial line,
// writes that stall, coalescing, offline cameras, cancelling, sequence numbers,
// and ideal and realistic cameras. Also run under ThreadSanitizer.
// Addresses: the engine receives on 127.0.70.2:52381; simulated cameras sit on
// 127.0.70.40 to 127.0.70.69 (127.0.70.41 stays dead); cameras played by the
// test on 127.0.70.70 and up.
#include "EngineHarness.h"

#include <gtest/gtest.h>
#include <wx/init.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

using namespace camsim_test;
using namespace visca_test;

namespace {

const char* kLocal = "127.0.70.2";
const char* kLive = "127.0.70.40";
const char* kDead = "127.0.70.41";

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

VISCAEngine::Options SerialOnly(int replyTimeoutMs = 1000)
{
    VISCAEngine::Options o;
    o.listen = false;
    o.serialReplyTimeoutMs = replyTimeoutMs;
    return o;
}

// The VISCA messages the engine wrote, in order, from its log (IP: without the
// header; RESET datagrams left out).
std::vector<std::string> SentMessages(const std::vector<std::string>& lines)
{
    std::vector<std::string> out;
    for (const std::string& l : lines) {
        if (l.compare(0, 11, "[0] TX: 01 ") == 0)
            out.push_back(l.substr(8 + 24));
        else if (l.compare(0, 4, "TX: ") == 0)
            out.push_back(l.substr(4));
    }
    return out;
}

std::string MessageOf(const VISCARequest& r, unsigned char address = 0x81)
{
    unsigned char msg[VISCA_MAX_MESSAGE];
    const int len = BuildVISCAMessage(r.type, r.args.data(), msg);
    msg[0] = address;
    return FormatBytes(msg, len).ToStdString();
}

// Runs the command line tool with ARGS and INPUT on its standard input
// (through the shell) and returns what it printed, standard error included.
std::string RunCli(const std::string& args, const std::string& input = std::string())
{
    return RunTool(TAVLIN_VISCA_CLI, args, input).text;
}

// Pan and tilt of an INQ_PT_POSITION reply.
bool PanTiltOf(const VISCAResult& r, int& pan, int& tilt)
{
    return camsim_test::PanTilt(Bytes(r.reply.begin(), r.reply.end()), pan, tilt);
}

class Engine : public ::testing::Test {
protected:
    wxInitializer wx_;
    LogCapture log_;
};

// ---------------------------------------------------------------------------

TEST_F(Engine, ADeadCameraDoesNotHoldUpALiveOne)
{
    SimProcess sim({"--ip", kLive}, 1);
    ASSERT_TRUE(sim.Ready());
    VISCAEngine::Options o = EngineOptions(kLocal);
    o.logTraffic = false;
    VISCAEngine engine(o);
    ASSERT_TRUE(engine.IsListening());
    auto run = [&](int count) {
        std::vector<double> ms;
        for (int i = 0; i < count; ++i) {
            VISCAResult r = Exchange(engine, kLive, INQ_ZOOM_POSITION);
            EXPECT_EQ(r.code, 15);
            ms.push_back(r.ms);
        }
        return ms;
    };
    run(5); // first contact
    const std::vector<double> alone = run(50);

    // As many live exchanges as take half the dead camera's timeout at the
    // pace measured alone (a loaded machine is slower), from 5 to 50.
    const int count = std::clamp((int)(o.replyTimeoutMs / 2 / std::max(Median(alone), 0.1)), 5, 50);
    std::vector<Pending> dead;
    for (int i = 0; i < 3; ++i)
        dead.push_back(Submit(engine, kDead, Req(INQ_ZOOM_POSITION)));
    const std::vector<double> together = run(count);
    // Every live exchange ended before the dead camera's first timeout.
    for (const Pending& p : dead)
        EXPECT_FALSE(p.Done());
    std::printf("live camera exchange: alone median %.3f ms, with a dead camera median %.3f ms\n", Median(alone),
                Median(together));
    EXPECT_EQ(dead[0].Get().outcome, VISCAOutcome::Timeout);
}

TEST_F(Engine, TwoCamerasOnOneSerialLineGetTheirOwnReplies)
{
    SimProcess sim({"--serial", "2"}, 2);
    ASSERT_TRUE(sim.Ready());
    const std::string path = SerialPathOf(sim.Lines()[0]);
    VISCAEngine engine(SerialOnly());
    ASSERT_TRUE(engine.OpenSerialLine(path, 9600));
    struct Camera {
        std::string address;
        unsigned char from;
        unsigned char gain[2];
    } cameras[] = {{path + ":81", 0x90, {0x01, 0x02}}, {path + ":82", 0xA0, {0x0C, 0x03}}};
    for (const Camera& c : cameras) {
        ASSERT_EQ(Exchange(engine, c.address, COM_WB_MANUAL, {}, true).outcome, VISCAOutcome::Replied);
        ASSERT_EQ(Exchange(engine, c.address, COM_WB_R_GAIN_DIRECT, {c.gain[0], c.gain[1]}, true).outcome,
                  VISCAOutcome::Replied);
    }
    // Both cameras asked at once from two threads, 15 inquiries each.
    std::vector<Pending> pending[2];
    std::thread askers[2];
    for (int k = 0; k < 2; ++k)
        askers[k] = std::thread([&, k] {
            for (int i = 0; i < 15; ++i)
                pending[k].push_back(Submit(engine, cameras[k].address, Req(INQ_R_GAIN), true));
        });
    for (std::thread& t : askers)
        t.join();
    for (int k = 0; k < 2; ++k) {
        for (const Pending& p : pending[k]) {
            VISCAResult r = p.Get();
            ASSERT_EQ(r.code, 7) << cameras[k].address;
            EXPECT_EQ(r.reply[0], cameras[k].from);
            char c[2];
            EXPECT_EQ(MyVISCA::GetValue(reinterpret_cast<const char*>(r.reply.data()), 7, c[0], c[1]),
                      cameras[k].gain[0] * 16 + cameras[k].gain[1]);
        }
    }
}

TEST_F(Engine, AStopSubmittedDuringALongWriteFollowsTheWholeMessage)
{
    PtyLine line;
    VISCAEngine engine(SerialOnly());
    ASSERT_TRUE(engine.OpenSerialLine(line.Path(), 9600));
    line.Drain(50);
    // Fill the line until it takes no more: the next write stalls.
    const int filler = ::open(line.Path().c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(filler, 0);
    const Bytes zeros(256, 0);
    size_t filled = 0;
    for (;;) {
        const ssize_t n = ::write(filler, zeros.data(), zeros.size());
        if (n <= 0)
            break;
        filled += static_cast<size_t>(n);
    }
    ::close(filler);
    ASSERT_GT(filled, 0u);

    const VISCARequest drive = Req(COM_PAN_TILT_DRIVE_UP, {0, 0, 0, 0, 0, 0, 0, 0, 5, 5});
    const VISCARequest stop = Req(COM_PAN_TILT_DRIVE_STOP, {0, 0, 0, 0, 0, 0, 0, 0, 5, 5});
    const std::string camera = line.Path() + ":81";
    // Neither call waits for the stalled line.
    Pending driving = Submit(engine, camera, drive, true);
    Pending stopping = Submit(engine, camera, stop, true);

    // The far end reads again: the filler, then the drive whole.
    Bytes got;
    while (got.size() < filled + 9) {
        Bytes more = line.Drain(2000, 50);
        if (more.empty())
            break;
        got.insert(got.end(), more.begin(), more.end());
    }
    ASSERT_EQ(got.size(), filled + 9);
    EXPECT_EQ(ToHex(Bytes(got.begin() + filled, got.end())), "81 01 06 01 05 05 03 01 FF");
    line.Write(Hex("90 41 FF"));
    // Then the stop, whole, once the drive has its acknowledge.
    EXPECT_EQ(ToHex(line.ReadMessage()), "81 01 06 01 05 05 03 03 FF");
    line.Write(Hex("90 41 FF"));
    EXPECT_EQ(driving.Get().outcome, VISCAOutcome::Replied);
    EXPECT_EQ(stopping.Get().outcome, VISCAOutcome::Replied);
}

TEST_F(Engine, NewerValuesReplaceWaitingOnesAndStopsAreNeverDropped)
{
    // Cameras whose replies come 150 ms late: the first request of a burst
    // is in flight while the others wait.
    SimProcess sim({"--ip", "127.0.70.42,fault=delay,fault-delay=150", "--serial", "1,fault=delay,fault-delay=150"}, 2);
    ASSERT_TRUE(sim.Ready());
    const std::string path = SerialPathOf(sim.Lines()[1]);
    VISCAEngine engine(EngineOptions(kLocal));
    ASSERT_TRUE(engine.IsListening());
    ASSERT_TRUE(engine.OpenSerialLine(path, 9600));

    std::vector<VISCARequest> slider, drives;
    for (unsigned char v = 1; v <= 8; ++v)
        slider.push_back(Req(COM_ZOOM_DIRECT, {0, v, 0, 0}));
    for (unsigned char s = 1; s <= 5; ++s)
        drives.push_back(Req(COM_PAN_TILT_DRIVE_UP, {0, 0, 0, 0, 0, 0, 0, 0, s, s}));
    drives.push_back(Req(COM_PAN_TILT_DRIVE_STOP, {0, 0, 0, 0, 0, 0, 0, 0, 5, 5}));
    const VISCAOutcome R = VISCAOutcome::Replied, S = VISCAOutcome::Superseded;
    struct Case {
        const char* name;
        bool serial;
        const std::vector<VISCARequest>& burst;
        std::vector<VISCAOutcome> outcomes;
        std::vector<size_t> sent; // which requests of the burst went out, in order
    } cases[] = {
        {"ip slider", false, slider, {R, S, S, S, S, S, S, R}, {0, 7}},
        {"serial slider", true, slider, {R, S, S, S, S, S, S, R}, {0, 7}},
        // Over IP the stop follows the newest drive ...
        {"ip drives and stop", false, drives, {R, S, S, S, R, R}, {0, 4, 5}},
        // ... on a serial line it goes ahead and makes the waiting drive pointless.
        {"serial drives and stop", true, drives, {R, S, S, S, S, R}, {0, 5}},
    };
    for (const Case& c : cases) {
        const std::string address = c.serial ? path + ":81" : "127.0.70.42";
        ASSERT_EQ(Exchange(engine, address, INQ_ZOOM_POSITION, {}, c.serial).outcome, R) << c.name;
        TakeLogLines(log_, 100, 200);
        std::vector<Pending> pending;
        for (const VISCARequest& r : c.burst)
            pending.push_back(Submit(engine, address, r, c.serial));
        for (size_t i = 0; i < pending.size(); ++i)
            EXPECT_EQ(pending[i].Get().outcome, c.outcomes[i]) << c.name << ": request " << i;
        std::vector<std::string> expected;
        for (size_t i : c.sent)
            expected.push_back(MessageOf(c.burst[i]));
        EXPECT_EQ(SentMessages(TakeLogLines(log_, 100, 400)), expected) << c.name;
    }
}

TEST_F(Engine, ARecallOnASerialLineNeverPassesAStoreOfItsCamera)
{
    // Replies 150 ms late: while camera 82's inquiry is answered, the
    // operator recalls memory 0, stores memory 5 and recalls memory 3.
    SimProcess sim({"--serial", "2,fault=delay,fault-delay=150"}, 2);
    ASSERT_TRUE(sim.Ready());
    const std::string path = SerialPathOf(sim.Lines()[0]);
    VISCAEngine engine(SerialOnly());
    ASSERT_TRUE(engine.OpenSerialLine(path, 9600));
    const std::string a = path + ":81", b = path + ":82";
    ASSERT_TRUE(Exchange(engine, a, INQ_ZOOM_POSITION, {}, true).Succeeded());
    log_.Take();
    struct Step {
        std::string camera;
        VISCARequest request;
    } steps[] = {{b, Req(INQ_ZOOM_POSITION)},
                 {b, Req(INQ_FOCUS_POSITION)},
                 {a, Req(COM_MEMORY_RECALL, {0})},
                 {a, Req(COM_MEMORY_SET, {5})},
                 {a, Req(COM_MEMORY_RECALL, {3})}};
    std::vector<Pending> pending;
    // The first inquiry is on its way before the others are submitted.
    pending.push_back(Submit(engine, steps[0].camera, steps[0].request, true));
    std::vector<std::string> lines =
        TakeLogUntil(log_, [](const std::vector<std::string>& l) { return !WithPrefix(l, "TX: 82 09 04 47").empty(); });
    for (size_t i = 1; i < std::size(steps); i++)
        pending.push_back(Submit(engine, steps[i].camera, steps[i].request, true));
    for (const Pending& p : pending)
        EXPECT_TRUE(p.Get().Succeeded());
    // The first recall passes camera 82's waiting inquiry; the second stays
    // behind the store.
    const std::vector<std::string> expected = {MessageOf(steps[0].request, 0x82), MessageOf(steps[2].request),
                                               MessageOf(steps[1].request, 0x82), MessageOf(steps[3].request),
                                               MessageOf(steps[4].request)};
    for (const std::string& l : TakeLogLines(log_, 100, 400))
        lines.push_back(l);
    EXPECT_EQ(SentMessages(lines), expected);
}

TEST_F(Engine, StopsAndRecallsAreNeverRefusedForAFullQueue)
{
    // Replies 20 ms late: the first inquiry is under way while the others
    // fill the queue (a page's REVERT alone submits about 30).
    SimProcess sim({"--ip", "127.0.70.62,fault=delay,fault-delay=20", "--serial", "1,fault=delay,fault-delay=20"}, 2);
    ASSERT_TRUE(sim.Ready());
    const std::string path = SerialPathOf(sim.Lines()[1]);
    VISCAEngine engine(EngineOptions(kLocal));
    ASSERT_TRUE(engine.OpenSerialLine(path, 9600));
    for (bool serial : {false, true}) {
        const std::string camera = serial ? path + ":81" : "127.0.70.62";
        std::vector<Pending> filler;
        for (int i = 0; i < 33; i++)
            filler.push_back(Submit(engine, camera, Req(INQ_ZOOM_POSITION), serial));
        Pending refused = Submit(engine, camera, Req(INQ_FOCUS_POSITION), serial);
        Pending stop = Submit(engine, camera, Req(COM_PAN_TILT_DRIVE_STOP, {0, 0, 0, 0, 0, 0, 0, 0, 5, 5}), serial);
        Pending recall = Submit(engine, camera, Req(COM_MEMORY_RECALL, {0}), serial);
        EXPECT_EQ(refused.Get().outcome, VISCAOutcome::QueueFull) << camera;
        EXPECT_TRUE(stop.Get().Succeeded()) << camera;
        EXPECT_TRUE(recall.Get().Succeeded()) << camera;
        for (const Pending& p : filler)
            EXPECT_TRUE(p.Get().Succeeded()) << camera;
        log_.Take();
    }
}

TEST_F(Engine, CameraGoesOfflineAfterThreeSilentExchangesAndComesBack)
{
    VISCAEngine::Options o = EngineOptions(kLocal, 200);
    o.serialReplyTimeoutMs = 200;
    o.probeIntervalMs = 100;
    VISCAEngine engine(o);
    ASSERT_TRUE(engine.IsListening());
    StateLog states;
    states.Attach(engine);

    // Over IP: a simulated camera that falls silent after RESET and one
    // request, later replaced by one that answers.
    const char* ipCamera = "127.0.70.43";
    auto sim = std::make_unique<SimProcess>(std::vector<std::string>{"--ip", "127.0.70.43,silent-after=2"}, 1);
    ASSERT_TRUE(sim->Ready());
    // On a serial line: a camera played by the test.
    PtyLine line;
    ASSERT_TRUE(engine.OpenSerialLine(line.Path(), 9600));
    const std::string serialCamera = line.Path() + ":81";
    auto far = line.AnswerNext({Hex("90 50 02 FF")});

    struct Case {
        const char* name;
        std::string address;
        bool serial;
    } cases[] = {{"ip", ipCamera, false}, {"serial", serialCamera, true}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Exchange(engine, c.address, INQ_D_ZOOM_MODE, {}, c.serial).Succeeded()) << c.name;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(engine.State(c.address, c.serial), VISCALinkState::Online) << c.name;
            EXPECT_EQ(Exchange(engine, c.address, INQ_D_ZOOM_MODE, {}, c.serial).outcome, VISCAOutcome::Timeout)
                << c.name;
        }
        EXPECT_TRUE(states.WaitFor(c.address, VISCALinkState::Offline, 1000)) << c.name;
        EXPECT_EQ(engine.State(c.address, c.serial), VISCALinkState::Offline) << c.name;
        log_.Take();
        // Refused at once, without being sent.
        VISCAResult r = Exchange(engine, c.address, COM_ZOOM_STOP, {}, c.serial);
        EXPECT_EQ(r.code, -1) << c.name;
        EXPECT_EQ(r.outcome, VISCAOutcome::Offline) << c.name;
        EXPECT_EQ(LogCapture::Texts(log_.Take()),
                  std::vector<std::string>{c.address + " is offline: COM_ZOOM_STOP not sent."})
            << c.name;
    }
    far.get();

    // The camera answers again: the probes find it.
    sim = std::make_unique<SimProcess>(std::vector<std::string>{"--ip", "127.0.70.43"}, 1);
    ASSERT_TRUE(sim->Ready());
    line.Drain(50); // the requests nobody answered, and maybe a probe
    auto probe = line.AnswerNext({Hex("90 50 00 01 06 10 01 23 02 FF")});
    EXPECT_EQ(ToHex(probe.get()), "81 09 00 02 FF"); // the version inquiry
    for (const Case& c : cases) {
        ASSERT_TRUE(states.WaitFor(c.address, VISCALinkState::Online, 3000)) << c.name;
        EXPECT_EQ(engine.State(c.address, c.serial), VISCALinkState::Online);
    }
    log_.Take();
    VISCAResult r = Exchange(engine, ipCamera, INQ_ZOOM_POSITION);
    EXPECT_EQ(r.code, 15);
    // The camera may have restarted: its count starts afresh.
    std::vector<std::string> lines = LogCapture::Texts(log_.Take());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], Logged("[0] TX: ", kResetDatagram));
    auto answer = line.AnswerNext({Hex("90 50 02 FF")});
    EXPECT_EQ(Exchange(engine, serialCamera, INQ_D_ZOOM_MODE, {}, true).code, 4);
    answer.get();
}

TEST_F(Engine, OfflineCamerasProbesNeitherStallTheirLineNorSpin)
{
    // Cameras 81, 83 and 84 of a line are dead; 82, played by the test, answers.
    PtyLine line;
    std::atomic<bool> stop{false};
    std::thread far([&]() {
        Bytes m; // a message may arrive across two reads on a busy machine
        while (!stop) {
            const Bytes part = line.ReadMessage(50);
            m.insert(m.end(), part.begin(), part.end());
            if (m.empty() || m.back() != 0xFF)
                continue;
            if (m.size() >= 3 && m[0] == 0x82)
                line.Write(m[1] == 0x01 ? Hex("A0 41 FF") : Hex("A0 50 02 FF"));
            m.clear();
        }
    });
    VISCAEngine::Options o = SerialOnly(1000);
    o.offlineAfter = 1;
    o.probeIntervalMs = 200;
    o.serialProbeTimeoutMs = 100;
    VISCAEngine engine(o);
    ASSERT_TRUE(engine.OpenSerialLine(line.Path(), 9600));
    const std::string live = line.Path() + ":82";
    for (const char* dead : {":81", ":83", ":84"}) {
        EXPECT_EQ(Exchange(engine, line.Path() + dead, INQ_D_ZOOM_MODE, {}, true).outcome, VISCAOutcome::Timeout);
        EXPECT_EQ(engine.State(line.Path() + dead, true), VISCALinkState::Offline);
    }
    // While the three are probed, the I/O thread sleeps between its work.
    rusage before{}, after{};
    ::getrusage(RUSAGE_SELF, &before);
    const auto start = Clock::now();
    SleepMs(1000);
    ::getrusage(RUSAGE_SELF, &after);
    auto cpu = [](const rusage& r) {
        return r.ru_utime.tv_sec + r.ru_stime.tv_sec + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
    };
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double share = (cpu(after) - cpu(before)) / wall;
    std::printf("CPU while three offline cameras are probed: %.1f%% of the time\n", 100 * share);
    EXPECT_LT(share, 0.25);
    // The live camera's stops wait at most one probe, never a request's reply time.
    double worst = 0;
    for (int i = 0; i < 20; i++) {
        VISCAResult r = Exchange(engine, live, COM_PAN_TILT_DRIVE_STOP, {0, 0, 0, 0, 0, 0, 0, 0, 5, 5}, true);
        EXPECT_TRUE(r.Succeeded());
        worst = std::max(worst, r.ms);
        SleepMs(40);
    }
    std::printf("live camera's stop beside three probed cameras: worst %.1f ms (probe %d ms, reply time %d ms)\n",
                worst, o.serialProbeTimeoutMs, o.serialReplyTimeoutMs);
    // One probe (100 ms) and the stop's own exchange, with room for a loaded
    // machine; behind a dead camera's request it would be a whole second.
    EXPECT_LT(worst, o.serialReplyTimeoutMs / 2);
    stop = true;
    far.join();
}

TEST_F(Engine, ASerialDevicePathWithColonsReachesItsCamera)
{
    // A pseudo-terminal under a name like the system's by-path names.
    PtyLine line;
    char dir[] = "/tmp/tavlin-by-path-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/pci-0000:00:14.0-usb-0:1:1.0-port0";
    ASSERT_EQ(::symlink(line.Path().c_str(), path.c_str()), 0);
    {
        VISCAEngine engine(SerialOnly());
        ASSERT_TRUE(engine.OpenSerialLine(path, 9600));
        auto far = line.AnswerNext({Hex("90 41 FF")});
        VISCAResult r = Exchange(engine, path + ":81", COM_ZOOM_STOP, {}, true);
        EXPECT_EQ(ToHex(far.get()), "81 01 04 07 00 FF");
        EXPECT_TRUE(r.Succeeded()) << VISCAOutcomeName(r.outcome);
    }
    ::unlink(path.c_str());
    ::rmdir(dir);
}

TEST_F(Engine, UnloadingACameraCancelsItsRequestsInFlight)
{
    SimProcess sim({"--ip", kLive}, 1);
    ASSERT_TRUE(sim.Ready());
    enum Way { Forget, CancelOwner, Destroy };
    struct Case {
        const char* name;
        Way way;
        bool serial;
    } cases[] = {{"forget ip", Forget, false},
                 {"forget serial", Forget, true},
                 {"cancel owner ip", CancelOwner, false},
                 {"cancel owner serial", CancelOwner, true},
                 {"destroy ip", Destroy, false},
                 {"destroy serial", Destroy, true}};
    const uintptr_t owner = 0x1234, other = 0x5678;
    for (const Case& c : cases) {
        VISCAEngine::Options o = EngineOptions(kLocal, 800);
        o.serialReplyTimeoutMs = 800;
        auto engine = std::make_unique<VISCAEngine>(o);
        ASSERT_TRUE(engine->IsListening());
        PtyLine line; // nobody answers
        ASSERT_TRUE(engine->OpenSerialLine(line.Path(), 9600));
        const std::string silent = c.serial ? line.Path() + ":81" : kDead;
        std::vector<Pending> mine;
        for (VISCA_COMMAND_TYPE t : {INQ_ZOOM_POSITION, COM_ZOOM_STOP, INQ_R_GAIN})
            mine.push_back(Submit(*engine, silent, Req(t), c.serial, owner));
        // Another panel's requests: one behind them, one to a live camera.
        Pending behind = Submit(*engine, silent, Req(INQ_ZOOM_POSITION), c.serial, other);
        Pending live = Submit(*engine, kLive, Req(INQ_ZOOM_POSITION), false, other);
        EXPECT_EQ(live.Get().code, 15) << c.name;
        switch (c.way) {
        case Forget:
            engine->Forget(silent, c.serial);
            break;
        case CancelOwner:
            engine->CancelOwner(owner);
            break;
        case Destroy:
            engine.reset();
            break;
        }
        // Cancelled at once, long before the camera's reply timeout.
        for (const Pending& p : mine) {
            VISCAResult r = p.Get(300);
            EXPECT_EQ(r.outcome, VISCAOutcome::Cancelled) << c.name;
            EXPECT_EQ(r.code, -1) << c.name;
        }
        // Only the owner's requests are cancelled.
        EXPECT_EQ(behind.Get().outcome, c.way == CancelOwner ? VISCAOutcome::Timeout : VISCAOutcome::Cancelled)
            << c.name;
        engine.reset();
        log_.Take();
    }
}

TEST_F(Engine, StrictCameraIsResetAtFirstContactAndNumberedFromOne)
{
    // One camera forgets its count at RESET and takes any number after it,
    // the other wants a number above the RESET's: both take 1.
    SimProcess sim({"--ip", "127.0.70.44,strict-seq", "--ip", "127.0.70.50,strict-reset"}, 2);
    ASSERT_TRUE(sim.Ready());
    VISCAEngine engine(EngineOptions(kLocal));
    for (const char* camera : {"127.0.70.44", "127.0.70.50"}) {
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(Exchange(engine, camera, INQ_ZOOM_POSITION).code, 15) << camera;
        std::vector<std::string> tx = WithPrefix(TakeLogLines(log_, 8), "[0] TX: ");
        EXPECT_EQ(tx, (std::vector<std::string>{Logged("[0] TX: ", kResetDatagram),
                                                "[0] TX: 01 10 00 05 00 00 00 01 81 09 04 47 ff ",
                                                "[0] TX: 01 10 00 05 00 00 00 02 81 09 04 47 ff ",
                                                "[0] TX: 01 10 00 05 00 00 00 03 81 09 04 47 ff "}))
            << camera;
    }
}

TEST_F(Engine, EveryDatagramTakesANewNumberWhateverBecameOfTheOneBefore)
{
    // Cameras that check numbers, whose third message (RESET is the first)
    // is refused with an error or goes unanswered: the request after it
    // still gets through, with the next number and no second RESET.
    SimProcess sim({"--ip", "127.0.70.51,strict-seq,fault=error,fault-every=3", "--ip",
                    "127.0.70.52,strict-reset,fault=error,fault-every=3", "--ip",
                    "127.0.70.53,strict-seq,fault=no-reply,fault-every=3", "--ip",
                    "127.0.70.54,strict-reset,fault=no-reply,fault-every=3"},
                   4);
    ASSERT_TRUE(sim.Ready());
    VISCAEngine::Options o = EngineOptions(kLocal, 300);
    o.resendOnTimeout = false; // the request that timed out stays unanswered
    VISCAEngine engine(o);
    struct Case {
        const char* camera;
        VISCAOutcome second;
    } cases[] = {{"127.0.70.51", VISCAOutcome::ErrorReply},
                 {"127.0.70.52", VISCAOutcome::ErrorReply},
                 {"127.0.70.53", VISCAOutcome::Timeout},
                 {"127.0.70.54", VISCAOutcome::Timeout}};
    for (const Case& c : cases) {
        EXPECT_EQ(Exchange(engine, c.camera, INQ_ZOOM_POSITION).code, 15) << c.camera;
        EXPECT_EQ(Exchange(engine, c.camera, INQ_ZOOM_POSITION).outcome, c.second) << c.camera;
        VISCAResult r = Exchange(engine, c.camera, INQ_ZOOM_POSITION);
        EXPECT_EQ(r.code, 15) << c.camera << " " << HexOf(r.reply);
        std::vector<std::string> tx = WithPrefix(TakeLogLines(log_, 100, 300), "[0] TX: ");
        EXPECT_EQ(tx, (std::vector<std::string>{Logged("[0] TX: ", kResetDatagram),
                                                "[0] TX: 01 10 00 05 00 00 00 01 81 09 04 47 ff ",
                                                "[0] TX: 01 10 00 05 00 00 00 02 81 09 04 47 ff ",
                                                "[0] TX: 01 10 00 05 00 00 00 03 81 09 04 47 ff "}))
            << c.camera;
    }
}

TEST_F(Engine, CameraThatIgnoresResetIsControlledAnyway)
{
    // RESET goes unanswered: the request follows it, and those after it go
    // without RESET, numbered on.
    SimProcess sim({"--ip", "127.0.70.55,ignore-reset", "--ip", "127.0.70.56,ignore-reset,strict-seq"}, 2);
    ASSERT_TRUE(sim.Ready());
    VISCAEngine engine(EngineOptions(kLocal, 300));
    StateLog states;
    states.Attach(engine);
    for (const char* camera : {"127.0.70.55", "127.0.70.56"}) {
        for (VISCA_COMMAND_TYPE type : {INQ_ZOOM_POSITION, COM_ZOOM_STOP, INQ_ZOOM_POSITION, COM_ZOOM_STOP}) {
            VISCAResult r = Exchange(engine, camera, type);
            EXPECT_TRUE(r.Succeeded()) << camera << " " << FindVISCACommand(type)->name << " "
                                       << VISCAOutcomeName(r.outcome);
        }
        std::vector<std::string> tx = WithPrefix(TakeLogLines(log_, 100, 300), "[0] TX: ");
        EXPECT_EQ(tx, (std::vector<std::string>{Logged("[0] TX: ", kResetDatagram),
                                                "[0] TX: 01 10 00 05 00 00 00 01 81 09 04 47 ff ",
                                                "[0] TX: 01 00 00 06 00 00 00 02 81 01 04 07 00 ff ",
                                                "[0] TX: 01 10 00 05 00 00 00 03 81 09 04 47 ff ",
                                                "[0] TX: 01 00 00 06 00 00 00 04 81 01 04 07 00 ff "}))
            << camera;
        EXPECT_EQ(engine.State(camera, false), VISCALinkState::Online) << camera;
    }
    EXPECT_TRUE(states.Changes().empty());
}

TEST_F(Engine, SequenceErrorInEitherFormResetsAndSendsTheRequestAgainOnce)
{
    // The control error comes as a control reply (02 01) or, from some
    // cameras, with the payload type of a control command (02 00).
    PeerCamera camera("127.0.70.70", kLocal);
    ASSERT_TRUE(camera.Bound());
    VISCAEngine engine(EngineOptions(kLocal));
    int resets = 0;
    for (const char* type : {"02 01", "02 00"}) {
        // Refused once: RESET, and the request goes again, numbered from 1.
        engine.Forget("127.0.70.70", false);
        auto far = std::async(std::launch::async, [&]() {
            auto first = camera.NextRequest();
            if (first)
                camera.Send(Hex(std::string(type) + " 00 02 00 00 00 01 0F 01"));
            auto again = camera.NextRequest();
            if (again)
                camera.Send(Hex("01 11 00 03 00 00 00 01 90 41 FF"));
            return std::make_pair(first, again);
        });
        VISCAResult r = Exchange(engine, "127.0.70.70", COM_ZOOM_STOP);
        auto requests = far.get();
        ASSERT_TRUE(requests.first && requests.second) << type;
        EXPECT_EQ(requests.second->raw, requests.first->raw) << type;
        EXPECT_EQ(camera.Resets(), resets += 2) << type;
        EXPECT_EQ(r.code, 11) << type;
        EXPECT_TRUE(r.Succeeded()) << type;

        // Refused twice: the second refusal is the answer.
        auto twice = std::async(std::launch::async, [&]() {
            int n = 0;
            for (; n < 2; n++) {
                auto request = camera.NextRequest();
                if (!request)
                    break;
                Bytes error = Hex(std::string(type) + " 00 02 00 00 00 00 0F 01");
                std::copy(request->raw.begin() + 4, request->raw.begin() + 8, error.begin() + 4);
                camera.Send(error);
            }
            return n;
        });
        r = Exchange(engine, "127.0.70.70", INQ_ZOOM_POSITION);
        EXPECT_EQ(twice.get(), 2) << type;
        EXPECT_EQ(camera.Resets(), resets += 1) << type;
        EXPECT_EQ(r.code, -1) << type;
        EXPECT_EQ(r.outcome, VISCAOutcome::ErrorReply) << type;
        EXPECT_EQ(r.replyClass, REPLY_ERROR) << type;
        EXPECT_EQ(HexOf(r.reply), "0f 01") << type;
    }
}

TEST_F(Engine, SimulatedSequenceErrorsInEitherFormAreMendedAndReportedAsErrors)
{
    // Every third message (RESET is the first) refused for its number.
    SimProcess sim({"--ip", "127.0.70.57,fault=seq-error,fault-every=3", "--ip",
                    "127.0.70.58,fault=seq-error,fault-every=3,control-error-0200", "--ip",
                    "127.0.70.59,fault=seq-error", "--ip", "127.0.70.60,fault=seq-error,control-error-0200"},
                   4);
    ASSERT_TRUE(sim.Ready());
    {
        VISCAEngine engine(EngineOptions(kLocal));
        for (const char* camera : {"127.0.70.57", "127.0.70.58"}) {
            EXPECT_EQ(Exchange(engine, camera, INQ_ZOOM_POSITION).code, 15) << camera;
            EXPECT_EQ(Exchange(engine, camera, COM_ZOOM_STOP).code, 11) << camera;
            std::vector<std::string> tx = WithPrefix(TakeLogLines(log_, 100, 300), "[0] TX: ");
            EXPECT_EQ(tx, (std::vector<std::string>{
                              Logged("[0] TX: ", kResetDatagram), "[0] TX: 01 10 00 05 00 00 00 01 81 09 04 47 ff ",
                              "[0] TX: 01 00 00 06 00 00 00 02 81 01 04 07 00 ff ", Logged("[0] TX: ", kResetDatagram),
                              "[0] TX: 01 00 00 06 00 00 00 01 81 01 04 07 00 ff "}))
                << camera;
        }
    }
    // Cameras that refuse everything: send and batch report the error as one.
    for (const char* camera : {"127.0.70.59", "127.0.70.60"}) {
        const std::string text =
            RunCli(std::string("send --bind ") + kLocal + " --grace 0 " + camera + " COM_ZOOM_STOP");
        EXPECT_NE(text.find("\nresult=-1\nreply=0f 01\nclass=error\n"), std::string::npos) << text;
    }
    const std::string batch =
        RunCli(std::string("batch --bind ") + kLocal, "127.0.70.59 COM_ZOOM_STOP\n127.0.70.60 INQ_ZOOM_POSITION\n");
    for (const char* line : {"target=127.0.70.59 name=COM_ZOOM_STOP result=-1 class=error reply=0f 01 ",
                             "target=127.0.70.60 name=INQ_ZOOM_POSITION result=-1 class=error reply=0f 01 "})
        EXPECT_NE(batch.find(line), std::string::npos) << batch;
}

TEST_F(Engine, NumberResetsBeforeItWouldWrap)
{
    for (const char* habit : {"strict-seq", "strict-reset"}) {
        SimProcess sim({"--ip", std::string("127.0.70.45,") + habit}, 1);
        ASSERT_TRUE(sim.Ready());
        VISCAEngine engine(EngineOptions(kLocal));
        // RESET, numbers 1 to 255, then RESET again and 1, 2 and 3.
        for (int i = 0; i < 258; ++i) {
            VISCAResult r = Exchange(engine, "127.0.70.45", INQ_ZOOM_POSITION);
            ASSERT_EQ(r.code, 15) << habit << ": exchange " << i;
        }
        std::vector<std::string> tx = WithPrefix(TakeLogLines(log_, 2 * 258 + 4), "[0] TX: ");
        ASSERT_EQ(tx.size(), 260u) << habit;
        EXPECT_EQ(tx[0], Logged("[0] TX: ", kResetDatagram)) << habit;
        EXPECT_EQ(tx[1], "[0] TX: 01 10 00 05 00 00 00 01 81 09 04 47 ff ") << habit;
        EXPECT_EQ(tx[255], "[0] TX: 01 10 00 05 00 00 00 ff 81 09 04 47 ff ") << habit;
        EXPECT_EQ(tx[256], Logged("[0] TX: ", kResetDatagram)) << habit;
        EXPECT_EQ(tx[257], "[0] TX: 01 10 00 05 00 00 00 01 81 09 04 47 ff ") << habit;
        EXPECT_EQ(tx[259], "[0] TX: 01 10 00 05 00 00 00 03 81 09 04 47 ff ") << habit;
        log_.Take();
    }
}

TEST_F(Engine, ALateReplyIsNeverTakenForTheAnswerToTheNextRequest)
{
    // The first and third inquiries are answered after the engine has given
    // up on them, while the next inquiry is under way.
    SimProcess sim({"--ip", "127.0.70.61,late-reply=300", "--serial", "1,late-reply=300"}, 2);
    ASSERT_TRUE(sim.Ready());
    const std::string path = SerialPathOf(sim.Lines()[1]);
    VISCAEngine::Options o = EngineOptions(kLocal, 200);
    o.serialReplyTimeoutMs = 200;
    o.resendOnTimeout = false; // a timed-out inquiry stays unanswered
    VISCAEngine engine(o);
    ASSERT_TRUE(engine.OpenSerialLine(path, 9600));
    struct Case {
        const char* name;
        std::string address;
        bool serial;
        const char* prefix; // of the line that logs the late reply
    } cases[] = {{"ip", "127.0.70.61", false, "[2] RX: 01 11 00 07 "}, {"serial", path + ":81", true, "RX: 90 50 "}};
    for (const Case& c : cases) {
        // Zoom at 0, red gain 80: their replies differ.
        ASSERT_TRUE(Exchange(engine, c.address, COM_ZOOM_STOP, {}, c.serial).Succeeded()) << c.name;
        log_.Take();
        std::vector<Pending> p;
        for (VISCA_COMMAND_TYPE t : {INQ_ZOOM_POSITION, INQ_FOCUS_POSITION, INQ_R_GAIN, INQ_ZOOM_POSITION})
            p.push_back(Submit(engine, c.address, Req(t), c.serial));
        const VISCAResult zoomLate = p[0].Get(), focus = p[1].Get(), gainLate = p[2].Get(), zoom = p[3].Get();
        EXPECT_EQ(zoomLate.outcome, VISCAOutcome::Timeout) << c.name;
        EXPECT_EQ(focus.outcome, VISCAOutcome::Replied) << c.name;
        EXPECT_NE(HexOf(focus.reply), "90 50 00 00 00 00 ff") << c.name;
        // The zoom's late reply came while the gain inquiry was under way.
        EXPECT_EQ(gainLate.outcome, VISCAOutcome::Timeout) << c.name << ": " << HexOf(gainLate.reply);
        EXPECT_EQ(zoom.outcome, VISCAOutcome::Replied) << c.name;
        EXPECT_EQ(HexOf(zoom.reply), "90 50 00 00 00 00 ff") << c.name;
        // Both late replies were logged, and only logged.
        const auto late = WithPrefix(TakeLogLines(log_, 100, 700), c.prefix);
        EXPECT_GE(late.size(), 2u) << c.name;
    }
}

TEST_F(Engine, CamerasThatDropHastyRequestsArePacedAndIdempotentRequestsGoAgain)
{
    // The cameras miss a message that comes within 40 ms of their last reply.
    SimProcess sim({"--ip", "127.0.70.63,drop-within=40", "--serial", "1,drop-within=40"}, 2);
    ASSERT_TRUE(sim.Ready());
    const std::string path = SerialPathOf(sim.Lines()[1]);
    struct Case {
        const char* name;
        std::string address;
        bool serial;
        const char* tx; // the start of a request's log line, before its message
    } cases[] = {{"ip", "127.0.70.63", false, "[0] TX: 01 "}, {"serial", path + ":81", true, "TX: "}};
    // How often the log shows MESSAGE (as built for camera 81) going out.
    auto sent = [](const std::vector<std::string>& lines, const Case& c, const VISCARequest& r) {
        const std::string message = MessageOf(r);
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.compare(0, std::strlen(c.tx), c.tx) == 0 && l.size() >= message.size() &&
                   l.compare(l.size() - message.size(), message.size(), message) == 0;
        });
    };
    const VISCARequest zoom = Req(INQ_ZOOM_POSITION), focus = Req(INQ_FOCUS_POSITION);
    const VISCARequest drive = Req(COM_PAN_TILT_DRIVE_UP, {0, 0, 0, 0, 0, 0, 0, 0, 5, 5});
    const VISCARequest stop = Req(COM_PAN_TILT_DRIVE_STOP, {0, 0, 0, 0, 0, 0, 0, 0, 5, 5});

    // Paced: every request waits 60 ms after the camera's last reply, and
    // none is missed.
    {
        VISCAEngine::Options o = EngineOptions(kLocal, 300);
        o.serialReplyTimeoutMs = 300;
        o.paceMs = 60;
        VISCAEngine engine(o);
        ASSERT_TRUE(engine.OpenSerialLine(path, 9600));
        for (const Case& c : cases) {
            std::vector<Pending> pending;
            for (int i = 0; i < 10; i++)
                pending.push_back(Submit(engine, c.address, zoom, c.serial));
            for (const Pending& p : pending)
                EXPECT_EQ(p.Get().outcome, VISCAOutcome::Replied) << c.name;
            EXPECT_EQ(sent(TakeLogLines(log_, 100, 300), c, zoom), 10) << c.name;
        }
    }
    // Unpaced: a missed inquiry or stop goes once more, a missed drive never.
    {
        VISCAEngine::Options o = EngineOptions(kLocal, 300);
        o.serialReplyTimeoutMs = 300;
        o.paceMs = 0;
        VISCAEngine engine(o);
        ASSERT_TRUE(engine.OpenSerialLine(path, 9600));
        for (const Case& c : cases) {
            SleepMs(100); // the first inquiry is not missed
            std::vector<Pending> pending;
            for (const VISCARequest& r : {zoom, focus, drive})
                pending.push_back(Submit(engine, c.address, r, c.serial));
            EXPECT_EQ(pending[0].Get().outcome, VISCAOutcome::Replied) << c.name;
            EXPECT_EQ(pending[1].Get().outcome, VISCAOutcome::Replied) << c.name;
            EXPECT_EQ(pending[2].Get().outcome, VISCAOutcome::Timeout) << c.name;
            // Right after a reply again: the stop is missed once, then taken.
            Pending p = Submit(engine, c.address, focus, c.serial);
            Pending s = Submit(engine, c.address, stop, c.serial);
            EXPECT_EQ(p.Get().outcome, VISCAOutcome::Replied) << c.name;
            EXPECT_EQ(s.Get().outcome, VISCAOutcome::Replied) << c.name;
            const std::vector<std::string> lines = TakeLogLines(log_, 100, 300);
            EXPECT_EQ(sent(lines, c, focus), 3) << c.name;
            EXPECT_EQ(sent(lines, c, drive), 1) << c.name;
            EXPECT_EQ(sent(lines, c, stop), 2) << c.name;
        }
    }
}

TEST_F(Engine, HomeAndResetGoOutInTheirVISCAFormAndAreAccepted)
{
    SimProcess sim({"--ip", kLive, "--serial", "1"}, 2);
    ASSERT_TRUE(sim.Ready());
    const std::string path = SerialPathOf(sim.Lines()[1]);
    VISCAEngine engine(EngineOptions(kLocal));
    ASSERT_TRUE(engine.OpenSerialLine(path, 9600));
    struct Case {
        VISCA_COMMAND_TYPE type;
        const char* message;
    } cases[] = {{COM_PAN_TILT_DRIVE_HOME, "81 01 06 04 ff "}, {COM_PAN_TILT_DRIVE_RESET, "81 01 06 05 ff "}};
    for (bool serial : {false, true}) {
        for (const Case& c : cases) {
            VISCAResult r = Exchange(engine, serial ? path + ":81" : kLive, c.type, {}, serial);
            EXPECT_TRUE(r.Succeeded()) << c.message << HexOf(r.reply);
            EXPECT_EQ(r.replyClass, REPLY_ACK) << c.message;
            // Up to the completion, which follows the acknowledge.
            const auto lines = TakeLogUntil(log_, [](const std::vector<std::string>& l) {
                return !l.empty() && l.back().find(" 51 ff") != std::string::npos;
            });
            EXPECT_EQ(SentMessages(lines), std::vector<std::string>{c.message});
        }
    }
}

TEST_F(Engine, SerialErrorReplyComesBackWithItsBytes)
{
    SimProcess sim({"--serial", "1"}, 1);
    ASSERT_TRUE(sim.Ready());
    const std::string camera = SerialPathOf(sim.Lines()[0]) + ":81";
    {
        VISCAEngine engine(SerialOnly());
        ASSERT_TRUE(engine.OpenSerialLine(SerialPathOf(sim.Lines()[0]), 9600));
        // A message this camera does not know.
        VISCAResult r = Exchange(engine, camera, COM_INFORMATION_DISPLAY_AUTO, {}, true);
        EXPECT_EQ(r.code, -1);
        EXPECT_EQ(r.outcome, VISCAOutcome::ErrorReply);
        EXPECT_EQ(HexOf(r.reply), "90 60 02 ff");
    }
    // The command line tool shows the same.
    const std::string command =
        std::string(TAVLIN_VISCA_CLI) + " send --grace 0 " + camera + " COM_INFORMATION_DISPLAY_AUTO 2>&1";
    FILE* out = ::popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buf[256];
    while (std::fgets(buf, sizeof buf, out))
        text += buf;
    const int status = ::pclose(out);
    EXPECT_NE(text.find("\nTX: 81 01 7e 01 18 02 ff \n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nresult=-1\nreply=90 60 02 ff\nclass=error\n"), std::string::npos) << text;
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST_F(Engine, BatchRunsEveryLineOfEachCameraInOrder)
{
    // More lines for one camera than its queue holds, slider values among
    // them: a script's lines are all sent, one camera's in their order.
    SimProcess sim({"--ip", "127.0.70.48", "--ip", "127.0.70.49"}, 2);
    ASSERT_TRUE(sim.Ready());
    char path[] = "/tmp/tavlin-batch-XXXXXX";
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    std::string script;
    for (int i = 0; i < 40; i++)
        script += "127.0.70.48 COM_WB_R_GAIN_DIRECT " + std::to_string(i / 16) + " " + std::to_string(i % 16) + "\n";
    script += "127.0.70.49 INQ_CAM_VERSION\n127.0.70.48 INQ_R_GAIN\n";
    ASSERT_EQ(::write(fd, script.data(), script.size()), (ssize_t)script.size());
    ::close(fd);
    const std::string command =
        std::string(TAVLIN_VISCA_CLI) + " batch --bind " + kLocal + " < " + path + " 2>&1 | grep '^target='";
    FILE* out = ::popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::vector<std::string> results;
    char buf[512];
    while (std::fgets(buf, sizeof buf, out))
        results.push_back(buf);
    ::pclose(out);
    ::unlink(path);
    ASSERT_EQ(results.size(), 42u);
    int gains = 0;
    for (const std::string& line : results) {
        EXPECT_NE(line.find(" result="), std::string::npos);
        EXPECT_EQ(line.find(" result=-"), std::string::npos) << line;
        gains += line.find("COM_WB_R_GAIN_DIRECT") != std::string::npos;
    }
    EXPECT_EQ(gains, 40);
    // The inquiry after the forty values reads the last one: 39 = 0x27.
    const std::string& last48 = *std::find_if(results.rbegin(), results.rend(), [](const std::string& l) {
        return l.find("127.0.70.48 name=INQ_R_GAIN") != std::string::npos;
    });
    EXPECT_NE(last48.find("reply=90 50 00 00 02 07 ff"), std::string::npos) << last48;
}

TEST_F(Engine, IdealAndRealisticCamerasAnswerEveryRequest)
{
    SimProcess sim({"--ip", "127.0.70.46", "--ip", "127.0.70.47,realistic", "--serial", "1", "--serial", "1,realistic"},
                   4);
    ASSERT_TRUE(sim.Ready());
    VISCAEngine engine(EngineOptions(kLocal));
    ASSERT_TRUE(engine.OpenSerialLine(SerialPathOf(sim.Lines()[2]), 9600));
    ASSERT_TRUE(engine.OpenSerialLine(SerialPathOf(sim.Lines()[3]), 9600));
    struct Case {
        const char* name;
        std::string address;
        bool serial;
    } cases[] = {{"ip ideal", "127.0.70.46", false},
                 {"ip realistic", "127.0.70.47", false},
                 {"serial ideal", SerialPathOf(sim.Lines()[2]) + ":81", true},
                 {"serial realistic", SerialPathOf(sim.Lines()[3]) + ":81", true}};
    // Pan 0100, tilt 0080 at speeds 18 and 14 (about a sixth of a second).
    const std::vector<unsigned char> position = {0, 0, 0, 0, 0, 0, 0, 0, 0x18, 0x14, 0, 1, 0, 0, 0, 0, 8, 0};
    for (const Case& c : cases) {
        auto ask = [&](VISCA_COMMAND_TYPE type, std::vector<unsigned char> args = {}) {
            VISCAResult r = Exchange(engine, c.address, type, std::move(args), c.serial);
            EXPECT_TRUE(r.Succeeded()) << c.name << ": " << FindVISCACommand(type)->name << " " << HexOf(r.reply);
            return r;
        };
        ask(COM_WB_MANUAL);
        ask(COM_WB_R_GAIN_DIRECT, {0x0A, 0x05});
        VISCAResult r = ask(INQ_R_GAIN);
        char b[2];
        EXPECT_EQ(MyVISCA::GetValue(reinterpret_cast<const char*>(r.reply.data()), static_cast<int>(r.reply.size()),
                                    b[0], b[1]),
                  0xA5)
            << c.name;
        ask(COM_PAN_TILT_DRIVE_ABSOLUTE_POSITION, position);
        ask(INQ_PT_POSITION);
        ask(COM_ZOOM_DIRECT, {0, 4, 0, 0});
        ask(INQ_ZOOM_POSITION);
        // Once the motion has ended the camera is where it was sent.
        int pan = 0, tilt = 0;
        for (int i = 0; i < 60 && !(pan == 0x100 && tilt == 0x80); ++i) {
            SleepMs(50);
            PanTiltOf(ask(INQ_PT_POSITION), pan, tilt);
        }
        EXPECT_EQ(pan, 0x100) << c.name;
        EXPECT_EQ(tilt, 0x80) << c.name;
        // Every completion was logged, however late it came.
        std::vector<std::string> lines = TakeLogLines(log_, 1000, 300);
        int completions = 0;
        for (const std::string& l : lines)
            completions += l.find(c.serial ? "RX: 90 51 ff" : "90 51 ff") != std::string::npos ||
                           l.find(c.serial ? "RX: 90 52 ff" : "90 52 ff") != std::string::npos;
        EXPECT_EQ(completions, 4) << c.name;
    }
}

} // namespace
