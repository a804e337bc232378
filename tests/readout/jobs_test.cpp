// Identification and block reads as engine jobs, against simulated cameras.
#include "CameraJobs.h"
#include "EngineHarness.h"
#include "SimHarness.h"

#include <gtest/gtest.h>

#include <future>

namespace {

using visca_test::Exchange;

constexpr const char* kLocal = "127.0.72.1";

// The reply timeout decides how long a silent camera is waited for: a larger one slows the tests
// with dead cameras, a smaller one could make a slow but living camera miss its reply.
VISCAEngine::Options FastOptions()
{
    VISCAEngine::Options o;
    o.bindAddress = kLocal;
    o.replyTimeoutMs = 600; // room for the sanitizer builds
    o.probeIntervalMs = 300;
    o.logTraffic = false;
    return o;
}

// Turns the asynchronous job into a blocking call: the callback fulfils the promise, and get()
// waits for it without a time limit. The callback refers to a local of this function, so it has to
// run once and before the return; a job that never reported would hang the test.
IdentifyOutcome Identify(VISCAEngine& engine, const std::string& address)
{
    std::promise<IdentifyOutcome> done;
    MyCameraInfo info;
    InitCameraInfo(info);
    StartIdentify(engine, address, false, info, [&](const IdentifyOutcome& o) { done.set_value(o); });
    return done.get_future().get();
}

// Waits in the same way as Identify. The record handed over is a freshly initialised one, so a
// test that needs its own starting values has to call StartReadBlock itself.
ReadOutcome Read(VISCAEngine& engine, const std::string& address, CameraBlock block)
{
    std::promise<ReadOutcome> done;
    MyCameraInfo info;
    InitCameraInfo(info);
    StartReadBlock(engine, address, false, block, info, [&](const ReadOutcome& o) { done.set_value(o); });
    return done.get_future().get();
}

TEST(CameraJobs, IdentifiesTheModelWhileADeadCameraIsTriedInParallel)
{
    camsim_test::SimProcess sim({"--ip", "127.0.72.11,model=0801,rom=0456"}, 1);
    ASSERT_TRUE(sim.Ready());
    VISCAEngine engine(FastOptions());

    // The dead camera's identification runs while the live one is identified.
    std::promise<IdentifyOutcome> dead;
    MyCameraInfo blank;
    InitCameraInfo(blank);
    // The callback refers to dead, which is destroyed before the engine. The checks between here
    // and the wait on its future are EXPECTs; an ASSERT there could leave the test while the job
    // can still call back.
    StartIdentify(engine, "127.0.72.99:5961", false, blank, [&](const IdentifyOutcome& o) { dead.set_value(o); });

    const IdentifyOutcome live = Identify(engine, "127.0.72.11:5961");
    EXPECT_TRUE(live.answered);
    EXPECT_TRUE(live.identified);
    EXPECT_EQ(live.attempts, 1);
    EXPECT_EQ(live.info.m_strModel, "ZX-64");
    EXPECT_EQ(live.info.m_strLensModel, "QLB-04");
    EXPECT_EQ(live.info.m_strROMVersion, "0456");
    EXPECT_FALSE(live.info.m_bExtColor);

    // Tried until the engine finds the camera silent (three exchanges).
    const IdentifyOutcome gone = dead.get_future().get();
    EXPECT_FALSE(gone.answered);
    EXPECT_EQ(gone.attempts, 4) << "three silent ones, and the one refused as offline";
    EXPECT_EQ(engine.State("127.0.72.99:5961", false), VISCALinkState::Offline);
}

TEST(CameraJobs, AnIdentificationStoppedAtUnloadSendsNothingMore)
{
    // A camera played by the test refuses the version inquiry twice; then it
    // is unloaded while the job pauses before its next attempt.
    visca_test::PeerCamera camera("127.0.72.20", kLocal);
    ASSERT_TRUE(camera.Bound());
    VISCAEngine::Options o = FastOptions();
    o.replyTimeoutMs = 100;
    o.probeIntervalMs = 100;
    VISCAEngine engine(o);
    auto stop = std::make_shared<std::atomic<bool>>(false);
    std::promise<IdentifyOutcome> done;
    MyCameraInfo info;
    InitCameraInfo(info);
    StartIdentify(
        engine, "127.0.72.20", false, info, [&](const IdentifyOutcome& r) { done.set_value(r); }, 0, stop);
    for (int i = 0; i < 2; i++) {
        auto request = camera.NextRequest();
        ASSERT_TRUE(request);
        // A VISCA over IP reply: two bytes of type, two of payload length (00 04, for the four
        // bytes 90 60 02 FF), four of sequence number, then the payload, a syntax error from
        // camera 1.
        camsim_test::Bytes error = camsim_test::Hex("01 11 00 04 00 00 00 00 90 60 02 FF");
        // A reply carries the sequence number of its request, bytes 4 to 7 of the message. The
        // zeros in the template are only room for it, and without the copy the refusal would not
        // belong to the inquiry it answers.
        std::copy(request->raw.begin() + 4, request->raw.begin() + 8, error.begin() + 4);
        camera.Send(error);
    }
    // The flag goes up before the camera is forgotten. In the other order the job could end its
    // pause between the two calls and start another attempt at a camera that was just unloaded.
    stop->store(true);
    engine.Forget("127.0.72.20", false);
    const IdentifyOutcome outcome = done.get_future().get();
    EXPECT_FALSE(outcome.answered);
    // What was on its way when it was unloaded, then nothing: no attempt,
    // and no probe of a camera nobody has loaded.
    for (int i = 0; i < 10 && camera.Socket().Receive(300); i++) {
    }
    // The loop above takes what had already been sent, up to ten messages, and ends at the first
    // 300 ms of quiet. This wait then spans ten probe intervals of 100 ms, so a probe that was
    // still being repeated would show up.
    EXPECT_FALSE(camera.Socket().Receive(1000));
}

TEST(CameraJobs, InvalidAddressEndsTheIdentificationAtOnce)
{
    VISCAEngine engine(FastOptions());
    const IdentifyOutcome o = Identify(engine, "not a host");
    EXPECT_FALSE(o.answered);
    // The refused attempt is counted too, so the result is 1 and not 0, and it is not repeated as
    // it would be for a silent camera.
    EXPECT_EQ(o.attempts, 1);
}

TEST(CameraJobs, BlockReadsDecodeTheCamerasSettings)
{
    camsim_test::SimProcess sim({"--ip", "127.0.72.12"}, 1);
    ASSERT_TRUE(sim.Ready());
    VISCAEngine engine(FastOptions());
    const std::string camera = "127.0.72.12";
    // Red gain 0x5A, colour gain of red (index 2) 0x21, audio mic volume 40.
    ASSERT_TRUE(Exchange(engine, camera, COM_WB_R_GAIN_DIRECT, {0x05, 0x0A}).Succeeded());
    ASSERT_TRUE(Exchange(engine, camera, COM_AUDIO_MIC_VOL, {40}).Succeeded());

    const ReadOutcome basic = Read(engine, camera, CameraBlock::Basic);
    ASSERT_TRUE(basic.ok);
    // The gain was sent as two nibbles, 0x05 and 0x0A, and is read back joined: 5 * 16 + 10 =
    // 0x5A.
    EXPECT_EQ(basic.info.m_nRedGain, 0x5A);

    const ReadOutcome advanced = Read(engine, camera, CameraBlock::Advanced);
    ASSERT_TRUE(advanced.ok);
    EXPECT_EQ(advanced.info.m_nAudioMicVol, 40);

    // Only the block's members reach the record: the panel's own choices stay.
    MyCameraInfo record;
    InitCameraInfo(record);
    record.m_nPTSpeed = 17;
    record.m_nAudioMicVol = 3;
    ApplyBlock(CameraBlock::Basic, basic.info, record);
    EXPECT_EQ(record.m_nRedGain, 0x5A);
    EXPECT_EQ(record.m_nPTSpeed, 17);
    EXPECT_EQ(record.m_nAudioMicVol, 3) << "not a member of the basic block";
    // The same record takes both blocks in turn, so the microphone volume that survived the basic
    // block as 3 becomes 40 only now.
    ApplyBlock(CameraBlock::Advanced, advanced.info, record);
    EXPECT_EQ(record.m_nAudioMicVol, 40);

    const ReadOutcome color = Read(engine, camera, CameraBlock::Color);
    ASSERT_TRUE(color.ok);
    EXPECT_EQ(color.last.reply.size(), 16u) << "the hue block is read last";
}

TEST(CameraJobs, ABlockThatDoesNotArriveLeavesTheRecordAsItWas)
{
    VISCAEngine engine(FastOptions());
    std::promise<ReadOutcome> done;
    MyCameraInfo info;
    InitCameraInfo(info);
    info.m_nRedGain = 77;
    // No simulator is started for this address, so the read ends by timeout. The job is started
    // directly because the Read helper would begin with a blank record and lose the 77 that has to
    // come back.
    StartReadBlock(engine, "127.0.72.98", false, CameraBlock::Color, info,
                   [&](const ReadOutcome& o) { done.set_value(o); });
    const ReadOutcome o = done.get_future().get();
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.last.outcome, VISCAOutcome::Timeout);
    EXPECT_EQ(o.info.m_nRedGain, 77);
}

