// Receivers: one TCP connection to a source, frames read on the caller's thread.
#include "Standin.h"
#include "Wire.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace standin {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kConnectTimeoutMs = 1000;
constexpr int kReconnectDelayMs = 200;
// Once a frame has begun, the rest of it must arrive within this time.
constexpr int kFrameCompletionMs = 2000;
constexpr size_t kSpareBuffers = 3;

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
        const ssize_t n = recv(fd, p, length, MSG_DONTWAIT);
        if (n > 0) {
            p += n;
            length -= (size_t)n;
            continue;
        }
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

int ConnectTo(const sockaddr_in& address)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    int size = 8 << 20;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS) {
            close(fd);
            return -1;
        }
        pollfd pfd{fd, POLLOUT, 0};
        int error = 0;
        socklen_t length = sizeof error;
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

class Receiver {
public:
    explicit Receiver(const NDIlib_recv_create_v3_t& settings)
        : m_colorFormat(settings.color_format), m_bandwidth(settings.bandwidth)
    {
        if (settings.p_ndi_recv_name)
            m_name = settings.p_ndi_recv_name;
        if (settings.source_to_connect_to.p_url_address)
            Connect(&settings.source_to_connect_to);
    }

    ~Receiver() { Disconnect(); }

    void Connect(const NDIlib_source_t* source)
    {
        Disconnect();
        std::lock_guard<std::mutex> lock(m_sendMutex);
        m_hasSource = source && source->p_url_address && ndiwire::ParseUrl(source->p_url_address, m_address);
        m_nextAttempt = Clock::now();
    }

    NDIlib_frame_type_e Capture(NDIlib_video_frame_v2_t* video, uint32_t timeoutMs)
    {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            if (m_fd < 0 && !TryConnect()) {
                const int wait = MillisecondsUntil(deadline);
                if (wait == 0)
                    return NDIlib_frame_type_none;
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
            Buffer* frame = nullptr;
            ndiwire::FrameHeader header;
            if (!ReadFrame(header, frame)) {
                Drop();
                continue;
            }
            if (!video) {
                Recycle(frame);
                continue;
            }
            Deliver(header, frame, *video);
            return NDIlib_frame_type_video;
        }
    }

    void FreeVideo(const NDIlib_video_frame_v2_t* video)
    {
        if (!video || !video->p_data)
            return;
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

    bool Ptz(ndiwire::PtzOperation operation, float a, float b)
    {
        if (!std::isfinite(a) || !std::isfinite(b))
            return false;
        ndiwire::PtzRequest request;
        request.operation = operation;
        request.a = a;
        request.b = b;
        std::lock_guard<std::mutex> lock(m_sendMutex);
        return m_fd >= 0 && SendAll(m_fd, &request, sizeof request);
    }

private:
    struct Buffer {
        std::unique_ptr<uint8_t[]> data;
        size_t capacity = 0;
    };

    bool TryConnect()
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        if (!m_hasSource || Clock::now() < m_nextAttempt)
            return false;
        m_nextAttempt = Clock::now() + std::chrono::milliseconds(kReconnectDelayMs);
        const int fd = ConnectTo(m_address);
        if (fd < 0)
            return false;
        ndiwire::Hello hello;
        hello.bandwidth = m_bandwidth;
        hello.colorFormat = m_colorFormat;
        strncpy(hello.name, m_name.c_str(), sizeof hello.name - 1);
        if (!SendAll(fd, &hello, sizeof hello)) {
            close(fd);
            return false;
        }
        m_fd = fd;
        return true;
    }

    // Closes the connection after a failure; the next capture connects again.
    void Drop()
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
    }

    void Disconnect()
    {
        Drop();
        std::lock_guard<std::mutex> lock(m_sendMutex);
        m_hasSource = false;
    }

    bool ReadFrame(ndiwire::FrameHeader& header, Buffer*& frame)
    {
        const auto deadline = Clock::now() + std::chrono::milliseconds(kFrameCompletionMs);
        if (!ReadFully(m_fd, &header, sizeof header, deadline))
            return false;
        if (header.magic != ndiwire::kFrameMagic || header.width == 0 || header.height == 0 ||
            header.width > (uint32_t)ndiwire::kMaxFrameSide || header.height > (uint32_t)ndiwire::kMaxFrameSide ||
            header.stride < header.width * 4 || header.stride > header.width * 4 + 64 ||
            header.payloadBytes != (uint64_t)header.stride * header.height ||
            !ndiwire::IsFourBytePixelFormat(header.fourcc))
            return false;
        frame = Borrow(header.payloadBytes);
        if (!ReadFully(m_fd, frame->data.get(), header.payloadBytes, deadline)) {
            Recycle(frame);
            return false;
        }
        return true;
    }

    void Deliver(const ndiwire::FrameHeader& h, Buffer* frame, NDIlib_video_frame_v2_t& video)
    {
        uint32_t fourcc = h.fourcc;
        const bool wantBGR =
            m_colorFormat == NDIlib_recv_color_format_BGRX_BGRA || m_colorFormat == NDIlib_recv_color_format_UYVY_BGRA;
        const bool isRGB = fourcc == NDIlib_FourCC_type_RGBX || fourcc == NDIlib_FourCC_type_RGBA;
        if (wantBGR == isRGB) {
            // Swap red and blue in place.
            for (uint32_t y = 0; y < h.height; y++) {
                uint8_t* p = frame->data.get() + (size_t)y * h.stride;
                for (uint32_t x = 0; x < h.width; x++, p += 4)
                    std::swap(p[0], p[2]);
            }
            const bool alpha = fourcc == NDIlib_FourCC_type_RGBA || fourcc == NDIlib_FourCC_type_BGRA;
            fourcc = wantBGR ? (alpha ? NDIlib_FourCC_type_BGRA : NDIlib_FourCC_type_BGRX)
                             : (alpha ? NDIlib_FourCC_type_RGBA : NDIlib_FourCC_type_RGBX);
        }
        video.xres = (int)h.width;
        video.yres = (int)h.height;
        video.FourCC = (NDIlib_FourCC_video_type_e)fourcc;
        video.frame_rate_N = (int)h.frameRateN;
        video.frame_rate_D = (int)(h.frameRateD ? h.frameRateD : 1);
        video.picture_aspect_ratio = (float)h.width / (float)h.height;
        video.frame_format_type = NDIlib_frame_format_type_progressive;
        video.timecode = h.timecode;
        video.p_data = frame->data.get();
        video.line_stride_in_bytes = (int)h.stride;
        video.p_metadata = nullptr;
        video.timestamp = h.timestamp;
    }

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
            b->data.reset(new uint8_t[size]);
            b->capacity = size;
        }
        m_lent.push_back(std::move(b));
        return m_lent.back().get();
    }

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

    std::mutex m_bufferMutex;
    std::vector<std::unique_ptr<Buffer>> m_lent;  // frames the caller holds
    std::vector<std::unique_ptr<Buffer>> m_spare; // ready for reuse
};

Receiver* AsReceiver(NDIlib_recv_instance_t r)
{
    return static_cast<Receiver*>(r);
}

} // namespace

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

} // namespace standin
