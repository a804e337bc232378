#include "VISCASerialLine.h"

#include "AppLog.h"
#include "VISCAPolicy.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Longer messages without FF are dropped.
constexpr int kMaxSerialMessage = VISCA_BUFFER_SIZE;

VISCASerialCamera& CameraOf(const VISCAJob& job)
{
    return static_cast<VISCASerialCamera&>(*job.camera);
}

} // namespace

VISCAChannel* VISCASerialCamera::Channel()
{
    return line.get();
}

void VISCASerialCamera::Pump()
{
    if (line)
        line->Pump();
}

VISCASerialLine::VISCASerialLine(const std::string& path, int fd, const Settings& settings, VISCAScheduler& scheduler)
    : m_path(path), m_fd(fd), m_settings(settings), m_scheduler(scheduler)
{
}

bool VISCASerialLine::Quiet() const
{
    return !m_closed && !exchange && queue.empty() && m_tx.empty();
}

std::chrono::milliseconds VISCASerialLine::ReplyTimeout(const VISCAJob& job) const
{
    return std::chrono::milliseconds(job.probe ? std::min(m_settings.probeTimeoutMs, m_settings.replyTimeoutMs)
                                               : m_settings.replyTimeoutMs);
}

// The message is written as far as the device takes it now; the rest follows
// when it is writable again, so that neither the caller nor the I/O thread
// ever waits for the line.
void VISCASerialLine::Pump()
{
    const VISCAClock::time_point now = VISCAClock::now();
    if (now < m_scheduler.PacedUntil(m_lastByte))
        return; // OnTime starts it
    while (!exchange && !queue.empty() && !m_closed) {
        // The first request whose camera is not waiting out a late answer.
        auto next =
            std::find_if(queue.begin(), queue.end(), [&](const VISCAJob& q) { return CameraOf(q).lateUntil <= now; });
        if (next == queue.end())
            return; // OnTime starts it
        VISCAJob job = std::move(*next);
        queue.erase(next);
        unsigned char msg[VISCA_MAX_MESSAGE];
        const int len = BuildVISCAMessage(job.req.type, job.req.args.data(), msg);
        if (len == 0) {
            m_scheduler.Refuse(job, -1, VISCAOutcome::Failed);
            continue;
        }
        msg[0] = CameraOf(job).addressByte;
        VISCAExchange ex;
        ex.job = std::move(job);
        ex.writing = true;
        ex.txStart = m_txWritten + m_tx.size();
        ex.txEnd = ex.txStart + len;
        ex.deadline = VISCAClock::now() + ReplyTimeout(ex.job);
        m_tx.insert(m_tx.end(), msg, msg + len);
        exchange = std::move(ex);
        Flush();
    }
}

void VISCASerialLine::Flush()
{
    unsigned char chunk[256];
    while (!m_tx.empty() && !m_closed) {
        const size_t n = std::min(m_tx.size(), sizeof chunk);
        std::copy(m_tx.begin(), m_tx.begin() + n, chunk);
        const ssize_t written = ::write(m_fd, chunk, n);
        if (written > 0) {
            m_tx.erase(m_tx.begin(), m_tx.begin() + written);
            m_txWritten += static_cast<uint64_t>(written);
            continue;
        }
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            break; // the rest when the device is writable
        SendLogMessage("Fail to Written");
        m_tx.clear();
        if (exchange && exchange->writing) {
            VISCAResult r = VISCAFailure(-1, VISCAOutcome::Failed);
            exchange->heard = true; // the line failed, not the camera
            return End(std::move(r));
        }
        return;
    }
    if (exchange && exchange->writing && m_txWritten >= exchange->txEnd) {
        VISCAExchange& ex = *exchange;
        ex.writing = false;
        ex.deadline = VISCAClock::now() + ReplyTimeout(ex.job);
        unsigned char msg[VISCA_MAX_MESSAGE];
        const int len = BuildVISCAMessage(ex.job.req.type, ex.job.req.args.data(), msg);
        msg[0] = CameraOf(ex.job).addressByte;
        m_scheduler.Traffic(ex.job, "TX: ", msg, len);
    }
}

// The line took nothing of the exchange's message in time: a message not
// begun is taken back, one begun is finished (its camera must not read the
// next message as the rest of it).
void VISCASerialLine::WriteTimedOut()
{
    VISCAExchange& ex = *exchange;
    if (m_txWritten <= ex.txStart) {
        const uint64_t len = ex.txEnd - ex.txStart;
        m_tx.erase(m_tx.end() - static_cast<std::ptrdiff_t>(len), m_tx.end());
    }
    SendLogMessage("Fail to Written");
    End(VISCAFailure(-1, VISCAOutcome::Timeout));
}

void VISCASerialLine::End(VISCAResult result)
{
    VISCAExchange ex = std::move(*exchange);
    exchange.reset();
    std::shared_ptr<VISCACamera> camera = ex.job.camera;
    m_scheduler.Finish(*camera, ex, std::move(result));
    Pump();
}

void VISCASerialLine::OnBytes(const unsigned char* data, int n)
{
    // Before the messages are handled: the next request's pace counts from here.
    m_lastByte = VISCAClock::now();
    for (int i = 0; i < n; i++) {
        m_rx.push_back(data[i]);
        if (data[i] == 0xFF) {
            std::vector<unsigned char> msg;
            msg.swap(m_rx);
            OnMessage(msg, false);
        } else if ((int)m_rx.size() >= kMaxSerialMessage) {
            SendLogMessage(FormatTrafficLine("RX: ", m_rx.data(), (int)m_rx.size(), "(no terminator, dropped)"));
            m_rx.clear();
        }
    }
}

