/*
 * Builds and reads the text datagrams by which video sources announce themselves, and answers the
 * address questions that go with them. ParseAnnouncement accepts a datagram only when ParseUrl can
 * also read its url, so a parsed announcement holds an address that can be connected to. The two
 * interface lookups treat loopback apart and otherwise walk the system's interface list anew on
 * each call. Nothing here keeps state between calls.
 */
#include "Wire.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <string.h>

#include <cstdlib>

namespace ndiwire {

namespace {
const char kAnnounceLine[] = "TAVNDI/1 ANNOUNCE";
const char kByeLine[] = "TAVNDI/1 BYE";

bool IsLoopback(const in_addr& address)
{
    return (ntohl(address.s_addr) >> 24) == 127;
}
} // namespace

std::string FormatAnnounce(const std::string& name, const std::string& url)
{
    return std::string(kAnnounceLine) + "\nname=" + name + "\nurl=" + url + "\n";
}

std::string FormatBye(const std::string& url)
{
    return std::string(kByeLine) + "\nurl=" + url + "\n";
}

bool ParseAnnouncement(const char* data, size_t length, Announcement& out)
{
    // Both early checks leave OUT untouched. After them OUT is reset and filled line by line, so
    // its contents count only when the result is true.
    if (!data || length == 0 || length > kMaxDatagram)
        return false;
    std::string text(data, length);
    if (text.find('\0') != std::string::npos)
        return false;
    out = Announcement();
    size_t pos = 0;
    bool first = true, haveName = false, haveUrl = false;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (first) {
            if (line == kAnnounceLine)
                out.bye = false;
            else if (line == kByeLine)
                out.bye = true;
            else
                return false;
            first = false;
        } else if (line.compare(0, 5, "name=") == 0) {
            out.name = line.substr(5);
            haveName = true;
        } else if (line.compare(0, 4, "url=") == 0) {
            // A repeated key overwrites the earlier value, and a line with an unknown key is
            // skipped without failing the datagram.
            out.url = line.substr(4);
            haveUrl = true;
        }
    }
    if (first || !haveUrl)
        return false;
    sockaddr_in address;
    if (!ParseUrl(out.url, address))
        return false;
    // A farewell needs no name, but one that is given still goes through the control character
    // check below.
    if (!out.bye && (!haveName || out.name.empty() || out.name.size() > kMaxNameLength))
        return false;
    for (unsigned char c : out.name) {
        if (c < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

bool ParseUrl(const std::string& text, sockaddr_in& out)
{
    // The longest valid text, three digits in each part and a five-digit port, has 15 + 1 + 5 = 21
    // characters.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size() || text.size() > 21)
        return false;
    const std::string host = text.substr(0, colon);
    const std::string port = text.substr(colon + 1);
    for (char c : port) {
        if (c < '0' || c > '9')
            return false;
    }
    // Only digits reach this point. A number too large for long comes back as LONG_MAX, which the
    // range check refuses.
    const long number = std::strtol(port.c_str(), nullptr, 10);
    if (number <= 0 || number > 65535)
        return false;
    memset(&out, 0, sizeof out);
    out.sin_family = AF_INET;
    out.sin_port = htons((uint16_t)number);
    return inet_pton(AF_INET, host.c_str(), &out.sin_addr) == 1;
}

bool BroadcastAddressFor(const in_addr& address, in_addr& broadcast)
{
    if (IsLoopback(address)) {
        inet_pton(AF_INET, "127.255.255.255", &broadcast);
        return true;
    }
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool found = false;
    for (ifaddrs* i = list; i && !found; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_BROADCAST) || !i->ifa_broadaddr)
            continue;
        // Both sides are in network byte order, so they compare without conversion.
        if (reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr != address.s_addr)
            continue;
        broadcast = reinterpret_cast<sockaddr_in*>(i->ifa_broadaddr)->sin_addr;
        found = true;
    }
    // The list belongs to this function, so the loop ends through found instead of returning from
    // inside.
    freeifaddrs(list);
    return found;
}

bool IsLocalAddress(const in_addr& address)
{
    if (IsLoopback(address))
        return true;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool found = false;
    for (ifaddrs* i = list; i && !found; i = i->ifa_next) {
        if (i->ifa_addr && i->ifa_addr->sa_family == AF_INET &&
            reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr == address.s_addr)
            found = true;
    }
    freeifaddrs(list);
    return found;
}

bool IsFourBytePixelFormat(uint32_t fourcc)
{
    return fourcc == kFourccRGBX || fourcc == kFourccRGBA || fourcc == kFourccBGRX || fourcc == kFourccBGRA;
}

} // namespace ndiwire
