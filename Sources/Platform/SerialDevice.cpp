#include "SerialDevice.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

speed_t SpeedOf(int baud)
{
    switch (baud) {
    case 38400:
        return B38400;
    case 19200:
        return B19200;
    case 4800:
        return B4800;
    default:
        return B9600;
    }
}

int Fail(const char* what, const std::string& path, int fd)
{
    int e = errno;
    std::printf("%s %s - %s(%d).\n", what, path.c_str(), std::strerror(e), e);
    std::fflush(stdout);
    if (fd >= 0)
        ::close(fd);
    return -1;
}

} // namespace

int OpenSerialDevice(const std::string& path, int baud)
{
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Fail("Error opening serial port", path, -1);
    if (::ioctl(fd, TIOCEXCL) == -1)
        return Fail("Error setting TIOCEXCL on", path, fd);
    if (::fcntl(fd, F_SETFL, 0) == -1)
        return Fail("Error clearing O_NONBLOCK", path, fd);

    termios t{};
    t.c_iflag = 0;
    t.c_oflag = 0;
    t.c_lflag = 0;
    t.c_cflag = CS8 | CSTOPB | PARODD | CLOCAL | CREAD; // PARODD has no effect without PARENB
    // Reads return at once with what is there; the transport waits with poll,
    // so a silent camera never blocks the window.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetspeed(&t, SpeedOf(baud));
    std::printf("Input baud rate changed to %d\n", baud);
    std::printf("Output baud rate changed to %d\n", baud);
    if (::tcsetattr(fd, TCSANOW, &t) == -1)
        return Fail("Error setting tty attributes", path, fd);
    ::tcflush(fd, TCIOFLUSH);
    std::fflush(stdout);
    return fd;
}

void CloseSerialDevice(int fd)
{
    if (fd <= 0)
        return;
    if (::tcdrain(fd) == -1) {
        std::printf("Error waiting for drain - %s(%d).\n", std::strerror(errno), errno);
        std::fflush(stdout);
    }
    ::close(fd);
}

std::vector<std::string> ListSerialDevices()
{
    std::vector<std::string> found;
    if (const char* extra = std::getenv("TAVLIN_SERIAL_DEVICES")) {
        std::string list = extra;
        size_t start = 0;
        while (start <= list.size()) {
            size_t end = list.find(':', start);
            std::string p = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!p.empty())
                found.push_back(p);
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }
    // Ports backed by a device (a bare ttyS without hardware has no driver link
    // that the serial core can open, so only those with a device link count).
    std::vector<std::string> hw;
    if (DIR* d = ::opendir("/sys/class/tty")) {
        while (dirent* e = ::readdir(d)) {
            std::string name = e->d_name;
            if (name.rfind("ttyUSB", 0) != 0 && name.rfind("ttyACM", 0) != 0 && name.rfind("ttyS", 0) != 0)
                continue;
            std::string link = "/sys/class/tty/" + name + "/device/driver";
            struct stat st {};
            if (::stat(link.c_str(), &st) != 0)
                continue;
            if (name.rfind("ttyS", 0) == 0) {
                // Legacy UART slots answer with an unknown port type.
                std::string dev = "/dev/" + name;
                int fd = ::open(dev.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
                if (fd < 0)
                    continue;
                bool ok = true;
                termios t{};
                if (::tcgetattr(fd, &t) != 0)
                    ok = false;
                ::close(fd);
                if (!ok)
                    continue;
            }
            hw.push_back("/dev/" + name);
        }
        ::closedir(d);
    }
    std::sort(hw.begin(), hw.end());
    found.insert(found.end(), hw.begin(), hw.end());
    if (found.size() > MAX_SERIAL_DEVICES)
        found.resize(MAX_SERIAL_DEVICES);
    return found;
}
