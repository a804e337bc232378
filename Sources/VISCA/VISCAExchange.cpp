/*
 * Runs one blocking VISCA command at a time. SendVISCACommand passes serial commands to the
 * transport and IP ones to ExchangeIP, which fills the transport's buffer, sends it from a
 * short-lived UDP socket and waits for the answer on the long-lived receive socket. m_commandStack
 * marks a command in progress, and a second IP command is turned away while it is not empty.
 * Notification is switched off before the send, so that OnSocketEvent cannot take the reply
 * ExchangeIP is waiting for. Between exchanges that handler logs late datagrams.
 */
#include "VISCAExchange.h"

#include "AppLog.h"
#include "EventWait.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

// An IPv4 address in network order for HOST, or false when it does not resolve.
bool ResolveIPv4(const wxString& host, in_addr& out)
{
    if (host.empty())
        return false;
    const wxScopedCharBuffer h = host.utf8_str();
    // A dotted address is parsed directly, so getaddrinfo, which can block on a name server, is
    // reached for names only.
    if (inet_pton(AF_INET, h.data(), &out) == 1)
        return true;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* res = nullptr;
    if (getaddrinfo(h.data(), nullptr, &hints, &res) != 0 || !res)
        return false;
    // The first result is taken. The cast holds because the hints restrict the lookup to AF_INET.
    out = reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr;
    freeaddrinfo(res);
    return true;
}

// Returns a bound socket the caller must close, or -1 with nothing left open. Port 0 lets the
// system pick a free port, which is how ExchangeIP gets its sending socket.
int OpenUdp(const wxString& bindAddress, int port)
{
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    if (!bindAddress.empty() && !ResolveIPv4(bindAddress, a.sin_addr)) {
        ::close(fd);
        return -1;
    }
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Closes the sending socket on every way out of an exchange.
struct SocketCloser {
    int fd;
    ~SocketCloser()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Pops the exchange's command on every way out.
struct StackGuard {
    // A reference, so the guard must not outlive the stack. It pops one entry without looking, so
    // it is created straight after the matching push.
    std::stack<VISCA_COMMAND_TYPE, std::deque<VISCA_COMMAND_TYPE>>& stack;
    ~StackGuard() { stack.pop(); }
};

} // namespace

// "cam:52381" gives "cam". Without a colon the whole string comes back.
wxString VISCAHostOf(const wxString& address)
{
    return address.BeforeFirst(':');
}

VISCAExchange::VISCAExchange()
    : VISCAExchange(wxGetenv("TAVLIN_VISCA_BIND") ? wxString(wxGetenv("TAVLIN_VISCA_BIND")) : wxString())
{
}

VISCAExchange::VISCAExchange(const wxString& bindAddress, bool listen) : m_strBindAddress(bindAddress)
{
    if (listen)
        Open();
}

VISCAExchange::~VISCAExchange()
{
    // The event source watches the descriptor, so it is deleted before the descriptor is closed.
    Notify(false);
    if (m_nSocket >= 0)
        ::close(m_nSocket);
}

void VISCAExchange::Open()
{
    m_nSocket = OpenUdp(m_strBindAddress, VISCA_LOCAL_PORT);
    if (m_nSocket < 0) {
        SendLogMessage("Could not listen at the specified port !");
        return;
    }
    sockaddr_in local{};
    socklen_t len = sizeof local;
    // A failure here is only logged: the socket is already bound and stays in use.
    if (::getsockname(m_nSocket, reinterpret_cast<sockaddr*>(&local), &len) != 0)
        SendLogMessage("ERROR: couldn't get the address we bound to.");
    Notify(true);
}

void VISCAExchange::Notify(bool enable)
{
    // Without a socket the flag stays false whatever was asked. Without a wxApp it can still be
    // true with no event source, and PollSocket relies on that.
    m_bNotify = enable && m_nSocket >= 0;
    // The descriptor is watched only while notification is on, so a datagram
    // left unread while it is off cannot wake the event loop over and over.
    if (m_bNotify && !m_pSource && wxAppConsole::GetInstance())
        m_pSource = wxEventLoopBase::AddSourceForFD(m_nSocket, this, wxEVENT_SOURCE_INPUT);
    else if (!m_bNotify && m_pSource) {
        delete m_pSource;
        m_pSource = nullptr;
    }
}

void VISCAExchange::OnReadWaiting()
{
    if (m_bNotify)
        OnSocketEvent();
}

void VISCAExchange::OnSocketEvent()
{
    // Switched off first, so that the wait below cannot bring the event loop back into this
    // handler for the same datagram.
    Notify(false);
    if (m_nSocket < 0)
        return;
    unsigned char scratch[VISCA_BUFFER_SIZE];
    // With no current transport the datagram is still read, into a local buffer, so that it leaves
    // the socket's queue and can be logged.
    unsigned char* buf = m_pCurrentVISCA ? m_pCurrentVISCA->m_buffer : scratch;
    int n = -1;
    // MSG_DONTWAIT keeps recv from blocking if the datagram is gone again after the wait; n then
    // stays negative and takes the error path.
    if (WaitReadable(m_nSocket, 1000))
        n = static_cast<int>(::recv(m_nSocket, buf, VISCA_BUFFER_SIZE, MSG_DONTWAIT));
    if (n > 0) {
        SendLogMessage("[2] RX: " + FormatBytes(buf, n));
        return;
    }
    SendLogMessage("ERROR: failed to receive data.");
    Notify(true);
}

bool VISCAExchange::PollSocket(int ms)
{
    if (m_nSocket < 0 || !m_bNotify || !WaitReadable(m_nSocket, ms))
        return false;
    OnSocketEvent();
    return true;
}

int VISCAExchange::ReceiveFrom(unsigned int host, unsigned char* buf, int timeoutMs, bool& truncated)
{
    using namespace std::chrono;
    // One fixed end for the whole call: datagrams from other hosts use up the time and do not
    // extend it.
    const auto end = steady_clock::now() + milliseconds(timeoutMs);
    truncated = false;
    for (;;) {
        int left = static_cast<int>(duration_cast<milliseconds>(end - steady_clock::now()).count());
        // A negative remainder becomes 0, so a datagram already queued when time runs out is still
        // picked up.
        if (!WaitReadable(m_nSocket, left < 0 ? 0 : left))
            return 0;
        sockaddr_in from{};
        socklen_t fromLen = sizeof from;
        // With MSG_TRUNC the return value is the datagram's real length even when it exceeds the
        // buffer, which is how truncation is noticed below.
        ssize_t n = ::recvfrom(m_nSocket, buf, VISCA_BUFFER_SIZE, MSG_DONTWAIT | MSG_TRUNC,
                               reinterpret_cast<sockaddr*>(&from), &fromLen);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                continue;
            return -1;
        }
        if (from.sin_addr.s_addr != host)
            continue; // not from the camera: dropped
        // The length is cut back to what the buffer holds, so callers can use it as an index
        // limit.
        if (n > VISCA_BUFFER_SIZE) {
            truncated = true;
            n = VISCA_BUFFER_SIZE;
        }
        return static_cast<int>(n);
    }
}