SettingsReadOutcome ReadSettings(VISCAEngine& engine, const std::string& address)
{
    std::promise<SettingsReadOutcome> done;
    MyCameraInfo info;
    InitCameraInfo(info);
    StartReadSettings(engine, address, false, info, [&](const SettingsReadOutcome& o) { done.set_value(o); });
    return done.get_future().get();
}

TEST(CameraJobs, SettingsReadTakesTheWholeSet)
{
    camsim_test::SimProcess sim({"--ip", "127.0.72.13,speed=40"}, 1);
    ASSERT_TRUE(sim.Ready());
    VISCAEngine engine(FastOptions());
    const std::string camera = "127.0.72.13";
    // Pan 0x0123, tilt 0x0045; blue gain 0x33; hue of green (index 4) 9; preset speed 5.
    ASSERT_TRUE(Exchange(engine, camera, COM_PAN_TILT_DRIVE_ABSOLUTE_POSITION,
                         {0, 0, 0, 0, 0, 0, 0, 0, 0x18, 0x14, 0, 1, 2, 3, 0, 0, 4, 5})
                    .Succeeded());
    ASSERT_TRUE(Exchange(engine, camera, COM_WB_B_GAIN_DIRECT, {0x03, 0x03}).Succeeded());
    ASSERT_TRUE(Exchange(engine, camera, COM_PRESET_SPEED, {5}).Succeeded());
    // Without the pause the read could catch the camera on its way and return positions short of
    // the target.
    camsim_test::SleepMs(300); // the move ends

    const SettingsReadOutcome o = ReadSettings(engine, camera);
    ASSERT_TRUE(o.ok) << o.failed;
    // Positions keep one nibble in each byte: the sent 0, 1, 2, 3 become 0x00010203 and not
    // 0x0123, and the tilt's 0, 0, 4, 5 become 0x00000405.
    EXPECT_EQ(o.info.m_nPanPos, 0x00010203);
    EXPECT_EQ(o.info.m_nTiltPos, 0x00000405);
    EXPECT_EQ(o.info.m_nBlueGain, 0x33);
    EXPECT_EQ(o.info.m_nPresetSpeed, 5);
    EXPECT_EQ(o.info.m_nFocusMode, 2) << "from the preset block";
}

TEST(CameraJobs, SettingsReadOfACameraThatFallsSilentSaysWhere)
{
    // Answers its first three messages (the RESET and two positions), then nothing.
    camsim_test::SimProcess sim({"--ip", "127.0.72.14,silent-after=3"}, 1);
    ASSERT_TRUE(sim.Ready());
    VISCAEngine engine(FastOptions());
    const SettingsReadOutcome o = ReadSettings(engine, "127.0.72.14");
    EXPECT_FALSE(o.ok);
    // The preset block is the fourth message and so the first one left unanswered. A step added or
    // moved ahead of it changes the name expected here.
    EXPECT_EQ(o.failed, "preset block");
}

} // namespace
