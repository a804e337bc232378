// Drives the stand-in NDI runtime (loaded as the application loads it) against
// real camera simulators started as child processes.
//
// Addresses: every test of this folder uses its own loopback addresses in
// 127.0.60.0/24 (and its own network namespace), so that the test programs,
// which CTest runs in parallel, never share a camera.
#pragma once

#include "NDIRuntime.h"
#include "CameraHosts.h"
#include "SimHarness.h"

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ndi_test {

// The stand-in runtime's table, bound with dlopen and NDIlib_v3_load.
const NDIlib_runtime& Runtime();

// A camera simulator child process whose IP cameras announce their video.
// PREFIX runs it through another program first (for instance "ip netns exec
// NAME"). Ready() once every camera has reported its ready line.
class Camsim : public camsim_test::SimProcess {
public:
    explicit Camsim(std::vector<std::string> args, std::vector<std::string> prefix = {});
};

// The current sources of FINDER, as url -> name.
std::map<std::string, std::string> Sources(NDIlib_find_instance_t finder);

// Waits (through find_wait_for_sources) until DONE holds for the current sources or TIMEOUT passes.
bool WaitForSources(NDIlib_find_instance_t finder,
                    const std::function<bool(const std::map<std::string, std::string>&)>& done,
                    std::chrono::milliseconds timeout);

// Only the sources whose url starts with PREFIX.
std::map<std::string, std::string> WithPrefix(const std::map<std::string, std::string>& all, const std::string& prefix);

// A VISCA-over-IP client bound to LOCAL_ADDRESS on an ephemeral port (start the
// simulator with --reply-port 0 so that replies come back to it).
class ViscaClient {
public:
    explicit ViscaClient(const std::string& localAddress);
    ~ViscaClient();
    // Sends inquiry MESSAGE (e.g. "81 09 06 12 FF") to CAMERA:52381 and returns the reply's VISCA message.
    std::optional<std::vector<uint8_t>> Inquire(const std::string& camera, const std::string& message);
    // Four nibbles of REPLY from byte FIRST on.
    static int Nibbles(const std::vector<uint8_t>& reply, size_t first);

private:
    int m_fd = -1;
    uint32_t m_sequence = 0;
};

using camsim_test::Netns;

// Captures video frames from URL until COUNT have arrived or TIMEOUT passes;
// calls SEE for each (the frame is freed afterwards).
int CaptureFrames(const std::string& url, NDIlib_recv_bandwidth_e bandwidth, NDIlib_recv_color_format_e format,
                  int count, std::chrono::milliseconds timeout,
                  const std::function<void(const NDIlib_video_frame_v2_t&)>& see);

} // namespace ndi_test
