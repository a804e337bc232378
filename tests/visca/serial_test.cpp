// Exchanges over a serial line through the engine, with real pseudo-terminals:
// one whose far end the test plays byte by byte, and the simulator's daisy
// chain. No UDP socket is opened.
#include "EngineHarness.h"

#include <gtest/gtest.h>
#include <wx/init.h>

using namespace camsim_test;
using namespace visca_test;

namespace {

// The timeout is the one setting callers vary. The fixture passes 300 ms so that cases with a
// silent line end soon, while the daisy chain test keeps the default of 1000 ms for a separate
// simulator process.
VISCAEngine::Options SerialOnly(int replyTimeoutMs = 1000)
{
    VISCAEngine::Options o;
    o.listen = false;
    o.serialReplyTimeoutMs = replyTimeoutMs;
    // Each exchange on its own: a request that timed out is not sent again
    // (Engine tests show the resend).
    o.resendOnTimeout = false;
    return o;
}

// The test plays the camera at the far end of the line, and the engine under test holds the near
// end. A failed assertion in SetUp keeps the test body from running, so the tests can rely on an
// open line and a filled camera_.
class SerialExchange : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(line_.Path().empty());
        std::string error;
        ASSERT_TRUE(engine_.OpenSerialLine(line_.Path(), 9600, &error)) << error;
        camera_ = line_.Path() + ":81";
        // Empties the far end first, since later checks compare everything read from it with an
        // exact message.
        line_.Drain(50);
    }
    VISCAResult Send(const std::string& address, VISCA_COMMAND_TYPE type, std::vector<unsigned char> args = {})
    {
        return Exchange(engine_, address, type, std::move(args), true);
    }
    // Answers the next message with REPLIES and returns the exchange's result.
    VISCAResult Answered(VISCA_COMMAND_TYPE type, std::vector<Bytes> replies, Bytes* written = nullptr)
    {
        // The far end must be listening before Send, which blocks until the exchange is over.
        // Calling get() afterwards waits for the far side to finish and yields the bytes the
        // engine wrote.
        auto far = line_.AnswerNext(std::move(replies));
        VISCAResult r = Send(camera_, type);
        Bytes w = far.get();
        if (written)
            *written = w;
        return r;
    }

    wxInitializer wx_;
    LogCapture log_;
    PtyLine line_;
    // Declared after the log and the line, so it is destroyed before them and cannot outlive what
    // it writes to.
    VISCAEngine engine_{SerialOnly(300)};
    std::string camera_;
};

TEST_F(SerialExchange, AddressByteComesFromTheTextAfterTheColon)
{
    // The suffix is read as hexadecimal and becomes the first byte as it stands: ":81" gives 0x81,
    // ":1" gives 0x01, and a bare colon gives 0x00 instead of an error.
    struct Case {
        const char* suffix;
        const char* written;
    } cases[] = {{":81", "81 01 04 07 00 FF"},
                 {":82", "82 01 04 07 00 FF"},
                 {":1", "01 01 04 07 00 FF"},
                 {":", "00 01 04 07 00 FF"}};
    for (const Case& c : cases) {
        // Nobody answers: nothing conclusive came, which gives 0.
        VISCAResult r = Send(line_.Path() + c.suffix, COM_ZOOM_STOP);
        EXPECT_EQ(r.code, 0) << c.suffix;
        EXPECT_EQ(r.outcome, VISCAOutcome::Timeout) << c.suffix;
        EXPECT_EQ(ToHex(line_.Drain()), c.written) << c.suffix;
        EXPECT_EQ(LogCapture::Texts(log_.Take()), std::vector<std::string>{Logged("TX: ", c.written)}) << c.suffix;
    }
}

TEST_F(SerialExchange, AddressWithoutColonOrLineSendsNothing)
{
    // Both failures give -1, so the outcome tells them apart: text without a colon is a bad
    // address, while a well-formed address on a line that was not opened has no transport.
    VISCAResult r = Send(line_.Path(), COM_ZOOM_STOP);
    EXPECT_EQ(r.code, -1);
    EXPECT_EQ(r.outcome, VISCAOutcome::BadAddress);
    r = Send("/dev/no-such-line:81", COM_ZOOM_STOP);
    EXPECT_EQ(r.code, -1);
    EXPECT_EQ(r.outcome, VISCAOutcome::NoTransport);
    EXPECT_TRUE(line_.Drain(100).empty());
    EXPECT_TRUE(log_.Take().empty());
    std::string error;
    EXPECT_FALSE(engine_.OpenSerialLine("/dev/no-such-line", 9600, &error));
    EXPECT_NE(error.find("/dev/no-such-line"), std::string::npos);
}

