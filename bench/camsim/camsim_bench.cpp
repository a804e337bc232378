// How fast the camera simulator starts and how many VISCA exchanges a second
// it serves on loopback. Prints figures; asserts nothing.
//
// Addresses: controller 127.0.52.1 (ephemeral ports), cameras 127.0.52.2 and up.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "Camera.h"
#include "SimHarness.h"

using namespace camsim_test;

namespace {

const char* kLocal = "127.0.52.1";

// From starting the process to its ready line.
void BM_StartUp(benchmark::State& state)
{
    for (auto _ : state) {
        auto sim = std::make_unique<SimProcess>(std::vector<std::string>{"--ip", "127.0.52.2", "--reply-port", "0"}, 1);
        if (sim->Lines().size() != 1)
            state.SkipWithError("no ready line");
        state.PauseTiming(); // the shutdown is not part of the start-up
        sim.reset();
        state.ResumeTiming();
    }
}

// One inquiry at a time: send, wait for the reply.
void BM_InquiryExchange(benchmark::State& state)
{
    SimProcess sim({"--ip", "127.0.52.3", "--reply-port", "0"}, 1);
    UdpPeer peer(kLocal);
    const Bytes inquiry = Hex("81 09 04 47 FF");
    uint32_t seq = 0;
    for (auto _ : state) {
        peer.Visca("127.0.52.3", inquiry, ++seq);
        if (!peer.Receive(1000)) {
            state.SkipWithError("no reply");
            break;
        }
    }
    state.counters["exchanges/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// One command at a time: send, wait for acknowledge and completion.
void BM_CommandExchange(benchmark::State& state)
{
    SimProcess sim({"--ip", "127.0.52.4", "--reply-port", "0"}, 1);
    UdpPeer peer(kLocal);
    const Bytes command = Hex("81 01 04 43 00 00 08 00 FF");
    uint32_t seq = 0;
    for (auto _ : state) {
        peer.Visca("127.0.52.4", command, ++seq);
        if (!peer.Receive(1000) || !peer.Receive(1000)) {
            state.SkipWithError("no reply");
            break;
        }
    }
    state.counters["exchanges/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Several controllers at once: WINDOW inquiries in flight.
void BM_PipelinedInquiries(benchmark::State& state)
{
    SimProcess sim({"--ip", "127.0.52.5", "--reply-port", "0"}, 1);
    UdpPeer peer(kLocal);
    const Bytes inquiry = Hex("81 09 06 12 FF");
    const int window = static_cast<int>(state.range(0));
    uint32_t seq = 0;
    int64_t answered = 0;
    for (auto _ : state) {
        for (int i = 0; i < window; ++i)
            peer.Visca("127.0.52.5", inquiry, ++seq);
        for (int i = 0; i < window; ++i) {
            if (!peer.Receive(1000)) {
                state.SkipWithError("lost reply");
                break;
            }
            ++answered;
        }
    }
    state.counters["exchanges/s"] = benchmark::Counter(static_cast<double>(answered), benchmark::Counter::kIsRate);
}

// The camera core alone, without sockets.
void BM_CoreExecute(benchmark::State& state)
{
    camsim::Camera cam;
    const Bytes msgs[] = {Hex("81 09 04 47 FF"), Hex("81 01 04 43 00 00 08 00 FF"), Hex("81 19 7E 7E 01 FF"),
                          Hex("81 01 06 01 05 05 02 03 FF")};
    double t = 0;
    size_t i = 0;
    for (auto _ : state) {
        const Bytes& m = msgs[i++ % 4];
        benchmark::DoNotOptimize(cam.Execute(m.data(), m.size(), t += 0.0001));
    }
    state.counters["messages/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_InquiryExchange)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_CommandExchange)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PipelinedInquiries)->Arg(16)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_CoreExecute);

BENCHMARK_MAIN();
