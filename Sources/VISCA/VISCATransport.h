// How a camera on the network takes VISCA: over IP with the 8-byte header on
// UDP (the default, port 52381), or raw, the bare messages without a header,
// on UDP (cameras of that kind commonly listen on 1259) or on a TCP
// connection (commonly 5678). Each transport has a port of its own. The
// command-line tool names a camera with its transport as
// "raw-tcp://HOST:PORT"; a bare address means VISCA over IP on port 52381.
#pragma once

#include <string>

enum class VISCATransportKind { ViscaIp, RawUdp, RawTcp };

struct VISCATransport {
    VISCATransportKind kind = VISCATransportKind::ViscaIp;
    int port = 52381;

    // KIND on its usual port.
    static VISCATransport Default(VISCATransportKind kind);
    static int DefaultPort(VISCATransportKind kind);

    bool IsRaw() const { return kind != VISCATransportKind::ViscaIp; }
    bool IsTcp() const { return kind == VISCATransportKind::RawTcp; }
    // "visca-ip", "raw-udp" or "raw-tcp".
    const char* Name() const;
    // "raw-tcp://HOST:PORT".
    std::string Url(const std::string& host) const;
    // For the operator: "VISCA over IP, UDP 52381", "raw VISCA, TCP 5678".
    std::string Describe() const;

    bool operator==(const VISCATransport& other) const { return kind == other.kind && port == other.port; }
    bool operator!=(const VISCATransport& other) const { return !(*this == other); }
};

// The kind NAME ("visca-ip", "raw-udp", "raw-tcp") stands for; false for any
// other text.
bool ParseVISCATransportName(const std::string& name, VISCATransportKind& kind);

// A port as the operator types it: decimal digits, 1 to 65535. False with
// ERROR saying why ("port 70000 is out of range (1 to 65535)").
bool ParseVISCAPort(const std::string& text, int& port, std::string& error);

// A camera on the network as the command-line tool names it:
// "SCHEME://HOST[:PORT]" with SCHEME visca-ip, raw-udp or raw-tcp (without a
// port, the transport's usual one), or a bare "HOST[:PORT]" as the camera
// list shows it (VISCA over IP on port 52381; that port is the video
// source's and is not used). HOST becomes the engine's address of the
// camera. False with ERROR for an unknown scheme, a missing host or a bad
// port.
bool ParseVISCANetworkTarget(const std::string& text, std::string& host, VISCATransport& transport, std::string& error);
