// Announcing: the source's discovery datagrams to its network's broadcast address.
#include "Side.h"

#include <errno.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

namespace camsim {
namespace ndi {

Announcer::~Announcer()
{
    if (m_socket >= 0)
        close(m_socket);
}

// When a step fails after the socket was made, the socket stays in m_socket and the destructor
// closes it.
bool Announcer::Open(const sockaddr_in& address, const std::string& addressText, std::string& why)
{
    if (!ndiwire::BroadcastAddressFor(address.sin_addr, m_broadcast.sin_addr)) {
        why = "no local network holds " + addressText;
        return false;
    }
    m_broadcast.sin_family = AF_INET;
    m_broadcast.sin_port = htons(ndiwire::kDiscoveryPort);
    m_socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in from = address;
    // Port 0 lets the system choose a free port, while the bound address makes the datagrams come
    // from this source's own address.
    from.sin_port = 0;
    int on = 1;
    // Without SO_BROADCAST the system refuses to send to a broadcast address.
    if (m_socket < 0 || setsockopt(m_socket, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0 ||
        bind(m_socket, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
        why = "cannot announce from " + addressText + ": " + strerror(errno);
        return false;
    }
    return true;
}

void Announcer::Announce(const std::string& name, const std::string& url)
{
    Send(ndiwire::FormatAnnounce(name, url));
}

// Does nothing when no socket is open, so a second call is harmless.
void Announcer::Farewell(const std::string& url)
{
    if (m_socket < 0)
        return;
    Send(ndiwire::FormatBye(url));
    close(m_socket);
    m_socket = -1;
}

void Announcer::Send(const std::string& text)
{
    // The result is ignored: Serve repeats the announcement at every interval, which makes up for
    // a lost one.
    sendto(m_socket, text.data(), text.size(), 0, reinterpret_cast<const sockaddr*>(&m_broadcast), sizeof m_broadcast);
}

} // namespace ndi
} // namespace camsim
