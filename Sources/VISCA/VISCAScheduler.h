// The VISCA engine's scheduler: which request of which camera goes next.
//
// Each camera's requests wait in a channel with one exchange in flight: an IP
// camera has a channel of its own, the cameras on a serial line share the
// line's. While an exchange is in flight a newer value of a continuous control
// replaces the one still waiting; stops, recalls and stores are never dropped
// or reordered, and on a serial line stops and recalls go ahead of waiting
// requests (never ahead of a store or recall of their own camera). Queues are
// bounded. After three consecutive exchanges without a reply a camera is
// offline: its waiting requests fail, and a version inquiry probes it every two
// seconds until it answers.
//
// The transports (VISCAIpLink, VISCASerialLine) run the exchanges and end them
// here. Results and notices are collected as deliveries, which the engine's
// I/O thread runs outside its lock. Everything here runs under that lock.
#pragma once

#include "VISCARequest.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using VISCAClock = std::chrono::steady_clock;

struct VISCACamera;

// A request on its way to a camera: waiting in a channel, or in flight.
struct VISCAJob {
    uint64_t id = 0;
    uintptr_t owner = 0;
    VISCARequest req;
    VISCACallback cb;
    VISCAClock::time_point submitted;
    int coalesceKey = 0;
    bool urgent = false;
    bool probe = false; // the engine's own probe: no log lines, no callback
    // Sent again after RESET, having been refused with a sequence error.
    bool resentAfterReset = false;
    // Sent again after it timed out.
    bool resentAfterTimeout = false;
    std::shared_ptr<VISCACamera> camera;
};

// The exchange in flight of a channel.
struct VISCAExchange {
    // IP: RESET first (Resetting); once it is answered the request waits for
    // the camera's pace (Pacing), then for its reply (Waiting), and after a
    // completion that came first for the acknowledge or data (AfterCompletion).
    // Raw TCP: the request waits for its connection first (Connecting).
    enum Phase { Resetting, Pacing, Connecting, Waiting, AfterCompletion };
    VISCAJob job;
    Phase phase = Waiting;
    VISCAClock::time_point deadline;
    bool heard = false;     // something came from the camera
    bool cancelled = false; // its callback was told Cancelled already
    // Serial: the message is still being written (bytes txStart to txEnd of
    // the line's output); the deadline is the write's.
    bool writing = false;
    uint64_t txStart = 0, txEnd = 0;
    // IP: the sequence number of the request's datagram.
    uint32_t seq = 0;
};

// Requests waiting in order and the one exchange in flight.
struct VISCAChannel {
    virtual ~VISCAChannel() = default;
    // Nothing is in flight and nothing waits.
    virtual bool Quiet() const { return !exchange && queue.empty(); }

    std::deque<VISCAJob> queue;
    std::optional<VISCAExchange> exchange;
};

// A camera as the scheduler sees it; its transport adds what it needs.
struct VISCACamera {
    virtual ~VISCACamera() = default;
    // Where its requests wait and go: its own channel (IP) or its line's
    // (serial); nullptr while a serial camera has no open line.
    virtual VISCAChannel* Channel() = 0;
    // Starts the channel's next exchange when none is in flight.
    virtual void Pump() = 0;
    // It has just gone offline.
    virtual void WentOffline() {}

    std::string key;
    std::string address; // as first submitted
    bool serial = false;
    VISCALinkState state = VISCALinkState::Online;
    int silent = 0; // exchanges in a row without a reply
    VISCAClock::time_point nextProbe;
    bool forgotten = false;
    // When the camera last sent anything: its next request waits for its
    // pace. Never, while it has not answered at all.
    VISCAClock::time_point lastHeard;
};

// A result that carries only its code and outcome.
VISCAResult VISCAFailure(int code, VISCAOutcome outcome);

class VISCAScheduler {
public:
    struct Settings {
        int offlineAfter = 3;
        int probeIntervalMs = 2000;
        size_t queueLimit = 32;
        // A camera's next request waits this long after anything it sent.
        int paceMs = 5;
        // A request that timed out and may safely go twice goes once more.
        bool resendOnTimeout = true;
        bool logTraffic = true;
    };

