#include "VISCAEngine.h"

#include "AppLog.h"
#include "SerialDevice.h"
#include "VISCAPolicy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

using Clock = std::chrono::steady_clock;

namespace {

constexpr int kMaxDatagram = VISCA_BUFFER_SIZE; // longer replies are malformed
constexpr int kMaxSerialMessage = VISCA_BUFFER_SIZE;
// How often the I/O thread looks at its deadlines when nothing wakes it.
constexpr int kMaxPollMs = 50;

const unsigned char kControlCommand[2] = {0x02, 0x00};
const unsigned char kControlReply[2] = {0x02, 0x01};

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A log line: PREFIX, each byte as FormatBytes writes it ("%02x "), then
// SUFFIX (both ASCII). Composed as wide characters, which wxString keeps
// as they are: concatenating wxStrings, or formatting each byte, converts
// every piece through the locale and cost more than the rest of an exchange.
wxString Bytes(const char* prefix, const unsigned char* data, int len, const char* suffix = "")
{
    static const wchar_t digits[] = L"0123456789abcdef";
    const size_t size = std::strlen(prefix) + 3 * static_cast<size_t>(std::max(len, 0)) + std::strlen(suffix);
    wchar_t small[512];
    std::vector<wchar_t> large(size > sizeof small / sizeof small[0] ? size : 0);
    wchar_t* out = large.empty() ? small : large.data();
    wchar_t* p = out;
    for (const char* c = prefix; *c; ++c)
        *p++ = static_cast<wchar_t>(*c);
    for (int i = 0; i < len; ++i) {
        *p++ = digits[data[i] >> 4];
        *p++ = digits[data[i] & 15];
        *p++ = L' ';
    }
    for (const char* c = suffix; *c; ++c)
        *p++ = static_cast<wchar_t>(*c);
    return wxString(out, static_cast<size_t>(p - out));
}

uint32_t SequenceOf(const unsigned char* d)
{
    return (uint32_t(d[4]) << 24) | (uint32_t(d[5]) << 16) | (uint32_t(d[6]) << 8) | d[7];
}

void PutHeader(unsigned char* d, const unsigned char type[2], int payload, uint32_t seq)
{
    d[0] = type[0];
    d[1] = type[1];
    d[2] = static_cast<unsigned char>(payload >> 8);
    d[3] = static_cast<unsigned char>(payload);
    d[4] = static_cast<unsigned char>(seq >> 24);
    d[5] = static_cast<unsigned char>(seq >> 16);
    d[6] = static_cast<unsigned char>(seq >> 8);
    d[7] = static_cast<unsigned char>(seq);
}

bool IsType(const unsigned char* d, const unsigned char type[2])
{
    return d[0] == type[0] && d[1] == type[1];
}

int OpenUdp(const std::string& bindAddress, int port)
{
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    if (!bindAddress.empty() && inet_pton(AF_INET, bindAddress.c_str(), &a.sin_addr) != 1) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        addrinfo* res = nullptr;
        if (getaddrinfo(bindAddress.c_str(), nullptr, &hints, &res) != 0 || !res) {
            ::close(fd);
            return -1;
        }
        a.sin_addr = reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr;
        freeaddrinfo(res);
    }
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

const char* VISCAOutcomeName(VISCAOutcome outcome)
{
    switch (outcome) {
    case VISCAOutcome::Replied:
        return "replied";
    case VISCAOutcome::NotAReply:
        return "not-a-reply";
    case VISCAOutcome::ErrorReply:
        return "error";
    case VISCAOutcome::Timeout:
        return "timeout";
    case VISCAOutcome::Failed:
        return "failed";
    case VISCAOutcome::Offline:
        return "offline";
    case VISCAOutcome::QueueFull:
        return "queue-full";
    case VISCAOutcome::Superseded:
        return "superseded";
    case VISCAOutcome::Cancelled:
        return "cancelled";
    case VISCAOutcome::BadAddress:
        return "bad-address";
    case VISCAOutcome::NoTransport:
        return "no-transport";
    }
    return "?";
}

// ---------------------------------------------------------------------------

struct Link;
struct Line;

struct Request {
    uint64_t id = 0;
    uintptr_t owner = 0;
    VISCARequest req;
    VISCAEngine::Callback cb;
    Clock::time_point submitted;
    int coalesceKey = 0;
    bool urgent = false;
    bool probe = false; // the engine's own probe: no log lines, no callback
    // Sent again after RESET, having been refused with a sequence error.
    bool resentAfterReset = false;
    // Sent again after it timed out.
    bool resentAfterTimeout = false;
    std::shared_ptr<Link> link;
};

struct Exchange {
    // Pacing: RESET was answered, the request waits for the camera's pace.
    enum Phase { Resetting, Pacing, Waiting, AfterCompletion };
    Request request;
    Phase phase = Waiting;
    Clock::time_point deadline;
    bool heard = false;     // something came from the camera
    bool cancelled = false; // its callback was told Cancelled already
    // Serial: the message is still being written (bytes txStart to txEnd of
    // the line's output); the deadline is the write's.
    bool writing = false;
    uint64_t txStart = 0, txEnd = 0;
    // IP: the sequence number of the request's datagram.
    uint32_t seq = 0;
};

struct Link {
    std::string key;
    std::string address; // as first submitted
    bool serial = false;
    VISCALinkState state = VISCALinkState::Online;
    int silent = 0;
    Clock::time_point nextProbe;
    bool forgotten = false;
    // IP
    enum Resolve { Resolved, Resolving, Invalid } resolve = Resolved;
    std::string hostText;
    in_addr host{};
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
    // When the camera last sent anything: its next request waits paceMs.
    Clock::time_point lastHeard;
    std::deque<Request> queue;
    std::optional<Exchange> exchange;
    // serial
    std::shared_ptr<Line> line;
    unsigned char addressByte = 0;
    // After an inquiry timed out, its data may still come: the camera gets
    // no new exchange before this, and what it sends meanwhile is dropped.
    Clock::time_point lateUntil;
};

struct Line {
    std::string path;
    int fd = -1;
    bool closed = false;
    std::deque<Request> queue;
    std::optional<Exchange> exchange;
    std::vector<unsigned char> rx;
    Clock::time_point lastByte;
    // Output not yet taken by the device: a message once begun is always
    // finished, so that no other message is ever written into its middle.
    // Counted in bytes since the line was opened.
    std::deque<unsigned char> tx;
    uint64_t txWritten = 0;
};

struct Timer {
    Clock::time_point at;
    std::function<void()> fn;
};

struct VISCAEngine::Impl {
    Options options;
    mutable std::mutex mutex;
    int udp = -1;
    int wake = -1;
    bool stopping = false;
    std::thread io;
    // Threads looking up host names; each marks itself done when it ends.
    struct Resolver {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Resolver> resolvers;
    uint64_t nextId = 1;
    std::map<std::string, std::shared_ptr<Link>> links;
    std::map<std::string, std::shared_ptr<Line>> lines;
    std::vector<Timer> timers;
    // Work to run on the I/O thread outside the lock: callbacks and notices.
    std::vector<std::function<void()>> deliveries;
    StateListener stateListener;

