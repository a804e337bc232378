// The camera session without a window: loading, reading, sending, block reads,
// keypads and unloading, against simulated cameras. Results come back through
// a queue the test runs, as the station's event loop runs them.
#include "CameraSession.h"
#include "SimHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace {

// The engine binds to this loopback address; the simulated cameras take others in the same
// 127.0.74 range, so no traffic leaves the machine.
constexpr const char* kLocal = "127.0.74.1";

// The owning thread's queue: the engine's thread posts, the test runs.
class OwnerQueue {
public:
    // The returned function keeps a pointer to this queue, so the queue has to outlive the session
    // and engine that post through it.
    CameraSession::Post Poster()
    {
        return [this](std::function<void()> fn) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.push_back(std::move(fn));
            m_ready.notify_all();
        };
    }
    // Runs what arrives until DONE holds; false after TIMEOUT_MS.
    template <typename P> bool RunUntil(P done, int timeoutMs = 5000)
    {
        // One deadline covers the whole call; items that keep arriving do not extend it.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        // The condition is tested before each item, so the call returns as soon as it holds and
        // whatever is still queued waits for the next call.
        while (!done()) {
            std::function<void()> fn;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                // On timeout the condition gets one last look, since it may depend on something
                // other than the queue.
                if (!m_ready.wait_until(lock, end, [this] { return !m_queue.empty(); }))
                    return done();
                fn = std::move(m_queue.front());
                m_queue.pop_front();
            }
            // Runs with the lock released, so the function may itself post to the queue without
            // deadlocking on the mutex.
            fn();
        }
        return true;
    }
    // Runs everything that arrives within MS.
    void RunFor(int ms)
    {
        // A condition that never holds makes the timeout the only way out, so the full time passes
        // even when the queue is empty.
        RunUntil([] { return false; }, ms);
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::function<void()>> m_queue;
};

// What the session told its observer.
struct Told : CameraSessionObserver {
    std::vector<std::pair<std::string, CameraSession::ReadState>> states;
    std::vector<std::pair<std::string, bool>> read;
    std::vector<std::string> unloading;
    // Has to be set before the first notification, because OnReadStateChanged asks the session for
    // the state.
    CameraSession* session = nullptr;

    void OnReadStateChanged(const MyCameraInfo& info) override
    {
        // The notification carries no state, so it is looked up at once and stored as it stood at
        // that moment.
        states.emplace_back(info.m_strAddress.utf8_string(), session->StateOf(&info));
    }
    void OnCameraRead(const MyCameraInfo& info, bool basicArrived) override
    {
        read.emplace_back(info.m_strAddress.utf8_string(), basicArrived);
    }
    void OnCameraUnloading(const wxString& address) override { unloading.push_back(address.utf8_string()); }
};

class Session : public ::testing::Test {
protected:
    // The session gets its queue first, then the engine with its options, and last the observer,
    // so every load made by a test is observed.
    void SetUp() override
    {
        m_session = std::make_unique<CameraSession>(m_queue.Poster());
        VISCAEngine::Options o;
        o.bindAddress = kLocal;
        o.replyTimeoutMs = 600; // room for the sanitizer builds
        o.probeIntervalMs = 300;
        o.logTraffic = false;
        m_session->SetEngine(std::make_unique<VISCAEngine>(o));
        m_told.session = m_session.get();
        m_session->Subscribe(&m_told);
    }

    static MyCameraSource Source(const std::string& host)
    {
        MyCameraSource source;
        source.m_strIPAddress = wxString::FromUTF8(host + ":5961");
        return source;
    }

    // Runs the queue until the record is marked as loaded and returns it, or nullptr after the
    // default five seconds. The record is looked up anew each time, as it may not exist yet.
    MyCameraInfo* Loaded(const std::string& host)
    {
        const wxString address = wxString::FromUTF8(host + ":5961");
        if (!m_queue.RunUntil([&] {
                MyCameraInfo* info = m_session->Find(address);
                return info && info->m_bLoaded;
            }))
            return nullptr;
        return m_session->Find(address);
    }

    // Declared before the session so that it is destroyed after it; the session's poster points
    // here.
    OwnerQueue m_queue;
    std::unique_ptr<CameraSession> m_session;
    Told m_told;
};

