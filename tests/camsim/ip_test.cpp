// VISCA over IP against a running tavlin-camsim: real datagrams on loopback.
//
// Addresses (this program only; each test has its own so that CTest may run
// them in parallel): the controller side binds 127.0.50.1 on an ephemeral
// port (the simulator runs with --reply-port 0) except ReplyPortOption,
// which receives on 127.0.50.1:52460. Cameras: 127.0.50.2 to 127.0.50.49,
// one block per test as written in each test.
#include <gtest/gtest.h>

#include "SimHarness.h"

using namespace camsim_test;

namespace {

// Every UdpPeer in these tests binds this address. With --reply-port 0 a camera answers the port a
// request came from, so peers sharing the address are told apart by port alone. The
// strict-sequence test builds its two senders on exactly that.
const char* kLocal = "127.0.50.1";

// One round trip through the camera's state, written as hex text. In the first row the value AB
// travels as the low halves of four bytes, 00 00 0A 0B, and must come back in the same layout
// behind the reply prefix 90 50.
struct SetAndAsk {
    const char* command;
    // Not always the command with 01 replaced by 09: what 04 49 sets is read through 04 1F 49 00,
    // and the last zoom of the table's tail, a step or a reset of a gain, is read with that gain's
    // ordinary inquiry.
    const char* inquiry;
    // Compared as text with ToHex output, so it must be spelled the same way: two upper-case
    // digits per byte, single spaces, the closing FF included. The answer may be laid out
    // differently from the command, as for 04 09, where 10 is read back as 10 10.
    const char* reply;
};

// Each command, then the inquiry that reads back what it set.
const SetAndAsk kSettings[] = {
    {"81 01 04 43 00 00 0A 0B FF", "81 09 04 43 FF", "90 50 00 00 0A 0B FF"},
    {"81 01 04 44 00 00 03 0C FF", "81 09 04 44 FF", "90 50 00 00 03 0C FF"},
    {"81 01 04 35 05 FF", "81 09 04 35 FF", "90 50 05 FF"},
    {"81 01 04 39 03 FF", "81 09 04 39 FF", "90 50 03 FF"},
    {"81 01 04 4A 00 00 01 02 FF", "81 09 04 4A FF", "90 50 00 00 01 02 FF"},
    {"81 01 04 4B 00 00 00 09 FF", "81 09 04 4B FF", "90 50 00 00 00 09 FF"},
    {"81 01 04 4C 00 00 00 07 FF", "81 09 04 4C FF", "90 50 00 00 00 07 FF"},
    {"81 01 04 4D 00 00 01 01 FF", "81 09 04 4D FF", "90 50 00 00 01 01 FF"},
    {"81 01 04 4E 00 00 00 0A FF", "81 09 04 4E FF", "90 50 00 00 00 0A FF"},
    {"81 01 04 42 00 00 00 0C FF", "81 09 04 42 FF", "90 50 00 00 00 0C FF"},
    {"81 01 04 2C 0A FF", "81 09 04 2C FF", "90 50 0A FF"},
    {"81 01 04 5A 02 FF", "81 09 04 5A FF", "90 50 02 FF"},
    {"81 01 04 3E 02 FF", "81 09 04 3E FF", "90 50 02 FF"},
    {"81 01 04 33 02 FF", "81 09 04 33 FF", "90 50 02 FF"},
    {"81 01 04 3D 06 FF", "81 09 04 3D FF", "90 50 06 FF"},
    {"81 01 04 52 02 FF", "81 09 04 52 FF", "90 50 02 FF"},
    {"81 01 04 53 03 FF", "81 09 04 53 FF", "90 50 03 FF"},
    {"81 01 04 5B 01 FF", "81 09 04 5B FF", "90 50 01 FF"},
    {"81 01 04 5E 02 FF", "81 09 04 5E FF", "90 50 02 FF"},
    {"81 01 14 06 02 FF", "81 09 14 06 FF", "90 50 02 FF"},
    {"81 01 04 63 04 FF", "81 09 04 63 FF", "90 50 04 FF"},
    {"81 01 04 66 02 FF", "81 09 04 66 FF", "90 50 02 FF"},
    {"81 01 04 01 02 FF", "81 09 04 01 FF", "90 50 02 FF"},
    {"81 01 04 51 02 FF", "81 09 04 51 FF", "90 50 02 FF"},
    {"81 01 04 21 00 00 01 03 FF", "81 09 04 21 FF", "90 50 00 00 01 03 FF"},
    {"81 01 04 34 02 FF", "81 09 04 34 FF", "90 50 02 FF"},
    {"81 01 04 37 02 02 FF", "81 09 04 37 FF", "90 50 02 02 FF"},
    {"81 01 04 5F 02 FF", "81 09 04 5F FF", "90 50 02 FF"},
    {"81 01 04 1F 49 00 03 0C 08 FF", "81 09 04 1F 49 03 FF", "90 50 0C 08 FF"},
    {"81 01 04 1F 4F 00 06 02 01 FF", "81 09 04 1F 4F 06 FF", "90 50 02 01 FF"},
    {"81 01 04 49 00 00 00 0B FF", "81 09 04 1F 49 00 FF", "90 50 00 0B FF"},
    {"81 01 04 1E 00 00 00 01 01 04 FF", "81 09 04 1E FF", "90 50 00 00 00 01 01 04 FF"},
    {"81 01 16 08 02 FF", "81 09 16 08 FF", "90 50 02 FF"},
    {"81 01 16 08 03 FF", "81 09 16 08 FF", "90 50 03 FF"},
    {"81 11 04 07 01 FF", "81 19 04 07 FF", "90 50 01 FF"},
    {"81 11 04 06 02 FF", "81 19 04 06 FF", "90 50 02 FF"},
    {"81 01 16 07 03 FF", "81 09 16 07 FF", "90 50 03 FF"},
    {"81 11 04 08 0C FF", "81 19 04 08 FF", "90 50 0C FF"},
    {"81 11 04 09 10 FF", "81 19 04 09 FF", "90 50 10 10 FF"},
    {"81 01 16 00 02 FF", "81 09 16 00 FF", "90 50 02 FF"},
    {"81 01 16 09 02 FF", "81 09 16 09 FF", "90 50 02 FF"},
    {"81 01 14 01 02 FF", "81 09 14 01 FF", "90 50 02 FF"},
    {"81 01 14 02 2A FF", "81 09 14 02 FF", "90 50 2A FF"},
    {"81 01 14 03 11 FF", "81 09 14 03 FF", "90 50 11 FF"},
    {"81 01 14 05 00 FF", "81 09 14 05 FF", "90 50 00 FF"},
    {"81 01 04 75 02 FF", "81 09 04 75 FF", "90 50 02 FF"},
    {"81 01 06 08 03 FF", "81 09 06 08 FF", "90 50 03 FF"},
    {"81 01 7E 01 0A 01 0F FF", "81 09 7E 01 0A 01 FF", "90 50 0F FF"},
    {"81 01 7E 01 0A 01 0F FF", "81 09 7E 01 0A FF", "90 50 02 FF"},
    {"81 01 7E 01 0A 01 00 FF", "81 09 7E 01 0A 01 FF", "90 50 00 FF"},
    {"81 01 04 06 02 FF", "81 09 04 06 FF", "90 50 02 FF"},
    {"81 01 04 38 03 FF", "81 09 04 38 FF", "90 50 03 FF"},
    {"81 01 04 38 22 FF", "81 09 04 38 FF", "90 50 22 FF"},
    {"81 01 04 28 05 00 00 00 FF", "81 09 04 28 FF", "90 50 05 00 00 00 FF"},
    {"81 01 04 58 03 FF", "81 09 04 58 FF", "90 50 03 FF"},
    {"81 01 04 22 01 02 03 04 FF", "81 09 04 22 FF", "90 50 01 02 03 04 FF"},
    {"81 01 04 3F 01 07 FF", "81 09 04 3F FF", "90 50 07 FF"},
    {"81 01 06 06 02 FF", "81 09 06 06 FF", "90 50 02 FF"},
    {"81 11 06 06 03 FF", "81 09 06 06 FF", "90 50 03 FF"},
    {"81 01 04 03 02 FF", "81 09 04 43 FF", "90 50 00 00 0A 0C FF"}, // R gain up from 0A 0B
    {"81 01 04 04 00 FF", "81 09 04 44 FF", "90 50 00 00 08 00 FF"}, // B gain reset
    {"81 01 04 00 03 FF", "81 09 04 00 FF", "90 50 03 FF"},
    {"81 01 04 00 02 FF", "81 09 04 00 FF", "90 50 02 FF"},
};

// All rows run on one camera in table order, so each inherits what earlier rows left behind. The R
// gain step expects 0A 0C only because the first row stored 0A 0B and no row between changes it.
// Power off stands just before the closing power on, since a camera that is off refuses other
// settings. A new row belongs above these two, and must not touch a value that a later row relies
// on.
TEST(CamsimIp, EveryInquiryReadsBackWhatItsCommandSet)
{
    // The last argument equals the number of cameras started. Each camera announces itself with
    // one line, so Lines() can be checked against the same number.
    SimProcess sim({"--ip", "127.0.50.2", "--reply-port", "0"}, 1);
    ASSERT_EQ(sim.Lines().size(), 1u);
    EXPECT_EQ(sim.Lines()[0], "camera ip=127.0.50.2");
    UdpPeer peer(kLocal);
    ASSERT_TRUE(peer.Bound());
    for (const auto& row : kSettings) {
        SCOPED_TRACE(row.command);
        auto replies = peer.Do("127.0.50.2", Hex(row.command));
        // The assertion guards the indexing below and ends the test at the first row that fails,
        // because later rows may depend on the state this one should have set. Both replies are
        // collected before the inquiry is sent, so the reading follows the completion.
        ASSERT_EQ(replies.size(), 2u);
        // 41 is the acknowledgement and 51 the completion; the low digit is the socket number.
        // Without the sockets habit, commands sent one after another all report socket 1.
        EXPECT_EQ(ToHex(replies[0]), "90 41 FF");
        EXPECT_EQ(ToHex(replies[1]), "90 51 FF");
        EXPECT_EQ(ToHex(peer.Ask("127.0.50.2", Hex(row.inquiry))), row.reply);
    }
}

TEST(CamsimIp, RepliesCarryTheRequestsSequenceNumberAndHeader)
{
    SimProcess sim({"--ip", "127.0.50.3", "--reply-port", "0"}, 1);
    UdpPeer peer(kLocal);
    // The four bytes of the sequence number differ, so a swapped, shortened or partly copied
    // number cannot pass. Type 0x0110 marks an inquiry, and its answer comes under the reply type
    // 0x0111.
    peer.Send("127.0.50.3", 0x0110, 0x01020304, Hex("81 09 04 47 FF"));
    auto r = peer.Receive();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->type, 0x0111);
    EXPECT_EQ(r->seq, 0x01020304u);
    // The header's length field is checked against the bytes that really followed the header, here
    // seven. The two can differ, as the truncate fault shows further down.
    EXPECT_EQ(r->length, r->message.size());
    EXPECT_EQ(ToHex(r->message), "90 50 00 00 00 00 FF");
}

