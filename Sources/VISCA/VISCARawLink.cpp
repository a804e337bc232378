/*
 * Exchanges bare VISCA messages with cameras that each have a UDP or TCP socket of their own. Pump
 * takes a request from the camera's queue and Send writes it; OnPoll reads what arrives, which is
 * cut at FF and judged by OnMessage, and End reports the result and pumps the next request. OnTime
 * drives what no socket event does: timeouts, reconnects and paced starts. A camera has at most
 * one exchange under way, because replies carry no number and are matched by order and time alone.
 */
#include "VISCARawLink.h"

#include "AppLog.h"

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Longer messages without FF are dropped.
constexpr int kMaxRawMessage = VISCA_BUFFER_SIZE;

// The first byte of a reply: the camera's address, 9 to F, over 0.
bool IsReplyAddress(unsigned char first)
{
    return (first & 0x0F) == 0 && first >= 0x90;
}

sockaddr_in Address(in_addr host, int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr = host;
    return a;
}

std::string HostText(in_addr host)
{
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &host, text, sizeof text);
    return text;
}

} // namespace

// The camera owns its descriptor; -1 means it has none.
VISCARawCamera::~VISCARawCamera()
{
    if (fd >= 0)
        ::close(fd);
}

void VISCARawCamera::Pump()
{
    link.Pump(*this);
}

VISCARawLink::VISCARawLink(const Settings& settings, VISCAScheduler& scheduler, VISCAIpLink& lookups)
    : m_settings(settings), m_scheduler(scheduler), m_lookups(lookups)
{
}

// Text that is not a dotted IPv4 address goes to the lookup threads of the IP link. Requests may
// be queued meanwhile: Pump leaves them there while the camera is Resolving.
std::shared_ptr<VISCARawCamera> VISCARawLink::NewCamera(const std::string& host, const VISCATransport& transport)
{
    auto camera = std::make_shared<VISCARawCamera>(*this);
    camera->hostText = host;
    camera->transport = transport;
    if (inet_pton(AF_INET, host.c_str(), &camera->host) != 1)
        m_lookups.StartResolving(camera);
    return camera;
}

wxString VISCARawLink::Name(const VISCARawCamera& camera) const
{
    return wxString::FromUTF8(camera.transport.Url(camera.hostText).c_str());
}

// Clears both buffers, so that neither half a reply nor the unsent rest of a request runs on into
// the next connection. The exchange and the reconnect times are left alone; callers deal with
// those.
void VISCARawLink::CloseSocket(VISCARawCamera& camera)
{
    if (camera.fd >= 0)
        ::close(camera.fd);
    camera.fd = -1;
    camera.connection = VISCARawCamera::Idle;
    camera.rx.clear();
    camera.tx.clear();
}

// The local side: the engine's bind address, any port.
static bool BindLocal(int fd, const std::string& bindAddress)
{
    if (bindAddress.empty())
        return true;
    in_addr local{};
    if (inet_pton(AF_INET, bindAddress.c_str(), &local) != 1)
        return true; // a name: the system chooses, as for any unbound socket
    const sockaddr_in a = Address(local, 0);
    return ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
}

// The socket is not connected to the camera, so datagrams from other hosts can arrive on it and
// OnDatagram has to compare the sender. It stays open for later requests.
bool VISCARawLink::OpenUdp(VISCARawCamera& camera)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0 || !BindLocal(fd, m_settings.bindAddress)) {
        SendLogMessage(wxString::Format("%s: no socket: %s", Name(camera), wxString::FromUTF8(std::strerror(errno))));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    camera.fd = fd;
    return true;
}

// Starts a connection without blocking. The outcome comes at once from connect, later through
// OnPoll, or from OnTime when connectBy passes.
void VISCARawLink::StartConnect(VISCARawCamera& camera)
{
    CloseSocket(camera);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0 || !BindLocal(fd, m_settings.bindAddress)) {
        // Saved first, since close may change errno.
        const int err = errno;
        if (fd >= 0)
            ::close(fd);
        return ConnectFailed(camera, err);
    }
    // Requests are short; without this the system could hold one back until earlier data is
    // acknowledged.
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // Stored before connect, so that CloseSocket, called by ConnectFailed, closes it on failure.
    camera.fd = fd;
    const sockaddr_in to = Address(camera.host, camera.transport.port);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0)
        return Connected(camera);
    if (errno != EINPROGRESS)
        return ConnectFailed(camera, errno);
    camera.connection = VISCARawCamera::Connecting;
    camera.connectBy = VISCAClock::now() + std::chrono::milliseconds(m_settings.replyTimeoutMs);
}

