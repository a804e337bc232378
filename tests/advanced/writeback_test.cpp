// The settings write-back as a job on the VISCA engine, headless, against
// simulated cameras and cameras the tests play: a camera's settings read from
// one simulated camera and written to another read back the same; a write of
// what a camera already holds sends only the two positions; a camera that
// falls silent ends the job with what was and was not written, and is sent
// nothing more; a cancel stops after the command in flight; a refused setting
// is reported and the rest goes on; the progress marks. Then the same through
// tavlin-visca settings-push. Loopback 127.0.67.1 to 127.0.67.49.
#include "CameraJobs.h"
#include "EngineHarness.h"
#include "LogCapture.h"
#include "PlayedCamera.h"
#include "SettingsCompare.h"
#include "SettingsFile.h"
#include "SimHarness.h"
#include "WriteBack.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <future>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace camsim_test;
using visca_test::Exchange;

namespace {

// The engine tests bind here and give the same address to their PlayedCamera; the tool tests give
// theirs kTool. A test that mixes the two would pair a camera with the wrong sender.
constexpr const char* kStation = "127.0.67.1";
constexpr const char* kTool = "127.0.67.2"; // tavlin-visca's own socket

// Traffic logging is off unless a test counts log lines, as the one that counts TX entries does.
VISCAEngine::Options Options(bool log = false)
{
    VISCAEngine::Options o;
    o.bindAddress = kStation;
    // Timings elsewhere lean on these two values: the cancel test's 200 ms camera latency stays
    // under the 600 ms timeout, and the silent test's 1500 ms wait spans five probe intervals of
    // 300 ms.
    o.replyTimeoutMs = 600;
    o.probeIntervalMs = 300;
    o.logTraffic = log;
    return o;
}

// What the station knows of a camera after loading it and reading its settings.
MyCameraInfo Pull(VISCAEngine& engine, const std::string& address)
{
    MyCameraInfo info;
    InitCameraInfo(info);
    // The callback fills this local promise by reference, and get() holds the function open until
    // it has. The job therefore has to call back exactly once: a second set_value would throw, and
    // without a call the test would wait for ever.
    std::promise<IdentifyOutcome> identified;
    StartIdentify(engine, address, false, info, [&](const IdentifyOutcome& o) { identified.set_value(o); });
    const IdentifyOutcome id = identified.get_future().get();
    // EXPECT and not ASSERT, because the fatal form returns without a value and cannot be used in
    // a function that returns a record. After a failure the function goes on with what it has.
    EXPECT_TRUE(id.identified) << address;
    std::promise<SettingsReadOutcome> read;
    // The read starts from id.info, the record as identification left it, so the two jobs have to
    // run in this order.
    StartReadSettings(engine, address, false, id.info, [&](const SettingsReadOutcome& o) { read.set_value(o); });
    const SettingsReadOutcome o = read.get_future().get();
    EXPECT_TRUE(o.ok) << address << ": " << o.failed;
    return o.info;
}

// What a finished job left behind: its final outcome and the commands it reported on the way, in
// the order the reports came.
struct Push {
    WriteBackOutcome outcome;
    std::vector<WriteBackCommand> commands;
};

// Runs one write-back to its end and blocks meanwhile. CURRENT is taken as given and not read from
// the camera, so a caller decides which settings count as differing.
Push RunPush(VISCAEngine& engine, const std::string& address, const MyCameraInfo& target, const MyCameraInfo& current,
             WriteBackOptions options = WriteBackOptions())
{
    // The list and its mutex are shared pointers captured by value, so a copy of the step callback
    // that outlives this function still points at live objects. The lock keeps the push_back apart
    // from the copy taken below if the two run on different threads.
    auto commands = std::make_shared<std::vector<WriteBackCommand>>();
    auto mutex = std::make_shared<std::mutex>();
    std::promise<WriteBackOutcome> done;
    StartWriteBack(
        engine, address, false, target, current, options,
        [=](const WriteBackCommand& c) {
            std::lock_guard<std::mutex> lock(*mutex);
            commands->push_back(c);
        },
        [&](const WriteBackOutcome& o) { done.set_value(o); });
    Push p;
    p.outcome = done.get_future().get();
    std::lock_guard<std::mutex> lock(*mutex);
    p.commands = *commands;
    return p;
}

// The lookup result is dereferenced unchecked, so a command type has to be in the VISCA command
// table.
std::vector<std::string> Names(const std::vector<WriteBackCommand>& commands)
{
    std::vector<std::string> out;
    for (const WriteBackCommand& c : commands)
        out.push_back(FindVISCACommand(c.command.type)->name);
    return out;
}

// Uses WriteBackRowName, the wording that the expected lists in the tests are written in, and not
// the row's label field.
std::vector<std::string> Names(const std::vector<const ControlRow*>& rows)
{
    std::vector<std::string> out;
    for (const ControlRow* r : rows)
        out.push_back(WriteBackRowName(*r));
    return out;
}

// Waits until the camera's pan, tilt and zoom stop changing.
void WaitStill(VISCAEngine& engine, const std::string& address)
{
    // Starts empty, so with real replies the earliest return is on the second round, when two
    // readings taken 100 ms apart are equal. Two empty replies would match at once.
    std::vector<unsigned char> last;
    // Gives up after 40 rounds, at least four seconds, and returns without reporting anything; a
    // caller then goes on with a camera that may still be moving.
    for (int i = 0; i < 40; i++) {
        const VISCAResult pt = Exchange(engine, address, INQ_PT_POSITION);
        const VISCAResult z = Exchange(engine, address, INQ_ZOOM_POSITION);
        std::vector<unsigned char> now = pt.reply;
        now.insert(now.end(), z.reply.begin(), z.reply.end());
        if (now == last)
            return;
        last = now;
        SleepMs(100);
    }
}

// A record that differs from a fresh simulated camera in every written setting.
void SetUpCamera(VISCAEngine& engine, const std::string& a)
{
    struct Step {
        VISCA_COMMAND_TYPE type;
        std::vector<unsigned char> args;
    };
    // The mode commands stand ahead of the values set under them: COM_WB_MANUAL before the two
    // gains, COM_AE_MANUAL before shutter, iris and gain. The zoom, focus and pan-tilt moves come
    // last, just before the wait for the camera to stand still.
    const Step steps[] = {
        {COM_FOCUS_MANUAL, {}},
        {COM_FOCUS_NEAR_LIMIT, {5}},
        {COM_D_ZOOM_ON, {}},
        {COM_WB_MANUAL, {}},
        {COM_WB_R_GAIN_DIRECT, {0x05, 0x0A}},
        {COM_WB_B_GAIN_DIRECT, {0x0C, 0x03}},
        {COM_AE_MANUAL, {}},
        {COM_GAIN_LIMIT, {9}},
        {COM_EXP_COMP_DIRECT, {0x08, 0x01}},
        {COM_SHUTTER_DIRECT, {0x00, 0x0E}},
        {COM_IRIS_DIRECT, {0x00, 0x09}},
        {COM_GAIN_DIRECT, {0x00, 0x07}},
        {COM_AUTO_SLOW_SHUTTER_ON, {}},
        {COM_WD_VE_ON, {}},
        {COM_HR_ON, {}},
        {COM_ICR_ON, {}},
        {COM_AUTO_ICR_THRESHOLD, {0x01, 0x03}},
        {COM_PICTURE_FLIP_ON, {}},
        {COM_DE_FOG_ON, {2}},
        {COM_PICTURE_EFFECT_NEG_ART, {}},
        {COM_HIGH_SENSITIVITY_ON, {}},
        {COM_NR, {4}},
        {COM_GAMMA_MODE, {1}},
        {COM_APERTURE_DIRECT, {0x00, 0x0C}},
        {COM_FREEZE_ON, {}},
        {COM_PRESET_SPEED, {7}},
        {COM_ZOOM_DIRECT, {0x02, 0x03, 0x04, 0x05}},
        {COM_FOCUS_DIRECT, {0x0A, 0x01, 0x02, 0x03}},
        {COM_PAN_TILT_DRIVE_ABSOLUTE_POSITION, {0, 0, 0, 0, 0, 0, 0, 0, 0x18, 0x14, 0, 3, 2, 1, 0, 0, 6, 7}},
    };
    // ASSERT_TRUE leaves this helper but not the test that called it: a refused step marks the
    // test as failed and skips the wait, and the caller carries on.
    for (const Step& s : steps)
        ASSERT_TRUE(Exchange(engine, a, s.type, s.args).Succeeded()) << FindVISCACommand(s.type)->name;
    WaitStill(engine, a);
}

TEST(WriteBack, SettingsPulledFromOneCameraAndPushedToAnotherReadBackEqual)
{
    // The last argument goes with the number of --ip entries, two here and one in the next test;
    // change them together.
    SimProcess sim({"--ip", "127.0.67.11,speed=40", "--ip", "127.0.67.12,speed=40"}, 2);
    ASSERT_TRUE(sim.Ready());
    VISCAEngine engine(Options());
    const std::string a = "127.0.67.11", b = "127.0.67.12";
    SetUpCamera(engine, a);

    const MyCameraInfo source = Pull(engine, a);
    const MyCameraInfo before = Pull(engine, b);
    ASSERT_NE(SettingsFileText(source), SettingsFileText(before));
    // Every setting the write-back sends differs at the start (the stabiliser
    // is not part of the write-back and stays as both cameras hold it).
    const size_t differing = StepsToApply(ApplyOrder::WriteBack, source, before).size();
    // A fixed number, so that a set-up command that loses its effect or a row that drops out of
    // the write-back shows here and not as a quietly smaller test. The tool test further down
    // expects the same 29 steps.
    EXPECT_EQ(differing, 29u);

    const Push push = RunPush(engine, b, source, before);
    EXPECT_EQ(push.outcome.end, WriteBackEnd::Completed);
    EXPECT_TRUE(push.outcome.AllWritten()) << WriteBackSummary(push.outcome);
    EXPECT_EQ(push.outcome.written.size(), differing);
    EXPECT_EQ(push.outcome.commandsSent, push.outcome.commandsAccepted);
    EXPECT_TRUE(push.outcome.notSent.empty());
    // The record the job hands back is the camera's new state.
    EXPECT_EQ(SettingsFileText(push.outcome.info), SettingsFileText(source));

    // The job ends once the pan-tilt command is acknowledged, which can be before the head
    // arrives. Reading the settings without this wait could catch a position on the way.
    WaitStill(engine, b);
    const MyCameraInfo after = Pull(engine, b);
    // The lambda that lists the differing lines runs only when the comparison fails, since gtest
    // evaluates the streamed message just then.
    EXPECT_EQ(SettingsFileText(after), SettingsFileText(source)) << [&] {
        std::string d;
        for (const std::string& line : SettingsFileDifferences(source, after))
            d += line + "\n";
        return d;
    }();
    // The colour blocks are not part of the write-back: B keeps its own.
    for (int c = 0; c < 7; c++)
        EXPECT_EQ(after.m_nColorGain[c], before.m_nColorGain[c]);
}

TEST(WriteBack, WritingWhatTheCameraHoldsSendsOnlyTheTwoPositions)
{
    SimProcess sim({"--ip", "127.0.67.13,speed=40"}, 1);
    ASSERT_TRUE(sim.Ready());
    // Logging has to be on here, because the datagrams are counted from the log's TX lines.
    VISCAEngine engine(Options(true));
    const std::string a = "127.0.67.13";
    SetUpCamera(engine, a);
    const MyCameraInfo held = Pull(engine, a);

    // Created after SetUpCamera and Pull, so their traffic stays out of the count.
    LogCapture log;
    const Push push = RunPush(engine, a, held, held);
    EXPECT_EQ(Names(push.commands),
              (std::vector<std::string>{"COM_ZOOM_DIRECT", "COM_PAN_TILT_DRIVE_ABSOLUTE_POSITION"}));
    EXPECT_TRUE(push.outcome.AllWritten());
    // Two datagrams went to the camera, nothing else.
    int sent = 0;
    for (const LogLine& line : log.Take())
        sent += line.text.find("TX:") != std::string::npos;
    EXPECT_EQ(sent, 2);

    // FORCE sends every row but the image flip, which goes only when it
    // differs: 27 picture rows, the preset speed and three positions, less one.
    const Push forced = RunPush(engine, a, held, held, WriteBackOptions{true, 0, 0});
    EXPECT_TRUE(forced.outcome.AllWritten());
    EXPECT_EQ(forced.outcome.written.size(), 30u);
    for (const ControlRow* row : forced.outcome.written)
        EXPECT_STRNE(row->label, "IMAGE FLIP");
}

// Record values that differ from FROM in eight settings.
MyCameraInfo EightChanges(const MyCameraInfo& from)
{
    // The count of eight depends on FROM: shutter, NR, aperture and preset speed get fixed values,
    // which differ from Blank() (1 becomes 7, 2, 9 and 3) but would not differ from a record that
    // already holds them.
    MyCameraInfo t = from;
    t.m_bDZoom = !from.m_bDZoom;
    // The mask keeps the gain in one byte: 250 + 10 = 260 becomes 4. Adding 10 or 20 modulo 256
    // never gives the old value back, so both gains do change.
    t.m_nRedGain = (from.m_nRedGain + 10) & 0xFF;
    t.m_nBlueGain = (from.m_nBlueGain + 20) & 0xFF;
    t.m_nShutter = 7;
    t.m_bBLC = !from.m_bBLC;
    t.m_nNR = 2;
    t.m_nAperture = 9;
    t.m_nPresetSpeed = 3;
    return t;
}

// The starting record for the tests on played cameras, handed to the job as CURRENT in place of a
// read. The out-of-range test expects exactly one complaint per case, so values sent from this
// record or from EightChanges have to pass the range check.
MyCameraInfo Blank()
{
    MyCameraInfo info;
    InitCameraInfo(info);
    info.m_nFocusMode = 2;
    info.m_nShutter = 1;
    info.m_nNR = 1;
    info.m_nAperture = 1;
    info.m_nPresetSpeed = 1;
    return info;
}

TEST(WriteBack, ACameraThatFallsSilentEndsTheJobAndGetsNothingMore)
{
    PlayedCamera camera("127.0.67.21", kStation);
    ASSERT_TRUE(camera.Bound());
    // The RESET and three commands are answered, the fourth is not.
    camera.silentAfter = 4;
    VISCAEngine engine(Options());
    const MyCameraInfo current = Blank();
    const MyCameraInfo target = EightChanges(current);
    const std::vector<ApplyStep> steps = StepsToApply(ApplyOrder::WriteBack, target, current);
    // Asserted first because the later lists rest on it: 3 rows written and 7 not sent make up the
    // ten.
    ASSERT_EQ(steps.size(), 10u) << "eight settings and the two positions";

    const Push push = RunPush(engine, "127.0.67.21", target, current);
    EXPECT_EQ(push.outcome.end, WriteBackEnd::Silent);
    EXPECT_FALSE(push.outcome.AllWritten());
    EXPECT_EQ(Names(push.outcome.written), (std::vector<std::string>{"D-ZOOM", "R GAIN", "B GAIN"}));
    ASSERT_NE(push.outcome.silentAt, nullptr);
    EXPECT_EQ(WriteBackRowName(*push.outcome.silentAt), "SHUTTER");
    // The row at which the camera fell silent leads the list of those not sent, though it did go
    // out: without a reply it does not count as written.
    EXPECT_EQ(Names(push.outcome.notSent), (std::vector<std::string>{"SHUTTER", "BLC", "NR", "APERTURE", "PRESET SPEED",
                                                                     "ZOOM POSITION", "PAN TILT POSITION"}));
    EXPECT_EQ(push.outcome.last.outcome, VISCAOutcome::Timeout);
    const std::string summary = WriteBackSummary(push.outcome);
    EXPECT_NE(summary.find("stopped answering at SHUTTER"), std::string::npos) << summary;
    EXPECT_NE(summary.find("Written: D-ZOOM, R GAIN, B GAIN."), std::string::npos) << summary;
    EXPECT_NE(summary.find("Not written: SHUTTER, BLC, NR"), std::string::npos) << summary;
    // The record takes only what was written.
    EXPECT_EQ(push.outcome.info.m_nRedGain, target.m_nRedGain);
    // A value that timed out is not taken into the record, so a caller still sees the setting as
    // differing.
    EXPECT_EQ(push.outcome.info.m_nShutter, current.m_nShutter);

    // Five messages reached the camera: three commands, the shutter and the
    // shutter once more (a value may go twice); nothing more comes, not even
    // after the engine's probe interval.
    EXPECT_EQ(camera.Count(), 5u);
    // Five probe intervals, and more than two reply timeouts, so a late repeat or a probe would
    // have arrived by the second count.
    SleepMs(1500);
    EXPECT_EQ(camera.Count(), 5u);
}

TEST(WriteBack, CancelStopsAfterTheCommandInFlight)
{
    PlayedCamera camera("127.0.67.22", kStation);
    ASSERT_TRUE(camera.Bound());
    // Long enough for the loop below, which looks every 5 ms, to catch the second command before
    // its reply; short enough to stay clear of the 600 ms reply timeout.
    camera.latencyMs = 200;
    VISCAEngine engine(Options());
    const MyCameraInfo current = Blank();
    const MyCameraInfo target = EightChanges(current);

    std::promise<WriteBackOutcome> done;
    // The returned handle is what Cancel() is called on. No step callback is passed, as the
    // outcome alone is checked.
    std::shared_ptr<WriteBackJob> job =
        StartWriteBack(engine, "127.0.67.22", false, target, current, WriteBackOptions(), nullptr,
                       [&](const WriteBackOutcome& o) { done.set_value(o); });
    // Cancelled while the camera holds the second command.
    for (int i = 0; i < 200 && camera.Count() < 2; i++)
        SleepMs(5);
    ASSERT_EQ(camera.Count(), 2u);
    job->Cancel();
    const WriteBackOutcome o = done.get_future().get();
    EXPECT_EQ(o.end, WriteBackEnd::Cancelled);
    EXPECT_EQ(Names(o.written), (std::vector<std::string>{"D-ZOOM", "R GAIN"})) << "the one in flight finished";
    // Two rows written and eight not sent account for the ten steps; the second command counts as
    // written because its reply was still awaited after the cancel.
    EXPECT_EQ(o.notSent.size(), 8u);
    EXPECT_EQ(o.commandsSent, 2);
    // Longer than the camera's latency, so a third command sent after the cancel would show in the
    // count.
    SleepMs(500);
    EXPECT_EQ(camera.Count(), 2u);
    EXPECT_NE(WriteBackSummary(o).find("Cancelled."), std::string::npos);
}

TEST(WriteBack, ARefusedSettingIsReportedAndTheRestIsWritten)
{
    PlayedCamera camera("127.0.67.23", kStation);
    ASSERT_TRUE(camera.Bound());
    // Given without value bytes or terminator, so it matches by its beginning and a red gain of
    // whatever value is refused.
    camera.Refuse(Hex("81 01 04 43")); // the red gain
    VISCAEngine engine(Options());
    const MyCameraInfo current = Blank();
    const MyCameraInfo target = EightChanges(current);

    const Push push = RunPush(engine, "127.0.67.23", target, current, WriteBackOptions{false, 0, 0});
    EXPECT_EQ(push.outcome.end, WriteBackEnd::Completed);
    EXPECT_FALSE(push.outcome.AllWritten());
    EXPECT_EQ(Names(push.outcome.refused), (std::vector<std::string>{"R GAIN"}));
    // Ten steps less the refused one. A refusal neither ends the job, as silence does, nor drops
    // the settings behind it.
    EXPECT_EQ(push.outcome.written.size(), 9u);
    EXPECT_EQ(push.outcome.info.m_nRedGain, current.m_nRedGain) << "the record keeps what the camera holds";
    EXPECT_EQ(push.outcome.info.m_nBlueGain, target.m_nBlueGain);
    // rfind with position 0 compares at the start of the text alone, so a result of 0 means the
    // summary begins with this sentence.
    EXPECT_EQ(WriteBackSummary(push.outcome).rfind("The camera did not accept: R GAIN.", 0), 0u);
    // Ten messages for ten steps: the refused command went once, unlike a command without a reply,
    // which goes twice.
    EXPECT_EQ(camera.Count(), 10u);
}

TEST(WriteBack, AStepOfTwoCommandsIsReportedByWhatTheCameraTook)
{
    // Exposure compensation goes as ON, then its level: a camera that takes
    // the first and refuses the second has changed, but not to the value.
    PlayedCamera camera("127.0.67.25", kStation);
    ASSERT_TRUE(camera.Bound());
    camera.Refuse(Hex("81 01 04 4E")); // the level
    VISCAEngine engine(Options());
    MyCameraInfo current = Blank();
    // Starting from off is what makes this step two commands, ON and then the level; the camera
    // takes the first and refuses the second.
    current.m_nExpComp = -1; // off
    MyCameraInfo target = current;
    target.m_nExpComp = 9;
    target.m_nNR = 3;

    const Push push = RunPush(engine, "127.0.67.25", target, current, WriteBackOptions{false, 0, 0});
    EXPECT_EQ(Names(push.commands)[0], "COM_EXP_COMP_ON");
    EXPECT_EQ(Names(push.commands)[1], "COM_EXP_COMP_DIRECT");
    EXPECT_TRUE(push.commands[0].result.Succeeded());
    // A step with one accepted command belongs in partly and not in refused, so a caller can tell
    // a camera left half changed from one left as it was.
    EXPECT_TRUE(push.outcome.refused.empty());
    EXPECT_EQ(Names(push.outcome.partly), (std::vector<std::string>{"EXP. COMP."}));
    EXPECT_FALSE(push.outcome.AllWritten());
    const std::string summary = WriteBackSummary(push.outcome);
    // The row name already ends in a full stop, so none is added: "EXP. COMP." is followed
    // directly by the line break, where "R GAIN" gets its own. The line break in the expected text
    // is what checks this.
    EXPECT_EQ(summary.rfind("The camera took only part of: EXP. COMP.\n", 0), 0u) << summary << " (one full stop)";
    EXPECT_EQ(summary.find("did not accept"), std::string::npos) << summary;
}

// The values that went out as malformed VISCA, each with its member's text.
struct OutOfRange {
    const char* member;
    int value;
    const char* error;
    const char* command; // the first bytes of the command it would have made
};
// Shared by the engine test and the tool test, which both look for the error text word for word,
// value included.
const OutOfRange kOutOfRange[] = {
    {"m_nGainLimit", 255, "m_nGainLimit 255 is out of range", "81 01 04 2C"},
    {"m_nNR", -1, "m_nNR -1 is out of range", "81 01 04 53"},
    {"m_nZoomPos", -1, "m_nZoomPos -1 is out of range", "81 01 04 47"},
};

// Whether CAMERA got a message starting with PREFIX, from its FIRST on.
bool Got(PlayedCamera& camera, const char* prefix, size_t first)
{
    const Bytes p = Hex(prefix);
    const std::vector<PlayedCamera::Arrival> arrivals = camera.Arrivals();
    // Arrivals before FIRST are passed over; with FIRST at or past the end the answer is false.
    for (size_t i = first; i < arrivals.size(); i++) {
        const Bytes& m = arrivals[i].message;
        // The size check has to come first: std::equal takes its length from the prefix and would
        // read past the end of a shorter message.
        if (m.size() >= p.size() && std::equal(p.begin(), p.end(), m.begin()))
            return true;
    }
    return false;
}

TEST(WriteBack, AValueOutOfItsRangeIsNeverSentAndIsNamed)
{
    PlayedCamera camera("127.0.67.26", kStation);
    ASSERT_TRUE(camera.Bound());
    VISCAEngine engine(Options());
    const MyCameraInfo current = Blank();
    for (const OutOfRange& c : kOutOfRange) {
        MyCameraInfo target = EightChanges(current);
        FindCameraField(c.member)->Set(target.Settings(), c.value);
        // One camera serves all the cases, so the search has to start at this case's own messages.
        // The gain limit case sends a proper NR and zoom, whose commands begin with the very bytes
        // the later two cases look for.
        const size_t first = camera.Count();
        const Push push = RunPush(engine, "127.0.67.26", target, current, WriteBackOptions{false, 0, 0});
        // Compares the whole list, so a second complaint, or one about another member, fails as
        // well.
        EXPECT_EQ(push.outcome.outOfRange, std::vector<std::string>{c.error}) << c.member;
        EXPECT_FALSE(push.outcome.AllWritten()) << c.member;
        EXPECT_FALSE(Got(camera, c.command, first)) << c.member;
        EXPECT_NE(WriteBackSummary(push.outcome).find(std::string("Not sent: ") + c.error + "."), std::string::npos)
            << WriteBackSummary(push.outcome);
        // The rest went.
        EXPECT_GE(push.outcome.written.size(), 8u) << c.member;
    }
}

TEST(WriteBack, APositionReplyOfTheWrongLengthLeavesTheRecordAsItWas)
{
    // Zoom and focus answered with five bytes instead of seven.
    PlayedCamera camera("127.0.67.27", kStation, [](const Bytes& m, std::vector<Bytes>& replies, bool&) {
        if (m == Hex("81 09 04 47 FF") || m == Hex("81 09 04 48 FF")) {
            // A proper VISCA completion but for its length: two data bytes where a position has
            // four. It reaches the parser as the answer to the inquiry, so the length is what has
            // to stop it.
            replies.push_back(Hex("90 50 00 01 FF"));
            return true;
        }
        // Returning false leaves other messages to the played camera's usual answers.
        return false;
    });
    ASSERT_TRUE(camera.Bound());
    VISCAEngine engine(Options());
    MyCameraInfo info = Blank();
    // Four different bytes in each position, so a reply taken over in part would show as well as
    // one taken whole.
    info.m_nZoomPos = 0x01020304;
    info.m_nFocusPos = 0x05060708;
    std::promise<SettingsReadOutcome> read;
    StartReadSettings(engine, "127.0.67.27", false, info, [&](const SettingsReadOutcome& o) { read.set_value(o); });
    const SettingsReadOutcome o = read.get_future().get();
    EXPECT_EQ(o.info.m_nZoomPos, 0x01020304);
    EXPECT_EQ(o.info.m_nFocusPos, 0x05060708);
}

TEST(WriteBack, ProgressMarksFollowTheStepsAsTheirRepliesArrive)
{
    PlayedCamera camera("127.0.67.24", kStation);
    ASSERT_TRUE(camera.Bound());
    VISCAEngine engine(Options());
    const MyCameraInfo current = Blank();
    struct Case {
        const char* name;
        std::function<void(MyCameraInfo&)> change;
        // Holds one number per step that goes out. The last two are always 95 for the zoom
        // position and 100 for pan and tilt, since those are sent even when nothing differs.
        std::vector<int> progress; // per step, in order
    } cases[] = {
        {"nothing but the positions", [](MyCameraInfo&) {}, {95, 100}},
        {"the gain limit shows 23", [](MyCameraInfo& t) { t.m_nGainLimit = 9; }, {23, 95, 100}},
        {"without the gain limit, from 16 on past 23",
         [](MyCameraInfo& t) {
             // Two changes give two marks ahead of the positions, 16 and then 30. The 23 that
             // belongs to the gain limit does not appear, as no such step is sent.
             t.m_nExposureMode = 3;
             t.m_nShutter = 4;
         },
         {16, 30, 95, 100}},
        {"marks passed without a step are taken at the next",
         [](MyCameraInfo& t) {
             // Three changes, hence 2, 90 and 92 before the positions; the marks between 2 and 90
             // belong to steps that are not sent here.
             t.m_nFocusMode = 3;
             t.m_nFocusPos = 0x01020304;
             t.m_bFreezeInPreset = true;
         },
         {2, 90, 92, 95, 100}},
    };
    for (const Case& c : cases) {
        MyCameraInfo target = current;
        c.change(target);
        const Push push = RunPush(engine, "127.0.67.24", target, current, WriteBackOptions{false, 0, 0});
        std::vector<int> progress;
        // A negative progress means the command carries no mark, so it is left out of the list.
        for (const WriteBackCommand& command : push.commands)
            if (command.progress >= 0)
                progress.push_back(command.progress);
        EXPECT_EQ(progress, c.progress) << c.name;
    }
}

// ---------------------------------------------------------------------------
// tavlin-visca settings-push

struct ToolRun {
    // Stays -1 when the tool did not exit by itself, for instance when a signal ended it, so a
    // crash cannot pass for exit code 0 or 1.
    int status = -1;
    std::string out, err;
};

// Runs the tool through the shell and waits for it. ARGS is split by the shell, so paths in it
// must not contain spaces or special characters.
ToolRun Tool(const std::string& args)
{
    // A writable array, because mkstemp puts the final name in place of the X's. popen captures
    // standard output alone, so the shell sends standard error to this file by name, and the
    // descriptor itself is not needed.
    char errPath[] = "/tmp/tavlin-push-errXXXXXX";
    const int fd = mkstemp(errPath);
    close(fd);
    const std::string cmd = std::string(TAVLIN_VISCA_CLI) + " " + args + " 2>" + errPath;
    ToolRun r;
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 512> buf;
    // fgets hands over at most 511 characters at a time; appending the pieces puts longer lines
    // together again.
    while (fgets(buf.data(), buf.size(), p))
        r.out += buf.data();
    // pclose waits for the tool to end, so the error file is complete when it is read below.
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::ifstream in(errPath);
    std::stringstream ss;
    ss << in.rdbuf();
    r.err = ss.str();
    unlink(errPath);
    return r;
}

std::vector<std::string> StepLines(const std::string& out)
{
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("step=", 0) == 0)
            lines.push_back(line);
    return lines;
}

