// Starts build/bin/tavlin-camsim as a child process and talks to it with
// real datagrams and through its pseudo-terminal. Shared by tests and
// benchmarks (library test-support).
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/types.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace camsim_test {

using Bytes = std::vector<uint8_t>;

// "81 01 04 07 00 FF" -> bytes
inline Bytes Hex(const std::string& text)
{
    Bytes b;
    std::istringstream in(text);
    std::string tok;
    while (in >> tok)
        b.push_back(static_cast<uint8_t>(std::stoul(tok, nullptr, 16)));
    return b;
}

inline std::string ToHex(const Bytes& b)
{
    std::string s;
    char t[4];
    for (size_t i = 0; i < b.size(); ++i) {
        std::snprintf(t, sizeof t, "%02X", b[i]);
        if (i)
            s += ' ';
        s += t;
    }
    return s;
}

// One tavlin-camsim child process: the one way tests and benchmarks start
// simulated cameras. It runs with --exit-with-stdin, so it dies with the test
// even when the test crashes.
class SimProcess {
public:
    struct Options {
        // Announce the cameras' video as NDI sources (--no-ndi otherwise).
        bool ndi = false;
        // Run the simulator through another program first, for instance
        // {"ip", "netns", "exec", "NAME"}.
        std::vector<std::string> prefix;
        // How long to wait for the ready lines.
        int readyTimeoutMs = 10000;
    };

    // Starts the simulator with ARGS and waits until it has printed
    // READY_LINES lines (one per camera).
    SimProcess(std::vector<std::string> args, int readyLines) : SimProcess(std::move(args), readyLines, Options()) {}
    SimProcess(std::vector<std::string> args, int readyLines, const Options& options);
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // Every expected ready line arrived.
    bool Ready() const { return m_ready; }
    // The ready lines ("camera ip=...", "camera serial=... address=81").
    const std::vector<std::string>& Lines() const { return m_lines; }
    // Orderly stop (SIGTERM: the cameras say goodbye); returns when the process has ended.
    void Stop();
    // Sudden death: no goodbye.
    void Kill();

    // The number of "--ip" cameras in ARGS: their ready lines to wait for.
    static int CountIpCameras(const std::vector<std::string>& args);

private:
    pid_t m_pid = -1;
    int m_out = -1, m_in = -1;
    bool m_ready = false;
    std::vector<std::string> m_lines;
};

// Moves the process into a new network namespace with the loopback interface
// up. Call before any thread is started. False when that is not allowed.
bool IsolateNetwork();

struct Reply {
    uint16_t type = 0;
    uint32_t seq = 0;
    uint16_t length = 0;
    Bytes message;     // the payload after the 8-byte header
    Bytes raw;         // the whole datagram
    uint16_t from = 0; // the sender's port
};

// A controller's UDP socket on a loopback address.
class UdpPeer {
public:
    explicit UdpPeer(const char* local, uint16_t port = 0)
    {
        m_fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        inet_pton(AF_INET, local, &a.sin_addr);
        m_bound = bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~UdpPeer() { close(m_fd); }
    bool Bound() const { return m_bound; }

    void SendRaw(const char* camera, const Bytes& datagram, uint16_t port = 52381)
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        inet_pton(AF_INET, camera, &to.sin_addr);
        sendto(m_fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    void Send(const char* camera, uint16_t type, uint32_t seq, const Bytes& msg)
    {
        Bytes d{static_cast<uint8_t>(type >> 8),       static_cast<uint8_t>(type),
                static_cast<uint8_t>(msg.size() >> 8), static_cast<uint8_t>(msg.size()),
                static_cast<uint8_t>(seq >> 24),       static_cast<uint8_t>(seq >> 16),
                static_cast<uint8_t>(seq >> 8),        static_cast<uint8_t>(seq)};
        d.insert(d.end(), msg.begin(), msg.end());
        SendRaw(camera, d);
    }
    // A command or inquiry by the kind of its second byte.
    void Visca(const char* camera, const Bytes& msg, uint32_t seq = 1)
    {
        bool inquiry = msg.size() > 1 && (msg[1] == 0x09 || msg[1] == 0x19);
        Send(camera, inquiry ? 0x0110 : 0x0100, seq, msg);
    }

    std::optional<Reply> Receive(int timeoutMs = 1000)
    {
        pollfd p{m_fd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0)
            return std::nullopt;
        uint8_t buf[512];
        sockaddr_in sender{};
        socklen_t senderLen = sizeof sender;
        ssize_t n = recvfrom(m_fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&sender), &senderLen);
        if (n < 0)
            return std::nullopt;
        Reply r;
        r.from = ntohs(sender.sin_port);
        r.raw.assign(buf, buf + n);
        if (n >= 8) {
            r.type = static_cast<uint16_t>(buf[0] << 8 | buf[1]);
            r.length = static_cast<uint16_t>(buf[2] << 8 | buf[3]);
            r.seq = static_cast<uint32_t>(buf[4]) << 24 | static_cast<uint32_t>(buf[5]) << 16 |
                    static_cast<uint32_t>(buf[6]) << 8 | buf[7];
            r.message.assign(buf + 8, buf + n);
        }
        return r;
    }
    // Every datagram that arrives within TIMEOUT_MS of the last one.
    std::vector<Reply> ReceiveAll(int firstTimeoutMs = 1000, int quietMs = 100)
    {
        std::vector<Reply> all;
        auto r = Receive(firstTimeoutMs);
        while (r) {
            all.push_back(*r);
            r = Receive(quietMs);
        }
        return all;
    }
    // Sends an inquiry and returns the reply message (empty on no answer).
    Bytes Ask(const char* camera, const Bytes& inquiry)
    {
        Visca(camera, inquiry);
        auto r = Receive();
        return r ? r->message : Bytes{};
    }
    // Sends a command and collects its acknowledge and completion payloads.
    std::vector<Bytes> Do(const char* camera, const Bytes& command, int expected = 2)
    {
        Visca(camera, command);
        std::vector<Bytes> got;
        for (int i = 0; i < expected; ++i) {
            auto r = Receive();
            if (!r)
                break;
            got.push_back(r->message);
        }
        return got;
    }

private:
    int m_fd = -1;
    bool m_bound = false;
};

// A controller's TCP connection to a camera's raw VISCA port, bound to a
// loopback address of its own.
class TcpPeer {
public:
    TcpPeer(const char* local, const char* camera, uint16_t port, int timeoutMs = 2000)
    {
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        inet_pton(AF_INET, local, &a.sin_addr);
        if (bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
            return;
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        inet_pton(AF_INET, camera, &to.sin_addr);
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!m_connected && std::chrono::steady_clock::now() < end) {
            m_connected = connect(m_fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
            if (!m_connected)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~TcpPeer() { close(m_fd); }
    TcpPeer(const TcpPeer&) = delete;
    TcpPeer& operator=(const TcpPeer&) = delete;
    bool Connected() const { return m_connected; }

    bool Send(const Bytes& b) { return ::send(m_fd, b.data(), b.size(), MSG_NOSIGNAL) == ssize_t(b.size()); }
    // Bytes until COUNT messages (each up to FF) have come, the camera has
    // been quiet for WAIT_MS, or it closed the connection.
    Bytes ReadMessages(size_t count, int waitMs = 1000)
    {
        Bytes got;
        size_t messages = 0;
        pollfd p{m_fd, POLLIN, 0};
        while (messages < count && poll(&p, 1, waitMs) > 0) {
            uint8_t buf[512];
            const ssize_t n = recv(m_fd, buf, sizeof buf, 0);
            if (n <= 0) {
                m_closed = true;
                break;
            }
            for (ssize_t i = 0; i < n; ++i)
                messages += buf[i] == 0xFF;
            got.insert(got.end(), buf, buf + n);
        }
        return got;
    }
    // The camera closed the connection (seen by ReadMessages or within WAIT_MS).
    bool Closed(int waitMs = 1000)
    {
        if (!m_closed)
            ReadMessages(SIZE_MAX, waitMs);
        return m_closed;
    }

private:
    int m_fd = -1;
    bool m_connected = false;
    bool m_closed = false;
};

// Pan and tilt of a position reply 90 50 0p 0p 0p 0p 0t 0t 0t 0t FF as signed values.
inline bool PanTilt(const Bytes& m, int& pan, int& tilt)
{
    if (m.size() != 11)
        return false;
    auto v = [&](int i) {
        int x = (m[i] & 15) << 12 | (m[i + 1] & 15) << 8 | (m[i + 2] & 15) << 4 | (m[i + 3] & 15);
        return x >= 0x8000 ? x - 0x10000 : x;
    };
    pan = v(2);
    tilt = v(6);
    return true;
}

inline bool Position4(const Bytes& m, int& value)
{
    if (m.size() != 7)
        return false;
    value = (m[2] & 15) << 12 | (m[3] & 15) << 8 | (m[4] & 15) << 4 | (m[5] & 15);
    return true;
}

inline void SleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace camsim_test
