// Connections: accepting receivers, their hello and PTZ requests, and sending
// them frames.
#include "Side.h"

#include <errno.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace camsim {
namespace ndi {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMaxConnections = 16;
constexpr int kHelloTimeoutMs = 2000;

// Returns false when the peer closes, on an error, or when the socket's receive timeout runs out,
// and data may then be partly filled.
bool ReadAll(int fd, void* data, size_t length)
{
    auto* p = static_cast<uint8_t*>(data);
    while (length > 0) {
        const ssize_t n = recv(fd, p, length, 0);
        if (n > 0) {
            p += n;
            length -= (size_t)n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

// Sends both parts in full and changes the array while doing so, so the caller cannot reuse it. If
// 80 bytes of a 64-byte header and a 100-byte payload go out, the header is dropped from the list
// and the payload moves on by 16, leaving 84.
bool SendAll(int fd, iovec (&parts)[2])
{
    iovec* iov = parts;
    int count = parts[1].iov_len ? 2 : 1;
    while (count > 0) {
        msghdr message{};
        message.msg_iov = iov;
        message.msg_iovlen = count;
        // MSG_NOSIGNAL turns a closed connection into an error return instead of a SIGPIPE that
        // would end the process.
        const ssize_t n = sendmsg(fd, &message, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        size_t left = (size_t)n;
        while (count > 0 && left >= iov->iov_len) {
            left -= iov->iov_len;
            iov++;
            count--;
        }
        if (count > 0) {
            iov->iov_base = static_cast<uint8_t*>(iov->iov_base) + left;
            iov->iov_len -= left;
        }
    }
    return true;
}

} // namespace

// Accepts receivers, announces the source, and ends finished connections.
void Side::Serve()
{
    auto nextAnnounce = Clock::now() + std::chrono::milliseconds(ndiwire::kAnnounceIntervalMs);
    while (!m_stop) {
        const auto now = Clock::now();
        if (now >= nextAnnounce) {
            m_announcer.Announce(m_name, m_url);
            nextAnnounce = now + std::chrono::milliseconds(ndiwire::kAnnounceIntervalMs);
        }
        const int wait =
            (int)std::chrono::duration_cast<std::chrono::milliseconds>(nextAnnounce - Clock::now()).count();
        pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        // The wait is kept between 1 and 100 ms. The upper limit lets Reap run regularly; the
        // lower one matters when the announcement is already due, since a negative timeout would
        // make poll wait without limit.
        const int ready = poll(fds, 2, std::max(1, std::min(wait, 100)));
        if (m_stop || (ready > 0 && fds[1].revents))
            break;
        if (ready > 0 && (fds[0].revents & POLLIN)) {
            const int fd = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0)
                Admit(fd);
        }
        Reap();
    }
}

void Side::Admit(int fd)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Connections that are done but not yet reaped still count towards the limit.
    if ((int)m_connections.size() >= kMaxConnections) {
        close(fd);
        return;
    }
    int size = 8 << 20;
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    auto c = std::make_shared<Connection>();
    c->fd = fd;
    m_connections.push_back(c);
    // Started under the lock, so that Reap cannot see the connection before its reader is
    // assigned. The thread's own copy of the pointer keeps the connection alive while it runs.
    c->reader = std::thread([this, c] { ReadRequests(c); });
}

void Side::Reap()
{
    // Finished connections are taken out under the lock but ended after it is released. Finish
    // joins threads that lock m_mutex themselves, so joining with the lock held could deadlock.
    std::vector<std::shared_ptr<Connection>> finished;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_connections.begin(); it != m_connections.end();) {
            if ((*it)->done) {
                finished.push_back(*it);
                it = m_connections.erase(it);
            } else {
                ++it;
            }
        }
    }
    m_frameReady.notify_all();
    for (auto& c : finished)
        Finish(*c);
}

// The order matters. The shutdown wakes threads blocked on the socket, the reader is joined before
// the sender because it is the reader that starts the sender, and the descriptor is closed last so
// that no thread can use a number the system has given out again.
void Side::Finish(Connection& c)
{
    c.done = true;
    shutdown(c.fd, SHUT_RDWR);
    m_frameReady.notify_all();
    if (c.reader.joinable())
        c.reader.join();
    if (c.sender.joinable())
        c.sender.join();
    close(c.fd);
    c.fd = -1;
    if (c.shared) {
        // Whatever the receiver still held is free again.
        m_segment.DropHolder(c.holderBit);
        c.shared = false;
    }
}

