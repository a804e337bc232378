// Receivers: one TCP connection to a source, frames read on the caller's thread.
#include "Standin.h"
#include "Wire.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A frame's FourCC passes from the wire to the caller unchanged.
static_assert(ndiwire::kFourccRGBX == NDIlib_FourCC_type_RGBX && ndiwire::kFourccRGBA == NDIlib_FourCC_type_RGBA &&
                  ndiwire::kFourccBGRX == NDIlib_FourCC_type_BGRX && ndiwire::kFourccBGRA == NDIlib_FourCC_type_BGRA,
              "the wire's pixel layouts are the runtime's");

namespace standin {
namespace {

using Clock = std::chrono::steady_clock;

// Also limits the sending of a whole record in SendAll and the wait for the offer in TakeOffer.
constexpr int kConnectTimeoutMs = 1000;
// Counted from the start of an attempt: one refused at once is repeated after 200 ms, while one
// that took the full second may be repeated right away.
constexpr int kReconnectDelayMs = 200;
// Once a frame has begun, the rest of it must arrive within this time.
constexpr int kFrameCompletionMs = 2000;
// Limits the idle buffers kept for reuse; buffers out on loan are not counted.
constexpr size_t kSpareBuffers = 3;

// Rounds down, so 1.9 ms gives 1 and 0.9 ms gives 0. A passed deadline gives 0 because poll takes
// a negative timeout as waiting forever.
int MillisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : (int)left;
}

// Reads exactly LENGTH bytes unless the peer closes, fails or DEADLINE passes.
bool ReadFully(int fd, void* data, size_t length, Clock::time_point deadline)
{
    auto* p = static_cast<uint8_t*>(data);
    while (length > 0) {
        // Reads first and looks at the deadline only when nothing is pending, so bytes that have
        // already arrived are still taken after it has passed.
        const ssize_t n = recv(fd, p, length, MSG_DONTWAIT);
        if (n > 0) {
            p += n;
            length -= (size_t)n;
            continue;
        }
        // Zero means the peer closed its side, and the record can no longer be completed.
        if (n == 0)
            return false;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        const int wait = MillisecondsUntil(deadline);
        if (wait == 0)
            return false;
        pollfd pfd{fd, POLLIN, 0};
        if (poll(&pfd, 1, wait) < 0 && errno != EINTR)
            return false;
    }
    return true;
}

// Returns a connected, non-blocking socket that the caller must close, or -1. The non-blocking
// connect is what allows a time limit shorter than the system's own.
int ConnectTo(const sockaddr_in& address)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    int size = 8 << 20;
    // Asks for 8 MiB before connecting, because TCP settles its window scaling during the
    // handshake. The system may grant less.
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    int on = 1;
    // Small records such as PTZ requests go out at once instead of waiting to be merged with later
    // data.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS) {
            close(fd);
            return -1;
        }
        pollfd pfd{fd, POLLOUT, 0};
        int error = 0;
        socklen_t length = sizeof error;
        // A writable socket only means that the attempt has ended; SO_ERROR tells whether it
        // succeeded.
        if (poll(&pfd, 1, kConnectTimeoutMs) != 1 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 ||
            error != 0) {
            close(fd);
            return -1;
        }
    }
    return fd;
}

bool SendAll(int fd, const void* data, size_t length)
{
    auto* p = static_cast<const uint8_t*>(data);
    const auto deadline = Clock::now() + std::chrono::milliseconds(kConnectTimeoutMs);
    while (length > 0) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE could end the whole process.
        const ssize_t n = send(fd, p, length, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            p += n;
            length -= (size_t)n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd pfd{fd, POLLOUT, 0};
            const int wait = MillisecondsUntil(deadline);
            if (wait == 0 || poll(&pfd, 1, wait) <= 0)
                return false;
            continue;
        }
        return false;
    }
    return true;
}

// Capture does the connecting and reading on its caller's thread, so nothing happens between
// captures. Pixels reach the caller either in a buffer listed in m_lent or directly in a slot of
// the source's shared segment, and FreeVideo gives back both kinds.
class Receiver {
public:
    // Copies what it needs from the settings. A source given here is only noted; the first Capture
    // opens the connection.
    explicit Receiver(const NDIlib_recv_create_v3_t& settings)
        : m_colorFormat(settings.color_format), m_bandwidth(settings.bandwidth)
    {
        if (settings.p_ndi_recv_name)
            m_name = settings.p_ndi_recv_name;
        if (settings.source_to_connect_to.p_url_address)
            Connect(&settings.source_to_connect_to);
    }

