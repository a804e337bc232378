// The video side of a simulated camera: announcements, frame server and PTZ
// requests over the stand-in runtime's wire protocol (Wire.h of ndi-wire).
#include "NdiSide.h"

#include "Scene.h"
#include "Wire.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <list>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace camsim {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMaxConnections = 16;
constexpr int kHelloTimeoutMs = 2000;
constexpr size_t kFramesPerStream = 4; // frames in flight per size, at most

int64_t MicrosSinceEpoch()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool SamePose(const CameraPose& a, const CameraPose& b)
{
    return a.pan == b.pan && a.tilt == b.tilt && a.zoom == b.zoom && a.sharpness == b.sharpness;
}

// One rendered picture, shared by every connection that sends it. Its pixels
// are a slot of the shared segment, or its own memory without one.
struct Frame {
    int width = 0;
    int height = 0;
    uint8_t* data = nullptr;
    size_t bytes = 0;
    int slot = -1;
    std::vector<uint8_t> heap;
    bool hasView = false; // pixels hold the view of viewPose
    CameraPose viewPose;
    ndiwire::FrameHeader header;
};

// The frames of one picture size: a small pool reused round robin, and the latest.
struct Stream {
    int width = 0;
    int height = 0;
    std::vector<std::shared_ptr<Frame>> pool;
    std::shared_ptr<Frame> latest;
};

struct Connection {
    int fd = -1;
    bool small = false;
    bool video = true;
    bool shared = false; // maps the segment, with the holder bit below
    uint32_t holderBit = 0;
    uint64_t sentSeq = 0;
    std::atomic<bool> done{false};
    bool ready = false; // hello read, sender running (under the side's mutex)
    std::thread reader;
    std::thread sender;
};

class Side : public NdiSide {
public:
    Side(CameraLink* camera, const NdiOptions& options) : m_camera(camera), m_options(options) {}

    ~Side() override { Stop(); }

