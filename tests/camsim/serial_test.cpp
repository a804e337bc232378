// VISCA over a serial line against a running tavlin-camsim: real bytes
// through the pseudo-terminal it creates. No network address is used.
#include <gtest/gtest.h>

#include "SimHarness.h"

using namespace camsim_test;

namespace {

// The device path from a ready line "camera serial=PATH address=8n".
std::string PathOf(const std::string& line)
{
    // With no "serial=" the second search starts at npos and fails too, so both failures end in
    // the empty path. "camera serial=/dev/pts/4 address=81" gives "/dev/pts/4"; 7 is the length of
    // "serial=".
    auto start = line.find("serial=");
    auto end = line.find(' ', start);
    if (start == std::string::npos || end == std::string::npos)
        return {};
    return line.substr(start + 7, end - start - 7);
}

class Port {
public:
    explicit Port(const std::string& path)
    {
        // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal, and
        // O_NONBLOCK keeps read from waiting when nothing is there.
        m_fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_fd < 0)
            return;
        termios t{};
        tcgetattr(m_fd, &t);
        // Raw mode turns off echo, line buffering and the special meaning of control bytes;
        // without it VISCA bytes such as 03 or 0D could be swallowed or changed.
        cfmakeraw(&t);
        tcsetattr(m_fd, TCSANOW, &t);
        tcflush(m_fd, TCIOFLUSH);
    }
    ~Port()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    bool Ok() const { return m_fd >= 0; }
    void Write(const Bytes& b) { ASSERT_EQ(write(m_fd, b.data(), b.size()), static_cast<ssize_t>(b.size())); }
    // Everything that arrives until the line has been quiet for QUIET_MS.
    Bytes Read(int firstMs = 1000, int quietMs = 100)
    {
        Bytes all;
        // The wait for the first byte is long, and after each read it drops to quietMs, so
        // acknowledgement and completion are gathered into one result. Silence gives an empty one.
        int wait = firstMs;
        for (;;) {
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, wait) <= 0)
                break;
            uint8_t buf[256];
            ssize_t n = read(m_fd, buf, sizeof buf);
            if (n <= 0)
                break;
            all.insert(all.end(), buf, buf + n);
            wait = quietMs;
        }
        return all;
    }
    std::string Exchange(const std::string& hex, int firstMs = 1000)
    {
        Write(Hex(hex));
        return ToHex(Read(firstMs));
    }

private:
    int m_fd = -1;
};

TEST(CamsimSerial, ThreeCamerasOnOneLine)
{
    SimProcess sim({"--serial", "3"}, 3);
    ASSERT_EQ(sim.Lines().size(), 3u);
    std::string path = PathOf(sim.Lines()[0]);
    ASSERT_FALSE(path.empty());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sim.Lines()[i], "camera serial=" + path + " address=8" + std::to_string(i + 1));
    Port port(path);
    ASSERT_TRUE(port.Ok());
    struct Case {
        const char* send;
        const char* expect;
    } cases[] = {
        {"82 01 04 43 00 00 01 02 FF", "A0 41 FF A0 51 FF"},
        {"82 09 04 43 FF", "A0 50 00 00 01 02 FF"},
        {"81 09 04 43 FF", "90 50 00 00 08 00 FF"},
        {"83 01 04 00 03 FF", "B0 41 FF B0 51 FF"},
        {"83 09 04 00 FF", "B0 50 03 FF"},
        {"81 09 04 00 FF", "90 50 02 FF"},
        {"83 01 04 07 25 FF", "B0 61 41 FF"}, // powered off
        {"81 01 04 FE 00 FF", "90 60 02 FF"},
        {"81 09 00 02 FF", "90 50 00 20 06 10 01 23 02 FF"},
        {"88 30 01 FF", "88 30 04 FF"},
    };
    // Replies carry the camera in their first byte: 90, A0 and B0 for addresses 1, 2 and 3. Power
    // is kept per camera, so once camera 3 is off it refuses a zoom command with 61 41 while
    // camera 1 still reports 02. The broadcast 88 30 01 FF comes back with 04, one more than the
    // three cameras.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.send);
        EXPECT_EQ(port.Exchange(c.send), c.expect);
    }
    // Nobody answers for an address that is not on the line.
    EXPECT_EQ(port.Exchange("85 09 04 00 FF", 200), "");
    // Block inquiries come back whole, sixteen bytes.
    Bytes block = (port.Write(Hex("81 19 7E 7E 00 FF")), port.Read());
    ASSERT_EQ(block.size(), 16u);
    EXPECT_EQ(block[0], 0x90);
    EXPECT_EQ(block[15], 0xFF);
}

TEST(CamsimSerial, PositionsMoveOnTheLine)
{
    SimProcess sim({"--serial", "1,speed=20"}, 1);
    ASSERT_EQ(sim.Lines().size(), 1u);
    Port port(PathOf(sim.Lines()[0]));
    ASSERT_TRUE(port.Ok());
    EXPECT_EQ(port.Exchange("81 01 06 02 18 14 00 02 00 00 00 00 01 00 FF"), "90 41 FF 90 51 FF");
    std::string pos;
    // The completion already came with the answer to the drive command and does not tell that the
    // head has arrived, so the position is asked for until the target appears, at most 200 times.
    for (int i = 0; i < 200 && pos != "90 50 00 02 00 00 00 00 01 00 FF"; ++i)
        pos = port.Exchange("81 09 06 12 FF");
    EXPECT_EQ(pos, "90 50 00 02 00 00 00 00 01 00 FF");
}

TEST(CamsimSerial, HabitsAndFaultsOnTheLine)
{
    // Line options apply to every camera on it.
    SimProcess sim({"--serial", "2,sockets,fault=completion-first,fault-every=2"}, 2);
    ASSERT_EQ(sim.Lines().size(), 2u);
    Port port(PathOf(sim.Lines()[0]));
    ASSERT_TRUE(port.Ok());
    // The last digit of 41 and 51 is the socket number: the first command uses 1, and the second,
    // with 52 and 42, uses 2.
    EXPECT_EQ(port.Exchange("81 01 04 00 02 FF"), "90 41 FF 90 51 FF");
    EXPECT_EQ(port.Exchange("81 01 04 00 02 FF"), "90 52 FF 90 42 FF"); // second message: completion first
    EXPECT_EQ(port.Exchange("82 01 04 00 02 FF"), "A0 41 FF A0 51 FF");
}

} // namespace
