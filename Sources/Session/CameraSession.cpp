/*
 * Keeps the loaded cameras in numbered slots and runs their VISCA traffic through one engine.
 * Loading a camera starts a chain of identification and basic block read, whose results are copied
 * into its record and told to the observers. Since answers arrive later, callbacks that touch a
 * record compare the slot's generation with the one they started from and leave a reused slot
 * alone. Unloading raises the slot's stop flag before the engine forgets the camera. Without an
 * engine, requests are refused and their callbacks are not called.
 */
#include "CameraSession.h"

#include "AppLog.h"

#include <wx/app.h>

#include <algorithm>

namespace {

// Hands the function to the application's event loop, where it runs later on the main thread. When
// no application object exists, the function is dropped.
CameraSession::Post DefaultPost()
{
    return [](std::function<void()> fn) {
        if (wxAppConsole* app = wxAppConsole::GetInstance())
            app->CallAfter(std::move(fn));
    };
}

// A keypad's way to the camera its owner names.
class SessionKeypadLink : public KeypadLink {
public:
    // Holds a reference to the session, so the link must not outlive it.
    SessionKeypadLink(CameraSession& session, std::function<wxString()> camera)
        : m_session(session), m_camera(std::move(camera))
    {
    }
    bool HasCamera() const override
    {
        // The owner's function is asked on each call, so the link follows a changed selection. A
        // missing function counts as no camera.
        const wxString address = m_camera ? m_camera() : wxString();
        if (address.empty())
            return false;
        const MyCameraInfo* info = m_session.Find(address);
        return info && info->m_pVISCA;
    }
    // HasCamera is true only when m_camera is set and names a loaded camera, so calling it here
    // cannot hit an empty function.
    wxString Camera() const override { return HasCamera() ? m_camera() : wxString(); }
    void Send(const wxString& camera, VISCA_COMMAND_TYPE type, const std::array<unsigned char, 18>& args,
              Done done) override
    {
        m_session.Send(camera, type, args, std::move(done));
    }

private:
    CameraSession& m_session;
    std::function<wxString()> m_camera;
};

} // namespace

CameraSession::CameraSession(Post post)
    : m_post(post ? std::move(post) : DefaultPost()), m_alive(std::make_shared<bool>(true))
{
}

CameraSession::~CameraSession()
{
    m_alive.reset();
    // The jobs are told to stop before the engine goes, so that one about to start a step can see
    // the flag.
    for (auto& stop : m_jobStop)
        if (stop)
            stop->store(true);
    CloseEngine();
}

// The old engine is cancelled and destroyed before the new one is stored. Passing null leaves the
// session without an engine.
void CameraSession::SetEngine(std::unique_ptr<VISCAEngine> engine)
{
    CloseEngine();
    m_engine = std::move(engine);
}

void CameraSession::CloseEngine()
{
    if (!m_engine)
        return;
    // Cancels what was filed under the session's own owner value while the engine still exists to
    // do it.
    m_engine->CancelOwner(Owner());
    m_engine.reset();
}

void CameraSession::SetPresetFolder(const std::string& folder)
{
    // An empty folder switches the presets off: the store becomes null.
    m_presets = folder.empty() ? nullptr : std::make_unique<PresetStore>(folder);
}