// The process id keeps test programs running side by side apart. Within one process the same name
// gives the same path, so a file is overwritten if the name is used again.
std::string TempPath(const char* name)
{
    return std::string("/tmp/tavlin-push-") + std::to_string(getpid()) + "-" + name + ".txt";
}

TEST(SettingsPush, WritesAFileBackCommandByCommandAndTheCameraReadsBackEqual)
{
    SimProcess sim({"--ip", "127.0.67.31,speed=40", "--ip", "127.0.67.32,speed=40"}, 2);
    ASSERT_TRUE(sim.Ready());
    {
        // The engine lives in this block alone and is gone before the tool starts to talk to the
        // same camera.
        VISCAEngine engine(Options());
        SetUpCamera(engine, "127.0.67.31");
    }
    const std::string bind = std::string("--bind ") + kTool + " ";
    const std::string fileA = TempPath("a"), fileB = TempPath("b");
    ASSERT_EQ(Tool("settings-pull " + bind + "127.0.67.31 " + fileA).status, 0);

    const ToolRun push = Tool("settings-push " + bind + "--pause 0 127.0.67.32 " + fileA);
    EXPECT_EQ(push.status, 0) << push.err;
    const std::vector<std::string> steps = StepLines(push.out);
    ASSERT_EQ(steps.size(), 29u) << push.out;
    EXPECT_NE(steps.front().find("step=1/29 setting=m_nFocusMode name=COM_FOCUS_MANUAL"), std::string::npos)
        << steps.front();
    EXPECT_NE(steps.back().find("name=COM_PAN_TILT_DRIVE_ABSOLUTE_POSITION"), std::string::npos);
    // The pan-tilt step is done at the acknowledgement, not at the end of the move, which is why a
    // wait follows before the settings are read back.
    EXPECT_NE(steps.back().find("class=acknowledge"), std::string::npos) << steps.back();
    EXPECT_NE(steps.back().find("progress=100"), std::string::npos) << steps.back();
    // One string across several lines, so the order of the result keys is checked along with their
    // values.
    EXPECT_NE(push.out.find("end=completed\nwritten=29\nrefused=0\npartly=0\nnot_sent=0\n"), std::string::npos)
        << push.out;

    SleepMs(300); // the moves end
    ASSERT_EQ(Tool("settings-pull " + bind + "127.0.67.32 " + fileB).status, 0);
    const ToolRun diff = Tool("settings-diff " + fileA + " " + fileB);
    EXPECT_EQ(diff.status, 0) << diff.out;

    // Again: the camera holds it all, only the two positions go.
    const ToolRun again = Tool("settings-push " + bind + "--pause 0 127.0.67.32 " + fileA);
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(StepLines(again.out).size(), 2u) << again.out;
    unlink(fileA.c_str());
    unlink(fileB.c_str());
}

