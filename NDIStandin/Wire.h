// The stand-in runtime's wire protocol, shared by the runtime (finder and
// receiver side) and the camera simulator (source side).
//
// Discovery: every source sends a text datagram to the broadcast address of
// the network it lives on (127.255.255.255 for loopback addresses), UDP port
// kDiscoveryPort, when it starts and every kAnnounceIntervalMs after, and a
// farewell when it stops. Finders listen on that port on all interfaces and
// forget a source not heard for kSourceExpiryMs.
//
//   TAVNDI/1 ANNOUNCE\nname=<NDI name>\nurl=<a.b.c.d:port>\n
//   TAVNDI/1 BYE\nurl=<a.b.c.d:port>\n
//
// Video: a receiver opens a TCP connection to the source's url and sends one
// Hello. The source then sends frames (FrameHeader followed by stride x height
// bytes of pixels) at its frame rate, skipping frames the receiver is too slow
// to take. The receiver may send PtzRequest records at any time. All integers
// are little-endian.
#pragma once

#include <netinet/in.h>
#include <stdint.h>

#include <string>

namespace ndiwire {

constexpr uint16_t kDiscoveryPort = 5960;
constexpr uint16_t kDefaultVideoPort = 5961;
constexpr int kAnnounceIntervalMs = 300;
constexpr int kSourceExpiryMs = 2500;
constexpr size_t kMaxDatagram = 1024;
constexpr size_t kMaxNameLength = 255;
constexpr int kMaxFrameSide = 8192;

constexpr uint32_t kHelloMagic = 0x31485654; // "TVH1"
constexpr uint32_t kFrameMagic = 0x31465654; // "TVF1"
constexpr uint32_t kPtzMagic = 0x31505654;   // "TVP1"

struct Hello {
    uint32_t magic = kHelloMagic;
    int32_t bandwidth = 100; // as in the receiver settings: 100 highest, 0 lowest, 10 audio only, -10 metadata only
    int32_t colorFormat = 2; // as in the receiver settings
    uint32_t reserved = 0;
    char name[64] = {};
};
static_assert(sizeof(Hello) == 80, "Hello layout");

struct FrameHeader {
    uint32_t magic = kFrameMagic;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t stride = 0; // bytes per line
    uint32_t fourcc = 0;
    uint32_t frameRateN = 0;
    uint32_t frameRateD = 1;
    uint32_t payloadBytes = 0; // stride x height
    int64_t timecode = 0;      // 100 ns units
    int64_t timestamp = 0;     // 100 ns units since the epoch
};
static_assert(sizeof(FrameHeader) == 48, "FrameHeader layout");

enum PtzOperation : uint32_t {
    kPtzPanTiltSpeed = 1, // a = pan, b = tilt, -1 to 1
    kPtzZoomSpeed = 2,    // a = speed, -1 to 1
    kPtzFocus = 3,        // a = value, 0 near to 1 far
};

struct PtzRequest {
    uint32_t magic = kPtzMagic;
    uint32_t operation = 0;
    float a = 0;
    float b = 0;
};
static_assert(sizeof(PtzRequest) == 16, "PtzRequest layout");

// A parsed discovery datagram.
struct Announcement {
    bool bye = false;
    std::string name;
    std::string url;
};

std::string FormatAnnounce(const std::string& name, const std::string& url);
std::string FormatBye(const std::string& url);
// False for anything that is not a well-formed datagram of this protocol.
bool ParseAnnouncement(const char* data, size_t length, Announcement& out);

// Splits "a.b.c.d:port"; false when TEXT is not such an address.
bool ParseUrl(const std::string& text, sockaddr_in& out);

// The broadcast address of the network that holds local address ADDRESS:
// 127.255.255.255 for loopback addresses, the interface's broadcast address
// otherwise. False when no local interface has ADDRESS.
bool BroadcastAddressFor(const in_addr& address, in_addr& broadcast);

// True when ADDRESS belongs to this host (loopback or an interface address).
bool IsLocalAddress(const in_addr& address);

// A frame's FourCC is valid for this protocol (4 bytes per pixel layouts).
bool IsFourBytePixelFormat(uint32_t fourcc);

} // namespace ndiwire