    ~Receiver()
    {
        // Has to come before the loop: it moves the current mapping into m_retired, where the loop
        // finds it. Shared frames still held by the caller become invalid here.
        Disconnect();
        for (auto [base, size] : m_retired)
            munmap(base, size);
    }

    // Disconnect takes m_sendMutex itself, so it must run before the lock below. A null source or
    // an unreadable address leaves the receiver without a source, and captures then time out.
    void Connect(const NDIlib_source_t* source)
    {
        Disconnect();
        std::lock_guard<std::mutex> lock(m_sendMutex);
        m_hasSource = source && source->p_url_address && ndiwire::ParseUrl(source->p_url_address, m_address);
        // Cancels any remaining reconnect delay, so the next capture may try the new source
        // immediately.
        m_nextAttempt = Clock::now();
    }

    // Gives a video frame, or none on timeout. Lost connections are not reported but retried
    // within the remaining time. A connection attempt or a frame already begun has its own limit,
    // so the call can outlast timeoutMs.
    NDIlib_frame_type_e Capture(NDIlib_video_frame_v2_t* video, uint32_t timeoutMs)
    {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            if (m_fd < 0 && !TryConnect()) {
                const int wait = MillisecondsUntil(deadline);
                if (wait == 0)
                    return NDIlib_frame_type_none;
                // Sleeps in steps of at most 20 ms, so that TryConnect is asked again soon after
                // its delay has run out.
                std::this_thread::sleep_for(std::chrono::milliseconds(std::min(wait, 20)));
                continue;
            }
            pollfd pfd{m_fd, POLLIN, 0};
            const int ready = poll(&pfd, 1, MillisecondsUntil(deadline));
            if (ready == 0)
                return NDIlib_frame_type_none;
            if (ready < 0) {
                if (errno == EINTR)
                    continue;
                Drop();
                return NDIlib_frame_type_none;
            }
            // Stays null for a shared frame, whose pixels do not travel over the connection.
            Buffer* frame = nullptr;
            ndiwire::FrameHeader header;
            // After a bad or incomplete frame the start of the next one is unknown, so the stream
            // is given up and a new connection begins at a frame boundary.
            if (!ReadFrame(header, frame)) {
                Drop();
                continue;
            }
            if (header.flags & ndiwire::kFrameInSharedMemory) {
                if (!video || !TakeSharedFrame(header, *video))
                    continue; // not wanted, or already rewritten: wait for the next one
                return NDIlib_frame_type_video;
            }
            // The pixels had to be read even though nobody wants them, or the next read would take
            // them for a header.
            if (!video) {
                Recycle(frame);
                continue;
            }
            Deliver(header, frame, *video);
            return NDIlib_frame_type_video;
        }
    }

    // Finds the owner by address: a pointer into the current segment clears this receiver's bit on
    // its slot, and one from m_lent returns to the spares. A pointer into a retired mapping
    // matches neither and is ignored, since Unmap has already released its slot.
    void FreeVideo(const NDIlib_video_frame_v2_t* video)
    {
        if (!video || !video->p_data)
            return;
        if (m_segment) {
            auto* base = reinterpret_cast<uint8_t*>(m_segment);
            if (video->p_data >= base + m_segment->dataOffset && video->p_data < base + m_segmentSize) {
                // The offset into the slot area, divided by the slot size, gives the slot: with
                // slots of 1000 bytes, offset 2000 is slot 2.
                const size_t slot = (size_t)(video->p_data - base - m_segment->dataOffset) / m_segment->slotBytes;
                if (slot < ndiwire::kSegmentSlots)
                    m_segment->slots[slot].holders.fetch_and(~m_holderMask);
                return;
            }
        }
        std::lock_guard<std::mutex> lock(m_bufferMutex);
        for (auto it = m_lent.begin(); it != m_lent.end(); ++it) {
            if ((*it)->data.get() == video->p_data) {
                std::unique_ptr<Buffer> b = std::move(*it);
                m_lent.erase(it);
                if (m_spare.size() < kSpareBuffers)
                    m_spare.push_back(std::move(b));
                return;
            }
        }
    }

    // Sources of this runtime all take PTZ requests: true once connected.
    bool Connected()
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        return m_fd >= 0;
    }

    bool Ptz(ndiwire::PtzOperation operation, float a, float b)
    {
        // Refuses NaN and infinities before anything is sent.
        if (!std::isfinite(a) || !std::isfinite(b))
            return false;
        ndiwire::PtzRequest request;
        request.operation = operation;
        request.a = a;
        request.b = b;
        // Held during the whole send, so that two requests cannot mix their bytes and Drop cannot
        // close the descriptor midway. True means the request was handed to the socket, not that
        // the source has acted on it.
        std::lock_guard<std::mutex> lock(m_sendMutex);
        return m_fd >= 0 && SendAll(m_fd, &request, sizeof request);
    }

