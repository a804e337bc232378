// The control panel in the running station against simulated cameras: what
// the buttons and keys send is checked by what the cameras do.
#include "AppHarness.h"
#include "MyButton.h"
#include "MyCombo.h"
#include "MyControlTabBase.h"
#include "MyEvents.h"
#include "MyKeypad.h"
#include "MyLabel.h"
#include "MyListCtrl.h"
#include "MyProperties.h"
#include "MyTabBasic.h"
#include "MySimpleWindow.h"
#include "MyToolbar.h"
#include "SimHarness.h"

#include <wx/button.h>
#include <wx/simplebook.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <chrono>
#include <thread>

using namespace camsim_test;

namespace {

using Clock = std::chrono::steady_clock;
// These tests use the 127.0.65 range, apart from the 127.0.66 range of the page tests.
constexpr const char* kStation = "127.0.65.1";

MyCameraSource Camera(const std::string& address)
{
    MyCameraSource s;
    s.m_strName = wxString::FromUTF8(("CAM " + address).c_str());
    // The address with its port is the key of the camera's record, so Select and WaitRead put the
    // same ":5961" behind the address.
    s.m_strIPAddress = wxString::FromUTF8((address + ":5961").c_str());
    s.m_strURL = s.m_strIPAddress;
    return s;
}

// Load only starts the reading of a camera, so tests can look at the panel meanwhile; WaitRead
// waits for its end. Pan and MoveTo talk to the camera from m_peer, so positions are set and
// checked without the station taking part.
class Panel : public StationTest {
protected:
    Panel() : StationTest(kStation) {}

    // Lists and ticks the camera at ADDRESS, then selects it as a click on its tile does.
    long Load(const std::string& address)
    {
        MyCameraSource source = Camera(address);
        const int count = Frame()->AddSourceItem(&source, -1);
        EXPECT_GT(count, 0);
        Frame()->GetCameraList()->CheckItem(count - 1, true);
        wxTheApp->ProcessPendingEvents();
        Select(address);
        // The index of the new tile, one less than the list's new length.
        return count - 1;
    }
    void Select(const std::string& address)
    {
        auto* event = new wxCommandEvent(wxEVT_COMMAND_IMAGE_PANEL_SELECTED);
        event->SetString(wxString::FromUTF8((address + ":5961").c_str()));
        // The handler takes over the event, and the call below processes it at once, so the
        // selection has been made when Select returns.
        App().QueueEvent(event);
        wxTheApp->ProcessPendingEvents();
    }
    std::string Info() { return Properties()->GetInfoText()->GetValue().utf8_string(); }
    bool WaitRead(const std::string& address, int ms = 5000)
    {
        // Control is enabled for the selected camera, so ADDRESS has to be the one selected;
        // waiting for another would run into the time limit.
        return RunLoopUntil(
            [&] {
                MyCameraInfo* info = Session()->Records().Find(wxString::FromUTF8((address + ":5961").c_str()));
                return info && info->m_bLoaded && Properties()->IsControlEnabled();
            },
            ms);
    }

