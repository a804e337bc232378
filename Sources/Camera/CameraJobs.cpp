/*
 * Reads cameras in steps that are chained through the engine's callbacks: a step submits one
 * inquiry, and the callback for its result decodes it, then asks again, goes on or ends the job
 * through its done callback. The state of a job lives in a shared object that the pending callback
 * keeps alive, so nobody else has to hold it. The engine itself is held by plain pointer and must
 * outlive the jobs. Results gather in a copy of the caller's record, and ApplyBlock later carries
 * just the fields of one block into the real record.
 */
#include "CameraJobs.h"

#include "CameraFields.h"

#include <memory>
#include <vector>

namespace {

VISCARequest Inquiry(VISCA_COMMAND_TYPE type)
{
    VISCARequest r;
    r.type = type;
    return r;
}

// The state of one identification across its attempts. It must be owned by a shared_ptr before
// Attempt runs, because shared_from_this needs an owner.
struct IdentifyJob : std::enable_shared_from_this<IdentifyJob> {
    VISCAEngine* engine;
    std::string address;
    bool serial;
    uintptr_t owner;
    // May be null; the job then has no flag to look at and runs to its normal end.
    JobStop stop;
    IdentifyOutcome outcome;
    std::function<void(const IdentifyOutcome&)> done;

    void Attempt()
    {
        // This also covers the first attempt: a job stopped before it starts calls done straight
        // away, with attempts still 0.
        if (stop && stop->load())
            return done(outcome); // unloaded during the pause: nothing more is sent
        // Counted before the request goes out, so OnResult compares a number that includes the
        // attempt just finished: the 11th failure sees 11 >= 11 and ends.
        outcome.attempts++;
        auto self = shared_from_this();
        engine->Submit(
            address, serial, Inquiry(INQ_CAM_VERSION), [self](const VISCAResult& r) { self->OnResult(r); }, owner);
    }

    void OnResult(const VISCAResult& r)
    {
        // Any reply ends the job, even one IdentifyCamera refuses for its length: answered is then
        // true and identified false, with no further attempt.
        if (r.code > 0 && r.outcome == VISCAOutcome::Replied) {
            outcome.answered = true;
            outcome.identified = IdentifyCamera(r.reply.data(), static_cast<int>(r.reply.size()), outcome.info);
            return done(outcome);
        }
        // Nothing more to try for: an invalid address, a forgotten camera, or
        // one the engine found silent (it tells when the camera answers again).
        const bool hopeless = r.code == -2 || r.outcome == VISCAOutcome::Cancelled ||
                              r.outcome == VISCAOutcome::BadAddress || r.outcome == VISCAOutcome::NoTransport ||
                              r.outcome == VISCAOutcome::Offline;
        if (hopeless || outcome.attempts >= IDENTIFY_ATTEMPTS)
            return done(outcome);
        auto self = shared_from_this();
        // The captured pointer keeps the job alive during the pause, when no inquiry holds it.
        // Eleven attempts have at most ten pauses between them, 500 ms in total besides the
        // inquiries.
        engine->After(IDENTIFY_PAUSE_MS, [self]() { self->Attempt(); });
    }
};

// Decodes the reply to the inquiry that InquiryOf chose for the same BLOCK and HUE. On false INFO
// is unchanged, since the decoders check the length before they write. HUE matters for Color only.
bool DecodeInto(CameraBlock block, bool hue, const VISCAResult& r, MyCameraInfo& info)
{
    if (r.code <= 0 || r.outcome != VISCAOutcome::Replied)
        return false;
    const unsigned char* msg = r.reply.data();
    const int len = static_cast<int>(r.reply.size());
    switch (block) {
    case CameraBlock::Basic:
        return DecodeBasicBlock(msg, len, info);
    case CameraBlock::Preset:
        return DecodePresetBlock(msg, len, info);
    case CameraBlock::Advanced:
        return DecodeAdvancedBlock(msg, len, info);
    case CameraBlock::Color:
        return DecodeColorBlock(msg, len, hue ? info.m_nColorHue : info.m_nColorGain);
    }
    return false;
}

// Must stay paired with DecodeInto: the block decoders test for the same length, so a reply to the
// wrong block inquiry would be decoded with the wrong layout and not be noticed.
VISCA_COMMAND_TYPE InquiryOf(CameraBlock block, bool hue)
{
    switch (block) {
    case CameraBlock::Basic:
        return INQ_BLOCK_BASIC;
    case CameraBlock::Preset:
        return INQ_BLOCK_PRESET;
    case CameraBlock::Advanced:
        return INQ_BLOCK_ADVANCED;
    case CameraBlock::Color:
        return hue ? INQ_BLOCK_COLOR_HUE : INQ_BLOCK_COLOR_GAIN;
    }
    return INQ_BLOCK_BASIC;
}

} // namespace

