// The video side of a simulated camera over the stand-in runtime's wire
// protocol (Wire.h of ndi-wire): starting it and stopping it. Side.h says
// which file holds which of its jobs.
#include "NdiSide.h"

#include "Side.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

namespace camsim {
namespace ndi {

// Checks the options and the address before it opens anything, and starts the two threads last,
// when the sizes, the listening socket and the wake pipe are in place. A false return closes
// nothing by itself: what was already opened stays in the members.
bool Side::Start()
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
        // Without the cast a UTF-8 byte such as 0xC3 would be negative where char is signed, and
        // be blanked as if it were a control character.
        if ((unsigned char)c < 0x20 || c == 0x7f)
            c = ' ';
    }
    if (m_name.size() > ndiwire::kMaxNameLength)
        m_name.resize(ndiwire::kMaxNameLength);
    if (m_name.empty())
        m_name = m_url;
    SizeStreams();

    m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (m_listen < 0 || bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_listen, 8) != 0)
        return Fail("cannot listen on " + m_url + ": " + strerror(errno));

    std::string why;
    if (!m_announcer.Open(address, m_options.address, why))
        return Fail(why);
    if (pipe2(m_wake, O_CLOEXEC) != 0)
        return Fail("pipe");
    // Without the segment every receiver gets its frames over its connection.
    if (m_segment.Create((size_t)m_full.width * m_full.height * 4))
        PoolSegmentFrames();

    // Announced only once the socket listens, so that a receiver that reacts at once can connect.
    m_announcer.Announce(m_name, m_url);
    m_service = std::thread([this] { Serve(); });
    m_renderer = std::thread([this] { Render(); });
    return true;
}

bool Side::Fail(const std::string& why)
{
    fprintf(stderr, "camsim video %s: %s\n", m_options.address.c_str(), why.c_str());
    return false;
}

void Side::Stop()
{
    // The flag goes up before the wake-ups, so that a thread they wake finds it set.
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
        // shutdown ends reads and writes still blocked on the socket but, unlike close, keeps the
        // descriptor number from being reused meanwhile.
        for (auto& c : m_connections)
            shutdown(c->fd, SHUT_RDWR);
    }
    m_frameReady.notify_all();
    for (auto& c : m_connections)
        Finish(*c);
    m_connections.clear();
    m_announcer.Farewell(m_url);
    if (m_listen >= 0)
        close(m_listen);
    for (int fd : m_wake) {
        if (fd >= 0)
            close(fd);
    }
    // The frame segment is unmapped with the side.
}

} // namespace ndi

// When Start fails it has already printed the reason; returning null destroys the side through the
// unique_ptr.
std::unique_ptr<NdiSide> StartNdiSide(CameraLink* camera, const NdiOptions& options)
{
    auto side = std::make_unique<ndi::Side>(camera, options);
    if (!side->Start())
        return nullptr;
    return side;
}

} // namespace camsim