    // A peer of the station for the checks, on its own address.
    UdpPeer m_peer{"127.0.65.2", 52381}; // cameras answer to port 52381
    int Pan(const char* camera)
    {
        int pan = 0, tilt = 0;
        // Clears late replies first, since WaitPan asks again and again and an old position could
        // pass for the new one.
        m_peer.ReceiveAll(10, 5);
        EXPECT_TRUE(PanTilt(m_peer.Ask(camera, Hex("81 09 06 12 FF")), pan, tilt));
        return pan;
    }
    bool WaitPan(const char* camera, int pan, int ms = 4000)
    {
        return RunLoopUntil([&] { return Pan(camera) == pan; }, ms);
    }
    void MoveTo(const char* camera, int pan)
    {
        // A negative pan is sent as a 16-bit two's complement number, one nibble per byte with the
        // highest first. -600 becomes 0xFDA8 and fills bytes 6 to 9 with 0F 0D 0A 08; the tilt in
        // bytes 10 to 13 stays 0.
        const unsigned p = static_cast<unsigned>(pan) & 0xFFFF;
        Bytes m = Hex("81 01 06 02 18 14 00 00 00 00 00 00 00 00 FF");
        for (int i = 0; i < 4; i++)
            m[6 + i] = (p >> (12 - 4 * i)) & 15;
        m_peer.Do(camera, m);
        // Waits for the camera to arrive, because a memory stored on the way would hold some
        // position in between.
        ASSERT_TRUE(WaitPan(camera, pan));
    }
};

TEST_F(Panel, LoadingACameraIdentifiesItAndReadsItsBasicSettings)
{
    SimProcess sim({"--ip", "127.0.65.11,model=0801,rom=0456"}, 1);
    ASSERT_TRUE(sim.Ready());
    // A red gain the camera has before it is loaded.
    m_peer.Do("127.0.65.11", Hex("81 01 04 43 00 00 05 0A FF"));

    EXPECT_FALSE(Properties()->IsControlEnabled()) << "nothing to control before a camera is read";
    Load("127.0.65.11");
    ASSERT_TRUE(WaitRead("127.0.65.11"));
    MyCameraInfo* info = Properties()->GetCurrentInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->m_strModel, "ZX-64");
    EXPECT_EQ(info->m_strLensModel, "QLB-04");
    // The nibbles 05 0A sent before loading, so the record was filled from the camera and not from
    // defaults.
    EXPECT_EQ(info->m_nRedGain, 0x5A);
    EXPECT_EQ(Info(), "127.0.65.11:5961\nModel: ZX-64, ROM: 0456");
    EXPECT_TRUE(Properties()->Keypad().GetKeypadDigit(5)->IsEnabled());
    EXPECT_EQ(Properties()->GetSimpleBook()->GetSelection(), 0);
}

TEST_F(Panel, ASilentCameraIsShownOfflineWhileAnotherIsControlledAtOnce)
{
    SimProcess sim({"--ip", "127.0.65.12,speed=40"}, 1);
    ASSERT_TRUE(sim.Ready());
    Load("127.0.65.98"); // nobody there
    // Long enough for the identification to start and far too short for it to be given up.
    RunLoopFor(50);
    EXPECT_NE(Info().find("Model: identifying..."), std::string::npos) << Info();

    // The live camera is read and steered while the silent one is still being asked.
    const auto start = Clock::now();
    Load("127.0.65.12");
    // The tight limit is the point: if the second camera had to queue behind the silent one's
    // timeouts, it would not be read within a second.
    ASSERT_TRUE(WaitRead("127.0.65.12", 1000));
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000));
    MoveTo("127.0.65.12", 300);
    Press(Properties()->Keypad().GetButtonPreset());
    // SET makes the next digits store instead of recall, and the second SET below turns that off
    // again. Key 4 stands for memory 3, as the camera counts from 0.
    Press(Properties()->Keypad().GetButtonSet());
    Press(Properties()->Keypad().GetKeypadDigit(4));
    // Moves away first, or the recall would have nothing to show.
    MoveTo("127.0.65.12", 0);
    Press(Properties()->Keypad().GetButtonSet());
    Press(Properties()->Keypad().GetKeypadDigit(4));
    EXPECT_TRUE(WaitPan("127.0.65.12", 300)) << "memory 3 stored and recalled";

    // The silent camera: offline, its controls off, the other still fine.
    Select("127.0.65.98");
    ASSERT_TRUE(RunLoopUntil([&] { return Info().find("Model: offline") != std::string::npos; }, 8000)) << Info();
    EXPECT_FALSE(Properties()->IsControlEnabled());
    Select("127.0.65.12");
    // Checked without waiting: the camera's record is already loaded, so selecting it is enough.
    EXPECT_TRUE(Properties()->IsControlEnabled());
}

