/*
 * Counts the users of each serial line and has the VISCA engine open the line for the first and
 * close it after the last. Each Acquire that succeeds needs one matching Release. The count and
 * the engine's state are separate: a line that has users but is no longer open in the engine
 * counts as lost, which TakeLost reports and the next Acquire tries to open again. Entries stay in
 * the map without users, which preserves their baud rate.
 */
#include "SerialLineUsers.h"

#include "VISCAEngine.h"

#include <cerrno>
#include <cstring>

// Keeps the text before the last colon: "/dev/ttyUSB0:1" gives "/dev/ttyUSB0". Without a colon,
// rfind returns npos and the whole address is taken as the device.
std::string SerialLineUsers::DeviceOf(const std::string& address)
{
    // The device path may hold colons itself: the camera's address follows the last.
    return address.substr(0, address.rfind(':'));
}

std::string SerialLineUsers::OpenFailureText(const std::string& device, int error, const std::string& reason)
{
    switch (error) {
    case EBUSY:
        return "The serial port " + device +
               " is in use by another program. Close that program, then check the camera again.";
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return "The serial port " + device + " is not there. Plug the adapter in, then check the camera again.";
    case EACCES:
    case EPERM:
        return "No permission to open the serial port " + device +
               " (the user must be allowed to use serial ports, for example as a member of the group dialout).";
    case ENOTTY:
        return device + " is not a serial port.";
    default:
        break;
    }
    std::string text = "Cannot open the serial port " + device;
    if (error)
        text += std::string(": ") + std::strerror(error);
    else if (!reason.empty())
        text += " (" + reason + ")";
    return text + ".";
}

void SerialLineUsers::SetBaud(const std::string& device, int baud)
{
    m_lines[device].baud = baud;
}

int SerialLineUsers::Baud(const std::string& device) const
{
    auto it = m_lines.find(device);
    return it != m_lines.end() ? it->second.baud : DEFAULT_BAUD;
}

SerialLineUsers::OpenResult SerialLineUsers::Acquire(const std::string& device)
{
    OpenResult result;
    // Creates the entry at the default baud rate if the device is new; it remains, with no users,
    // when opening fails.
    Line& line = m_lines[device];
    if (!m_pEngine) {
        result.error = 0;
        result.reason = "no VISCA engine";
        return result;
    }
    if (line.users > 0 && m_pEngine->HasSerialLine(device)) {
        line.users++;
        result.how = How::Shared;
        result.fd = m_pEngine->SerialLineDescriptor(device);
        return result;
    }
    std::string reason;
    // Cleared so that a failure that sets no errno reports 0 rather than a value left by an
    // earlier call.
    errno = 0;
    if (!m_pEngine->OpenSerialLine(device, line.baud, &reason)) {
        result.error = errno;
        result.reason = reason;
        return result;
    }
    // Must be judged before the count goes up: users counted at this point belong to a line whose
    // device had failed.
    result.how = line.users > 0 ? How::Reopened : How::Opened;
    line.users++;
    line.lostReported = false;
    result.fd = m_pEngine->SerialLineDescriptor(device);
    return result;
}

int SerialLineUsers::Release(const std::string& device)
{
    auto it = m_lines.find(device);
    if (it == m_lines.end() || it->second.users == 0)
        return 0;
    Line& line = it->second;
    // With two users, the first call returns 1 and leaves the line open; the second returns 0 and
    // closes it.
    if (--line.users == 0) {
        line.lostReported = false;
        if (m_pEngine)
            m_pEngine->CloseSerialLine(device);
    }
    return line.users;
}

void SerialLineUsers::CloseAll()
{
    for (auto& entry : m_lines) {
        if (entry.second.users > 0 && m_pEngine)
            m_pEngine->CloseSerialLine(entry.first);
        entry.second.users = 0;
        entry.second.lostReported = false;
    }
}

int SerialLineUsers::Users(const std::string& device) const
{
    auto it = m_lines.find(device);
    return it != m_lines.end() ? it->second.users : 0;
}

bool SerialLineUsers::IsOpen(const std::string& device) const
{
    return m_pEngine && m_pEngine->HasSerialLine(device);
}

int SerialLineUsers::Descriptor(const std::string& device) const
{
    return m_pEngine ? m_pEngine->SerialLineDescriptor(device) : -1;
}

std::vector<std::string> SerialLineUsers::TakeLost()
{
    std::vector<std::string> lost;
    for (auto& entry : m_lines) {
        Line& line = entry.second;
        // A closed line without users was let go, not lost.
        if (line.users > 0 && !line.lostReported && !IsOpen(entry.first)) {
            line.lostReported = true;
            lost.push_back(entry.first);
        }
    }
    return lost;
}

bool SerialLineUsers::InUse() const
{
    for (const auto& entry : m_lines) {
        if (entry.second.users > 0)
            return true;
    }
    return false;
}
