// The settings write-back against simulated cameras on loopback: the time to
// push a full set of settings (every row of the write-back, forced) to one
// camera, next to the same push to four cameras at once, which should take
// about as long (ratio near 1). Measured with the station's pause between
// commands, and without a pause against cameras that take 5 ms to answer
// (the exchanges alone, as a camera that is busy for a moment makes them).
// Addresses: the engine receives on 127.0.68.1:52381; cameras sit on
// 127.0.68.11 to 127.0.68.14, the slower ones on 127.0.68.21 to 127.0.68.24.
#include "AppLog.h"
#include "CameraJobs.h"
#include "SimHarness.h"
#include "WriteBack.h"

#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <future>
#include <mutex>
#include <string>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

const char* kLocal = "127.0.68.1";
const char* kCameras[] = {"127.0.68.11", "127.0.68.12", "127.0.68.13", "127.0.68.14"};
const char* kSlowCameras[] = {"127.0.68.21", "127.0.68.22", "127.0.68.23", "127.0.68.24"};
constexpr int kSlowReplyMs = 5;

void Discard(const wxString&) {}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

MyCameraInfo Read(VISCAEngine& engine, const char* camera, bool& ok)
{
    MyCameraInfo info;
    InitCameraInfo(info);
    std::promise<SettingsReadOutcome> done;
    StartReadSettings(engine, camera, false, info, [&](const SettingsReadOutcome& o) { done.set_value(o); });
    const SettingsReadOutcome o = done.get_future().get();
    ok = ok && o.ok;
    return o.info;
}

// Two sets of values a camera is pushed to in turn: every write-back row
// changes from one to the other.
MyCameraInfo Variant(const MyCameraInfo& base, int n)
{
    MyCameraInfo t = base;
    t.m_nFocusMode = 3;
    t.m_nFocusPos = n ? 0x0A000000 : 0x0B000000;
    t.m_nNearLimit = n ? 3 : 5;
    t.m_bDZoom = n;
    t.m_nWBMode = n ? 5 : 0;
    t.m_nRedGain = n ? 0x40 : 0x60;
    t.m_nBlueGain = n ? 0x41 : 0x61;
    t.m_nExposureMode = n ? 3 : 0;
    t.m_nGainLimit = n ? 9 : 15;
    t.m_nExpComp = n ? 0x40 : 0x80;
    t.m_nShutter = n ? 9 : 11;
    t.m_nIris = n ? 9 : 11;
    t.m_nGain = n ? 3 : 1;
    t.m_nBright = n ? 9 : 13;
    t.m_bSlowShutter = n;
    t.m_bBLC = n;
    t.m_bWDR = n;
    t.m_bHRMode = n;
    t.m_nDayNight = n ? 2 : 3;
    t.m_bDayNightAuto = false;
    t.m_nDayNightThreshold = n ? 5 : 9;
    t.m_bImageFlip = n;
    t.m_nDefog = n ? 2 : 0;
    t.m_nPictureEffect = n ? 2 : 0;
    t.m_bHighSensitivity = n;
    t.m_nNR = n ? 4 : 1;
    t.m_nGammaMode = n;
    t.m_nAperture = n ? 12 : 5;
    t.m_bFreezeInPreset = n;
    t.m_nPresetSpeed = n ? 5 : 9;
    t.m_nZoomPos = n ? 0x00010203 : 0x00020001;
    t.m_nPanPos = n ? 0x00000100 : 0x00000000;
    t.m_nTiltPos = n ? 0x00000001 : 0x00000000;
    return t;
}

struct Round {
    double ms = 0;
    int commands = 0;
    bool ok = true;
};