TEST_F(Panel, APageBuiltAfterTheCameraWasReadSendsItNothing)
{
    SimProcess sim({"--ip", "127.0.65.14"}, 1);
    ASSERT_TRUE(sim.Ready());
    Load("127.0.65.14");
    ASSERT_TRUE(WaitRead("127.0.65.14"));
    // Lets the traffic of loading reach the log before its text is taken as the starting point.
    RunLoopFor(200);
    const wxString before = Frame()->GetLogCtrl()->GetValue();

    // A page whose rows come later, built once the camera is there: its
    // sliders' first positions (the focus lever's among them) are no
    // operator's moves.
    auto* page = new MyTabBasic(Properties()->GetSimpleBook(), wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxHSCROLL | wxVSCROLL);
    EXPECT_FALSE(page->IsBuilt());
    page->SetSession(Session());
    // Showing a camera on a page needs its rows, so this call builds them and sets the sliders.
    page->UpdateCameraInfoUI(Properties()->GetCurrentInfo(), false);
    EXPECT_TRUE(page->IsBuilt());
    EXPECT_NE(page->GetControl(9118), nullptr);
    // Another is built at idle time, asked nothing.
    auto* idle = new MyTabBasic(Properties()->GetSimpleBook(), wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxHSCROLL | wxVSCROLL);
    EXPECT_TRUE(RunLoopUntil([&] { return idle->IsBuilt(); }, 3000));
    RunLoopFor(300);
    // The log grows at its end, so what lies beyond the old length was written since the pages
    // were made.
    const wxString after = Frame()->GetLogCtrl()->GetValue().Mid(before.length());
    // In VISCA over IP, packets that start with 01 00 carry commands, while inquiries start with
    // 01 10. A page that merely reads would not fail here.
    EXPECT_EQ(after.Find("TX: 01 00"), wxNOT_FOUND) << after.utf8_string();
    page->Destroy();
    idle->Destroy();
}

TEST_F(Panel, AReadThatFailedBeforeThePageWasBuiltIsShownOnceItIs)
{
    // SAVE, REVERT and the status line come with the page's first rows.
    auto* page = new MyTabBasic(Properties()->GetSimpleBook(), wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxHSCROLL | wxVSCROLL);
    ASSERT_FALSE(page->IsBuilt());
    page->ShowReadStarted();
    // With no rows there is no status line to write to, so the page has to remember the outcome
    // until it is built.
    page->ShowReadResult(false, "no reply");
    EXPECT_FALSE(page->IsBuilt()) << "a read's outcome does not build the page";
    // Asking for the button is what builds the page, and with it the remembered message appears.
    ASSERT_NE(page->GetSaveButton(), nullptr);
    EXPECT_TRUE(page->IsBuilt());
    EXPECT_EQ(page->GetStatusText(), "The camera did not answer: the values shown are the last ones read.");
    page->ShowReadResult(true, "");
    EXPECT_EQ(page->GetStatusText(), "");
    page->Destroy();
}

TEST_F(Panel, KeypadButtonsStoreRecallAndNavigateTheMenu)
{
    SimProcess sim({"--ip", "127.0.65.13,speed=40"}, 1);
    ASSERT_TRUE(sim.Ready());
    Load("127.0.65.13");
    ASSERT_TRUE(WaitRead("127.0.65.13"));
    MyProperties* p = Properties();

    // Preset 125 (tens 120, key 5) is memory 124.
    MoveTo("127.0.65.13", -600);
    Press(p->Keypad().GetButtonPreset());
    Press(p->Keypad().GetButtonSet());
    // The combo supplies the tens and the key the last digit: 120 + 5 is preset 125.
    p->Keypad().GetKeypadCombo()->SetValue("120");
    Press(p->Keypad().GetKeypadDigit(5));
    EXPECT_EQ(p->Keypad().GetKeypadNumber()->GetLabel(), "125");
    MoveTo("127.0.65.13", 0);
    Press(p->Keypad().GetButtonSet());
    Press(p->Keypad().GetKeypadDigit(5));
    EXPECT_TRUE(WaitPan("127.0.65.13", -600));

    // OSD opens the camera's menu and the keypad navigates it; EXIT closes it.
    wxCommandEvent osd(wxEVT_BUTTON, Frame()->GetToolbar()->m_pOSD->GetId());
    Frame()->OnOSD(osd);
    // The keypad changes over once the menu is known to be open, so the label is awaited and not
    // read at once.
    ASSERT_TRUE(RunLoopUntil([&] { return p->Keypad().GetButtonClear()->GetLabel() == "EXIT"; }));
    EXPECT_FALSE(p->Keypad().GetKeypadDigit(1)->IsShown());
    EXPECT_EQ(p->Keypad().GetKeypadDigit(2)->GetName(), "UP");
    EXPECT_EQ(p->Keypad().GetKeypadDigit(2)->GetLabel(), "");
    EXPECT_TRUE(p->Keypad().GetKeypadDigit(2)->GetKeyPicture().IsOk());
    // The camera is asked too, since the labels alone would show no more than what the station
    // believes.
    EXPECT_EQ(m_peer.Ask("127.0.65.13", Hex("81 09 06 06 FF")), Hex("90 50 02 FF")) << "menu open";
    Press(p->Keypad().GetButtonClear());
    ASSERT_TRUE(RunLoopUntil([&] { return p->Keypad().GetButtonClear()->GetLabel() == "CLEAR"; }));
    EXPECT_TRUE(p->Keypad().GetKeypadDigit(1)->IsShown());
    EXPECT_EQ(p->Keypad().GetKeypadDigit(2)->GetName(), "2");
    EXPECT_EQ(m_peer.Ask("127.0.65.13", Hex("81 09 06 06 FF")), Hex("90 50 03 FF")) << "menu closed";
}

