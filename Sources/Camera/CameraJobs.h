// Reading a camera as jobs on the VISCA engine: identification (the version
// inquiry, retried) and the block reads. A job works on a copy of the
// camera's record and hands the updated copy to its DONE callback, on the
// engine's thread; the caller brings it to the record's own thread. A camera
// being identified or read never holds up another.
#pragma once

#include "CameraReadout.h"
#include "MyCameraInfo.h"
#include "VISCAEngine.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

// Set by a job's owner when the camera is unloaded: the job sends nothing
// more and ends with what it has (a request under way is the engine's to
// cancel, with Forget).
using JobStop = std::shared_ptr<const std::atomic<bool>>;

// How often and how far apart the version inquiry is tried.
constexpr int IDENTIFY_ATTEMPTS = 11;
constexpr int IDENTIFY_PAUSE_MS = 50;

struct IdentifyOutcome {
    // Some attempt got a reply; the record's model fields are filled when it
    // was a version reply of the right length.
    bool answered = false;
    bool identified = false;
    int attempts = 0;
    MyCameraInfo info;
};

// Identifies the camera of ADDRESS: INQ_CAM_VERSION up to IDENTIFY_ATTEMPTS
// times, IDENTIFY_PAUSE_MS apart, ending at the first reply, at an invalid
// address, or when the engine has found the camera silent (offline). INFO is the record to fill (model, lens, ROM
// version, capabilities).
void StartIdentify(VISCAEngine& engine, const std::string& address, bool serial, const MyCameraInfo& info,
                   std::function<void(const IdentifyOutcome&)> done, uintptr_t owner = 0, JobStop stop = nullptr);

// The blocks a control page reads.
enum class CameraBlock { Basic, Preset, Advanced, Color };

struct ReadOutcome {
    // Every block of the read arrived with its 16 bytes and was decoded.
    bool ok = false;
    // The result of the (last) inquiry, for the log or a message.
    VISCAResult last;
    MyCameraInfo info;
};

// Copies the members BLOCK fills from READ into RECORD, leaving every other
// member of RECORD as it is.
void ApplyBlock(CameraBlock block, const MyCameraInfo& read, MyCameraInfo& record);

// Reads BLOCK into a copy of INFO: one inquiry, or for Color the gain block
// and, when it arrived, the hue block. Fields the camera did not send keep
// their values.
void StartReadBlock(VISCAEngine& engine, const std::string& address, bool serial, CameraBlock block,
                    const MyCameraInfo& info, std::function<void(const ReadOutcome&)> done, uintptr_t owner = 0);

// How often a settings read asks for each block before it gives up.
constexpr int SETTINGS_BLOCK_ATTEMPTS = 11;

struct SettingsReadOutcome {
    // Every step of the sequence succeeded.
    bool ok = false;
    // What failed, for the operator ("" when OK).
    std::string failed;
    MyCameraInfo info;
};

// Reads a camera's whole settings into a copy of INFO, in order: pan and tilt
// position, zoom position, focus position (each asked once; a failure leaves
// the value), the preset block, the colour gain and hue blocks (each up to
// SETTINGS_BLOCK_ATTEMPTS times), the preset speed. A block that does not
// arrive, or a preset speed without an answer, ends the read (OK false) with
// what was read so far.
void StartReadSettings(VISCAEngine& engine, const std::string& address, bool serial, const MyCameraInfo& info,
                       std::function<void(const SettingsReadOutcome&)> done, uintptr_t owner = 0);
