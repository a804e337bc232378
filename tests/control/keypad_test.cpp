// The keypad against a simulated camera: what each key sends is checked by
// what the camera does (its position, its menu), not by the log.
#include "KeypadLogic.h"
#include "SimHarness.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>

namespace {

using Clock = std::chrono::steady_clock;
// The engines in these tests bind to this address, while the simulated cameras answer on other
// addresses of the same loopback range.
constexpr const char* kLocal = "127.0.73.1";

// The keypad's thread: results are brought here as the window's thread gets them.
class Pump {
public:
    // May be called from another thread than the one running the tests. It only queues FN, so
    // keypad code runs nowhere but inside RunUntil, on the caller's thread.
    void Post(std::function<void()> fn)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_work.push_back(std::move(fn));
        m_ready.notify_all();
    }
    // Runs posted work until DONE holds or MS pass.
    bool RunUntil(const std::function<bool()>& done, int ms = 3000)
    {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            std::deque<std::function<void()>> work;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                // The wait is cut into pieces of 20 ms because DONE can become true without a
                // Post, as the clock test in RunFor does, and then nobody would notify.
                if (m_work.empty() && !done())
                    m_ready.wait_until(lock, std::min(end, Clock::now() + std::chrono::milliseconds(20)));
                // The batch is taken out under the lock but run after the lock is released. A
                // function run from it may Post again, which would deadlock on this non-recursive
                // mutex if it were still held.
                work.swap(m_work);
            }
            for (auto& fn : work)
                fn();
            // Checked after the batch and before the deadline: work already queued is run even if
            // DONE held on entry, and a result that arrives at the last moment still counts as
            // success.
            if (done())
                return true;
            if (Clock::now() >= end)
                return false;
        }
    }
    void RunFor(int ms)
    {
        // Runs for the whole time even when no work comes, so a test can show that nothing more
        // was sent. The extra 100 ms puts the deadline behind the moment at which the condition
        // turns true.
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        RunUntil([&] { return Clock::now() >= end; }, ms + 100);
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::function<void()>> m_work;
};

class EngineLink : public KeypadLink {
public:
    EngineLink(VISCAEngine& engine, std::string address, Pump& pump)
        : m_engine(engine), m_address(address), m_pump(pump)
    {
    }
    bool HasCamera() const override { return m_camera; }
    wxString Camera() const override { return m_camera ? wxString(m_address) : wxString(); }
    void Send(const wxString& camera, VISCA_COMMAND_TYPE type, const std::array<unsigned char, 18>& args,
              Done done) override
    {
        // Recorded before the engine gets the request, so the lists hold what the keypad sent,
        // whether or not a camera answers.
        m_sent.push_back(type);
        m_sentTo.push_back({camera.ToStdString(), type});
        VISCARequest r;
        r.type = type;
        r.args = args;
        // The callback holds the pump and not the link, so an answer that comes late does not
        // touch the link.
        Pump* pump = &m_pump;
        // The result is copied into the posted function, which runs after this callback has
        // returned.
        m_engine.Submit(camera.ToStdString(), false, r,
                        [pump, done](const VISCAResult& result) { pump->Post([done, result]() { done(result); }); });
    }
    // Another camera is chosen.
    void Choose(const std::string& address) { m_address = address; }
    // Tests clear this to play a panel without a camera; Camera() then gives an empty string.
    bool m_camera = true;
    std::vector<VISCA_COMMAND_TYPE> m_sent;
    std::vector<std::pair<std::string, VISCA_COMMAND_TYPE>> m_sentTo;

private:
    VISCAEngine& m_engine;
    std::string m_address;
    Pump& m_pump;
};

class RecordingView : public KeypadView {
public:
    void ShowNumber(const wxString& number) override { m_number = number; }
    void ShowMenuLayout(bool functionButtonsEnabled) override
    {
        m_layout = "menu";
        m_functionsEnabled = functionButtonsEnabled;
        // Both layouts set the label of the clear button too. "EXIT" together with the layout
        // "digits" can therefore only come from a later SetClearLabel, which is how the pattern
        // test recognises its edit mode.
        m_clear = "EXIT";
    }
    void ShowDigitLayout() override
    {
        m_layout = "digits";
        m_functionsEnabled = true;
        m_clear = "CLEAR";
    }
    void SetClearLabel(const wxString& label) override { m_clear = label; }
    void ShowSetSelected(bool selected) override { m_set = selected; }
    void Notice(const wxString& message) override { m_notices.push_back(message); }

