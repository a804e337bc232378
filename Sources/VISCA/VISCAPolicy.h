// The rules the VISCA engine applies to requests, kept apart so that they can
// be read and tested without sockets: which requests may replace a waiting one
// (continuous controls), which go ahead of the others on a serial line (stops
// and recalls), and how a camera address names its camera.
#pragma once

#include "VISCACommands.h"

#include <string>

// Requests with the same non-zero key to the same camera replace each other
// while they wait: only the newest value of a continuous control is worth
// sending. Zero for requests that are never dropped (stops, recalls, stores,
// switches, inquiries).
int VISCACoalesceKey(VISCA_COMMAND_TYPE type, const unsigned char args[18]);

// The pan/tilt stop and the four recalls: on a serial line they go ahead of
// every waiting request (never ahead of the one being written or answered).
bool IsUrgentVISCA(VISCA_COMMAND_TYPE type);

// Stores, resets and recalls of memories, swings, patterns and groups: an
// urgent request never passes one of these of its own camera, or a recall
// would go ahead of the store the operator made before it.
bool IsMemoryVISCA(VISCA_COMMAND_TYPE type);

// Requests that may go again when they timed out (the camera may have
// dropped them): inquiries, absolute values, stops, recalls and stores.
// Relative steps (drives, up and down steps, relative moves) never do: sent
// twice they would move twice.
bool IsResendableVISCA(VISCA_COMMAND_TYPE type);

// Drives that an urgent request makes pointless when they still wait for the
// same camera: a pan/tilt stop supersedes waiting pan/tilt drives, a recall
// every waiting drive.
bool UrgentSupersedes(VISCA_COMMAND_TYPE urgent, VISCA_COMMAND_TYPE waiting);

// A camera as the station names it. IP: "HOST" or "HOST:PORT" (the port of the
// video source; VISCA always goes to port 52381). Serial: "DEVICE:HH", the
// device path (which may hold colons of its own) and, after the last colon,
// the camera's address byte in hexadecimal ("/dev/ttyUSB0:81";
// "DEVICE:" gives 00, text that is not hexadecimal gives 00 too).
struct VISCATarget {
    bool valid = false;
    bool serial = false;
    std::string host;          // IP
    std::string device;        // serial
    unsigned char address = 0; // serial: byte 0 of every message to the camera
    // The identity of the camera's link: cameras with the same key share one.
    std::string Key() const;
};
VISCATarget ParseVISCATarget(const std::string& address, bool serial);

// On a serial line the camera of address byte 8n answers from (n + 8) x 16:
// 90 for 81, A0 for 82 ... True when FIRST (a message's first byte) is the
// answer address of the camera with address byte ADDRESS.
bool IsSerialReplyFrom(unsigned char first, unsigned char address);
