// Discovery: simulated cameras appear as sources, and leave.
#include "NdiHarness.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

using namespace ndi_test;
using namespace std::chrono_literals;

namespace {

// Gives each test a finder of its own, created before the test body starts its cameras and
// destroyed after it.
class FinderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first field asks for sources on this machine too. The simulators run here, so most
        // tests would see nothing without it.
        NDIlib_find_create_t settings{true, nullptr, nullptr};
        m_finder = Runtime().find_create_v2(&settings);
        ASSERT_NE(m_finder, nullptr);
    }
    void TearDown() override
    {
        // TearDown runs even when the assertion in SetUp has failed, and the finder is null then.
        if (m_finder)
            Runtime().find_destroy(m_finder);
    }
    NDIlib_find_instance_t m_finder = nullptr;
};

// Addresses 127.0.60.11 to 127.0.60.14.
TEST_F(FinderTest, FindsSeveralCamerasAndForgetsThoseThatLeave)
{
    // These three cameras share one process, so a single Kill silences them together. The fourth
    // has its own process and can stop while the others keep running.
    Camsim group({"--ip", "127.0.60.11,name=CAM ONE", "--ip", "127.0.60.12,name=CAM TWO", "--ip",
                  "127.0.60.13,name=CAM THREE", "--width", "320", "--height", "180"});
    ASSERT_TRUE(group.Ready());
    Camsim leaving({"--ip", "127.0.60.14,name=LEAVING", "--width", "320", "--height", "180"});
    ASSERT_TRUE(leaving.Ready());

    // The maps are compared whole, so a wrong name, a wrong port or an unexpected extra source in
    // the range fails as surely as a missing camera.
    const std::map<std::string, std::string> expected = {{"127.0.60.11:5961", "CAM ONE"},
                                                         {"127.0.60.12:5961", "CAM TWO"},
                                                         {"127.0.60.13:5961", "CAM THREE"},
                                                         {"127.0.60.14:5961", "LEAVING"}};
    // With no colon at the end, this prefix covers all four addresses at once, along with the
    // other hosts whose last number begins with 1.
    auto ours = [](const std::map<std::string, std::string>& all) { return WithPrefix(all, "127.0.60.1"); };
    // A camera that is already running appears within a second of the finder's start.
    EXPECT_TRUE(WaitForSources(
        m_finder, [&](const auto& all) { return ours(all) == expected; }, 1s))
        << "have " << ours(Sources(m_finder)).size() << " of 4";

    // An orderly stop says goodbye: gone at once.
    leaving.Stop();
    // Expecting the other three to remain shows that one departure does not clear the whole list.
    auto without = expected;
    without.erase("127.0.60.14:5961");
    EXPECT_TRUE(WaitForSources(
        m_finder, [&](const auto& all) { return ours(all) == without; }, 1s));

    // A camera that dies silently is forgotten within a few seconds.
    group.Kill();
    // The limit is longer than for the orderly stop, since only the lack of further announcements
    // can tell the finder that these cameras are gone.
    EXPECT_TRUE(WaitForSources(
        m_finder, [&](const auto& all) { return ours(all).empty(); }, 4s));
}