    // A start value that no key produces: finding it unchanged shows that ShowNumber was not
    // called.
    wxString m_number = "NUMBER";
    std::string m_layout = "digits";
    bool m_functionsEnabled = true;
    wxString m_clear = "CLEAR";
    bool m_set = false;
    std::vector<wxString> m_notices;
};

// One simulator process serves the whole suite, while engine, link, view and keypad are new for
// each test. Memories, swings, patterns and groups stored by one test stay in the camera, so the
// tests use different numbers for them.
class Keypad : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_camera = new camsim_test::SimProcess({"--ip", "127.0.73.11,speed=40", "--reply-port", "52381"}, 1);
    }
    static void TearDownTestSuite()
    {
        delete s_camera;
        s_camera = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_camera->Ready());
        VISCAEngine::Options o;
        o.bindAddress = kLocal;
        o.logTraffic = false;
        o.replyTimeoutMs = 600; // room for the sanitizer builds
        // Built in the order of their references: the link needs the engine and the pump, the
        // keypad needs the view and the link.
        m_engine = std::make_unique<VISCAEngine>(o);
        m_link = std::make_unique<EngineLink>(*m_engine, kCamera, m_pump);
        m_keypad = std::make_unique<KeypadLogic>(m_view, *m_link);
        // An earlier test may have left the menu open or the camera elsewhere. Both commands go
        // through Do, past the link, so m_sent is still empty when the test begins.
        Do(COM_SYS_MENU_EXIT);
        MoveTo(0);
    }

    VISCAResult Do(VISCA_COMMAND_TYPE type, std::array<unsigned char, 18> args = {})
    {
        std::promise<VISCAResult> done;
        VISCARequest r;
        r.type = type;
        r.args = args;
        // Sends straight to the engine and blocks until the answer or the failure is reported. The
        // callback may refer to the local promise because get() keeps this frame alive until the
        // value is set. Neither the link nor the pump takes part.
        m_engine->Submit(kCamera, false, r, [&](const VISCAResult& result) { done.set_value(result); });
        return done.get_future().get();
    }
    int Pan()
    {
        const VISCAResult r = Do(INQ_PT_POSITION);
        int pan = 0, tilt = 0;
        EXPECT_TRUE(camsim_test::PanTilt(r.reply, pan, tilt));
        return pan;
    }
    // 1 menu on, 0 off (the camera's answer to the menu inquiry: 2 or 3).
    int MenuOpen()
    {
        const VISCAResult r = Do(INQ_SYS_MENU_MODE);
        // An empty or short reply, as after a timeout, counts as closed; the size is checked
        // before the third byte is read.
        return r.reply.size() > 2 && r.reply[2] == 2 ? 1 : 0;
    }
    void MoveTo(int pan)
    {
        std::array<unsigned char, 18> a{};
        a[8] = 0x18;
        a[9] = 0x14;
        // The position travels as 16 bits in two's complement, four bits per argument, highest
        // first. For -500 this is 0xFE0C, sent as 15, 14, 0, 12; for 300 it is 0x012C, sent as 0,
        // 1, 2, 12.
        const unsigned p = static_cast<unsigned>(pan) & 0xFFFF;
        a[10] = (p >> 12) & 15;
        a[11] = (p >> 8) & 15;
        a[12] = (p >> 4) & 15;
        a[13] = p & 15;
        ASSERT_TRUE(Do(COM_PAN_TILT_DRIVE_ABSOLUTE_POSITION, a).Succeeded());
        // Waits until the camera reports the position itself, so that a following store or recall
        // starts from a known place.
        ASSERT_TRUE(WaitForPan(pan));
    }
    bool WaitForPan(int pan, int ms = 3000)
    {
        // Polls the camera through Do and does not run the pump: results for the keypad that
        // arrive meanwhile stay queued until the next RunFor or RunUntil. The match is exact, with
        // no tolerance.
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < end) {
            if (Pan() == pan)
                return true;
            camsim_test::SleepMs(20);
        }
        return false;
    }
    // Stores the camera's position at PAN into memory INDEX.
    void Store(int index, int pan)
    {
        MoveTo(pan);
        std::array<unsigned char, 18> a{};
        // Memory numbers count from 0 and fill one byte, so 255 is the highest that can be stored
        // here.
        a[0] = static_cast<unsigned char>(index);
        ASSERT_TRUE(Do(COM_MEMORY_SET, a).Succeeded());
    }
    // Presses KEY and lets the results come back.
    void Press(int digit, int tens = 0)
    {
        m_keypad->Key(digit, tens);
        // The full 150 ms are always spent, so counts of sent commands read after a press include
        // those sent in reply to its results.
        m_pump.RunFor(150);
    }
    void PressSet()
    {
        m_keypad->Set();
        m_pump.RunFor(150);
    }

    static constexpr const char* kCamera = "127.0.73.11";
    static camsim_test::SimProcess* s_camera;
    std::unique_ptr<VISCAEngine> m_engine;
    Pump m_pump;
    RecordingView m_view;
    std::unique_ptr<EngineLink> m_link;
    std::unique_ptr<KeypadLogic> m_keypad;
};
camsim_test::SimProcess* Keypad::s_camera = nullptr;

