/*
 * Builds small networks with the ip tool and starts one camera simulator inside each.
 * VendorCameras makes all the namespaces first and then the simulators, stops at the first failure
 * with the reason in m_why, and sets m_ok only at the very end. AddressOf is the one rule for
 * addresses: the configuration that UseVendorRuntime writes and the simulators' own arguments both
 * come from it, so the network number given to both must be the same.
 */
#include "CameraHosts.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace camsim_test {

namespace {

// The command goes through the shell with its output thrown away, so success is exit status 0 and
// nothing else.
bool Run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

} // namespace

// Linux allows 15 characters in an interface name, so at most 13 of the name are kept before the
// "h" or "p": tv4321c0 gives tv4321c0h here and tv4321c0p on the far side. Names that share their
// first 13 characters would clash.
Netns::Netns(const std::string& name, const std::string& hostAddress, const std::string& peerAddress)
    : m_name(name), m_hostIf(name.substr(0, 13) + "h")
{
    const std::string peerIf = name.substr(0, 13) + "p";
    if (geteuid() != 0 || !Run("ip netns list"))
        return;
    // Clears leftovers of the same name, which would make the add commands fail. Usually there are
    // none, so the results are ignored.
    Run("ip netns delete " + m_name);
    Run("ip link delete " + m_hostIf);
    // The order matters: the namespace must exist before the peer can move into it, and the peer
    // gets its address only after the move, because moving an interface drops its addresses. The
    // loopback of a new namespace starts out down. The first command that fails ends the chain.
    m_ok = Run("ip netns add " + m_name) && Run("ip link add " + m_hostIf + " type veth peer name " + peerIf) &&
           Run("ip link set " + peerIf + " netns " + m_name) &&
           Run("ip addr add " + hostAddress + "/24 brd + dev " + m_hostIf) && Run("ip link set " + m_hostIf + " up") &&
           Run("ip netns exec " + m_name + " ip addr add " + peerAddress + "/24 brd + dev " + peerIf) &&
           Run("ip netns exec " + m_name + " ip link set " + peerIf + " up") &&
           Run("ip netns exec " + m_name + " ip link set lo up");
}

// Also runs after a setup that failed halfway, so either command may find nothing to delete.
Netns::~Netns()
{
    Run("ip netns delete " + m_name);
    Run("ip link delete " + m_hostIf);
}

std::string VendorRuntimeDir()
{
    const std::string dir = TAVLIN_NDI_RUNTIME_DIR;
    struct stat st;
    if (dir.empty() || stat((dir + "/libndi.so.6").c_str(), &st) != 0)
        return std::string();
    return dir;
}

bool UseVendorRuntime(int network)
{
    const std::string dir = VendorRuntimeDir();
    if (dir.empty())
        return false;
    const std::string config = "/tmp/tavlin-ndi-config-" + std::to_string(getpid());
    mkdir(config.c_str(), 0700);
    std::string ips;
    for (int i = 0; i < VendorCameras::kMaxCameras; i++)
        ips += (i ? "," : "") + VendorCameras::AddressOf(network, i);
    std::ofstream out(config + "/ndi-config.v1.json");
    out << "{\"ndi\":{\"networks\":{\"ips\":\"" << ips << "\"}}}\n";
    if (!out)
        return false;
    setenv("NDI_CONFIG_DIR", config.c_str(), 1);
    setenv("NDI_RUNTIME_DIR_V6", dir.c_str(), 1);
    return true;
}

std::string VendorCameras::AddressOf(int network, int i)
{
    // The third byte differs for each camera, so every veth pair has a /24 of its own and the
    // routes do not overlap.
    return "10." + std::to_string(network) + "." + std::to_string(i + 1) + ".2";
}

std::string VendorCameras::Address(int i) const
{
    return AddressOf(m_options.network, i);
}

VendorCameras::VendorCameras(const Options& options) : m_options(options)
{
    if (VendorRuntimeDir().empty()) {
        m_why = "the vendor's NDI runtime is not there (scripts/setup.sh fetches it)";
        return;
    }
    if (geteuid() != 0) {
        m_why = "cameras on hosts of their own need root (network namespaces)";
        return;
    }
    if (options.count < 1 || options.count > kMaxCameras) {
        m_why = "bad camera count";
        return;
    }
    // Makes empty slots, so that StartCamera can assign by index and Stop can tell a camera that
    // was never started.
    m_cameras.resize(options.count);
    for (int i = 0; i < options.count; i++) {
        const std::string net = "10." + std::to_string(options.network) + "." + std::to_string(i + 1) + ".";
        auto host =
            std::make_unique<Netns>("tv" + std::to_string(getpid()) + "c" + std::to_string(i), net + "1", net + "2");
        if (!host->Ok()) {
            m_why = "cannot make the network namespace of camera " + std::to_string(i);
            return;
        }
        m_hosts.push_back(std::move(host));
    }
    for (int i = 0; i < options.count; i++) {
        if (!StartCamera(i, options.width, options.height)) {
            m_why = "camera " + std::to_string(i) + " did not start";
            return;
        }
    }
    m_ok = true;
}

VendorCameras::~VendorCameras()
{
    // A namespace lives on while a process runs in it, even after its name is deleted.
    m_cameras.clear(); // before their namespaces go
    m_hosts.clear();
}

bool VendorCameras::StartCamera(int i, int width, int height)
{
    std::vector<std::string> args = {"--ip",
                                     Address(i) + ",name=CAMSIM (Camera " + std::to_string(i + 1) + ")",
                                     "--ndi-runtime",
                                     "--reply-port",
                                     "0",
                                     "--width",
                                     std::to_string(width),
                                     "--height",
                                     std::to_string(height),
                                     "--fps",
                                     std::to_string(m_options.fps)};
    if (!m_options.ptz)
        args.push_back("--no-ndi-ptz");
    args.insert(args.end(), m_options.extra.begin(), m_options.extra.end());
    SimProcess::Options options;
    options.ndi = true;
    options.prefix = {"ip", "netns", "exec", m_hosts[i]->Name()};
    m_cameras[i] = std::make_unique<SimProcess>(args, 1, options);
    return m_cameras[i]->Ready();
}

bool VendorCameras::Restart(int i, int width, int height)
{
    Stop(i);
    return StartCamera(i, width, height);
}

void VendorCameras::Stop(int i)
{
    if (i >= 0 && i < (int)m_cameras.size() && m_cameras[i])
        m_cameras[i]->Stop();
}

} // namespace camsim_test
