// The namespace helper: cameras as separate hosts with their own addresses,
// answering on port 52381 at their address. Needs root (skipped otherwise).
//
// Addresses (this program only): namespaces csimt-1 and csimt-2 on bridge
// csimt-br0, host side 10.250.78.1 receiving on port 52492, cameras
// 10.250.78.11 and 10.250.78.12. Traffic stays inside this machine.
#include <gtest/gtest.h>

#include <cstdlib>

#include "SimHarness.h"

using namespace camsim_test;

namespace {

int Script(const std::string& args)
{
    std::string cmd = "CAMSIM_NETNS_NAME=csimt CAMSIM_NET=10.250.78 CAMSIM_BIN=" CAMSIM_BINARY " " NETNS_SCRIPT " " +
                      args + " >/dev/null 2>&1";
    return std::system(cmd.c_str());
}

TEST(CamsimNetns, CamerasAsSeparateHosts)
{
    if (geteuid() != 0 || std::system("ip netns list >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "network namespaces need root and iproute2";
    ASSERT_EQ(Script("start 2 --reply-port 52492"), 0);
    {
        UdpPeer peer("10.250.78.1", 52492);
        ASSERT_TRUE(peer.Bound());
        peer.Visca("10.250.78.11", Hex("81 01 04 43 00 00 01 02 FF"));
        EXPECT_EQ(peer.ReceiveAll().size(), 2u);
        for (const char* cam : {"10.250.78.11", "10.250.78.12"}) {
            SCOPED_TRACE(cam);
            peer.Visca(cam, Hex("81 09 04 43 FF"));
            auto r = peer.Receive();
            ASSERT_TRUE(r);
            EXPECT_EQ(ToHex(r->message),
                      std::string(cam) == "10.250.78.11" ? "90 50 00 00 01 02 FF" : "90 50 00 00 08 00 FF");
        }
    }
    EXPECT_EQ(Script("stop"), 0);
    EXPECT_NE(std::system("ip netns list | grep -q '^csimt-'"), 0); // nothing left behind
}

} // namespace
