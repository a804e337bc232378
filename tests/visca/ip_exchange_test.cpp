// Exchanges over IP through the engine against simulated cameras and cameras
// played by the test: what is logged, what comes back, and bad replies.
// Addresses: the engine receives on 127.0.70.1:52381; simulated cameras sit on
// 127.0.70.11 to 127.0.70.19; cameras played by the test on 127.0.70.30 to
// 127.0.70.33.
#include "EngineHarness.h"

#include <gtest/gtest.h>
#include <wx/init.h>

using namespace camsim_test;
using namespace visca_test;

namespace {

// The engine binds this address, and the cameras the test plays are given it too, so that they
// know where to send.
const char* kLocal = "127.0.70.1";

// One simulator process serves the whole suite, while each test gets a fresh log and a fresh
// engine. Settings made on a simulated camera therefore outlive a test, but the engine's sequence
// numbers and its first RESET start over: a test may expect number 1 for its first request to any
// camera. A test sends through Send() or Submit(), then compares the result with the lines Log()
// takes out of the capture.
class IpExchange : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The last argument is the number of --ip cameras in the list, nine here; a camera added
        // to the list changes both.
        sim_ =
            new SimProcess({"--ip", "127.0.70.11", "--ip", "127.0.70.12,fault=wrong-seq", "--ip",
                            "127.0.70.13,fault=error", "--ip", "127.0.70.14,fault=no-reply", "--ip",
                            "127.0.70.15,fault=completion-first", "--ip", "127.0.70.16,fault=truncate", "--ip",
                            "127.0.70.17,fault=garbage", "--ip", "127.0.70.18,coalesce", "--ip", "127.0.70.19,sockets"},
                           9);
    }
    static void TearDownTestSuite()
    {
        delete sim_;
        sim_ = nullptr;
    }
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests need not check
        // the simulator or the socket again.
        ASSERT_TRUE(sim_->Ready()) << "simulator did not start";
        ASSERT_TRUE(engine_->IsListening()) << "cannot bind " << kLocal << ":52381";
    }
    void Restart(const VISCAEngine::Options& options)
    {
        // The old engine goes first. A plain assignment would build the new one while the old one
        // still held the port on kLocal.
        engine_.reset();
        engine_ = std::make_unique<VISCAEngine>(options);
        ASSERT_TRUE(engine_->IsListening());
    }
    VISCAResult Send(const char* address, VISCA_COMMAND_TYPE type, std::vector<unsigned char> args = {})
    {
        return Exchange(*engine_, address, type, std::move(args));
    }
    // The log lines of the exchanges so far, after their late completions.
    std::vector<std::string> Log(size_t atLeast = 0) { return TakeLogLines(log_, atLeast, atLeast ? 2000 : 50); }

    static SimProcess* sim_;
    // The order of these members matters: they are destroyed from the last to the first, so the
    // engine is gone before the log it writes to and before wxWidgets shuts down.
    wxInitializer wx_;
    LogCapture log_;
    std::unique_ptr<VISCAEngine> engine_ = std::make_unique<VISCAEngine>(EngineOptions(kLocal));
};
SimProcess* IpExchange::sim_ = nullptr;

TEST_F(IpExchange, FirstContactResetsThenCommandIsAcknowledgedAndCompleted)
{
    // The port in the address is not where the datagram goes: cameras listen on 52381.
    VISCAResult r = Send("127.0.70.11:5961", COM_ZOOM_TELE, {5});
    // A positive code is the size of the whole datagram: 8 header bytes and the 3 of "90 41 ff"
    // make 11. The reply holds the message without the header.
    EXPECT_EQ(r.code, 11);
    EXPECT_EQ(r.outcome, VISCAOutcome::Replied);
    EXPECT_EQ(HexOf(r.reply), "90 41 ff");
    EXPECT_EQ(HexOf(r.datagram), "01 11 00 03 00 00 00 01 90 41 ff");
    // RESET carries 0, the first request 1.
    EXPECT_EQ(Log(5), (std::vector<std::string>{Logged("[0] TX: ", kResetDatagram), Logged("[1] RX: ", kResetReply),
                                                "[0] TX: 01 00 00 06 00 00 00 01 81 01 04 07 25 ff ",
                                                "[1] RX: 01 11 00 03 00 00 00 01 90 41 ff ",
                                                "[2] RX: 01 11 00 03 00 00 00 01 90 51 ff "}));
    // The address without a port reaches the same camera.
    EXPECT_EQ(Send("127.0.70.11", COM_ZOOM_STOP).code, 11);
}

