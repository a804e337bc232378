// What the VISCA engine tests share: requests and their results, waiting for
// the log, cameras played by the test over UDP, pseudo-terminals whose far
// end the test plays, the state changes the engine reports, and running the
// command-line tool.
#pragma once

#include "LogCapture.h"
#include "SimHarness.h"
#include "VISCAEngine.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace visca_test {

using camsim_test::Bytes;
using camsim_test::Hex;
using camsim_test::ToHex;
using Clock = std::chrono::steady_clock;

inline VISCARequest Req(VISCA_COMMAND_TYPE type, std::vector<unsigned char> args = {})
{
    VISCARequest r;
    r.type = type;
    for (size_t i = 0; i < args.size() && i < r.args.size(); ++i)
        r.args[i] = args[i];
    return r;
}

// A result that never came: the callback was not called in time.
inline VISCAResult NoCallback()
{
    VISCAResult r;
    r.code = -99;
    r.outcome = VISCAOutcome::Failed;
    return r;
}

// A submitted request whose result the test waits for. The callback sets a
// promise, so a second call of it would end the test program.
class Pending {
public:
    Pending() : m_promise(std::make_shared<std::promise<VISCAResult>>()), m_future(m_promise->get_future().share()) {}
    VISCAEngine::Callback Callback()
    {
        auto p = m_promise;
        return [p](const VISCAResult& r) { p->set_value(r); };
    }
    bool Done() const { return m_future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
    VISCAResult Get(int waitMs = 20000) const
    {
        if (m_future.wait_for(std::chrono::milliseconds(waitMs)) != std::future_status::ready)
            return NoCallback();
        return m_future.get();
    }

private:
    std::shared_ptr<std::promise<VISCAResult>> m_promise;
    std::shared_future<VISCAResult> m_future;
};

inline Pending Submit(VISCAEngine& engine, const std::string& address, const VISCARequest& request, bool serial = false,
                      uintptr_t owner = 0)
{
    Pending p;
    engine.Submit(address, serial, request, p.Callback(), owner);
    return p;
}

// One exchange, waited for by the test (the engine itself never waits).
inline VISCAResult Exchange(VISCAEngine& engine, const std::string& address, VISCA_COMMAND_TYPE type,
                            std::vector<unsigned char> args = {}, bool serial = false)
{
    return Submit(engine, address, Req(type, std::move(args)), serial).Get();
}

inline std::string HexOf(const std::vector<unsigned char>& b)
{
    return FormatHex(b.data(), static_cast<int>(b.size()));
}

// Engine options for a test: bound to LOCAL, with the given reply timeout.
inline VISCAEngine::Options EngineOptions(const char* local, int replyTimeoutMs = 1500)
{
    VISCAEngine::Options o;
    o.bindAddress = local;
    o.replyTimeoutMs = replyTimeoutMs;
    return o;
}

// Log lines as they come, until PRED holds for all lines taken so far or
// WAIT_MS has passed.
template <typename Pred> std::vector<std::string> TakeLogUntil(LogCapture& log, Pred pred, int waitMs = 3000)
{
    std::vector<std::string> lines;
    const auto end = Clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        for (const LogLine& l : log.Take())
            lines.push_back(l.text);
        if (pred(lines) || Clock::now() >= end)
            return lines;
        camsim_test::SleepMs(5);
    }
}

inline std::vector<std::string> TakeLogLines(LogCapture& log, size_t count, int waitMs = 3000)
{
    return TakeLogUntil(
        log, [count](const std::vector<std::string>& l) { return l.size() >= count; }, waitMs);
}

// The lines that start with PREFIX.
inline std::vector<std::string> WithPrefix(const std::vector<std::string>& lines, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.compare(0, prefix.size(), prefix) == 0)
            out.push_back(l);
    return out;
}

// The log line of bytes as the engine writes it: "%02x " each.
inline std::string Logged(const char* prefix, const char* hex)
{
    const Bytes b = Hex(hex);
    return prefix + FormatBytes(b.data(), static_cast<int>(b.size())).ToStdString();
}

// The datagram the engine sends first to a camera it has not talked to yet.
inline const char* kResetDatagram = "02 00 00 01 00 00 00 00 01";
inline const char* kResetReply = "02 01 00 01 00 00 00 00 01";

// A camera played by the test: a UDP socket on port 52381 of its own
// loopback address. It answers the control command RESET like a camera.
class PeerCamera {
public:
    PeerCamera(const char* address, const char* engineAddress) : m_peer(address, 52381), m_engine(engineAddress) {}
    bool Bound() const { return m_peer.Bound(); }
    camsim_test::UdpPeer& Socket() { return m_peer; }

