// The VISCA engine's raw links: cameras that take the bare VISCA messages,
// without the VISCA-over-IP header, in UDP datagrams or on a TCP connection.
//
// Each such camera has a socket of its own: a UDP socket bound to the
// engine's local address, or a TCP connection made on its first request
// without waiting for it (the poll loop finishes the connect). There are no
// sequence numbers and no RESET: a reply belongs to the exchange in flight by
// order, as on a serial line. What arrives is split at FF (a datagram or a
// read may hold several messages; a message split over two TCP reads is
// joined); a datagram from another host is only logged. After an exchange
// has timed out the camera gets no new request for a while, and what it
// sends meanwhile (the late answer) is only logged.
//
// A TCP connection that the camera closes ends the exchange under way
// (Dropped, which counts as a silence); a connection that is refused or not
// accepted in time leaves the request waiting until its reply time has
// passed (Timeout). The next connection is tried at once after one that
// worked, and after each failure further apart (backoff). A camera that does
// not accept or does not answer therefore goes offline, and is probed, like
// a silent camera over IP. Everything here runs under the engine's lock.
#pragma once

#include "VISCAIpLink.h"

#include <string>
#include <vector>

class VISCARawLink;

// A camera that takes raw VISCA, with its socket.
struct VISCARawCamera : VISCANetCamera {
    explicit VISCARawCamera(VISCARawLink& raw) : link(raw) {}
    // Closes the socket.
    ~VISCARawCamera() override;
    void Pump() override;

    VISCARawLink& link;
    int fd = -1;
    // What the engine's loop polls the camera's socket for now (its
    // descriptor and events): a request that needs other events wakes it.
    int polledFd = -1;
    short polledEvents = 0;
    // TCP: no connection, one being made, or one made.
    enum Connection { Idle, Connecting, Connected } connection = Idle;
    VISCAClock::time_point connectBy;   // a connection being made fails then
    VISCAClock::time_point reconnectAt; // no new connection before this
    int backoffMs = 0;                  // the pause after the next failure
    bool reportedDown = false;          // the failure was logged: once until it works again
    // TCP: the message read so far, and output the socket has not taken yet.
    std::vector<unsigned char> rx;
    std::vector<unsigned char> tx;
    // After an exchange timed out, its answer may still come: no new
    // exchange before this, and what comes meanwhile is only logged.
    VISCAClock::time_point lateUntil;
};

class VISCARawLink {
public:
    struct Settings {
        // Local address of the sockets; empty means all interfaces.
        std::string bindAddress;
        int replyTimeoutMs = 1500;
        // After an exchange timed out, the camera gets no new request for this long.
        int lateReplyMs = 500;
        // TCP: the pause after the second failure in a row, doubled after
        // each further one up to the longest.
        int reconnectMinMs = 100;
        int reconnectMaxMs = 2000;
        bool logTraffic = true;
    };

    // Host names are looked up by LOOKUPS.
    VISCARawLink(const Settings& settings, VISCAScheduler& scheduler, VISCAIpLink& lookups);
    VISCARawLink(const VISCARawLink&) = delete;
    VISCARawLink& operator=(const VISCARawLink&) = delete;

    // A camera at HOST (an IPv4 address or a name that is looked up) taking
    // raw VISCA as TRANSPORT says.
    std::shared_ptr<VISCARawCamera> NewCamera(const std::string& host, const VISCATransport& transport);
    // Starts the next exchange of CAMERA when none is in flight.
    void Pump(VISCARawCamera& camera);
    // What CAMERA's socket is to be polled for (0: nothing, or no socket).
    short PollEvents(const VISCARawCamera& camera) const;
    // What poll reported for CAMERA's socket.
    void OnPoll(VISCARawCamera& camera, short revents);
    // Deadlines of CAMERA's exchange and connection, and its requests that
    // wait for their time; NEXT becomes the next of these when that comes
    // earlier.
    void OnTime(VISCARawCamera& camera, VISCAClock::time_point now, VISCAClock::time_point& next);
    // Bytes received: a datagram from FROM, or bytes read from the connection.
    void OnDatagram(VISCARawCamera& camera, const unsigned char* d, int n, in_addr from);
    void OnStreamBytes(VISCARawCamera& camera, const unsigned char* data, int n);

private:
    // "raw-tcp://HOST:PORT", for the log.
    wxString Name(const VISCARawCamera& camera) const;
    bool OpenUdp(VISCARawCamera& camera);
    void StartConnect(VISCARawCamera& camera);
    void Connected(VISCARawCamera& camera);
    // A connection could not be made (ERR) or has gone (WHY): the socket is
    // closed and the next attempt waits for the backoff.
    void ConnectFailed(VISCARawCamera& camera, int err);
    void Disconnect(VISCARawCamera& camera, const std::string& why);
    void CloseSocket(VISCARawCamera& camera);
    // Sends the request of EX; false when it could not go.
    bool Send(VISCARawCamera& camera, VISCAExchange& ex);
    void Flush(VISCARawCamera& camera);
    // One message from the camera; CUT: it never got its FF.
    void OnMessage(VISCARawCamera& camera, const unsigned char* msg, int len, bool cut);
    void End(VISCARawCamera& camera, VISCAResult result);

    Settings m_settings;
    VISCAScheduler& m_scheduler;
    VISCAIpLink& m_lookups;
};
