// The VISCA engine: every camera its own asynchronous link, and no caller ever
// waits for a camera.
//
// One I/O thread polls the UDP socket bound to local port 52381, the sockets
// of the cameras that take raw VISCA, every open serial line and a wake-up
// descriptor. Any thread submits a request (camera, command, arguments); its
// result comes back through a callback, called on the I/O thread once the
// exchange has ended (the station turns it into an event on the GUI thread).
// The loop ties the engine's parts together: the IP link (VISCAIpLink), the
// raw links (VISCARawLink), the serial lines (VISCASerialLine) and the
// scheduler that decides which request goes next (VISCAScheduler).
//
// - An IP camera is a link with one exchange in flight and an ordered queue
//   behind it, whatever its transport (SetTransport). Over VISCA over IP
//   (the default) datagrams are matched to a link by their sender's address
//   and sent from the bound socket itself; each link numbers its datagrams
//   itself and, at its first contact, after a sequence error and before its
//   number wraps, resets the camera's count with the control command RESET.
//   A camera that takes raw VISCA (UDP or TCP) has a socket of its own and
//   its replies are matched by order; a TCP connection is made on first use
//   and made again after a drop.
// - A serial line (one per device path) is owned by the engine; the
//   daisy-chained cameras on it share one exchange in flight, their replies
//   are routed by address, and stops and recalls go ahead of waiting requests
//   (never ahead of a store or recall of their own camera).
// - While an exchange is in flight a newer value of a continuous control
//   replaces the one still waiting; stops, recalls and stores are never dropped
//   or reordered. Queues are bounded.
// - After three consecutive exchanges without a reply a camera is offline: its
//   requests fail at once and a version inquiry probes it every two seconds
//   until it answers.
//
// Results keep the station's contract: above 0 the reply's length (VISCA
// over IP: with its 8-byte header), 0 a datagram that is not a VISCA reply (serial: only
// acknowledges and completions came), -1 busy (queue full) or failed, -2 no
// transport or an invalid address.
#pragma once

#include "MyVISCA.h"
#include "VISCACommands.h"
#include "VISCARequest.h"
#include "VISCATransport.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class VISCAEngine {
public:
    struct Options {
        // Local address of the UDP socket; empty means all interfaces.
        std::string bindAddress;
        // False: serial cameras only, no UDP socket.
        bool listen = true;
        int localPort = 52381;
        // Where cameras take VISCA over IP unless their transport says otherwise.
        int cameraPort = 52381;
        int replyTimeoutMs = 1500;
        // Raw VISCA: after an exchange has timed out, its camera gets no new
        // request for this long, and what it sends meanwhile is only logged.
        int rawLateReplyMs = 500;
        // Raw VISCA over TCP: after a failed connection the next waits this
        // long, doubled with each further failure up to the longest.
        int reconnectMinMs = 100;
        int reconnectMaxMs = 2000;
        // Serial: wait for a reply's first byte, and silence that ends a message.
        int serialReplyTimeoutMs = 1000;
        int serialGapMs = 100;
        // Serial: after an inquiry has timed out, its camera gets no new
        // request for this long, and what it sends meanwhile (the late
        // answer) is only logged.
        int serialLateReplyMs = 500;
        int offlineAfter = 3;
        int probeIntervalMs = 2000;
        // Serial: how long a probe of an offline camera waits for its answer.
        // Probes go only while the line is idle, so a live camera's request
        // waits at most this long behind one.
        int serialProbeTimeoutMs = 250;
        size_t queueLimit = 32;
        // Some cameras drop a request that comes within a few milliseconds of
        // their last reply: a camera's next request waits this long after
        // anything it sent (on a serial line: after the line's last byte).
        // 0 for cameras without the habit.
        int paceMs = 5;
        // A request that timed out and may safely go twice (an inquiry, an
        // absolute value, a stop, a recall, a store) goes once more, with a
        // new number.
        bool resendOnTimeout = true;
        // Log lines for the traffic ("[0] TX: " ...); off for benchmarks.
        bool logTraffic = true;
    };
    using Callback = VISCACallback;
    using StateListener = VISCAStateListener;

    // The bind address defaults to the environment variable TAVLIN_VISCA_BIND.
    static Options DefaultOptions();

    explicit VISCAEngine(const Options& options = DefaultOptions());
    // Cancels every request (callbacks get Cancelled) and stops the I/O thread.
    ~VISCAEngine();
    VISCAEngine(const VISCAEngine&) = delete;
    VISCAEngine& operator=(const VISCAEngine&) = delete;

    // Whether the UDP socket is bound.
    bool IsListening() const;

    // Opens PATH at BAUD and polls it; false with ERROR set when it cannot be
    // opened. A line that is open already is left as it is (true).
    bool OpenSerialLine(const std::string& path, int baud, std::string* error = nullptr);
    // Takes over an open descriptor (a pseudo-terminal, say); the engine closes it.
    bool AdoptSerialLine(const std::string& path, int fd);
    // Cancels the requests of the line's cameras and closes it.
    void CloseSerialLine(const std::string& path);
    bool HasSerialLine(const std::string& path) const;
    // The line's descriptor, or -1.
    int SerialLineDescriptor(const std::string& path) const;

    // Submits a request to the camera of ADDRESS (IP "HOST[:PORT]", serial
    // "DEVICE:HH"). The callback is always called exactly once, on the I/O
    // thread, also when the request is refused at once. OWNER tags the request
    // for CancelOwner. Returns the request's number.
    uint64_t Submit(const std::string& address, bool serial, const VISCARequest& request, Callback callback,
                    uintptr_t owner = 0);
    // Cancels the waiting requests of OWNER; an exchange in flight ends, but
    // its callback is told Cancelled and its reply is only logged.
    void CancelOwner(uintptr_t owner);
    // Forgets the camera of ADDRESS: its requests are cancelled, its state and
    // sequence numbering dropped. Its transport stays.
    void Forget(const std::string& address, bool serial);

    // How the IP camera of ADDRESS ("HOST[:PORT]") takes VISCA from now on;
    // until this is called, VISCA over IP on the camera port. A camera whose
    // link took another transport is let go first: its requests are
    // cancelled, and it counts as online on its new link.
    void SetTransport(const std::string& address, const VISCATransport& transport);
    VISCATransport Transport(const std::string& address) const;

    VISCALinkState State(const std::string& address, bool serial) const;
    // Called on the I/O thread with the address as it was first submitted.
    void SetStateListener(StateListener listener);

    // Runs FN on the I/O thread after MS milliseconds (a job's pause).
    void After(int ms, std::function<void()> fn);

    // Handle bytes as if they had arrived: a datagram from the IPv4 address
    // FROM, or bytes read from the serial line PATH, or from the socket of
    // the raw camera of ADDRESS (a datagram from its host, or bytes read from
    // its connection). For tests and fuzzing.
    void InjectDatagram(const unsigned char* data, int len, const std::string& from);
    void InjectSerialBytes(const std::string& path, const unsigned char* data, int len);
    void InjectRawBytes(const std::string& address, const unsigned char* data, int len);

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};
