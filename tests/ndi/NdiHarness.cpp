/*
 * Gives the NDI tests their shared plumbing: one process-wide runtime table, a simulator child
 * process with video switched on, polling of a finder's sources, a small UDP inquiry client and a
 * bounded frame capture. Finder and receiver calls in the helpers go through the table from
 * Runtime(), which is loaded and initialized on first use. WaitForSources polls Sources() until
 * the caller's condition holds, and conditions usually narrow the list with WithPrefix. Failures
 * in the helpers come back as return values, false, nullopt, -1 or a short count, whereas a
 * runtime that cannot be loaded aborts the program.
 */
#include "NdiHarness.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

namespace ndi_test {

using Clock = std::chrono::steady_clock;

const NDIlib_runtime& Runtime()
{
    // The initializer of a function-local static runs once, even with several threads, so later
    // calls reuse the same table. The library stays open because the table's function pointers
    // lead into it.
    static const NDIlib_runtime* table = [] {
        const std::string path = std::string(TAVLIN_STANDIN_DIR) + "/libndi.so.4";
        void* library = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!library) {
            fprintf(stderr, "cannot load %s: %s\n", path.c_str(), dlerror());
            // The function returns a reference and so has no value for failure; the program ends
            // here instead.
            abort();
        }
        auto load = reinterpret_cast<NDIlib_load_fn>(dlsym(library, NDILIB_ENTRY_POINT));
        const NDIlib_runtime* t = load ? load() : nullptr;
        // The table is checked before initialize is called through it, and a missing entry point
        // arrives here as null.
        if (!NDIlib_table_is_usable(t) || !t->initialize()) {
            fprintf(stderr, "%s is not a usable runtime\n", path.c_str());
            abort();
        }
        return t;
    }();
    return *table;
}

namespace {
// Builds the options in a function so that the Camsim constructor can pass them to its base class
// within the initializer list.
camsim_test::SimProcess::Options WithVideo(std::vector<std::string> prefix)
{
    camsim_test::SimProcess::Options options;
    options.ndi = true;
    options.prefix = std::move(prefix);
    return options;
}
} // namespace

// args feeds two arguments whose evaluation order is unspecified, so it must not be moved into
// either; prefix is used once and can be.
Camsim::Camsim(std::vector<std::string> args, std::vector<std::string> prefix)
    : SimProcess(args, CountIpCameras(args), WithVideo(std::move(prefix)))
{
}

std::map<std::string, std::string> Sources(NDIlib_find_instance_t finder)
{
    std::map<std::string, std::string> result;
    uint32_t count = 0;
    const NDIlib_source_t* list = Runtime().find_get_current_sources(finder, &count);
    // Names and urls are copied into strings, so the result does not depend on the finder's list.
    // If two entries share a url, the later one wins.
    for (uint32_t i = 0; i < count; i++)
        result[list[i].p_url_address] = list[i].p_ndi_name;
    return result;
}

bool WaitForSources(NDIlib_find_instance_t finder,
                    const std::function<bool(const std::map<std::string, std::string>&)>& done,
                    std::chrono::milliseconds timeout)
{
    // The deadline is fixed once, so time spent in earlier rounds counts. The condition is tested
    // before the time, which gives at least one look even with a zero timeout.
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (done(Sources(finder)))
            return true;
        // The cast drops fractions, so less than a whole millisecond left ends the wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        // Waits in slices of at most 500 ms and then looks again whatever the call returned. A
        // 1200 ms timeout with no changes gives slices of about 500, 500 and 200 ms.
        Runtime().find_wait_for_sources(finder, (uint32_t)std::min<long>(left.count(), 500));
    }
}

std::map<std::string, std::string> WithPrefix(const std::map<std::string, std::string>& all, const std::string& prefix)
{
    std::map<std::string, std::string> result;
    for (const auto& [url, name] : all) {
        if (url.compare(0, prefix.size(), prefix) == 0)
            result[url] = name;
    }
    return result;
}

ViscaClient::ViscaClient(const std::string& localAddress)
{
    m_fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // The port stays zero, which makes bind pick a free one.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, localAddress.c_str(), &a.sin_addr);
    if (bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(m_fd);
        // Inquire and the destructor both test for a negative descriptor, so a failed bind turns
        // into unanswered inquiries.
        m_fd = -1;
    }
}

ViscaClient::~ViscaClient()
{
    if (m_fd >= 0)
        close(m_fd);
}