    bool Start()
    {
        if (!m_camera || m_options.width < 16 || m_options.height < 16 || m_options.width > ndiwire::kMaxFrameSide ||
            m_options.height > ndiwire::kMaxFrameSide || m_options.fps < 1 || m_options.fps > 240)
            return Fail("bad video options");
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons((uint16_t)m_options.port);
        if (m_options.port <= 0 || m_options.port > 65535 ||
            inet_pton(AF_INET, m_options.address.c_str(), &address.sin_addr) != 1 || address.sin_addr.s_addr == 0)
            return Fail("no usable address '" + m_options.address + "'");
        m_url = m_options.address + ":" + std::to_string(m_options.port);
        m_name = m_camera->Name();
        for (char& c : m_name) {
            if ((unsigned char)c < 0x20 || c == 0x7f)
                c = ' ';
        }
        if (m_name.size() > ndiwire::kMaxNameLength)
            m_name.resize(ndiwire::kMaxNameLength);
        if (m_name.empty())
            m_name = m_url;

        m_full.width = m_options.width;
        m_full.height = m_options.height;
        m_small.width = std::max(16, m_options.width / 2 & ~1);
        m_small.height = std::max(16, m_options.height / 2 & ~1);

        m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int on = 1;
        setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (m_listen < 0 || bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(m_listen, 8) != 0)
            return Fail("cannot listen on " + m_url + ": " + strerror(errno));

        if (!ndiwire::BroadcastAddressFor(address.sin_addr, m_broadcast.sin_addr))
            return Fail("no local network holds " + m_options.address);
        m_broadcast.sin_family = AF_INET;
        m_broadcast.sin_port = htons(ndiwire::kDiscoveryPort);
        m_announce = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in from = address;
        from.sin_port = 0;
        if (m_announce < 0 || setsockopt(m_announce, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0 ||
            bind(m_announce, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0)
            return Fail("cannot announce from " + m_options.address + ": " + strerror(errno));
        if (pipe2(m_wake, O_CLOEXEC) != 0)
            return Fail("pipe");
        CreateSegment();

        Announce(ndiwire::FormatAnnounce(m_name, m_url));
        m_service = std::thread([this] { Serve(); });
        m_renderer = std::thread([this] { Render(); });
        return true;
    }

private:
    bool Fail(const std::string& why)
    {
        fprintf(stderr, "camsim video %s: %s\n", m_options.address.c_str(), why.c_str());
        return false;
    }

    // The shared frame segment for receivers on this machine; without it every
    // receiver gets its frames over its connection.
    void CreateSegment()
    {
        const size_t fullBytes = (size_t)m_full.width * m_full.height * 4;
        const size_t offset = (sizeof(ndiwire::SegmentHeader) + 4095) & ~(size_t)4095;
        const size_t size = offset + fullBytes * ndiwire::kSegmentSlots;
        const int fd = memfd_create("tavlin-ndi-frames", MFD_CLOEXEC);
        if (fd < 0)
            return;
        void* base = MAP_FAILED;
        if (ftruncate(fd, (off_t)size) == 0)
            base = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (base == MAP_FAILED) {
            close(fd);
            return;
        }
        auto* header = new (base) ndiwire::SegmentHeader();
        header->magic = ndiwire::kSegmentMagic;
        std::random_device random;
        header->token = random() | (uint64_t)random() << 32;
        header->slotBytes = fullBytes;
        header->dataOffset = offset;
        for (auto& slot : header->slots) {
            slot.sequence.store(0);
            slot.holders.store(0);
        }
        m_segmentFd = fd;
        m_segmentSize = size;
        m_segment = header;
        for (int i = 0; i < (int)ndiwire::kSegmentSlots; i++) {
            Stream& stream = i < (int)kFramesPerStream ? m_full : m_small;
            auto frame = std::make_shared<Frame>();
            frame->width = stream.width;
            frame->height = stream.height;
            frame->bytes = (size_t)stream.width * stream.height * 4;
            frame->slot = i;
            frame->data = static_cast<uint8_t*>(base) + offset + (size_t)i * fullBytes;
            stream.pool.push_back(frame);
        }
    }

    // Takes slot I back for rewriting; false while a receiver still uses its pixels.
    bool ReclaimSlot(int i)
    {
        ndiwire::SegmentSlot& slot = m_segment->slots[i];
        slot.sequence.store(0);          // a receiver that marks the slot from now on lets go again
        return slot.holders.load() == 0; // one that marked it before keeps it
    }

    void Stop()
    {
        m_stop = true;
        if (m_wake[1] >= 0) {
            char c = 0;
            (void)!write(m_wake[1], &c, 1);
        }
        m_frameReady.notify_all();
        m_renderWake.notify_all();
        if (m_service.joinable())
            m_service.join();
        if (m_renderer.joinable())
            m_renderer.join();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (auto& c : m_connections)
                shutdown(c->fd, SHUT_RDWR);
        }
        m_frameReady.notify_all();
        for (auto& c : m_connections)
            Finish(*c);
        m_connections.clear();
        if (m_announce >= 0) {
            Announce(ndiwire::FormatBye(m_url));
            close(m_announce);
        }
        if (m_listen >= 0)
            close(m_listen);
        for (int fd : m_wake) {
            if (fd >= 0)
                close(fd);
        }
        if (m_segment)
            munmap(m_segment, m_segmentSize);
        if (m_segmentFd >= 0)
            close(m_segmentFd);
    }

    void Announce(const std::string& text)
    {
        sendto(m_announce, text.data(), text.size(), 0, reinterpret_cast<const sockaddr*>(&m_broadcast),
               sizeof m_broadcast);
    }

    // Accepts receivers, announces the source, and ends finished connections.
    void Serve()
    {
        auto nextAnnounce = Clock::now() + std::chrono::milliseconds(ndiwire::kAnnounceIntervalMs);
        while (!m_stop) {
            const auto now = Clock::now();
            if (now >= nextAnnounce) {
                Announce(ndiwire::FormatAnnounce(m_name, m_url));
                nextAnnounce = now + std::chrono::milliseconds(ndiwire::kAnnounceIntervalMs);
            }
            const int wait =
                (int)std::chrono::duration_cast<std::chrono::milliseconds>(nextAnnounce - Clock::now()).count();
            pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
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

    void Admit(int fd)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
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
        c->reader = std::thread([this, c] { ReadRequests(c); });
    }

    void Reap()
    {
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

    void Finish(Connection& c)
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
            for (auto& slot : m_segment->slots)
                slot.holders.fetch_and(~(1u << c.holderBit));
            std::lock_guard<std::mutex> lock(m_mutex);
            m_holderBits &= ~(1u << c.holderBit);
            c.shared = false;
        }
    }

    // The connection's requests: its hello first, then PTZ requests until it closes.
    void ReadRequests(std::shared_ptr<Connection> c)
    {
        ndiwire::Hello hello;
        timeval limit{kHelloTimeoutMs / 1000, (kHelloTimeoutMs % 1000) * 1000};
        setsockopt(c->fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        if (!ReadAll(c->fd, &hello, sizeof hello) || hello.magic != ndiwire::kHelloMagic) {
            c->done = true;
            return;
        }
        if ((hello.flags & ndiwire::kHelloSharedMemory) && !OfferSegment(*c)) {
            c->done = true;
            return;
        }
        timeval forever{0, 0};
        setsockopt(c->fd, SOL_SOCKET, SO_RCVTIMEO, &forever, sizeof forever);
        {
            // Audio-only and metadata-only receivers get no pictures; any bandwidth
            // below the highest gets the smaller stream.
            std::lock_guard<std::mutex> lock(m_mutex);
            c->video = hello.bandwidth != 10 && hello.bandwidth != -10;
            c->small = c->video && hello.bandwidth < 100;
            c->sentSeq = m_sequence;
            c->sender = std::thread([this, c] { SendFrames(c); });
            c->ready = true;
        }
        m_frameReady.notify_all();

        ndiwire::PtzRequest request;
        while (!c->done && ReadAll(c->fd, &request, sizeof request)) {
            if (request.magic != ndiwire::kPtzMagic)
                break;
            Apply(request);
        }
        c->done = true;
        m_frameReady.notify_all();
    }

    // Offers the segment to a receiver on this machine (an offer without a
    // process when there is none); false when the connection failed.
    bool OfferSegment(Connection& c)
    {
        ndiwire::ShmOffer offer;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (uint32_t bit = 0; m_segment && bit < ndiwire::kMaxHolders && offer.pid == 0; bit++) {
                if (!(m_holderBits & (1u << bit))) {
                    m_holderBits |= 1u << bit;
                    offer.pid = getpid();
                    offer.fd = m_segmentFd;
                    offer.holderBit = bit;
                    offer.token = m_segment->token;
                    offer.size = m_segmentSize;
                }
            }
        }
        ndiwire::ShmAnswer answer;
        if (send(c.fd, &offer, sizeof offer, MSG_NOSIGNAL) != (ssize_t)sizeof offer ||
            !ReadAll(c.fd, &answer, sizeof answer) || answer.magic != ndiwire::kAnswerMagic) {
            ReleaseBit(offer);
            return false;
        }
        if (offer.pid != 0 && answer.accepted) {
            c.shared = true;
            c.holderBit = offer.holderBit;
        } else {
            ReleaseBit(offer);
        }
        return true;
    }

    void ReleaseBit(const ndiwire::ShmOffer& offer)
    {
        if (offer.pid == 0)
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_holderBits &= ~(1u << offer.holderBit);
    }

    static bool ReadAll(int fd, void* data, size_t length)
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

    void Apply(const ndiwire::PtzRequest& r)
    {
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
            m_camera->Focus(std::clamp(r.a, 0.0f, 1.0f));
            break;
        default:
            break;
        }
    }