// Errors come from two layers. A well-formed datagram with an unusable VISCA message gets 90 60 02
// under type 0x0111. An unknown payload type or control command gets 0F 02 under the control reply
// type 0x0201. The expected reply type in each row tells which layer must have answered.
TEST(CamsimIp, UnknownMessagesAndOtherPayloadTypes)
{
    SimProcess sim({"--ip", "127.0.50.4", "--reply-port", "0"}, 1);
    UdpPeer peer(kLocal);
    struct Case {
        uint16_t type;
        const char* payload;
        uint16_t replyType;
        const char* reply;
    } cases[] = {
        {0x0100, "81 01 04 FE 00 FF", 0x0111, "90 60 02 FF"},    // not a command of this camera
        {0x0100, "81 01 04 07 FF", 0x0111, "90 60 02 FF"},       // too short
        {0x0110, "81 09 04 1F 49 09 FF", 0x0111, "90 60 02 FF"}, // no colour 9
        {0x0120, "81 01 00 01 FF", 0x0111, "90 50 FF"},          // device setting: interface clear
        {0x0100, "81 01 06 01 04 FF", 0x0111, "90 60 02 FF"},    // home in a form that is not VISCA's
        {0x0100, "81 01 06 01 05 FF", 0x0111, "90 60 02 FF"},    // reset likewise
        {0x0200, "01", 0x0201, "01"},                            // control: reset sequence number
        {0x0200, "05", 0x0201, "0F 02"},                         // control command it does not know
        {0x0300, "81 09 04 47 FF", 0x0201, "0F 02"},             // payload type it does not know
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        // Every case uses sequence number 7. That works because a camera without a strict habit
        // echoes numbers and does not compare them. Reading the reply before the next send keeps
        // the answers matched to their cases.
        peer.Send("127.0.50.4", c.type, 7, Hex(c.payload));
        auto r = peer.Receive();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->type, c.replyType);
        EXPECT_EQ(r->seq, 7u);
        EXPECT_EQ(ToHex(r->message), c.reply);
    }
    // A header whose length does not match the datagram is not understood.
    peer.SendRaw("127.0.50.4", Hex("01 00 00 09 00 00 00 08 81 01 04 00 02 FF"));
    // The header announces 0x0009 payload bytes while only six follow. Those six are a valid
    // power-on command, so an acknowledgement here would mean that the length had not been
    // checked.
    auto r = peer.Receive();
    ASSERT_TRUE(r);
    EXPECT_EQ(ToHex(r->message), "90 60 02 FF");
    // Fewer than eight bytes have no sequence number to answer to: ignored, and the camera carries on.
    peer.SendRaw("127.0.50.4", Hex("01 00 00"));
    EXPECT_FALSE(peer.Receive(200));
    // Silence alone could also come from a camera that has stopped working, so an ordinary inquiry
    // has to succeed after it.
    EXPECT_EQ(ToHex(peer.Ask("127.0.50.4", Hex("81 09 04 00 FF"))), "90 50 02 FF");
}