// Sends the request that was waiting for the connection. There may be none: it can have timed out
// or been cancelled while the connection was being made.
void VISCARawLink::Connected(VISCARawCamera& camera)
{
    camera.connection = VISCARawCamera::Connected;
    if (camera.reportedDown)
        SendLogMessage(wxString::Format("%s: connected.", Name(camera)));
    camera.reportedDown = false;
    std::optional<VISCAExchange>& ex = camera.channel.exchange;
    if (!ex || ex->phase != VISCAExchange::Connecting)
        return;
    if (ex->cancelled) { // nobody waits for it any more: not sent at all
        ex.reset();
        camera.silent = 0;
        return Pump(camera);
    }
    if (!Send(camera, *ex)) {
        // Taken out of the channel before the scheduler hears of it, so that the channel is free
        // for the next request.
        VISCAExchange failed = std::move(*ex);
        ex.reset();
        m_scheduler.Refuse(failed.job, -1, VISCAOutcome::Failed);
        return Pump(camera);
    }
}

// A request that waits for the connection is kept, and OnTime tries again until that request's
// deadline. The wait before a new attempt is the old backoffMs, which then grows: starting from 0
// with a minimum of 500 and a maximum of 2000, the waits are 0, 500, 1000, 2000, 2000 ms.
void VISCARawLink::ConnectFailed(VISCARawCamera& camera, int err)
{
    // One line per outage: reportedDown stays set until a connection succeeds.
    if (!camera.reportedDown)
        SendLogMessage(
            wxString::Format("%s: cannot connect: %s.", Name(camera), wxString::FromUTF8(std::strerror(err))));
    camera.reportedDown = true;
    CloseSocket(camera);
    camera.reconnectAt = VISCAClock::now() + std::chrono::milliseconds(camera.backoffMs);
    camera.backoffMs =
        camera.backoffMs == 0 ? m_settings.reconnectMinMs : std::min(camera.backoffMs * 2, m_settings.reconnectMaxMs);
}

// Handles a connection that was up and is lost. The backoff grows as in ConnectFailed and only a
// valid reply clears it, so a camera that accepts and hangs up without answering is tried at
// growing intervals.
void VISCARawLink::Disconnect(VISCARawCamera& camera, const std::string& why)
{
    if (!camera.rx.empty() && m_settings.logTraffic)
        SendLogMessage(
            FormatTrafficLine("[2] RX: ", camera.rx.data(), static_cast<int>(camera.rx.size()), "(cut off)"));
    SendLogMessage(wxString::Format("%s: %s.", Name(camera), wxString::FromUTF8(why.c_str())));
    camera.reportedDown = true;
    // The socket is closed and reconnectAt set before End below, because End pumps the next
    // request, which may start a new connection straight away.
    CloseSocket(camera);
    camera.reconnectAt = VISCAClock::now() + std::chrono::milliseconds(camera.backoffMs);
    camera.backoffMs =
        camera.backoffMs == 0 ? m_settings.reconnectMinMs : std::min(camera.backoffMs * 2, m_settings.reconnectMaxMs);
    std::optional<VISCAExchange>& ex = camera.channel.exchange;
    if (ex && ex->phase != VISCAExchange::Connecting) {
        // Whatever became of the request, no answer will come on this connection.
        m_scheduler.Traffic(ex->job, "ERROR: failed to receive data.");
        End(camera, VISCAFailure(-1, VISCAOutcome::Dropped));
    }
}

// False means that no message could be built or that the datagram was not sent; the caller then
// refuses the job. A TCP failure is not reported this way: Flush finds it and Disconnect ends the
// exchange.
bool VISCARawLink::Send(VISCARawCamera& camera, VISCAExchange& ex)
{
    unsigned char msg[VISCA_MAX_MESSAGE];
    const int len = BuildVISCAMessage(ex.job.req.type, ex.job.req.args.data(), msg);
    if (len == 0)
        return false;
    msg[0] = 0x81; // the one camera behind its address
    if (camera.transport.IsTcp()) {
        camera.tx.insert(camera.tx.end(), msg, msg + len);
        m_scheduler.Traffic(ex.job, "[0] TX: ", msg, len);
        ex.phase = VISCAExchange::Waiting;
        // Counted from now, replacing the deadline that covered the wait for the connection.
        ex.deadline = VISCAClock::now() + std::chrono::milliseconds(m_settings.replyTimeoutMs);
        // Must come last: if the connection turns out to be gone, Disconnect ends the exchange
        // that EX refers to, so EX may not be touched afterwards.
        Flush(camera);
        return true;
    }
    const sockaddr_in to = Address(camera.host, camera.transport.port);
    const ssize_t sent = ::sendto(camera.fd, msg, len, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (sent < len) {
        SendLogMessage(wxString::Format("Send error: %d", sent < 0 ? errno : 0));
        return false;
    }
    m_scheduler.Traffic(ex.job, "[0] TX: ", msg, len);
    ex.phase = VISCAExchange::Waiting;
    ex.deadline = VISCAClock::now() + std::chrono::milliseconds(m_settings.replyTimeoutMs);
    return true;
}

// Writes what the connection takes now; the rest when it is writable again.
void VISCARawLink::Flush(VISCARawCamera& camera)
{
    while (!camera.tx.empty() && camera.connection == VISCARawCamera::Connected) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a signal that
        // would end the process.
        const ssize_t n = ::send(camera.fd, camera.tx.data(), camera.tx.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            camera.tx.erase(camera.tx.begin(), camera.tx.begin() + n);
            continue;
        }
        // The rest stays in tx, and PollEvents then asks for POLLOUT. If 4 bytes of a 9-byte
        // message went out, the other 5 follow later.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        return Disconnect(camera, std::string("the connection failed: ") + std::strerror(errno));
    }
}

