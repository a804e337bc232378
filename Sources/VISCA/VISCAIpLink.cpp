/*
 * Runs the IP cameras' exchanges without blocking, on one shared UDP socket. Pump starts the next
 * queued job when a camera's channel is idle, Read hands incoming datagrams to OnDatagram, and
 * OnTime acts on deadlines; End delivers a result and pumps again. An exchange may first go
 * through a RESET of the sequence numbers (Resetting, then Pacing) before its request is sent and
 * it is Waiting. Lookup threads take m_mutex before they touch a camera; the other methods take no
 * lock themselves.
 */
#include "VISCAIpLink.h"

#include "AppLog.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// Returns a bound non-blocking socket that the caller must close, or -1. An empty address means
// all interfaces, and a name is looked up here, blocking, when it is not a dotted address.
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

// A completion whose sequence number is not the one of the datagram in
// flight answers an earlier command of its camera.
bool IsLateCompletion(const VISCAExchange& ex, const VISCAHeader& header, const unsigned char* d, int n)
{
    // At least 11 bytes are needed, the 8-byte header and a 3-byte message such as 90 51 FF. A
    // matching number is this request's own completion and is left to OnDatagram.
    if (n < VISCA_HEADER_LENGTH + 3 || !header.Is(VISCA_reply) || header.sequence == ex.seq)
        return false;
    const unsigned char kind = d[VISCA_HEADER_LENGTH + 1];
    return kind >= 0x51 && kind <= 0x5F;
}

} // namespace

void VISCAIpCamera::Pump()
{
    link.Pump(*this);
}

VISCAIpLink::VISCAIpLink(const Settings& settings, VISCAScheduler& scheduler, std::mutex& mutex,
                         std::function<void()> wake)
    : m_settings(settings), m_scheduler(scheduler), m_mutex(mutex), m_wake(std::move(wake))
{
    // Without a socket m_udp stays negative, and Pump refuses each job as NoTransport instead of
    // sending it.
    if (!settings.listen)
        return;
    m_udp = OpenUdp(settings.bindAddress, settings.localPort);
    if (m_udp < 0) {
        SendLogMessage("Could not listen at the specified port !");
    } else {
        sockaddr_in local{};
        socklen_t len = sizeof local;
        if (::getsockname(m_udp, reinterpret_cast<sockaddr*>(&local), &len) != 0)
            SendLogMessage("ERROR: couldn't get the address we bound to.");
    }
}

VISCAIpLink::~VISCAIpLink()
{
    // The lookup threads use this object and may send through m_udp, so they end before the socket
    // is closed.
    JoinLookups();
    if (m_udp >= 0)
        ::close(m_udp);
}

// Waits for lookups still running. A lookup locks m_mutex before it ends, so calling this with
// that mutex held would deadlock.
void VISCAIpLink::JoinLookups()
{
    for (Lookup& l : m_lookups)
        l.thread.join();
    m_lookups.clear();
}

std::shared_ptr<VISCAIpCamera> VISCAIpLink::NewCamera(const std::string& host, int port)
{
    auto camera = std::make_shared<VISCAIpCamera>(*this);
    camera->hostText = host;
    camera->transport.port = port;
    // A dotted address is stored at once; a name starts a thread, and jobs stay queued until it
    // reports.
    if (inet_pton(AF_INET, host.c_str(), &camera->host) != 1)
        StartResolving(camera);
    return camera;
}