TEST_F(IpExchange, EachDatagramAdvancesTheCamerasOwnSequenceNumber)
{
    // These inquiries use up numbers 1 to 3, so the command below must carry 4 although another
    // camera was asked in between. Each answer is 8 header bytes and 7 of data, 15 in all.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Send("127.0.70.11", INQ_ZOOM_POSITION).code, 15);
    // Another camera numbers its own datagrams.
    ASSERT_EQ(Send("127.0.70.18", INQ_ZOOM_POSITION).code, 15);
    // Takes the inquiries' lines away, so that the comparison below sees the command's three lines
    // alone.
    Log();
    EXPECT_EQ(Send("127.0.70.11", COM_ZOOM_TELE, {5}).code, 11);
    EXPECT_EQ(Log(3), (std::vector<std::string>{"[0] TX: 01 00 00 06 00 00 00 04 81 01 04 07 25 ff ",
                                                "[1] RX: 01 11 00 03 00 00 00 04 90 41 ff ",
                                                "[2] RX: 01 11 00 03 00 00 00 04 90 51 ff "}));
}

TEST_F(IpExchange, InquiryReturnsWhatACommandSet)
{
    ASSERT_EQ(Send("127.0.70.11", COM_WB_MANUAL).code, 11);
    ASSERT_EQ(Send("127.0.70.11", COM_WB_R_GAIN_DIRECT, {0x0A, 0x05}).code, 11);
    Log(10);
    VISCAResult r = Send("127.0.70.11", INQ_R_GAIN);
    ASSERT_EQ(r.code, 15);
    EXPECT_EQ(r.replyClass, REPLY_INQUIRY);
    char c[2];
    // The gain travels as one half-byte per byte: the 0A 05 sent above comes back in the last two
    // data bytes and is joined to 0xA5.
    EXPECT_EQ(
        MyVISCA::GetValue(reinterpret_cast<const char*>(r.reply.data()), static_cast<int>(r.reply.size()), c[0], c[1]),
        0xA5);
    std::vector<std::string> lines = Log(2);
    // An inquiry leaves two lines and no more: its answer is the data itself, and no completion
    // follows it.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 8), "[0] TX: ");
    EXPECT_EQ(lines[1].substr(0, 8), "[1] RX: ");
}

TEST_F(IpExchange, ReplyWithAnotherSequenceNumberIsAcceptedAndTheNumberGoesOn)
{
    for (int i = 0; i < 2; ++i) {
        VISCAResult r = Send("127.0.70.12", INQ_ZOOM_POSITION);
        EXPECT_EQ(r.code, 15);
        EXPECT_EQ(r.outcome, VISCAOutcome::Replied);
    }
    // The camera never echoes a number: its replies are taken as they come,
    // and each datagram still has a number of its own.
    std::vector<std::string> tx = WithPrefix(Log(), "[0] TX: 01 10");
    // Inquiries start with 01 10, so the prefix leaves out the RESET. Two lines for two inquiries
    // also show that neither was sent again because of the wrong number.
    ASSERT_EQ(tx.size(), 2u);
    // The 32 characters are the 8 of "[0] TX: " and 3 for each of the 8 header bytes; the last
    // four bytes are the sequence number.
    EXPECT_EQ(tx[0].substr(0, 32), "[0] TX: 01 10 00 05 00 00 00 01 ");
    EXPECT_EQ(tx[1].substr(0, 32), "[0] TX: 01 10 00 05 00 00 00 02 ");
}

TEST_F(IpExchange, ErrorReplyFailsWithItsBytes)
{
    VISCAResult r = Send("127.0.70.13", COM_ZOOM_STOP);
    // The code alone does not tell an error reply from a timeout, as both give -1. The outcome
    // does, and the camera's bytes stay in the reply.
    EXPECT_EQ(r.code, -1);
    EXPECT_EQ(r.outcome, VISCAOutcome::ErrorReply);
    EXPECT_EQ(r.replyClass, REPLY_ERROR);
    EXPECT_EQ(HexOf(r.reply), "90 61 41 ff");
    EXPECT_FALSE(r.Succeeded());
    std::vector<std::string> lines = Log();
    // RESET and its answer, the command, the error reply and the word "Error".
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3], "[1] RX: 01 11 00 04 00 00 00 01 90 61 41 ff ");
    EXPECT_EQ(lines[4], "Error");
}