void VISCASerialLine::OnMessage(const std::vector<unsigned char>& msg, bool cut)
{
    const int len = (int)msg.size();
    VISCAExchange* ex = exchange ? &*exchange : nullptr;
    // While its message is still being written, nothing answers it.
    const bool ours = ex && !ex->writing && len > 0 && IsSerialReplyFrom(msg[0], CameraOf(ex->job).addressByte);
    const char* suffix = cut ? "(cut off)" : "";
    if (!ours) {
        if (m_settings.logTraffic)
            SendLogMessage(FormatTrafficLine("RX: ", msg.data(), len, suffix));
        return;
    }
    m_scheduler.Traffic(ex->job, "RX: ", msg.data(), len, suffix);
    ex->heard = true;
    ex->job.camera->lastHeard = VISCAClock::now();
    VISCAResult result;
    result.reply = msg;
    result.datagram = msg;
    result.replyClass = ClassifyReply(msg.data(), len);
    const bool inquiry = IsVISCAInquiry(ex->job.req.type);
    if (cut) {
        // What arrived before the silence, by its length as the serial
        // contract has it; it is no reply, so it never counts as accepted.
        result.code = len;
        result.outcome = VISCAOutcome::NotAReply;
        result.replyClass = REPLY_NONE;
        return End(std::move(result));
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
        return End(std::move(result));
    }
    result.code = len;
    if (result.replyClass == REPLY_ERROR) {
        result.code = -1;
        result.outcome = VISCAOutcome::ErrorReply;
    } else {
        result.outcome = result.replyClass == REPLY_INQUIRY ? VISCAOutcome::Replied : VISCAOutcome::NotAReply;
    }
    End(std::move(result));
}

void VISCASerialLine::Read(short revents)
{
    unsigned char buf[256];
    for (;;) {
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n > 0) {
            OnBytes(buf, static_cast<int>(n));
            continue;
        }
        const int e = n < 0 ? errno : 0;
        if (n < 0 && (e == EAGAIN || e == EWOULDBLOCK || e == EINTR) && !(revents & (POLLERR | POLLNVAL)))
            return;
        if (n == 0 && !(revents & (POLLHUP | POLLERR | POLLNVAL)))
            return;
        // The device went away (unplugged, hung up): nothing more will come.
        SendLogMessage(wxString::Format("Serial line %s failed: %s.", wxString::FromUTF8(m_path.c_str()),
                                        e ? wxString::FromUTF8(std::strerror(e)) : wxString("hung up")));
        Close(VISCAOutcome::NoTransport);
        return;
    }
}

void VISCASerialLine::Close(VISCAOutcome why)
{
    if (m_closed)
        return;
    m_closed = true;
    for (VISCAJob& job : queue)
        m_scheduler.Refuse(job, -1, why);
    queue.clear();
    if (exchange) {
        if (!exchange->cancelled)
            m_scheduler.Refuse(exchange->job, -1, why);
        exchange.reset();
    }
    m_tx.clear();
    if (m_fd >= 0) {
        ::tcflush(m_fd, TCIOFLUSH);
        ::close(m_fd);
        m_fd = -1;
    }
    for (auto& entry : m_scheduler.Cameras()) {
        if (!entry.second->serial)
            continue;
        VISCASerialCamera& camera = static_cast<VISCASerialCamera&>(*entry.second);
        if (camera.line.get() == this)
            camera.line.reset();
    }
}

void VISCASerialLine::OnTime(VISCAClock::time_point now, VISCAClock::time_point& next)
{
    if (m_closed)
        return;
    if (!m_rx.empty() && now - m_lastByte >= std::chrono::milliseconds(m_settings.gapMs)) {
        std::vector<unsigned char> msg;
        msg.swap(m_rx);
        OnMessage(msg, true);
    }
    if (!m_rx.empty())
        next = std::min(next, m_lastByte + std::chrono::milliseconds(m_settings.gapMs));
    if (exchange && now >= exchange->deadline) {
        if (exchange->writing) {
            WriteTimedOut();
        } else {
            // Nothing conclusive in time: no reply bytes give 0. An
            // inquiry's data may still come; it must not pass for the
            // answer to the camera's next inquiry.
            const VISCAJob& timedOut = exchange->job;
            if (IsVISCAInquiry(timedOut.req.type) && !timedOut.probe)
                CameraOf(timedOut).lateUntil = now + std::chrono::milliseconds(m_settings.lateReplyMs);
            if (!m_scheduler.ResendTimedOut(*this)) {
                VISCAResult r = VISCAFailure(0, VISCAOutcome::Timeout);
                End(std::move(r));
            }
        }
    }
    if (!exchange && !queue.empty()) {
        Pump();
        if (!exchange) {
            next = std::min(next, std::max(m_scheduler.PacedUntil(m_lastByte), now));
            for (const VISCAJob& q : queue)
                next = std::min(next, std::max(CameraOf(q).lateUntil, now));
        }
    }
    if (exchange)
        next = std::min(next, exchange->deadline);
}