    // Sends the newest frame of the connection's size each time one is made;
    // frames made while a send is under way are skipped.
    void SendFrames(std::shared_ptr<Connection> c)
    {
        while (!c->done && !m_stop) {
            std::shared_ptr<Frame> frame;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_frameReady.wait(lock, [&] { return c->done || m_stop || m_sequence != c->sentSeq; });
                if (c->done || m_stop)
                    break;
                c->sentSeq = m_sequence;
                if (!c->video)
                    continue;
                frame = c->small ? m_small.latest : m_full.latest;
            }
            if (!frame)
                continue;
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

    static bool SendAll(int fd, iovec (&parts)[2])
    {
        iovec* iov = parts;
        int count = parts[1].iov_len ? 2 : 1;
        while (count > 0) {
            msghdr message{};
            message.msg_iov = iov;
            message.msg_iovlen = count;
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

    // Makes a frame of each wanted size at the frame rate, while someone watches.
    void Render()
    {
        const auto period = std::chrono::nanoseconds(1000000000LL / m_options.fps);
        auto next = Clock::now();
        uint64_t frameNumber = 0;
        while (!m_stop) {
            bool wantFull = false, wantSmall = false;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                for (auto& c : m_connections) {
                    if (!c->done && c->ready && c->video) {
                        wantFull |= !c->small;
                        wantSmall |= c->small;
                    }
                }
            }
            if (wantFull || wantSmall) {
                const CameraPose pose = m_camera->Pose();
                const int64_t now = MicrosSinceEpoch();
                std::shared_ptr<Frame> full = wantFull ? Make(m_full, pose, now, frameNumber) : nullptr;
                std::shared_ptr<Frame> small = wantSmall ? Make(m_small, pose, now, frameNumber) : nullptr;
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    if (full)
                        m_full.latest = full;
                    if (small)
                        m_small.latest = small;
                    m_sequence++;
                }
                m_frameReady.notify_all();
            }
            frameNumber++;
            next += period;
            const auto now = Clock::now();
            while (next <= now)
                next += period; // fell behind: skip the missed ticks rather than catch up
            std::unique_lock<std::mutex> lock(m_mutex);
            m_renderWake.wait_until(lock, next, [&] { return m_stop.load(); });
        }
    }

    // Renders the frame of STREAM's size into a pool frame that nobody is sending or using.
    std::shared_ptr<Frame> Make(Stream& stream, const CameraPose& pose, int64_t nowMicros, uint64_t frameNumber)
    {
        std::shared_ptr<Frame> frame;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (auto& f : stream.pool) {
                if (f.use_count() == 1 && f != stream.latest && (f->slot < 0 || ReclaimSlot(f->slot))) {
                    frame = f;
                    break;
                }
            }
            if (!frame && !m_segment && stream.pool.size() < kFramesPerStream) {
                frame = std::make_shared<Frame>();
                frame->width = stream.width;
                frame->height = stream.height;
                frame->heap.resize((size_t)stream.width * stream.height * 4);
                frame->data = frame->heap.data();
                frame->bytes = frame->heap.size();
                stream.pool.push_back(frame);
            }
        }
        if (!frame)
            return nullptr; // every frame is still in use: skip this one
        if (!frame->hasView || !SamePose(frame->viewPose, pose)) {
            RenderView(frame->data, frame->width, frame->height, pose);
            frame->viewPose = pose;
            frame->hasView = true;
        }
        DrawCaptions(frame->data, frame->width, frame->height, m_name, nowMicros, frameNumber, pose);
        ndiwire::FrameHeader& h = frame->header;
        h = ndiwire::FrameHeader();
        h.width = (uint32_t)frame->width;
        h.height = (uint32_t)frame->height;
        h.stride = (uint32_t)frame->width * 4;
        h.fourcc = ndiwire::kFourccRGBX; // as Scene.cpp draws: R, G, B, unused
        h.frameRateN = (uint32_t)m_options.fps;
        h.frameRateD = 1;
        h.payloadBytes = (uint32_t)frame->bytes;
        h.timecode = nowMicros * 10;
        h.timestamp = nowMicros * 10;
        if (frame->slot >= 0) {
            h.slot = (uint32_t)frame->slot;
            h.sequence = ++m_slotSequence;
            m_segment->slots[frame->slot].sequence.store(h.sequence);
        }
        return frame;
    }

    CameraLink* const m_camera;
    const NdiOptions m_options;
    std::string m_name;
    std::string m_url;

    int m_listen = -1;
    int m_announce = -1;
    int m_wake[2] = {-1, -1};
    sockaddr_in m_broadcast{};
    std::thread m_service;
    std::thread m_renderer;
    std::atomic<bool> m_stop{false};

    std::mutex m_mutex;
    std::condition_variable m_frameReady; // a new frame, a finished connection, or stop
    std::condition_variable m_renderWake;
    std::list<std::shared_ptr<Connection>> m_connections;
    Stream m_full;
    Stream m_small;
    uint64_t m_sequence = 0;

    // The shared frame segment, or null.
    ndiwire::SegmentHeader* m_segment = nullptr;
    int m_segmentFd = -1;
    size_t m_segmentSize = 0;
    uint32_t m_holderBits = 0;   // under m_mutex
    uint64_t m_slotSequence = 0; // renderer thread only
};

} // namespace

std::unique_ptr<NdiSide> StartNdiSide(CameraLink* camera, const NdiOptions& options)
{
    auto side = std::make_unique<Side>(camera, options);
    if (!side->Start())
        return nullptr;
    return side;
}

} // namespace camsim
