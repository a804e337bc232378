// The VISCA-over-IP exchange against simulated cameras and hand-made peers.
// Addresses: this program receives on 127.0.70.1:52381; simulated cameras sit
// on 127.0.70.11 to 127.0.70.17; hand-made peers on 127.0.70.30 to 127.0.70.33.
#include "LogCapture.h"
#include "SimHarness.h"
#include "VISCAExchange.h"

#include <gtest/gtest.h>
#include <wx/init.h>

#include <future>

using namespace camsim_test;
using Clock = std::chrono::steady_clock;

namespace {

const char* kLocal = "127.0.70.1";

long long MsSince(Clock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

class IpExchange : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sim_ = new SimProcess({"--ip", "127.0.70.11", "--ip", "127.0.70.12,fault=wrong-seq", "--ip",
                               "127.0.70.13,fault=error", "--ip", "127.0.70.14,fault=no-reply", "--ip",
                               "127.0.70.15,fault=completion-first", "--ip", "127.0.70.16,fault=truncate", "--ip",
                               "127.0.70.17,fault=garbage"},
                              7);
    }
    static void TearDownTestSuite()
    {
        delete sim_;
        sim_ = nullptr;
    }
    void SetUp() override
    {
        ASSERT_EQ(sim_->Lines().size(), 7u) << "simulator did not start";
        ASSERT_TRUE(exchange_.IsOk());
        exchange_.SetCurrentVISCA(&camera_);
        MyVISCA::m_nSequenceNumber = 0;
    }

    int Send(const char* address, VISCA_COMMAND_TYPE type, std::vector<unsigned char> a = {})
    {
        a.resize(18, 0);
        return exchange_.SendVISCACommand(&camera_, type, address, VISCA_CAMERA_PORT, a[0], a[1], a[2], a[3], a[4],
                                          a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], a[13], a[14], a[15], a[16],
                                          a[17]);
    }
    std::string Reply(int result)
    {
        int payload = 0;
        char* msg = camera_.GetPacket(reinterpret_cast<char*>(camera_.m_buffer), result, payload);
        return msg ? FormatBytes(reinterpret_cast<unsigned char*>(msg), payload).ToStdString() : "";
    }

    static SimProcess* sim_;
    wxInitializer wx_;
    LogCapture log_;
    VISCAExchange exchange_{kLocal};
    MyVISCAoverIP camera_;
};
SimProcess* IpExchange::sim_ = nullptr;

TEST_F(IpExchange, CommandIsLoggedAcknowledgedAndCompleted)
{
    MyVISCA::m_nSequenceNumber = 3;
    // The port in the address is not where the datagram goes: cameras listen on 52381.
    int r = Send("127.0.70.11:5961", COM_ZOOM_TELE, {5});
    EXPECT_EQ(r, 11);
    EXPECT_EQ(MyVISCA::m_nSequenceNumber, 4);
    EXPECT_TRUE(exchange_.PollSocket(1000));
    EXPECT_EQ(LogCapture::Texts(log_.Take()),
              (std::vector<std::string>{"[0] TX: 01 00 00 06 00 00 00 03 81 01 04 07 25 ff ",
                                        "[1] RX: 01 11 00 03 00 00 00 03 90 41 ff ",
                                        "[2] RX: 01 11 00 03 00 00 00 03 90 51 ff "}));
    EXPECT_EQ(Send("127.0.70.11", COM_ZOOM_STOP), 11);
    EXPECT_FALSE(exchange_.IsBusy());
}

TEST_F(IpExchange, InquiryReturnsWhatACommandSet)
{
    ASSERT_EQ(Send("127.0.70.11", COM_WB_MANUAL), 11);
    exchange_.PollSocket(500);
    ASSERT_EQ(Send("127.0.70.11", COM_WB_R_GAIN_DIRECT, {0x0A, 0x05}), 11);
    exchange_.PollSocket(500);
    int r = Send("127.0.70.11", INQ_R_GAIN);
    ASSERT_EQ(r, 15);
    char c[2];
    int payload = 0;
    char* msg = camera_.GetPacket(reinterpret_cast<char*>(camera_.m_buffer), r, payload);
    EXPECT_EQ(MyVISCA::GetValue(msg, payload, c[0], c[1]), 0xA5);
    std::vector<std::string> lines = LogCapture::Texts(log_.Take());
    EXPECT_EQ(lines.back().substr(0, 8), "[1] RX: ");
}

TEST_F(IpExchange, SequenceNumberWrapsAfter255AndMismatchIsTolerated)
{
    MyVISCA::m_nSequenceNumber = 255;
    ASSERT_GT(Send("127.0.70.11", INQ_ZOOM_POSITION), 0);
    EXPECT_EQ(MyVISCA::m_nSequenceNumber, 0);
    EXPECT_EQ(log_.Take()[0].text.substr(0, 32), "[0] TX: 01 10 00 05 00 00 00 ff ");

    MyVISCA::m_nSequenceNumber = 7;
    int r = Send("127.0.70.12", INQ_ZOOM_POSITION);
    EXPECT_EQ(r, 15);
    EXPECT_EQ(MyVISCA::m_nSequenceNumber, 7);
}

TEST_F(IpExchange, ErrorReplyFails)
{
    EXPECT_EQ(Send("127.0.70.13", COM_ZOOM_STOP), -1);
    std::vector<std::string> lines = LogCapture::Texts(log_.Take());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "[1] RX: 01 11 00 04 00 00 00 00 90 61 41 ff ");
    EXPECT_EQ(lines[2], "Error");
}

