// Writing a whole set of settings back to a camera as one job on the VISCA
// engine: the steps of the control table's write-back order (StepsToApply with
// ApplyOrder::WriteBack: only what differs, the near limit only between equal
// lens models, the image flip only when it differs, the focus position only in
// manual focus, the zoom and pan/tilt positions always), one command at a time
// with a pause between two commands, and the write-back's progress marks.
//
// Nothing waits: the job submits a command, and its result (on the engine's
// thread) submits the next one after the pause. Every command's result is
// reported as it arrives, and the end once. A camera that refuses a value
// (an error reply) leaves that setting as it was and the job goes on; a camera
// that does not answer ends the job at once, so that nothing more is sent to
// it; a cancel ends it once the command in flight is answered.
#pragma once

#include "ControlTable.h"
#include "MyCameraInfo.h"
#include "VISCAEngine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The pause between two commands of a write-back: a camera acknowledges a
// command before it has carried it out, and some take no new command while
// two are running.
constexpr int WRITE_BACK_PAUSE_MS = 150;

struct WriteBackOptions {
    // Every row, not only those that differ (the image flip still only when it differs).
    bool force = false;
    // Pause between two commands, on the engine (0: none).
    int pauseMs = WRITE_BACK_PAUSE_MS;
    // Tag of the job's requests (VISCAEngine::CancelOwner).
    uintptr_t owner = 0;
};

// One command of the write-back, once its result is in.
struct WriteBackCommand {
    const ControlRow* row = nullptr;
    ControlCommand command;
    VISCAResult result;
    int step = 0;  // the step's index, 0 to STEPS - 1
    int steps = 0; // the number of steps
    // The write-back's progress (0 to 100) when this command ended its step,
    // -1 while the step goes on.
    int progress = -1;
};

enum class WriteBackEnd {
    Completed, // every step was tried
    Cancelled, // cancelled by the caller (or the engine cancelled the request)
    Silent,    // the camera did not answer a command: nothing more was sent
};

const char* WriteBackEndName(WriteBackEnd end);

struct WriteBackOutcome {
    WriteBackEnd end = WriteBackEnd::Completed;
    // Steps whose commands the camera all accepted.
    std::vector<const ControlRow*> written;
    // Steps the camera refused (an error reply, or a request it never got
    // because the engine refused it): the setting was left as it was.
    std::vector<const ControlRow*> refused;
    // Steps of several commands whose first ones the camera took and a later
    // one it refused: the camera changed, but not to the value (exposure
    // compensation switched on, its level refused).
    std::vector<const ControlRow*> partly;
    // Settings whose value in the target lies outside their range, never
    // encoded and never sent, as ControlRangeError names them
    // ("m_nGainLimit 255 is out of range").
    std::vector<std::string> outOfRange;
    // Steps not tried (after a cancel or the camera's silence), the
    // unanswered one first.
    std::vector<const ControlRow*> notSent;
    // The step whose command the camera did not answer (Silent).
    const ControlRow* silentAt = nullptr;
    // The result of the last command sent.
    VISCAResult last;
    int commandsSent = 0;
    int commandsAccepted = 0;
    // The camera's record as it now stands: CURRENT with the members of the
    // written steps taken from TARGET.
    MyCameraInfo info;

    // Every step was written.
    bool AllWritten() const
    {
        return end == WriteBackEnd::Completed && refused.empty() && partly.empty() && outOfRange.empty();
    }
};

// ROW's name for the operator: its label, after its section's title where the
// label alone is ambiguous ("WHITE BALANCE MODE").
std::string WriteBackRowName(const ControlRow& row);
// What was and was not written, in a few lines ("" when everything was).
std::string WriteBackSummary(const WriteBackOutcome& outcome);

class WriteBackJob {
public:
    virtual ~WriteBackJob() = default;
    // Stops the job once the command in flight is answered (from any thread).
    virtual void Cancel() = 0;
    virtual bool IsCancelled() const = 0;
    // The steps the job runs, in order (fixed at the start).
    virtual const std::vector<ApplyStep>& Steps() const = 0;
};

// Brings the camera of ADDRESS, whose record is CURRENT, to TARGET. ON_COMMAND
// gets every command's result, DONE the end (once); both on the engine's
// thread. The job keeps itself alive until DONE; the handle only cancels.
// Without steps DONE comes at once (Completed, nothing sent).
std::shared_ptr<WriteBackJob> StartWriteBack(VISCAEngine& engine, const std::string& address, bool serial,
                                             const MyCameraInfo& target, const MyCameraInfo& current,
                                             const WriteBackOptions& options,
                                             std::function<void(const WriteBackCommand&)> onCommand,
                                             std::function<void(const WriteBackOutcome&)> done);