// Starts the next exchange when none is under way. The loop goes round again only after a request
// was refused, so one bad request does not hold up those behind it.
void VISCARawLink::Pump(VISCARawCamera& camera)
{
    VISCAChannel& channel = camera.channel;
    while (!channel.exchange && !channel.queue.empty()) {
        if (camera.resolve == VISCARawCamera::Resolving)
            return;
        const VISCAClock::time_point now = VISCAClock::now();
        // Two waits apply: the scheduler's pace after the last reply, and the time after a timeout
        // in which a late answer could be taken for the new request's.
        if (now < m_scheduler.PacedUntil(camera.lastHeard) || now < camera.lateUntil)
            return; // OnTime starts it
        VISCAJob job = std::move(channel.queue.front());
        channel.queue.pop_front();
        if (camera.resolve == VISCARawCamera::Invalid) {
            m_scheduler.Refuse(job, -2, VISCAOutcome::BadAddress);
            continue;
        }
        VISCAExchange ex;
        ex.job = std::move(job);
        // For TCP this also limits the wait for a connection; Send sets a new deadline once the
        // request goes out.
        ex.deadline = now + std::chrono::milliseconds(m_settings.replyTimeoutMs);
        if (!camera.transport.IsTcp()) {
            if (camera.fd < 0 && !OpenUdp(camera)) {
                m_scheduler.Refuse(ex.job, -1, VISCAOutcome::NoTransport);
                continue;
            }
            if (!Send(camera, ex)) {
                m_scheduler.Refuse(ex.job, -1, VISCAOutcome::Failed);
                continue;
            }
            channel.exchange = std::move(ex);
            return;
        }
        // Placed in the channel before sending, unlike for UDP, because Send may run into
        // Disconnect, which looks for the exchange there.
        channel.exchange = std::move(ex);
        if (camera.connection == VISCARawCamera::Connected) {
            // A connection found gone while sending ends the exchange.
            if (!Send(camera, *channel.exchange)) {
                VISCAExchange failed = std::move(*channel.exchange);
                channel.exchange.reset();
                m_scheduler.Refuse(failed.job, -1, VISCAOutcome::Failed);
                continue;
            }
            return;
        }
        // The request waits for its connection, made now unless a failure
        // keeps the next attempt waiting.
        channel.exchange->phase = VISCAExchange::Connecting;
        // When a connection is already being made, the request joins it. When reconnectAt is still
        // ahead, OnTime makes the attempt.
        if (camera.connection == VISCARawCamera::Idle && now >= camera.reconnectAt)
            StartConnect(camera);
        return;
    }
}

// A connecting socket turns writable when the attempt is settled. Once connected, POLLOUT is asked
// for only while tx holds bytes, since an idle connection is nearly always writable and poll would
// return at once.
short VISCARawLink::PollEvents(const VISCARawCamera& camera) const
{
    if (camera.fd < 0)
        return 0;
    if (!camera.transport.IsTcp())
        return POLLIN;
    if (camera.connection == VISCARawCamera::Connecting)
        return POLLOUT;
    return camera.tx.empty() ? POLLIN : POLLIN | POLLOUT;
}

