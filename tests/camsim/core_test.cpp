// The simulator's camera and protocol core, driven with an explicit clock:
// rates, limits, presets, menu, habits, faults and the serial line parser.
// No sockets: this program uses no network address.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "Camera.h"
#include "Endpoints.h"
#include "Options.h"

using namespace camsim;

namespace {

// Reads whitespace-separated hexadecimal tokens, one byte each, so "81 01 FF" gives three bytes
// and an empty string gives none. std::stoul throws on a token that does not start with a hex
// number, and the cast keeps only the low eight bits of a larger one.
Bytes Hex(const std::string& text)
{
    Bytes b;
    std::istringstream in(text);
    std::string tok;
    while (in >> tok)
        b.push_back(static_cast<uint8_t>(std::stoul(tok, nullptr, 16)));
    return b;
}

// The inverse of Hex: two upper-case digits per byte with single spaces between and none at the
// end. Expected strings in the tests must have exactly this form, because they are compared as
// text.
std::string ToHex(const Bytes& b)
{
    std::string s;
    char t[4];
    for (size_t i = 0; i < b.size(); ++i) {
        std::snprintf(t, sizeof t, "%02X", b[i]);
        if (i)
            s += ' ';
        s += t;
    }
    return s;
}

// Runs one complete message, terminator FF included, at time t in seconds. The byte buffer lives
// only until this call returns.
Result Exec(Camera& c, const std::string& msg, double t)
{
    Bytes b = Hex(msg);
    return c.Execute(b.data(), b.size(), t);
}

TEST(CamsimCore, DriveRateFollowsTheSpeed)
{
    // The axis is a pointer to a member of Pose, so one loop can check pan, tilt or zoom. Pan and
    // tilt change by 68 units per second for each speed step: speed byte 10 is 16 steps, hence 16
    // * 68. The zoom digit counts from zero, so 21 gives 2 * 1024 and 26 gives 7 * 1024.
    struct Case {
        const char* drive;
        double Pose::*axis;
        double perSecond; // expected change in one second
    } cases[] = {
        {"81 01 06 01 04 04 02 03 FF", &Pose::pan, 4 * 68.0},   {"81 01 06 01 10 10 02 03 FF", &Pose::pan, 16 * 68.0},
        {"81 01 06 01 08 08 01 03 FF", &Pose::pan, -8 * 68.0},  {"81 01 06 01 08 06 03 01 FF", &Pose::tilt, 6 * 68.0},
        {"81 01 06 01 08 03 03 02 FF", &Pose::tilt, -3 * 68.0}, {"81 01 04 07 21 FF", &Pose::zoom, 2 * 1024.0},
        {"81 01 04 07 26 FF", &Pose::zoom, 7 * 1024.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drive);
        Camera cam;
        cam.GetPose(0);
        // put zoom in the middle so that both directions have room
        Exec(cam, "81 01 04 47 02 00 00 00 FF", 0);
        // Ten seconds let the zoom reach 0x2000 first. This pose is the baseline, and the drive
        // starts at the same instant, so the difference from the pose at 11 is exactly one second
        // of movement.
        Pose p0 = cam.GetPose(10);
        EXPECT_EQ(Exec(cam, c.drive, 10).outcome, Outcome::kDone);
        Pose p1 = cam.GetPose(11);
        EXPECT_NEAR(p1.*(c.axis) - p0.*(c.axis), c.perSecond, 1e-6);
    }
}

// One camera is carried through the whole test, so each block starts from the position and
// settings the block before it left behind.
TEST(CamsimCore, DrivesStopAtTheLimitsAndOnStop)
{
    Camera cam;
    // Full speed up and right. With 1000 seconds to run, the drive must end exactly on the limits,
    // which is why the comparison needs no tolerance.
    Exec(cam, "81 01 06 01 18 14 02 01 FF", 0);
    Pose p = cam.GetPose(1000);
    EXPECT_EQ(p.pan, kPanMax);
    EXPECT_EQ(p.tilt, kTiltMax);
    // the pan-tilt limit narrows the range and moves the camera inside it
    Exec(cam, "81 01 06 07 00 01 00 01 00 00 00 00 08 00 FF", 1000); // up-right: pan 0x100, tilt 0x80
    // Read at the same time as the limit command: the camera is put inside the new range at once,
    // without travelling there.
    p = cam.GetPose(1000);
    EXPECT_EQ(p.pan, 0x100);
    EXPECT_EQ(p.tilt, 0x80);
    Exec(cam, "81 01 06 07 01 01 07 0F 0F 0F 07 0F 0F 0F FF", 1000); // clear it
    Exec(cam, "81 01 06 01 18 14 02 01 FF", 1000);
    // Reaching kPanMax again, from 0x100, shows that the narrower limit is really gone.
    EXPECT_EQ(cam.GetPose(2000).pan, kPanMax);
    // inverse direction: "right" now moves left
    Exec(cam, "81 01 16 07 03 FF", 2000);
    Exec(cam, "81 01 06 01 01 01 02 03 FF", 2000);
    // The camera stands at kPanMax, where a normal "right" could not move it. One second at speed
    // 1 must therefore take it 68 units back.
    EXPECT_NEAR(cam.GetPose(2001).pan, kPanMax - 68, 1e-6);
    Exec(cam, "81 01 06 01 01 01 03 03 FF", 2001);
    EXPECT_EQ(cam.GetPose(2001).pan, cam.GetPose(2005).pan);
}

// Gives each memory its own pan position, then recalls a few of them out of order, so that a
// recall from the wrong slot shows up as a wrong pan.
TEST(CamsimCore, AllMemoryPresetsStoreAndRecall)
{
    Camera cam({0x06, 0x10, 0x0123, 0x0020, 100.0, "c"});
    double t = 0;
    for (int n = 0; n < kPresetCount; ++n) {
        char msg[80];
        // Runs from -1000 for memory 0 to 1040 for memory 255, so both signs are covered. The
        // position is sent as four nibbles of a 16-bit two's complement number: -1000 is FC18 and
        // goes out as 0F 0C 01 08.
        int pan = n * 8 - 1000;
        std::snprintf(msg, sizeof msg, "81 01 06 02 18 14 0%X 0%X 0%X 0%X 00 00 00 00 FF", pan >> 12 & 15,
                      pan >> 8 & 15, pan >> 4 & 15, pan & 15);
        Exec(cam, msg, t);
        // The move must be over before the store command, which keeps the position the camera has
        // at that moment.
        t += 10;
        std::snprintf(msg, sizeof msg, "81 01 04 3F 01 %02X FF", n);
        Exec(cam, msg, t);
    }
    // Covers both ends of the range and some in between. Each recall starts from a different
    // position than its target, the first from memory 255 where the storing loop ended, so there
    // is always a movement and the job is still running at t.
    for (int n : {0, 1, 77, 254, 255, 128}) {
        char msg[40];
        std::snprintf(msg, sizeof msg, "81 01 04 3F 02 %02X FF", n);
        Result r = Exec(cam, msg, t);
        EXPECT_EQ(r.outcome, Outcome::kRunning);
        EXPECT_FALSE(cam.JobDone(r.job, t));
        t += 10;
        EXPECT_TRUE(cam.JobDone(r.job, t));
        EXPECT_EQ(cam.GetPose(t).pan, n * 8 - 1000);
        // The settings report the number of the memory recalled last.
        EXPECT_EQ(cam.GetSettings(t).memory, n);
    }
}

TEST(CamsimCore, PresetRecallRunsAtThePresetSpeed)
{
    Camera cam;
    Exec(cam, "81 01 04 3F 01 00 FF", 0); // memory 0 at home
    Exec(cam, "81 01 06 02 18 14 00 04 00 00 00 00 00 00 FF", 0);
    cam.GetPose(100);
    double t = 100;
    // Half a second after the recall the camera has left 0x400 by speed * 68 * 0.5: 34, 136 and
    // 816 units. The std::min caps the expected distance at the full 0x400 (1024) should a faster
    // speed be added.
    for (int speed : {1, 4, 0x18}) {
        SCOPED_TRACE(speed);
        // Goes back to 0x400 before each round. This move carries its own speed in the message,
        // and 100 seconds are ample for it.
        Exec(cam, "81 01 06 02 18 14 00 04 00 00 00 00 00 00 FF", t);
        t += 100;
        char msg[40];
        std::snprintf(msg, sizeof msg, "81 11 04 08 %02X FF", speed);
        Exec(cam, msg, t);
        Exec(cam, "81 01 04 3F 02 00 FF", t);
        EXPECT_NEAR(0x400 - cam.GetPose(t + 0.5).pan, std::min(0x400 * 1.0, speed * 68 * 0.5), 1e-6);
        // Lets the recall finish before the next round; at speed 1 the 1024 units take about 15
        // seconds.
        t += 100;
    }
}

// A job can end in three ways here: the target is reached, another command on the same axis
// replaces it, or its fixed time runs out.
TEST(CamsimCore, MotionJobsEndWhenReachedOrReplaced)
{
    Camera cam;
    Result a = Exec(cam, "81 01 06 02 01 01 00 01 00 00 00 00 00 00 FF", 0);
    ASSERT_EQ(a.outcome, Outcome::kRunning);
    EXPECT_FALSE(cam.JobDone(a.job, 1));
    // 256 units at 68 per second take about 3.8 seconds, so the job is still running at 1 and done
    // at 10.
    EXPECT_TRUE(cam.JobDone(a.job, 10)); // 0x100 at 68 per second
    Result b = Exec(cam, "81 01 04 47 04 00 00 00 FF", 10);
    EXPECT_FALSE(cam.JobDone(b.job, 10.1));
    Exec(cam, "81 01 04 07 00 FF", 10.1); // zoom stop ends it
    // Same instant as the stop: the job counts as done although the zoom never reached its target.
    EXPECT_TRUE(cam.JobDone(b.job, 10.1));
    Result c = Exec(cam, "81 01 04 19 01 FF", 11); // lens initialisation takes a second
    EXPECT_FALSE(cam.JobDone(c.job, 11.5));
    EXPECT_TRUE(cam.JobDone(c.job, 12.1));
}

TEST(CamsimCore, MenuLevels)
{
    Camera cam;
    // The steps run on one camera and each depends on the state the previous one left, so their
    // order matters. "Back" goes up one level (3 to 2) and closes the menu only from level 1,
    // while the 81 11 form closes it from any depth.
    struct Step {
        const char* msg;
        bool open;
        int depth;
    } steps[] = {
        {"81 01 06 06 02 FF", true, 1},       // on
        {"81 01 7E 01 02 00 01 FF", true, 2}, // enter
        {"81 01 7E 01 02 00 01 FF", true, 3}, // enter
        {"81 01 06 06 03 FF", true, 2},       // back
        {"81 11 06 06 03 FF", false, 0},      // exit
        {"81 01 06 06 10 FF", true, 1},       // on/off
        {"81 01 06 06 03 FF", false, 0},      // off at the top level
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.msg);
        EXPECT_EQ(Exec(cam, s.msg, 0).outcome, Outcome::kDone);
        EXPECT_EQ(cam.GetMenu().open, s.open);
        EXPECT_EQ(cam.GetMenu().depth, s.depth);
        // The menu inquiry must agree with GetMenu: 02 means open, 03 closed.
        EXPECT_EQ(ToHex(Exec(cam, "81 09 06 06 FF", 0).reply), s.open ? "90 50 02 FF" : "90 50 03 FF");
    }
    // enter without a menu is refused
    EXPECT_EQ(Exec(cam, "81 01 7E 01 02 00 01 FF", 0).outcome, Outcome::kNotExecutable);
}