TEST_F(Panel, TheKeyboardDrivesTheKeypad)
{
    SimProcess sim({"--ip", "127.0.65.14,speed=40"}, 1);
    ASSERT_TRUE(sim.Ready());
    Load("127.0.65.14");
    ASSERT_TRUE(WaitRead("127.0.65.14"));
    MyProperties* p = Properties();
    MoveTo("127.0.65.14", 450);
    Press(p->Keypad().GetButtonPreset());
    Press(p->Keypad().GetButtonSet());
    Press(p->Keypad().GetKeypadDigit(1)); // memory 0 here, from the buttons
    // Ends storing, so that Enter recalls memory 0 further down instead of overwriting it with the
    // position at 0.
    Press(p->Keypad().GetButtonSet());
    MoveTo("127.0.65.14", 0);

    // Typed on the keyboard with the panel focused: "1" then Enter recalls memory 0.
    p->Keypad().GetKeypadDigit(5)->SetFocus();
    // Sends the key to the frame as wxEVT_CHAR_HOOK, with the focused window as its source, so the
    // focus has to be set beforehand.
    auto key = [&](int code) {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = code;
        event.SetEventObject(wxWindow::FindFocus());
        Frame()->GetEventHandler()->ProcessEvent(event);
    };
    key('1');
    // The underscore marks a number still being typed; it goes away when Enter sends it.
    EXPECT_EQ(p->Keypad().GetKeypadNumber()->GetLabel(), "1_");
    EXPECT_EQ(Pan("127.0.65.14"), 0) << "nothing is sent before Enter";
    key(WXK_RETURN);
    EXPECT_TRUE(WaitPan("127.0.65.14", 450));
    EXPECT_EQ(p->Keypad().GetKeypadNumber()->GetLabel(), "1");
}