private:
    struct Buffer {
        std::unique_ptr<uint8_t[]> data;
        size_t capacity = 0;
    };

    // Makes at most one attempt per call. m_sendMutex is held throughout, so PTZ calls from other
    // threads wait until the attempt ends.
    bool TryConnect()
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        if (!m_hasSource || Clock::now() < m_nextAttempt)
            return false;
        // Set before the attempt, so that a failure at any later step is also followed by the
        // delay.
        m_nextAttempt = Clock::now() + std::chrono::milliseconds(kReconnectDelayMs);
        const int fd = ConnectTo(m_address);
        if (fd < 0)
            return false;
        ndiwire::Hello hello;
        hello.bandwidth = m_bandwidth;
        hello.colorFormat = m_colorFormat;
        // Leaves the last byte of the zero-filled field alone, so a name of 64 characters or more
        // is cut to 63 and still ends in a zero.
        strncpy(hello.name, m_name.c_str(), sizeof hello.name - 1);
        hello.flags = SharedMemoryAllowed() ? ndiwire::kHelloSharedMemory : 0;
        if (!SendAll(fd, &hello, sizeof hello) || (hello.flags && !TakeOffer(fd))) {
            close(fd);
            return false;
        }
        // Published after the greeting is complete, so a PTZ request cannot slip in between its
        // records.
        m_fd = fd;
        return true;
    }

    // TAVLIN_NDI_TRANSPORT=tcp keeps every frame on the connection.
    static bool SharedMemoryAllowed()
    {
        const char* transport = getenv("TAVLIN_NDI_TRANSPORT");
        return !transport || strcmp(transport, "tcp") != 0;
    }

    // Reads the source's offer of its frame segment and maps it when this
    // machine can; answers either way. False when the connection failed.
    bool TakeOffer(int fd)
    {
        ndiwire::ShmOffer offer;
        const auto deadline = Clock::now() + std::chrono::milliseconds(kConnectTimeoutMs);
        if (!ReadFully(fd, &offer, sizeof offer, deadline) || offer.magic != ndiwire::kOfferMagic)
            return false;
        ndiwire::ShmAnswer answer;
        // The bit number is checked before MapSegment shifts by it. A segment that cannot be
        // mapped is answered with a refusal, and the connection itself goes on.
        answer.accepted = offer.pid > 0 && offer.holderBit < ndiwire::kMaxHolders && MapSegment(offer);
        return SendAll(fd, &answer, sizeof answer);
    }

    // Opens the source's own descriptor through /proc, so process 1200 with descriptor 7 becomes
    // /proc/1200/fd/7. The members are set only after every check has passed.
    bool MapSegment(const ndiwire::ShmOffer& offer)
    {
        // The segment must at least hold its header and may not exceed 64 GiB.
        if (offer.size < sizeof(ndiwire::SegmentHeader) || offer.size > ((uint64_t)1 << 36))
            return false;
        const std::string path = "/proc/" + std::to_string(offer.pid) + "/fd/" + std::to_string(offer.fd);
        const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return false;
        struct stat info;
        void* base = MAP_FAILED;
        // The real size has to match the offer, because touching mapped pages beyond the end of
        // the file raises SIGBUS. Write access is needed for the holder bits.
        if (fstat(fd, &info) == 0 && (uint64_t)info.st_size == offer.size)
            base = mmap(nullptr, offer.size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        // The mapping stays valid without the descriptor.
        close(fd);
        if (base == MAP_FAILED)
            return false;
        auto* header = static_cast<ndiwire::SegmentHeader*>(base);
        const uint64_t slots = ndiwire::kSegmentSlots;
        // Magic and token show that the path led to the offered segment, as process and descriptor
        // numbers mean something else on another machine. The slots are checked by division, which
        // cannot overflow: 100 bytes for 3 slots allow 33 each, so a slot size of 34 is refused.
        if (header->magic != ndiwire::kSegmentMagic || header->token != offer.token ||
            header->dataOffset < sizeof(ndiwire::SegmentHeader) || header->slotBytes == 0 ||
            header->dataOffset > offer.size || (offer.size - header->dataOffset) / slots < header->slotBytes) {
            munmap(base, offer.size);
            return false;
        }
        m_segment = header;
        m_segmentSize = offer.size;
        m_holderMask = 1u << offer.holderBit;
        return true;
    }

    // Lets go of every slot. The mapping itself stays until the receiver is
    // destroyed, since the caller may still hold frames that point into it.
    void Unmap()
    {
        if (!m_segment)
            return;
        for (auto& slot : m_segment->slots)
            slot.holders.fetch_and(~m_holderMask);
        m_retired.emplace_back(m_segment, m_segmentSize);
        m_segment = nullptr;
        m_segmentSize = 0;
    }

    // Closes the connection after a failure; the next capture connects again.
    void Drop()
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
        Unmap();
    }

    // Clearing m_hasSource keeps TryConnect from going back to the old source. The lock is taken
    // anew because Drop locks the same mutex.
    void Disconnect()
    {
        Drop();
        std::lock_guard<std::mutex> lock(m_sendMutex);
        m_hasSource = false;
    }

    bool ReadFrame(ndiwire::FrameHeader& header, Buffer*& frame)
    {
        // One deadline covers header and pixels together.
        const auto deadline = Clock::now() + std::chrono::milliseconds(kFrameCompletionMs);
        if (!ReadFully(m_fd, &header, sizeof header, deadline))
            return false;
        const bool shared = header.flags & ndiwire::kFrameInSharedMemory;
        // The sides are checked first, so the products below stay small. A 1920 x 1080 frame needs
        // a stride of 7680 to 7744 bytes, and at 7680 a payload of 8294400; a shared frame must
        // announce 0.
        if (header.magic != ndiwire::kFrameMagic || header.width == 0 || header.height == 0 ||
            header.width > (uint32_t)ndiwire::kMaxFrameSide || header.height > (uint32_t)ndiwire::kMaxFrameSide ||
            header.stride < header.width * 4 || header.stride > header.width * 4 + 64 ||
            header.payloadBytes != (shared ? 0 : (uint64_t)header.stride * header.height) ||
            !ndiwire::IsFourBytePixelFormat(header.fourcc))
            return false;
        if (shared)
            return m_segment && header.slot < ndiwire::kSegmentSlots &&
                   (uint64_t)header.stride * header.height <= m_segment->slotBytes;
        // Borrowed only after the header has passed, so a corrupt size cannot cause a huge
        // allocation.
        frame = Borrow(header.payloadBytes);
        if (!ReadFully(m_fd, frame->data.get(), header.payloadBytes, deadline)) {
            Recycle(frame);
            return false;
        }
        return true;
    }

    // Marks the slot of a shared frame as held and lends its pixels; false when
    // the source has begun to rewrite the slot since it announced it.
    bool TakeSharedFrame(const ndiwire::FrameHeader& h, NDIlib_video_frame_v2_t& video)
    {
        ndiwire::SegmentSlot& slot = m_segment->slots[h.slot];
        // The hold comes before the check. In the opposite order the source could start rewriting
        // the slot between the two steps.
        slot.holders.fetch_or(m_holderMask);
        if (slot.sequence.load() != h.sequence) {
            slot.holders.fetch_and(~m_holderMask);
            return false;
        }
        uint8_t* pixels =
            reinterpret_cast<uint8_t*>(m_segment) + m_segment->dataOffset + (size_t)h.slot * m_segment->slotBytes;
        const bool wantBGR =
            m_colorFormat == NDIlib_recv_color_format_BGRX_BGRA || m_colorFormat == NDIlib_recv_color_format_UYVY_BGRA;
        const bool isRGB = h.fourcc == NDIlib_FourCC_type_RGBX || h.fourcc == NDIlib_FourCC_type_RGBA;
        // Equal values mean the channel order is wrong: BGR wanted and RGB present, or RGB wanted
        // and BGR present.
        if (wantBGR == isRGB) {
            // Other receivers share these pixels: convert a copy.
            Buffer* copy = Borrow((size_t)h.stride * h.height);
            memcpy(copy->data.get(), pixels, (size_t)h.stride * h.height);
            // The copy is private, so the slot is free for the source again before the conversion.
            slot.holders.fetch_and(~m_holderMask);
            Deliver(h, copy, video);
            return true;
        }
        // Without a buffer Deliver converts nothing and sets p_data to null, so the pointer must
        // be set after it. The hold remains until FreeVideo.
        Deliver(h, nullptr, video);
        video.p_data = pixels;
        return true;
    }

    void Deliver(const ndiwire::FrameHeader& h, Buffer* frame, NDIlib_video_frame_v2_t& video)
    {
        uint32_t fourcc = h.fourcc;
        const bool wantBGR =
            m_colorFormat == NDIlib_recv_color_format_BGRX_BGRA || m_colorFormat == NDIlib_recv_color_format_UYVY_BGRA;
        const bool isRGB = fourcc == NDIlib_FourCC_type_RGBX || fourcc == NDIlib_FourCC_type_RGBA;
        if (frame && wantBGR == isRGB) {
            // Swap red and blue in place.
            for (uint32_t y = 0; y < h.height; y++) {
                uint8_t* p = frame->data.get() + (size_t)y * h.stride;
                for (uint32_t x = 0; x < h.width; x++, p += 4)
                    std::swap(p[0], p[2]);
            }
            // The swap keeps the fourth byte and its meaning: RGBA becomes BGRA, and RGBX becomes
            // BGRX.
            const bool alpha = fourcc == NDIlib_FourCC_type_RGBA || fourcc == NDIlib_FourCC_type_BGRA;
            fourcc = wantBGR ? (alpha ? NDIlib_FourCC_type_BGRA : NDIlib_FourCC_type_BGRX)
                             : (alpha ? NDIlib_FourCC_type_RGBA : NDIlib_FourCC_type_RGBX);
        }
        video.xres = (int)h.width;
        video.yres = (int)h.height;
        video.FourCC = (NDIlib_FourCC_video_type_e)fourcc;
        video.frame_rate_N = (int)h.frameRateN;
        // A zero denominator becomes 1, so the caller can divide by it.
        video.frame_rate_D = (int)(h.frameRateD ? h.frameRateD : 1);
        video.picture_aspect_ratio = (float)h.width / (float)h.height;
        video.frame_format_type = NDIlib_frame_format_type_progressive;
        video.timecode = h.timecode;
        video.p_data = frame ? frame->data.get() : nullptr;
        video.line_stride_in_bytes = (int)h.stride;
        video.p_metadata = nullptr;
        video.timestamp = h.timestamp;
    }

    // Takes the first spare that is large enough, so capacity may exceed the request. The returned
    // pointer stays good while m_lent grows, because the list moves the owning pointers and not
    // the buffers.
    Buffer* Borrow(size_t size)
    {
        std::lock_guard<std::mutex> lock(m_bufferMutex);
        std::unique_ptr<Buffer> b;
        for (auto it = m_spare.begin(); it != m_spare.end(); ++it) {
            if ((*it)->capacity >= size) {
                b = std::move(*it);
                m_spare.erase(it);
                break;
            }
        }
        if (!b) {
            if (!m_spare.empty())
                m_spare.erase(m_spare.begin()); // a smaller one: replaced by this larger one
            b = std::make_unique<Buffer>();
            // Left uninitialised, as the caller fills it with pixels.
            b->data.reset(new uint8_t[size]);
            b->capacity = size;
        }
        m_lent.push_back(std::move(b));
        return m_lent.back().get();
    }

    // Takes back a buffer that was not handed to the caller. With three spares already kept, the
    // erase below frees it.
    void Recycle(Buffer* frame)
    {
        std::lock_guard<std::mutex> lock(m_bufferMutex);
        for (auto it = m_lent.begin(); it != m_lent.end(); ++it) {
            if (it->get() == frame) {
                if (m_spare.size() < kSpareBuffers)
                    m_spare.push_back(std::move(*it));
                m_lent.erase(it);
                return;
            }
        }
    }

    const int m_colorFormat;
    const int m_bandwidth;
    std::string m_name;

    // Guards the descriptor against PTZ requests from other threads while it changes.
    std::mutex m_sendMutex;
    int m_fd = -1;
    bool m_hasSource = false;
    sockaddr_in m_address{};
    Clock::time_point m_nextAttempt;

    // The source's frame segment while it is mapped, with this receiver's holder bit.
    ndiwire::SegmentHeader* m_segment = nullptr;
    size_t m_segmentSize = 0;
    uint32_t m_holderMask = 0;
    std::vector<std::pair<void*, size_t>> m_retired; // mappings of earlier connections

    std::mutex m_bufferMutex;
    // Also lists the buffer that a frame is still being read into.
    std::vector<std::unique_ptr<Buffer>> m_lent;  // frames the caller holds
    std::vector<std::unique_ptr<Buffer>> m_spare; // ready for reuse
};