TEST(CamsimCore, PowerUpActionOnPowerOn)
{
    Camera cam;
    Exec(cam, "81 01 06 02 18 14 00 04 00 00 00 00 00 00 FF", 0);
    Exec(cam, "81 11 04 07 01 FF", 10); // home on power-up
    Exec(cam, "81 01 04 00 03 FF", 10);
    // Still at 0x400 in standby, so the 0 read at 20 can only come from the homing that power-on
    // started.
    EXPECT_EQ(cam.GetPose(10).pan, 0x400);
    Exec(cam, "81 01 04 00 02 FF", 10);
    EXPECT_EQ(cam.GetPose(20).pan, 0);
}

TEST(CamsimCore, HomeAndResetOnlyInTheirViscaForm)
{
    // The two refused forms differ from the real ones by an extra 01 byte. They must be rejected
    // and also leave the camera where it is.
    struct Case {
        const char* msg;
        Outcome outcome;
        bool homes; // the camera ends at pan 0, tilt 0
    } cases[] = {
        {"81 01 06 04 FF", Outcome::kRunning, true},         // home
        {"81 01 06 05 FF", Outcome::kRunning, true},         // reset
        {"81 01 06 01 04 FF", Outcome::kSyntaxError, false}, // forms that are not VISCA's
        {"81 01 06 01 05 FF", Outcome::kSyntaxError, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.msg);
        Camera cam;
        // Both axes are moved away from zero so that homing is visible on each. The tilt nibbles
        // 0F 0F 0F 00 are FFF0, which is -16.
        Exec(cam, "81 01 06 02 18 14 00 04 00 00 0F 0F 0F 00 FF", 0); // pan 0x400, tilt -0x10
        ASSERT_EQ(cam.GetPose(100).pan, 0x400);
        EXPECT_EQ(Exec(cam, c.msg, 100).outcome, c.outcome);
        Pose p = cam.GetPose(200);
        EXPECT_EQ(p.pan, c.homes ? 0 : 0x400);
        EXPECT_EQ(p.tilt, c.homes ? 0 : -0x10);
    }
}