    // ---- helpers, all under the lock ------------------------------------

    void Wake()
    {
        uint64_t one = 1;
        (void)!::write(wake, &one, sizeof one);
    }

    void Log(const wxString& text) { SendLogMessage(text); }
    // Traffic lines are composed only when they are logged.
    bool LogsTraffic(const Request& r) const { return options.logTraffic && !r.probe; }
    void Traffic(const Request& r, const char* text)
    {
        if (LogsTraffic(r))
            SendLogMessage(text);
    }
    void Traffic(const Request& r, const char* prefix, const unsigned char* data, int len, const char* suffix = "")
    {
        if (LogsTraffic(r))
            SendLogMessage(Bytes(prefix, data, len, suffix));
    }

    void Deliver(Request& r, VISCAResult result)
    {
        if (r.probe || !r.cb)
            return;
        result.ms = MsSince(r.submitted);
        auto cb = std::move(r.cb);
        r.cb = nullptr;
        deliveries.push_back([cb = std::move(cb), result = std::move(result)]() { cb(result); });
    }

    void Refuse(Request& r, int code, VISCAOutcome outcome)
    {
        VISCAResult result;
        result.code = code;
        result.outcome = outcome;
        Deliver(r, std::move(result));
    }

    void NotifyState(Link& link)
    {
        if (!stateListener)
            return;
        auto listener = stateListener;
        deliveries.push_back([listener, address = link.address, serial = link.serial, state = link.state]() {
            listener(address, serial, state);
        });
    }

    std::shared_ptr<Link> LinkFor(const VISCATarget& target, const std::string& address)
    {
        const std::string key = target.Key();
        auto it = links.find(key);
        if (it != links.end())
            return it->second;
        auto link = std::make_shared<Link>();
        link->key = key;
        link->address = address;
        link->serial = target.serial;
        if (target.serial) {
            link->addressByte = target.address;
            auto line = lines.find(target.device);
            if (line != lines.end())
                link->line = line->second;
        } else {
            link->hostText = target.host;
            if (inet_pton(AF_INET, target.host.c_str(), &link->host) != 1)
                StartResolving(link);
        }
        links[key] = link;
        return link;
    }

    void StartResolving(const std::shared_ptr<Link>& link)
    {
        link->resolve = Link::Resolving;
        std::weak_ptr<Link> weak = link;
        const std::string host = link->hostText;
        // Lookups that have ended are joined here, so that they never pile up.
        for (auto it = resolvers.begin(); it != resolvers.end();) {
            if (it->done->load()) {
                it->thread.join();
                it = resolvers.erase(it);
            } else {
                ++it;
            }
        }
        auto done = std::make_shared<std::atomic<bool>>(false);
        resolvers.push_back({std::thread([this, weak, host, done]() {
                                 addrinfo hints{};
                                 hints.ai_family = AF_INET;
                                 hints.ai_socktype = SOCK_DGRAM;
                                 addrinfo* res = nullptr;
                                 const bool ok = getaddrinfo(host.c_str(), nullptr, &hints, &res) == 0 && res;
                                 in_addr found{};
                                 if (ok)
                                     found = reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr;
                                 if (res)
                                     freeaddrinfo(res);
                                 std::lock_guard<std::mutex> lock(mutex);
                                 if (auto l = weak.lock()) {
                                     l->resolve = ok ? Link::Resolved : Link::Invalid;
                                     l->host = found;
                                     if (!ok)
                                         Log(wxString::Format("Invalid address: %s", wxString::FromUTF8(host.c_str())));
                                     Pump(*l);
                                 }
                                 Wake();
                                 done->store(true);
                             }),
                             done});
    }

    // Everything waiting for LINK, wherever it waits.
    template <typename Fn> void ForEachWaiting(Link& link, Fn fn)
    {
        std::deque<Request>& queue = link.serial ? (link.line ? link.line->queue : link.queue) : link.queue;
        for (auto it = queue.begin(); it != queue.end();) {
            if (it->link.get() == &link || (!link.serial)) {
                if (fn(*it)) {
                    it = queue.erase(it);
                    continue;
                }
            }
            ++it;
        }
    }

    void GoOffline(Link& link)
    {
        link.state = VISCALinkState::Offline;
        link.nextProbe = Clock::now() + std::chrono::milliseconds(options.probeIntervalMs);
        link.needsReset = !link.ignoresReset;
        Log(wxString::Format("%s does not answer: offline.", wxString::FromUTF8(link.address.c_str())));
        ForEachWaiting(link, [&](Request& r) {
            if (r.probe)
                return false;
            Refuse(r, -1, VISCAOutcome::Offline);
            return true;
        });
        NotifyState(link);
    }

    void GoOnline(Link& link)
    {
        link.state = VISCALinkState::Online;
        link.silent = 0;
        Log(wxString::Format("%s answers again: online.", wxString::FromUTF8(link.address.c_str())));
        NotifyState(link);
    }

    // Ends the exchange of LINK (IP) or LINE (serial) with RESULT.
    void Finish(Link& link, Exchange& ex, VISCAResult result)
    {
        const bool timedOut = result.outcome == VISCAOutcome::Timeout && !ex.heard;
        if (ex.request.probe) {
            if (!timedOut && link.state == VISCALinkState::Offline)
                GoOnline(link);
        } else if (!ex.cancelled) {
            Deliver(ex.request, std::move(result));
        }
        if (timedOut) {
            if (link.state == VISCALinkState::Online && ++link.silent >= options.offlineAfter)
                GoOffline(link);
        } else {
            link.silent = 0;
        }
    }

    // ---- IP ----------------------------------------------------------------

