/*
 * Keeps the names, usual ports and display texts of the three network transports in one table, and
 * turns what an operator types into a host and a transport. The lookups by kind and the name
 * parser read the same table, so a spelling accepted in a target is the one Url writes back. A
 * target with a scheme passes through the name parser, the kind's usual port and, if a port was
 * typed, the port parser.
 */
#include "VISCATransport.h"

namespace {

struct KindName {
    VISCATransportKind kind;
    const char* name;
    int port;
    const char* shown;
};

const KindName kKinds[] = {
    {VISCATransportKind::ViscaIp, "visca-ip", 52381, "VISCA over IP, UDP"},
    {VISCATransportKind::RawUdp, "raw-udp", 1259, "raw VISCA, UDP"},
    {VISCATransportKind::RawTcp, "raw-tcp", 5678, "raw VISCA, TCP"},
};

const KindName& Of(VISCATransportKind kind)
{
    for (const KindName& k : kKinds)
        if (k.kind == kind)
            return k;
    // A value outside the table falls back to its first row, VISCA over IP, so the reference is
    // valid for any input.
    return kKinds[0];
}

} // namespace

VISCATransport VISCATransport::Default(VISCATransportKind kind)
{
    VISCATransport t;
    t.kind = kind;
    t.port = DefaultPort(kind);
    return t;
}

int VISCATransport::DefaultPort(VISCATransportKind kind)
{
    return Of(kind).port;
}

const char* VISCATransport::Name() const
{
    return Of(kind).name;
}

std::string VISCATransport::Url(const std::string& host) const
{
    return std::string(Name()) + "://" + host + ":" + std::to_string(port);
}

std::string VISCATransport::Describe() const
{
    return std::string(Of(kind).shown) + " " + std::to_string(port);
}

bool ParseVISCATransportName(const std::string& name, VISCATransportKind& kind)
{
    for (const KindName& k : kKinds) {
        if (name == k.name) {
            kind = k.kind;
            return true;
        }
    }
    return false;
}

bool ParseVISCAPort(const std::string& text, int& port, std::string& error)
{
    if (text.empty()) {
        error = "no port given (a number from 1 to 65535)";
        return false;
    }
    // This also turns away signs and spaces, which std::stol would accept, and leaves it no text
    // it could throw on.
    if (text.find_first_not_of("0123456789") != std::string::npos) {
        error = "port '" + text + "' is not a number from 1 to 65535";
        return false;
    }
    // Digits only: more than five are out of range whatever they say.
    const long value = text.size() > 5 ? 100000 : std::stol(text);
    if (value < 1 || value > 65535) {
        error = "port " + text + " is out of range (1 to 65535)";
        return false;
    }
    port = static_cast<int>(value);
    return true;
}

bool ParseVISCANetworkTarget(const std::string& text, std::string& host, VISCATransport& transport, std::string& error)
{
    const size_t scheme = text.find("://");
    // Without a scheme a typed port is dropped unchecked: "cam:5961" gives host "cam" and port
    // 52381.
    if (scheme == std::string::npos) {
        // The camera list's form: the host, and the video source's port if any.
        host = text.substr(0, text.find(':'));
        transport = VISCATransport();
        if (host.empty()) {
            error = "'" + text + "' names no host";
            return false;
        }
        return true;
    }
    VISCATransportKind kind;
    if (!ParseVISCATransportName(text.substr(0, scheme), kind)) {
        error = "unknown transport '" + text.substr(0, scheme) + "' in '" + text + "' (visca-ip, raw-udp or raw-tcp)";
        return false;
    }
    transport = VISCATransport::Default(kind);
    const std::string rest = text.substr(scheme + 3);
    const size_t colon = rest.rfind(':');
    host = rest.substr(0, colon);
    if (host.empty() || host.find_first_of("/ \t") != std::string::npos) {
        error = "'" + text + "' names no host";
        return false;
    }
    if (colon != std::string::npos) {
        std::string why;
        // HOST and TRANSPORT are already set when a bad port is refused, so callers must go by the
        // return value.
        if (!ParseVISCAPort(rest.substr(colon + 1), transport.port, why)) {
            error = why + " in '" + text + "'";
            return false;
        }
    }
    return true;
}
