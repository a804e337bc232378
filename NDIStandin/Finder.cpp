// Finders: listen for the sources' announcements and keep the current list.
#include "Standin.h"
#include "Wire.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace standin {
namespace {

using Clock = std::chrono::steady_clock;

// The url identifies a source and the name may change under it. lastHeard uses the steady clock,
// so a change of the system time expires nothing.
struct Entry {
    std::string name;
    std::string url;
    Clock::time_point lastHeard;
};

// The thread running Listen is what edits m_entries, and callers read the list under m_mutex. The
// two version counters tell a caller whether the list has changed since it last looked.
class Finder {
public:
    explicit Finder(bool showLocal) : m_showLocal(showLocal) {}
    ~Finder() { Stop(); }

    // On failure no thread runs and m_socket is back at -1, so the destructor does not close that
    // descriptor a second time.
    bool Start()
    {
        m_socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (m_socket < 0)
            return false;
        int on = 1;
        // Lets several finders on this host bind the same UDP port; it has to be set before bind
        // to count.
        setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_port = htons(ndiwire::kDiscoveryPort);
        any.sin_addr.s_addr = htonl(INADDR_ANY);
        if (bind(m_socket, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0 || pipe2(m_wake, O_CLOEXEC) != 0) {
            close(m_socket);
            m_socket = -1;
            return false;
        }
        m_thread = std::thread([this] { Listen(); });
        return true;
    }

    // Returns at once if a change is still unreported: with m_version 3 and m_reportedVersion 2 it
    // gives true, and the next call waits for version 4.
    bool WaitForSources(uint32_t timeoutMs)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const bool changed = m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                                [&] { return m_version != m_reportedVersion; });
        m_reportedVersion = m_version;
        return changed;
    }

    // Copies the list so that Listen can go on changing m_entries while the caller reads the
    // result. Fetching the list also counts as reporting it, so a later wait looks for newer
    // changes. An empty list gives null and a count of 0.
    const NDIlib_source_t* CurrentSources(uint32_t* count)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reportedVersion = m_version;
        m_snapshot = m_entries;
        m_descriptors.clear();
        // The string pointers are taken once m_snapshot is complete, as its strings must not move
        // afterwards.
        for (const Entry& e : m_snapshot)
            m_descriptors.push_back(NDIlib_source_t{e.name.c_str(), e.url.c_str()});
        if (count)
            *count = (uint32_t)m_descriptors.size();
        return m_descriptors.empty() ? nullptr : m_descriptors.data();
    }

private:
    // The byte in the pipe ends the poll in Listen. The descriptors are closed after the join, so
    // the thread cannot poll a number that has been closed or reused.
    void Stop()
    {
        if (m_thread.joinable()) {
            char c = 0;
            (void)!write(m_wake[1], &c, 1);
            m_thread.join();
        }
        if (m_socket >= 0)
            close(m_socket);
        for (int fd : m_wake) {
            if (fd >= 0)
                close(fd);
        }
    }

    void Listen()
    {
        // The extra byte exposes oversized datagrams: one of 2000 bytes arrives as 1025, not as a
        // seemingly valid 1024.
        char buffer[ndiwire::kMaxDatagram + 1];
        for (;;) {
            pollfd fds[2] = {{m_socket, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
            // The 200 ms limit makes Expire run even when the network is silent.
            const int ready = poll(fds, 2, 200);
            if (ready < 0 && errno != EINTR)
                return;
            if (fds[1].revents)
                return;
            if (ready > 0 && (fds[0].revents & POLLIN)) {
                sockaddr_in from{};
                socklen_t fromLength = sizeof from;
                // Readiness can prove false, for instance after a bad checksum, and a blocking
                // read would then keep Stop waiting.
                const ssize_t n = recvfrom(m_socket, buffer, sizeof buffer, MSG_DONTWAIT,
                                           reinterpret_cast<sockaddr*>(&from), &fromLength);
                if (n > 0)
                    Take(buffer, (size_t)n, from);
            }
            Expire();
        }
    }

    void Take(const char* data, size_t length, const sockaddr_in& from)
    {
        ndiwire::Announcement a;
        if (!ndiwire::ParseAnnouncement(data, length, a))
            return;
        sockaddr_in url;
        ndiwire::ParseUrl(a.url, url);
        // A source speaks only for itself.
        if (url.sin_addr.s_addr != from.sin_addr.s_addr)
            return;
        // A farewell may pass this filter, since a hidden source has no entry to remove.
        if (!m_showLocal && !a.bye && ndiwire::IsLocalAddress(url.sin_addr))
            return;

        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_entries.begin();
        while (it != m_entries.end() && it->url != a.url)
            ++it;
        if (a.bye) {
            if (it != m_entries.end()) {
                m_entries.erase(it);
                Changed();
            }
            return;
        }
        if (it == m_entries.end()) {
            m_entries.push_back(Entry{a.name, a.url, Clock::now()});
            Changed();
        } else {
            // A repeated announcement just refreshes the time, so waiting callers are not woken by
            // it.
            it->lastHeard = Clock::now();
            if (it->name != a.name) {
                it->name = a.name;
                Changed();
            }
        }
    }

    void Expire()
    {
        // With announcements every 300 ms and a limit of 2500 ms, about eight in a row must be
        // missed before a source is dropped.
        const auto limit = Clock::now() - std::chrono::milliseconds(ndiwire::kSourceExpiryMs);
        std::lock_guard<std::mutex> lock(m_mutex);
        const size_t before = m_entries.size();
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (it->lastHeard < limit)
                it = m_entries.erase(it);
            else
                ++it;
        }
        if (m_entries.size() != before)
            Changed();
    }

    // With m_mutex held.
    void Changed()
    {
        m_version++;
        m_changed.notify_all();
    }

    const bool m_showLocal;
    int m_socket = -1;
    int m_wake[2] = {-1, -1};
    std::thread m_thread;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Entry> m_entries; // in the order they were first heard
    uint64_t m_version = 0;
    uint64_t m_reportedVersion = 0;

    // What the last CurrentSources call returned; owned here until the next call.
    std::vector<Entry> m_snapshot;
    std::vector<NDIlib_source_t> m_descriptors;
};

} // namespace

NDIlib_find_instance_t FindCreate(const NDIlib_find_create_t* settings)
{
    // Without settings, sources on this host are listed too.
    auto* finder = new Finder(settings ? settings->show_local_sources : true);
    if (!finder->Start()) {
        delete finder;
        return nullptr;
    }
    return finder;
}

void FindDestroy(NDIlib_find_instance_t finder)
{
    delete static_cast<Finder*>(finder);
}

// A null finder gives false immediately, without waiting out the timeout.
bool FindWaitForSources(NDIlib_find_instance_t finder, uint32_t timeoutMs)
{
    return finder && static_cast<Finder*>(finder)->WaitForSources(timeoutMs);
}

const NDIlib_source_t* FindGetCurrentSources(NDIlib_find_instance_t finder, uint32_t* count)
{
    if (!finder) {
        if (count)
            *count = 0;
        return nullptr;
    }
    return static_cast<Finder*>(finder)->CurrentSources(count);
}

} // namespace standin