void VISCARawLink::OnPoll(VISCARawCamera& camera, short revents)
{
    if (camera.fd < 0 || revents == 0)
        return;
    unsigned char buf[2048];
    if (!camera.transport.IsTcp()) {
        for (;;) {
            sockaddr_in from{};
            socklen_t fromLen = sizeof from;
            const ssize_t n =
                ::recvfrom(camera.fd, buf, sizeof buf, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &fromLen);
            if (n < 0)
                return;
            OnDatagram(camera, buf, static_cast<int>(n), from.sin_addr);
            if (camera.fd < 0)
                return;
        }
    }
    if (camera.connection == VISCARawCamera::Connecting) {
        // Being writable does not mean connected: the result of the attempt is in SO_ERROR.
        int err = 0;
        socklen_t len = sizeof err;
        if (::getsockopt(camera.fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0)
            err = errno;
        if (err != 0)
            return ConnectFailed(camera, err);
        if (revents & (POLLOUT | POLLERR | POLLHUP))
            Connected(camera);
        return;
    }
    if (revents & POLLOUT)
        Flush(camera);
    // Looked at again because Flush may just have disconnected.
    if (camera.connection != VISCARawCamera::Connected || !(revents & (POLLIN | POLLERR | POLLHUP)))
        return;
    // Errors and hang-ups go through recv as well, which hands over bytes that are still buffered
    // before it reports the end or the cause.
    for (;;) {
        const ssize_t n = ::recv(camera.fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) {
            OnStreamBytes(camera, buf, static_cast<int>(n));
            // A message can end the exchange and send the next request, which may find the
            // connection gone.
            if (camera.connection != VISCARawCamera::Connected)
                return;
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        return Disconnect(camera, n == 0 ? std::string("the camera closed the connection")
                                         : std::string("the connection failed: ") + std::strerror(errno));
    }
}

void VISCARawLink::OnDatagram(VISCARawCamera& camera, const unsigned char* d, int n, in_addr from)
{
    // The port is not compared, so an answer from another port of the camera counts.
    if (from.s_addr != camera.host.s_addr) {
        // Not the camera's: the answer may still come from the camera itself.
        if (m_settings.logTraffic) {
            const std::string note = "(from " + HostText(from) + ", not the camera)";
            SendLogMessage(FormatTrafficLine("[2] RX: ", d, std::min(n, kMaxRawMessage), note.c_str()));
        }
        return;
    }
    // One datagram may hold several messages: 90 41 FF 90 51 FF is passed on as two of 3 bytes
    // each.
    int start = 0;
    for (int i = 0; i < n; i++) {
        if (d[i] == 0xFF) {
            OnMessage(camera, d + start, i + 1 - start, false);
            start = i + 1;
        }
    }
    if (start < n) // a datagram ends a message: what has no FF is cut off
        OnMessage(camera, d + start, std::min(n - start, kMaxRawMessage), true);
}

// A message may be spread over several reads: rx keeps its beginning until FF arrives.
void VISCARawLink::OnStreamBytes(VISCARawCamera& camera, const unsigned char* data, int n)
{
    for (int i = 0; i < n; i++) {
        camera.rx.push_back(data[i]);
        if (data[i] == 0xFF) {
            std::vector<unsigned char> msg;
            // Takes the bytes out of rx first, because OnMessage can lead to Disconnect, which
            // logs and clears rx.
            msg.swap(camera.rx);
            OnMessage(camera, msg.data(), static_cast<int>(msg.size()), false);
        } else if (static_cast<int>(camera.rx.size()) >= kMaxRawMessage) {
            if (m_settings.logTraffic)
                SendLogMessage(FormatTrafficLine("[2] RX: ", camera.rx.data(), static_cast<int>(camera.rx.size()),
                                                 "(no terminator, dropped)"));
            camera.rx.clear();
        }
    }
}

// Decides whether a message answers the request under way. Replies are also a sign of life when no
// request waits for them: they set lastHeard, from which the pace is counted, and clear backoffMs
// and silent.
void VISCARawLink::OnMessage(VISCARawCamera& camera, const unsigned char* msg, int len, bool cut)
{
    const VISCAClock::time_point now = VISCAClock::now();
    const bool reply = !cut && len >= 3 && IsReplyAddress(msg[0]) && ClassifyReply(msg, len) != REPLY_NONE;
    std::optional<VISCAExchange>& ex = camera.channel.exchange;
    // A request in the Connecting phase has not been sent, so nothing can answer it.
    const bool awaited = ex && (ex->phase == VISCAExchange::Waiting || ex->phase == VISCAExchange::AfterCompletion);
    if (reply) {
        camera.lastHeard = now;
        camera.backoffMs = 0; // the connection works
    }
    if (!reply || !awaited || now < camera.lateUntil) {
        // Not an answer to the request under way: a late answer, a
        // completion of an earlier command, or what is no reply at all.
        if (m_settings.logTraffic)
            SendLogMessage(FormatTrafficLine("[2] RX: ", msg, len, cut ? "(cut off)" : reply ? "" : "(not a reply)"));
        if (reply)
            camera.silent = 0;
        return;
    }
    ex->heard = true;
    m_scheduler.Traffic(ex->job, "[1] RX: ", msg, len);
    VISCAResult result;
    result.reply.assign(msg, msg + len);
    result.datagram = result.reply;
    result.replyClass = ClassifyReply(msg, len);
    const int kind = msg[1];
    if (kind >= 0x60 && kind <= 0x7F) {
        m_scheduler.Traffic(ex->job, "Error");
        result.code = -1;
        result.outcome = VISCAOutcome::ErrorReply;
        return End(camera, std::move(result));
    }
    // With 90 51 FF followed by 90 41 FF, the first moves the exchange to AfterCompletion and the
    // second ends it with code 3. A second completion ends it too. Data such as 90 50 02 FF has
    // kind 0x50, outside this range, and ends it at once with code 4.
    if (kind >= 0x51 && kind <= 0x5F && ex->phase == VISCAExchange::Waiting) {
        // A completion first (of this command or of an earlier one): the
        // acknowledge or the data follows.
        ex->phase = VISCAExchange::AfterCompletion;
        ex->deadline = now + std::chrono::milliseconds(m_settings.replyTimeoutMs);
        return;
    }
    result.code = len;
    result.outcome = VISCAOutcome::Replied;
    End(camera, std::move(result));
}

// Needs an exchange in the channel. It is moved out before Finish so that the channel is already
// free, and the Pump that follows may start another; callers must not go on using the old one.
void VISCARawLink::End(VISCARawCamera& camera, VISCAResult result)
{
    VISCAExchange ex = std::move(*camera.channel.exchange);
    camera.channel.exchange.reset();
    m_scheduler.Finish(camera, ex, std::move(result));
    Pump(camera);
}

// Acts on what is due at NOW, then lowers NEXT to the camera's earliest coming deadline. EX refers
// to the channel's own slot, so after End or Pump it shows the exchange that is there now, if any.
void VISCARawLink::OnTime(VISCARawCamera& camera, VISCAClock::time_point now, VISCAClock::time_point& next)
{
    if (camera.connection == VISCARawCamera::Connecting && now >= camera.connectBy)
        ConnectFailed(camera, ETIMEDOUT); // the camera does not accept
    std::optional<VISCAExchange>& ex = camera.channel.exchange;
    if (ex && ex->phase == VISCAExchange::Connecting) {
        if (now >= ex->deadline) {
            End(camera, VISCAFailure(-1, VISCAOutcome::Timeout));
        } else if (ex->cancelled) {
            // The connection attempt itself goes on and can serve a later request.
            ex.reset(); // nobody waits for it: not sent at all
            Pump(camera);
        } else if (camera.connection == VISCARawCamera::Idle && now >= camera.reconnectAt) {
            StartConnect(camera);
        }
    } else if (ex && now >= ex->deadline) {
        // The camera has sent a completion but nothing after it: the request fails without being
        // sent again, and no time for late answers is set.
        if (ex->phase == VISCAExchange::AfterCompletion) {
            m_scheduler.Traffic(ex->job, "ERROR: failed to receive data.");
            End(camera, VISCAFailure(-1, VISCAOutcome::Failed));
        } else {
            // The answer may still come: it must not pass for the next one's.
            camera.lateUntil = now + std::chrono::milliseconds(m_settings.lateReplyMs);
            if (m_scheduler.ResendTimedOut(camera.channel))
                Pump(camera);
            else
                End(camera, VISCAFailure(-1, VISCAOutcome::Timeout));
        }
    }
    if (!ex && !camera.channel.queue.empty() && camera.resolve == VISCARawCamera::Resolved) {
        // Pump checks the waits itself. If the request is still queued afterwards, NEXT becomes
        // the later of the two waits, but not a time before NOW: with the pace over in 20 ms and
        // lateUntil in 300 ms, it is 300 ms.
        Pump(camera); // its time has come, or it is looked at again then
        if (!ex && !camera.channel.queue.empty())
            next = std::min(next, std::max({m_scheduler.PacedUntil(camera.lastHeard), camera.lateUntil, now}));
    }
    if (ex) {
        next = std::min(next, ex->deadline);
        // Without this the retry would not be looked at until the request's own deadline.
        if (ex->phase == VISCAExchange::Connecting && camera.connection == VISCARawCamera::Idle)
            next = std::min(next, std::max(camera.reconnectAt, now));
    }
    if (camera.connection == VISCARawCamera::Connecting)
        next = std::min(next, camera.connectBy);
}