int VISCAExchange::SendVISCACommand(MyVISCA* pVISCA, VISCA_COMMAND_TYPE type, wxString address, int port,
                                    unsigned char a1, unsigned char a2, unsigned char a3, unsigned char a4,
                                    unsigned char a5, unsigned char a6, unsigned char a7, unsigned char a8,
                                    unsigned char a9, unsigned char a10, unsigned char a11, unsigned char a12,
                                    unsigned char a13, unsigned char a14, unsigned char a15, unsigned char a16,
                                    unsigned char a17, unsigned char a18)
{
    if (!pVISCA)
        return -2;
    const unsigned char args[18] = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17, a18};

    if (pVISCA->m_nConnectionType != CONNECTION_IP) {
        // The serial transport sends by itself. Recalls and the pan/tilt stop
        // may interleave with a send in progress.
        const bool exempt = type == COM_MEMORY_RECALL || type == COM_SWING_RECALL || type == COM_PATTERN_RECALL ||
                            type == COM_GROUP_RECALL || type == COM_PAN_TILT_DRIVE_STOP;
        // An exempt command is neither checked nor pushed, so it must not be popped afterwards
        // either. Over IP no command is exempt.
        if (!exempt) {
            if (!m_commandStack.empty())
                return -1;
            m_commandStack.push(type);
        }
        int result = pVISCA->SendCommand(type, address, port, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13,
                                         a14, a15, a16, a17, a18);
        if (!exempt)
            m_commandStack.pop();
        return result;
    }
    return ExchangeIP(pVISCA, type, address, port, args);
}