    explicit VISCAScheduler(const Settings& settings) : m_settings(settings) {}
    VISCAScheduler(const VISCAScheduler&) = delete;
    VISCAScheduler& operator=(const VISCAScheduler&) = delete;

    // Every camera known, by its link's key (VISCATarget::Key).
    std::map<std::string, std::shared_ptr<VISCACamera>>& Cameras() { return m_cameras; }
    uint64_t NextId() { return m_nextId++; }
    void SetStateListener(VISCAStateListener listener) { m_stateListener = std::move(listener); }

    // Puts JOB in its camera's channel (which the camera must have) and
    // starts it when the channel is idle: a newer value replaces the one still
    // waiting, a full queue refuses all but stops and recalls, and on a serial
    // line those go ahead of the waiting requests.
    void Enqueue(VISCAJob job);
    // Hands JOB's callback RESULT (never for a probe).
    void Deliver(VISCAJob& job, VISCAResult result);
    // Ends JOB without an exchange.
    void Refuse(VISCAJob& job, int code, VISCAOutcome outcome);
    // EX, taken out of its channel, has ended with RESULT: its callback gets
    // it, and CAMERA's silences are counted (three in a row: offline; a probe
    // that is answered: online again). An exchange whose connection closed
    // before anything came counts as a silence too.
    void Finish(VISCACamera& camera, VISCAExchange& ex, VISCAResult result);
    // CAMERA is let go for a link of another kind, which starts online: when
    // it was offline, the state listener hears that it is online.
    void Replaced(VISCACamera& camera);
    // The exchange in flight of CHANNEL timed out: a request that may go
    // twice goes again, first in its queue, when its camera answered before
    // (a camera that has gone silent is not asked twice); true when it does.
    bool ResendTimedOut(VISCAChannel& channel);
    // Refuses the waiting requests of CHANNEL that MATCH, and tells the
    // callback of its exchange in flight Cancelled (the exchange runs out).
    void Cancel(VISCAChannel& channel, const std::function<bool(const VISCAJob&)>& match);
    // Queues a probe of CAMERA when it is offline and one is due; NEXT becomes
    // the next probe's time when that comes earlier.
    void Probe(const std::shared_ptr<VISCACamera>& camera, VISCAClock::time_point now, VISCAClock::time_point& next);
    // The earliest moment a camera last heard at LAST may get a request.
    VISCAClock::time_point PacedUntil(VISCAClock::time_point last) const;

    // Work for the I/O thread to run outside the lock.
    void Post(std::function<void()> fn) { m_deliveries.push_back(std::move(fn)); }
    bool HasDeliveries() const { return !m_deliveries.empty(); }
    // Moves the deliveries into OUT (which is empty).
    void TakeDeliveries(std::vector<std::function<void()>>& out) { out.swap(m_deliveries); }

    // Traffic lines are logged, and composed, only for requests of callers
    // while traffic is logged at all.
    bool LogsTraffic(const VISCAJob& job) const { return m_settings.logTraffic && !job.probe; }
    void Traffic(const VISCAJob& job, const char* text);
    void Traffic(const VISCAJob& job, const char* prefix, const unsigned char* data, int len, const char* suffix = "");

private:
    // Everything of CAMERA waiting in its channel; FN returns true to take
    // the request out.
    template <typename Fn> void ForEachWaiting(VISCACamera& camera, Fn fn);
    void GoOffline(VISCACamera& camera);
    void GoOnline(VISCACamera& camera);
    void NotifyState(VISCACamera& camera);
    // No probe of CAMERA waits or is in flight.
    bool ProbeIdle(VISCACamera& camera);

    Settings m_settings;
    std::map<std::string, std::shared_ptr<VISCACamera>> m_cameras;
    uint64_t m_nextId = 1;
    std::vector<std::function<void()>> m_deliveries;
    VISCAStateListener m_stateListener;
};