    // The next request that is not RESET (RESETs are answered), or nothing.
    std::optional<camsim_test::Reply> NextRequest(int waitMs = 3000)
    {
        const auto end = Clock::now() + std::chrono::milliseconds(waitMs);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0)
                return std::nullopt;
            auto r = m_peer.Receive(static_cast<int>(left));
            if (!r)
                return std::nullopt;
            if (r->raw == Hex(kResetDatagram)) {
                m_resets++;
                m_peer.SendRaw(m_engine.c_str(), Hex(kResetReply));
                continue;
            }
            return r;
        }
    }
    // Answers the next request with the datagrams REPLIES, in a thread.
    std::future<std::optional<camsim_test::Reply>> AnswerNext(std::vector<Bytes> replies)
    {
        return std::async(std::launch::async, [this, replies]() {
            auto request = NextRequest();
            if (request)
                for (const Bytes& r : replies)
                    m_peer.SendRaw(m_engine.c_str(), r);
            return request;
        });
    }
    void Send(const Bytes& datagram) { m_peer.SendRaw(m_engine.c_str(), datagram); }
    int Resets() const { return m_resets; }

private:
    camsim_test::UdpPeer m_peer;
    std::string m_engine;
    int m_resets = 0;
};

// A pseudo-terminal whose far end the test plays; the engine opens Path().
class PtyLine {
public:
    PtyLine()
    {
        char name[128];
        if (openpty(&m_master, &m_slave, name, nullptr, nullptr) == 0)
            m_path = name;
    }
    ~PtyLine()
    {
        if (m_master >= 0)
            ::close(m_master);
        if (m_slave >= 0)
            ::close(m_slave);
    }
    PtyLine(const PtyLine&) = delete;
    PtyLine& operator=(const PtyLine&) = delete;

    const std::string& Path() const { return m_path; }
    int Master() const { return m_master; }
    bool Write(const Bytes& b) { return ::write(m_master, b.data(), b.size()) == static_cast<ssize_t>(b.size()); }
    // Everything written to the line until it has been quiet for QUIET_MS.
    Bytes Drain(int firstWaitMs = 300, int quietMs = 30)
    {
        Bytes got;
        int wait = firstWaitMs;
        pollfd p{m_master, POLLIN, 0};
        while (::poll(&p, 1, wait) > 0) {
            unsigned char buf[4096];
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n <= 0)
                break;
            got.insert(got.end(), buf, buf + n);
            wait = quietMs;
        }
        return got;
    }
    // One message written to the line (up to FF), or nothing in WAIT_MS.
    Bytes ReadMessage(int waitMs = 3000)
    {
        Bytes got;
        const auto end = Clock::now() + std::chrono::milliseconds(waitMs);
        pollfd p{m_master, POLLIN, 0};
        while (got.empty() || got.back() != 0xFF) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0)
                break;
            unsigned char c;
            if (::read(m_master, &c, 1) != 1)
                break;
            got.push_back(c);
        }
        return got;
    }
    // Answers the next message with REPLIES, in a thread; returns the message.
    std::future<Bytes> AnswerNext(std::vector<Bytes> replies)
    {
        return std::async(std::launch::async, [this, replies]() {
            Bytes request = ReadMessage();
            if (!request.empty())
                for (const Bytes& r : replies)
                    Write(r);
            return request;
        });
    }

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_path;
};

// Records the state changes the engine reports.
class StateLog {
public:
    void Attach(VISCAEngine& engine)
    {
        engine.SetStateListener([this](const std::string& address, bool, VISCALinkState state) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_changes.push_back({address, state});
            m_changed.notify_all();
        });
    }
    bool WaitFor(const std::string& address, VISCALinkState state, int waitMs)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(waitMs), [&] {
            return std::find(m_changes.begin(), m_changes.end(), std::make_pair(address, state)) != m_changes.end();
        });
    }
    std::vector<std::pair<std::string, VISCALinkState>> Changes()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_changes;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::pair<std::string, VISCALinkState>> m_changes;
};

// What a program printed (standard error included) and its exit status.
struct ToolOutput {
    std::string text;
    int status = -1;
};

// Runs PROGRAM with ARGS and INPUT on its standard input, through the shell.
inline ToolOutput RunTool(const std::string& program, const std::string& args, const std::string& input = std::string())
{
    const std::string command = "printf '%s' '" + input + "' | " + program + " " + args + " 2>&1";
    ToolOutput out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, pipe))
        out.text += buf;
    const int status = ::pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// The path of the serial line in a simulator's ready line.
inline std::string SerialPathOf(const std::string& readyLine)
{
    const auto at = readyLine.find("serial=");
    if (at == std::string::npos)
        return std::string();
    const auto end = readyLine.find(' ', at);
    return readyLine.substr(at + 7, end == std::string::npos ? std::string::npos : end - at - 7);
}

} // namespace visca_test