    bool SendDatagram(Link& link, const unsigned char* data, int len, const Request& r)
    {
        sockaddr_in dest{};
        dest.sin_family = AF_INET;
        dest.sin_port = htons(static_cast<uint16_t>(options.cameraPort));
        dest.sin_addr = link.host;
        const ssize_t sent = ::sendto(udp, data, len, 0, reinterpret_cast<sockaddr*>(&dest), sizeof dest);
        if (sent < len) {
            Log(wxString::Format("Send error: %d", sent < 0 ? errno : 0));
            return false;
        }
        Traffic(r, "[0] TX: ", data, len);
        return true;
    }

    // The earliest moment a camera last heard at LAST may get a request.
    Clock::time_point PacedUntil(Clock::time_point last) const
    {
        return last + std::chrono::milliseconds(options.paceMs);
    }

    // The request of the exchange in flight timed out: one that may go
    // twice goes again, first in its queue, when its camera answered the
    // exchange before (a camera that has gone silent is not asked twice);
    // true when it does.
    bool ResendTimedOut(std::optional<Exchange>& exchange, std::deque<Request>& queue)
    {
        Exchange& ex = *exchange;
        const Link& link = *ex.request.link;
        if (!options.resendOnTimeout || ex.cancelled || ex.request.probe || ex.request.resentAfterTimeout ||
            !IsResendableVISCA(ex.request.req.type) || link.silent > 0 || link.lastHeard == Clock::time_point())
            return false;
        Request again = std::move(ex.request);
        again.resentAfterTimeout = true;
        exchange.reset();
        queue.push_front(std::move(again));
        return true;
    }

    // Starts the next exchange of an idle IP link.
    void PumpIP(Link& link)
    {
        while (!link.exchange && !link.queue.empty()) {
            if (link.resolve == Link::Resolving)
                return;
            if (Clock::now() < PacedUntil(link.lastHeard))
                return; // OnTime starts it
            Request r = std::move(link.queue.front());
            link.queue.pop_front();
            if (link.resolve == Link::Invalid) {
                Refuse(r, -2, VISCAOutcome::BadAddress);
                continue;
            }
            if (udp < 0) {
                Refuse(r, -1, VISCAOutcome::NoTransport);
                continue;
            }
            Exchange ex;
            ex.request = std::move(r);
            if (link.needsReset && !ex.request.probe) {
                unsigned char reset[VISCA_HEADER_LENGTH + 1];
                PutHeader(reset, kControlCommand, 1, 0);
                reset[VISCA_HEADER_LENGTH] = 0x01;
                if (!SendDatagram(link, reset, sizeof reset, ex.request)) {
                    Refuse(ex.request, -1, VISCAOutcome::Failed);
                    continue;
                }
                ex.phase = Exchange::Resetting;
                ex.deadline = Clock::now() + std::chrono::milliseconds(options.replyTimeoutMs);
                link.exchange = std::move(ex);
                return;
            }
            if (SendRequestIP(link, ex)) {
                link.exchange = std::move(ex);
                return;
            }
        }
    }

    bool SendRequestIP(Link& link, Exchange& ex)
    {
        unsigned char datagram[VISCA_HEADER_LENGTH + VISCA_MAX_MESSAGE];
        const int len =
            BuildVISCAMessage(ex.request.req.type, ex.request.req.args.data(), datagram + VISCA_HEADER_LENGTH);
        if (len == 0) {
            Refuse(ex.request, -1, VISCAOutcome::Failed);
            return false;
        }
        datagram[VISCA_HEADER_LENGTH] = 0x81;
        ex.seq = link.seq;
        PutHeader(datagram, IsVISCAInquiry(ex.request.req.type) ? VISCA_inquiry : VISCA_command, len, ex.seq);
        // The number is spent once the datagram is sent, answered or not.
        if (++link.seq > 255 && !link.ignoresReset)
            link.needsReset = true; // a camera that checks numbers would see it wrap: start afresh
        if (!SendDatagram(link, datagram, len + VISCA_HEADER_LENGTH, ex.request)) {
            Refuse(ex.request, -1, VISCAOutcome::Failed);
            return false;
        }
        ex.phase = Exchange::Waiting;
        ex.deadline = Clock::now() + std::chrono::milliseconds(options.replyTimeoutMs);
        return true;
    }

    void EndIP(Link& link, VISCAResult result)
    {
        Exchange ex = std::move(*link.exchange);
        link.exchange.reset();
        Finish(link, ex, std::move(result));
        Pump(link);
    }

    Link* LinkOfHost(in_addr host)
    {
        Link* any = nullptr;
        for (auto& entry : links) {
            Link& l = *entry.second;
            if (l.serial || l.resolve != Link::Resolved || l.host.s_addr != host.s_addr)
                continue;
            if (l.exchange)
                return &l;
            if (!any)
                any = &l;
        }
        return any;
    }