void StartIdentify(VISCAEngine& engine, const std::string& address, bool serial, const MyCameraInfo& info,
                   std::function<void(const IdentifyOutcome&)> done, uintptr_t owner, JobStop stop)
{
    auto job = std::make_shared<IdentifyJob>();
    job->engine = &engine;
    job->address = address;
    job->serial = serial;
    job->owner = owner;
    job->stop = std::move(stop);
    // The outcome starts as the caller's record, so a failed identification hands that record back
    // with its fields unchanged.
    job->outcome.info = info;
    job->done = std::move(done);
    // Comes last because Attempt may call done before it returns, and needs every member set.
    job->Attempt();
}

void StartReadBlock(VISCAEngine& engine, const std::string& address, bool serial, CameraBlock block,
                    const MyCameraInfo& info, std::function<void(const ReadOutcome&)> done, uintptr_t owner)
{
    // Both callbacks work on this one outcome. Captured by value instead, the hue step would have
    // its own copy and the gain values could not reach the caller together with the hue values.
    auto outcome = std::make_shared<ReadOutcome>();
    outcome->info = info;
    VISCAEngine* e = &engine;
    auto finish = std::make_shared<std::function<void(const ReadOutcome&)>>(std::move(done));
    e->Submit(
        address, serial, Inquiry(InquiryOf(block, false)),
        [=](const VISCAResult& first) {
            outcome->last = first;
            outcome->ok = DecodeInto(block, false, first, outcome->info);
            // The single-block reads end here, and so does a colour read whose gain block failed;
            // its hue block is not asked for.
            if (!outcome->ok || block != CameraBlock::Color)
                return (*finish)(*outcome);
            // The hue block only after the gain block has arrived.
            e->Submit(
                address, serial, Inquiry(InquiryOf(block, true)),
                [=](const VISCAResult& second) {
                    outcome->last = second;
                    // Overwriting ok loses nothing, because this step is reached only after the
                    // gain block was decoded. If the hue block fails, ok is false while info
                    // already has the new gains.
                    outcome->ok = DecodeInto(block, true, second, outcome->info);
                    (*finish)(*outcome);
                },
                owner);
        },
        owner);
}

// Takes the names of the fields from the block's list in the readout table and copies each through
// its CameraField, so the set copied is the one that list gives, not one repeated here.
void ApplyBlock(CameraBlock block, const MyCameraInfo& read, MyCameraInfo& record)
{
    std::vector<const char*> kinds;
    switch (block) {
    case CameraBlock::Basic:
        kinds = {"basic"};
        break;
    case CameraBlock::Preset:
        kinds = {"preset"};
        break;
    case CameraBlock::Advanced:
        kinds = {"advanced"};
        break;
    case CameraBlock::Color:
        // The readout table treats gain and hue as two blocks, so Color needs both lists.
        kinds = {"color-gain", "color-hue"};
        break;
    }
    for (const char* name : kinds) {
        const CameraBlockKind* kind = FindCameraBlockKind(name);
        // The list ends with a null pointer. An unknown kind gives a null list and copies nothing,
        // and a name without a CameraField is passed over silently, so a misspelt name shows up
        // only as a field that never changes.
        for (const char* const* f = kind ? kind->fields : nullptr; f && *f; ++f) {
            if (const CameraField* field = FindCameraField(*f))
                field->Set(record.Settings(), field->Get(read.Settings()));
        }
    }
}

namespace {

// A read of the whole settings as a small state machine: step selects the inquiry in Run and the
// decoding in OnResult. Next moves on to the following step, while calling Run again repeats the
// current one.
struct SettingsReadJob : std::enable_shared_from_this<SettingsReadJob> {
    VISCAEngine* engine;
    std::string address;
    bool serial;
    uintptr_t owner;
    SettingsReadOutcome outcome;
    std::function<void(const SettingsReadOutcome&)> done;
    int step = 0;
    // Requests sent for the current step, not for the whole job; Next clears it so that each block
    // gets its full number of tries.
    int attempt = 0;

    void Ask(VISCA_COMMAND_TYPE type)
    {
        auto self = shared_from_this();
        engine->Submit(
            address, serial, Inquiry(type), [self](const VISCAResult& r) { self->OnResult(r); }, owner);
    }

    static bool Answered(const VISCAResult& r) { return r.code > 0 && r.outcome == VISCAOutcome::Replied; }

    void Finish(bool ok, const char* failed)
    {
        outcome.ok = ok;
        outcome.failed = failed;
        done(outcome);
    }

    void Next()
    {
        attempt = 0;
        step++;
        Run();
    }

