// Serial devices and the lines the checked cameras share, without windows:
// the device list, and opening, sharing, releasing and reopening lines through
// the VISCA engine, against the simulator's daisy chain on a real
// pseudo-terminal.
#include "SerialDevice.h"
#include "SerialLineUsers.h"
#include "SerialTestSupport.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <termios.h>

using namespace serial_test;
using camsim_test::SimProcess;

namespace {

VISCAEngine::Options SerialOnly()
{
    VISCAEngine::Options o;
    o.listen = false;
    o.serialReplyTimeoutMs = 500;
    o.logTraffic = false;
    return o;
}

// Sets an environment variable for the length of a scope. The environment belongs to the whole
// process and setenv is not safe beside threads that read it, so use this while no other thread
// does.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : m_name(name)
    {
        // The old value is copied before setenv runs, since the pointer from getenv may no longer
        // be valid after it. The comma keeps both assignments under the if.
        if (const char* old = getenv(name))
            m_old = old, m_had = true;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable()
    {
        // m_had tells a variable that was set to an empty string from one that was not set at all;
        // m_old is empty in both cases.
        if (m_had)
            setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name, m_old;
    bool m_had = false;
};

// ---------------------------------------------------------------- the list

TEST(SerialDevices, OffersEveryNamedDeviceOnceAndInOrderBeyondTen)
{
    // The terminals have to stay open until the list is checked, because a closed one disappears
    // from /dev/pts. They are held by pointer since Pty closes its descriptor when destroyed, and
    // a growing vector would copy and destroy the elements themselves.
    std::vector<std::unique_ptr<Pty>> ptys;
    std::string variable;
    std::vector<std::string> expected;
    for (int i = 0; i < 12; i++) {
        ptys.push_back(std::make_unique<Pty>());
        ASSERT_FALSE(ptys.back()->Path().empty());
        expected.push_back(ptys.back()->Path());
        variable += ptys.back()->Path() + "::"; // empty entries are left out
    }
    // The text now names 13 paths for 12 devices. The "::" left by the last round separates this
    // repeat from the path before it.
    variable += expected[3]; // a path named twice is listed once
    ScopedVariable env("TAVLIN_SERIAL_DEVICES", variable);

    const SerialDeviceList list = ListSerialDevices();
    EXPECT_TRUE(list.enumerated) << list.error;
    // The machine may have serial ports of its own, which follow the named ones, so the list can
    // be longer than expected. The check is fatal because the loop below indexes the list by the
    // expected size.
    ASSERT_GE(list.devices.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++) {
        EXPECT_EQ(list.devices[i].path, expected[i]) << i;
        EXPECT_EQ(list.devices[i].description, "") << "a pseudo-terminal says nothing about itself";
    }
    // Each pair is compared, the machine's own ports included, so a second entry for expected[3]
    // is found wherever it stands.
    for (size_t i = 0; i < list.devices.size(); i++) {
        for (size_t j = i + 1; j < list.devices.size(); j++)
            EXPECT_NE(list.devices[i].path, list.devices[j].path);
    }
}

TEST(SerialDevices, NamedDevicesComeFirstAndTakeTheSystemsDescription)
{
    struct Case {
        const char* name;
        std::vector<std::string> named;
        std::vector<SerialDeviceInfo> found;
        // The vectors are compared element by element, so the order counts as much as the content.
        // In the third case /dev/ttyUSB1 moves ahead of /dev/ttyUSB0 because it is named, and
        // brings its description along from the found list.
        std::vector<SerialDeviceInfo> offered;
    } cases[] = {
        {"natural order of the system's ports",
         {},
         {{"/dev/ttyUSB10", "B"}, {"/dev/ttyS0", ""}, {"/dev/ttyUSB2", "A"}, {"/dev/ttyACM0", "Modem"}},
         {{"/dev/ttyACM0", "Modem"}, {"/dev/ttyS0", ""}, {"/dev/ttyUSB2", "A"}, {"/dev/ttyUSB10", "B"}}},
        {"named first, in the given order",
         {"/dev/pts/9", "/dev/pts/3"},
         {{"/dev/ttyUSB0", "USB-RS232 Cable"}},
         {{"/dev/pts/9", ""}, {"/dev/pts/3", ""}, {"/dev/ttyUSB0", "USB-RS232 Cable"}}},
        {"a named port of the system keeps its description and is listed once",
         {"/dev/ttyUSB1"},
         {{"/dev/ttyUSB0", "X"}, {"/dev/ttyUSB1", "USB-RS232 Cable [FT4ABC12]"}},
         {{"/dev/ttyUSB1", "USB-RS232 Cable [FT4ABC12]"}, {"/dev/ttyUSB0", "X"}}},
        {"nothing at all", {}, {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MergeSerialDevices(c.named, c.found), c.offered) << c.name;
}

TEST(SerialDevices, VariableAndNaturalOrder)
{
    EXPECT_EQ(SplitSerialDeviceVariable("/dev/pts/1:/dev/pts/2"),
              (std::vector<std::string>{"/dev/pts/1", "/dev/pts/2"}));
    // Cut at its colons, this text has five pieces, and the three empty ones, at the start, in the
    // middle and at the end, are dropped.
    EXPECT_EQ(SplitSerialDeviceVariable(":/a::/b:"), (std::vector<std::string>{"/a", "/b"}));
    EXPECT_TRUE(SplitSerialDeviceVariable("").empty());

    // Runs of digits compare by value, so 2 comes before 10 although the character '1' sorts
    // before '2'. Equal paths are not less than each other, as sorting requires. When the values
    // are equal, as in 1 and 01, the one without the leading zero comes first, so two different
    // paths still have a fixed order.
    struct Order {
        const char* a;
        const char* b;
        bool less;
    } orders[] = {{"/dev/ttyUSB2", "/dev/ttyUSB10", true}, {"/dev/ttyUSB10", "/dev/ttyUSB2", false},
                  {"/dev/ttyS1", "/dev/ttyUSB0", true},    {"/dev/ttyUSB", "/dev/ttyUSB0", true},
                  {"/dev/ttyUSB0", "/dev/ttyUSB0", false}, {"/dev/ttyUSB01", "/dev/ttyUSB1", false},
                  {"/dev/ttyUSB1", "/dev/ttyUSB01", true}, {"/dev/pts/99", "/dev/pts/100", true}};
    for (const Order& o : orders)
        EXPECT_EQ(SerialPathLess(o.a, o.b), o.less) << o.a << " < " << o.b;
}

// ---------------------------------------------------------------- the lines

class SerialLines : public ::testing::Test {
protected:
    // A fatal failure here makes the test framework skip the test body, so the tests can rely on
    // m_pty naming a real terminal.
    void SetUp() override
    {
        ASSERT_TRUE(m_sim.Ready());
        m_pty = PtyOf(m_sim);
        ASSERT_FALSE(m_pty.empty());
    }

    // The first byte of the camera's answer to a version inquiry, or the outcome's name.
    std::string Answer(const std::string& address)
    {
        const VISCAResult r = Ask(m_engine, address, INQ_CAM_VERSION).get();
        if (!r.Succeeded())
            return VISCAOutcomeName(r.outcome);
        // The first byte names the sender, (8 + address) * 16: camera 1 answers with 90 and camera
        // 2 with A0. The second, 50, marks a completed inquiry. The reply must hold at least two
        // bytes for this range to be valid.
        return camsim_test::ToHex({r.reply.begin(), r.reply.begin() + 2});
    }

    // The order of these members matters. They are built from top to bottom and destroyed in
    // reverse, so m_lines, which keeps a pointer to m_engine, goes before the engine does, and the
    // log capture outlives them all.
    LogCapture m_log;
    SimProcess m_sim{{"--serial", "2"}, 2};
    std::string m_pty;
    VISCAEngine m_engine{SerialOnly()};
    SerialLineUsers m_lines{&m_engine};
};

TEST_F(SerialLines, FirstUserOpensFurtherUsersShareTheLastCloses)
{
    const SerialLineUsers::OpenResult first = m_lines.Acquire(m_pty);
    ASSERT_TRUE(first.Ok()) << first.reason;
    EXPECT_EQ(first.how, SerialLineUsers::How::Opened);
    EXPECT_GT(first.fd, 0);
    const SerialLineUsers::OpenResult second = m_lines.Acquire(m_pty);
    EXPECT_EQ(second.how, SerialLineUsers::How::Shared);
    EXPECT_EQ(second.fd, first.fd);
    EXPECT_EQ(m_lines.Users(m_pty), 2);
    EXPECT_EQ(OpenDescriptorsOn(m_pty), 1) << "one descriptor for both cameras";

    // Both cameras of the daisy chain answer from their own address.
    EXPECT_EQ(Answer(m_pty + ":81"), "90 50");
    EXPECT_EQ(Answer(m_pty + ":82"), "A0 50");

    // Release returns the number of users left: 2 becomes 1 and the line stays open, then 1
    // becomes 0 and it closes.
    EXPECT_EQ(m_lines.Release(m_pty), 1);
    EXPECT_TRUE(m_lines.IsOpen(m_pty));
    EXPECT_EQ(Answer(m_pty + ":82"), "A0 50") << "the other camera keeps working";

    EXPECT_EQ(m_lines.Release(m_pty), 0);
    EXPECT_FALSE(m_lines.IsOpen(m_pty));
    EXPECT_EQ(m_lines.Descriptor(m_pty), -1);
    EXPECT_EQ(OpenDescriptorsOn(m_pty), 0);
    // A request for a closed line ends with an outcome of its own, NoTransport, which sets it
    // apart from a camera that is silent on an open line.
    EXPECT_EQ(Answer(m_pty + ":81"), VISCAOutcomeName(VISCAOutcome::NoTransport));

    // A release too many changes nothing; the next user opens the line again.
    EXPECT_EQ(m_lines.Release(m_pty), 0);
    // The count stops at 0. If it fell to -1, the next Acquire would bring it only to 0 and the
    // line would be open without a counted user.
    EXPECT_EQ(m_lines.Users(m_pty), 0);
    EXPECT_EQ(m_lines.Acquire(m_pty).how, SerialLineUsers::How::Opened);
    EXPECT_EQ(Answer(m_pty + ":81"), "90 50");
    EXPECT_EQ(OpenDescriptorsOn(m_pty), 1);
}

TEST_F(SerialLines, BaudRateAppliesToBothDirectionsWhenTheLineOpens)
{
    struct Case {
        int baud;
        speed_t speed;
    } cases[] = {{38400, B38400}, {9600, B9600}};
    for (const Case& c : cases) {
        // The rate is stored for the device and takes effect at the next opening, so it has to be
        // set before Acquire.
        m_lines.SetBaud(m_pty, c.baud);
        EXPECT_EQ(m_lines.Baud(m_pty), c.baud);
        ASSERT_TRUE(m_lines.Acquire(m_pty).Ok());
        termios t{};
        ASSERT_EQ(tcgetattr(m_lines.Descriptor(m_pty), &t), 0);
        EXPECT_EQ(cfgetispeed(&t), c.speed) << c.baud;
        EXPECT_EQ(cfgetospeed(&t), c.speed) << c.baud;
        // A pseudo-terminal carries bytes whatever rate is set, so the simulator answers at both.
        // The rate itself is proved by the termios checks above.
        EXPECT_EQ(Answer(m_pty + ":81"), "90 50");
        // Closes the line between the cases. Otherwise the second Acquire would share the line
        // opened at 38400 and the 9600 setting would not be applied.
        m_lines.Release(m_pty);
    }
    EXPECT_EQ(m_lines.Baud("/dev/never-set"), SerialLineUsers::DEFAULT_BAUD);
}

TEST_F(SerialLines, ADeviceThatCannotBeOpenedLeavesTheOtherLineWorking)
{
    ASSERT_TRUE(m_lines.Acquire(m_pty).Ok());
    // A second terminal, separate from the one in m_pty, so that the exclusive hold in the last
    // case does not touch the working line.
    Pty held;
    ASSERT_FALSE(held.Path().empty());
    struct Case {
        std::string device;
        int error;
        const char* says;
    } cases[] = {{"/dev/tavlin-no-such-port", ENOENT, "is not there"},
                 {"/dev/null", ENOTTY, "is not a serial port"},
                 {held.Path(), EBUSY, "is in use by another program"}};
    for (const Case& c : cases) {
        std::unique_ptr<HeldByAnotherProgram> other;
        // The other two devices fail by themselves: one path does not exist, and /dev/null opens
        // but refuses terminal calls. The holder must be made on this thread, since the capability
        // it lowers belongs to the calling thread.
        if (c.error == EBUSY) {
            other = std::make_unique<HeldByAnotherProgram>(c.device);
            ASSERT_TRUE(other->Holding());
        }
        const SerialLineUsers::OpenResult r = m_lines.Acquire(c.device);
        // Ends the hold and restores the thread's capability before the checks, so the working
        // line is tested under normal conditions.
        other.reset();
        EXPECT_FALSE(r.Ok()) << c.device;
        EXPECT_EQ(r.error, c.error) << c.device << ": " << r.reason;
        EXPECT_EQ(m_lines.Users(c.device), 0) << "no user is counted for a line that did not open";
        const std::string text = SerialLineUsers::OpenFailureText(c.device, r.error, r.reason);
        EXPECT_NE(text.find(c.device), std::string::npos) << text;
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        EXPECT_EQ(Answer(m_pty + ":81"), "90 50") << "after " << c.device;
    }
    EXPECT_EQ(m_lines.Users(m_pty), 1);
}

// A null engine is a valid state: Acquire reports a failure without counting a user, and the other
// calls give empty or zero results.
TEST(SerialLineUsersAlone, WithoutAnEngineNothingOpens)
{
    SerialLineUsers lines;
    const SerialLineUsers::OpenResult r = lines.Acquire("/dev/ttyS0");
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(lines.Users("/dev/ttyS0"), 0);
    EXPECT_FALSE(lines.InUse());
    EXPECT_EQ(lines.Release("/dev/ttyS0"), 0);
    EXPECT_TRUE(lines.TakeLost().empty());
}

TEST(SerialLineUsersAlone, DeviceOfAnAddressAndTheFailureTexts)
{
    EXPECT_EQ(SerialLineUsers::DeviceOf("/dev/ttyUSB0:81"), "/dev/ttyUSB0");
    EXPECT_EQ(SerialLineUsers::DeviceOf("/dev/ttyUSB0:1"), "/dev/ttyUSB0");
    EXPECT_EQ(SerialLineUsers::DeviceOf("/dev/ttyUSB0"), "/dev/ttyUSB0");
    EXPECT_EQ(SerialLineUsers::DeviceOf(":81"), "");
    // The path has colons of its own, so just the last one, before the camera's address, may be
    // cut. Cutting at the first would leave "/dev/serial/by-path/pci-0000".
    EXPECT_EQ(SerialLineUsers::DeviceOf("/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0:81"),
              "/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0");

    // EBUSY and ENOENT have texts that tell the user what to do. Another error number gives the
    // system's own message, here in its English wording, and with error 0 the reason stands in
    // brackets instead.
    struct Case {
        int error;
        const char* reason;
        const char* text;
    } cases[] = {
        {EBUSY, "",
         "The serial port /dev/ttyUSB0 is in use by another program. Close that program, then check the "
         "camera again."},
        {ENOENT, "", "The serial port /dev/ttyUSB0 is not there. Plug the adapter in, then check the camera again."},
        {EIO, "", "Cannot open the serial port /dev/ttyUSB0: Input/output error."},
        {0, "no VISCA engine", "Cannot open the serial port /dev/ttyUSB0 (no VISCA engine)."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SerialLineUsers::OpenFailureText("/dev/ttyUSB0", c.error, c.reason), c.text);
}

// ---------------------------------------------------------------- a device that goes away

TEST(SerialLinesLost, AnUnpluggedDeviceIsReportedOnceAndOpensAgainWhenPluggedBackIn)
{
    LogCapture log;
    VISCAEngine engine(SerialOnly());
    SerialLineUsers lines(&engine);
    // The lines know the camera by this link and not by the terminal behind it, so the device
    // keeps its name when a new simulator brings a different terminal.
    PluggableDevice device;
    ASSERT_FALSE(device.Path().empty());
    auto sim = std::make_unique<SimProcess>(std::vector<std::string>{"--serial", "2"}, 2);
    ASSERT_TRUE(sim->Ready());
    ASSERT_TRUE(device.PlugIn(PtyOf(*sim)));

    ASSERT_TRUE(lines.Acquire(device.Path()).Ok());
    ASSERT_EQ(lines.Acquire(device.Path()).how, SerialLineUsers::How::Shared);
    EXPECT_TRUE(lines.TakeLost().empty());
    ASSERT_TRUE(Ask(engine, device.Path() + ":82", INQ_CAM_VERSION).get().Succeeded());

    // Unplugged: the far end goes away; the engine closes the line.
    sim->Kill();
    device.Unplug();
    // The engine notices the hang-up on its own thread, some time after Kill returns, so the state
    // is polled and not checked at once.
    ASSERT_TRUE(WaitUntil([&] { return !lines.IsOpen(device.Path()); }));
    // TakeLost hands over the lost devices and clears its list, which is why the second call finds
    // nothing. Two users of one line still make a single entry.
    EXPECT_EQ(lines.TakeLost(), std::vector<std::string>{device.Path()});
    EXPECT_TRUE(lines.TakeLost().empty()) << "reported once";
    EXPECT_EQ(lines.Users(device.Path()), 2) << "its cameras are still checked";
    EXPECT_EQ(Ask(engine, device.Path() + ":81", INQ_CAM_VERSION).get().outcome, VISCAOutcome::NoTransport);

    // Still unplugged: the camera checked again is refused; nothing is counted.
    lines.Release(device.Path());
    const SerialLineUsers::OpenResult refused = lines.Acquire(device.Path());
    EXPECT_FALSE(refused.Ok());
    EXPECT_EQ(refused.error, ENOENT);
    // The release took the count from 2 to 1, and the refused Acquire left it there.
    EXPECT_EQ(lines.Users(device.Path()), 1);

    // Plugged back in: the camera checked again opens the line, and the one
    // that stayed checked talks again.
    sim = std::make_unique<SimProcess>(std::vector<std::string>{"--serial", "2"}, 2);
    ASSERT_TRUE(sim->Ready());
    ASSERT_TRUE(device.PlugIn(PtyOf(*sim)));
    const SerialLineUsers::OpenResult again = lines.Acquire(device.Path());
    ASSERT_TRUE(again.Ok()) << again.reason;
    // Reopened, not Opened, because one user had stayed on the closed line. The count goes from 1
    // back to 2.
    EXPECT_EQ(again.how, SerialLineUsers::How::Reopened);
    EXPECT_EQ(lines.Users(device.Path()), 2);
    EXPECT_TRUE(lines.TakeLost().empty());
    EXPECT_TRUE(Ask(engine, device.Path() + ":81", INQ_CAM_VERSION).get().Succeeded());
    EXPECT_TRUE(Ask(engine, device.Path() + ":82", INQ_CAM_VERSION).get().Succeeded());

    // Lost again later: reported again.
    sim->Kill();
    // This time the link is left in place, so the loss is noticed by the hang-up alone and does
    // not depend on the path vanishing.
    ASSERT_TRUE(WaitUntil([&] { return !lines.IsOpen(device.Path()); }));
    EXPECT_EQ(lines.TakeLost().size(), 1u);
}

TEST(SerialLinesLost, CloseAllClosesEveryLineWhateverItsUsers)
{
    VISCAEngine engine(SerialOnly());
    SerialLineUsers lines(&engine);
    SimProcess a({"--serial", "1"}, 1), b({"--serial", "1"}, 1);
    ASSERT_TRUE(a.Ready() && b.Ready());
    const std::string pa = PtyOf(a), pb = PtyOf(b);
    ASSERT_TRUE(lines.Acquire(pa).Ok());
    ASSERT_TRUE(lines.Acquire(pa).Ok());
    ASSERT_TRUE(lines.Acquire(pb).Ok());
    EXPECT_TRUE(lines.InUse());
    lines.CloseAll();
    EXPECT_FALSE(lines.InUse());
    EXPECT_EQ(lines.Users(pa), 0);
    EXPECT_FALSE(lines.IsOpen(pa));
    EXPECT_FALSE(lines.IsOpen(pb));
    // Counts cannot be negative, so a sum of 0 means that neither device is open. Both simulators
    // are still running here, so their terminals exist and the paths still resolve.
    EXPECT_EQ(OpenDescriptorsOn(pa) + OpenDescriptorsOn(pb), 0);
    EXPECT_TRUE(lines.TakeLost().empty()) << "closed on purpose is not lost";
}

} // namespace