    void OnDatagram(const unsigned char* d, int n, bool truncated, in_addr from)
    {
        Link* link = LinkOfHost(from);
        if (link)
            link->lastHeard = Clock::now();
        const int shown = std::min(n, kMaxDatagram);
        // A control error (0F 01 a sequence error, 0F 02 a message error),
        // which cameras send as a control reply (02 01) or, some of them, with
        // the payload type of a control command (02 00).
        const bool control = n >= VISCA_HEADER_LENGTH + 2 && (IsType(d, kControlReply) || IsType(d, kControlCommand)) &&
                             d[VISCA_HEADER_LENGTH] == 0x0F;
        if (!link || !link->exchange) {
            if (options.logTraffic)
                Log(n > 0 ? Bytes("[2] RX: ", d, shown) : wxString("ERROR: failed to receive data."));
            if (link && control && d[VISCA_HEADER_LENGTH + 1] == 0x01)
                link->needsReset = true; // a sequence error: numbering starts afresh next time
            if (link)
                link->silent = 0;
            return;
        }
        Exchange& ex = *link->exchange;
        ex.heard = true;

        if (ex.phase == Exchange::Resetting || ex.phase == Exchange::Pacing) {
            if (ex.phase == Exchange::Resetting && n >= VISCA_HEADER_LENGTH && IsType(d, kControlReply)) {
                Traffic(ex.request, "[1] RX: ", d, shown);
                link->seq = 1;
                link->needsReset = false;
                link->ignoresReset = false;
                // The request follows, after the camera's pace.
                ex.phase = Exchange::Pacing;
                ex.heard = false;
                ex.deadline = PacedUntil(link->lastHeard);
            } else if (options.logTraffic) {
                Log(n > 0 ? Bytes("[2] RX: ", d, shown) : wxString("ERROR: failed to receive data."));
            }
            return;
        }

        if (n <= 0) {
            Traffic(ex.request, "ERROR: failed to receive data.");
            return EndIP(*link, Failure(-1, VISCAOutcome::Failed));
        }
        if (IsLateCompletion(ex, d, n) ||
            (link->echoesSeq && n >= VISCA_HEADER_LENGTH && IsType(d, VISCA_reply) && SequenceOf(d) != ex.seq)) {
            // The completion of an earlier command, or the answer to a
            // request that has timed out, by its sequence number.
            if (options.logTraffic)
                Log(Bytes("[2] RX: ", d, shown));
            return;
        }
        Traffic(ex.request, "[1] RX: ", d, shown);
        VISCAResult result;
        result.datagram.assign(d, d + shown);

        if (control) {
            result.reply.assign(d + VISCA_HEADER_LENGTH, d + std::min(n, VISCA_HEADER_LENGTH + 2));
            result.replyClass = REPLY_ERROR;
            Traffic(ex.request, "Error");
            if (d[VISCA_HEADER_LENGTH + 1] == 0x01) {
                link->needsReset = true;
                // Refused for its number, the request was not carried out:
                // it goes again, once, after the RESET.
                if (!ex.cancelled && !ex.request.probe && !ex.request.resentAfterReset) {
                    Request again = std::move(ex.request);
                    again.resentAfterReset = true;
                    link->exchange.reset();
                    link->silent = 0;
                    link->queue.push_front(std::move(again));
                    return Pump(*link);
                }
            }
            result.code = -1;
            result.outcome = VISCAOutcome::ErrorReply;
            return EndIP(*link, std::move(result));
        }
        if (n < VISCA_HEADER_LENGTH || !IsType(d, VISCA_reply)) {
            // Part of no exchange of ours (a control reply to a late reset, say):
            // the reply is still to come.
            if (n >= VISCA_HEADER_LENGTH && IsType(d, kControlReply))
                return;
            result.code = 0;
            result.outcome = VISCAOutcome::NotAReply;
            return EndIP(*link, std::move(result));
        }
        if (ex.seq != 0 && SequenceOf(d) == ex.seq)
            link->echoesSeq = true;
        const int payload = (d[2] << 8) | d[3];
        if (truncated || payload + VISCA_HEADER_LENGTH > n) {
            Log(wxString::Format("Malformed reply: %d bytes announced, %d received.", payload + VISCA_HEADER_LENGTH,
                                 n));
            return EndIP(*link, Failure(-1, VISCAOutcome::Failed));
        }
        const unsigned char* msg = d + VISCA_HEADER_LENGTH;
        result.reply.assign(msg, msg + payload);
        result.replyClass = ClassifyReply(msg, payload);
        const int kind = payload > 1 ? static_cast<signed char>(msg[1]) : 0;
        if (kind >= 0x60 && kind <= 0x7F) {
            Traffic(ex.request, "Error");
            result.code = -1;
            result.outcome = VISCAOutcome::ErrorReply;
            return EndIP(*link, std::move(result));
        }
        if (kind >= 0x51 && kind <= 0x5F && ex.phase == Exchange::Waiting) {
            // A completion first (of this command or of an earlier one): the
            // acknowledge or the data follows.
            ex.phase = Exchange::AfterCompletion;
            ex.deadline = Clock::now() + std::chrono::milliseconds(options.replyTimeoutMs);
            return;
        }
        result.code = payload + VISCA_HEADER_LENGTH;
        result.outcome = VISCAOutcome::Replied;
        EndIP(*link, std::move(result));
    }

    // A completion whose sequence number is not the one of the datagram in
    // flight answers an earlier command of this link.
    static bool IsLateCompletion(const Exchange& ex, const unsigned char* d, int n)
    {
        if (n < VISCA_HEADER_LENGTH + 3 || !IsType(d, VISCA_reply) || SequenceOf(d) == ex.seq)
            return false;
        const unsigned char kind = d[VISCA_HEADER_LENGTH + 1];
        return kind >= 0x51 && kind <= 0x5F;
    }

    // The camera did not answer RESET: the request goes anyway, numbered on
    // from where the count stands.
    void ResetUnanswered(Link& link)
    {
        Exchange& ex = *link.exchange;
        link.needsReset = false;
        link.ignoresReset = true;
        ex.heard = false;
        if (ex.cancelled || !SendRequestIP(link, ex))
            EndQuietly(link);
    }

    // The exchange could not go on after its reset; its callback has its result.
    void EndQuietly(Link& link)
    {
        Exchange ex = std::move(*link.exchange);
        link.exchange.reset();
        link.silent = 0;
        Pump(link);
    }

    static VISCAResult Failure(int code, VISCAOutcome outcome)
    {
        VISCAResult r;
        r.code = code;
        r.outcome = outcome;
        return r;
    }

    void ReadUdp()
    {
        unsigned char buf[2048];
        for (;;) {
            sockaddr_in from{};
            socklen_t fromLen = sizeof from;
            const ssize_t n = ::recvfrom(udp, buf, sizeof buf, MSG_DONTWAIT | MSG_TRUNC,
                                         reinterpret_cast<sockaddr*>(&from), &fromLen);
            if (n < 0)
                return;
            const bool truncated = n > kMaxDatagram;
            OnDatagram(buf, static_cast<int>(std::min<ssize_t>(n, sizeof buf)), truncated, from.sin_addr);
        }
    }

    // ---- serial ----------------------------------------------------------

    // Starts the next exchange of an idle line. The message is written as far
    // as the device takes it now; the rest follows when it is writable again,
    // so that neither the caller nor the I/O thread ever waits for the line.
    void PumpLine(Line& line)
    {
        const Clock::time_point now = Clock::now();
        if (now < PacedUntil(line.lastByte))
            return; // OnTime starts it
        while (!line.exchange && !line.queue.empty() && !line.closed) {
            // The first request whose camera is not waiting out a late answer.
            auto next = std::find_if(line.queue.begin(), line.queue.end(),
                                     [&](const Request& q) { return q.link->lateUntil <= now; });
            if (next == line.queue.end())
                return; // OnTime starts it
            Request r = std::move(*next);
            line.queue.erase(next);
            unsigned char msg[VISCA_MAX_MESSAGE];
            const int len = BuildVISCAMessage(r.req.type, r.req.args.data(), msg);
            if (len == 0) {
                Refuse(r, -1, VISCAOutcome::Failed);
                continue;
            }
            msg[0] = r.link->addressByte;
            Exchange ex;
            ex.request = std::move(r);
            ex.writing = true;
            ex.txStart = line.txWritten + line.tx.size();
            ex.txEnd = ex.txStart + len;
            ex.deadline = Clock::now() + SerialReplyTimeout(ex.request);
            line.tx.insert(line.tx.end(), msg, msg + len);
            line.exchange = std::move(ex);
            FlushLine(line);
        }
    }