// Each case first puts the camera into a state that forbids the command, then expects 90 61 41,
// "not executable" on socket 1. The setup goes through the same channel as the command, and its
// replies are consumed by Do so that they cannot be taken for the refusal.
TEST(CamsimIp, RefusesWhatItCannotDoNow)
{
    SimProcess sim({"--ip", "127.0.50.5", "--reply-port", "0"}, 1);
    UdpPeer peer(kLocal);
    const char* cam = "127.0.50.5";
    struct Case {
        const char* setup;
        const char* command;
    } cases[] = {
        {"81 01 04 38 02 FF", "81 01 04 08 02 FF"},          // focus drive in autofocus
        {"81 01 04 38 02 FF", "81 01 04 48 01 00 00 00 FF"}, // focus direct in autofocus
        {"81 01 16 08 02 FF", "81 01 06 01 05 05 01 03 FF"}, // pan under action lock
        {"81 01 16 08 02 FF", "81 01 04 07 25 FF"},          // zoom under action lock
        {"81 01 04 00 03 FF", "81 01 04 43 00 00 01 01 FF"}, // anything while powered off
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        peer.Do(cam, Hex(c.setup));
        // The third argument asks for a single reply in place of the usual acknowledgement and
        // completion, since a refusal is one message.
        auto r = peer.Do(cam, Hex(c.command), 1);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(ToHex(r[0]), "90 61 41 FF");
        EXPECT_FALSE(peer.Receive(100)); // no completion follows a refusal
        // The state is restored for the next case. Power comes first: after the last case the
        // camera is off and would refuse the unlock that follows. Autofocus is not undone, because
        // the cases that need it set it themselves.
        peer.Do(cam, Hex("81 01 04 00 02 FF"));
        peer.Do(cam, Hex("81 01 16 08 03 FF"));
    }
    // Inquiries are answered while powered off.
    peer.Do(cam, Hex("81 01 04 00 03 FF"));
    EXPECT_EQ(ToHex(peer.Ask(cam, Hex("81 09 04 00 FF"))), "90 50 03 FF");
}

// Pan and tilt share one inquiry; this returns the pan half. It uses EXPECT because the ASSERT
// macros cannot be used in a function that returns a value, so a reply that cannot be parsed is
// recorded as a failure and the caller still gets a number.
int PanOf(UdpPeer& peer, const char* cam)
{
    int pan = 0, tilt = 0;
    EXPECT_TRUE(PanTilt(peer.Ask(cam, Hex("81 09 06 12 FF")), pan, tilt));
    return pan;
}

// Each row reads the position, starts the drive, reads again on the way and then checks that the
// position holds after the stop. The rows share one camera, and each starts where the one before
// it stopped.
TEST(CamsimIp, DrivesMoveThePositionsAndStopCommandsStopThem)
{
    SimProcess sim({"--ip", "127.0.50.6", "--reply-port", "0"}, 1);
    UdpPeer peer(kLocal);
    const char* cam = "127.0.50.6";
    // The order of the zoom rows matters. A fresh camera reads zoom 0, its wide end, so the
    // reading can only fall after the row before has raised it.
    struct Axis {
        const char* drive;
        const char* stop;
        const char* inquiry;
        int direction; // +1: the reading grows, -1: it falls
    } axes[] = {
        {"81 01 06 01 10 10 02 03 FF", "81 01 06 01 10 10 03 03 FF", "pan", +1},
        {"81 01 06 01 10 10 01 03 FF", "81 01 06 01 10 10 03 03 FF", "pan", -1},
        {"81 01 06 01 10 10 03 01 FF", "81 01 06 01 10 10 03 03 FF", "tilt", +1},
        {"81 01 04 07 27 FF", "81 01 04 07 00 FF", "zoom", +1},
        {"81 01 04 07 37 FF", "81 01 04 07 00 FF", "zoom", -1},
    };
    // Zoom has its own inquiry, while pan and tilt come from one reply. Any name other than "zoom"
    // or "pan" yields the tilt, so a new axis needs a branch of its own here.
    auto read = [&](const std::string& which) {
        if (which == "zoom") {
            int z = 0;
            EXPECT_TRUE(Position4(peer.Ask(cam, Hex("81 09 04 47 FF")), z));
            return z;
        }
        int pan = 0, tilt = 0;
        EXPECT_TRUE(PanTilt(peer.Ask(cam, Hex("81 09 06 12 FF")), pan, tilt));
        return which == "pan" ? pan : tilt;
    };
    for (const auto& a : axes) {
        SCOPED_TRACE(a.drive);
        int before = read(a.inquiry);
        // The two replies arrive while the drive is still running: without the motion-completion
        // habit a completion says that the command was taken, not that the motion has ended. That
        // is why the movement can be watched afterwards.
        ASSERT_EQ(peer.Do(cam, Hex(a.drive)).size(), 2u);
        SleepMs(150);
        int during = read(a.inquiry);
        // Multiplying by the direction lets one check serve both ways. A pan that goes from 0 to
        // -40 with direction -1 gives (-40 - 0) * -1 = 40, which passes. No movement gives 0 and
        // fails.
        EXPECT_GT((during - before) * a.direction, 0);
        ASSERT_EQ(peer.Do(cam, Hex(a.stop)).size(), 2u);
        // The reference is read after the stop has completed, not taken from "during", because the
        // camera travels on between that reading and the stop.
        int stopped = read(a.inquiry);
        SleepMs(100);
        EXPECT_EQ(read(a.inquiry), stopped);
    }
}

// Polls an inquiry until it returns EXPECTED (motion takes time).
bool WaitFor(UdpPeer& peer, const char* cam, const char* inquiry, const std::string& expected)
{
    // At most 300 tries with 10 ms between them, so roughly three seconds plus the round trips.
    // True means that one poll saw exactly this reply. It does not prove that the camera has come
    // to rest there, so a caller that needs rest must expect the end point of the motion.
    for (int i = 0; i < 300; ++i) {
        if (ToHex(peer.Ask(cam, Hex(inquiry))) == expected)
            return true;
        SleepMs(10);
    }
    return false;
}