TEST(SettingsPush, FailsWithoutSendingForAFileThatIsNotASettingsFile)
{
    PlayedCamera camera("127.0.67.33", kTool);
    ASSERT_TRUE(camera.Bound());
    const std::string path = TempPath("bad");
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // tool opens it. One line with a word in place of a number is enough to make the whole file
    // fail.
    std::ofstream(path) << "PAN_POS            0\nTILT_POS           zero\n";
    const ToolRun run = Tool(std::string("settings-push --bind ") + kTool + " 127.0.67.33 " + path);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("nothing was sent"), std::string::npos) << run.err;
    // Not even an inquiry arrived, so the file is read and rejected before the camera is
    // contacted.
    EXPECT_EQ(camera.Count(), 0u);
    unlink(path.c_str());
}

TEST(SettingsPush, AValueOutOfItsRangeIsRefusedByItsMemberAndNothingIsSent)
{
    PlayedCamera camera("127.0.67.36", kTool);
    ASSERT_TRUE(camera.Bound());
    // What the camera holds, with one value out of its range.
    const std::string held = TempPath("held");
    ASSERT_EQ(Tool(std::string("settings-pull --bind ") + kTool + " 127.0.67.36 " + held).status, 0);
    for (const OutOfRange& c : kOutOfRange) {
        MyCameraInfo values;
        std::string error;
        ASSERT_TRUE(ReadSettingsFile(held, values.Settings(), error)) << error;
        FindCameraField(c.member)->Set(values.Settings(), c.value);
        const std::string path = TempPath("range");
        // Writing the file succeeds with the bad value in it: the range is checked when the file
        // is pushed.
        ASSERT_TRUE(WriteSettingsFile(path, values.Settings(), error)) << error;
        // The tool is stricter than the job underneath: the job leaves out the bad value and
        // writes the rest, while the tool turns down the whole file.
        const ToolRun run = Tool(std::string("settings-push --bind ") + kTool + " --pause 0 127.0.67.36 " + path);
        EXPECT_EQ(run.status, 1) << c.member;
        EXPECT_NE(run.err.find(std::string(c.error) + "; nothing was sent"), std::string::npos) << run.err;
        // Only the identification and the read: inquiries, no command.
        for (const PlayedCamera::Arrival& a : camera.Arrivals())
            EXPECT_NE(a.message[1], 0x01) << c.member << ": " << ToHex(a.message);
        unlink(path.c_str());
    }
    unlink(held.c_str());
}