TEST_F(IpExchange, SilentCameraTimesOutAfterOneAndAHalfSecondsWithoutALogLine)
{
    auto start = Clock::now();
    EXPECT_EQ(Send("127.0.70.14", INQ_ZOOM_POSITION), -1);
    long long ms = MsSince(start);
    EXPECT_GE(ms, 1450);
    EXPECT_LT(ms, 3000);
    std::vector<std::string> lines = LogCapture::Texts(log_.Take());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 8), "[0] TX: ");
    EXPECT_FALSE(exchange_.IsBusy());
}

TEST_F(IpExchange, CompletionBeforeAcknowledgeReadsBoth)
{
    EXPECT_EQ(Send("127.0.70.15", COM_ZOOM_STOP), 11);
    std::vector<std::string> lines = LogCapture::Texts(log_.Take());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "[1] RX: 01 11 00 03 00 00 00 00 90 51 ff ");
    EXPECT_EQ(lines[2], "[1] RX: 01 11 00 03 00 00 00 00 90 41 ff ");
    EXPECT_EQ(Reply(11), "90 41 ff ");
}

TEST_F(IpExchange, TruncatedAndGarbageRepliesAreLoggedAndRefused)
{
    for (const char* camera : {"127.0.70.16", "127.0.70.17"}) {
        for (int i = 0; i < 5; ++i) {
            int r = Send(camera, INQ_ZOOM_POSITION);
            std::vector<std::string> lines = LogCapture::Texts(log_.Take());
            ASSERT_GE(lines.size(), 2u) << camera;
            EXPECT_EQ(lines[1].substr(0, 8), "[1] RX: ");
            // Whatever came, a positive result promises a well-formed message.
            if (r > 0) {
                int payload = 0;
                ASSERT_NE(camera_.GetPacket(reinterpret_cast<char*>(camera_.m_buffer), r, payload), nullptr);
                EXPECT_LE(r, VISCA_BUFFER_SIZE);
            }
        }
    }
}

TEST_F(IpExchange, BusyRefusesAfterSixtyMillisecondsAndSendsNothing)
{
    exchange_.m_commandStack.push(COM_ZOOM_STOP); // an exchange further up the call stack
    auto start = Clock::now();
    EXPECT_EQ(Send("127.0.70.11", COM_ZOOM_TELE, {2}), -1);
    EXPECT_GE(MsSince(start), 60);
    exchange_.m_commandStack.pop();
    EXPECT_TRUE(log_.Take().empty());
}

TEST_F(IpExchange, BadCallsAreRefused)
{
    EXPECT_EQ(exchange_.SendVISCACommand(nullptr, COM_ZOOM_STOP, "127.0.70.11", VISCA_CAMERA_PORT), -2);
    EXPECT_EQ(Send("no.such.host.invalid", COM_ZOOM_STOP), -2);
    EXPECT_EQ(LogCapture::Texts(log_.Take()), std::vector<std::string>{"Invalid address: no.such.host.invalid"});
    EXPECT_EQ(Send("127.0.70.11", static_cast<VISCA_COMMAND_TYPE>(0x0F0017)), -1);
    EXPECT_TRUE(log_.Take().empty());
    EXPECT_FALSE(exchange_.IsBusy());
}

// A camera played by hand: answers the next datagram with REPLY.
std::future<void> AnswerOnce(UdpPeer& peer, std::vector<Bytes> replies, UdpPeer* other = nullptr)
{
    return std::async(std::launch::async, [&peer, replies, other] {
        auto request = peer.Receive(2000);
        if (!request)
            return;
        if (other)
            other->SendRaw(kLocal, Hex("01 11 00 03 00 00 00 00 90 41 FF"));
        for (const Bytes& r : replies)
            peer.SendRaw(kLocal, r);
    });
}

TEST_F(IpExchange, DatagramsOfOtherKindsAndSizes)
{
    UdpPeer camera("127.0.70.30", 52381);
    ASSERT_TRUE(camera.Bound());
    struct Case {
        Bytes reply;
        int result;
        const char* lastLog;
    } cases[] = {
        {Hex("01 11 00 03 00 00 00 00 90 41 FF"), 11, "[1] RX: 01 11 00 03 00 00 00 00 90 41 ff "},
        {Hex("01 10 00 05 00 00 00 00 81 09 04 47 FF"), 0, "[1] RX: 01 10 00 05 00 00 00 00 81 09 04 47 ff "},
        {Hex("90 41 FF"), 0, "[1] RX: 90 41 ff "},
        {Hex("01 11 00 28 00 00 00 00 90 41 FF"), -1, "Malformed reply: 48 bytes announced, 11 received."},
        {Bytes(100, 0x01), 0, nullptr},
    };
    cases[4].reply[1] = 0x11; // a 100-byte "reply": truncated to the buffer and refused
    cases[4].result = -1;
    for (const Case& c : cases) {
        auto peer = AnswerOnce(camera, {c.reply});
        EXPECT_EQ(Send("127.0.70.30", COM_ZOOM_STOP), c.result);
        peer.get();
        std::vector<std::string> lines = LogCapture::Texts(log_.Take());
        if (c.lastLog)
            EXPECT_EQ(lines.back(), c.lastLog);
        else
            EXPECT_EQ(lines.back().substr(0, 16), "Malformed reply:");
    }
}

TEST_F(IpExchange, DatagramsFromAnotherHostAreIgnored)
{
    UdpPeer camera("127.0.70.31", 52381);
    UdpPeer stranger("127.0.70.32", 52381);
    ASSERT_TRUE(camera.Bound() && stranger.Bound());
    auto peer = AnswerOnce(camera, {Hex("01 11 00 04 00 00 00 00 90 50 02 FF")}, &stranger);
    EXPECT_EQ(Send("127.0.70.31", INQ_D_ZOOM_MODE), 12);
    peer.get();
    EXPECT_EQ(Reply(12), "90 50 02 ff ");
}

} // namespace