void VISCAIpLink::StartResolving(const std::shared_ptr<VISCANetCamera>& camera)
{
    camera->resolve = VISCANetCamera::Resolving;
    // The thread holds a weak pointer, so a camera removed during a slow lookup is not kept alive
    // by it.
    std::weak_ptr<VISCANetCamera> weak = camera;
    const std::string host = camera->hostText;
    // Lookups that have ended are joined here, so that they never pile up.
    for (auto it = m_lookups.begin(); it != m_lookups.end();) {
        // The flag is the thread's last step, so this join has next to nothing to wait for and the
        // caller is not held up by a slow name server.
        if (it->done->load()) {
            it->thread.join();
            it = m_lookups.erase(it);
        } else {
            ++it;
        }
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    m_lookups.push_back({std::thread([this, weak, host, done]() {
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
                             // Taken after getaddrinfo, so that a slow lookup does not hold up
                             // other users of the mutex.
                             std::lock_guard<std::mutex> lock(m_mutex);
                             if (auto c = weak.lock()) {
                                 c->resolve = ok ? VISCANetCamera::Resolved : VISCANetCamera::Invalid;
                                 c->host = found;
                                 if (!ok)
                                     SendLogMessage(
                                         wxString::Format("Invalid address: %s", wxString::FromUTF8(host.c_str())));
                                 // Jobs queued during the lookup are started here, or refused one
                                 // by one if the name was invalid.
                                 c->Pump();
                             }
                             m_wake();
                             done->store(true);
                         }),
                         done});
}

bool VISCAIpLink::Send(VISCAIpCamera& camera, const unsigned char* data, int len, const VISCAJob& job)
{
    sockaddr_in dest{};
    dest.sin_family = AF_INET;
    dest.sin_port = htons(static_cast<uint16_t>(camera.transport.port));
    dest.sin_addr = camera.host;
    // The receive socket also sends, so the datagram's source port is the one replies are read
    // from.
    const ssize_t sent = ::sendto(m_udp, data, len, 0, reinterpret_cast<sockaddr*>(&dest), sizeof dest);
    if (sent < len) {
        SendLogMessage(wxString::Format("Send error: %d", sent < 0 ? errno : 0));
        return false;
    }
    m_scheduler.Traffic(job, "[0] TX: ", data, len);
    return true;
}

// Starts at most one exchange. The loop goes round again only after a job was refused or could not
// be sent, so one bad job does not stop those behind it.
void VISCAIpLink::Pump(VISCAIpCamera& camera)
{
    VISCAChannel& channel = camera.channel;
    while (!channel.exchange && !channel.queue.empty()) {
        // The lookup thread calls Pump again when it has an answer, so the jobs can simply wait.
        if (camera.resolve == VISCAIpCamera::Resolving)
            return;
        if (VISCAClock::now() < m_scheduler.PacedUntil(camera.lastHeard))
            return; // OnTime starts it
        VISCAJob job = std::move(channel.queue.front());
        channel.queue.pop_front();
        // Checked after the job is taken off the queue, so with an invalid address the loop
        // empties the queue, each job getting -2.
        if (camera.resolve == VISCAIpCamera::Invalid) {
            m_scheduler.Refuse(job, -2, VISCAOutcome::BadAddress);
            continue;
        }
        if (m_udp < 0) {
            m_scheduler.Refuse(job, -1, VISCAOutcome::NoTransport);
            continue;
        }
        VISCAExchange ex;
        ex.job = std::move(job);
        // A RESET goes out in front of the job, which waits inside the exchange meanwhile. Probes
        // skip this and are sent with the current number.
        if (camera.needsReset && !ex.job.probe) {
            unsigned char reset[VISCA_HEADER_LENGTH + 1];
            // The RESET is a 9-byte datagram: a header announcing a payload of 1 with sequence
            // number 0, then the byte 01.
            WriteVISCAHeader(reset, VISCA_control_command, 1, 0);
            reset[VISCA_HEADER_LENGTH] = 0x01;
            if (!Send(camera, reset, sizeof reset, ex.job)) {
                m_scheduler.Refuse(ex.job, -1, VISCAOutcome::Failed);
                continue;
            }
            ex.phase = VISCAExchange::Resetting;
            ex.deadline = VISCAClock::now() + std::chrono::milliseconds(m_settings.replyTimeoutMs);
            channel.exchange = std::move(ex);
            return;
        }
        if (SendRequest(camera, ex)) {
            channel.exchange = std::move(ex);
            return;
        }
    }
}

// Builds and sends the job with the camera's current number. On false the job has already been
// refused with its result, so the caller must not report it a second time.
bool VISCAIpLink::SendRequest(VISCAIpCamera& camera, VISCAExchange& ex)
{
    unsigned char datagram[VISCA_HEADER_LENGTH + VISCA_MAX_MESSAGE];
    const int len = BuildVISCADatagram(ex.job.req.type, ex.job.req.args.data(), camera.seq, datagram);
    if (len == 0) {
        m_scheduler.Refuse(ex.job, -1, VISCAOutcome::Failed);
        return false;
    }
    datagram[VISCA_HEADER_LENGTH] = 0x81; // the one camera behind its address
    // Kept before the increment, because replies are compared with the number that was sent.
    ex.seq = camera.seq;
    // The number is spent once the datagram is sent, answered or not.
    if (++camera.seq > 255 && !camera.ignoresReset)
        camera.needsReset = true; // a camera that checks numbers would see it wrap: start afresh
    if (!Send(camera, datagram, len, ex.job)) {
        m_scheduler.Refuse(ex.job, -1, VISCAOutcome::Failed);
        return false;
    }
    ex.phase = VISCAExchange::Waiting;
    ex.deadline = VISCAClock::now() + std::chrono::milliseconds(m_settings.replyTimeoutMs);
    return true;
}

// The exchange is moved out and the channel emptied first, so that Finish and Pump find it idle.
// References to the old exchange are invalid afterwards, which is why callers return at once or
// look at the channel afresh.
void VISCAIpLink::End(VISCAIpCamera& camera, VISCAResult result)
{
    VISCAExchange ex = std::move(*camera.channel.exchange);
    camera.channel.exchange.reset();
    m_scheduler.Finish(camera, ex, std::move(result));
    Pump(camera);
}

// Several cameras can share one address. The one with an exchange in progress is preferred, since
// the datagram is probably its reply; otherwise the first match is used, or null if there is none.
VISCAIpCamera* VISCAIpLink::CameraOfHost(in_addr host)
{
    VISCAIpCamera* any = nullptr;
    for (auto& entry : m_scheduler.Cameras()) {
        auto* ip = dynamic_cast<VISCAIpCamera*>(entry.second.get());
        if (!ip)
            continue; // serial, or raw VISCA on a socket of its own
        VISCAIpCamera& c = *ip;
        if (c.resolve != VISCAIpCamera::Resolved || c.host.s_addr != host.s_addr)
            continue;
        if (c.channel.exchange)
            return &c;
        if (!any)
            any = &c;
    }
    return any;
}

void VISCAIpLink::OnDatagram(const unsigned char* d, int n, bool truncated, in_addr from)
{
    VISCAIpCamera* camera = CameraOfHost(from);
    if (camera)
        camera->lastHeard = VISCAClock::now();
    const int shown = std::min(n, kMaxDatagram);
    VISCAHeader header;
    const bool framed = ReadVISCAHeader(d, n, header);
    // A control error (0F 01 a sequence error, 0F 02 a message error),
    // which cameras send as a control reply (02 01) or, some of them, with
    // the payload type of a control command (02 00).
    const bool control = n >= VISCA_HEADER_LENGTH + 2 &&
                         (header.Is(VISCA_control_reply) || header.Is(VISCA_control_command)) &&
                         d[VISCA_HEADER_LENGTH] == 0x0F;
    // Nothing is waiting for this datagram, so it is only logged. A sequence error still counts,
    // as it shows the camera's numbering differs from ours.
    if (!camera || !camera->channel.exchange) {
        if (m_settings.logTraffic)
            SendLogMessage(n > 0 ? FormatTrafficLine("[2] RX: ", d, shown)
                                 : wxString("ERROR: failed to receive data."));
        if (camera && control && d[VISCA_HEADER_LENGTH + 1] == 0x01)
            camera->needsReset = true; // a sequence error: numbering starts afresh next time
        if (camera)
            camera->silent = 0;
        return;
    }
    VISCAExchange& ex = *camera->channel.exchange;
    ex.heard = true;

    // The request itself has not been sent in these phases, so nothing arriving now can be its
    // answer.
    if (ex.phase == VISCAExchange::Resetting || ex.phase == VISCAExchange::Pacing) {
        if (ex.phase == VISCAExchange::Resetting && framed && header.Is(VISCA_control_reply)) {
            m_scheduler.Traffic(ex.job, "[1] RX: ", d, shown);
            // Numbering starts at 1 after an accepted RESET. Having answered, the camera is again
            // one that gets a RESET after number 255.
            camera->seq = 1;
            camera->needsReset = false;
            camera->ignoresReset = false;
            // The request follows, after the camera's pace.
            ex.phase = VISCAExchange::Pacing;
            ex.heard = false;
            // The deadline here is the time to send: OnTime sends the request once it has passed.
            ex.deadline = m_scheduler.PacedUntil(camera->lastHeard);
        } else if (m_settings.logTraffic) {
            SendLogMessage(n > 0 ? FormatTrafficLine("[2] RX: ", d, shown)
                                 : wxString("ERROR: failed to receive data."));
        }
        return;
    }

    if (n <= 0) {
        m_scheduler.Traffic(ex.job, "ERROR: failed to receive data.");
        return End(*camera, VISCAFailure(-1, VISCAOutcome::Failed));
    }
    // Once a camera has shown that it echoes numbers, a reply with another number is discarded.
    // Before that only completions are, since a camera that does not echo would otherwise seem
    // silent. The exchange keeps its deadline.
    if (IsLateCompletion(ex, header, d, n) ||
        (camera->echoesSeq && framed && header.Is(VISCA_reply) && header.sequence != ex.seq)) {
        // The completion of an earlier command, or the answer to a
        // request that has timed out, by its sequence number.
        if (m_settings.logTraffic)
            SendLogMessage(FormatTrafficLine("[2] RX: ", d, shown));
        return;
    }
    m_scheduler.Traffic(ex.job, "[1] RX: ", d, shown);
    VISCAResult result;
    result.datagram.assign(d, d + shown);

    if (control) {
        result.reply.assign(d + VISCA_HEADER_LENGTH, d + std::min(n, VISCA_HEADER_LENGTH + 2));
        result.replyClass = REPLY_ERROR;
        m_scheduler.Traffic(ex.job, "Error");
        if (d[VISCA_HEADER_LENGTH + 1] == 0x01) {
            camera->needsReset = true;
            // Refused for its number, the request was not carried out:
            // it goes again, once, after the RESET.
            if (!ex.cancelled && !ex.job.probe && !ex.job.resentAfterReset) {
                VISCAJob again = std::move(ex.job);
                again.resentAfterReset = true;
                // The job has been moved out, so the exchange can go. Pump needs the channel
                // empty, and it finds needsReset set and sends the RESET first.
                camera->channel.exchange.reset();
                camera->silent = 0;
                // At the front, so the repeated job keeps its place before those queued later.
                camera->channel.queue.push_front(std::move(again));
                return Pump(*camera);
            }
        }
        result.code = -1;
        result.outcome = VISCAOutcome::ErrorReply;
        return End(*camera, std::move(result));
    }
    if (!framed || !header.Is(VISCA_reply)) {
        // It belongs to no exchange of ours (a control reply to a late reset, say):
        // the reply is still to come.
        if (framed && header.Is(VISCA_control_reply))
            return;
        result.code = 0;
        result.outcome = VISCAOutcome::NotAReply;
        return End(*camera, std::move(result));
    }
    // A match on 0 is not taken as proof of echoing, as a camera that leaves the field at zero
    // would match too.
    if (ex.seq != 0 && header.IsReplyTo(ex.seq))
        camera->echoesSeq = true;
    const int payload = header.payloadLength;
    // With 10 bytes received and 3 announced, 11 are needed and the reply is refused. This has to
    // come before the payload is copied, since the announced length sets how much is read.
    if (truncated || payload + VISCA_HEADER_LENGTH > n) {
        SendLogMessage(
            wxString::Format("Malformed reply: %d bytes announced, %d received.", payload + VISCA_HEADER_LENGTH, n));
        return End(*camera, VISCAFailure(-1, VISCAOutcome::Failed));
    }
    const unsigned char* msg = d + VISCA_HEADER_LENGTH;
    result.reply.assign(msg, msg + payload);
    result.replyClass = ClassifyReply(msg, payload);
    // The second message byte, signed: 0x41 gives 65, 0x51 gives 81, and 0xE0 gives -32, outside
    // both ranges. A payload of one byte or none gives 0.
    const int kind = payload > 1 ? static_cast<signed char>(msg[1]) : 0;
    if (kind >= 0x60 && kind <= 0x7F) {
        m_scheduler.Traffic(ex.job, "Error");
        result.code = -1;
        result.outcome = VISCAOutcome::ErrorReply;
        return End(*camera, std::move(result));
    }
    // Applies only in the Waiting phase, so a second completion in a row is not waited past but
    // ends the exchange as Replied.
    if (kind >= 0x51 && kind <= 0x5F && ex.phase == VISCAExchange::Waiting) {
        // A completion first (of this command or of an earlier one): the
        // acknowledge or the data follows.
        ex.phase = VISCAExchange::AfterCompletion;
        ex.deadline = VISCAClock::now() + std::chrono::milliseconds(m_settings.replyTimeoutMs);
        return;
    }
    result.code = payload + VISCA_HEADER_LENGTH;
    result.outcome = VISCAOutcome::Replied;
    End(*camera, std::move(result));
}

// Called when the RESET deadline passes. The count is kept: if it stood at 256, the request goes
// out as 256, and ignoresReset keeps SendRequest from asking for another RESET after it.
void VISCAIpLink::ResetUnanswered(VISCAIpCamera& camera)
{
    // The camera did not answer RESET: the request goes anyway, numbered on
    // from where the count stands.
    VISCAExchange& ex = *camera.channel.exchange;
    camera.needsReset = false;
    camera.ignoresReset = true;
    ex.heard = false;
    // A cancelled job is not sent, and a failed send has already been refused, so both end without
    // a second result.
    if (ex.cancelled || !SendRequest(camera, ex))
        EndQuietly(camera);
}

void VISCAIpLink::EndQuietly(VISCAIpCamera& camera)
{
    // The exchange could not go on after its reset; its callback has its result.
    VISCAExchange ex = std::move(*camera.channel.exchange);
    camera.channel.exchange.reset();
    camera.silent = 0;
    Pump(camera);
}

void VISCAIpLink::Read()
{
    unsigned char buf[2048];
    // Empties the socket in one go, since several datagrams may be behind one wake-up. The loop
    // ends when recvfrom has no more to give or fails.
    for (;;) {
        sockaddr_in from{};
        socklen_t fromLen = sizeof from;
        const ssize_t n =
            ::recvfrom(m_udp, buf, sizeof buf, MSG_DONTWAIT | MSG_TRUNC, reinterpret_cast<sockaddr*>(&from), &fromLen);
        if (n < 0)
            return;
        const bool truncated = n > kMaxDatagram;
        // MSG_TRUNC can report more bytes than were stored, so the length is limited to the
        // buffer: a 3000-byte datagram is passed on as 2048, marked truncated.
        OnDatagram(buf, static_cast<int>(std::min<ssize_t>(n, sizeof buf)), truncated, from.sin_addr);
    }
}

// Handles a passed deadline, then lowers next to the time this camera needs attention again. next
// is never raised, so one value can be carried through several cameras.
void VISCAIpLink::OnTime(VISCAIpCamera& camera, VISCAClock::time_point now, VISCAClock::time_point& next)
{
    // A reference to the channel's slot, not a copy: after End or Pump it shows whether a new
    // exchange has started, and the checks below rely on that.
    std::optional<VISCAExchange>& ex = camera.channel.exchange;
    if (ex) {
        if (now >= ex->deadline) {
            if (ex->phase == VISCAExchange::Resetting) {
                ResetUnanswered(camera);
            } else if (ex->phase == VISCAExchange::Pacing) {
                // A request cancelled meanwhile is not sent at all.
                if (ex->cancelled || !SendRequest(camera, *ex))
                    EndQuietly(camera);
            } else if (ex->phase == VISCAExchange::AfterCompletion) {
                m_scheduler.Traffic(ex->job, "ERROR: failed to receive data.");
                End(camera, VISCAFailure(-1, VISCAOutcome::Failed));
            } else if (m_scheduler.ResendTimedOut(camera.channel)) {
                Pump(camera);
            } else {
                End(camera, VISCAFailure(-1, VISCAOutcome::Timeout));
            }
        }
        // Read after the handling above, so it is the deadline of the exchange now in the slot,
        // possibly a new one.
        if (ex)
            next = std::min(next, ex->deadline);
    }
    // Reached with an idle channel, when jobs were held back by the pace. An unresolved camera is
    // left out, as its lookup thread pumps it.
    if (!ex && !camera.channel.queue.empty() && camera.resolve == VISCAIpCamera::Resolved) {
        Pump(camera); // its pace has passed, or it is looked at again then
        // Still queued means the pace has not passed yet. The time is raised to now if it lies in
        // the past, so the caller is not given a wake-up time that is already over.
        if (!ex && !camera.channel.queue.empty())
            next = std::min(next, std::max(m_scheduler.PacedUntil(camera.lastHeard), now));
    }
}
