// The serial transport through real pseudo-terminals: one played by the test
// byte by byte, and the simulator's daisy chain.
#include "LogCapture.h"
#include "SerialDevice.h"
#include "SimHarness.h"
#include "MyVISCASerialPort.h"
#include "VISCAExchange.h"

#include <gtest/gtest.h>
#include <wx/init.h>

#include <fcntl.h>
#include <pty.h>

using namespace camsim_test;
using Clock = std::chrono::steady_clock;

namespace {

// A line whose far end the test plays.
class Line {
public:
    Line()
    {
        char name[128];
        int slave = -1;
        if (openpty(&master_, &slave, name, nullptr, nullptr) == 0) {
            ::close(slave);
            path_ = name;
        }
    }
    ~Line()
    {
        if (master_ >= 0)
            ::close(master_);
    }
    const std::string& Path() const { return path_; }
    void Write(const Bytes& b) { ASSERT_EQ(::write(master_, b.data(), b.size()), static_cast<ssize_t>(b.size())); }
    // Everything written to the line so far.
    Bytes Drain(int waitMs = 200)
    {
        Bytes got;
        pollfd p{master_, POLLIN, 0};
        while (::poll(&p, 1, waitMs) > 0) {
            unsigned char buf[256];
            ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0)
                break;
            got.insert(got.end(), buf, buf + n);
            waitMs = 20;
        }
        return got;
    }

private:
    int master_ = -1;
    std::string path_;
};

class SerialTransport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(line_.Path().empty());
        fd_ = OpenSerialDevice(line_.Path(), 9600);
        ASSERT_GT(fd_, 0);
    }
    void TearDown() override { CloseSerialDevice(fd_); }

    int Send(MyVISCASerialPort& port, const wxString& address, VISCA_COMMAND_TYPE type, unsigned char a1 = 0)
    {
        port.m_strAddress = address;
        return exchange_.SendVISCACommand(&port, type, address, VISCA_CAMERA_PORT, a1);
    }

    wxInitializer wx_;
    LogCapture log_;
    VISCAExchange exchange_{"127.0.70.2"};
    Line line_;
    int fd_ = -1;
};

TEST_F(SerialTransport, AddressByteComesFromTheTextAfterTheColon)
{
    struct Case {
        const char* suffix;
        const char* written;
    } cases[] = {{":81", "81 01 04 07 00 FF"},
                 {":82", "82 01 04 07 00 FF"},
                 {":1", "01 01 04 07 00 FF"},
                 {":", "00 01 04 07 00 FF"}};
    for (const Case& c : cases) {
        MyVISCASerialPort port(fd_);
        EXPECT_EQ(Send(port, line_.Path() + c.suffix, COM_ZOOM_STOP), 0);
        EXPECT_EQ(ToHex(line_.Drain()), c.written) << c.suffix;
        std::vector<std::string> lines = LogCapture::Texts(log_.Take());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], "TX: " + FormatBytes(Hex(c.written).data(), 6).ToStdString());
        EXPECT_TRUE(port.IsPolling()); // after a command the line is polled
    }
}

TEST_F(SerialTransport, NoColonSendsNothing)
{
    MyVISCASerialPort port(fd_);
    EXPECT_EQ(Send(port, line_.Path(), COM_ZOOM_STOP), -1);
    EXPECT_TRUE(line_.Drain(100).empty());
    EXPECT_TRUE(log_.Take().empty());
    MyVISCASerialPort unopened(0);
    EXPECT_EQ(Send(unopened, line_.Path() + ":81", COM_ZOOM_STOP), -1);
}

TEST_F(SerialTransport, ShortMessagesAreLoggedApartAndReturnZero)
{
    MyVISCASerialPort port(fd_);
    line_.Write(Hex("90 41 FF 90 51 FF"));
    EXPECT_EQ(Send(port, line_.Path() + ":81", COM_ZOOM_STOP), 0);
    std::vector<LogLine> lines = log_.Take();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].text, "RX: 90 41 ff ");
    EXPECT_EQ(lines[2].text, "RX: 90 51 ff ");
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(lines[2].at - lines[1].at).count(), 95);
}

TEST_F(SerialTransport, InquiryReplyStaysInTheBufferAndPollingStops)
{
    MyVISCASerialPort port(fd_);
    line_.Write(Hex("90 41 FF 90 50 02 FF"));
    EXPECT_EQ(Send(port, line_.Path() + ":81", INQ_D_ZOOM_MODE), 4);
    EXPECT_EQ(ToHex(Bytes(port.m_buffer, port.m_buffer + 4)), "90 50 02 FF");
    EXPECT_FALSE(port.IsPolling());
    EXPECT_EQ(LogCapture::Texts(log_.Take()).back(), "RX: 90 50 02 ff ");
}