// Pushes to the first COUNT cameras at once; the time until the last one ends.
// Each camera is pushed to the other of the two variants than the last time.
Round Push(VISCAEngine& engine, const char* const* cameras, std::vector<MyCameraInfo>& held, std::vector<int>& variant,
           int count, int pauseMs)
{
    std::mutex mutex;
    std::condition_variable finished;
    int left = count;
    Round round;
    WriteBackOptions options;
    options.force = true;
    options.pauseMs = pauseMs;
    const Clock::time_point start = Clock::now();
    Clock::time_point end = start;
    for (int i = 0; i < count; i++) {
        variant[i] = 1 - variant[i];
        const MyCameraInfo target = Variant(held[i], variant[i]);
        StartWriteBack(engine, cameras[i], false, target, held[i], options, nullptr, [&, i](const WriteBackOutcome& o) {
            std::lock_guard<std::mutex> lock(mutex);
            held[i] = o.info;
            round.commands += o.commandsSent;
            round.ok = round.ok && o.AllWritten();
            if (!o.AllWritten())
                std::fprintf(stderr, "%s: %s\n", cameras[i], WriteBackSummary(o).c_str());
            end = Clock::now();
            if (--left == 0)
                finished.notify_all();
        });
    }
    std::unique_lock<std::mutex> lock(mutex);
    finished.wait(lock, [&] { return left == 0; });
    round.ms = std::chrono::duration<double, std::milli>(end - start).count();
    return round;
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer init;
    SetLogSink(Discard);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::vector<std::string> args;
    for (const char* camera : kCameras)
        args.insert(args.end(), {"--ip", camera});
    for (const char* camera : kSlowCameras)
        args.insert(args.end(),
                    {"--ip", std::string(camera) + ",fault=delay,fault-delay=" + std::to_string(kSlowReplyMs)});
    camsim_test::SimProcess sim(args, 8);
    if (!sim.Ready()) {
        std::fprintf(stderr, "simulator did not start\n");
        return 1;
    }
    VISCAEngine::Options options;
    options.bindAddress = kLocal;
    options.logTraffic = false;
    VISCAEngine engine(options);
    if (!engine.IsListening()) {
        std::fprintf(stderr, "cannot bind %s:52381\n", kLocal);
        return 1;
    }
    bool ok = true;
    std::vector<MyCameraInfo> held, heldSlow;
    for (const char* camera : kCameras)
        held.push_back(Read(engine, camera, ok));
    for (const char* camera : kSlowCameras)
        heldSlow.push_back(Read(engine, camera, ok));
    if (!ok) {
        std::fprintf(stderr, "a camera's settings could not be read\n");
        return 1;
    }

    for (int pause : {WRITE_BACK_PAUSE_MS, 0}) {
        const char* const* cameras = pause ? kCameras : kSlowCameras;
        std::vector<MyCameraInfo>& state = pause ? held : heldSlow;
        std::vector<int> variant(4, 0);
        std::vector<double> one, four;
        int commandsOne = 0, commandsFour = 0;
        for (int r = 0; r < rounds; r++) {
            const Round a = Push(engine, cameras, state, variant, 1, pause);
            const Round b = Push(engine, cameras, state, variant, 4, pause);
            one.push_back(a.ms);
            four.push_back(b.ms);
            commandsOne = a.commands;
            commandsFour = b.commands;
            ok = ok && a.ok && b.ok;
        }
        const double m1 = Median(one), m4 = Median(four);
        std::printf("pause_ms=%d camera_reply_ms=%d\n", pause, pause ? 0 : kSlowReplyMs);
        std::printf("  one_camera_commands=%d\n", commandsOne);
        std::printf("  one_camera_push_median_ms=%.1f\n", m1);
        std::printf("  four_cameras_commands=%d\n", commandsFour);
        std::printf("  four_cameras_push_median_ms=%.1f\n", m4);
        std::printf("  four_to_one=%.2f (goal about 1)\n", m4 / m1);
    }
    std::printf("rounds=%d\n", rounds);
    if (!ok) {
        std::fprintf(stderr, "a camera did not accept every command\n");
        return 1;
    }
    return 0;
}
