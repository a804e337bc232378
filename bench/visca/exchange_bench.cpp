// The VISCA engine on loopback against simulated cameras, each figure next to
// a baseline measured in the same run:
//  - one exchange (submission to callback) next to a bare UDP request and
//    reply of the same sizes, and their ratio; the same over raw VISCA (no
//    header) on UDP and on a TCP connection, next to the same baseline;
//  - exchanges per second with four cameras at once next to one camera;
//  - a live camera's exchange time while another camera is dead next to the
//    same camera alone.
// Addresses: the engine receives on 127.0.72.1:52381, the bare socket on
// 127.0.72.2:52381, the raw links' sockets on 127.0.72.4; cameras sit on
// 127.0.72.11 to 127.0.72.14 (raw VISCA on UDP 1259 and TCP 5678 too);
// nothing answers at 127.0.72.20.
#include "AppLog.h"
#include "SimHarness.h"
#include "VISCAEngine.h"

#include <wx/init.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

const char* kLocal = "127.0.72.1";
const char* kBare = "127.0.72.2";
const char* kCameras[] = {"127.0.72.11", "127.0.72.12", "127.0.72.13", "127.0.72.14"};
const char* kDead = "127.0.72.20";

void Discard(const wxString&) {}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Micros(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

VISCARequest Inquiry()
{
    VISCARequest r;
    r.type = INQ_ZOOM_POSITION; // 13-byte datagram out, 15-byte reply
    return r;
}

// One exchange: from before Submit to the start of the callback, in
// microseconds. The reply is CODE bytes long (VISCA over IP: with its header).
double TimedExchange(VISCAEngine& engine, const char* camera, int code = 15)
{
    std::promise<std::pair<int, Clock::time_point>> done;
    auto future = done.get_future();
    const Clock::time_point start = Clock::now();
    engine.Submit(camera, false, Inquiry(), [&done](const VISCAResult& r) { done.set_value({r.code, Clock::now()}); });
    const auto result = future.get();
    if (result.first != code) {
        std::fprintf(stderr, "exchange with %s failed: %d\n", camera, result.first);
        std::exit(1);
    }
    return Micros(result.second - start);
}

double TimedBare(camsim_test::UdpPeer& peer, const char* camera, uint32_t seq)
{
    static const camsim_test::Bytes inquiry = camsim_test::Hex("81 09 04 47 FF");
    const Clock::time_point start = Clock::now();
    peer.Send(camera, 0x0110, seq, inquiry);
    auto reply = peer.Receive(1500);
    const double us = Micros(Clock::now() - start);
    if (!reply || reply->raw.size() != 15) {
        std::fprintf(stderr, "bare request failed\n");
        std::exit(1);
    }
    return us;
}

// Exchanges per second with CAMERAS, each kept busy with DEPTH requests.
double Throughput(VISCAEngine& engine, int cameras, int perCamera, int depth)
{
    std::mutex mutex;
    std::condition_variable finished;
    int remaining = cameras * perCamera;
    std::vector<int> submitted(cameras, 0);
    std::atomic<bool> failed{false};
    std::function<void(int)> next = [&](int k) {
        submitted[k]++;
        engine.Submit(kCameras[k], false, Inquiry(), [&, k](const VISCAResult& r) {
            if (r.code != 15)
                failed = true;
            std::lock_guard<std::mutex> lock(mutex);
            if (submitted[k] < perCamera)
                next(k);
            if (--remaining == 0)
                finished.notify_all();
        });
    };
    const Clock::time_point start = Clock::now();
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (int k = 0; k < cameras; ++k)
            for (int d = 0; d < depth; ++d)
                next(k);
    }
    std::unique_lock<std::mutex> lock(mutex);
    finished.wait(lock, [&] { return remaining == 0; });
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (failed) {
        std::fprintf(stderr, "an exchange failed during the throughput run\n");
        std::exit(1);
    }
    return cameras * perCamera / seconds;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(100, std::atoi(argv[1])) : 3000;
    wxInitializer wx;
    camsim_test::SimProcess sim({"--ip", kCameras[0], "--ip", kCameras[1], "--ip", kCameras[2], "--ip", kCameras[3],
                                 "--raw-udp", "1259", "--raw-tcp", "5678"},
                                4);
    if (!sim.Ready()) {
        std::fprintf(stderr, "simulator did not start\n");
        return 1;
    }
    // The log lines are composed, as in the station, then dropped.
    SetLogSink(Discard);
    VISCAEngine::Options options;
    options.bindAddress = kLocal;
    options.paceMs = 0; // the simulator's plain cameras take a request at once
    VISCAEngine engine(options);
    VISCAEngine::Options quiet = options;
    quiet.bindAddress = "127.0.72.3";
    quiet.logTraffic = false;
    VISCAEngine silentEngine(quiet);
    // Raw VISCA: its sockets are its own, no UDP port 52381 is needed.
    VISCAEngine::Options rawOptions = options;
    rawOptions.bindAddress = "127.0.72.4";
    rawOptions.listen = false;
    VISCAEngine rawEngine(rawOptions);
    const char* rawUdpCamera = kCameras[2];
    const char* rawTcpCamera = kCameras[3];
    rawEngine.SetTransport(rawUdpCamera, VISCATransport::Default(VISCATransportKind::RawUdp));
    rawEngine.SetTransport(rawTcpCamera, VISCATransport::Default(VISCATransportKind::RawTcp));
    camsim_test::UdpPeer peer(kBare, 52381);
    if (!engine.IsListening() || !silentEngine.IsListening() || !peer.Bound()) {
        std::fprintf(stderr, "cannot bind 127.0.72.1-3:52381\n");
        return 1;
    }

    // 1. One exchange next to a bare request and reply, interleaved in blocks
    // so that both see the same machine.
    std::vector<double> exchange, unlogged, bare, rawUdp, rawTcp;
    for (int i = 0; i < 50; ++i) { // first contact (the TCP connection) and warm-up
        TimedExchange(engine, kCameras[0]);
        TimedExchange(silentEngine, kCameras[0]);
        TimedExchange(rawEngine, rawUdpCamera, 7);
        TimedExchange(rawEngine, rawTcpCamera, 7);
        TimedBare(peer, kCameras[0], static_cast<uint32_t>(i));
    }
    for (int block = 0; block < rounds / 100; ++block) {
        for (int i = 0; i < 100; ++i)
            exchange.push_back(TimedExchange(engine, kCameras[0]));
        for (int i = 0; i < 100; ++i)
            unlogged.push_back(TimedExchange(silentEngine, kCameras[0]));
        for (int i = 0; i < 100; ++i)
            rawUdp.push_back(TimedExchange(rawEngine, rawUdpCamera, 7));
        for (int i = 0; i < 100; ++i)
            rawTcp.push_back(TimedExchange(rawEngine, rawTcpCamera, 7));
        for (int i = 0; i < 100; ++i)
            bare.push_back(TimedBare(peer, kCameras[0], static_cast<uint32_t>(i)));
    }
    const double e = Median(exchange), u = Median(unlogged), b = Median(bare);
    const double ru = Median(rawUdp), rt = Median(rawTcp);
    std::printf("rounds=%zu\n", exchange.size());
    std::printf("exchange_median_us=%.1f\n", e);
    std::printf("exchange_unlogged_median_us=%.1f\n", u);
    std::printf("bare_udp_median_us=%.1f\n", b);
    std::printf("ratio=%.2f (goal <= 1.2)\n", e / b);
    std::printf("ratio_unlogged=%.2f\n", u / b);
    std::printf("raw_udp_median_us=%.1f\n", ru);
    std::printf("raw_tcp_median_us=%.1f\n", rt);
    std::printf("raw_udp_ratio=%.2f (to the bare UDP request and reply)\n", ru / b);
    std::printf("raw_tcp_ratio=%.2f (to the bare UDP request and reply)\n", rt / b);

    // 2. Four cameras at once next to one.
    const int perCamera = std::max(200, rounds / 2);
    Throughput(engine, 4, 100, 4); // warm-up: first contact with every camera
    const double one = Throughput(engine, 1, perCamera, 4);
    const double four = Throughput(engine, 4, perCamera, 4);
    std::printf("one_camera_exchanges_per_s=%.0f\n", one);
    std::printf("four_cameras_exchanges_per_s=%.0f\n", four);
    std::printf("four_to_one=%.2f\n", four / one);

    // 3. A live camera with a dead one beside it, next to the same alone.
    std::vector<double> alone, withDead;
    for (int i = 0; i < rounds / 2; ++i)
        alone.push_back(TimedExchange(engine, kCameras[1]));
    std::vector<std::future<void>> dead;
    for (int i = 0; i < 3; ++i) {
        auto p = std::make_shared<std::promise<void>>();
        dead.push_back(p->get_future());
        engine.Submit(kDead, false, Inquiry(), [p](const VISCAResult&) { p->set_value(); });
    }
    for (int i = 0; i < rounds / 2; ++i)
        withDead.push_back(TimedExchange(engine, kCameras[1]));
    const bool deadStillWaiting = dead[0].wait_for(std::chrono::seconds(0)) != std::future_status::ready;
    const double a = Median(alone), w = Median(withDead);
    std::printf("live_alone_median_us=%.1f\n", a);
    std::printf("live_beside_dead_median_us=%.1f\n", w);
    std::printf("beside_dead_to_alone=%.2f%s\n", w / a,
                deadStillWaiting ? "" : " (the dead camera's first request ended before the live run did)");
    SetLogSink(nullptr);
    return 0;
}
