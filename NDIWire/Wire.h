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
//
// Shared memory: a receiver on the same machine says so in its Hello
// (kHelloSharedMemory). The source answers with a ShmOffer naming its frame
// segment (a memfd, opened through /proc/PID/fd/FD); the receiver maps it and
// answers with a ShmAnswer. Accepted, frames are announced by a FrameHeader
// alone (kFrameInSharedMemory): the pixels stay in the segment's slot, which
// the receiver marks with its holder bit while it uses them.
#pragma once

#include <netinet/in.h>
#include <stdint.h>

#include <atomic>
#include <cstddef>
#include <string>

namespace ndiwire {

constexpr uint16_t kDiscoveryPort = 5960;
constexpr uint16_t kDefaultVideoPort = 5961;
constexpr int kAnnounceIntervalMs = 300;
constexpr int kSourceExpiryMs = 2500;
constexpr size_t kMaxDatagram = 1024;
constexpr size_t kMaxNameLength = 255;
constexpr int kMaxFrameSide = 8192;

// A pixel layout's FourCC: the four characters, the first in the lowest byte.
constexpr uint32_t Fourcc(char a, char b, char c, char d)
{
    return (uint32_t)(uint8_t)a | (uint32_t)(uint8_t)b << 8 | (uint32_t)(uint8_t)c << 16 | (uint32_t)(uint8_t)d << 24;
}

// The pixel layouts a frame may have: 4 bytes per pixel, X an unused byte.
constexpr uint32_t kFourccRGBX = Fourcc('R', 'G', 'B', 'X');
constexpr uint32_t kFourccRGBA = Fourcc('R', 'G', 'B', 'A');
constexpr uint32_t kFourccBGRX = Fourcc('B', 'G', 'R', 'X');
constexpr uint32_t kFourccBGRA = Fourcc('B', 'G', 'R', 'A');

constexpr uint32_t kHelloMagic = 0x31485654;              // "TVH1"
constexpr uint32_t kFrameMagic = 0x31465654;              // "TVF1"
constexpr uint32_t kPtzMagic = 0x31505654;                // "TVP1"
constexpr uint32_t kOfferMagic = 0x314F5654;              // "TVO1"
constexpr uint32_t kAnswerMagic = 0x31415654;             // "TVA1"
constexpr uint64_t kSegmentMagic = 0x314D485349444E54ULL; // "TNDISHM1"

constexpr uint32_t kHelloSharedMemory = 1;   // Hello.flags: the receiver can map the source's segment
constexpr uint32_t kFrameInSharedMemory = 1; // FrameHeader.flags: the pixels are in slot FrameHeader.slot
constexpr uint32_t kSegmentSlots = 8;        // slots 0-3 full size, 4-7 the smaller stream
constexpr uint32_t kMaxHolders = 16;         // receivers per source that map its segment

struct Hello {
    uint32_t magic = kHelloMagic;
    int32_t bandwidth = 100; // as in the receiver settings: 100 highest, 0 lowest, 10 audio only, -10 metadata only
    int32_t colorFormat = 2; // as in the receiver settings
    uint32_t flags = 0;      // kHelloSharedMemory
    char name[64] = {};
};
static_assert(sizeof(Hello) == 80, "Hello layout");

struct FrameHeader {
    uint32_t magic = kFrameMagic;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t stride = 0; // bytes per line
    uint32_t fourcc = 0; // one of the kFourcc layouts
    uint32_t frameRateN = 0;
    uint32_t frameRateD = 1;
    uint32_t payloadBytes = 0; // stride x height
    int64_t timecode = 0;      // 100 ns units
    int64_t timestamp = 0;     // 100 ns units since the epoch
    uint32_t flags = 0;        // kFrameInSharedMemory: no pixels follow
    uint32_t slot = 0;         // with kFrameInSharedMemory: the segment's slot
    uint64_t sequence = 0;     // with kFrameInSharedMemory: the slot's sequence number
};
static_assert(sizeof(FrameHeader) == 64, "FrameHeader layout");

struct ShmOffer {
    uint32_t magic = kOfferMagic;
    int32_t pid = 0;        // the source's process
    int32_t fd = -1;        // its descriptor of the segment
    uint32_t holderBit = 0; // this receiver's bit in the slots' holder masks
    uint64_t token = 0;     // equals the segment's token
    uint64_t size = 0;      // bytes of the segment
};
static_assert(sizeof(ShmOffer) == 32, "ShmOffer layout");

struct ShmAnswer {
    uint32_t magic = kAnswerMagic;
    uint32_t accepted = 0;
};

// The start of a frame segment. Slot I's pixels are at dataOffset + I x slotBytes.
struct SegmentSlot {
    std::atomic<uint64_t> sequence; // 0 while the source rewrites the slot
    std::atomic<uint32_t> holders;  // one bit per receiver that uses the pixels
    uint32_t reserved;
};
struct SegmentHeader {
    uint64_t magic;
    uint64_t token;
    uint64_t slotBytes;
    uint64_t dataOffset;
    SegmentSlot slots[kSegmentSlots];
};
static_assert(std::atomic<uint64_t>::is_always_lock_free && std::atomic<uint32_t>::is_always_lock_free,
              "the segment's atomics must work between processes");

enum PtzOperation : uint32_t {
    kPtzPanTiltSpeed = 1, // a = pan, b = tilt, -1 to 1
    kPtzZoomSpeed = 2,    // a = speed, -1 to 1
    kPtzFocus = 3,        // a = position as the runtime takes it: 0 infinity to 1 closest
    kPtzFocusSpeed = 4,   // a = speed, -1 (farther) to 1 (nearer)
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

// A frame's FourCC is one of the kFourcc layouts above.
bool IsFourBytePixelFormat(uint32_t fourcc);

} // namespace ndiwire