TEST_F(SerialTransport, GarbageOnTheLineIsLoggedAndNeverOverrunsTheBuffer)
{
    MyVISCASerialPort port(fd_);
    line_.Write(Bytes(3 * VISCA_BUFFER_SIZE, 0x5A)); // three buffers without a terminator
    line_.Write(Hex("90 50 03 FF"));
    EXPECT_EQ(Send(port, line_.Path() + ":81", INQ_D_ZOOM_MODE), 4);
    std::vector<std::string> lines = LogCapture::Texts(log_.Take());
    int dropped = 0;
    for (const std::string& l : lines)
        dropped += l.find("dropped") != std::string::npos;
    EXPECT_EQ(dropped, 3);
    EXPECT_EQ(lines.back(), "RX: 90 50 03 ff ");

    // A message cut off in the middle.
    line_.Write(Hex("90 50 01"));
    EXPECT_EQ(Send(port, line_.Path() + ":81", INQ_D_ZOOM_MODE), 0);
    EXPECT_EQ(LogCapture::Texts(log_.Take()).back(), "RX: 90 50 01 (incomplete message dropped)");
}

TEST_F(SerialTransport, SilentLineReturnsZeroWithOnlyTheTxLine)
{
    MyVISCASerialPort port(fd_);
    EXPECT_EQ(Send(port, line_.Path() + ":81", INQ_D_ZOOM_MODE), 0);
    EXPECT_EQ(log_.Take().size(), 1u);
}

TEST_F(SerialTransport, BusyMarkerRefusesAllButRecallsAndStop)
{
    MyVISCASerialPort port(fd_);
    exchange_.m_commandStack.push(COM_ZOOM_TELE);
    EXPECT_EQ(Send(port, line_.Path() + ":81", COM_ZOOM_STOP), -1);
    EXPECT_TRUE(line_.Drain(100).empty());
    EXPECT_EQ(Send(port, line_.Path() + ":81", COM_MEMORY_RECALL, 5), 0);
    EXPECT_EQ(ToHex(line_.Drain()), "81 01 04 3F 02 05 FF");
    exchange_.m_commandStack.pop();
}

// The simulator's daisy chain: each camera answers only its own address.
TEST(SerialDaisyChain, CamerasAnswerFromTheirOwnAddress)
{
    wxInitializer wx;
    SimProcess sim({"--serial", "2"}, 2);
    ASSERT_EQ(sim.Lines().size(), 2u);
    std::string line = sim.Lines()[0];
    auto at = line.find("serial=");
    ASSERT_NE(at, std::string::npos);
    std::string path = line.substr(at + 7, line.find(' ', at) - at - 7);
    int fd = OpenSerialDevice(path, 9600);
    ASSERT_GT(fd, 0);
    LogCapture log;
    VISCAExchange exchange("127.0.70.3");
    MyVISCASerialPort port(fd);

    port.m_strAddress = wxString(path) + ":82";
    EXPECT_EQ(exchange.SendVISCACommand(&port, COM_WB_MANUAL, port.m_strAddress, VISCA_CAMERA_PORT), 0);
    EXPECT_EQ(LogCapture::Texts(log.Take()),
              (std::vector<std::string>{"TX: 82 01 04 35 05 ff ", "RX: a0 41 ff ", "RX: a0 51 ff "}));
    EXPECT_EQ(exchange.SendVISCACommand(&port, COM_WB_R_GAIN_DIRECT, port.m_strAddress, VISCA_CAMERA_PORT, 0x0C, 0x03),
              0);
    int r = exchange.SendVISCACommand(&port, INQ_R_GAIN, port.m_strAddress, VISCA_CAMERA_PORT);
    ASSERT_EQ(r, 7);
    char c[2];
    EXPECT_EQ(MyVISCA::GetValue(reinterpret_cast<char*>(port.m_buffer), r, c[0], c[1]), 0xC3);

    // Camera 1 kept its own gain.
    port.m_strAddress = wxString(path) + ":81";
    r = exchange.SendVISCACommand(&port, INQ_R_GAIN, port.m_strAddress, VISCA_CAMERA_PORT);
    ASSERT_EQ(r, 7);
    EXPECT_NE(MyVISCA::GetValue(reinterpret_cast<char*>(port.m_buffer), r, c[0], c[1]), 0xC3);
    CloseSerialDevice(fd);
}

} // namespace