Receiver* AsReceiver(NDIlib_recv_instance_t r)
{
    return static_cast<Receiver*>(r);
}

} // namespace

// Succeeds even when the source cannot be reached; that shows only as captures without a frame.
NDIlib_recv_instance_t RecvCreate(const NDIlib_recv_create_v3_t* settings)
{
    NDIlib_recv_create_v3_t defaults{};
    defaults.color_format = NDIlib_recv_color_format_UYVY_BGRA;
    defaults.bandwidth = NDIlib_recv_bandwidth_highest;
    defaults.allow_video_fields = true;
    return new Receiver(settings ? *settings : defaults);
}

void RecvDestroy(NDIlib_recv_instance_t receiver)
{
    delete AsReceiver(receiver);
}

void RecvConnect(NDIlib_recv_instance_t receiver, const NDIlib_source_t* source)
{
    if (receiver)
        AsReceiver(receiver)->Connect(source);
}

// The audio and metadata arguments are left untouched, and an error is returned only for a null
// receiver.
NDIlib_frame_type_e RecvCapture(NDIlib_recv_instance_t receiver, NDIlib_video_frame_v2_t* video,
                                NDIlib_audio_frame_v2_t* audio, NDIlib_metadata_frame_t* metadata, uint32_t timeoutMs)
{
    if (!receiver)
        return NDIlib_frame_type_error;
    return AsReceiver(receiver)->Capture(video, timeoutMs);
}