// The connection's requests: its hello first, then PTZ requests until it closes.
void Side::ReadRequests(std::shared_ptr<Connection> c)
{
    ndiwire::Hello hello;
    timeval limit{kHelloTimeoutMs / 1000, (kHelloTimeoutMs % 1000) * 1000};
    // Limits each wait for data to 2 s, for the hello and for the answer read in OfferSegment, so
    // a silent peer does not keep its place among the connections.
    setsockopt(c->fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    if (!ReadAll(c->fd, &hello, sizeof hello) || hello.magic != ndiwire::kHelloMagic) {
        c->done = true;
        return;
    }
    if ((hello.flags & ndiwire::kHelloSharedMemory) && !OfferSegment(*c)) {
        c->done = true;
        return;
    }
    // A zero time removes the limit, since a receiver may go for any length of time without a PTZ
    // request.
    timeval forever{0, 0};
    setsockopt(c->fd, SOL_SOCKET, SO_RCVTIMEO, &forever, sizeof forever);
    {
        // Audio-only and metadata-only receivers get no pictures; any bandwidth
        // below the highest gets the smaller stream.
        std::lock_guard<std::mutex> lock(m_mutex);
        c->video = hello.bandwidth != 10 && hello.bandwidth != -10;
        c->small = c->video && hello.bandwidth < 100;
        // Starts from the current number, so the first frame sent is the next one made.
        c->sentSeq = m_sequence;
        c->sender = std::thread([this, c] { SendFrames(c); });
        c->ready = true;
    }
    m_frameReady.notify_all();

    ndiwire::PtzRequest request;
    while (!c->done && ReadAll(c->fd, &request, sizeof request)) {
        // Requests have a fixed size and no other framing, so after a wrong magic there is no way
        // to find the next one, and the connection ends.
        if (request.magic != ndiwire::kPtzMagic)
            break;
        Apply(request);
    }
    c->done = true;
    m_frameReady.notify_all();
}

// Offers the segment to a receiver on this machine (an offer without a
// process when there is none); false when the connection failed.
bool Side::OfferSegment(Connection& c)
{
    ndiwire::ShmOffer offer;
    m_segment.Offer(offer);
    ndiwire::ShmAnswer answer;
    // The answer is read even when the offer names no process. Each path that does not end in
    // sharing withdraws the offer, which frees its holder bit; an accepted bit stays taken until
    // Finish.
    if (send(c.fd, &offer, sizeof offer, MSG_NOSIGNAL) != (ssize_t)sizeof offer ||
        !ReadAll(c.fd, &answer, sizeof answer) || answer.magic != ndiwire::kAnswerMagic) {
        m_segment.Withdraw(offer);
        return false;
    }
    if (offer.pid != 0 && answer.accepted) {
        c.shared = true;
        c.holderBit = offer.holderBit;
    } else {
        m_segment.Withdraw(offer);
    }
    return true;
}

void Side::Apply(const ndiwire::PtzRequest& r)
{
    // clamp lets NaN through, so values that are not finite are dropped first. Both are tested,
    // even for operations that use only a.
    if (!std::isfinite(r.a) || !std::isfinite(r.b))
        return;
    const float a = std::clamp(r.a, -1.0f, 1.0f);
    const float b = std::clamp(r.b, -1.0f, 1.0f);
    switch (r.operation) {
    case ndiwire::kPtzPanTiltSpeed:
        m_camera->PanTiltSpeed(a, b);
        break;
    case ndiwire::kPtzZoomSpeed:
        m_camera->ZoomSpeed(a);
        break;
    case ndiwire::kPtzFocus:
        // Clamps r.a afresh because this range is 0 to 1, not -1 to 1: -0.5 becomes 0.
        m_camera->Focus(std::clamp(r.a, 0.0f, 1.0f));
        break;
    case ndiwire::kPtzFocusSpeed:
        m_camera->FocusSpeed(a);
        break;
    default:
        break;
    }
}

// Sends the newest frame of the connection's size each time one is made;
// frames made while a send is under way are skipped.
void Side::SendFrames(std::shared_ptr<Connection> c)
{
    while (!c->done && !m_stop) {
        std::shared_ptr<Frame> frame;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_frameReady.wait(lock, [&] { return c->done || m_stop || m_sequence != c->sentSeq; });
            if (c->done || m_stop)
                break;
            // Recorded before the video test; otherwise a receiver without pictures would find the
            // wait satisfied at once and spin.
            c->sentSeq = m_sequence;
            if (!c->video)
                continue;
            // Holding the pointer keeps the frame alive while it is sent without the lock.
            frame = c->small ? m_small.latest : m_full.latest;
        }
        if (!frame)
            continue;
        // A copy, because the frame is shared between connections and the flags depend on this
        // one.
        ndiwire::FrameHeader header = frame->header;
        iovec parts[2] = {{&header, sizeof header}, {frame->data, frame->bytes}};
        if (c->shared && frame->slot >= 0) {
            header.flags = ndiwire::kFrameInSharedMemory;
            header.payloadBytes = 0;
            parts[1].iov_len = 0;
        }
        if (!SendAll(c->fd, parts))
            break;
    }
    c->done = true;
}

} // namespace ndi
} // namespace camsim