    std::chrono::milliseconds SerialReplyTimeout(const Request& r) const
    {
        return std::chrono::milliseconds(r.probe ? std::min(options.serialProbeTimeoutMs, options.serialReplyTimeoutMs)
                                                 : options.serialReplyTimeoutMs);
    }

    // Nothing is being written or answered on LINE and nothing waits.
    static bool LineIdle(const Line& line)
    {
        return !line.closed && !line.exchange && line.queue.empty() && line.tx.empty();
    }

    // Writes what the device takes of the line's output.
    void FlushLine(Line& line)
    {
        unsigned char chunk[256];
        while (!line.tx.empty() && !line.closed) {
            const size_t n = std::min(line.tx.size(), sizeof chunk);
            std::copy(line.tx.begin(), line.tx.begin() + n, chunk);
            const ssize_t written = ::write(line.fd, chunk, n);
            if (written > 0) {
                line.tx.erase(line.tx.begin(), line.tx.begin() + written);
                line.txWritten += static_cast<uint64_t>(written);
                continue;
            }
            if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                break; // the rest when the device is writable
            Log("Fail to Written");
            line.tx.clear();
            if (line.exchange && line.exchange->writing) {
                VISCAResult r = Failure(-1, VISCAOutcome::Failed);
                line.exchange->heard = true; // the line failed, not the camera
                return EndSerial(line, std::move(r));
            }
            return;
        }
        if (line.exchange && line.exchange->writing && line.txWritten >= line.exchange->txEnd) {
            Exchange& ex = *line.exchange;
            ex.writing = false;
            ex.deadline = Clock::now() + SerialReplyTimeout(ex.request);
            unsigned char msg[VISCA_MAX_MESSAGE];
            const int len = BuildVISCAMessage(ex.request.req.type, ex.request.req.args.data(), msg);
            msg[0] = ex.request.link->addressByte;
            Traffic(ex.request, "TX: ", msg, len);
        }
    }

    // The line took nothing of the exchange's message in time: a message not
    // begun is taken back, one begun is finished (its camera must not read
    // the next message as the rest of it).
    void WriteTimedOut(Line& line)
    {
        Exchange& ex = *line.exchange;
        if (line.txWritten <= ex.txStart) {
            const uint64_t len = ex.txEnd - ex.txStart;
            line.tx.erase(line.tx.end() - static_cast<std::ptrdiff_t>(len), line.tx.end());
        }
        Log("Fail to Written");
        EndSerial(line, Failure(-1, VISCAOutcome::Timeout));
    }

    void EndSerial(Line& line, VISCAResult result)
    {
        Exchange ex = std::move(*line.exchange);
        line.exchange.reset();
        std::shared_ptr<Link> link = ex.request.link;
        Finish(*link, ex, std::move(result));
        PumpLine(line);
    }

    void OnSerialBytes(Line& line, const unsigned char* data, int n)
    {
        // Before the messages are handled: the next request's pace counts from here.
        line.lastByte = Clock::now();
        for (int i = 0; i < n; i++) {
            line.rx.push_back(data[i]);
            if (data[i] == 0xFF) {
                std::vector<unsigned char> msg;
                msg.swap(line.rx);
                OnSerialMessage(line, msg, false);
            } else if ((int)line.rx.size() >= kMaxSerialMessage) {
                Log(Bytes("RX: ", line.rx.data(), (int)line.rx.size(), "(no terminator, dropped)"));
                line.rx.clear();
            }
        }
    }

    // A message read from LINE; CUT: it ended in silence, not with FF.
    void OnSerialMessage(Line& line, const std::vector<unsigned char>& msg, bool cut)
    {
        const int len = (int)msg.size();
        Exchange* ex = line.exchange ? &*line.exchange : nullptr;
        // While its message is still being written, nothing answers it.
        const bool ours = ex && !ex->writing && len > 0 && IsSerialReplyFrom(msg[0], ex->request.link->addressByte);
        const char* suffix = cut ? "(cut off)" : "";
        if (!ours) {
            if (options.logTraffic)
                Log(Bytes("RX: ", msg.data(), len, suffix));
            return;
        }
        Traffic(ex->request, "RX: ", msg.data(), len, suffix);
        ex->heard = true;
        ex->request.link->lastHeard = Clock::now();
        VISCAResult result;
        result.reply = msg;
        result.datagram = msg;
        result.replyClass = ClassifyReply(msg.data(), len);
        const bool inquiry = IsVISCAInquiry(ex->request.req.type);
        if (cut) {
            // What arrived before the silence, by its length as the serial
            // contract has it; it is no reply, so it never counts as accepted.
            result.code = len;
            result.outcome = VISCAOutcome::NotAReply;
            result.replyClass = REPLY_NONE;
            return EndSerial(line, std::move(result));
        }
        if (len <= 3) {
            // A command is answered by its acknowledge. A completion before
            // it ends an earlier command of the camera (a motion that has
            // just finished): taken for this command's answer, it would hide
            // this command's own reply, an error say. An inquiry's answer is
            // still to come.
            if (inquiry || result.replyClass != REPLY_ACK)
                return;
            result.code = 0;
            result.outcome = VISCAOutcome::Replied;
            return EndSerial(line, std::move(result));
        }
        result.code = len;
        if (result.replyClass == REPLY_ERROR) {
            result.code = -1;
            result.outcome = VISCAOutcome::ErrorReply;
        } else {
            result.outcome = result.replyClass == REPLY_INQUIRY ? VISCAOutcome::Replied : VISCAOutcome::NotAReply;
        }
        EndSerial(line, std::move(result));
    }

    void ReadLine(Line& line, short revents)
    {
        unsigned char buf[256];
        for (;;) {
            const ssize_t n = ::read(line.fd, buf, sizeof buf);
            if (n > 0) {
                OnSerialBytes(line, buf, static_cast<int>(n));
                continue;
            }
            const int e = n < 0 ? errno : 0;
            if (n < 0 && (e == EAGAIN || e == EWOULDBLOCK || e == EINTR) && !(revents & (POLLERR | POLLNVAL)))
                return;
            if (n == 0 && !(revents & (POLLHUP | POLLERR | POLLNVAL)))
                return;
            // The device went away (unplugged, hung up): nothing more will come.
            Log(wxString::Format("Serial line %s failed: %s.", wxString::FromUTF8(line.path.c_str()),
                                 e ? wxString::FromUTF8(std::strerror(e)) : wxString("hung up")));
            CloseLine(line, VISCAOutcome::NoTransport);
            return;
        }
    }