// ---------------------------------------------------------------- responder

std::vector<std::string> Messages(const std::vector<Emit>& out)
{
    // One string per Emit, not joined together, so a test can tell two separate replies from two
    // messages sent as one piece.
    std::vector<std::string> v;
    for (const auto& e : out)
        v.push_back(ToHex(e.bytes));
    return v;
}

TEST(CamsimResponder, HabitsShapeTheReplies)
{
    // The settings are a comma-separated list as in the camera options, and "at" is the send time
    // in seconds expected for each reply. Values in the settings are milliseconds:
    // inquiry-delay=250 gives 0.250, and without a value the delay is 0.070. With
    // motion-completion only the acknowledgement comes out at once, because the movement is still
    // under way.
    struct Case {
        const char* settings;
        const char* msg;
        std::vector<std::string> replies;
        double at;
    } cases[] = {
        {"", "81 01 04 43 00 00 01 01 FF", {"90 41 FF", "90 51 FF"}, 0},
        {"coalesce", "81 01 04 43 00 00 01 01 FF", {"90 41 FF 90 51 FF"}, 0},
        {"inquiry-delay", "81 09 04 00 FF", {"90 50 02 FF"}, 0.070},
        {"inquiry-delay=250", "81 09 04 00 FF", {"90 50 02 FF"}, 0.250},
        {"", "81 01 04 FE FF", {"90 60 02 FF"}, 0},
        {"", "81 22 FF", {"90 62 05 FF"}, 0}, // cancel of an idle socket
        {"motion-completion", "81 01 06 02 01 01 00 01 00 00 00 00 00 00 FF", {"90 41 FF"}, 0},
        {"fault=delay,fault-delay=400", "81 09 04 00 FF", {"90 50 02 FF"}, 0.4},
        {"fault=completion-first", "81 01 04 00 02 FF", {"90 51 FF", "90 41 FF"}, 0},
        {"fault=completion-first,coalesce", "81 01 04 00 02 FF", {"90 51 FF 90 41 FF"}, 0},
        {"fault=completion-first,motion-completion", "81 01 06 04 FF", {"90 51 FF", "90 41 FF"}, 0},
        {"fault=error", "81 09 04 00 FF", {"90 61 41 FF"}, 0},
        {"fault=no-reply", "81 09 04 00 FF", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + " " + c.msg);
        CameraConfig cfg;
        Behaviour b;
        std::string settings = c.settings, error;
        std::istringstream in(settings);
        std::string item;
        // An empty settings string yields no items, so those rows run with the default behaviour.
        while (std::getline(in, item, ',')) {
            if (item.empty())
                continue;
            // An item without "=" is passed on as a bare name, with the flag telling it apart from
            // an item whose value is empty.
            size_t eq = item.find('=');
            ASSERT_TRUE(ApplyCameraSetting(item.substr(0, eq), eq == std::string::npos ? "" : item.substr(eq + 1),
                                           eq != std::string::npos, cfg, b, error))
                << error;
        }
        Camera cam(cfg);
        Responder r(cam, b);
        std::vector<Emit> out;
        Bytes m = Hex(c.msg);
        ASSERT_TRUE(r.Admit());
        // The message arrives at time 0, so the time of each Emit is the delay itself.
        r.OnMessage(m.data(), m.size(), Origin{}, 0, out);
        EXPECT_EQ(Messages(out), c.replies);
        for (const auto& e : out)
            EXPECT_DOUBLE_EQ(e.at, c.at);
    }
}