    void Run()
    {
        // The order must agree with the cases of OnResult and with kWhat: a step inserted here
        // shifts the meaning of the later numbers in both.
        static const VISCA_COMMAND_TYPE kSteps[] = {INQ_PT_POSITION,  INQ_ZOOM_POSITION,    INQ_FOCUS_POSITION,
                                                    INQ_BLOCK_PRESET, INQ_BLOCK_COLOR_GAIN, INQ_BLOCK_COLOR_HUE,
                                                    INQ_PRESET_SPEED};
        // After the preset speed, step 6, Next makes step 7, which equals the number of entries
        // and ends the read as a success.
        if (step >= static_cast<int>(sizeof kSteps / sizeof kSteps[0]))
            return Finish(true, "");
        attempt++;
        Ask(kSteps[step]);
    }

    void OnResult(const VISCAResult& r)
    {
        MyCameraInfo& info = outcome.info;
        // The camera was forgotten (unloaded): ask it nothing more.
        if (r.outcome == VISCAOutcome::Cancelled) {
            static const char* const kWhat[] = {"pan and tilt position", "zoom position",     "focus position",
                                                "preset block",          "colour gain block", "colour hue block",
                                                "preset speed"};
            return Finish(false, step >= 0 && step < 7 ? kWhat[step] : "");
        }
        const char* msg = reinterpret_cast<const char*>(r.reply.data());
        const int len = static_cast<int>(r.reply.size());
        switch (step) {
        case 0: // pan and tilt, as their four bytes each
            if (Answered(r)) {
                char p[4], t[4];
                if (MyVISCA::GetValue(msg, len, p[0], p[1], p[2], p[3], t[0], t[1], t[2], t[3]) >= 0) {
                    // Each nibble gets a byte of its own instead of being packed: 0, 1, 0x0A, 5
                    // becomes 0x00010A05, not 0x01A5. The top byte is at most 0x0F, so the result
                    // is never negative.
                    info.m_nPanPos = (Nibble(p[0]) << 24) | (Nibble(p[1]) << 16) | (Nibble(p[2]) << 8) | Nibble(p[3]);
                    info.m_nTiltPos = (Nibble(t[0]) << 24) | (Nibble(t[1]) << 16) | (Nibble(t[2]) << 8) | Nibble(t[3]);
                }
            }
            // Moves on with or without an answer. For a camera that stays offline the read
            // therefore ends at step 3, the first step that insists on a reply.
            return Next();
        case 1:
        case 2: // zoom and focus
            if (Answered(r)) {
                // A reply of another length has no position: the record keeps its own.
                char a, b, c, d;
                const int value = MyVISCA::GetValue(msg, len, a, b, c, d);
                if (value >= 0)
                    (step == 1 ? info.m_nZoomPos : info.m_nFocusPos) = value;
            }
            return Next();
        case 3:
        case 4:
        case 5: { // the blocks, tried again until they come
            if (!Answered(r)) {
                // Run raises attempt again, so the test allows 11 requests in total. An offline
                // camera is given up at once, and unlike identification there is no pause between
                // tries.
                if (attempt < SETTINGS_BLOCK_ATTEMPTS && r.outcome != VISCAOutcome::Offline &&
                    r.outcome != VISCAOutcome::Cancelled)
                    return Run();
                return Finish(false, step == 3 ? "preset block" : step == 4 ? "colour gain block" : "colour hue block");
            }
            bool decoded = false;
            if (step == 3)
                decoded = DecodePresetBlock(r.reply.data(), len, info);
            else
                decoded = DecodeColorBlock(r.reply.data(), len, step == 4 ? info.m_nColorGain : info.m_nColorHue);
            // Only a missing answer is retried; a reply of the wrong length ends the read at once.
            if (!decoded)
                return Finish(false, step == 3 ? "preset block" : step == 4 ? "colour gain block" : "colour hue block");
            return Next();
        }
        case 6: // the preset speed, a signed byte
            if (!Answered(r))
                return Finish(false, "preset speed");
            info.m_nPresetSpeed = MyVISCA::GetValue(msg, len);
            return Next();
        default:
            return Finish(true, "");
        }
    }

    // The low four bits, 0 to 15, whether char is signed or not.
    static int Nibble(char c) { return static_cast<unsigned char>(c) & 0x0F; }
};

} // namespace

// The callbacks take over ownership of the job, which starts at step 0 with the caller's values in
// its outcome, so whatever is not read keeps them.
void StartReadSettings(VISCAEngine& engine, const std::string& address, bool serial, const MyCameraInfo& info,
                       std::function<void(const SettingsReadOutcome&)> done, uintptr_t owner)
{
    auto job = std::make_shared<SettingsReadJob>();
    job->engine = &engine;
    job->address = address;
    job->serial = serial;
    job->owner = owner;
    job->outcome.info = info;
    job->done = std::move(done);
    job->Run();
}