TEST_F(Panel, PresetRecallReachesTheCameraRightAfterTheKey)
{
    // The test plays the camera: it sees each datagram as it arrives.
    UdpPeer camera("127.0.65.15", 52381);
    ASSERT_TRUE(camera.Bound());
    std::atomic<bool> stop{false};
    std::vector<double> delays;
    // Guards the delays and the time of the key press, which the test and the answering thread
    // share.
    std::mutex mutex;
    Clock::time_point pressed;
    std::thread answer([&] {
        while (!stop) {
            // The short timeout lets the loop look at the stop flag even when nothing arrives.
            auto r = camera.Receive(20);
            if (!r)
                continue;
            const auto now = Clock::now();
            Bytes reply = Hex("02 01 00 01 00 00 00 00 01"); // a reset's answer
            if (r->type != 0x0200) {
                // Packet type 01 11, length 3 and an acknowledgement, sent for every command. An
                // inquiry gets the version reply of 10 bytes instead, whatever it asked for.
                reply = {0x01, 0x11, 0x00, 0x03, 0, 0, 0, 0, 0x90, 0x41, 0xFF};
                if (r->message.size() > 1 && r->message[1] == 0x09)
                    reply = Hex("01 11 00 0A 00 00 00 00 90 50 00 20 06 10 01 23 02 FF");
                // Bytes 4 to 7 are the sequence number, copied from the request so that the
                // station can match the reply to it.
                for (int i = 0; i < 4; i++)
                    reply[4 + i] = r->raw[4 + i];
                // 3F 02 is the recall of a memory, so other commands add no delay to the list.
                if (r->message.size() > 4 && r->message[3] == 0x3F && r->message[4] == 0x02) {
                    std::lock_guard<std::mutex> lock(mutex);
                    delays.push_back(std::chrono::duration<double, std::milli>(now - pressed).count());
                }
            }
            camera.SendRaw("127.0.65.1", reply);
        }
    });
    Load("127.0.65.15");
    RunLoopUntil([&] { return Properties()->GetCurrentInfo() && Properties()->GetCurrentInfo()->m_bLoaded; }, 5000);
    MyProperties* p = Properties();
    Press(p->Keypad().GetButtonPreset());
    for (int i = 0; i < 20; i++) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            pressed = Clock::now();
        }
        // Runs through keys 1 to 9 and starts over: i = 8 is key 9 and i = 9 is key 1 again.
        Press(p->Keypad().GetKeypadDigit(1 + i % 9));
        RunLoopUntil(
            [&] {
                std::lock_guard<std::mutex> lock(mutex);
                // One recall is awaited before the next key, so each delay is measured from its
                // own press.
                return delays.size() == (size_t)i + 1;
            },
            1000);
    }
    stop = true;
    // After the join the thread is gone, so the delays can be read and sorted without the lock.
    answer.join();
    ASSERT_EQ(delays.size(), 20u) << "every recall reached the camera";
    std::sort(delays.begin(), delays.end());
    printf("preset recall, key to datagram: median %.3f ms, slowest %.3f ms (20 keys)\n", delays[10], delays.back());
}

TEST_F(Panel, AColumnKeypadControlsItsOwnCameraAndNothingWithout)
{
    SimProcess sim({"--ip", "127.0.65.16,speed=40"}, 1);
    ASSERT_TRUE(sim.Ready());
    Load("127.0.65.16");
    ASSERT_TRUE(WaitRead("127.0.65.16"));
    MoveTo("127.0.65.16", -250);
    // Stored by the peer directly, so the station's own keypad has no part in it.
    m_peer.Do("127.0.65.16", Hex("81 01 04 3F 01 07 FF")); // memory 7 here
    MoveTo("127.0.65.16", 0);

    auto* keypad = new MyKeypad(Frame(), wxSize(300, 200));
    keypad->SetSession(Session());
    EXPECT_FALSE(keypad->IsShown()) << "shown by its column's button";
    MessageBoxCatcher boxes;
    // Without a record: the notice for a missing function, and nothing else.
    Press(keypad->GetKeypadDigit(8));
    ASSERT_EQ(boxes.m_shown.size(), 1u);
    EXPECT_EQ(boxes.m_shown[0].second, "Notice");
    Press(keypad->GetButtonPreset());
    Press(keypad->GetKeypadDigit(8));
    // Time for a wrongly sent recall to move the camera before the pan is checked.
    RunLoopFor(200);
    EXPECT_EQ(Pan("127.0.65.16"), 0);
    EXPECT_EQ(keypad->GetKeypadNumber()->GetLabel(), "NUMBER");

    // With its record: key 8 recalls memory 7 of that camera.
    keypad->SetCameraInfo(Session()->Records().Find("127.0.65.16:5961"));
    // PRESET was pressed before the record was set and still holds, so the digit alone recalls.
    Press(keypad->GetKeypadDigit(8));
    EXPECT_TRUE(WaitPan("127.0.65.16", -250));
    EXPECT_EQ(keypad->GetKeypadNumber()->GetLabel(), "8");
    keypad->Destroy();
}

} // namespace
