// The VISCA engine's serial line: one device (a serial port or a
// pseudo-terminal) and the daisy-chained cameras on it.
//
// The line owns its descriptor. Its cameras share one channel: one exchange in
// flight for all of them. A message is written as far as the device takes it
// and finished when it is writable again, never interleaved with another;
// what is read is split at FF, and a reply is routed to the exchange in flight
// by its sender's address (the camera of address byte 8n answers from
// (n + 8) x 16). A message cut off by silence is no reply. After an inquiry
// has timed out its camera waits a while, so that its late data cannot pass
// for the answer to its next inquiry. Everything here runs under the engine's
// lock.
#pragma once

#include "VISCAScheduler.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class VISCASerialLine;

// A camera on a serial line, by its address byte.
struct VISCASerialCamera : VISCACamera {
    VISCAChannel* Channel() override;
    void Pump() override;

    unsigned char addressByte = 0;
    // After an inquiry timed out, its data may still come: the camera gets
    // no new exchange before this, and what it sends meanwhile is dropped.
    VISCAClock::time_point lateUntil;
    // Its line while that is open.
    std::shared_ptr<VISCASerialLine> line;
};

class VISCASerialLine : public VISCAChannel {
public:
    struct Settings {
        // Wait for a reply's first byte, and silence that ends a message.
        int replyTimeoutMs = 1000;
        int gapMs = 100;
        // After an inquiry has timed out, its camera gets no new request for
        // this long.
        int lateReplyMs = 500;
        // How long a probe of an offline camera waits for its answer.
        int probeTimeoutMs = 250;
        bool logTraffic = true;
    };

    // Takes over FD, open and non-blocking.
    VISCASerialLine(const std::string& path, int fd, const Settings& settings, VISCAScheduler& scheduler);
    VISCASerialLine(const VISCASerialLine&) = delete;
    VISCASerialLine& operator=(const VISCASerialLine&) = delete;

    // Nothing is being written or answered on the line and nothing waits.
    bool Quiet() const override;

    const std::string& Path() const { return m_path; }
    // The device's descriptor, or -1 once the line is closed.
    int Descriptor() const { return m_fd; }
    bool IsClosed() const { return m_closed; }
    // Output waits for the device.
    bool IsWriting() const { return !m_tx.empty(); }

    // Starts the next exchange when the line is idle.
    void Pump();
    // Writes what the device takes of the line's output.
    void Flush();
    // Reads what the device has (REVENTS: what poll reported for it); a
    // device that has gone away closes the line.
    void Read(short revents);
    // Bytes read from the device.
    void OnBytes(const unsigned char* data, int n);
    // Refuses every request of the line with WHY, closes the device and
    // detaches the line's cameras.
    void Close(VISCAOutcome why);
    // Deadlines, messages ended by silence, and requests that waited for the
    // line's pace or a late answer; NEXT becomes the next of these when that
    // comes earlier.
    void OnTime(VISCAClock::time_point now, VISCAClock::time_point& next);

private:
    std::chrono::milliseconds ReplyTimeout(const VISCAJob& job) const;
    void WriteTimedOut();
    void End(VISCAResult result);
    // A message read from the line; CUT: it ended in silence, not with FF.
    void OnMessage(const std::vector<unsigned char>& msg, bool cut);

    std::string m_path;
    int m_fd = -1;
    bool m_closed = false;
    Settings m_settings;
    VISCAScheduler& m_scheduler;
    std::vector<unsigned char> m_rx;
    VISCAClock::time_point m_lastByte;
    // Output not yet taken by the device: a message once begun is always
    // finished, so that no other message is ever written into its middle.
    // Counted in bytes since the line was opened.
    std::deque<unsigned char> m_tx;
    uint64_t m_txWritten = 0;
};