TEST(SettingsPush, ACameraThatFallsSilentFailsWithWhatWasWritten)
{
    SimProcess sim({"--ip", "127.0.67.34,speed=40", "--ip", "127.0.67.35,speed=40"}, 2);
    ASSERT_TRUE(sim.Ready());
    {
        VISCAEngine engine(Options());
        SetUpCamera(engine, "127.0.67.34");
    }
    const std::string bind = std::string("--bind ") + kTool + " ";
    const std::string file = TempPath("silent");
    ASSERT_EQ(Tool("settings-pull " + bind + "127.0.67.34 " + file).status, 0);
    sim.Stop(); // both cameras go
    // The limit is the sum of what is to be answered: 1 + 1 + 7 + 5 = 14. An inquiry added to the
    // identification or the read would use up one of the five commands and shift the numbers
    // below.
    SimProcess silent({"--ip", "127.0.67.35,speed=40,silent-after=14"}, 1);
    ASSERT_TRUE(silent.Ready());
    // The RESET, the version, the read's seven inquiries and five commands are answered.
    const ToolRun run = Tool("settings-push " + bind + "--pause 0 127.0.67.35 " + file);
    EXPECT_EQ(run.status, 1);
    // Five accepted commands and the one that got no answer: the tool prints a step line for a
    // command that times out too.
    EXPECT_EQ(StepLines(run.out).size(), 6u) << run.out;
    EXPECT_NE(run.out.find("end=silent\nwritten=5\n"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("The camera stopped answering at"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Not written:"), std::string::npos) << run.err;
    unlink(file.c_str());
}

} // namespace