TEST_F(Keypad, PresetsAreStoredAndRecalledThroughTheTensChoice)
{
    m_keypad->ChooseFunction(KeypadLogic::FUNCTION_PRESET);
    // SET, tens 20, key 5: memory 24 takes the position; the display shows 25.
    MoveTo(300);
    // The number shown is tens plus key, and the memory is one less: 20 + 5 shows 25 and means
    // memory 24.
    PressSet();
    EXPECT_TRUE(m_view.m_set);
    Press(5, 20);
    EXPECT_EQ(m_view.m_number, "25");
    MoveTo(-500);
    // SET stays selected after storing, so this press releases it. If it were still selected, key
    // 5 would overwrite memory 24 with -500 and the camera would never return to 300.
    PressSet();
    Press(5, 20);
    EXPECT_TRUE(WaitForPan(300)) << "memory 24 recalled";

    // Tens 250: key 6 is memory 255, key 7 would be 256 and sends nothing.
    Store(255, 700);
    MoveTo(0);
    Press(6, 250);
    EXPECT_EQ(m_view.m_number, "256");
    EXPECT_TRUE(WaitForPan(700));
    // Taken after the last valid key. 250 + 7 would be memory 256, beyond one byte, and 0 + 0
    // would be memory -1; both must leave the count as it is, and the first must also leave the
    // display at 256.
    const size_t sent = m_link->m_sent.size();
    Press(7, 250);
    EXPECT_EQ(m_link->m_sent.size(), sent);
    EXPECT_EQ(m_view.m_number, "256");
    // Key 0 with tens 0 names no memory.
    Press(0, 0);
    EXPECT_EQ(m_link->m_sent.size(), sent);
}

TEST_F(Keypad, SwingIsStoredInTheCamerasMenuAndRecalled)
{
    Store(10, -400);
    Store(11, 400);
    MoveTo(0);
    m_keypad->ChooseFunction(KeypadLogic::FUNCTION_SWING);
    PressSet();
    // With SET selected, the key opens the editing of swing 1 in the camera's menu instead of
    // recalling it.
    Press(1);
    // The keypad navigates the camera's menu; storing is not to be interrupted.
    EXPECT_EQ(m_view.m_layout, "menu");
    EXPECT_FALSE(m_view.m_functionsEnabled);
    EXPECT_EQ(m_view.m_clear, "EXIT");
    EXPECT_EQ(MenuOpen(), 1);
    // The cursor starts on memory 0: RIGHT is +10, DOWN +1.
    Press(KeypadLogic::DigitOfMenuKey(KeypadLogic::MENU_RIGHT));
    // The cursor is now on 0 + 10 = 10, and after DOWN on 11: the two memories stored above.
    Press(KeypadLogic::DigitOfMenuKey(KeypadLogic::MENU_ENTER));
    Press(KeypadLogic::DigitOfMenuKey(KeypadLogic::MENU_DOWN));
    Press(KeypadLogic::DigitOfMenuKey(KeypadLogic::MENU_ENTER));
    m_keypad->Clear();
    // The keypad leaves the menu layout only when the camera's answer to EXIT has come through the
    // pump, so the layout has to be waited for.
    ASSERT_TRUE(m_pump.RunUntil([&] { return m_view.m_layout == "digits"; }));
    EXPECT_EQ(m_keypad->GetFunction(), KeypadLogic::FUNCTION_SWING);
    EXPECT_EQ(MenuOpen(), 0);

    // SET was still selected through the editing; this press releases it.
    PressSet(); // recall from now on
    Press(1);
    EXPECT_EQ(m_view.m_number, "1");
    EXPECT_TRUE(WaitForPan(-400));
    EXPECT_TRUE(WaitForPan(400)) << "the swing moves between its two memories";
    // A swing goes on between its ends by itself, and the camera is shared with the tests that
    // follow.
    Do(COM_PAN_TILT_DRIVE_STOP);
}