    void CloseLine(Line& line, VISCAOutcome why)
    {
        if (line.closed)
            return;
        line.closed = true;
        for (Request& r : line.queue)
            Refuse(r, -1, why);
        line.queue.clear();
        if (line.exchange) {
            if (!line.exchange->cancelled)
                Refuse(line.exchange->request, -1, why);
            line.exchange.reset();
        }
        line.tx.clear();
        if (line.fd >= 0) {
            ::tcflush(line.fd, TCIOFLUSH);
            ::close(line.fd);
            line.fd = -1;
        }
        for (auto& entry : links) {
            if (entry.second->line.get() == &line)
                entry.second->line.reset();
        }
    }

    // ---- common ----------------------------------------------------------

    void Pump(Link& link)
    {
        if (link.serial) {
            if (link.line)
                PumpLine(*link.line);
        } else {
            PumpIP(link);
        }
    }

    void Enqueue(Request r)
    {
        Link& link = *r.link;
        std::deque<Request>* queue = &link.queue;
        if (link.serial)
            queue = &link.line->queue;

        // A newer value replaces the one still waiting for the same control.
        if (r.coalesceKey != 0) {
            for (auto it = queue->rbegin(); it != queue->rend(); ++it) {
                if (it->link.get() != &link)
                    continue;
                if (it->coalesceKey == r.coalesceKey && !it->probe) {
                    Refuse(*it, -1, VISCAOutcome::Superseded);
                    *it = std::move(r);
                    return Pump(link);
                }
                break; // only the camera's last waiting request may be replaced
            }
        }
        // Stops and recalls are never refused for a full queue: on a serial
        // line they replace the waiting drives of their camera (below).
        if (queue->size() >= options.queueLimit && !r.urgent) {
            Log(wxString::Format("Too many requests wait for %s: %s not sent.",
                                 wxString::FromUTF8(link.address.c_str()), FindVISCACommand(r.req.type)->name));
            return Refuse(r, -1, VISCAOutcome::QueueFull);
        }
        if (link.serial && r.urgent) {
            // Ahead of every waiting request, after the urgent ones already there;
            // drives of the same camera that it makes pointless are dropped.
            for (auto it = queue->begin(); it != queue->end();) {
                if (it->link.get() == &link && !it->urgent && UrgentSupersedes(r.req.type, it->req.type)) {
                    Refuse(*it, -1, VISCAOutcome::Superseded);
                    it = queue->erase(it);
                } else {
                    ++it;
                }
            }
            // Ahead of other cameras' requests and its own drives and
            // settings, never ahead of its own camera's stores and recalls.
            auto at = queue->begin();
            while (at != queue->end() && at->urgent)
                ++at;
            for (auto it = at; it != queue->end(); ++it) {
                if (it->link.get() == &link && IsMemoryVISCA(it->req.type))
                    at = std::next(it);
            }
            queue->insert(at, std::move(r));
        } else {
            queue->push_back(std::move(r));
        }
        Pump(link);
    }

    void CancelWhere(const std::function<bool(const Request&)>& match)
    {
        auto sweep = [&](std::deque<Request>& queue) {
            for (auto it = queue.begin(); it != queue.end();) {
                if (!it->probe && match(*it)) {
                    Refuse(*it, -1, VISCAOutcome::Cancelled);
                    it = queue.erase(it);
                } else {
                    ++it;
                }
            }
        };
        auto flag = [&](std::optional<Exchange>& ex) {
            if (ex && !ex->cancelled && !ex->request.probe && match(ex->request)) {
                Refuse(ex->request, -1, VISCAOutcome::Cancelled);
                ex->cancelled = true;
            }
        };
        for (auto& entry : links) {
            sweep(entry.second->queue);
            flag(entry.second->exchange);
        }
        for (auto& entry : lines) {
            sweep(entry.second->queue);
            flag(entry.second->exchange);
        }
    }

