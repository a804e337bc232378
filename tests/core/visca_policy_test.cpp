// The rules the VISCA engine applies to requests, without sockets: how an
// address names its camera (and so its link) and its transport, which
// requests replace each other while they wait, and which go ahead of the
// others.
#include "VISCAPolicy.h"
#include "VISCATransport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The last colon splits the device path from the address. What follows is read as hexadecimal and
// cut to its low byte: 181 becomes 0x181, then 0x81. Text with no hex digit gives 0, whereas a
// missing colon or an empty path makes the target invalid.
TEST(VISCAPolicy, SerialAddressByteIsTheHexadecimalTextAfterTheColon)
{
    struct Case {
        const char* address;
        bool valid;
        const char* device;
        unsigned char byte;
    } cases[] = {
        {"/dev/x:81", true, "/dev/x", 0x81},
        {"/dev/x:82", true, "/dev/x", 0x82},
        {"/dev/x:1", true, "/dev/x", 0x01},
        {"/dev/x:", true, "/dev/x", 0x00},
        {"/dev/x:zz", true, "/dev/x", 0x00},
        {"/dev/x:181", true, "/dev/x", 0x81}, // the low byte
        {"/dev/x", false, "", 0},
        {":81", false, "", 0},
        // Paths that hold colons of their own: the address follows the last.
        {"/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0:81", true,
         "/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0", 0x81},
        {"/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0:1", true,
         "/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0", 0x01},
    };
    for (const Case& c : cases) {
        const VISCATarget t = ParseVISCATarget(c.address, true);
        EXPECT_EQ(t.valid, c.valid) << c.address;
        if (!c.valid)
            continue;
        EXPECT_TRUE(t.serial);
        EXPECT_EQ(t.device, c.device) << c.address;
        EXPECT_EQ(t.address, c.byte) << c.address;
    }
}

// The port after the colon plays no part in the host. An empty host or a text with a space in it
// is refused.
TEST(VISCAPolicy, NetworkAddressIsTheHostBeforeTheColon)
{
    struct Case {
        const char* address;
        bool valid;
        const char* host;
    } cases[] = {
        {"192.168.0.10:5961", true, "192.168.0.10"},
        {"192.168.0.10", true, "192.168.0.10"},
        {"camera-3.studio", true, "camera-3.studio"},
        {"", false, ""},
        {":5961", false, ""},
        {"192.168.0.10 x", false, ""},
    };
    for (const Case& c : cases) {
        const VISCATarget t = ParseVISCATarget(c.address, false);
        EXPECT_EQ(t.valid, c.valid) << c.address;
        if (c.valid) {
            EXPECT_EQ(t.host, c.host) << c.address;
        }
    }
}

// A text without a scheme means VISCA over IP on port 52381, whatever port it carries; only with a
// scheme does the port after the colon count. If a scheme comes without a port, raw-tcp falls back
// to 5678 and raw-udp to 1259. Ports outside 1 to 65535 are refused, not wrapped, so 65536 does
// not turn into 0.
TEST(VISCAPolicy, ATargetNamesItsTransportAndPortOrMeansVISCAOverIP)
{
    struct Case {
        const char* text;
        const char* host; // empty: refused
        const char* transport;
        int port;
        const char* error;
    } cases[] = {
        {"192.168.0.20", "192.168.0.20", "visca-ip", 52381, ""},
        {"192.168.0.20:5961", "192.168.0.20", "visca-ip", 52381, ""}, // the video source's port
        {"raw-tcp://192.168.0.20:5678", "192.168.0.20", "raw-tcp", 5678, ""},
        {"raw-tcp://192.168.0.20", "192.168.0.20", "raw-tcp", 5678, ""},
        {"raw-udp://camera-3.studio", "camera-3.studio", "raw-udp", 1259, ""},
        {"raw-udp://camera-3.studio:1", "camera-3.studio", "raw-udp", 1, ""},
        {"visca-ip://10.0.0.5:52400", "10.0.0.5", "visca-ip", 52400, ""},
        {"raw-tcp://10.0.0.5:65535", "10.0.0.5", "raw-tcp", 65535, ""},
        {"raw-tcp://10.0.0.5:65536", "", "", 0,
         "port 65536 is out of range (1 to 65535) in 'raw-tcp://10.0.0.5:65536'"},
        {"raw-tcp://10.0.0.5:0", "", "", 0, "port 0 is out of range (1 to 65535)"},
        {"raw-tcp://10.0.0.5:99999999999", "", "", 0, "port 99999999999 is out of range"},
        {"raw-tcp://10.0.0.5:-1", "", "", 0, "port '-1' is not a number from 1 to 65535"},
        {"raw-tcp://10.0.0.5: 80", "", "", 0, "port ' 80' is not a number"},
        {"raw-tcp://10.0.0.5:", "", "", 0, "no port given (a number from 1 to 65535) in 'raw-tcp://10.0.0.5:'"},
        {"raw-tcp://:5678", "", "", 0, "names no host"},
        {"udp://10.0.0.5:1259", "", "", 0, "unknown transport 'udp'"},
        {"", "", "", 0, "names no host"},
    };
    for (const Case& c : cases) {
        std::string host, error;
        VISCATransport t;
        const bool ok = ParseVISCANetworkTarget(c.text, host, t, error);
        // An empty expected host marks a row that must be refused.
        EXPECT_EQ(ok, *c.host != 0) << c.text;
        if (ok) {
            EXPECT_EQ(host, c.host) << c.text;
            EXPECT_STREQ(t.Name(), c.transport) << c.text;
            EXPECT_EQ(t.port, c.port) << c.text;
            // The URL states the port even when the input left it out, so a raw-udp target without
            // one ends in :1259.
            EXPECT_EQ(t.Url(host), std::string(c.transport) + "://" + c.host + ":" + std::to_string(c.port));
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": " << error;
        }
    }
}

