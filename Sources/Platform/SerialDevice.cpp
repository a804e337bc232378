/*
 * Opens and closes raw serial ports and builds the ordered list of ports to offer. Listing joins
 * two sources: paths named in an environment variable, split at colons, and ports enumerated by
 * libserialport, each with a description. The merge puts the named ones first and sorts the rest
 * so that numbers in paths compare by value. Opening returns a configured descriptor that the
 * caller owns and hands back for closing, or -1 with errno telling the reason. No state is kept
 * between calls.
 */
#include "SerialDevice.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <libserialport.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Rates without a case of their own, 9600 among them, give B9600.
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
    // Saved first, because printf, fflush and close may all overwrite errno.
    int e = errno;
    std::printf("%s %s - %s(%d).\n", what, path.c_str(), std::strerror(e), e);
    std::fflush(stdout);
    if (fd >= 0)
        ::close(fd);
    errno = e; // the caller tells the operator why
    return -1;
}

// libserialport returns null for a detail it doesn't know, and building a std::string from null is
// undefined.
std::string Text(const char* s)
{
    return s ? std::string(s) : std::string();
}

// What the system says about PORT, when it says more than the device's name.
std::string Describe(sp_port* port)
{
    const std::string path = Text(sp_get_port_name(port));
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is kept.
    const std::string base = path.substr(path.rfind('/') + 1);
    std::string text;
    if (sp_get_port_transport(port) == SP_TRANSPORT_USB) {
        text = Text(sp_get_port_usb_product(port));
        if (text.empty())
            text = Text(sp_get_port_usb_manufacturer(port));
        // Two adapters of one kind are told apart by their serial numbers.
        const std::string serial = Text(sp_get_port_usb_serial(port));
        if (!text.empty() && !serial.empty())
            text += " [" + serial + "]";
    }
    // Reached by ports that aren't USB and by USB adapters that report neither product nor
    // manufacturer.
    if (text.empty())
        text = Text(sp_get_port_description(port));
    return text == base || text == path ? std::string() : text;
}

} // namespace

int OpenSerialDevice(const std::string& path, int baud)
{
    // O_NONBLOCK keeps open from waiting for a carrier signal, which matters until CLOCAL is set
    // below. O_NOCTTY stops the port from becoming the controlling terminal.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Fail("Error opening serial port", path, -1);
    // Further opens of the port by unprivileged processes now fail with EBUSY.
    if (::ioctl(fd, TIOCEXCL) == -1)
        return Fail("Error setting TIOCEXCL on", path, fd);
    if (::fcntl(fd, F_SETFL, 0) == -1)
        return Fail("Error clearing O_NONBLOCK", path, fd);

    // Built from zero instead of from the port's current settings, so nothing an earlier program
    // left there survives: no echo, line editing, character translation or flow control.
    termios t{};
    t.c_iflag = 0;
    t.c_oflag = 0;
    t.c_lflag = 0;
    t.c_cflag = CS8 | CSTOPB | PARODD | CLOCAL | CREAD; // PARODD has no effect without PARENB
    // Reads return at once with what is there; the transport waits with poll,
    // so a silent camera never blocks the window.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    // Must follow the c_cflag assignment: on Linux the speed is stored in bits of c_cflag, which
    // that assignment would wipe.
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
    // Lets the bytes already written leave the port before it closes. A failure is only logged,
    // and the descriptor is closed regardless.
    if (::tcdrain(fd) == -1) {
        std::printf("Error waiting for drain - %s(%d).\n", std::strerror(errno), errno);
        std::fflush(stdout);
    }
    ::close(fd);
}

std::vector<std::string> SplitSerialDeviceVariable(const std::string& value)
{
    std::vector<std::string> paths;
    size_t start = 0;
    // With a trailing colon start equals size(), where substr still validly gives an empty string.
    // Empty pieces are dropped: "a::b:" gives "a" and "b".
    while (start <= value.size()) {
        const size_t end = value.find(':', start);
        std::string p = value.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!p.empty())
            paths.push_back(p);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return paths;
}