TEST_F(IpExchange, SilentCameraTimesOutWithoutARxLine)
{
    VISCAResult r = Send("127.0.70.14", INQ_ZOOM_POSITION);
    EXPECT_EQ(r.code, -1);
    EXPECT_EQ(r.outcome, VISCAOutcome::Timeout);
    // Two attempts have to run out, so at least 2 * 1450 = 2900 ms pass. The upper bound shows
    // that the engine then gives up.
    EXPECT_GE(r.ms, 2 * 1450);
    EXPECT_LT(r.ms, 8000);
    // The camera answers RESET, then nothing: the inquiry goes once more, with
    // a new number, and no line follows.
    EXPECT_EQ(Log(), (std::vector<std::string>{Logged("[0] TX: ", kResetDatagram), Logged("[1] RX: ", kResetReply),
                                               "[0] TX: 01 10 00 05 00 00 00 01 81 09 04 47 ff ",
                                               "[0] TX: 01 10 00 05 00 00 00 02 81 09 04 47 ff "}));
}

TEST_F(IpExchange, CompletionBeforeAcknowledgeReadsBoth)
{
    VISCAResult r = Send("127.0.70.15", COM_ZOOM_STOP);
    // The completion that comes first does not end the exchange. The engine reads on to the
    // acknowledge, and that is what the result holds.
    EXPECT_EQ(r.code, 11);
    EXPECT_EQ(HexOf(r.reply), "90 41 ff");
    std::vector<std::string> lines = Log();
    ASSERT_EQ(lines.size(), 5u);
    // Both lines are marked [1] because both datagrams came while the exchange was open; a
    // completion that comes after its end is marked [2].
    EXPECT_EQ(lines[3], "[1] RX: 01 11 00 03 00 00 00 01 90 51 ff ");
    EXPECT_EQ(lines[4], "[1] RX: 01 11 00 03 00 00 00 01 90 41 ff ");
}

TEST_F(IpExchange, AcknowledgeAndCompletionInOneDatagram)
{
    VISCAResult r = Send("127.0.70.18", COM_ZOOM_STOP);
    // The datagram is kept whole: 8 header bytes and two messages of 3 bytes make 14. The class is
    // that of the first message, the acknowledge.
    EXPECT_EQ(r.code, 14);
    EXPECT_EQ(r.replyClass, REPLY_ACK);
    EXPECT_EQ(HexOf(r.reply), "90 41 ff 90 51 ff");
    std::vector<std::string> lines = Log();
    EXPECT_EQ(lines.back(), "[1] RX: 01 11 00 06 00 00 00 01 90 41 ff 90 51 ff ");
}

TEST_F(IpExchange, RepliesOnSocketsOneAndTwo)
{
    // The low digit of the second byte is the socket: 41 acknowledges on socket 1, 42 on socket 2.
    const char* acks[] = {"90 41 ff", "90 42 ff", "90 41 ff"};
    for (const char* ack : acks) {
        VISCAResult r = Send("127.0.70.19", COM_ZOOM_STOP);
        EXPECT_EQ(r.code, 11);
        EXPECT_EQ(r.outcome, VISCAOutcome::Replied);
        EXPECT_EQ(HexOf(r.reply), ack);
    }
    // Each completion on its socket is logged when it comes.
    std::vector<std::string> late = WithPrefix(
        TakeLogUntil(log_, [](const std::vector<std::string>& l) { return WithPrefix(l, "[2] RX: ").size() >= 3; }),
        "[2] RX: ");
    // Send() returns at the acknowledge, so the completions may come later. The wait above ends
    // once three of them are logged, not after a fixed time.
    ASSERT_EQ(late.size(), 3u);
    // The second command's completion names its socket, 52 for socket 2, and carries that
    // command's sequence number.
    EXPECT_EQ(late[1], "[2] RX: 01 11 00 03 00 00 00 02 90 52 ff ");
}