std::optional<std::vector<uint8_t>> ViscaClient::Inquire(const std::string& camera, const std::string& message)
{
    if (m_fd < 0)
        return std::nullopt;
    std::vector<uint8_t> payload;
    std::istringstream in(message);
    std::string byte;
    // Each blank-separated token is read as hexadecimal; one that is not a number makes stoul
    // throw.
    while (in >> byte)
        payload.push_back((uint8_t)std::stoul(byte, nullptr, 16));
    // Counted once per inquiry, not per attempt, so a resend carries the same sequence number.
    const uint32_t sequence = ++m_sequence;
    // Eight header bytes: type, length, then the sequence with its high byte first. The length's
    // upper byte is fixed at zero, so a message must stay under 256 bytes. "81 09 06 12 FF" as the
    // first inquiry starts with 01 10 00 05 00 00 00 01.
    std::vector<uint8_t> datagram = {0x01,
                                     0x10,
                                     0x00,
                                     (uint8_t)payload.size(),
                                     (uint8_t)(sequence >> 24),
                                     (uint8_t)(sequence >> 16),
                                     (uint8_t)(sequence >> 8),
                                     (uint8_t)sequence};
    datagram.insert(datagram.end(), payload.begin(), payload.end());
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(52381);
    inet_pton(AF_INET, camera.c_str(), &to.sin_addr);

    // UDP may lose either direction, so the datagram is sent up to three times, with about 500 ms
    // of listening after each.
    for (int attempt = 0; attempt < 3; attempt++) {
        sendto(m_fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        const auto deadline = Clock::now() + std::chrono::milliseconds(500);
        while (Clock::now() < deadline) {
            pollfd p{m_fd, POLLIN, 0};
            // Short waits let the loop recheck its deadline; other datagrams are dropped and
            // listening goes on.
            if (poll(&p, 1, 50) <= 0)
                continue;
            // The returned message starts after the 8-byte header, so its index 0 is the 90 and
            // its data starts at index 2.
            uint8_t reply[128];
            const ssize_t n = recv(m_fd, reply, sizeof reply, 0);
            // An inquiry's answer: header, then 90 50 ... FF.
            if (n > 10 && reply[1] == 0x11 && reply[9] == 0x50)
                return std::vector<uint8_t>(reply + 8, reply + n);
        }
    }
    return std::nullopt;
}

// Joins the low halves of four bytes, highest first: 90 50 01 02 03 04 FF with first = 2 gives
// 0x1234, or 4660. Results lie between 0 and 65535, so -1 can only mean that the reply is too
// short.
int ViscaClient::Nibbles(const std::vector<uint8_t>& reply, size_t first)
{
    if (reply.size() < first + 4)
        return -1;
    return (reply[first] & 0xF) << 12 | (reply[first + 1] & 0xF) << 8 | (reply[first + 2] & 0xF) << 4 |
           (reply[first + 3] & 0xF);
}

// Returns how many frames arrived, which may be fewer than asked for, and 0 if no receiver could
// be created. SEE runs on the calling thread and must copy whatever it wants to keep.
int CaptureFrames(const std::string& url, NDIlib_recv_bandwidth_e bandwidth, NDIlib_recv_color_format_e format,
                  int count, std::chrono::milliseconds timeout,
                  const std::function<void(const NDIlib_video_frame_v2_t&)>& see)
{
    const NDIlib_runtime& ndi = Runtime();
    NDIlib_recv_create_v3_t settings{};
    settings.color_format = format;
    settings.bandwidth = bandwidth;
    settings.allow_video_fields = true;
    NDIlib_recv_instance_t receiver = ndi.recv_create_v3(&settings);
    if (!receiver)
        return 0;
    NDIlib_source_t source{"", url.c_str()};
    ndi.recv_connect(receiver, &source);
    int received = 0;
    const auto deadline = Clock::now() + timeout;
    // Time is checked only between captures, and one capture may wait 1000 ms, so the call can
    // overrun TIMEOUT by about a second.
    while (received < count && Clock::now() < deadline) {
        NDIlib_video_frame_v2_t video = NDIlib_video_frame_v2_defaults();
        NDIlib_audio_frame_v2_t audio = NDIlib_audio_frame_v2_defaults();
        NDIlib_metadata_frame_t metadata = NDIlib_metadata_frame_defaults();
        // Each kind of frame has its own free call. Audio and metadata are released without
        // counting, and a capture that brings nothing just leads to another round.
        switch (ndi.recv_capture_v2(receiver, &video, &audio, &metadata, 1000)) {
        case NDIlib_frame_type_video:
            see(video);
            received++;
            ndi.recv_free_video_v2(receiver, &video);
            break;
        case NDIlib_frame_type_audio:
            ndi.recv_free_audio_v2(receiver, &audio);
            break;
        case NDIlib_frame_type_metadata:
            ndi.recv_free_metadata(receiver, &metadata);
            break;
        default:
            break;
        }
    }
    ndi.recv_destroy(receiver);
    return received;
}

} // namespace ndi_test