// Combines two counters. Every third message goes unanswered (3 and 6), and after seven messages
// the camera stays silent, so 8 and 9 get nothing either.
TEST(CamsimResponder, FaultEveryNthAndSilence)
{
    Camera cam;
    Behaviour b;
    b.fault = Fault::kNoReply;
    b.faultEvery = 3;
    b.silentAfter = 7;
    Responder r(cam, b);
    Bytes m = Hex("81 09 04 00 FF");
    std::string answered;
    for (int i = 1; i <= 9; ++i) {
        std::vector<Emit> out;
        // Admit is asked once per message, before it is handled. A refused message and one whose
        // reply was suppressed both leave the list empty and count as "-".
        if (r.Admit())
            r.OnMessage(m.data(), m.size(), Origin{}, 0, out);
        answered += out.empty() ? '-' : 'x';
    }
    EXPECT_EQ(answered, "xx-xx-x--");
}

TEST(CamsimResponder, GarbageAndTruncationStayBounded)
{
    Camera cam;
    Behaviour b;
    b.fault = Fault::kGarbage;
    IpEndpoint ip(cam, b);
    // An 8-byte header comes before the message: type 01 10, length 00 05, then the sequence
    // number 9 in four bytes.
    Bytes d = Hex("01 10 00 05 00 00 00 09 81 09 04 00 FF");
    // The same datagram with the same sequence number must get exactly one reply each time, of 1
    // to 20 bytes.
    for (int i = 0; i < 50; ++i) {
        std::vector<Datagram> out;
        ip.OnDatagram(d.data(), d.size(), Origin{}, 0, out);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_GE(out[0].bytes.size(), 1u);
        EXPECT_LE(out[0].bytes.size(), 20u);
    }
    Behaviour t;
    t.fault = Fault::kTruncate;
    IpEndpoint cut(cam, t);
    std::vector<Datagram> out;
    cut.OnDatagram(d.data(), d.size(), Origin{}, 0, out);
    ASSERT_EQ(out.size(), 1u);
    // The header is whole and still announces four bytes, but only two of "90 50 02 FF" follow.
    EXPECT_EQ(ToHex(out[0].bytes), "01 11 00 04 00 00 00 09 90 50");
}