TEST_F(IpExchange, TruncatedAndGarbageRepliesEndTheExchangeAndNeverPassForReplies)
{
    // A reply timeout of 200 ms keeps the ten exchanges below short where a bad reply leaves the
    // engine waiting.
    Restart(EngineOptions(kLocal, 200));
    for (const char* camera : {"127.0.70.16", "127.0.70.17"}) {
        // Compared as a std::string, since == on two char pointers would compare addresses and not
        // text.
        const bool truncating = std::string(camera) == "127.0.70.16";
        for (int i = 0; i < 5; ++i) {
            VISCAResult r = Send(camera, INQ_ZOOM_POSITION);
            ASSERT_NE(r.code, -99) << camera << ": no result";
            // Half a reply is never taken for one.
            if (truncating) {
                EXPECT_LE(r.code, 0);
            }
            // Whatever came, a positive result promises a well-formed reply.
            if (r.code > 0) {
                VISCAMessageLocation loc;
                std::string error;
                ASSERT_TRUE(LocateVISCAMessage(r.datagram.data(), static_cast<int>(r.datagram.size()), loc, error));
                EXPECT_TRUE(loc.reply);
                // This is the promise callers build on: a code above 0 is the exact number of
                // bytes in the datagram.
                EXPECT_EQ(r.code, static_cast<int>(r.datagram.size()));
                EXPECT_LE(r.code, VISCA_BUFFER_SIZE);
            }
        }
        // Every reply that came is logged.
        if (truncating) {
            // The header still announces 7 bytes although fewer came. Five lines for five
            // inquiries mean that a cut reply ends the exchange and the inquiry is not sent again.
            EXPECT_EQ(WithPrefix(Log(), "[1] RX: 01 11 00 07").size(), 5u);
        }
        log_.Take();
    }
}

TEST_F(IpExchange, QueueIsBoundedAndRequestsWaitTheirTurn)
{
    // A camera that never answers: the first request is in flight, the next
    // 32 wait, the one after is refused at once without being sent.
    std::vector<Pending> waiting;
    // One request in flight and 32 waiting make 33, which fills the queue exactly.
    for (int i = 0; i < 33; ++i)
        waiting.push_back(Submit(*engine_, "127.0.70.14", Req(INQ_ZOOM_POSITION)));
    // Another inquiry than the 33 before it, so that the log line names the refused request beyond
    // doubt.
    Pending refused = Submit(*engine_, "127.0.70.14", Req(INQ_R_GAIN));
    VISCAResult r = refused.Get(1000);
    EXPECT_EQ(r.code, -1);
    EXPECT_EQ(r.outcome, VISCAOutcome::QueueFull);
    // None of the 33 is done, so equal inquiries are not merged: each keeps its own place in the
    // queue.
    for (const Pending& p : waiting)
        EXPECT_FALSE(p.Done());
    // Only the first request goes out, once the camera has answered RESET.
    std::vector<std::string> lines =
        TakeLogUntil(log_, [](const std::vector<std::string>& l) { return !WithPrefix(l, "[0] TX: 01").empty(); });
    // Waits at most 100 ms, far less than the reply timeout, so the first inquiry cannot have been
    // sent a second time yet.
    for (const std::string& more : TakeLogLines(log_, 1, 100)) // nothing more should come
        lines.push_back(more);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Too many requests wait for 127.0.70.14: INQ_R_GAIN not sent."),
              lines.end());
    EXPECT_EQ(WithPrefix(lines, "[0] TX: 01").size(), 1u);
    // Ends the request in flight as well as the 32 that wait: all 33 come back as Cancelled.
    engine_->Forget("127.0.70.14", false);
    for (const Pending& p : waiting)
        EXPECT_EQ(p.Get(1000).outcome, VISCAOutcome::Cancelled);
}

TEST_F(IpExchange, BadRequestsAreRefused)
{
    struct Case {
        const char* address;
        VISCA_COMMAND_TYPE type;
        int code;
        VISCAOutcome outcome;
        std::vector<std::string> log;
    } cases[] = {
        {"no.such.host.invalid",
         COM_ZOOM_STOP,
         -2,
         VISCAOutcome::BadAddress,
         {"Invalid address: no.such.host.invalid"}},
        {"", COM_ZOOM_STOP, -2, VISCAOutcome::BadAddress, {"Invalid address: "}},
        {"127.0.70.11", static_cast<VISCA_COMMAND_TYPE>(0x0F0017), -1, VISCAOutcome::Failed, {}},
    };
    // Log() empties the capture after each case, so a case is compared with its own lines only.
    // The last one expects none: an unknown command type is refused before even a RESET goes to
    // the camera.
    for (const Case& c : cases) {
        VISCAResult r = Exchange(*engine_, c.address, c.type);
        EXPECT_EQ(r.code, c.code) << c.address;
        EXPECT_EQ(r.outcome, c.outcome) << c.address;
        EXPECT_EQ(Log(), c.log) << c.address;
    }
    // Without a socket nothing can go out.
    VISCAEngine::Options o = EngineOptions(kLocal);
    // With listening off, this engine can stand beside the fixture's, which already holds the
    // address.
    o.listen = false;
    VISCAEngine deaf(o);
    EXPECT_EQ(Exchange(deaf, "127.0.70.11", COM_ZOOM_STOP).outcome, VISCAOutcome::NoTransport);
}

