// Opening, closing and listing serial devices on this platform.
#pragma once

#include <string>
#include <vector>

// Opens PATH for VISCA at BAUD (9600 or 38400): 8 data bits, 2 stop bits, no
// parity, receiver on, no modem control, reads that return at once, exclusive
// use. Returns the descriptor, or -1 with the reason written to standard
// output and errno telling why.
int OpenSerialDevice(const std::string& path, int baud);
// Waits until all output is sent, then closes FD.
void CloseSerialDevice(int fd);

// A serial device to offer: its path and, for adapters that say what they are
// (USB), a description such as "USB-RS232 Cable"; empty otherwise.
struct SerialDeviceInfo {
    std::string path;
    std::string description;

    bool operator==(const SerialDeviceInfo& other) const
    {
        return path == other.path && description == other.description;
    }
};

struct SerialDeviceList {
    std::vector<SerialDeviceInfo> devices;
    // False when the system's list of serial ports could not be read; the
    // devices named in the environment are still offered.
    bool enumerated = true;
    // What failed, when enumerated is false.
    std::string error;
};

// Every serial device of the machine: first the paths listed in the
// environment variable TAVLIN_SERIAL_DEVICES (colon-separated, such as the
// pseudo-terminal of the camera simulator), then the ports the system reports
// (USB adapters and built-in ports that have hardware behind them), in natural
// order (ttyUSB2 before ttyUSB10). No path is listed twice. There is no limit
// on the number.
SerialDeviceList ListSerialDevices();

// The paths of a TAVLIN_SERIAL_DEVICES value, empty entries left out.
std::vector<std::string> SplitSerialDeviceVariable(const std::string& value);
// The list offered for the paths NAMED (in their order) and the ports FOUND by
// the system (sorted here): a path in both keeps its place among NAMED and
// takes the description from FOUND.
std::vector<SerialDeviceInfo> MergeSerialDevices(const std::vector<std::string>& named,
                                                 std::vector<SerialDeviceInfo> found);
// Whether A comes before B in natural order: runs of digits compare by value.
bool SerialPathLess(const std::string& a, const std::string& b);
