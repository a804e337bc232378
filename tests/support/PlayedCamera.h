// A camera the tests play on a loopback address: it answers the station's
// RESET, the version inquiry (a model without lens or tally), the block
// inquiries with neutral 16-byte blocks, every other inquiry with a short data
// reply and every command with an acknowledge and a completion, after
// LATENCY_MS; it refuses the commands it is told to, falls silent after a
// number of messages, and records every message it got with its arrival time.
// A test that needs other answers passes its own ANSWER, asked first.
#pragma once

#include "SimHarness.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <utility>
#include <string>
#include <thread>
#include <vector>

class PlayedCamera {
public:
    using Clock = std::chrono::steady_clock;
    struct Arrival {
        camsim_test::Bytes message;
        Clock::time_point at;
    };

    // Answers MESSAGE (a command or inquiry) in REPLIES, or leaves SILENT set
    // to give none, and returns true; false leaves MESSAGE to the answers
    // above. Runs on the camera's own thread, one message at a time.
    using Answer =
        std::function<bool(const camsim_test::Bytes& message, std::vector<camsim_test::Bytes>& replies, bool& silent)>;

    // ADDRESS: the camera's; STATION: where the replies go (port 52381).
    PlayedCamera(const char* address, const char* station, Answer answer = {})
        : m_station(station), m_answer(std::move(answer)), m_socket(address, 52381), m_thread([this] { Run(); })
    {
    }
    ~PlayedCamera()
    {
        m_stop = true;
        m_thread.join();
    }
    bool Bound() const { return m_socket.Bound(); }

    std::atomic<int> latencyMs{0};
    // Messages (RESET included) answered before the camera falls silent; -1: never.
    std::atomic<int> silentAfter{-1};
    // A command whose message starts with these bytes is refused (90 60 02 FF).
    void Refuse(const camsim_test::Bytes& prefix)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_refused.push_back(prefix);
    }

    // The VISCA messages of commands and inquiries (not the RESETs), in order.
    std::vector<Arrival> Arrivals()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_arrivals;
    }
    size_t Count() { return Arrivals().size(); }

private:
    void Run()
    {
        using namespace camsim_test;
        int messages = 0;
        while (!m_stop) {
            auto r = m_socket.Receive(20);
            if (!r || r->raw.size() < 8)
                continue;
            messages++;
            bool silent = silentAfter >= 0 && messages > silentAfter;
            if (r->type == 0x0200) {
                if (!silent)
                    m_socket.SendRaw(m_station.c_str(), Hex("02 01 00 01 00 00 00 00 01"));
                continue;
            }
            const Bytes& m = r->message;
            std::vector<Bytes> replies;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_arrivals.push_back({m, Clock::now()});
                if (!m_answer || !m_answer(m, replies, silent))
                    replies = OwnReplies(m);
            }
            if (silent)
                continue;
            if (latencyMs > 0)
                SleepMs(latencyMs);
            for (const Bytes& reply : replies) {
                Bytes d{0x01,      0x11,      0x00,      static_cast<uint8_t>(reply.size()),
                        r->raw[4], r->raw[5], r->raw[6], r->raw[7]};
                d.insert(d.end(), reply.begin(), reply.end());
                m_socket.SendRaw(m_station.c_str(), d);
            }
        }
    }

    // The answers of the played camera itself; called with the lock held.
    std::vector<camsim_test::Bytes> OwnReplies(const camsim_test::Bytes& m) const
    {
        using camsim_test::Hex;
        for (const camsim_test::Bytes& prefix : m_refused)
            if (m.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), m.begin()))
                return {Hex("90 60 02 FF")};
        if (m == Hex("81 09 00 02 FF"))
            return {Hex("90 50 00 20 06 10 01 23 02 FF")};
        if (m.size() == 6 && m[1] == 0x19 && m[2] == 0x7E && m[3] == 0x7E)
            return {Hex("90 50 00 00 00 00 00 00 00 00 00 00 00 00 00 FF")};
        if (m.size() > 1 && (m[1] == 0x09 || m[1] == 0x19))
            return {Hex("90 50 00 FF")};
        return {Hex("90 41 FF"), Hex("90 51 FF")};
    }

    std::string m_station;
    Answer m_answer;
    camsim_test::UdpPeer m_socket;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<Arrival> m_arrivals;
    std::vector<camsim_test::Bytes> m_refused;
    std::thread m_thread;
};