TEST(CamsimResponder, WrongSequenceNumber)
{
    Camera cam;
    Behaviour b;
    b.fault = Fault::kWrongSeq;
    IpEndpoint ip(cam, b);
    // Sequence number FF is chosen because the wrong number in the reply is one higher: 0x100,
    // which also checks the carry into the next byte.
    Bytes d = Hex("01 10 00 05 00 00 00 FF 81 09 04 00 FF");
    std::vector<Datagram> out;
    ip.OnDatagram(d.data(), d.size(), Origin{}, 0, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(ToHex(out[0].bytes), "01 11 00 04 00 00 01 00 90 50 02 FF");
}

// ---------------------------------------------------------------- serial line

struct Line {
    // Owns the cameras, while the chain works with plain pointers to them. Being held by
    // unique_ptr, they keep their addresses when the vector grows, and as the chain is declared
    // after them it is destroyed first.
    std::vector<std::unique_ptr<Camera>> cams;
    std::unique_ptr<SerialChain> chain;
    explicit Line(int n, Behaviour b = {})
    {
        std::vector<Camera*> raw;
        for (int i = 0; i < n; ++i) {
            cams.push_back(std::make_unique<Camera>());
            raw.push_back(cams.back().get());
        }
        // Every camera gets its own copy of the same behaviour.
        chain = std::make_unique<SerialChain>(raw, std::vector<Behaviour>(n, b));
    }
    // Sends the bytes at time 0 and joins all replies into one string, so send times and the
    // borders between Emits are lost. The chain keeps its state between calls, including half a
    // message.
    std::string Feed(const std::string& hex)
    {
        Bytes b = Hex(hex);
        std::vector<Emit> out;
        chain->OnBytes(b.data(), b.size(), 0, out);
        Bytes all;
        for (auto& e : out)
            all.insert(all.end(), e.bytes.begin(), e.bytes.end());
        return ToHex(all);
    }
};

TEST(CamsimSerial, ChainAddressingAndFraming)
{
    Line line(3);
    // The rows share one line and must stay in order. Camera 1 answers with 90, 2 with A0, 3 with
    // B0 and so on. Address set hands out numbers along the chain and comes back with the next
    // free one: 01 returns as 04 for three cameras, 03 as 06. After that the first camera answers
    // as 3, still holding the value 01 01 set in the first row, and nobody is left at address 1.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"81 01 04 43 00 00 01 01 FF", "90 41 FF 90 51 FF"},
        {"82 01 04 43 00 00 02 02 FF", "A0 41 FF A0 51 FF"},
        {"81 09 04 43 FF", "90 50 00 00 01 01 FF"},
        {"82 09 04 43 FF", "A0 50 00 00 02 02 FF"},
        {"83 09 04 43 FF", "B0 50 00 00 08 00 FF"},
        {"85 09 04 43 FF", ""},                                                      // nobody there
        {"12 34 81 09 04 00 FF", "90 50 02 FF"},                                     // stray bytes before a message
        {"81 09 04", ""},                                                            // half a message ...
        {"00 FF", "90 50 02 FF"},                                                    // ... completed by the next read
        {"81 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 FF", "90 60 01 FF"}, // too long
        {"83 01 04 FE FF", "B0 60 02 FF"},
        {"88 01 00 01 FF", "88 01 00 01 FF"}, // interface clear travels the chain
        {"88 30 01 FF", "88 30 04 FF"},       // address set: three cameras
        {"88 30 03 FF", "88 30 06 FF"},       // renumbered 3, 4, 5
        {"83 09 04 43 FF", "B0 50 00 00 01 01 FF"},
        {"85 09 04 43 FF", "D0 50 00 00 08 00 FF"},
        {"81 09 04 43 FF", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(line.Feed(c.in), c.out);
    }
}

TEST(CamsimSerial, FaultsOnTheLine)
{
    Behaviour b;
    b.fault = Fault::kTruncate;
    Line cut(1, b);
    // The full reply is "90 50 02 FF"; the last two bytes are cut off.
    EXPECT_EQ(cut.Feed("81 09 04 00 FF"), "90 50");
    Behaviour s;
    s.silentAfter = 1;
    Line silent(2, s);
    EXPECT_EQ(silent.Feed("81 09 04 00 FF"), "90 50 02 FF");
    EXPECT_EQ(silent.Feed("81 09 04 00 FF"), "");
    EXPECT_EQ(silent.Feed("82 09 04 00 FF"), "A0 50 02 FF"); // each camera counts its own messages
}

// ---------------------------------------------------------------- options

TEST(CamsimOptions, GlobalAndPerCameraSettings)
{
    Options o;
    std::string error;
    // Options after a camera apply to that camera: the model 0801 goes to the first one, the delay
    // to the serial entry. --inquiry-delay is followed by another option, so it takes its default
    // of 70 ms.
    ASSERT_TRUE(ParseOptions({"--ip", "127.0.0.11", "--model", "0801", "--ip", "127.0.0.12,model=1107,coalesce",
                              "--serial", "2", "--inquiry-delay", "--reply-port", "0"},
                             o, error))
        << error;
    // Two network cameras and one serial entry; the two cameras on the serial line are held in its
    // count, not as entries of their own.
    ASSERT_EQ(o.cameras.size(), 3u);
    // The four model digits are split into two bytes: 0801 is family 08 and model 01.
    EXPECT_EQ(o.cameras[0].config.family, 0x08);
    EXPECT_EQ(o.cameras[0].config.model, 0x01);
    EXPECT_FALSE(o.cameras[0].behaviour.coalesce);
    EXPECT_EQ(o.cameras[1].config.family, 0x11);
    EXPECT_EQ(o.cameras[1].config.model, 0x07);
    EXPECT_TRUE(o.cameras[1].behaviour.coalesce);
    EXPECT_EQ(o.cameras[2].kind, CameraSpec::kSerial);
    EXPECT_EQ(o.cameras[2].count, 2);
    EXPECT_DOUBLE_EQ(o.cameras[2].behaviour.inquiryDelay, 0.070);
    EXPECT_EQ(o.replyPort, 0);
    // strict-seq is a habit of its own, not part of realistic.
    Options strict;
    ASSERT_TRUE(ParseOptions({"--ip", "127.0.0.11,realistic", "--ip", "127.0.0.12,strict-seq"}, strict, error))
        << error;
    ASSERT_EQ(strict.cameras.size(), 2u);
    EXPECT_TRUE(strict.cameras[0].behaviour.coalesce);
    EXPECT_FALSE(strict.cameras[0].behaviour.strictSeq);
    EXPECT_TRUE(strict.cameras[1].behaviour.strictSeq);
    EXPECT_FALSE(strict.cameras[1].behaviour.coalesce);
    // In turn: an octet above 255, a serial line with no cameras, a model with two digits instead
    // of four, an unknown fault name, and no arguments at all.
    for (auto bad : std::vector<std::vector<std::string>>{{"--ip", "300.1.1.1"},
                                                          {"--serial", "0"},
                                                          {"--ip", "127.0.0.1,model=12"},
                                                          {"--fault", "x", "--ip", "127.0.0.1"},
                                                          {}}) {
        // A fresh object for each case, so nothing from an earlier failed parse can affect the
        // next.
        Options x;
        EXPECT_FALSE(ParseOptions(bad, x, error));
    }
}

} // namespace