int VISCAExchange::ExchangeIP(MyVISCA* visca, VISCA_COMMAND_TYPE type, const wxString& address, int port,
                              const unsigned char* a)
{
    // Replies arrive on the receive socket, so without it nothing is sent. This is the case after
    // construction with LISTEN false.
    if (m_nSocket < 0)
        return -1;
    if (!m_commandStack.empty()) {
        // An exchange is already running further up the call stack.
        std::this_thread::sleep_for(std::chrono::milliseconds(VISCA_BUSY_WAIT_MS));
        return -1;
    }
    m_commandStack.push(type);
    StackGuard popOnExit{m_commandStack};

    int length = 0;
    char* msg = visca->SetVISCACommand(type, length, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10],
                                       a[11], a[12], a[13], a[14], a[15], a[16], a[17]);
    if (!msg || length <= 0)
        return -1;
    const wxString host = VISCAHostOf(address);
    // The message's first byte is its address byte; 0x81 addresses camera 1, whatever number the
    // transport had put there.
    msg[0] = static_cast<char>(0x81);
    std::memcpy(visca->m_buffer + VISCA_HEADER_LENGTH, msg, length);

    SocketCloser sender{OpenUdp(m_strBindAddress, 0)};
    if (sender.fd < 0) {
        SendLogMessage("Failed to create UDP socket.");
        return -1;
    }
    sockaddr_in dest{};
    dest.sin_family = AF_INET;
    dest.sin_port = htons(static_cast<uint16_t>(port));
    if (!ResolveIPv4(host, dest.sin_addr)) {
        SendLogMessage(wxString::Format("Invalid address: %s", host));
        return -2;
    }

    // Must come before the send: a fast reply could otherwise be read by OnSocketEvent, and the
    // wait below would time out.
    Notify(false);
    const int total = length + VISCA_HEADER_LENGTH;
    ssize_t sent = ::sendto(sender.fd, visca->m_buffer, total, 0, reinterpret_cast<sockaddr*>(&dest), sizeof dest);
    if (sent < total) {
        SendLogMessage(wxString::Format("Send error: %d", sent < 0 ? errno : 0));
        return -1;
    }
    SendLogMessage("[0] TX: " + FormatBytes(visca->m_buffer, total));

    bool truncated = false;
    int n = ReceiveFrom(dest.sin_addr.s_addr, visca->m_buffer, VISCA_REPLY_TIMEOUT_MS, truncated);
    if (n == 0)
        return -1; // no answer: nothing is logged
    if (n < 0) {
        SendLogMessage("ERROR: failed to receive data.");
        Notify(true);
        return -1;
    }
    SendLogMessage("[1] RX: " + FormatBytes(visca->m_buffer, n));

    // Byte 1 of the reply message, as a signed byte.
    const int kind = n > VISCA_HEADER_LENGTH + 1 ? static_cast<signed char>(visca->m_buffer[9]) : 0;
    if (kind >= 0x60 && kind <= 0x7F) {
        SendLogMessage("Error");
        return -1;
    }
    if (kind >= 0x51 && kind <= 0x5F) {
        // The completion came first: the acknowledge or data follows.
        n = ReceiveFrom(dest.sin_addr.s_addr, visca->m_buffer, VISCA_REPLY_TIMEOUT_MS, truncated);
        if (n <= 0) {
            SendLogMessage("ERROR: failed to receive data.");
            Notify(true);
            return -1;
        }
        SendLogMessage("[1] RX: " + FormatBytes(visca->m_buffer, n));
    }
    Notify(true);

    if (n < VISCA_HEADER_LENGTH || visca->m_buffer[0] != VISCA_reply[0] || visca->m_buffer[1] != VISCA_reply[1])
        return 0;
    // The length is big-endian: 00 03 announces 3 bytes, so at least 8 + 3 = 11 must have arrived.
    // Extra bytes are accepted and left out of the result.
    const int payload = (visca->m_buffer[2] << 8) | visca->m_buffer[3];
    if (truncated || payload + VISCA_HEADER_LENGTH > n) {
        SendLogMessage(
            wxString::Format("Malformed reply: %d bytes announced, %d received.", payload + VISCA_HEADER_LENGTH, n));
        return -1;
    }
    // Each byte is widened to unsigned before the shift, as a byte of 0x80 or more shifted by 24
    // would overflow an int. 00 00 01 02 gives 258.
    const unsigned int sequence = (unsigned(visca->m_buffer[4]) << 24) | (unsigned(visca->m_buffer[5]) << 16) |
                                  (unsigned(visca->m_buffer[6]) << 8) | visca->m_buffer[7];
    MyVISCA::AcceptReplySequence(sequence);
    return payload + VISCA_HEADER_LENGTH;
}
