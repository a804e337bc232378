// Opening, closing and listing serial devices on this platform.
#pragma once

#include <string>
#include <vector>

constexpr int MAX_SERIAL_DEVICES = 10;

// Opens PATH for VISCA at BAUD (9600 or 38400): 8 data bits, 2 stop bits, no
// parity, receiver on, no modem control, reads that return at once. Returns the
// descriptor, or -1 with the reason written to standard output.
int OpenSerialDevice(const std::string& path, int baud);
// Waits until all output is sent, then closes FD.
void CloseSerialDevice(int fd);

// Serial devices of the machine (at most MAX_SERIAL_DEVICES): hardware ports
// that exist under /sys/class/tty, USB adapters, and the paths listed in the
// environment variable TAVLIN_SERIAL_DEVICES (colon-separated, such as the
// pseudo-terminal of the camera simulator).
std::vector<std::string> ListSerialDevices();
