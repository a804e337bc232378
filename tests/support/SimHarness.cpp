/*
 * Runs the simulator as a child process, with one pipe for its output and one for its stdin. The
 * constructor forks, then gathers output lines until enough have come, the pipe ends or time runs
 * out. Stop reaps the child and closes the pipes, and Kill ends in Stop too. IsolateNetwork stands
 * apart and changes the calling process itself.
 */
#include "SimHarness.h"

#include <net/if.h>
#include <sched.h>
#include <string.h>
#include <sys/ioctl.h>

#ifndef CAMSIM_BINARY
#error "CAMSIM_BINARY must name the tavlin-camsim program"
#endif

namespace camsim_test {

SimProcess::SimProcess(std::vector<std::string> args, int readyLines, const Options& options)
{
    std::vector<std::string> all = options.prefix;
    all.push_back(CAMSIM_BINARY);
    all.insert(all.end(), args.begin(), args.end());
    all.push_back("--exit-with-stdin");
    if (!options.ndi)
        all.push_back("--no-ndi");

    int out[2], in[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return;
    if (pipe2(in, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return;
    }
    m_pid = fork();
    if (m_pid == 0) {
        // The copies made by dup2 lack O_CLOEXEC, so descriptors 0 and 1 survive the exec while
        // the original pipe ends close.
        dup2(out[1], 1);
        dup2(in[0], 0);
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // If the parent kept this write end, the read below would never see end of file after an early
    // death of the child.
    close(out[1]);
    close(in[0]);
    m_out = out[0];
    m_in = in[1];
    if (m_pid < 0)
        return;

    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.readyTimeoutMs);
    while (static_cast<int>(m_lines.size()) < readyLines && std::chrono::steady_clock::now() < deadline) {
        pollfd p{m_out, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char c;
        if (read(m_out, &c, 1) != 1)
            break;
        if (c == '\n') {
            m_lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    m_ready = readyLines > 0 && static_cast<int>(m_lines.size()) == readyLines;
}

SimProcess::~SimProcess()
{
    Stop();
}

void SimProcess::Stop()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }
    if (m_out >= 0)
        close(m_out);
    if (m_in >= 0)
        close(m_in);
    m_out = m_in = -1;
}

void SimProcess::Kill()
{
    // The killed child stays a zombie until Stop reaps it, so the SIGTERM sent there still meets
    // the same pid and changes nothing.
    if (m_pid > 0)
        kill(m_pid, SIGKILL);
    Stop();
}

int SimProcess::CountIpCameras(const std::vector<std::string>& args)
{
    int count = 0;
    for (const std::string& a : args)
        count += a == "--ip";
    return count;
}

bool IsolateNetwork()
{
    if (unshare(CLONE_NEWNET) != 0)
        return false;
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    ifreq request{};
    strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    // Loopback starts down in a new namespace; the flags read above are kept and IFF_UP is added.
    request.ifr_flags |= IFF_UP;
    up = up && ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    close(fd);
    return up;
}

} // namespace camsim_test