void CameraSession::Subscribe(CameraSessionObserver* observer)
{
    // Null and repeated subscriptions are ignored, so an observer is told once per event and one
    // Unsubscribe is enough.
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void CameraSession::Unsubscribe(CameraSessionObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

// Walks a copy of the list but checks the live list before each call. If A unsubscribes B while
// being told, B is skipped and its pointer is not touched; an observer added meanwhile is first
// told at the next event.
template <typename F> void CameraSession::Notify(F f)
{
    // An observer may unsubscribe while it is told.
    const std::vector<CameraSessionObserver*> observers = m_observers;
    for (CameraSessionObserver* o : observers)
        if (std::find(m_observers.begin(), m_observers.end(), o) != m_observers.end())
            f(*o);
}

// Gives the form in which the engine addresses a camera. Connection types other than CONNECTION_IP
// count as serial. On false the two outputs keep their old values, so callers must test the result
// first.
bool CameraSession::Target(const MyCameraInfo& info, std::string& address, bool& serial)
{
    if (!info.m_pVISCA || info.m_strAddress.empty())
        return false;
    address = info.m_strAddress.utf8_string();
    serial = info.m_pVISCA->m_nConnectionType != CONNECTION_IP;
    return true;
}

CameraSession::ReadState CameraSession::StateOf(const MyCameraInfo* info) const
{
    const int slot = m_records.SlotOf(info);
    // A record that has no slot reads as READ_NONE.
    return slot >= 0 ? m_readState[slot] : READ_NONE;
}

void CameraSession::SetState(int slot, ReadState state)
{
    // Stored before the observers are told, so one that asks for the state from its handler gets
    // the new value.
    m_readState[slot] = state;
    const MyCameraInfo& info = m_records.At(slot);
    Notify([&info](CameraSessionObserver& o) { o.OnReadStateChanged(info); });
}

// Made on first use and shared with the jobs of the slot. Unload raises the flag and lets go of
// it, so the next camera in the slot gets a fresh one while the old jobs still see theirs raised.
JobStop CameraSession::StopOf(int slot)
{
    if (!m_jobStop[slot])
        m_jobStop[slot] = std::make_shared<std::atomic<bool>>(false);
    return m_jobStop[slot];
}

// ---------------------------------------------------------------------------
// Cameras

CameraSession::LoadResult CameraSession::Load(const MyCameraSource& source)
{
    if (m_records.Count() >= CameraRecords::SLOTS) {
        SendLogMessage("No more camera");
        return LoadResult::Full;
    }
    bool existed = false;
    MyCameraInfo* info = m_records.Attach(source, existed);
    if (!info)
        return LoadResult::Failed;
    // A camera that is already there keeps its record and is not read a second time.
    if (existed) {
        SendLogMessage("Properties info exits.");
        return LoadResult::Known;
    }
    std::string target;
    bool serial = false;
    // Must come before StartReading, whose first request should already go out with this
    // transport. Serial cameras have none to set.
    if (m_engine && Target(*info, target, serial) && !serial)
        m_engine->SetTransport(target, info->m_transport);
    if (!info->m_bLoaded)
        StartReading(m_records.SlotOf(info));
    return LoadResult::Started;
}

// Starts the chain and returns at once; the rest runs in the callbacks. The state goes from
// READ_IDENTIFYING to READ_NOT_ANSWERING, where the chain ends, or to READ_DONE.
void CameraSession::StartReading(int slot)
{
    MyCameraInfo& info = m_records.At(slot);
    std::string address;
    bool serial = false;
    if (!m_engine || !Target(info, address, serial))
        return;
    // The slot number alone cannot tell one camera from the next. If it is 4 now and the slot has
    // been reused when the answer comes, the numbers differ and the answer is dropped.
    const unsigned generation = m_records.Generation(slot);
    SetState(slot, READ_IDENTIFYING);
    auto sameCamera = [this, slot, generation]() { return m_records.Generation(slot) == generation; };
    StartIdentify(*m_engine, address, serial, info,
                  ToOwner<IdentifyOutcome>([this, slot, sameCamera, address, serial](const IdentifyOutcome& o) {
                      if (!sameCamera() || !m_engine)
                          return; // the camera was unloaded meanwhile
                      MyCameraInfo& record = m_records.At(slot);
                      // The record stays unloaded in this state, which is what lets SetOnline try
                      // again later.
                      if (!o.answered)
                          return SetState(slot, READ_NOT_ANSWERING);
                      // A camera that answered without being identified keeps its present values
                      // and still gets its basic block read. Otherwise just these five fields are
                      // taken over, leaving the rest of the record alone.
                      if (o.identified) {
                          record.m_strModel = o.info.m_strModel;
                          record.m_strLensModel = o.info.m_strLensModel;
                          record.m_strROMVersion = o.info.m_strROMVersion;
                          record.m_bExtColor = o.info.m_bExtColor;
                          record.m_bHasTally = o.info.m_bHasTally;
                      }
                      StartReadBlock(*m_engine, address, serial, CameraBlock::Basic, record,
                                     ToOwner<ReadOutcome>([this, slot, sameCamera](const ReadOutcome& r) {
                                         if (!sameCamera())
                                             return;
                                         MyCameraInfo& rec = m_records.At(slot);
                                         if (r.ok)
                                             ApplyBlock(CameraBlock::Basic, r.info, rec);
                                         // Read, whether or not the basic block arrived.
                                         rec.m_bLoaded = true;
                                         // Set directly rather than through SetState, so the
                                         // observers get the single OnCameraRead call, not a state
                                         // change as well.
                                         m_readState[slot] = READ_DONE;
                                         Notify([&rec, &r](CameraSessionObserver& o) { o.OnCameraRead(rec, r.ok); });
                                     }),
                                     Owner());
                  }),
                  Owner(), StopOf(slot));
}

void CameraSession::SetOnline(const wxString& address, bool online)
{
    MyCameraInfo* info = m_records.Find(address);
    if (!info)
        return;
    const int slot = m_records.SlotOf(info);
    // Reads again only after a failed attempt. In READ_IDENTIFYING a chain is already under way,
    // and a second one would run beside it. Going offline changes nothing here.
    if (online && !info->m_bLoaded && m_readState[slot] == READ_NOT_ANSWERING)
        StartReading(slot);
}

void CameraSession::Unload(const wxString& address)
{
    MyCameraInfo* info = m_records.Find(address);
    if (!info)
        return;
    // Its jobs first, so that none sends again once the engine has let the
    // camera go (a new link would probe an unloaded camera for ever).
    const int slot = m_records.SlotOf(info);
    if (slot >= 0 && m_jobStop[slot]) {
        m_jobStop[slot]->store(true);
        m_jobStop[slot].reset();
    }
    std::string target;
    bool serial = false;
    // The engine's address comes from the record, so this has to happen before the record is
    // reset.
    if (m_engine && Target(*info, target, serial))
        m_engine->Forget(target, serial);
    // Told while the record still exists, so observers can still look the camera up; after Reset
    // they could not.
    Notify([&address](CameraSessionObserver& o) { o.OnCameraUnloading(address); });
    if (slot >= 0)
        m_readState[slot] = READ_NONE;
    m_records.Reset(address);
}

// ---------------------------------------------------------------------------
// Sending

int CameraSession::Send(const wxString& address, VISCA_COMMAND_TYPE type, const Args& args, Done done)
{
    MyCameraInfo* info = m_records.Find(address);
    std::string target;
    bool serial = false;
    // -2 covers a missing engine, an unknown camera and a record without a usable address; DONE is
    // not called then. The 0 below means only that the request was submitted: the camera's answer
    // comes through DONE.
    if (!m_engine || !info || !Target(*info, target, serial))
        return -2;
    VISCARequest request;
    request.type = type;
    request.args = args;
    m_engine->Submit(target, serial, request, ToOwner<VISCAResult>(std::move(done)), Owner());
    return 0;
}

// ---------------------------------------------------------------------------
// Exchanges by engine address

int CameraSession::Submit(const std::string& target, bool serial, const VISCARequest& request, Done done,
                          uintptr_t owner)
{
    // Needs no loaded camera, only an engine address. An OWNER of 0 files the request under the
    // session itself; another value lets the caller keep its requests apart.
    if (!m_engine)
        return -2;
    m_engine->Submit(target, serial, request, ToOwner<VISCAResult>(std::move(done)), owner ? owner : Owner());
    return 0;
}

void CameraSession::SetTransport(const std::string& target, const VISCATransport& transport)
{
    if (m_engine)
        m_engine->SetTransport(target, transport);
}

bool CameraSession::Identify(const std::string& target, bool serial, const MyCameraInfo& info,
                             std::function<void(const IdentifyOutcome&)> done)
{
    // False means that nothing was started and DONE will not be called. The same holds for
    // ReadSettings.
    if (!m_engine)
        return false;
    StartIdentify(*m_engine, target, serial, info, ToOwner<IdentifyOutcome>(std::move(done)), Owner());
    return true;
}

bool CameraSession::ReadSettings(const std::string& target, bool serial, const MyCameraInfo& info,
                                 std::function<void(const SettingsReadOutcome&)> done, uintptr_t owner)
{
    if (!m_engine)
        return false;
    StartReadSettings(*m_engine, target, serial, info, ToOwner<SettingsReadOutcome>(std::move(done)),
                      owner ? owner : Owner());
    return true;
}

std::shared_ptr<WriteBackJob> CameraSession::WriteBack(const std::string& target, bool serial,
                                                       const MyCameraInfo& targetValues, const MyCameraInfo& current,
                                                       const WriteBackOptions& options,
                                                       std::function<void(const WriteBackCommand&)> onCommand,
                                                       std::function<void(const WriteBackOutcome&)> done)
{
    // Null means that nothing was started, so neither callback will come.
    if (!m_engine)
        return nullptr;
    return StartWriteBack(*m_engine, target, serial, targetValues, current, options,
                          ToOwner<WriteBackCommand>(std::move(onCommand)), ToOwner<WriteBackOutcome>(std::move(done)));
}

// ---------------------------------------------------------------------------
// Reads

bool CameraSession::Reachable(const MyCameraInfo* info, int& slot, std::string& address, bool& serial) const
{
    slot = m_records.SlotOf(info);
    // The order matters: INFO is dereferenced by Target only after SlotOf has found it among the
    // records. SLOT is set even when the result is false.
    return slot >= 0 && m_engine && Target(*info, address, serial);
}

// When it returns true, DONE gets one of three forms: a null record if the camera was unloaded
// meanwhile, the record with false and the outcome's name if the read failed, or the record with
// true and an empty text. The record is changed only in the last case.
bool CameraSession::ReadBlock(MyCameraInfo* info, CameraBlock block, BlockDone done)
{
    int slot = -1;
    std::string address;
    bool serial = false;
    if (!Reachable(info, slot, address, serial))
        return false;
    const unsigned generation = m_records.Generation(slot);
    StartReadBlock(*m_engine, address, serial, block, *info,
                   ToOwner<ReadOutcome>([this, slot, generation, block, done](const ReadOutcome& r) {
                       if (m_records.Generation(slot) != generation) {
                           if (done)
                               done(nullptr, r.ok, std::string()); // gone
                           return;
                       }
                       MyCameraInfo& record = m_records.At(slot);
                       if (!r.ok) {
                           if (done)
                               done(&record, false, VISCAOutcomeName(r.last.outcome));
                           return;
                       }
                       // Applied first, because the colour values below are copied from the
                       // updated record.
                       ApplyBlock(block, r.info, record);
                       // One set serves the whole session: it holds the colours of whichever
                       // camera had its colour block read last through ReadBlock.
                       if (block == CameraBlock::Color) {
                           for (int c = 0; c < 7; ++c) {
                               m_lastColors.gain[c] = record.m_nColorGain[c];
                               m_lastColors.hue[c] = record.m_nColorHue[c];
                           }
                           m_lastColors.chromaSuppress = record.m_nChromaSuppress;
                           m_lastColors.gammaOffset = record.m_nGammaOffset;
                           m_lastColors.valid = true;
                       }
                       if (done)
                           done(&record, true, std::string());
                   }),
                   Owner());
    return true;
}

// Reads a block after a delay. Unlike ReadBlock, it does not call DONE when the camera has been
// unloaded meanwhile, and it leaves the remembered colours as they are.
bool CameraSession::RereadBlock(MyCameraInfo* info, CameraBlock block, int delayMs, std::function<void(bool)> done)
{
    int slot = -1;
    std::string address;
    bool serial = false;
    if (!Reachable(info, slot, address, serial))
        return false;
    const unsigned generation = m_records.Generation(slot);
    auto finish = ToOwner<ReadOutcome>([this, slot, generation, block, done](const ReadOutcome& r) {
        if (m_records.Generation(slot) != generation)
            return;
        if (r.ok)
            ApplyBlock(block, r.info, m_records.At(slot));
        if (done)
            done(r.ok);
    });
    VISCAEngine* engine = m_engine.get();
    const uintptr_t owner = Owner();
    // A copy, since the record behind INFO may be reset or reused before the delay is over.
    const MyCameraInfo base = *info;
    const JobStop stop = StopOf(slot);
    // The function works on captured copies and the engine pointer, without looking into the
    // records. The stop flag prevents a read from starting after an unload; the generation check
    // in FINISH covers an unload during the read.
    engine->After(delayMs, [engine, address, serial, block, base, finish, owner, stop]() {
        if (!stop->load()) // not unloaded meanwhile
            StartReadBlock(*engine, address, serial, block, base, finish, owner);
    });
    return true;
}

// ---------------------------------------------------------------------------
// Keypads

std::unique_ptr<KeypadLink> CameraSession::KeypadLinkTo(std::function<wxString()> camera)
{
    // The link refers back to this session, so its holder must release it first.
    return std::make_unique<SessionKeypadLink>(*this, std::move(camera));
}