TEST_F(SerialExchange, AcknowledgeEndsACommandAndTheCompletionIsLoggedApart)
{
    Bytes written;
    // Acknowledge and completion arrive in one write, so the engine has to split them at the FF
    // terminator. The result carries the first message alone.
    VISCAResult r = Answered(COM_ZOOM_STOP, {Hex("90 41 FF 90 51 FF")}, &written);
    EXPECT_EQ(ToHex(written), "81 01 04 07 00 FF");
    EXPECT_EQ(r.code, 0);
    // A timeout also gives code 0, so the code by itself does not prove that the camera answered.
    EXPECT_EQ(r.outcome, VISCAOutcome::Replied);
    EXPECT_EQ(r.replyClass, REPLY_ACK);
    EXPECT_EQ(HexOf(r.reply), "90 41 ff");
    EXPECT_TRUE(r.Succeeded());
    EXPECT_EQ(TakeLogLines(log_, 3),
              (std::vector<std::string>{"TX: 81 01 04 07 00 ff ", "RX: 90 41 ff ", "RX: 90 51 ff "}));
}

TEST_F(SerialExchange, InquiryWaitsPastTheAcknowledgeForItsData)
{
    VISCAResult r = Answered(INQ_D_ZOOM_MODE, {Hex("90 41 FF"), Hex("90 50 02 FF")});
    // The code is the reply's length. The data message 90 50 02 FF has four bytes; stopping at the
    // acknowledge 90 41 FF would have given 3.
    EXPECT_EQ(r.code, 4);
    EXPECT_EQ(r.outcome, VISCAOutcome::Replied);
    EXPECT_EQ(HexOf(r.reply), "90 50 02 ff");
    EXPECT_EQ(TakeLogLines(log_, 3).back(), "RX: 90 50 02 ff ");
}

TEST_F(SerialExchange, ErrorReplyFailsWithItsBytes)
{
    VISCAResult r = Answered(COM_ZOOM_STOP, {Hex("90 60 02 FF")});
    EXPECT_EQ(r.code, -1);
    EXPECT_EQ(r.outcome, VISCAOutcome::ErrorReply);
    EXPECT_EQ(r.replyClass, REPLY_ERROR);
    EXPECT_EQ(HexOf(r.reply), "90 60 02 ff");
}

TEST_F(SerialExchange, LateCompletionOfAnEarlierCommandIsNotTheNextCommandsAnswer)
{
    // A drive is acknowledged; its completion comes only once the next
    // command has gone out, and that command is refused.
    EXPECT_EQ(Answered(COM_ZOOM_TELE, {Hex("90 41 FF")}).outcome, VISCAOutcome::Replied);
    // The completion 90 51 FF belongs to the zoom drive before. Taken as the answer to the focus
    // command, it would turn the refusal 90 61 41 FF into a success.
    VISCAResult r = Answered(COM_FOCUS_FAR, {Hex("90 51 FF"), Hex("90 61 41 FF")});
    EXPECT_EQ(r.code, -1);
    EXPECT_EQ(r.outcome, VISCAOutcome::ErrorReply);
    EXPECT_EQ(HexOf(r.reply), "90 61 41 ff");
    // Completion first, then the acknowledge: the acknowledge answers.
    r = Answered(COM_ZOOM_STOP, {Hex("90 51 FF"), Hex("90 41 FF")});
    EXPECT_EQ(r.outcome, VISCAOutcome::Replied);
    EXPECT_EQ(HexOf(r.reply), "90 41 ff");
}

TEST_F(SerialExchange, RepliesFromAnotherCameraAreNotTaken)
{
    // Camera 2's acknowledge, then camera 1's data.
    VISCAResult r = Answered(INQ_D_ZOOM_MODE, {Hex("A0 50 03 FF"), Hex("90 50 02 FF")});
    // Both replies are four bytes long, so this check cannot tell them apart; the comparison of
    // bytes below does. Camera 1 replies with 90 and camera 2 with A0.
    EXPECT_EQ(r.code, 4);
    EXPECT_EQ(HexOf(r.reply), "90 50 02 ff");
    std::vector<std::string> lines = TakeLogLines(log_, 3);
    // A reply from the other camera is still logged, between the TX line and the accepted answer.
    EXPECT_EQ(lines[1], "RX: a0 50 03 ff ");
}

TEST_F(SerialExchange, GarbageOnTheLineIsLoggedAndNeverOverrunsTheBuffer)
{
    // Three buffers without a terminator, then the reply.
    Bytes garbage(3 * VISCA_BUFFER_SIZE, 0x5A);
    // The garbage holds no FF, so it fills the buffer three times, and each fill is dropped with
    // one log line. Being an exact multiple of the buffer size, it leaves no stray bytes in front
    // of the real reply.
    VISCAResult r = Answered(INQ_D_ZOOM_MODE, {garbage, Hex("90 50 03 FF")});
    EXPECT_EQ(r.code, 4);
    EXPECT_EQ(HexOf(r.reply), "90 50 03 ff");
    std::vector<std::string> lines = LogCapture::Texts(log_.Take());
    int dropped = 0;
    for (const std::string& l : lines)
        dropped += l.find("dropped") != std::string::npos;
    EXPECT_EQ(dropped, 3);
    EXPECT_EQ(lines.back(), "RX: 90 50 03 ff ");
}