TEST_F(Keypad, PatternEditRecordsPresetRecallsUntilSet)
{
    Store(20, -300);
    Store(21, 600);
    MoveTo(0);
    m_keypad->ChooseFunction(KeypadLogic::FUNCTION_PATTERN);
    PressSet();
    Press(2);
    EXPECT_TRUE(m_keypad->IsPatternEdit());
    EXPECT_EQ(m_view.m_clear, "EXIT");
    EXPECT_EQ(m_view.m_layout, "digits");
    // During pattern edit the keys recall presets although SET is selected.
    Press(1, 20);
    EXPECT_TRUE(WaitForPan(-300));
    Press(2, 20);
    EXPECT_TRUE(WaitForPan(600));
    PressSet(); // ends the recording
    EXPECT_FALSE(m_keypad->IsPatternEdit());
    EXPECT_FALSE(m_view.m_set);
    EXPECT_EQ(m_view.m_clear, "CLEAR");

    // The recording ended at 600, so the camera is moved away first; only playing the pattern can
    // bring it back there.
    MoveTo(0);
    Press(2);
    EXPECT_TRUE(WaitForPan(600)) << "the pattern plays its recalls and ends at the last";
}

TEST_F(Keypad, GroupMenuBackClosesTheMenuAndReturns)
{
    Store(30, 500);
    MoveTo(0);
    m_keypad->ChooseFunction(KeypadLogic::FUNCTION_GROUP);
    PressSet();
    Press(3);
    EXPECT_EQ(m_view.m_layout, "menu");
    // Cursor to memory 30 and add it.
    for (int i = 0; i < 3; i++)
        Press(KeypadLogic::DigitOfMenuKey(KeypadLogic::MENU_RIGHT));
    // Three steps of 10 from memory 0 have put the cursor on 30.
    Press(KeypadLogic::DigitOfMenuKey(KeypadLogic::MENU_ENTER));
    // BACK leaves the menu's top level: the camera says so and the keypad returns.
    Press(KeypadLogic::DigitOfMenuKey(KeypadLogic::MENU_BACK));
    // Clear() is not called here: the return to the digits follows from the camera's answer to
    // BACK alone.
    ASSERT_TRUE(m_pump.RunUntil([&] { return m_view.m_layout == "digits"; }));
    EXPECT_EQ(MenuOpen(), 0);
    PressSet();
    Press(3);
    EXPECT_TRUE(WaitForPan(500)) << "the group visits memory 30";
}

TEST_F(Keypad, MenuKeysWithoutAnAnswerSendNoStop)
{
    m_keypad->SetFunction(KeypadLogic::FUNCTION_MENU);
    EXPECT_EQ(m_view.m_layout, "menu");
    EXPECT_TRUE(m_view.m_functionsEnabled) << "entered from no function";
    VISCAEngine::Options o;
    o.bindAddress = kLocal;
    o.logTraffic = false;
    // Short enough that the request has failed well before the 400 ms of RunFor are over.
    o.replyTimeoutMs = 100;
    m_engine = std::make_unique<VISCAEngine>(o);
    // No simulator is started at this address, so each command sent there ends without an answer.
    EngineLink dead(*m_engine, "127.0.73.99", m_pump);
    KeypadLogic keypad(m_view, dead);
    keypad.SetFunction(KeypadLogic::FUNCTION_MENU);
    keypad.Key(KeypadLogic::DigitOfMenuKey(KeypadLogic::MENU_LEFT), 0);
    m_pump.RunFor(400);
    // A drive that was answered is followed by a STOP, as the next test shows. Here the drive is
    // the only command, since its failure must not lead to another one.
    EXPECT_EQ(dead.m_sent, std::vector<VISCA_COMMAND_TYPE>{COM_PAN_TILT_DRIVE_LEFT});
    keypad.Clear(); // EXIT without an answer changes nothing
    m_pump.RunFor(400);
    EXPECT_EQ(m_view.m_layout, "menu");
    EXPECT_EQ(keypad.GetFunction(), KeypadLogic::FUNCTION_MENU);
}