TEST(CamsimIp, AbsoluteRelativeAndPresetPositioning)
{
    // The high speed setting lets every move here finish well within the time WaitFor allows.
    SimProcess sim({"--ip", "127.0.50.7,speed=20", "--reply-port", "0"}, 1);
    UdpPeer peer(kLocal);
    const char* cam = "127.0.50.7";
    // absolute: pan 0x0123, tilt -0x0010 (FFF0)
    peer.Do(cam, Hex("81 01 06 02 18 14 00 01 02 03 0F 0F 0F 00 FF"));
    EXPECT_TRUE(WaitFor(peer, cam, "81 09 06 12 FF", "90 50 00 01 02 03 0F 0F 0F 00 FF"));
    // relative: pan -0x0023, tilt +0x0020
    peer.Do(cam, Hex("81 01 06 03 18 14 0F 0F 0D 0D 00 00 02 00 FF"));
    // 0F 0F 0D 0D is 0xFFDD, or -0x0023. From 0x0123 that leads to pan 0x0100, and -0x0010 +
    // 0x0020 gives tilt 0x0010. The absolute move has to be finished first, since an offset
    // applied halfway would end somewhere else.
    EXPECT_TRUE(WaitFor(peer, cam, "81 09 06 12 FF", "90 50 00 01 00 00 00 00 01 00 FF"));
    // zoom and focus direct (manual focus first)
    peer.Do(cam, Hex("81 01 04 38 03 FF"));
    peer.Do(cam, Hex("81 01 04 47 01 02 03 04 FF"));
    // Direct focus is refused in autofocus, so without the switch to manual above this command
    // would do nothing and the wait for focus 0x2000 would time out.
    peer.Do(cam, Hex("81 01 04 48 02 00 00 00 FF"));
    EXPECT_TRUE(WaitFor(peer, cam, "81 09 04 47 FF", "90 50 01 02 03 04 FF"));
    EXPECT_TRUE(WaitFor(peer, cam, "81 09 04 48 FF", "90 50 02 00 00 00 FF"));
    // store as memory 200, go elsewhere, recall
    peer.Do(cam, Hex("81 01 04 3F 01 C8 FF"));
    peer.Do(cam, Hex("81 01 06 04 FF")); // home
    peer.Do(cam, Hex("81 01 04 47 00 00 00 00 FF"));
    // Both axes must have left the stored position before the recall. Otherwise the checks after
    // it could be met by a camera that never moved.
    EXPECT_TRUE(WaitFor(peer, cam, "81 09 06 12 FF", "90 50 00 00 00 00 00 00 00 00 FF"));
    EXPECT_TRUE(WaitFor(peer, cam, "81 09 04 47 FF", "90 50 00 00 00 00 FF"));
    peer.Do(cam, Hex("81 01 04 3F 02 C8 FF"));
    EXPECT_TRUE(WaitFor(peer, cam, "81 09 06 12 FF", "90 50 00 01 00 00 00 00 01 00 FF"));
    EXPECT_TRUE(WaitFor(peer, cam, "81 09 04 47 FF", "90 50 01 02 03 04 FF"));
    // The inquiry reports the memory number used last, C8 being 200. Storing sets it as well, as
    // the 04 3F row in the settings table shows.
    EXPECT_EQ(ToHex(peer.Ask(cam, Hex("81 09 04 3F FF"))), "90 50 C8 FF");
    // reset the memory: a recall no longer moves the camera
    peer.Do(cam, Hex("81 01 04 3F 00 C8 FF"));
    peer.Do(cam, Hex("81 01 06 04 FF"));
    EXPECT_TRUE(WaitFor(peer, cam, "81 09 06 12 FF", "90 50 00 00 00 00 00 00 00 00 FF"));
    peer.Do(cam, Hex("81 01 04 3F 02 C8 FF"));
    // Nothing is expected to change, so there is no reply to poll for. A fixed pause gives a
    // wrongly executed recall time to move the camera off zero at this speed.
    SleepMs(100);
    EXPECT_EQ(ToHex(peer.Ask(cam, Hex("81 09 06 12 FF"))), "90 50 00 00 00 00 00 00 00 00 FF");
}

TEST(CamsimIp, CamerasSideBySideKeepTheirOwnState)
{
    SimProcess sim({"--ip", "127.0.50.8", "--ip", "127.0.50.9,model=0801,rom=0456", "--reply-port", "0"}, 2);
    ASSERT_EQ(sim.Lines().size(), 2u);
    EXPECT_EQ(sim.Lines()[1], "camera ip=127.0.50.9");
    UdpPeer peer(kLocal);
    peer.Do("127.0.50.8", Hex("81 01 04 43 00 00 01 01 FF"));
    peer.Do("127.0.50.9", Hex("81 01 04 43 00 00 02 02 FF"));
    EXPECT_EQ(ToHex(peer.Ask("127.0.50.8", Hex("81 09 04 43 FF"))), "90 50 00 00 01 01 FF");
    EXPECT_EQ(ToHex(peer.Ask("127.0.50.9", Hex("81 09 04 43 FF"))), "90 50 00 00 02 02 FF");
    EXPECT_EQ(ToHex(peer.Ask("127.0.50.8", Hex("81 09 00 02 FF"))), "90 50 00 20 06 10 01 23 02 FF");
    // The options appear directly in the version reply: model=0801 as the bytes 08 01 and rom=0456
    // as 04 56. The first camera, started without them, shows the defaults 06 10 and 01 23.
    EXPECT_EQ(ToHex(peer.Ask("127.0.50.9", Hex("81 09 00 02 FF"))), "90 50 00 20 08 01 04 56 02 FF");
}

TEST(CamsimIp, ReplyPortOption)
{
    // Replies go to the sender's address at the given port, not to the sender's port.
    SimProcess sim({"--ip", "127.0.50.10", "--reply-port", "52460"}, 1);
    UdpPeer sender(kLocal);
    UdpPeer receiver(kLocal, 52460);
    // This peer needs one particular port, so the bind can fail when another program holds it.
    // Checking here separates that case from a reply sent to the wrong place.
    ASSERT_TRUE(receiver.Bound());
    sender.Visca("127.0.50.10", Hex("81 09 04 00 FF"), 3);
    auto r = receiver.Receive();
    ASSERT_TRUE(r);
    EXPECT_EQ(ToHex(r->message), "90 50 02 FF");
    // The sender's own port must stay silent, which rules out a camera that answers on both ports.
    EXPECT_FALSE(sender.Receive(100));
}