TEST_F(Session, LoadsACameraIdentifiesAndReadsItAndSendsToIt)
{
    camsim_test::SimProcess sim({"--ip", "127.0.74.11,model=0801,rom=0456"}, 1);
    ASSERT_TRUE(sim.Ready());
    EXPECT_EQ(m_session->Load(Source("127.0.74.11")), CameraSession::LoadResult::Started);
    // A second load of the same address changes nothing, and the count stays at one.
    EXPECT_EQ(m_session->Load(Source("127.0.74.11")), CameraSession::LoadResult::Known);
    EXPECT_EQ(m_session->Count(), 1);

    MyCameraInfo* info = Loaded("127.0.74.11");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->m_strModel, "ZX-64");
    EXPECT_EQ(info->m_strROMVersion, "0456");
    EXPECT_EQ(m_session->StateOf(info), CameraSession::READ_DONE);
    // Only the start of the identification arrives as a state change; its successful end is told
    // through OnCameraRead instead.
    ASSERT_EQ(m_told.states.size(), 1u);
    EXPECT_EQ(m_told.states[0], std::make_pair(std::string("127.0.74.11:5961"), CameraSession::READ_IDENTIFYING));
    ASSERT_EQ(m_told.read.size(), 1u);
    EXPECT_TRUE(m_told.read[0].second) << "the basic block arrived";

    // A command and an inquiry, their results on the owning thread.
    std::optional<VISCAResult> zoom;
    // The four parameters are the hexadecimal digits of the zoom position: 4, 0, 0, 0 is 0x4000.
    // The returned 0 says only that the command was accepted; its result comes through the
    // callback.
    EXPECT_EQ(
        m_session->Send(info->m_strAddress, COM_ZOOM_DIRECT, {4, 0, 0, 0}, [&](const VISCAResult& r) { zoom = r; }), 0);
    ASSERT_TRUE(m_queue.RunUntil([&] { return zoom.has_value(); }));
    EXPECT_TRUE(zoom->Succeeded());
    int zoomNibble = -1; // the zoom travels for a while
    // Asks up to 30 times with pauses of 100 ms, so the lens has about three seconds to arrive.
    for (int i = 0; i < 30 && zoomNibble != 4; i++) {
        std::optional<VISCAResult> position;
        m_session->Send(info->m_strAddress, INQ_ZOOM_POSITION, {}, [&](const VISCAResult& r) { position = r; });
        ASSERT_TRUE(m_queue.RunUntil([&] { return position.has_value(); }));
        // The reply holds two leading bytes, four position digits and a terminator, as in 90 50 04
        // 00 00 00 FF; index 2 is the highest digit.
        ASSERT_EQ(position->reply.size(), 7u);
        zoomNibble = position->reply[2];
        m_queue.RunFor(100);
    }
    EXPECT_EQ(zoomNibble, 4) << "the camera went to zoom 0x4000";

    // A colour read fills the record and becomes the last colour values.
    EXPECT_FALSE(m_session->LastColors().valid);
    std::optional<bool> colour;
    ASSERT_TRUE(m_session->ReadBlock(info, CameraBlock::Color, [&](MyCameraInfo* record, bool ok, const std::string&) {
        EXPECT_EQ(record, info);
        colour = ok;
    }));
    ASSERT_TRUE(m_queue.RunUntil([&] { return colour.has_value(); }));
    EXPECT_TRUE(*colour);
    EXPECT_TRUE(m_session->LastColors().valid);
    EXPECT_EQ(m_session->LastColors().gain[0], info->m_nColorGain[0]);
    EXPECT_EQ(m_session->LastColors().hue[6], info->m_nColorHue[6]);

    // Nothing for an address the session does not hold.
    EXPECT_EQ(m_session->Send("127.0.74.99:5961", COM_ZOOM_STOP), -2);
}

