// The serial lines the station holds open for its checked cameras, and how many
// cameras use each. The first camera of a line opens it through the VISCA
// engine, every further camera shares it, and the last one to let it go closes
// it. A line whose device failed while in use (the engine closed it: unplugged,
// hung up) keeps its users; the next camera that needs it opens it again, and
// the cameras still checked on it talk again.
#pragma once

#include <map>
#include <string>
#include <vector>

class VISCAEngine;

class SerialLineUsers {
public:
    static constexpr int DEFAULT_BAUD = 9600;

    enum class How {
        Opened,   // the line was closed and is open now
        Shared,   // the line was open already
        Reopened, // the line had users but its device had failed; it is open again
        Failed,   // the line cannot be opened; no user was counted
    };
    struct OpenResult {
        How how = How::Failed;
        // The line's descriptor, or -1.
        int fd = -1;
        // Why opening failed: errno (0 when unknown) and the engine's words.
        int error = 0;
        std::string reason;

        bool Ok() const { return how != How::Failed; }
    };

    // ENGINE owns the lines; without one every open fails.
    explicit SerialLineUsers(VISCAEngine* engine = nullptr) : m_pEngine(engine) {}
    void SetEngine(VISCAEngine* engine) { m_pEngine = engine; }

    // The device of a serial camera's address "DEVICE:CODE": the text before the first ":".
    static std::string DeviceOf(const std::string& address);
    // What the operator is told when DEVICE cannot be opened (ERROR is errno).
    static std::string OpenFailureText(const std::string& device, int error, const std::string& reason);

    // DEVICE is opened at BAUD from now on (DEFAULT_BAUD until set). A line
    // that is open keeps its speed until it is closed.
    void SetBaud(const std::string& device, int baud);
    int Baud(const std::string& device) const;

    // One more user of DEVICE: opens the line unless it is open already.
    OpenResult Acquire(const std::string& device);
    // One user less (never below 0); the last one closes the line. Returns the users left.
    int Release(const std::string& device);
    // Closes every line, whatever its users.
    void CloseAll();

    int Users(const std::string& device) const;
    // Whether the engine has DEVICE's line open.
    bool IsOpen(const std::string& device) const;
    // The line's descriptor while it is open, or -1.
    int Descriptor(const std::string& device) const;
    // Lines in use whose device failed since they were opened: each is
    // reported once, until it is opened again.
    std::vector<std::string> TakeLost();
    // Whether any line has users.
    bool InUse() const;

private:
    struct Line {
        int users = 0;
        int baud = DEFAULT_BAUD;
        bool lostReported = false;
    };

    VISCAEngine* m_pEngine;
    std::map<std::string, Line> m_lines;
};