// Address 127.0.60.15.
TEST_F(FinderTest, ACameraAppearsWithinASecondOfItsStart)
{
    // Makes sure that the address is not listed yet, so that its later appearance can only come
    // from the camera started below.
    ASSERT_TRUE(WithPrefix(Sources(m_finder), "127.0.60.15:").empty());
    // Taken before the process is launched. The wait below allows one second from the ready line,
    // while the final check bounds launch and discovery together at five.
    const auto start = std::chrono::steady_clock::now();
    Camsim camera({"--ip", "127.0.60.15,name=LATE", "--width", "320", "--height", "180"});
    ASSERT_TRUE(camera.Ready());
    EXPECT_TRUE(WaitForSources(
        m_finder, [](const auto& all) { return WithPrefix(all, "127.0.60.15:").count("127.0.60.15:5961") == 1; }, 1s));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST_F(FinderTest, HidesThisMachinesSourcesWhenAskedTo)
{
    // Same settings as the fixture's finder except for the first field, so that any difference in
    // what the two see comes from that flag.
    NDIlib_find_create_t settings{false, nullptr, nullptr};
    NDIlib_find_instance_t remoteOnly = Runtime().find_create_v2(&settings);
    ASSERT_NE(remoteOnly, nullptr);
    Camsim camera({"--ip", "127.0.60.16,name=LOCAL", "--width", "320", "--height", "180"});
    ASSERT_TRUE(camera.Ready());
    // The finder that shows local sources sees it; the other does not.
    EXPECT_TRUE(WaitForSources(
        m_finder, [](const auto& all) { return WithPrefix(all, "127.0.60.16:").size() == 1; }, 2s));
    // Checked only after the other finder has seen the camera; an empty list before that might
    // just mean that no announcement had gone out yet.
    EXPECT_TRUE(WithPrefix(Sources(remoteOnly), "127.0.60.16:").empty());
    // TearDown destroys only the fixture's finder, so this one has to be released here.
    Runtime().find_destroy(remoteOnly);
}

// A camera on its own host: in a network namespace, 10.61.60.2, reached
// through a veth pair whose near end is 10.61.60.1.
TEST_F(FinderTest, FindsAndReceivesACameraInAnotherNetworkNamespace)
{
    // Declared before the camera because locals are destroyed in reverse order: the camera object
    // goes first, while its namespace object still exists.
    Netns host("tavndi-disc", "10.61.60.1", "10.61.60.2");
    if (!host.Ok())
        GTEST_SKIP() << "network namespaces need root and the ip tool";
    Camsim camera({"--ip", "10.61.60.2,name=REMOTE", "--width", "320", "--height", "180"},
                  {"ip", "netns", "exec", host.Name()});
    ASSERT_TRUE(camera.Ready());

    EXPECT_TRUE(WaitForSources(
        m_finder, [](const auto& all) { return WithPrefix(all, "10.61.60.2:").count("10.61.60.2:5961") == 1; }, 2s));
    // Sources returns a temporary map, so indexing it is allowed; a url that has vanished yields
    // an empty name and a failed comparison.
    EXPECT_EQ(Sources(m_finder)["10.61.60.2:5961"], "REMOTE");

    // Frames cross the network as from another machine.
    setenv("TAVLIN_NDI_TRANSPORT", "tcp", 1);
    // Hold the size of the last frame seen. They stay zero if none arrives, so the size checks
    // fail as well.
    int width = 0, height = 0;
    const int frames = CaptureFrames("10.61.60.2:5961", NDIlib_recv_bandwidth_highest,
                                     NDIlib_recv_color_format_RGBX_RGBA, 3, 5s, [&](const NDIlib_video_frame_v2_t& f) {
                                         width = f.xres;
                                         height = f.yres;
                                     });
    // The environment belongs to the whole process, so the setting is removed before later tests
    // run here.
    unsetenv("TAVLIN_NDI_TRANSPORT");
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 180);

    camera.Stop();
    EXPECT_TRUE(WaitForSources(
        m_finder, [](const auto& all) { return WithPrefix(all, "10.61.60.2:").empty(); }, 1s));
}

// Datagrams that are not announcements, or lie about their sender, change nothing.
TEST_F(FinderTest, IgnoresMalformedAndForeignAnnouncements)
{
    // A bare UDP socket plays the camera, which lets the test send text that a real simulator
    // would not. Sending to a broadcast address requires SO_BROADCAST.
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.60.17", &from.sin_addr);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from), 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    // Announcements go to port 5960, here through the loopback network's broadcast address; 5961
    // in the urls is the video port.
    to.sin_port = htons(5960);
    inet_pton(AF_INET, "127.255.255.255", &to.sin_addr);

    // The entry with a NUL in its name passes its length, as the text would otherwise end at that
    // byte: 18 bytes for the first line, 9 for the name line and 21 for the url line make 48.
    const std::string bad[] = {
        "",
        "hello",
        "TAVNDI/1 ANNOUNCE\nname=NO URL\n",
        "TAVNDI/1 ANNOUNCE\nurl=127.0.60.17:5961\n",                // no name
        "TAVNDI/1 ANNOUNCE\nname=X\nurl=127.0.60.17\n",             // no port
        "TAVNDI/1 ANNOUNCE\nname=X\nurl=127.0.60.17:99999\n",       // bad port
        "TAVNDI/1 ANNOUNCE\nname=X\nurl=300.0.60.17:5961\n",        // bad address
        "TAVNDI/1 ANNOUNCE\nname=X\nurl=127.0.60.18:5961\n",        // another sender's address
        "TAVNDI/1 ANNOUNCE\nname=\x01\x02\nurl=127.0.60.17:5961\n", // control characters
        std::string("TAVNDI/1 ANNOUNCE\nname=A\0B\nurl=127.0.60.17:5961\n", 48),
        "TAVNDI/1 ANNOUNCE\nname=" + std::string(400, 'N') + "\nurl=127.0.60.17:5961\n",
        std::string(2000, 'x'),
    };
    for (const std::string& d : bad)
        sendto(fd, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    // There is no event to wait for when nothing should happen, so the finder gets a fixed time to
    // take in the datagrams before its list is read.
    std::this_thread::sleep_for(300ms);
    const auto all = Sources(m_finder);
    EXPECT_TRUE(WithPrefix(all, "127.0.60.17:").empty());
    EXPECT_TRUE(WithPrefix(all, "127.0.60.18:").empty());

    // A well-formed one from the same socket is taken.
    const std::string good = "TAVNDI/1 ANNOUNCE\nname=HAND MADE\nurl=127.0.60.17:5961\n";
    // This also validates the checks above: it uses the same socket and destination, so the
    // earlier datagrams were on a working path and their absence from the list means rejection.
    sendto(fd, good.data(), good.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    EXPECT_TRUE(WaitForSources(
        m_finder, [](const auto& all) { return WithPrefix(all, "127.0.60.17:").count("127.0.60.17:5961") == 1; }, 1s));
    close(fd);
}

} // namespace
