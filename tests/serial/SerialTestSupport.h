// What the serial tests share: the simulator's pseudo-terminal, the process's
// open descriptors on a device, a device path that can be unplugged and
// plugged in again, a port held by another program, and waiting for engine
// results.
#pragma once

#include "SimHarness.h"
#include "VISCAEngine.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <linux/capability.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace serial_test {

// The pseudo-terminal of a simulator started with --serial N: the path in its
// first "camera serial=PATH address=8n" line.
inline std::string PtyOf(const camsim_test::SimProcess& sim)
{
    for (const std::string& line : sim.Lines()) {
        const std::string key = "serial=";
        const size_t at = line.find(key);
        if (at == std::string::npos)
            continue;
        const size_t start = at + key.size();
        return line.substr(start, line.find(' ', start) - start);
    }
    return std::string();
}

inline std::string RealPath(const std::string& path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// How many descriptors of this process are open on DEVICE (its real path).
inline int OpenDescriptorsOn(const std::string& device)
{
    const std::string target = RealPath(device);
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (dirent* e = ::readdir(dir)) {
            if (e->d_name[0] == '.')
                continue;
            char link[PATH_MAX];
            const std::string entry = std::string("/proc/self/fd/") + e->d_name;
            const ssize_t n = ::readlink(entry.c_str(), link, sizeof link - 1);
            if (n <= 0)
                continue;
            link[n] = 0;
            if (target == link)
                count++;
        }
        ::closedir(dir);
    }
    return count;
}

// A stable device name (as udev's /dev/serial/by-id links are) for whatever
// pseudo-terminal is plugged in at the moment: a symbolic link in a directory
// of its own, whose path contains "/dev/" like a real serial device's.
class PluggableDevice {
public:
    PluggableDevice()
    {
        char dir[] = "/tmp/tavlin-serial-XXXXXX";
        if (::mkdtemp(dir)) {
            m_dir = dir;
            ::mkdir((m_dir + "/dev").c_str(), 0700);
            m_path = m_dir + "/dev/ttyCAM";
        }
    }
    ~PluggableDevice()
    {
        Unplug();
        ::rmdir((m_dir + "/dev").c_str());
        ::rmdir(m_dir.c_str());
    }
    const std::string& Path() const { return m_path; }
    bool PlugIn(const std::string& pty)
    {
        Unplug();
        return ::symlink(pty.c_str(), m_path.c_str()) == 0;
    }
    void Unplug() { ::unlink(m_path.c_str()); }

private:
    std::string m_dir;
    std::string m_path;
};

// A pseudo-terminal whose far end the test holds; the near end (PATH) is the
// serial device. Closing the far end hangs the device up.
class Pty {
public:
    Pty()
    {
        char name[128];
        int slave = -1;
        if (::openpty(&m_master, &slave, name, nullptr, nullptr) == 0) {
            ::close(slave);
            m_path = name;
        }
    }
    ~Pty() { HangUp(); }
    const std::string& Path() const { return m_path; }
    int Master() const { return m_master; }
    void HangUp()
    {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }

private:
    int m_master = -1;
    std::string m_path;
};

// Another program holding DEVICE for its exclusive use (TIOCEXCL), as a
// terminal program does. The system administrator's capability overrides the
// exclusion, so while this lives the calling thread gives up that capability
// (the engine opens lines on the thread that asks).
class HeldByAnotherProgram {
public:
    explicit HeldByAnotherProgram(const std::string& device)
    {
        m_fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (m_fd >= 0)
            ::ioctl(m_fd, TIOCEXCL);
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (::syscall(SYS_capget, &m_header, m_saved) == 0) {
            __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
            lowered[CAP_SYS_ADMIN / 32].effective &= ~(1u << (CAP_SYS_ADMIN % 32));
            m_lowered = ::syscall(SYS_capset, &m_header, lowered) == 0;
        }
    }
    ~HeldByAnotherProgram()
    {
        if (m_lowered)
            ::syscall(SYS_capset, &m_header, m_saved);
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool Holding() const { return m_fd >= 0; }

private:
    int m_fd = -1;
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_lowered = false;
};

// Submits REQUEST to the camera of ADDRESS and hands back the engine's result
// through a future (the callback runs on the engine's thread).
inline std::shared_future<VISCAResult> Ask(VISCAEngine& engine, const std::string& address, VISCA_COMMAND_TYPE type)
{
    auto promise = std::make_shared<std::promise<VISCAResult>>();
    std::shared_future<VISCAResult> future = promise->get_future().share();
    VISCARequest request;
    request.type = type;
    engine.Submit(address, true, request, [promise](const VISCAResult& r) { promise->set_value(r); });
    return future;
}

// Waits (at most TIMEOUT_MS) until DONE is true, looking every 10 ms.
template <class Done> bool WaitUntil(Done done, int timeoutMs = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace serial_test
