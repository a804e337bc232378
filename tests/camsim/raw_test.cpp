// Raw VISCA (no header) against a running tavlin-camsim: real UDP datagrams
// and real TCP connections on loopback, beside VISCA over IP on the same
// camera.
//
// Addresses (this program only): the controller side binds 127.0.53.1 on
// ephemeral ports; cameras sit on 127.0.53.2 to 127.0.53.49, one per test as
// written in each test.
#include <gtest/gtest.h>

#include "SimHarness.h"

using namespace camsim_test;

namespace {

const char* kLocal = "127.0.53.1";

// Gives one hex string per datagram, in the order received, so comparing the result checks the
// bytes and also how the replies were split over datagrams.
std::vector<std::string> Messages(const std::vector<Reply>& datagrams)
{
    std::vector<std::string> out;
    for (const Reply& r : datagrams)
        out.push_back(ToHex(r.raw));
    return out;
}

TEST(CamsimRaw, UdpAnswersEveryMessageOfADatagramInOrderFromItsPort)
{
    SimProcess sim({"--ip", "127.0.53.2", "--raw-udp", "1259", "--reply-port", "0"}, 1);
    ASSERT_TRUE(sim.Ready());
    EXPECT_EQ(sim.Lines()[0], "camera ip=127.0.53.2 raw-udp=1259");
    UdpPeer peer(kLocal);
    ASSERT_TRUE(peer.Bound());
    struct Case {
        const char* sent;
        std::vector<std::string> replies; // one per datagram
    } cases[] = {
        {"81 09 04 43 FF", {"90 50 00 00 08 00 FF"}},
        {"81 01 04 43 00 00 01 02 FF", {"90 41 FF", "90 51 FF"}},
        {"81 01 04 43 00 00 02 03 FF 81 09 04 43 FF", {"90 41 FF", "90 51 FF", "90 50 00 00 02 03 FF"}},
        {"81 09 04 43", {"90 60 02 FF"}},
        {"81 09 04 43 FF 81 09", {"90 50 00 00 02 03 FF", "90 60 02 FF"}},
    };
    // The cases share one camera and build on each other: the third sets 02 03, which the fifth
    // reads back. A datagram is complete in itself, so "81 09 04 43" without its FF is answered
    // with the error 90 60 02 FF, and an unfinished tail after a good message gets the same error
    // after that message's reply.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        peer.SendRaw("127.0.53.2", Hex(c.sent), 1259);
        const std::vector<Reply> got = peer.ReceiveAll(1000, 150);
        EXPECT_EQ(Messages(got), c.replies);
        for (const Reply& r : got)
            EXPECT_EQ(r.from, 1259) << "a reply leaves from the port the camera took the message on";
    }
    // One camera behind both forms: what raw VISCA set, VISCA over IP reads.
    EXPECT_EQ(ToHex(peer.Ask("127.0.53.2", Hex("81 09 04 43 FF"))), "90 50 00 00 02 03 FF");
}

TEST(CamsimRaw, CoalescedAcknowledgeAndCompletionTravelTogether)
{
    SimProcess sim({"--ip", "127.0.53.3,coalesce", "--raw-udp", "1259", "--raw-tcp", "5678"}, 1);
    ASSERT_TRUE(sim.Ready());
    UdpPeer peer(kLocal);
    peer.SendRaw("127.0.53.3", Hex("81 01 04 07 22 FF"), 1259);
    // One element in the expected vector means one datagram; a camera without coalesce sends 90 41
    // FF and 90 51 FF as two.
    EXPECT_EQ(Messages(peer.ReceiveAll(1000, 150)), std::vector<std::string>{"90 41 FF 90 51 FF"});
    TcpPeer tcp(kLocal, "127.0.53.3", 5678);
    ASSERT_TRUE(tcp.Connected());
    ASSERT_TRUE(tcp.Send(Hex("81 01 04 07 00 FF")));
    // TCP keeps no message boundaries, so here only the bytes and their order can be checked.
    EXPECT_EQ(ToHex(tcp.ReadMessages(2)), "90 41 FF 90 51 FF");
}

