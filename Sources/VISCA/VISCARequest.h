// What the VISCA engine's callers hand it and get back: a request to a camera
// (a catalogue command with its byte arguments), how its exchange ended, and
// whether the camera is reachable. Shared by the engine and its parts.
#pragma once

#include "MyVISCA.h"
#include "VISCACommands.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

struct VISCARequest {
    VISCA_COMMAND_TYPE type = COM_POWER_ON;
    std::array<unsigned char, 18> args{};
};

// How an exchange ended, beyond its result code.
enum class VISCAOutcome {
    Replied,     // a reply came (acknowledge, completion or inquiry data)
    NotAReply,   // IP: a datagram that is not a VISCA reply; serial: only short messages
    ErrorReply,  // the camera answered with an error (VISCA or control)
    Timeout,     // no answer in time
    Dropped,     // TCP: the connection closed while the answer was awaited
    Failed,      // sending or receiving failed, or the reply was malformed
    Offline,     // not sent: the camera is offline
    QueueFull,   // not sent: too many requests wait for the camera
    Superseded,  // not sent: a newer value of the same control replaced it
    Cancelled,   // not sent or not awaited: the camera was forgotten or the engine stopped
    BadAddress,  // not sent: the address names no camera
    NoTransport, // not sent: no socket or no open serial line for it
};

const char* VISCAOutcomeName(VISCAOutcome outcome);

struct VISCAResult {
    int code = -1;
    VISCAOutcome outcome = VISCAOutcome::Failed;
    VISCAReplyClass replyClass = REPLY_NONE;
    // The VISCA message of the reply (no IP header), errors included.
    std::vector<unsigned char> reply;
    // IP: the reply datagram as received, header included (serial: the reply).
    std::vector<unsigned char> datagram;
    // From submission to the result.
    double ms = 0;

    // The camera accepted the request (acknowledge, completion or data).
    bool Succeeded() const { return outcome == VISCAOutcome::Replied; }
};

enum class VISCALinkState { Online, Offline };

// Called once with the result of a request.
using VISCACallback = std::function<void(const VISCAResult&)>;
// Told when a camera goes offline or comes back, with its address as it was
// first submitted.
using VISCAStateListener = std::function<void(const std::string& address, bool serial, VISCALinkState state)>;