// Orders digit runs by value and other characters by byte, so "ttyUSB2" comes before "ttyUSB10":
// the prefixes match, then a run of one digit is less than a run of two. Comparing digits as text
// avoids overflow on long runs.
bool SerialPathLess(const std::string& a, const std::string& b)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const bool da = std::isdigit(static_cast<unsigned char>(a[i])) != 0;
        const bool db = std::isdigit(static_cast<unsigned char>(b[j])) != 0;
        if (da && db) {
            size_t ei = i, ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei])))
                ei++;
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej])))
                ej++;
            // Compare the values without leading zeros: first by length, then digit by digit.
            size_t zi = i, zj = j;
            // Stops at the run's last digit, so "000" still compares as "0".
            while (zi + 1 < ei && a[zi] == '0')
                zi++;
            while (zj + 1 < ej && b[zj] == '0')
                zj++;
            if (ei - zi != ej - zj)
                return ei - zi < ej - zj;
            const int c = a.compare(zi, ei - zi, b, zj, ej - zj);
            if (c != 0)
                return c < 0;
            // Equal values with different zero padding still need a fixed order: "tty1" goes
            // before "tty01".
            if (ei - i != ej - j)
                return ei - i < ej - j;
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        i++;
        j++;
    }
    // One path is a prefix of the other, or they are equal; the one with less left goes first, and
    // equal paths give false, as std::sort requires.
    return a.size() - i < b.size() - j;
}

// Named paths keep their given order and lead the list. With "/dev/ttyS9" and "/dev/ttyUSB1" named
// and USB0 and USB1 found, the result is ttyS9, USB1, USB0.
std::vector<SerialDeviceInfo> MergeSerialDevices(const std::vector<std::string>& named,
                                                 std::vector<SerialDeviceInfo> found)
{
    std::sort(found.begin(), found.end(),
              [](const SerialDeviceInfo& a, const SerialDeviceInfo& b) { return SerialPathLess(a.path, b.path); });
    std::vector<SerialDeviceInfo> list;
    auto listed = [&list](const std::string& path) {
        return std::any_of(list.begin(), list.end(), [&](const SerialDeviceInfo& d) { return d.path == path; });
    };
    for (const std::string& path : named) {
        if (listed(path))
            continue;
        auto it = std::find_if(found.begin(), found.end(), [&](const SerialDeviceInfo& d) { return d.path == path; });
        // A named path that wasn't enumerated is still listed, with an empty description.
        list.push_back(it != found.end() ? *it : SerialDeviceInfo{path, std::string()});
    }
    for (const SerialDeviceInfo& d : found) {
        if (!listed(d.path))
            list.push_back(d);
    }
    return list;
}

SerialDeviceList ListSerialDevices()
{
    SerialDeviceList result;
    std::vector<std::string> named;
    if (const char* extra = std::getenv("TAVLIN_SERIAL_DEVICES"))
        named = SplitSerialDeviceVariable(extra);

    std::vector<SerialDeviceInfo> found;
    sp_port** ports = nullptr;
    const sp_return listed = sp_list_ports(&ports);
    if (listed == SP_OK) {
        // The array ends with a null pointer. Names and descriptions are copied into strings here,
        // since the ports are freed right after the loop.
        for (sp_port** p = ports; *p; p++) {
            const std::string path = Text(sp_get_port_name(*p));
            if (!path.empty())
                found.push_back({path, Describe(*p)});
        }
        sp_free_port_list(ports);
    } else {
        char* message = sp_last_error_message();
        // A failed enumeration doesn't end the listing: the named devices are still returned,
        // along with the error text.
        result.enumerated = false;
        result.error = "sp_list_ports returned " + std::to_string(static_cast<int>(listed));
        if (message && *message)
            result.error += std::string(": ") + message;
        sp_free_error_message(message);
        std::printf("%s\n", result.error.c_str());
        std::fflush(stdout);
    }
    result.devices = MergeSerialDevices(named, std::move(found));
    return result;
}