TEST(VISCAPolicy, OneCameraOneLink)
{
    auto key = [](const char* address, bool serial) { return ParseVISCATarget(address, serial).Key(); };
    // The video source's port does not make another camera: one numbering.
    EXPECT_EQ(key("10.0.0.5:5961", false), key("10.0.0.5", false));
    // The key depends on the parsed byte, so writing the address with or without 0x makes no
    // difference.
    EXPECT_EQ(key("/dev/x:81", true), key("/dev/x:0x81", true));
    EXPECT_NE(key("10.0.0.5", false), key("10.0.0.6", false));
    EXPECT_NE(key("/dev/x:81", true), key("/dev/x:82", true));
    EXPECT_NE(key("/dev/x:81", true), key("/dev/y:81", true));
    // The same text names a serial device in one call and a host in the other, so the kind of link
    // must be part of the key.
    EXPECT_NE(key("x:81", true), key("x:81", false));
    // Invalid targets share the empty key, so they would compare equal to each other.
    EXPECT_EQ(key("", false), "");
}

// A camera at 0x81 to 0x87 answers with its number plus 8 in the high half of the byte: 0x82 gives
// (2 + 8) * 16 = 0xA0. An address without the 0x80 bit does not match. The last row guards the
// edge: for 0x88 the sum is 0x100, whose low byte 0x00 would otherwise equal the first byte.
TEST(VISCAPolicy, SerialReplyComesFromTheCamerasOwnAddress)
{
    struct Case {
        unsigned char first, address;
        bool from;
    } cases[] = {{0x90, 0x81, true},  {0xA0, 0x82, true},  {0xF0, 0x87, true},  {0xA0, 0x81, false},
                 {0x90, 0x82, false}, {0x90, 0x01, false}, {0x00, 0x00, false}, {0x00, 0x88, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsSerialReplyFrom(c.first, c.address), c.from) << std::hex << int(c.first) << " " << int(c.address);
}

// VISCACoalesceKey gives requests that may replace each other the same number. 0 means that the
// request has to stay in the queue, so two zeros are not a match.
TEST(VISCAPolicy, OnlyValuesOfTheSameControlReplaceEachOther)
{
    unsigned char a[18] = {}, b[18] = {};
    // b differs from a in two argument bytes, so equal keys below show that the arguments of those
    // commands do not count.
    b[0] = 7;
    b[3] = 2;
    auto key = [&](VISCA_COMMAND_TYPE t, const unsigned char* args) { return VISCACoalesceKey(t, args); };
    // A newer value, speed or direction of the same control replaces the waiting one.
    EXPECT_NE(key(COM_ZOOM_DIRECT, a), 0);
    EXPECT_EQ(key(COM_ZOOM_DIRECT, a), key(COM_ZOOM_DIRECT, b));
    EXPECT_EQ(key(COM_PAN_TILT_DRIVE_UP, a), key(COM_PAN_TILT_DRIVE_LEFT, b));
    // A drive with zoom and one without share a key, so either may replace the other.
    EXPECT_EQ(key(COM_PAN_TILT_DRIVE_UP, a), key(COM_PAN_TILT_ZOOM_DRIVE_UP, a));
    EXPECT_EQ(key(COM_ZOOM_TELE, a), key(COM_ZOOM_WIDE, a));
    // Different controls never do.
    EXPECT_NE(key(COM_ZOOM_TELE, a), key(COM_PAN_TILT_DRIVE_UP, a));
    EXPECT_NE(key(COM_ZOOM_TELE, a), key(COM_FOCUS_FAR, a));
    EXPECT_NE(key(COM_ZOOM_DIRECT, a), key(COM_FOCUS_DIRECT, a));
    unsigned char red[18] = {}, blue[18] = {};
    // For the colour gain, byte 1 is part of the key. Without it a waiting red value would be lost
    // to a later blue one.
    red[1] = 1;
    blue[1] = 4;
    EXPECT_NE(key(COM_EX_COLOR_GAIN, red), key(COM_EX_COLOR_GAIN, blue));
    // Stops, recalls, stores, switches and inquiries are never dropped.
    for (VISCA_COMMAND_TYPE t : {COM_PAN_TILT_DRIVE_STOP, COM_ZOOM_STOP, COM_MEMORY_RECALL, COM_MEMORY_SET,
                                 COM_WB_MANUAL, INQ_ZOOM_POSITION, COM_PAN_TILT_DRIVE_HOME})
        EXPECT_EQ(key(t, a), 0) << FindVISCACommand(t)->name;
}

// IsUrgentVISCA tells which requests go first, and UrgentSupersedes which waiting ones they
// remove. A pan/tilt stop removes pan/tilt drives, with or without zoom, but leaves a separate
// zoom alone; a memory recall removes zoom and focus drives too. Waiting stops, recalls and white
// balance changes stay.
TEST(VISCAPolicy, StopsAndRecallsGoAheadAndDropOnlyTheDrivesTheyMakePointless)
{
    for (VISCA_COMMAND_TYPE t :
         {COM_PAN_TILT_DRIVE_STOP, COM_MEMORY_RECALL, COM_SWING_RECALL, COM_PATTERN_RECALL, COM_GROUP_RECALL})
        EXPECT_TRUE(IsUrgentVISCA(t)) << FindVISCACommand(t)->name;
    // Being a stop is not enough: a zoom stop waits its turn.
    for (VISCA_COMMAND_TYPE t : {COM_ZOOM_STOP, COM_MEMORY_SET, COM_PAN_TILT_DRIVE_UP, INQ_ZOOM_POSITION})
        EXPECT_FALSE(IsUrgentVISCA(t)) << FindVISCACommand(t)->name;

    struct Case {
        VISCA_COMMAND_TYPE urgent, waiting;
        bool dropped;
    } cases[] = {
        {COM_PAN_TILT_DRIVE_STOP, COM_PAN_TILT_DRIVE_UP, true},
        {COM_PAN_TILT_DRIVE_STOP, COM_PAN_TILT_ZOOM_DRIVE_UP, true},
        {COM_PAN_TILT_DRIVE_STOP, COM_ZOOM_TELE, false},
        {COM_PAN_TILT_DRIVE_STOP, COM_ZOOM_DIRECT, false},
        {COM_PAN_TILT_DRIVE_STOP, COM_MEMORY_RECALL, false},
        {COM_MEMORY_RECALL, COM_PAN_TILT_DRIVE_UP, true},
        {COM_MEMORY_RECALL, COM_ZOOM_TELE, true},
        {COM_MEMORY_RECALL, COM_FOCUS_FAR, true},
        {COM_MEMORY_RECALL, COM_WB_MANUAL, false},
        {COM_MEMORY_RECALL, COM_PAN_TILT_DRIVE_STOP, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UrgentSupersedes(c.urgent, c.waiting), c.dropped)
            << FindVISCACommand(c.urgent)->name << " / " << FindVISCACommand(c.waiting)->name;
}

} // namespace
