/*
 * Times a program from fork to the mapping of its window, and finds the folder of the running
 * program. MsToMapped subscribes to the root window's events before it forks, then polls the X
 * connection until HasName accepts a mapped window or 20 s pass, and afterwards ends and reaps the
 * child.
 */
#include "MapTimer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

bool HasName(Display* display, Window w, const char* title)
{
    char* name = nullptr;
    const bool found = XFetchName(display, w, &name) && name && strstr(name, title);
    if (name)
        XFree(name);
    return found;
}

} // namespace

std::string ProgramDir()
{
    char path[4096];
    // readlink writes no terminator, so one byte is kept back for it.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return ".";
    path[n] = 0;
    std::string s(path);
    return s.substr(0, s.rfind('/'));
}

double MsToMapped(Display* display, const std::string& program,
                  const std::vector<std::pair<std::string, std::string>>& env, const char* title)
{
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    // Drops events left from an earlier run, whose window could otherwise be taken for this one's.
    XSync(display, True);
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // What the program prints is not the bench's.
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        for (const auto& [name, value] : env)
            setenv(name.c_str(), value.c_str(), 1);
        execl(program.c_str(), program.c_str(), (char*)nullptr);
        // Reached when exec fails: _exit skips the parent's exit handlers and its copied stdio
        // buffers.
        _exit(127);
    }
    double ms = -1;
    while (Clock::now() - start < std::chrono::seconds(20)) {
        while (XPending(display)) {
            XEvent e;
            XNextEvent(display, &e);
            if (e.type == MapNotify && ms < 0 && HasName(display, e.xmap.window, title))
                ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
        if (ms >= 0)
            break;
        usleep(200);
    }
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    return ms;
}