TEST(CamsimRaw, TcpJoinsMessagesAcrossReadsAndAnswersThemInOrder)
{
    SimProcess sim({"--ip", "127.0.53.4", "--raw-tcp", "5678"}, 1);
    ASSERT_TRUE(sim.Ready());
    EXPECT_EQ(sim.Lines()[0], "camera ip=127.0.53.4 raw-tcp=5678");
    TcpPeer tcp(kLocal, "127.0.53.4", 5678);
    ASSERT_TRUE(tcp.Connected());
    struct Case {
        std::vector<const char*> writes; // each a read of its own on the camera's side
        // Counts the replies to collect, not the messages sent: a command brings an
        // acknowledgement and a completion, an inquiry one reply, so a command followed by an
        // inquiry needs 3.
        size_t messages;
        const char* replies;
    } cases[] = {
        {{"81 09 04", "43 FF"}, 1, "90 50 00 00 08 00 FF"},
        {{"81 01 04 43 00 00 02 03 FF 81 09 04 43 FF"}, 3, "90 41 FF 90 51 FF 90 50 00 00 02 03 FF"},
        {{"12 34 00", "81 09 04 43 FF"}, 1, "90 50 00 00 02 03 FF"},
        {{"81 01 04 43 00 00 00 00 00 00 00 00 00 00 00 00 00 00 FF"}, 1, "90 60 01 FF"},
        {{"81 01 04 43 00", "00 03 04 FF", "81 09 04 43 FF"}, 3, "90 41 FF 90 51 FF 90 50 00 00 03 04 FF"},
    };
    // The cases run on one connection and one camera. The second sets 02 03, which the third reads
    // after the bytes 12 34 00 have been passed over without an answer; the fourth is longer than
    // the 16 bytes VISCA allows and gets the error 60 01 without upsetting the case that follows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writes.front());
        for (const char* w : c.writes) {
            ASSERT_TRUE(tcp.Send(Hex(w)));
            // The pause lets the camera read each piece by itself; without it TCP could deliver
            // both pieces in one read and the joining would go untried.
            SleepMs(30);
        }
        EXPECT_EQ(ToHex(tcp.ReadMessages(c.messages)), c.replies);
    }
    // A second connection reaches the same camera.
    TcpPeer other(kLocal, "127.0.53.4", 5678);
    ASSERT_TRUE(other.Connected());
    ASSERT_TRUE(other.Send(Hex("81 09 04 43 FF")));
    EXPECT_EQ(ToHex(other.ReadMessages(1)), "90 50 00 00 03 04 FF");
}

TEST(CamsimRaw, DropAtCommandClosesTheConnectionWithoutCarryingItOut)
{
    SimProcess sim({"--ip", "127.0.53.5,drop-at-command=2", "--raw-tcp", "5678"}, 1);
    ASSERT_TRUE(sim.Ready());
    {
        TcpPeer tcp(kLocal, "127.0.53.5", 5678);
        ASSERT_TRUE(tcp.Connected());
        ASSERT_TRUE(tcp.Send(Hex("81 01 04 43 00 00 01 01 FF")));
        EXPECT_EQ(ToHex(tcp.ReadMessages(2)), "90 41 FF 90 51 FF");
        // The inquiry between the two commands does not count towards drop-at-command=2; the
        // connection closes at the second setting command.
        ASSERT_TRUE(tcp.Send(Hex("81 09 04 43 FF")));
        EXPECT_EQ(ToHex(tcp.ReadMessages(1)), "90 50 00 00 01 01 FF");
        ASSERT_TRUE(tcp.Send(Hex("81 01 04 43 00 00 02 02 FF")));
        EXPECT_TRUE(tcp.Closed()) << "the second command closes the connection";
    }
    // The camera takes the next connection; the dropped command did nothing.
    TcpPeer again(kLocal, "127.0.53.5", 5678);
    ASSERT_TRUE(again.Connected());
    ASSERT_TRUE(again.Send(Hex("81 09 04 43 FF")));
    EXPECT_EQ(ToHex(again.ReadMessages(1)), "90 50 00 00 01 01 FF");
    ASSERT_TRUE(again.Send(Hex("81 01 04 43 00 00 03 03 FF")));
    EXPECT_EQ(ToHex(again.ReadMessages(2)), "90 41 FF 90 51 FF");
    // The drop happens once: a third command on the new connection is carried out and the
    // connection stays open.
    EXPECT_FALSE(again.Closed(200));
}

TEST(CamsimRaw, PortZeroLeavesOnlyTheRawPortsAndBadPortsAreRefused)
{
    SimProcess sim({"--ip", "127.0.53.6", "--port", "0", "--raw-tcp", "5678", "--reply-port", "0"}, 1);
    ASSERT_TRUE(sim.Ready());
    UdpPeer peer(kLocal);
    peer.Visca("127.0.53.6", Hex("81 09 04 43 FF"));
    EXPECT_FALSE(peer.Receive(300)) << "no VISCA over IP with --port 0";
    TcpPeer tcp(kLocal, "127.0.53.6", 5678);
    ASSERT_TRUE(tcp.Connected());
    ASSERT_TRUE(tcp.Send(Hex("81 09 04 43 FF")));
    EXPECT_EQ(ToHex(tcp.ReadMessages(1)), "90 50 00 00 08 00 FF");

    // Each set has one fault: port 0 for a raw form, a port above 65535, a port that is not a
    // number, no port left to serve, and a drop count of 0, though commands count from 1.
    for (auto args :
         std::vector<std::vector<std::string>>{{"--ip", "127.0.53.7", "--raw-udp", "0"},
                                               {"--ip", "127.0.53.7", "--raw-tcp", "70000"},
                                               {"--ip", "127.0.53.7", "--raw-tcp", "five"},
                                               {"--ip", "127.0.53.7", "--port", "0"},
                                               {"--ip", "127.0.53.7,drop-at-command=0", "--raw-tcp", "1"}}) {
        // A refused start shows itself as no ready line at all.
        SimProcess bad(args, 1);
        EXPECT_TRUE(bad.Lines().empty()) << args.back();
    }
}

} // namespace