// Groups, patterns and swings are built from stored presets, so two presets are made first: preset
// 0 at pan 0x0100 and preset 1 at pan 0x0200. In the commands 04 01, 04 02 and 04 03, the byte
// after the function is 00 to define and 02 to run, and the last byte is the number of the item.
TEST(CamsimIp, MenuSwingPatternAndGroup)
{
    SimProcess sim({"--ip", "127.0.50.11,speed=20", "--reply-port", "0"}, 1);
    UdpPeer peer(kLocal);
    const char* cam = "127.0.50.11";
    // presets 0 and 1 at two pan positions
    peer.Do(cam, Hex("81 01 06 02 18 14 00 01 00 00 00 00 00 00 FF"));
    ASSERT_TRUE(WaitFor(peer, cam, "81 09 06 12 FF", "90 50 00 01 00 00 00 00 00 00 FF"));
    peer.Do(cam, Hex("81 01 04 3F 01 00 FF"));
    peer.Do(cam, Hex("81 01 06 02 18 14 00 02 00 00 00 00 00 00 FF"));
    ASSERT_TRUE(WaitFor(peer, cam, "81 09 06 12 FF", "90 50 00 02 00 00 00 00 00 00 FF"));
    peer.Do(cam, Hex("81 01 04 3F 01 01 FF"));

    // Group 3: opens the menu; the cursor picks presets 0 then 1.
    peer.Do(cam, Hex("81 11 04 03 00 03 FF"));
    // 02 means that the menu is open and 03 that it is closed. While it is open, the pan-tilt
    // drive moves the cursor and 7E 01 02 00 01 confirms a choice.
    EXPECT_EQ(ToHex(peer.Ask(cam, Hex("81 09 06 06 FF"))), "90 50 02 FF");
    peer.Do(cam, Hex("81 01 7E 01 02 00 01 FF"));    // enter: preset 0
    peer.Do(cam, Hex("81 01 06 01 01 01 03 02 FF")); // down: cursor to 1 (does not move the camera)
    peer.Do(cam, Hex("81 01 7E 01 02 00 01 FF"));    // enter: preset 1
    peer.Do(cam, Hex("81 11 06 06 03 FF"));          // exit
    EXPECT_EQ(ToHex(peer.Ask(cam, Hex("81 09 06 06 FF"))), "90 50 03 FF");
    // The pan is still the 0x0200 left by storing preset 1, so neither the cursor nor the picks
    // moved the camera.
    EXPECT_EQ(ToHex(peer.Ask(cam, Hex("81 09 06 12 FF"))), "90 50 00 02 00 00 00 00 00 00 FF");
    // Recall: the tour ends at its last member, preset 1.
    peer.Do(cam, Hex("81 01 06 04 FF"));
    // The camera was already standing at preset 1, where the tour ends. Going home first makes the
    // next wait depend on a real movement.
    ASSERT_TRUE(WaitFor(peer, cam, "81 09 06 12 FF", "90 50 00 00 00 00 00 00 00 00 FF"));
    peer.Do(cam, Hex("81 11 04 03 02 03 FF"));
    EXPECT_TRUE(WaitFor(peer, cam, "81 09 06 12 FF", "90 50 00 02 00 00 00 00 00 00 FF"));

    // Pattern 2: recorded from the recalls made while it is being stored; ends with menu enter.
    peer.Do(cam, Hex("81 11 04 02 00 02 FF"));
    peer.Do(cam, Hex("81 01 04 3F 02 01 FF"));
    peer.Do(cam, Hex("81 01 04 3F 02 00 FF"));
    peer.Do(cam, Hex("81 01 7E 01 02 00 01 FF"));
    // The recalls went to preset 1 and then preset 0, so the recording ends at pan 0x0100. The
    // group ends at 0x0200, so the result of the later replay also tells the two features apart.
    ASSERT_TRUE(WaitFor(peer, cam, "81 09 06 12 FF", "90 50 00 01 00 00 00 00 00 00 FF"));
    peer.Do(cam, Hex("81 01 06 04 FF"));
    ASSERT_TRUE(WaitFor(peer, cam, "81 09 06 12 FF", "90 50 00 00 00 00 00 00 00 00 FF"));
    peer.Do(cam, Hex("81 11 04 02 02 02 FF"));
    EXPECT_TRUE(WaitFor(peer, cam, "81 09 06 12 FF", "90 50 00 01 00 00 00 00 00 00 FF"));

    // Swing 1: endpoints presets 0 and 1 picked in its menu; the camera keeps going between them.
    peer.Do(cam, Hex("81 11 04 01 00 01 FF"));
    peer.Do(cam, Hex("81 01 7E 01 02 00 01 FF"));
    peer.Do(cam, Hex("81 01 06 01 01 01 03 02 FF"));
    peer.Do(cam, Hex("81 01 7E 01 02 00 01 FF"));
    peer.Do(cam, Hex("81 01 06 06 03 FF")); // menu off
    peer.Do(cam, Hex("81 11 04 08 01 FF")); // slowest preset speed, so that the swing can be watched
    peer.Do(cam, Hex("81 11 04 01 02 01 FF"));
    // The swing starts with the camera at 0x0100, so the far end is awaited first; waiting for
    // 0x0100 at once would succeed before any movement. Returning to 0x0200 a third time round
    // shows that the motion repeats and is not a single trip there and back.
    EXPECT_TRUE(WaitFor(peer, cam, "81 09 06 12 FF", "90 50 00 02 00 00 00 00 00 00 FF"));
    EXPECT_TRUE(WaitFor(peer, cam, "81 09 06 12 FF", "90 50 00 01 00 00 00 00 00 00 FF"));
    EXPECT_TRUE(WaitFor(peer, cam, "81 09 06 12 FF", "90 50 00 02 00 00 00 00 00 00 FF"));
    // a stop ends the swing
    peer.Do(cam, Hex("81 01 06 01 01 01 03 03 FF"));
    int stopped = PanOf(peer, cam);
    SleepMs(100);
    EXPECT_EQ(PanOf(peer, cam), stopped);
}

// ---------------------------------------------------------------- habits

TEST(CamsimIp, HabitCoalescedAcknowledgeAndCompletion)
{
    SimProcess sim({"--ip", "127.0.50.20,coalesce", "--reply-port", "0"}, 1);
    UdpPeer peer(kLocal);
    peer.Visca("127.0.50.20", Hex("81 01 04 43 00 00 01 01 FF"));
    // Do is not used because it looks for separate replies. Collecting everything shows that
    // exactly one datagram came.
    auto all = peer.ReceiveAll();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(ToHex(all[0].message), "90 41 FF 90 51 FF");
    // One header covers both messages: three bytes of acknowledgement and three of completion.
    EXPECT_EQ(all[0].length, 6);
}

