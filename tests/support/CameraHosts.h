// Simulated cameras on hosts of their own: each in a network namespace of
// its own, joined to this one by a veth pair. The vendor's NDI runtime gives
// every source the address of the machine it runs on, so cameras that share
// a machine would share one VISCA address; on hosts of their own each keeps
// its own, as real cameras do. Needs root and the ip tool.
#pragma once

#include "SimHarness.h"

#include <memory>
#include <string>
#include <vector>

namespace camsim_test {

// A network namespace joined to this one by a veth pair: this side
// HOST_ADDRESS, the other side PEER_ADDRESS, both /24. Removed on destruction.
class Netns {
public:
    Netns(const std::string& name, const std::string& hostAddress, const std::string& peerAddress);
    ~Netns();
    Netns(const Netns&) = delete;
    Netns& operator=(const Netns&) = delete;
    bool Ok() const { return m_ok; }
    const std::string& Name() const { return m_name; }

private:
    std::string m_name;
    std::string m_hostIf;
    bool m_ok = false;
};

// Where the vendor's NDI runtime was fetched to (lib/libndi.so.6), or empty.
std::string VendorRuntimeDir();

// Points this process, and the simulators it starts, at the vendor's runtime
// (NDI_RUNTIME_DIR_V6) and at a configuration of its own (NDI_CONFIG_DIR)
// that lists the addresses of every camera host NETWORK may have, so that
// finders ask them directly and need no mDNS. Call before the runtime is
// loaded. False when the runtime is not there.
bool UseVendorRuntime(int network);

// Simulated cameras published through the vendor's runtime, camera i
// (0-based) at 10.NETWORK.(i+1).2 in a namespace of its own, reached from here
// through 10.NETWORK.(i+1).1. Each camera is a tavlin-camsim of its own with
// --ndi-runtime; its VISCA replies go back to the sender's port.
class VendorCameras {
public:
    struct Options {
        int network = 64; // the second byte of the addresses; one per test program
        int count = 1;    // at most kMaxCameras
        int width = 640, height = 360, fps = 30;
        bool ptz = true;                // the sources take PTZ requests
        std::vector<std::string> extra; // more simulator arguments, for every camera
    };
    static constexpr int kMaxCameras = 8;

    explicit VendorCameras(const Options& options);
    ~VendorCameras();
    // The namespaces are up and every camera is ready; otherwise Why() says what failed.
    bool Ok() const { return m_ok; }
    const std::string& Why() const { return m_why; }
    std::string Address(int i) const;
    // The source's address text as the runtime reports it.
    std::string Url(int i) const { return Address(i) + ":5961"; }
    // Starts camera I again with another picture size, as a camera does when
    // its output format is changed. False when it does not come back.
    bool Restart(int i, int width, int height);
    void Stop(int i);

    static std::string AddressOf(int network, int i);

private:
    bool StartCamera(int i, int width, int height);

    Options m_options;
    std::vector<std::unique_ptr<Netns>> m_hosts;
    std::vector<std::unique_ptr<SimProcess>> m_cameras;
    bool m_ok = false;
    std::string m_why;
};

} // namespace camsim_test