TEST_F(SerialExchange, MessageCutOffInTheMiddleIsNoReply)
{
    VISCAResult r = Answered(INQ_D_ZOOM_MODE, {Hex("90 50 01")});
    // A positive code is not proof of success: three bytes without a terminator give 3, yet
    // Succeeded() is false.
    EXPECT_EQ(r.code, 3) << "its length, as the serial contract gives it";
    EXPECT_EQ(r.outcome, VISCAOutcome::NotAReply);
    EXPECT_EQ(HexOf(r.reply), "90 50 01");
    EXPECT_FALSE(r.Succeeded());
    EXPECT_EQ(LogCapture::Texts(log_.Take()).back(), "RX: 90 50 01 (cut off)");
}

TEST_F(SerialExchange, SilentLineGivesZeroWithOnlyTheTxLine)
{
    VISCAResult r = Send(camera_, INQ_D_ZOOM_MODE);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.outcome, VISCAOutcome::Timeout);
    EXPECT_EQ(log_.Take().size(), 1u);
}

TEST_F(SerialExchange, StopsAndRecallsGoAheadOfWaitingRequests)
{
    // The first inquiry is written and waits for its reply; the others queue.
    Pending first = Submit(engine_, camera_, Req(INQ_D_ZOOM_MODE), true);
    // Reading the inquiry here makes sure it is already on the line before the others are
    // submitted; otherwise they might not have to queue behind it.
    EXPECT_EQ(ToHex(line_.ReadMessage()), "81 09 04 06 FF");
    Pending manual = Submit(engine_, camera_, Req(COM_WB_MANUAL), true);
    Pending recall = Submit(engine_, camera_, Req(COM_MEMORY_RECALL, {5}), true);
    Pending stop = Submit(engine_, camera_, Req(COM_PAN_TILT_DRIVE_STOP, {0, 0, 0, 0, 0, 0, 0, 0, 3, 3}), true);
    line_.Write(Hex("90 50 02 FF"));
    EXPECT_EQ(first.Get().code, 4);
    // Submitted as manual, recall, stop, but written as recall, stop, manual. The two urgent
    // requests keep their order between themselves.
    const char* expected[] = {"81 01 04 3F 02 05 FF", "81 01 06 01 03 03 03 03 FF", "81 01 04 35 05 FF"};
    for (const char* message : expected) {
        EXPECT_EQ(ToHex(line_.ReadMessage()), message);
        // Each acknowledge ends the current exchange and lets the next queued message go out.
        line_.Write(Hex("90 41 FF"));
    }
    EXPECT_EQ(recall.Get().outcome, VISCAOutcome::Replied);
    EXPECT_EQ(stop.Get().outcome, VISCAOutcome::Replied);
    EXPECT_EQ(manual.Get().outcome, VISCAOutcome::Replied);
}

// The simulator's daisy chain: each camera answers only its own address.
TEST(SerialDaisyChain, CamerasAnswerFromTheirOwnAddress)
{
    wxInitializer wx;
    SimProcess sim({"--serial", "2"}, 2);
    ASSERT_TRUE(sim.Ready());
    // Both cameras share one line, so this path serves for either; the address suffix picks the
    // camera.
    const std::string path = SerialPathOf(sim.Lines()[0]);
    ASSERT_FALSE(path.empty());
    LogCapture log;
    VISCAEngine engine(SerialOnly());
    ASSERT_TRUE(engine.OpenSerialLine(path, 9600));

    const std::string second = path + ":82";
    EXPECT_EQ(Exchange(engine, second, COM_WB_MANUAL, {}, true).code, 0);
    EXPECT_EQ(TakeLogLines(log, 3),
              (std::vector<std::string>{"TX: 82 01 04 35 05 ff ", "RX: a0 41 ff ", "RX: a0 51 ff "}));
    // The gain travels as two half bytes: 0x0C and 0x03 together make 0xC3, the value read back
    // below.
    EXPECT_EQ(Exchange(engine, second, COM_WB_R_GAIN_DIRECT, {0x0C, 0x03}, true).code, 0);
    VISCAResult r = Exchange(engine, second, INQ_R_GAIN, {}, true);
    // Fatal on purpose, because the code is passed on as the length of the reply to decode.
    ASSERT_EQ(r.code, 7);
    char c[2];
    EXPECT_EQ(MyVISCA::GetValue(reinterpret_cast<const char*>(r.reply.data()), r.code, c[0], c[1]), 0xC3);

    // Camera 1 kept its own gain.
    r = Exchange(engine, path + ":81", INQ_R_GAIN, {}, true);
    ASSERT_EQ(r.code, 7);
    EXPECT_EQ(r.reply[0], 0x90);
    // Had camera 1 also obeyed the message sent to 82, it would report 0xC3 here. The check relies
    // on its starting gain being a different value.
    EXPECT_NE(MyVISCA::GetValue(reinterpret_cast<const char*>(r.reply.data()), r.code, c[0], c[1]), 0xC3);
}

} // namespace