TEST(CamsimIp, HabitAlternatingSockets)
{
    SimProcess sim({"--ip", "127.0.50.21,sockets", "--reply-port", "0"}, 1);
    UdpPeer peer(kLocal);
    const char* cam = "127.0.50.21";
    auto a = peer.Do(cam, Hex("81 01 04 43 00 00 01 01 FF"));
    auto b = peer.Do(cam, Hex("81 01 04 43 00 00 01 02 FF"));
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(ToHex(a[0]) + " " + ToHex(a[1]), "90 41 FF 90 51 FF");
    // The socket is the low digit of the second byte, and a command keeps its socket for both
    // replies: 42 and 52 belong together just as 41 and 51 do.
    EXPECT_EQ(ToHex(b[0]) + " " + ToHex(b[1]), "90 42 FF 90 52 FF");
    // a command refused while socket 1 is next in turn; then socket 2
    peer.Do(cam, Hex("81 01 04 38 02 FF")); // socket 1
    auto refused = peer.Do(cam, Hex("81 01 04 08 02 FF"), 1);
    ASSERT_EQ(refused.size(), 1u);
    // A refusal takes its turn too. The autofocus command before it used socket 1, so this one is
    // reported on socket 2 as 62, followed by 41 for "not executable".
    EXPECT_EQ(ToHex(refused[0]), "90 62 41 FF");
}

TEST(CamsimIp, HabitCompletionWhenTheMotionEnds)
{
    // speed=0.05: a pan of 0x0100 at speed 1 takes over a minute, so the completion waits.
    SimProcess sim({"--ip", "127.0.50.22,motion-completion,speed=0.05", "--reply-port", "0"}, 1);
    UdpPeer peer(kLocal);
    const char* cam = "127.0.50.22";
    // The move is sent without waiting for two replies, because its completion is held back until
    // the motion ends.
    peer.Visca(cam, Hex("81 01 06 02 01 01 00 01 00 00 00 00 00 00 FF"));
    auto ack = peer.Receive();
    ASSERT_TRUE(ack);
    EXPECT_EQ(ToHex(ack->message), "90 41 FF");
    EXPECT_FALSE(peer.Receive(200)); // still moving
    // The stop ends the motion: the completion of the move arrives, then the stop's own replies.
    peer.Visca(cam, Hex("81 01 06 01 01 01 03 03 FF"));
    std::vector<std::string> got;
    for (auto& r : peer.ReceiveAll())
        got.push_back(ToHex(r.message));
    // The move still occupies socket 1, so the stop runs on socket 2. It is acknowledged and
    // completed first, as 42 and 52, and the completion of the interrupted move on socket 1 comes
    // last.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], "90 42 FF");
    EXPECT_EQ(got[1], "90 52 FF");
    EXPECT_EQ(got[2], "90 51 FF");
    // A short move completes on its own.
    SimProcess fast({"--ip", "127.0.50.23,motion-completion,speed=50", "--reply-port", "0"}, 1);
    peer.Visca("127.0.50.23", Hex("81 01 06 02 18 14 00 01 00 00 00 00 00 00 FF"));
    std::vector<std::string> done;
    // The explicit waits leave room for the pause between the acknowledgement and a completion
    // that arrives only when the camera has got there.
    for (auto& r : peer.ReceiveAll(1000, 500))
        done.push_back(ToHex(r.message));
    EXPECT_EQ(done, (std::vector<std::string>{"90 41 FF", "90 51 FF"}));
}

TEST(CamsimIp, HabitInquiryDelay)
{
    SimProcess sim({"--ip", "127.0.50.24,inquiry-delay=300", "--reply-port", "0"}, 1);
    UdpPeer peer(kLocal);
    peer.Visca("127.0.50.24", Hex("81 09 04 00 FF"));
    // The two waits bracket the delay: nothing within 100 ms, then the answer within a generous
    // limit that still holds on a slow machine.
    EXPECT_FALSE(peer.Receive(100));
    auto r = peer.Receive(2000);
    ASSERT_TRUE(r);
    EXPECT_EQ(ToHex(r->message), "90 50 02 FF");
    // commands are not delayed
    auto c = peer.Do("127.0.50.24", Hex("81 01 04 00 02 FF"));
    EXPECT_EQ(c.size(), 2u);
}

TEST(CamsimIp, HabitNetworkChangeMessage)
{
    SimProcess sim({"--ip", "127.0.50.25,network-change=100", "--reply-port", "0"}, 1);
    UdpPeer peer(kLocal);
    // The peer's port is ephemeral and the reply port is 0, so only a datagram from the peer can
    // tell the simulator where to send. This exchange supplies that before the unrequested message
    // is due.
    EXPECT_EQ(ToHex(peer.Ask("127.0.50.25", Hex("81 09 04 00 FF"))), "90 50 02 FF");
    auto r = peer.Receive(2000);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->type, 0x0111);
    // No request led to this message although it carries the ordinary reply type, so a controller
    // cannot assume that each 0x0111 datagram answers something it sent.
    EXPECT_EQ(ToHex(r->message), "90 38 FF");
}

TEST(CamsimIp, HabitBufferFull)
{
    // The options work together: motion-completion keeps a socket busy until its motion ends, and
    // the low speed keeps both motions running for the whole test.
    SimProcess sim({"--ip", "127.0.50.26,motion-completion,buffer-full,speed=0.05", "--reply-port", "0"}, 1);
    UdpPeer peer(kLocal);
    const char* cam = "127.0.50.26";
    auto first = peer.Do(cam, Hex("81 01 06 02 01 01 00 01 00 00 00 00 00 00 FF"), 1); // pan and tilt
    // Zoom is a separate axis, so this command does not end the pan and both sockets stay
    // occupied.
    auto second = peer.Do(cam, Hex("81 01 04 47 04 00 00 00 FF"), 1);                  // zoom
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(ToHex(first[0]), "90 41 FF");
    EXPECT_EQ(ToHex(second[0]), "90 42 FF");
    auto third = peer.Do(cam, Hex("81 01 04 43 00 00 01 01 FF"), 1);
    ASSERT_EQ(third.size(), 1u);
    // The first digit pair is 60, with socket 0, because the command was turned away before it was
    // given a socket.
    EXPECT_EQ(ToHex(third[0]), "90 60 03 FF");
    // inquiries are still answered
    EXPECT_EQ(ToHex(peer.Ask(cam, Hex("81 09 04 43 FF"))), "90 50 00 00 08 00 FF");
    // cancelling socket 1 frees it
    auto cancel = peer.Do(cam, Hex("81 21 FF"), 1);
    ASSERT_EQ(cancel.size(), 1u);
    EXPECT_EQ(ToHex(cancel[0]), "90 61 04 FF");
    // The same command that was turned away now gets its acknowledgement and completion, so the
    // cancelled move has really given its socket back.
    EXPECT_EQ(peer.Do(cam, Hex("81 01 04 43 00 00 01 01 FF")).size(), 2u);
}

