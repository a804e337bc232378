// The station's cameras as one object every front end drives: it owns the
// VISCA engine and the records of the loaded cameras, reads a camera when it
// is loaded (identification, then its basic settings), reads and re-reads the
// pages' blocks, keeps the colour values of the last colour read, and links
// a keypad to a camera. Windows, keys and tools all send through it.
//
// Nothing here waits for a camera. Results come back on the thread that owns
// the session: the engine's thread hands them to POST, which runs them there
// (the station posts to the GUI thread; a tool may run them at once or from
// a queue of its own). Results that arrive after the session is gone, or
// after their camera was unloaded, are dropped.
#pragma once

#include "CameraJobs.h"
#include "CameraRecords.h"
#include "KeypadLogic.h"
#include "PresetStore.h"
#include "VISCAEngine.h"
#include "WriteBack.h"

#include <wx/string.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// What a window wants to hear of the session. Called on the owning thread.
class CameraSessionObserver {
public:
    virtual ~CameraSessionObserver() = default;
    // The reading state of INFO changed (identifying, not answering, read).
    virtual void OnReadStateChanged(const MyCameraInfo& info) {}
    // The first read of INFO ended; BASIC_ARRIVED tells whether its basic
    // settings arrived (the record counts as read either way).
    virtual void OnCameraRead(const MyCameraInfo& info, bool basicArrived) {}
    // The camera of ADDRESS is about to be let go: a stop still owed to it
    // can go now.
    virtual void OnCameraUnloading(const wxString& address) {}
};

class CameraSession {
public:
    using Post = std::function<void(std::function<void()>)>;
    using Done = std::function<void(const VISCAResult&)>;
    using Args = std::array<unsigned char, 18>;

    // POST runs a function on the owning thread; without one the results go
    // to the application's event loop.
    explicit CameraSession(Post post = nullptr);
    // Requests still on their way are cancelled; the engine is closed.
    ~CameraSession();
    CameraSession(const CameraSession&) = delete;
    CameraSession& operator=(const CameraSession&) = delete;

    // The engine everything goes through (the session owns it); null until
    // one is set: nothing is sent then.
    void SetEngine(std::unique_ptr<VISCAEngine> engine);
    VISCAEngine* Engine() const { return m_engine.get(); }
    // Cancels what waits and closes the engine.
    void CloseEngine();

    // The named presets with pictures of the cameras, kept in FOLDER ("":
    // none are kept); null without a folder.
    void SetPresetFolder(const std::string& folder);
    PresetStore* Presets() const { return m_presets.get(); }

    void Subscribe(CameraSessionObserver* observer);
    void Unsubscribe(CameraSessionObserver* observer);

    // --- Cameras ---------------------------------------------------------
    enum ReadState { READ_NONE, READ_IDENTIFYING, READ_NOT_ANSWERING, READ_DONE };
    enum class LoadResult { Started, Known, Full, Failed };
    // Gives SOURCE's camera a record and starts reading it (its model with
    // the version inquiry, then its basic settings) over the source's
    // transport. Known when it had one.
    LoadResult Load(const MyCameraSource& source);
    // Lets the camera of ADDRESS go: its jobs stop, its requests are
    // cancelled and its record is freed.
    void Unload(const wxString& address);
    // The engine says whether the camera of ADDRESS answers; a camera that
    // did not answer its identification is read once it answers again.
    void SetOnline(const wxString& address, bool online);

    MyCameraInfo* Find(const wxString& address) { return m_records.Find(address); }
    CameraRecords& Records() { return m_records; }
    int Count() const { return m_records.Count(); }
    ReadState StateOf(const MyCameraInfo* info) const;
    // The engine's address of INFO's camera and whether it is on a serial
    // line; false without a transport.
    static bool Target(const MyCameraInfo& info, std::string& address, bool& serial);

    // --- Sending ---------------------------------------------------------
    // Submits TYPE with ARGS to the loaded camera of ADDRESS; DONE gets the
    // result on the owning thread. Returns 0 once submitted, -2 without an
    // engine or a loaded camera with a transport.
    int Send(const wxString& address, VISCA_COMMAND_TYPE type, const Args& args = {}, Done done = nullptr);