    // Deadlines, silences and probes; returns how long the loop may sleep.
    int OnTime()
    {
        const Clock::time_point now = Clock::now();
        Clock::time_point next = now + std::chrono::milliseconds(kMaxPollMs);
        for (auto& entry : links) {
            Link& link = *entry.second;
            if (!link.serial && link.exchange) {
                if (now >= link.exchange->deadline) {
                    if (link.exchange->phase == Exchange::Resetting) {
                        ResetUnanswered(link);
                    } else if (link.exchange->phase == Exchange::Pacing) {
                        // A request cancelled meanwhile is not sent at all.
                        if (link.exchange->cancelled || !SendRequestIP(link, *link.exchange))
                            EndQuietly(link);
                    } else if (link.exchange->phase == Exchange::AfterCompletion) {
                        Traffic(link.exchange->request, "ERROR: failed to receive data.");
                        EndIP(link, Failure(-1, VISCAOutcome::Failed));
                    } else if (ResendTimedOut(link.exchange, link.queue)) {
                        PumpIP(link);
                    } else {
                        EndIP(link, Failure(-1, VISCAOutcome::Timeout));
                    }
                }
                if (link.exchange)
                    next = std::min(next, link.exchange->deadline);
            }
            if (!link.serial && !link.exchange && !link.queue.empty() && link.resolve == Link::Resolved) {
                PumpIP(link); // its pace has passed, or it is looked at again then
                if (!link.exchange && !link.queue.empty())
                    next = std::min(next, std::max(PacedUntil(link.lastHeard), now));
            }
            if (link.state == VISCALinkState::Offline && !link.forgotten) {
                // On a shared line a probe waits until the line is idle: it
                // never goes ahead of, or stays in the way of, a live camera.
                const bool mayProbe = link.serial ? link.line && LineIdle(*link.line) : ProbeIdle(link);
                if (now >= link.nextProbe && mayProbe) {
                    Request probe;
                    probe.id = nextId++;
                    probe.req.type = INQ_CAM_VERSION;
                    probe.probe = true;
                    probe.submitted = now;
                    probe.link = entry.second;
                    link.nextProbe = now + std::chrono::milliseconds(options.probeIntervalMs);
                    Enqueue(std::move(probe));
                }
                // A probe that is due but must wait is looked at again when
                // the loop next runs (its line's traffic wakes it): no wake-up
                // is ever set in the past.
                if (link.nextProbe > now)
                    next = std::min(next, link.nextProbe);
            }
        }
        for (auto& entry : lines) {
            Line& line = *entry.second;
            if (line.closed)
                continue;
            if (!line.rx.empty() && now - line.lastByte >= std::chrono::milliseconds(options.serialGapMs)) {
                std::vector<unsigned char> msg;
                msg.swap(line.rx);
                OnSerialMessage(line, msg, true);
            }
            if (!line.rx.empty())
                next = std::min(next, line.lastByte + std::chrono::milliseconds(options.serialGapMs));
            if (line.exchange && now >= line.exchange->deadline) {
                if (line.exchange->writing) {
                    WriteTimedOut(line);
                } else {
                    // Nothing conclusive in time: no reply bytes give 0. An
                    // inquiry's data may still come; it must not pass for
                    // the answer to the camera's next inquiry.
                    const Request& timedOut = line.exchange->request;
                    if (IsVISCAInquiry(timedOut.req.type) && !timedOut.probe)
                        timedOut.link->lateUntil = now + std::chrono::milliseconds(options.serialLateReplyMs);
                    if (!ResendTimedOut(line.exchange, line.queue)) {
                        VISCAResult r = Failure(0, VISCAOutcome::Timeout);
                        EndSerial(line, std::move(r));
                    }
                }
            }
            if (!line.exchange && !line.queue.empty()) {
                PumpLine(line);
                if (!line.exchange) {
                    next = std::min(next, std::max(PacedUntil(line.lastByte), now));
                    for (const Request& q : line.queue)
                        next = std::min(next, std::max(q.link->lateUntil, now));
                }
            }
            if (line.exchange)
                next = std::min(next, line.exchange->deadline);
        }
        for (auto it = timers.begin(); it != timers.end();) {
            if (now >= it->at) {
                deliveries.push_back(std::move(it->fn));
                it = timers.erase(it);
            } else {
                next = std::min(next, it->at);
                ++it;
            }
        }
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
        return static_cast<int>(std::max<long long>(0, wait + 1));
    }

    // No probe of LINK waits or is in flight.
    bool ProbeIdle(Link& link)
    {
        auto isProbe = [&](const Request& r) { return r.probe && r.link.get() == &link; };
        if (link.serial) {
            if (!link.line)
                return false;
            if (link.line->exchange && isProbe(link.line->exchange->request))
                return false;
            return std::none_of(link.line->queue.begin(), link.line->queue.end(), isProbe);
        }
        if (link.exchange && link.exchange->request.probe)
            return false;
        return std::none_of(link.queue.begin(), link.queue.end(), isProbe);
    }

    void Loop()
    {
        std::vector<pollfd> fds;
        std::vector<std::shared_ptr<Line>> polled;
        std::vector<std::function<void()>> work;
        int timeout = kMaxPollMs;
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stopping)
                    break;
                fds.clear();
                polled.clear();
                fds.push_back({wake, POLLIN, 0});
                if (udp >= 0)
                    fds.push_back({udp, POLLIN, 0});
                for (auto& entry : lines) {
                    if (!entry.second->closed) {
                        const short events = entry.second->tx.empty() ? POLLIN : POLLIN | POLLOUT;
                        fds.push_back({entry.second->fd, events, 0});
                        polled.push_back(entry.second);
                    }
                }
            }
            ::poll(fds.data(), fds.size(), timeout);
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (fds[0].revents & POLLIN) {
                    uint64_t value;
                    (void)!::read(wake, &value, sizeof value);
                }
                size_t i = 1;
                if (udp >= 0) {
                    if (fds[i].revents & POLLIN)
                        ReadUdp();
                    i++;
                }
                for (size_t k = 0; k < polled.size(); k++, i++) {
                    Line& line = *polled[k];
                    if (!line.closed && (fds[i].revents & POLLOUT))
                        FlushLine(line);
                    if (line.closed || !(fds[i].revents & (POLLIN | POLLERR | POLLHUP | POLLNVAL)))
                        continue;
                    ReadLine(line, fds[i].revents);
                }
                timeout = OnTime();
                work.swap(deliveries);
            }
            for (auto& fn : work)
                fn();
            work.clear();
        }
        // Stopping: every request still known is cancelled.
        {
            std::lock_guard<std::mutex> lock(mutex);
            CancelWhere([](const Request&) { return true; });
            for (auto& entry : lines)
                CloseLine(*entry.second, VISCAOutcome::Cancelled);
            // An exchange in flight holds its link (its request does): let go
            // of both, or neither is ever freed.
            for (auto& entry : links) {
                entry.second->exchange.reset();
                entry.second->queue.clear();
            }
            links.clear();
            lines.clear();
            timers.clear();
            work.swap(deliveries);
        }
        for (auto& fn : work)
            fn();
    }
};

// ---------------------------------------------------------------------------

VISCAEngine::Options VISCAEngine::DefaultOptions()
{
    Options options;
    if (const char* bind = std::getenv("TAVLIN_VISCA_BIND"))
        options.bindAddress = bind;
    return options;
}

VISCAEngine::VISCAEngine(const Options& options) : m_impl(std::make_unique<Impl>())
{
    Impl& d = *m_impl;
    d.options = options;
    d.wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (options.listen) {
        d.udp = OpenUdp(options.bindAddress, options.localPort);
        if (d.udp < 0) {
            SendLogMessage("Could not listen at the specified port !");
        } else {
            sockaddr_in local{};
            socklen_t len = sizeof local;
            if (::getsockname(d.udp, reinterpret_cast<sockaddr*>(&local), &len) != 0)
                SendLogMessage("ERROR: couldn't get the address we bound to.");
        }
    }
    d.io = std::thread([&d]() { d.Loop(); });
}

VISCAEngine::~VISCAEngine()
{
    Impl& d = *m_impl;
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        d.stopping = true;
        d.Wake();
    }
    d.io.join();
    for (auto& r : d.resolvers)
        r.thread.join();
    // Refusals of requests submitted while the engine stopped.
    for (auto& fn : d.deliveries)
        fn();
    if (d.udp >= 0)
        ::close(d.udp);
    ::close(d.wake);
}

bool VISCAEngine::IsListening() const
{
    return m_impl->udp >= 0;
}