TEST_F(IpExchange, DatagramsOfOtherKindsAndSizes)
{
    PeerCamera camera("127.0.70.30", kLocal);
    ASSERT_TRUE(camera.Bound());
    // The bytes start 01 11 01 01, so the header announces a message of 0x0101 = 257 bytes in a
    // datagram of 100.
    Bytes tooLong(100, 0x01);
    tooLong[1] = 0x11;
    // A code of 0 means that something came which is no reply, and -1 that the exchange failed. In
    // the malformed case the length field 00 28 is 40, and with the 8 header bytes 48 are
    // announced while 11 came. The good reply carries number 0 and is accepted all the same.
    struct Case {
        Bytes reply;
        int code;
        VISCAOutcome outcome;
        const char* lastLog; // nullptr: a "Malformed reply:" line
    } cases[] = {
        {Hex("01 11 00 03 00 00 00 00 90 41 FF"), 11, VISCAOutcome::Replied,
         "[1] RX: 01 11 00 03 00 00 00 00 90 41 ff "},
        {Hex("01 10 00 05 00 00 00 00 81 09 04 47 FF"), 0, VISCAOutcome::NotAReply,
         "[1] RX: 01 10 00 05 00 00 00 00 81 09 04 47 ff "},
        {Hex("90 41 FF"), 0, VISCAOutcome::NotAReply, "[1] RX: 90 41 ff "},
        {Hex("01 11 00 28 00 00 00 00 90 41 FF"), -1, VISCAOutcome::Failed,
         "Malformed reply: 48 bytes announced, 11 received."},
        {tooLong, -1, VISCAOutcome::Failed, nullptr},
        {Bytes(), -1, VISCAOutcome::Failed, "ERROR: failed to receive data."},
        // Control errors in both forms (a sequence error goes again: Engine tests).
        {Hex("02 01 00 02 00 00 00 00 0F 02"), -1, VISCAOutcome::ErrorReply, "Error"},
        {Hex("02 00 00 02 00 00 00 00 0F 02"), -1, VISCAOutcome::ErrorReply, "Error"},
    };
    for (const Case& c : cases) {
        // The camera must be waiting before Send() is called, because Send() holds this thread
        // until the exchange is over.
        auto peer = camera.AnswerNext({c.reply});
        VISCAResult r = Send("127.0.70.30", COM_ZOOM_STOP);
        ASSERT_TRUE(peer.get()) << ToHex(c.reply);
        EXPECT_EQ(r.code, c.code) << ToHex(c.reply);
        EXPECT_EQ(r.outcome, c.outcome) << ToHex(c.reply);
        std::vector<std::string> lines = Log();
        ASSERT_FALSE(lines.empty());
        if (c.lastLog)
            EXPECT_EQ(lines.back(), c.lastLog);
        else
            EXPECT_EQ(lines.back().substr(0, 16), "Malformed reply:");
    }
}

TEST_F(IpExchange, DatagramsFromAnotherHostAreDropped)
{
    PeerCamera camera("127.0.70.31", kLocal);
    PeerCamera stranger("127.0.70.32", kLocal);
    ASSERT_TRUE(camera.Bound() && stranger.Bound());
    // The camera's side runs on its own thread while Send() blocks this one. It waits for the
    // request first, so that both datagrams arrive while the exchange is open.
    auto peer = std::async(std::launch::async, [&] {
        auto request = camera.NextRequest();
        stranger.Send(Hex("01 11 00 03 00 00 00 00 90 41 FF"));
        // Two senders have no order between them; the pause lets the stranger's datagram arrive
        // first.
        SleepMs(20);
        camera.Send(Hex("01 11 00 04 00 00 00 00 90 50 02 FF"));
        return request.has_value();
    });
    VISCAResult r = Send("127.0.70.31", INQ_D_ZOOM_MODE);
    EXPECT_TRUE(peer.get());
    // 12 is 8 header bytes and the camera's 4. Had the stranger's acknowledge been taken, the code
    // would be 11.
    EXPECT_EQ(r.code, 12);
    EXPECT_EQ(HexOf(r.reply), "90 50 02 ff");
    std::vector<std::string> lines = Log();
    // The dropped datagram is still logged, marked [2] as one that is not the answer to the
    // exchange.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[2] RX: 01 11 00 03 00 00 00 00 90 41 ff "), lines.end());
}

} // namespace