    // --- Exchanges with a camera by its engine address -------------------
    // For front ends that hold no records (the command-line tool) and for
    // the whole-settings jobs of the advanced mode: TARGET is the engine's
    // address ("host" or "device:address"), SERIAL how it is reached. Results
    // reach the owning thread; OWNER (0: the session) cancels with
    // VISCAEngine::CancelOwner. Nothing is sent without an engine: -2 / false.
    int Submit(const std::string& target, bool serial, const VISCARequest& request, Done done, uintptr_t owner = 0);
    // How the IP camera of TARGET takes VISCA (VISCAEngine::SetTransport).
    void SetTransport(const std::string& target, const VISCATransport& transport);
    bool Identify(const std::string& target, bool serial, const MyCameraInfo& info,
                  std::function<void(const IdentifyOutcome&)> done);
    bool ReadSettings(const std::string& target, bool serial, const MyCameraInfo& info,
                      std::function<void(const SettingsReadOutcome&)> done, uintptr_t owner = 0);
    // The write-back of TARGET_VALUES to a camera holding CURRENT; null
    // without an engine.
    std::shared_ptr<WriteBackJob> WriteBack(const std::string& target, bool serial, const MyCameraInfo& targetValues,
                                            const MyCameraInfo& current, const WriteBackOptions& options,
                                            std::function<void(const WriteBackCommand&)> onCommand,
                                            std::function<void(const WriteBackOutcome&)> done);

    // --- Reads -----------------------------------------------------------
    // RECORD is null when the camera was unloaded before the answer came;
    // ERROR names the failure when OK is false.
    using BlockDone = std::function<void(MyCameraInfo* record, bool ok, const std::string& error)>;
    // Reads BLOCK of INFO's camera and copies it into the record when it
    // arrives (a colour read also becomes the last colour values), then
    // DONE. False when nothing could be asked.
    bool ReadBlock(MyCameraInfo* info, CameraBlock block, BlockDone done);
    // Reads BLOCK of INFO's camera again after DELAY_MS and copies it into
    // the record; DONE tells whether it arrived (not called when the camera
    // was unloaded). False when nothing could be asked.
    bool RereadBlock(MyCameraInfo* info, CameraBlock block, int delayMs, std::function<void(bool)> done);

    // The colour values of the last colour read (the Color page restores them).
    struct LastColorValues {
        int gain[7] = {};
        int hue[7] = {};
        int chromaSuppress = 0;
        int gammaOffset = 0;
        bool valid = false;
    };
    const LastColorValues& LastColors() const { return m_lastColors; }

    // --- Keypads ---------------------------------------------------------
    // A keypad's link to the camera CAMERA names each time (an address,
    // empty: none); it has a camera when that camera is loaded here.
    std::unique_ptr<KeypadLink> KeypadLinkTo(std::function<wxString()> camera);

    // A token for requests that windows submit to the engine themselves
    // (settings reads and write-backs): cancelled with the session.
    uintptr_t Owner() const { return reinterpret_cast<uintptr_t>(this); }
    // FN wrapped to run with its value on the owning thread while the
    // session exists.
    template <typename T> std::function<void(const T&)> ToOwner(std::function<void(const T&)> fn) const
    {
        std::weak_ptr<bool> alive = m_alive;
        Post post = m_post;
        return [alive, post, fn = std::move(fn)](const T& value) {
            if (!fn)
                return;
            post([alive, fn, value]() {
                if (!alive.expired())
                    fn(value);
            });
        };
    }

private:
    void StartReading(int slot);
    // INFO is one of the records, and the engine can reach its camera.
    bool Reachable(const MyCameraInfo* info, int& slot, std::string& address, bool& serial) const;
    JobStop StopOf(int slot);
    void SetState(int slot, ReadState state);
    template <typename F> void Notify(F f);

    Post m_post;
    std::shared_ptr<bool> m_alive;
    std::unique_ptr<VISCAEngine> m_engine;
    CameraRecords m_records;
    ReadState m_readState[CameraRecords::SLOTS] = {};
    // Per slot: set when its camera is unloaded, so that the jobs reading it
    // send nothing more (a new camera in the slot gets a new one).
    std::shared_ptr<std::atomic<bool>> m_jobStop[CameraRecords::SLOTS];
    LastColorValues m_lastColors;
    std::vector<CameraSessionObserver*> m_observers;
    std::unique_ptr<PresetStore> m_presets;
};