bool VISCAEngine::OpenSerialLine(const std::string& path, int baud, std::string* error)
{
    if (HasSerialLine(path))
        return true;
    const int fd = OpenSerialDevice(path, baud);
    if (fd < 0) {
        if (error)
            *error = std::string("cannot open ") + path + ": " + std::strerror(errno);
        return false;
    }
    return AdoptSerialLine(path, fd);
}

bool VISCAEngine::AdoptSerialLine(const std::string& path, int fd)
{
    Impl& d = *m_impl;
    if (fd < 0)
        return false;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    std::lock_guard<std::mutex> lock(d.mutex);
    auto it = d.lines.find(path);
    if (it != d.lines.end() && !it->second->closed) {
        ::close(fd);
        return true;
    }
    auto line = std::make_shared<Line>();
    line->path = path;
    line->fd = fd;
    d.lines[path] = line;
    const std::string prefix = "serial:" + path + ":";
    for (auto& entry : d.links) {
        if (entry.second->serial && entry.first.compare(0, prefix.size(), prefix) == 0)
            entry.second->line = line;
    }
    d.Wake();
    return true;
}

void VISCAEngine::CloseSerialLine(const std::string& path)
{
    Impl& d = *m_impl;
    std::lock_guard<std::mutex> lock(d.mutex);
    auto it = d.lines.find(path);
    if (it == d.lines.end())
        return;
    d.CloseLine(*it->second, VISCAOutcome::Cancelled);
    d.lines.erase(it);
    d.Wake();
}

bool VISCAEngine::HasSerialLine(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    auto it = m_impl->lines.find(path);
    return it != m_impl->lines.end() && !it->second->closed;
}

int VISCAEngine::SerialLineDescriptor(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    auto it = m_impl->lines.find(path);
    return it != m_impl->lines.end() && !it->second->closed ? it->second->fd : -1;
}

uint64_t VISCAEngine::Submit(const std::string& address, bool serial, const VISCARequest& request, Callback callback,
                             uintptr_t owner)
{
    Impl& d = *m_impl;
    std::lock_guard<std::mutex> lock(d.mutex);
    Request r;
    r.id = d.nextId++;
    r.owner = owner;
    r.req = request;
    r.cb = std::move(callback);
    r.submitted = Clock::now();
    r.coalesceKey = VISCACoalesceKey(request.type, request.args.data());
    r.urgent = IsUrgentVISCA(request.type);
    const uint64_t id = r.id;

    const VISCATarget target = ParseVISCATarget(address, serial);
    if (d.stopping) {
        d.Refuse(r, -1, VISCAOutcome::Cancelled);
    } else if (!target.valid) {
        if (!serial)
            d.Log(wxString::Format("Invalid address: %s", wxString::FromUTF8(address.c_str())));
        d.Refuse(r, serial ? -1 : -2, VISCAOutcome::BadAddress);
    } else if (!FindVISCACommand(request.type)) {
        d.Refuse(r, -1, VISCAOutcome::Failed);
    } else {
        r.link = d.LinkFor(target, address);
        Link& link = *r.link;
        if (serial && (!link.line || link.line->closed)) {
            link.line.reset();
            d.Refuse(r, -1, VISCAOutcome::NoTransport);
        } else if (!serial && d.udp < 0) {
            d.Refuse(r, -1, VISCAOutcome::NoTransport);
        } else if (link.state == VISCALinkState::Offline) {
            d.Log(wxString::Format("%s is offline: %s not sent.", wxString::FromUTF8(address.c_str()),
                                   FindVISCACommand(request.type)->name));
            d.Refuse(r, -1, VISCAOutcome::Offline);
        } else {
            d.Enqueue(std::move(r));
        }
    }
    if (!d.deliveries.empty())
        d.Wake();
    return id;
}

void VISCAEngine::CancelOwner(uintptr_t owner)
{
    Impl& d = *m_impl;
    std::lock_guard<std::mutex> lock(d.mutex);
    d.CancelWhere([owner](const Request& r) { return r.owner == owner; });
    if (!d.deliveries.empty())
        d.Wake();
}

void VISCAEngine::Forget(const std::string& address, bool serial)
{
    Impl& d = *m_impl;
    std::lock_guard<std::mutex> lock(d.mutex);
    const std::string key = ParseVISCATarget(address, serial).Key();
    auto it = d.links.find(key);
    if (it == d.links.end())
        return;
    std::shared_ptr<Link> link = it->second;
    link->forgotten = true;
    d.CancelWhere([&](const Request& r) { return r.link == link; });
    // Probes of a forgotten camera are dropped; an exchange in flight on a
    // serial line runs out so that the line stays in step.
    auto dropProbes = [&](std::deque<Request>& q) {
        q.erase(std::remove_if(q.begin(), q.end(), [&](const Request& r) { return r.link == link; }), q.end());
    };
    dropProbes(link->queue);
    if (link->line)
        dropProbes(link->line->queue);
    link->exchange.reset(); // a late reply is only logged
    d.links.erase(it);
    d.Wake();
}

VISCALinkState VISCAEngine::State(const std::string& address, bool serial) const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    auto it = m_impl->links.find(ParseVISCATarget(address, serial).Key());
    return it == m_impl->links.end() ? VISCALinkState::Online : it->second->state;
}

void VISCAEngine::SetStateListener(StateListener listener)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->stateListener = std::move(listener);
}

void VISCAEngine::After(int ms, std::function<void()> fn)
{
    Impl& d = *m_impl;
    std::lock_guard<std::mutex> lock(d.mutex);
    d.timers.push_back({Clock::now() + std::chrono::milliseconds(ms), std::move(fn)});
    d.Wake();
}

void VISCAEngine::InjectDatagram(const unsigned char* data, int len, const std::string& from)
{
    Impl& d = *m_impl;
    in_addr host{};
    if (inet_pton(AF_INET, from.c_str(), &host) != 1)
        return;
    std::lock_guard<std::mutex> lock(d.mutex);
    const int kept = std::min(len, 2048);
    d.OnDatagram(data, kept, len > kMaxDatagram, host);
    if (!d.deliveries.empty())
        d.Wake();
}

void VISCAEngine::InjectSerialBytes(const std::string& path, const unsigned char* data, int len)
{
    Impl& d = *m_impl;
    std::lock_guard<std::mutex> lock(d.mutex);
    auto it = d.lines.find(path);
    if (it == d.lines.end() || it->second->closed)
        return;
    d.OnSerialBytes(*it->second, data, len);
    if (!d.deliveries.empty())
        d.Wake();
}