TEST_F(Keypad, AMenuStepsStopGoesToTheCameraOfItsDriveOrBeforeItIsUnloaded)
{
    // The camera's own menu is closed, so the keypad's menu steps pan it.
    camsim_test::SimProcess other({"--ip", "127.0.73.12,speed=40"}, 1);
    ASSERT_TRUE(other.Ready());
    const std::string b = "127.0.73.12";
    // The first pass only chooses another camera; the second also unloads the old one while its
    // drive is still unfinished for the keypad.
    for (bool unload : {false, true}) {
        m_link->m_sentTo.clear();
        m_keypad->SetFunction(KeypadLogic::FUNCTION_MENU);
        m_keypad->Key(KeypadLogic::DigitOfMenuKey(KeypadLogic::MENU_LEFT), 0);
        // Another camera is chosen before the drive's answer is taken in.
        m_link->Choose(b);
        if (unload) {
            m_engine->Forget(kCamera, false);
            m_keypad->CameraUnloaded(kCamera);
        }
        m_pump.RunFor(300);
        // The same in both passes: the STOP goes to the camera that was driven, although the link
        // now names the other one.
        const std::vector<std::pair<std::string, VISCA_COMMAND_TYPE>> expected = {{kCamera, COM_PAN_TILT_DRIVE_LEFT},
                                                                                  {kCamera, COM_PAN_TILT_DRIVE_STOP}};
        EXPECT_EQ(m_link->m_sentTo, expected) << (unload ? "unloaded" : "chosen");
        // The camera stands: two readings a moment apart agree.
        const int pan = Pan();
        camsim_test::SleepMs(100);
        EXPECT_EQ(Pan(), pan) << (unload ? "unloaded" : "chosen");
        // The next pass, and its drive, must start on the first camera again.
        m_link->Choose(kCamera);
        MoveTo(0);
    }
}

TEST_F(Keypad, OnScreenMenuCommandOpensAndClosesTheCamerasMenu)
{
    m_keypad->ChooseFunction(KeypadLogic::FUNCTION_PRESET);
    m_keypad->ToggleCameraMenu();
    ASSERT_TRUE(m_pump.RunUntil([&] { return m_view.m_layout == "menu"; }));
    EXPECT_EQ(MenuOpen(), 1);
    // Unlike while a swing is being stored, the function buttons stay usable when the menu was
    // opened by command.
    EXPECT_TRUE(m_view.m_functionsEnabled);
    m_keypad->ToggleCameraMenu();
    ASSERT_TRUE(m_pump.RunUntil([&] { return m_view.m_layout == "digits"; }));
    EXPECT_EQ(MenuOpen(), 0);
    // Closing the menu does not bring back PRESET, which was chosen before it was opened.
    EXPECT_EQ(m_keypad->GetFunction(), KeypadLogic::FUNCTION_NONE);
}

TEST_F(Keypad, NoFunctionOrNoCamera)
{
    Press(3);
    ASSERT_EQ(m_view.m_notices.size(), 1u);
    EXPECT_EQ(m_view.m_notices[0], "Select a function out of PRESET, SWING, PATTERN, and GROUP.");
    EXPECT_TRUE(m_link->m_sent.empty());

    // Without a camera the panel's keypad still shows the number; a column's does nothing.
    m_link->m_camera = false;
    m_keypad->ChooseFunction(KeypadLogic::FUNCTION_SWING);
    Press(4);
    EXPECT_EQ(m_view.m_number, "4");
    RecordingView columnView;
    // The third argument makes this a column's keypad. It shares the link without a camera with
    // the panel's keypad, so the last check on m_sent covers both.
    KeypadLogic column(columnView, *m_link, true);
    column.ChooseFunction(KeypadLogic::FUNCTION_SWING);
    column.Key(4, 0);
    column.Set();
    EXPECT_EQ(columnView.m_number, "NUMBER");
    EXPECT_FALSE(column.IsSetSelected());
    EXPECT_TRUE(m_link->m_sent.empty());
}

} // namespace
