// The station's own file, kept between runs in the user's configuration
// folder: the cameras it knows and which of them were checked in which tile,
// the window's place and size, the panes shown and the picture quality. It is
// JSON, written whole to a new file that then replaces the old one, so that a
// crash never leaves half a file; a file that cannot be read is set aside and
// the station starts from nothing.
#pragma once

#include <chrono>
#include <string>
#include <vector>

struct StationCamera {
    // As the camera list shows it: "host:port" for a camera found on the
    // network, "device:N" for camera N of a serial line.
    std::string address;
    std::string name;
    std::string url;
    bool serial = false;
    // A serial line's speed.
    int baud = 9600;
    // How VISCA reaches an IP camera ("" for the default) and on which port
    // (0: the transport's own).
    std::string transport;
    int port = 0;
    bool checked = false;
    // The tile it was shown in, 0 to 3; -1: none.
    int tile = -1;
};

struct StationWindow {
    bool known = false; // false: the window takes its first-run place and size
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool maximised = false;
};

struct StationState {
    std::vector<StationCamera> cameras;
    StationWindow window;
    bool addressPane = true;
    bool logPane = true;
    bool highQuality = false;
};

constexpr int STATION_FILE_VERSION = 1;

// The folder of the station's files: $XDG_CONFIG_HOME/tavlin, or
// $HOME/.config/tavlin without it; "" when neither is set.
std::string StationDirectory();
// The station file in DIRECTORY.
std::string StationFilePath(const std::string& directory);

std::string StationToJson(const StationState& state);
// Reads TEXT into STATE; false with WHY (STATE then fresh) when it is not a
// station file of this version or an older one.
bool StationFromJson(const std::string& text, StationState& state, std::string& why);

enum class StationRead { NoFile, Read, SetAside };
// Reads the file at PATH. A file that cannot be read as a station file is
// renamed PATH.bad-YYYYMMDD-HHMMSS (nothing is deleted) and STATE starts
// fresh; MESSAGE tells why and where the file went.
StationRead ReadStationFile(const std::string& path, StationState& state, std::string& message);
// Writes STATE to PATH: a new file beside it, flushed, then renamed over the
// old one. The folder is made when missing. False with ERROR when it failed;
// the old file is then unchanged.
bool WriteStationFile(const std::string& path, const StationState& state, std::string& error);

// When a changed station is written: a while after the last change, so that
// a burst of changes (a window dragged across the screen) is one write.
class SaveDebounce {
public:
    using Clock = std::chrono::steady_clock;
    explicit SaveDebounce(std::chrono::milliseconds delay = std::chrono::milliseconds(500)) : m_delay(delay) {}
    void Changed(Clock::time_point now)
    {
        m_pending = true;
        m_due = now + m_delay;
    }
    bool Pending() const { return m_pending; }
    // True once, when the write is due; the caller then writes.
    bool Due(Clock::time_point now)
    {
        if (!m_pending || now < m_due)
            return false;
        m_pending = false;
        return true;
    }

private:
    std::chrono::milliseconds m_delay;
    bool m_pending = false;
    Clock::time_point m_due;
};