TEST(CamsimIp, HabitStrictSequenceNumbers)
{
    // Two senders: two sockets on the controller's address, on two ports.
    SimProcess sim({"--ip", "127.0.50.41,strict-seq", "--reply-port", "0"}, 1);
    UdpPeer first(kLocal), second(kLocal);
    UdpPeer* senders[] = {&first, &second};
    const char* cam = "127.0.50.41";
    const char* ask = "81 09 04 43 FF";
    // The steps form one conversation and cannot be reordered: each relies on the last number
    // accepted from its sender and on the gain set so far. A refused number leaves the count
    // alone. After 2, the refused 0xFFFFFFF1 is not remembered, so a second 2 is still refused and
    // 3 is accepted.
    struct Step {
        const char* what;
        int sender;
        uint16_t type;
        // The expectations follow comparison modulo 2^32, where a step of less than half the range
        // counts as forward. From 0xFFFFFFF0 to 2 is 18 forward, but from 2 to 0xFFFFFFF1 is
        // 0xFFFFFFEF and counts as older. For the same reason the climb from 5 to the top goes by
        // way of 0x80000000, since a single jump would be too long.
        uint32_t seq;
        const char* payload;
        uint16_t replyType;
        std::vector<std::string> replies;
    } steps[] = {
        {"a new sender's first number, whatever it is",
         0,
         0x0100,
         10,
         "81 01 04 43 00 00 01 01 FF",
         0x0111,
         {"90 41 FF", "90 51 FF"}},
        {"increasing by one", 0, 0x0110, 11, ask, 0x0111, {"90 50 00 00 01 01 FF"}},
        {"increasing by more", 0, 0x0110, 20, ask, 0x0111, {"90 50 00 00 01 01 FF"}},
        {"a repeated number is refused", 0, 0x0100, 20, "81 01 04 43 00 00 02 02 FF", 0x0201, {"0F 01"}},
        {"and its command did not run", 0, 0x0110, 21, ask, 0x0111, {"90 50 00 00 01 01 FF"}},
        {"an older number is refused", 0, 0x0100, 5, "81 01 04 43 00 00 03 03 FF", 0x0201, {"0F 01"}},
        {"and its command did not run", 0, 0x0110, 22, ask, 0x0111, {"90 50 00 00 01 01 FF"}},
        {"a repeated inquiry is refused", 0, 0x0110, 22, ask, 0x0201, {"0F 01"}},
        {"another sender starts below the first one's count", 1, 0x0110, 3, ask, 0x0111, {"90 50 00 00 01 01 FF"}},
        {"and counts on its own", 1, 0x0100, 4, "81 01 04 43 00 00 04 04 FF", 0x0111, {"90 41 FF", "90 51 FF"}},
        {"the first sender's count is unaffected", 0, 0x0110, 23, ask, 0x0111, {"90 50 00 00 04 04 FF"}},
        {"control command reset", 0, 0x0200, 77, "01", 0x0201, {"01"}},
        {"after the reset 0 is accepted", 0, 0x0110, 0, ask, 0x0111, {"90 50 00 00 04 04 FF"}},
        {"and counting goes on from it", 0, 0x0100, 1, "81 01 04 43 00 00 05 05 FF", 0x0111, {"90 41 FF", "90 51 FF"}},
        {"but 0 again is refused", 0, 0x0110, 0, ask, 0x0201, {"0F 01"}},
        {"the other sender was not reset", 1, 0x0110, 4, ask, 0x0201, {"0F 01"}},
        {"and goes on counting", 1, 0x0110, 5, ask, 0x0111, {"90 50 00 00 05 05 FF"}},
        {"a large step up", 1, 0x0110, 0x80000000u, ask, 0x0111, {"90 50 00 00 05 05 FF"}},
        {"near the top of the range", 1, 0x0110, 0xFFFFFFF0u, ask, 0x0111, {"90 50 00 00 05 05 FF"}},
        {"wrapping round to the bottom is increasing", 1, 0x0110, 2, ask, 0x0111, {"90 50 00 00 05 05 FF"}},
        {"going back over the top is older", 1, 0x0110, 0xFFFFFFF1u, ask, 0x0201, {"0F 01"}},
        {"device setting datagrams count as well", 1, 0x0120, 2, "81 01 00 01 FF", 0x0201, {"0F 01"}},
        {"a device setting with the next number", 1, 0x0120, 3, "81 01 00 01 FF", 0x0111, {"90 50 FF"}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.what) + ", sequence number " + std::to_string(s.seq));
        UdpPeer& peer = *senders[s.sender];
        peer.Send(cam, s.type, s.seq, Hex(s.payload));
        std::vector<std::string> got;
        // The header of each reply is checked, so an acknowledgement and its completion must both
        // carry the number of their request. The count and order of the messages are checked by
        // the comparison after the loop.
        for (const Reply& r : peer.ReceiveAll()) {
            EXPECT_EQ(r.type, s.replyType);
            EXPECT_EQ(r.seq, s.seq);
            EXPECT_EQ(r.length, r.message.size());
            got.push_back(ToHex(r.message));
        }
        EXPECT_EQ(got, s.replies);
    }

    // Without the habit the numbers are echoed, not enforced.
    SimProcess plain({"--ip", "127.0.50.42", "--reply-port", "0"}, 1);
    // A repeated number and a lower one, both of which the strict camera would refuse.
    for (uint32_t seq : {9u, 9u, 1u}) {
        SCOPED_TRACE(seq);
        first.Send("127.0.50.42", 0x0110, seq, Hex("81 09 04 00 FF"));
        auto r = first.Receive();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->type, 0x0111);
        EXPECT_EQ(r->seq, seq);
        EXPECT_EQ(ToHex(r->message), "90 50 02 FF");
    }
}