void RecvFreeVideo(NDIlib_recv_instance_t receiver, const NDIlib_video_frame_v2_t* video)
{
    if (receiver)
        AsReceiver(receiver)->FreeVideo(video);
}

// The stand-in sends neither audio nor metadata: nothing was lent.
void RecvFreeAudio(NDIlib_recv_instance_t, const NDIlib_audio_frame_v2_t*) {}
void RecvFreeMetadata(NDIlib_recv_instance_t, const NDIlib_metadata_frame_t*) {}

bool RecvPanTiltSpeed(NDIlib_recv_instance_t receiver, float pan, float tilt)
{
    return receiver && AsReceiver(receiver)->Ptz(ndiwire::kPtzPanTiltSpeed, pan, tilt);
}

bool RecvZoomSpeed(NDIlib_recv_instance_t receiver, float speed)
{
    return receiver && AsReceiver(receiver)->Ptz(ndiwire::kPtzZoomSpeed, speed, 0);
}

bool RecvFocus(NDIlib_recv_instance_t receiver, float value)
{
    return receiver && AsReceiver(receiver)->Ptz(ndiwire::kPtzFocus, value, 0);
}

bool RecvFocusSpeed(NDIlib_recv_instance_t receiver, float speed)
{
    return receiver && AsReceiver(receiver)->Ptz(ndiwire::kPtzFocusSpeed, speed, 0);
}

// False until a capture has made the connection, and again after it is lost.
bool RecvPtzIsSupported(NDIlib_recv_instance_t receiver)
{
    return receiver && AsReceiver(receiver)->Connected();
}

} // namespace standin