TEST_F(Session, AKeypadReachesOnlyALoadedCamera)
{
    camsim_test::SimProcess sim({"--ip", "127.0.74.12"}, 1);
    ASSERT_TRUE(sim.Ready());
    wxString chosen;
    // The link takes a function instead of an address, so it follows whatever camera is chosen
    // later without being rebuilt.
    std::unique_ptr<KeypadLink> link = m_session->KeypadLinkTo([&] { return chosen; });
    EXPECT_FALSE(link->HasCamera());
    chosen = "127.0.74.12:5961";
    EXPECT_FALSE(link->HasCamera()) << "not loaded yet";
    m_session->Load(Source("127.0.74.12"));
    // True straight after Load, before the queue has run: the link asks whether the session holds
    // the camera, not whether reading it has finished.
    EXPECT_TRUE(link->HasCamera());
    EXPECT_EQ(link->Camera(), chosen);
    ASSERT_NE(Loaded("127.0.74.12"), nullptr);

    std::optional<VISCAResult> stored;
    link->Send(chosen, COM_MEMORY_SET, {5}, [&](const VISCAResult& r) { stored = r; });
    ASSERT_TRUE(m_queue.RunUntil([&] { return stored.has_value(); }));
    EXPECT_TRUE(stored->Succeeded());

    m_session->Unload(chosen);
    EXPECT_FALSE(link->HasCamera());
    // The chosen address has not changed; the link reports none because the session no longer
    // holds it.
    EXPECT_EQ(link->Camera(), "");
}

TEST_F(Session, ASilentCameraIsNotAnsweringAndUnloadingDropsWhatWasOnItsWay)
{
    const wxString dead = "127.0.74.98:5961";
    // No simulator runs at this address, so the identification can only time out.
    m_session->Load(Source("127.0.74.98"));
    MyCameraInfo* info = m_session->Find(dead);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(m_session->StateOf(info), CameraSession::READ_IDENTIFYING);
    ASSERT_TRUE(m_queue.RunUntil([&] { return m_session->StateOf(info) == CameraSession::READ_NOT_ANSWERING; }, 10000));
    EXPECT_FALSE(info->m_bLoaded);
    EXPECT_TRUE(m_told.read.empty());
    // Back online: identified again.
    m_session->SetOnline(dead, true);
    // The state changes within SetOnline itself, as the queue has not run since.
    EXPECT_EQ(m_session->StateOf(info), CameraSession::READ_IDENTIFYING);

    // A read on its way when the camera is unloaded reports no record.
    bool told = false;
    // Starts as the real record, so finding nullptr later proves that the callback cleared it; the
    // separate flag proves that the callback ran at all.
    MyCameraInfo* record = info;
    ASSERT_TRUE(m_session->ReadBlock(info, CameraBlock::Basic, [&](MyCameraInfo* r, bool, const std::string&) {
        told = true;
        record = r;
    }));
    m_session->Unload(dead);
    ASSERT_EQ(m_told.unloading, std::vector<std::string>{"127.0.74.98:5961"});
    EXPECT_EQ(m_session->Find(dead), nullptr);
    EXPECT_EQ(m_session->StateOf(info), CameraSession::READ_NONE);
    EXPECT_EQ(m_session->Count(), 0);
    ASSERT_TRUE(m_queue.RunUntil([&] { return told; }));
    EXPECT_EQ(record, nullptr);
    // Longer than twice the 600 ms reply timeout, so the identification restarted above has time
    // to end before its silence is checked.
    m_queue.RunFor(1500);
    EXPECT_TRUE(m_told.read.empty()) << "the identification of the unloaded camera never finished";
}

TEST_F(Session, ResultsArrivingAfterTheSessionIsGoneAreDropped)
{
    camsim_test::SimProcess sim({"--ip", "127.0.74.13"}, 1);
    ASSERT_TRUE(sim.Ready());
    m_session->Load(Source("127.0.74.13"));
    MyCameraInfo* info = Loaded("127.0.74.13");
    ASSERT_NE(info, nullptr);
    int results = 0;
    // The queue is not run between these sends and the end of the session, so no callback can have
    // been called before the session is gone.
    for (int i = 0; i < 3; i++)
        m_session->Send(info->m_strAddress, INQ_ZOOM_POSITION, {}, [&](const VISCAResult&) { results++; });
    m_session->Unsubscribe(&m_told);
    m_session.reset();
    // Whatever the engine posted is run only now; each such function has to notice that its
    // session no longer exists and leave the counter alone.
    m_queue.RunFor(500);
    EXPECT_EQ(results, 0);
}

} // namespace