TEST(CamsimIp, HabitsOfCamerasThatAreHardOnAStation)
{
    SimProcess sim({"--ip", "127.0.50.43,strict-reset,control-error-0200", "--ip", "127.0.50.44,ignore-reset", "--ip",
                    "127.0.50.45,fault=seq-error", "--ip", "127.0.50.46,drop-within=200", "--reply-port", "0"},
                   4);
    ASSERT_TRUE(sim.Ready());
    UdpPeer peer(kLocal);
    const char* ask = "81 09 04 00 FF";
    // Each camera keeps its own count, so numbers may start again when the address changes. The
    // strict-reset rows differ from the test above in one point: the RESET's own number becomes
    // the last one used, so after RESET with 0 the next must be 1, not 0.
    struct Step {
        const char* what;
        const char* cam;
        uint16_t type;
        uint32_t seq;
        const char* payload;
        // Zero in the rows that expect no reply is only a filler: the loop that compares the type
        // has nothing to run over.
        uint16_t replyType;
        std::vector<std::string> replies;
    } steps[] = {
        {"strict-reset: a first number", "127.0.50.43", 0x0110, 5, ask, 0x0111, {"90 50 02 FF"}},
        {"its sequence error comes as 02 00", "127.0.50.43", 0x0110, 5, ask, 0x0200, {"0F 01"}},
        {"RESET is answered", "127.0.50.43", 0x0200, 0, "01", 0x0201, {"01"}},
        {"the RESET's own number is not above it", "127.0.50.43", 0x0110, 0, ask, 0x0200, {"0F 01"}},
        {"the next is", "127.0.50.43", 0x0110, 1, ask, 0x0111, {"90 50 02 FF"}},
        {"other control errors as 02 00 too", "127.0.50.43", 0x0200, 2, "02", 0x0200, {"0F 02"}},
        {"ignore-reset: RESET gets nothing", "127.0.50.44", 0x0200, 0, "01", 0, {}},
        {"requests are answered", "127.0.50.44", 0x0110, 1, ask, 0x0111, {"90 50 02 FF"}},
        {"fault=seq-error: refused for its number", "127.0.50.45", 0x0110, 1, ask, 0x0201, {"0F 01"}},
        {"RESET is still answered", "127.0.50.45", 0x0200, 0, "01", 0x0201, {"01"}},
        {"drop-within: answered", "127.0.50.46", 0x0110, 1, ask, 0x0111, {"90 50 02 FF"}},
        {"a message soon after its reply is dropped", "127.0.50.46", 0x0110, 2, ask, 0, {}},
        {"a second later it is answered", "127.0.50.46", 0x0110, 3, ask, 0x0111, {"90 50 02 FF"}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        peer.Send(s.cam, s.type, s.seq, Hex(s.payload));
        std::vector<std::string> got;
        // There is no sleep between the steps, so the drop-within rows depend on how long
        // ReceiveAll waits. It must return soon enough after a reply for the next message to fall
        // within 200 ms, and wait longer than that when nothing comes. Changing its time limits
        // can break these rows.
        for (const Reply& r : peer.ReceiveAll()) {
            EXPECT_EQ(r.type, s.replyType);
            EXPECT_EQ(r.seq, s.seq);
            got.push_back(ToHex(r.message));
        }
        EXPECT_EQ(got, s.replies);
    }
}

// ---------------------------------------------------------------- faults

TEST(CamsimIp, FaultModesPerCamera)
{
    // Each fault has a camera of its own in a single process, so the blocks below are independent
    // and the last camera shows that faults do not spread to a neighbour.
    SimProcess sim({"--ip",         "127.0.50.30,fault=no-reply", //
                    "--ip",         "127.0.50.31,fault=delay,fault-delay=300",
                    "--ip",         "127.0.50.32,fault=error,fault-every=2",
                    "--ip",         "127.0.50.33,fault=wrong-seq",
                    "--ip",         "127.0.50.34,fault=completion-first",
                    "--ip",         "127.0.50.35,fault=truncate",
                    "--ip",         "127.0.50.36,fault=garbage",
                    "--ip",         "127.0.50.37,silent-after=2",
                    "--ip",         "127.0.50.38",
                    "--reply-port", "0"},
                   9);
    ASSERT_EQ(sim.Lines().size(), 9u);
    UdpPeer peer(kLocal);
    const Bytes set = Hex("81 01 04 43 00 00 01 01 FF");
    const Bytes ask = Hex("81 09 04 43 FF");

    {
        SCOPED_TRACE("no reply");
        peer.Visca("127.0.50.30", set);
        EXPECT_FALSE(peer.Receive(300));
    }
    {
        SCOPED_TRACE("delay");
        peer.Visca("127.0.50.31", ask);
        EXPECT_FALSE(peer.Receive(100));
        auto r = peer.Receive(2000);
        ASSERT_TRUE(r);
        EXPECT_EQ(ToHex(r->message), "90 50 00 00 08 00 FF");
    }
    {
        SCOPED_TRACE("error on every second message, which is then not executed");
        EXPECT_EQ(peer.Do("127.0.50.32", set).size(), 2u);
        auto refused = peer.Do("127.0.50.32", Hex("81 01 04 43 00 00 02 02 FF"));
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_EQ(ToHex(refused[0]), "90 61 41 FF");
        // The third message is again a normal one, as fault-every=2 spoils only the second, fourth
        // and so on. The gain is still the 01 01 from the first command.
        EXPECT_EQ(ToHex(peer.Ask("127.0.50.32", ask)), "90 50 00 00 01 01 FF");
    }
    {
        SCOPED_TRACE("wrong sequence number");
        peer.Visca("127.0.50.33", ask, 41);
        auto r = peer.Receive();
        ASSERT_TRUE(r);
        // Only the number is wrong. The message itself is intact, so a controller can notice this
        // fault only by comparing sequence numbers.
        EXPECT_NE(r->seq, 41u);
        EXPECT_EQ(ToHex(r->message), "90 50 00 00 08 00 FF");
    }
    {
        SCOPED_TRACE("completion first");
        auto r = peer.Do("127.0.50.34", set);
        ASSERT_EQ(r.size(), 2u);
        EXPECT_EQ(ToHex(r[0]), "90 51 FF");
        EXPECT_EQ(ToHex(r[1]), "90 41 FF");
    }
    {
        SCOPED_TRACE("truncated");
        peer.Visca("127.0.50.35", ask);
        auto r = peer.Receive();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->length, 7); // the header still announces the whole reply
        EXPECT_LT(r->message.size(), 7u);
        EXPECT_GT(r->message.size(), 0u);
    }
    {
        SCOPED_TRACE("garbage");
        peer.Visca("127.0.50.36", ask, 5);
        auto r = peer.Receive();
        ASSERT_TRUE(r);
        // The whole datagram, header included, is compared with the correct answer: type 0x0111,
        // length 7, sequence number 5. Any difference is enough, so the test does not tie itself
        // to which bytes are spoiled.
        EXPECT_NE(ToHex(r->raw), ToHex(Hex("01 11 00 07 00 00 00 05 90 50 00 00 08 00 FF")));
    }
    {
        SCOPED_TRACE("silent after two messages");
        EXPECT_EQ(ToHex(peer.Ask("127.0.50.37", ask)), "90 50 00 00 08 00 FF");
        // Requests are counted, not replies: the inquiry is the first, this command with its two
        // replies is the second, and the next request meets silence.
        EXPECT_EQ(peer.Do("127.0.50.37", set).size(), 2u);
        peer.Visca("127.0.50.37", ask);
        EXPECT_FALSE(peer.Receive(300));
    }
    {
        SCOPED_TRACE("the camera without a fault is unaffected");
        EXPECT_EQ(peer.Do("127.0.50.38", set).size(), 2u);
        EXPECT_EQ(ToHex(peer.Ask("127.0.50.38", ask)), "90 50 00 00 01 01 FF");
    }
}

TEST(CamsimIp, BadOptionsAreRefused)
{
    // No ready line and a quick exit for each bad command line.
    for (auto args : std::vector<std::vector<std::string>>{
             {"--ip", "not-an-address"}, {"--serial", "9"}, {"--ip", "127.0.50.40,fault=sometimes"}, {"--bogus"}, {}}) {
        // One ready line is asked for although none may come. The last, empty argument list covers
        // a start with no camera at all, which must not announce anything either.
        SimProcess sim(args, 1);
        EXPECT_TRUE(sim.Lines().empty());
    }
}

} // namespace
