// The VISCA engine's IP link: the one UDP socket through which every camera
// that takes VISCA over IP is reached, and the exchanges of VISCA over IP; and
// the host name lookups of every camera on the network.
//
// Datagrams go from the bound socket to the camera's port (52381 unless its
// transport names another) and are matched to a camera by their sender's
// address. Each camera numbers its own datagrams,
// every datagram with a new number whatever became of the one before; at its
// first contact, after a sequence error and before its number would pass 255
// the camera's count is reset with the control command RESET (a camera that
// leaves RESET unanswered gets its requests anyway, numbered on). Host names
// are looked up on threads of their own. Everything but those lookups runs
// under the engine's lock, on its I/O thread or a caller's.
#pragma once

#include "VISCAScheduler.h"
#include "VISCATransport.h"

#include <netinet/in.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class VISCAIpLink;

// A camera on the network, with its own channel: its host (looked up when
// it is named) and how it takes VISCA.
struct VISCANetCamera : VISCACamera {
    VISCAChannel* Channel() override { return &channel; }

    VISCAChannel channel;
    enum Resolve { Resolved, Resolving, Invalid } resolve = Resolved;
    std::string hostText;
    in_addr host{};
    VISCATransport transport;
};

// A camera that takes VISCA over IP, with its own numbering.
struct VISCAIpCamera : VISCANetCamera {
    explicit VISCAIpCamera(VISCAIpLink& ip) : link(ip) {}
    void Pump() override;
    // Numbering starts afresh once it answers again.
    void WentOffline() override { needsReset = !ignoresReset; }

    VISCAIpLink& link;
    // The number of the next datagram: every datagram takes a new one,
    // whatever became of the one before. RESET carries 0, so after it the
    // count goes on from 1.
    uint32_t seq = 1;
    bool needsReset = true;
    // The camera let a RESET go unanswered: many do not implement the
    // control command. Its requests go without one; only a sequence error
    // tries RESET again.
    bool ignoresReset = false;
    // The camera echoes the request's number in its replies: a reply with
    // another number answers a request that has ended, and is only logged.
    bool echoesSeq = false;
};

class VISCAIpLink {
public:
    struct Settings {
        // Local address of the socket; empty means all interfaces.
        std::string bindAddress;
        // False: no socket at all.
        bool listen = true;
        int localPort = 52381;
        int replyTimeoutMs = 1500;
        bool logTraffic = true;
    };
    // Longer datagrams are malformed replies.
    static constexpr int kMaxDatagram = VISCA_BUFFER_SIZE;

    // Binds the socket. MUTEX is the engine's lock, which a finished host
    // name lookup takes before it starts its camera's exchange and calls WAKE.
    VISCAIpLink(const Settings& settings, VISCAScheduler& scheduler, std::mutex& mutex, std::function<void()> wake);
    // Waits for the lookups and closes the socket.
    ~VISCAIpLink();
    VISCAIpLink(const VISCAIpLink&) = delete;
    VISCAIpLink& operator=(const VISCAIpLink&) = delete;

    bool IsListening() const { return m_udp >= 0; }
    // The socket's descriptor, or -1.
    int Descriptor() const { return m_udp; }

    // A camera at HOST, an IPv4 address or a name that is looked up, taking
    // VISCA over IP on PORT.
    std::shared_ptr<VISCAIpCamera> NewCamera(const std::string& host, int port);
    // Looks CAMERA's host name up on a thread of its own; once it is found
    // (or found invalid) the camera's next exchange starts.
    void StartResolving(const std::shared_ptr<VISCANetCamera>& camera);
    // Starts the next exchange of CAMERA when none is in flight.
    void Pump(VISCAIpCamera& camera);
    // Reads every datagram that waits on the socket.
    void Read();
    // Handles datagram D of N bytes (TRUNCATED: it was longer than
    // kMaxDatagram) from the address FROM.
    void OnDatagram(const unsigned char* d, int n, bool truncated, in_addr from);
    // Deadlines of CAMERA's exchange, and its request that waited for its
    // pace; NEXT becomes the next deadline when that comes earlier.
    void OnTime(VISCAIpCamera& camera, VISCAClock::time_point now, VISCAClock::time_point& next);
    // Waits for the host name lookups still running.
    void JoinLookups();

private:
    bool Send(VISCAIpCamera& camera, const unsigned char* data, int len, const VISCAJob& job);
    bool SendRequest(VISCAIpCamera& camera, VISCAExchange& ex);
    void End(VISCAIpCamera& camera, VISCAResult result);
    void ResetUnanswered(VISCAIpCamera& camera);
    void EndQuietly(VISCAIpCamera& camera);
    // The camera over IP at HOST, the one with an exchange in flight first.
    VISCAIpCamera* CameraOfHost(in_addr host);

    Settings m_settings;
    VISCAScheduler& m_scheduler;
    std::mutex& m_mutex;
    std::function<void()> m_wake;
    int m_udp = -1;
    // Threads looking up host names; each marks itself done when it ends.
    struct Lookup {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Lookup> m_lookups;
};
