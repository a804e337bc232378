// How much the station's exchange adds to a bare UDP request and reply of the
// same sizes, against one simulated camera on loopback (127.0.72.11; this
// program receives on 127.0.72.1:52381).
#include "AppLog.h"
#include "SimHarness.h"
#include "VISCAExchange.h"

#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

void Discard(const wxString&) {}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(100, std::atoi(argv[1])) : 3000;
    wxInitializer wx;
    camsim_test::SimProcess sim({"--ip", "127.0.72.11"}, 1);
    if (sim.Lines().empty()) {
        std::fprintf(stderr, "simulator did not start\n");
        return 1;
    }
    SetLogSink(Discard); // the log lines are composed, as in the station, then dropped

    std::vector<double> exchange, bare;
    {
        VISCAExchange ex("127.0.72.1");
        MyVISCAoverIP camera;
        for (int i = 0; i < rounds; ++i) {
            auto t = Clock::now();
            int r = ex.SendVISCACommand(&camera, INQ_ZOOM_POSITION, "127.0.72.11", VISCA_CAMERA_PORT);
            exchange.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t).count());
            if (r != 15) {
                std::fprintf(stderr, "exchange %d failed: %d\n", i, r);
                return 1;
            }
        }
    }
    {
        camsim_test::UdpPeer peer("127.0.72.1", 52381);
        const camsim_test::Bytes inquiry = camsim_test::Hex("81 09 04 47 FF");
        for (int i = 0; i < rounds; ++i) {
            auto t = Clock::now();
            peer.Send("127.0.72.11", 0x0110, static_cast<uint32_t>(i & 0xFF), inquiry);
            auto reply = peer.Receive(1500);
            bare.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t).count());
            if (!reply || reply->raw.size() != 15) {
                std::fprintf(stderr, "bare request %d failed\n", i);
                return 1;
            }
        }
    }
    SetLogSink(nullptr);
    double e = Median(exchange), b = Median(bare);
    std::printf("rounds=%d\n", rounds);
    std::printf("exchange_median_us=%.1f\n", e);
    std::printf("bare_udp_median_us=%.1f\n", b);
    std::printf("ratio=%.2f\n", e / b);
    return 0;
}
