// The four control pages in the running station against simulated cameras
// and against a camera the test plays itself: what the pages show is what
// the camera holds, what they send is checked by asking the camera.
#include "AppHarness.h"
#include "AppLog.h"
#include "ControlIds.h"
#include "LogCapture.h"
#include "MyButton.h"
#include "MyCombo.h"
#include "MyControlTabBase.h"
#include "MyTabColor.h"
#include "MyEvents.h"
#include "MyListCtrl.h"
#include "MyProperties.h"
#include "MySimpleWindow.h"
#include "MySlider.h"
#include "MyValueBox.h"
#include "PlayedCamera.h"
#include "SimHarness.h"

#include <wx/simplebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

using namespace camsim_test;

namespace {

using Clock = std::chrono::steady_clock;
// The fixture and the played camera are both given this address; simulated cameras and the
// checking peer sit on other addresses of 127.0.66, so each can have a socket of its own on one
// machine.
constexpr const char* kStation = "127.0.66.1";
// The values index both the tab buttons and the book's pages, so their order has to stay the order
// of the pages in the station.
enum Tab { BASIC, PICTURE, ADVANCED, COLOR };

// Builds the list entry for a camera. The text with ":5961" also serves as the key of the camera's
// record: Load selects the camera and looks its record up with exactly this string.
MyCameraSource Camera(const std::string& address)
{
    MyCameraSource s;
    s.m_strName = wxString::FromUTF8(("CAM " + address).c_str());
    s.m_strIPAddress = wxString::FromUTF8((address + ":5961").c_str());
    s.m_strURL = s.m_strIPAddress;
    return s;
}

// A camera the test plays that keeps the colour gains it is sent and reports
// them and its hues in its colour blocks; its hue block can fall silent.
class ColourCamera {
public:
    // The handler runs on the played camera's thread and reaches the state through this. As
    // m_camera is declared last, the mutex, the gains and the hues are constructed before that
    // thread can ask for them.
    explicit ColourCamera(const char* address)
        : m_camera(address, kStation, [this](const Bytes& m, std::vector<Bytes>& replies, bool& silent) {
              return Answer(m, replies, silent);
          })
    {
    }
    bool Bound() const { return m_camera.Bound(); }
    void SetLatency(int ms) { m_camera.latencyMs = ms; }
    // Atomic because the test flips it while the camera's thread may be reading it in Answer.
    std::atomic<bool> silentHueBlock{false};
    std::vector<PlayedCamera::Arrival> Arrivals() { return m_camera.Arrivals(); }
    int Gain(int c)
    {
        // The camera's thread writes the gains, so the test reads them under the same lock. C is 0
        // to 6 and is not checked.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_gains[c];
    }

private:
    // Answers the version inquiry, the block inquiries and the colour gain commands. False means
    // the message was none of these and no reply was added.
    bool Answer(const Bytes& m, std::vector<Bytes>& replies, bool& silent)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m.size() == 5 && m[1] == 0x09 && m[2] == 0x00 && m[3] == 0x02) {
            // Bytes 4 and 5 carry 06 10, the model number the simulated cameras of these tests get
            // with model=0610, so the station treats both kinds of camera alike.
            replies.push_back(Hex("90 50 00 00 06 10 01 23 02 FF"));
        } else if (m.size() == 6 && m[1] == 0x19 && m[2] == 0x7E && m[3] == 0x7E) {
            // Block 4 holds the hues. The flag is or-ed in, so a silence the caller already asked
            // for is kept.
            silent = silent || (m[4] == 0x04 && silentHueBlock);
            replies.push_back(Block(m[4]));
        } else if (m.size() == 10 && m[1] == 0x01 && m[3] == 0x1F && m[4] == 0x49 && m[6] < 7) {
            // The gain comes as two nibbles, high one first: 08 00 is 8 * 16 + 0 = 128 and 0F 0F
            // is 255. The test of m[6] above keeps the index inside the seven gains. The command
            // gets two replies, the acknowledgement and then the completion.
            m_gains[m[6]] = (m[7] & 15) * 16 + (m[8] & 15);
            replies = {Hex("90 41 FF"), Hex("90 51 FF")};
        } else {
            return false;
        }
        return true;
    }
    // A 16-byte block reply: colour blocks from the held values, the others neutral.
    Bytes Block(uint8_t kind)
    {
        // Everything not set below stays zero, and the frame is fixed: 90 50 in front, FF in byte
        // 15.
        Bytes b(16, 0);
        b[0] = 0x90;
        b[1] = 0x50;
        b[15] = 0xFF;
        if (kind == 3 || kind == 4) {
            // Seven 8-bit values are packed into bytes 2 to 14. The first five take two bytes
            // each, one nibble per byte, and the last two share bytes 12 to 14.
            const std::array<int, 7>& v = kind == 3 ? m_gains : m_hues;
            for (int k = 0; k < 5; ++k) {
                b[2 + 2 * k] = static_cast<uint8_t>(v[k] >> 4);
                b[3 + 2 * k] = static_cast<uint8_t>(v[k] & 15);
            }
            b[12] = static_cast<uint8_t>(v[5] >> 4);
            // The low nibble of the sixth value fills the upper half of byte 13, and bit 7 of the
            // seventh goes into bit 0. With both values at 0x80, byte 12 is 8, byte 13 is 1 and
            // byte 14 is 0.
            b[13] = static_cast<uint8_t>((v[5] & 15) << 4 | (v[6] >> 7 & 1));
            // Bits 6 to 4 of the seventh value go to the top three bits and its low nibble to the
            // bottom four. Bit 4 stays clear, so this byte can never become FF, the value that
            // ends a message.
            b[14] = static_cast<uint8_t>((v[6] >> 4 & 7) << 5 | (v[6] & 15));
        } else if (kind == 0 || kind == 1) {
            b[7] = 0x0F;       // full auto exposure, gain limit 15
            b[10] = 0x0B;      // shutter
            b[12] = 0x50;      // aperture 5, gain 1
            // The brightness sits in the upper five bits: 16 shifted by three gives 0x80.
            b[13] = 0x10 << 3; // bright
        } else if (kind == 2) {
            b[7] = 0x18;
            b[8] = 0x09;
        }
        return b;
    }

    std::mutex m_mutex;
    // The drag test relies on the master gain starting at 0, since it asserts that the slider
    // begins there.
    std::array<int, 7> m_gains = {0, 0, 0, 0, 0, 0, 0};
    std::array<int, 7> m_hues = {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
    PlayedCamera m_camera; // last: its thread stops before the state it answers from goes
};

// Tests run as Load, then Open, then Slide, Choose, Click or ClickLabel. Those four end with
// Settle, so a following Ask sees the camera after the page's exchanges are done. The checks go
// out from m_peer and bypass the station, so a page cannot confirm itself.
class Pages : public StationTest {
protected:
    Pages() : StationTest(kStation) {}
    MyControlTabBase* Page(int tab)
    {
        // The cast is unchecked: the book's pages at the Tab positions must all derive from
        // MyControlTabBase.
        return static_cast<MyControlTabBase*>(Properties()->GetSimpleBook()->GetPage(tab));
    }

    // Lists, ticks and selects the camera at ADDRESS and waits until it is read.
    bool Load(const std::string& address)
    {
        MyCameraSource source = Camera(address);
        // AddSourceItem gives the length of the list after adding, so the new camera's index is
        // count - 1.
        const int count = Frame()->AddSourceItem(&source, -1);
        EXPECT_GT(count, 0);
        Frame()->GetCameraList()->CheckItem(count - 1, true);
        // The tick's events are handled before the selection is queued, so the camera is ticked by
        // the time it is selected.
        wxTheApp->ProcessPendingEvents();
        auto* event = new wxCommandEvent(wxEVT_COMMAND_IMAGE_PANEL_SELECTED);
        event->SetString(source.m_strIPAddress);
        // QueueEvent takes ownership of the event, which is why it is made with new and not
        // deleted here.
        App().QueueEvent(event);
        wxTheApp->ProcessPendingEvents();
        return RunLoopUntil(
            [&] {
                MyCameraInfo* info = Session()->Records().Find(source.m_strIPAddress);
                // Both conditions are needed: the record may not exist yet or not be filled, and
                // the panel has to have opened its controls for it. After five seconds the result
                // is false, which callers assert on.
                return info && info->m_bLoaded && Properties()->IsControlEnabled();
            },
            5000);
    }
    // Opens TAB with its button and waits until its read has ended.
    MyControlTabBase* Open(int tab)
    {
        Press(Properties()->GetTabButton(tab));
        MyControlTabBase* page = Page(tab);
        // Not reading is not enough, because a page that has not been given its camera yet is not
        // reading either. The checks here do not stop the test, so the page is returned in any
        // case.
        EXPECT_TRUE(RunLoopUntil([&] { return !page->IsReading() && page->GetCameraInfo() != nullptr; }, 5000));
        EXPECT_EQ(Properties()->GetSimpleBook()->GetSelection(), tab);
        return page;
    }
    // Lets queued events and the page's exchanges finish.
    void Settle(MyControlTabBase* page)
    {
        // The short run first lets the queued events start their exchanges. Without it the pending
        // count could still be the 0 from before the action, and the wait would end too early.
        RunLoopFor(20);
        EXPECT_TRUE(RunLoopUntil([&] { return page->GetPendingCount() == 0; }, 5000));
        RunLoopFor(150); // follow-up reads
    }

    wxString Box(MyControlTabBase* page, int id)
    {
        // The cast gives null both for a missing id and for a control of another kind. The
        // substitute text then makes the caller's comparison fail instead of crashing.
        auto* box = dynamic_cast<MyValueBox*>(page->GetControl(id));
        EXPECT_NE(box, nullptr) << id;
        return box ? box->GetValue() : wxString("(no box)");
    }
    MySlider* SliderOf(MyControlTabBase* page, int id)
    {
        auto* slider = dynamic_cast<MySlider*>(page->GetControl(id));
        EXPECT_NE(slider, nullptr) << id;
        return slider;
    }
    MyCombo* ComboOf(MyControlTabBase* page, int id)
    {
        auto* combo = dynamic_cast<MyCombo*>(page->GetControl(id));
        EXPECT_NE(combo, nullptr) << id;
        return combo;
    }
    bool Selected(MyControlTabBase* page, int id)
    {
        // A missing id or a control that is no button counts as not selected.
        auto* button = dynamic_cast<MyButton*>(page->GetControl(id));
        return button && button->m_bSelected;
    }
    // The operator lets go of slider ID at POSITION (as after the arrow keys).
    void Slide(MyControlTabBase* page, int id, int position)
    {
        // POSITION is in the slider's own units, which need not be the camera's: 50 on the master
        // gain goes out as 64. A failing ASSERT leaves this helper alone, and the calling test
        // goes on.
        ASSERT_TRUE(SliderOf(page, id)->SetPosition(position, "KeyUP")) << id << " " << position;
        Settle(page);
    }
    void Choose(MyControlTabBase* page, int id, const wxString& text)
    {
        MyCombo* combo = ComboOf(page, id);
        // Fails when TEXT is not one of the combo's choices, which also catches a list filled for
        // the wrong model.
        ASSERT_TRUE(combo->SetStringSelection(text)) << text;
        // In wxWidgets, setting a selection from code sends no wxEVT_COMBOBOX, so the event an
        // operator's choice would cause is built and processed by hand.
        wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
        event.SetEventObject(combo);
        event.SetString(text);
        combo->GetEventHandler()->ProcessEvent(event);
        Settle(page);
    }
    void Click(MyControlTabBase* page, int id)
    {
        Press(page->GetControl(id));
        Settle(page);
    }
    void ClickLabel(MyControlTabBase* page, int id)
    {
        wxWindow* label = page->GetControl(id);
        ASSERT_NE(label, nullptr);
        // Stands in for a left click on the label, which makes the page read that setting from the
        // camera again.
        wxMouseEvent event(wxEVT_LEFT_DOWN);
        event.SetId(label->GetId());
        event.SetEventObject(label);
        label->GetEventHandler()->ProcessEvent(event);
        Settle(page);
    }
    bool Red(MyControlTabBase* page, int labelId)
    {
        // Red marks a value that differs from the page's reference, taken when the page was opened
        // or at SAVE. The label has to exist, so ids that may have no window are checked by the
        // caller first.
        return page->GetControl(labelId)->GetForegroundColour() == wxColour(255, 0, 0);
    }

    // The simulator's state, asked from another address.
    UdpPeer m_peer{"127.0.66.2", 52381};
    Bytes Ask(const char* camera, const char* inquiry)
    {
        // Drops replies left over from an earlier exchange, since a late one could otherwise be
        // taken for the answer to this inquiry.
        m_peer.ReceiveAll(10, 5);
        return m_peer.Ask(camera, Hex(inquiry));
    }
    void Set(const char* camera, const char* command)
    {
        const std::vector<Bytes> replies = m_peer.Do(camera, Hex(command));
        // A command that is carried out brings two replies, the acknowledgement and the completion
        // 90 51 FF. Anything else means the camera did not take the value the test builds on.
        ASSERT_EQ(replies.size(), 2u) << command;
        ASSERT_EQ(replies[1], Hex("90 51 FF")) << command;
    }
};

TEST_F(Pages, OpeningEachPageReadsItsBlockAndShowsTheCamerasValues)
{
    const char* cam = "127.0.66.11";
    SimProcess sim({"--ip", std::string(cam) + ",model=0610"}, 1);
    ASSERT_TRUE(sim.Ready());
    ASSERT_TRUE(Load(cam));
    // Values the camera gets after it was loaded: each page reads its own block when it opens.
    for (const char* c :
         {"81 01 04 39 03 FF", "81 01 04 4A 00 00 00 0F FF", "81 01 04 4B 00 00 00 03 FF", "81 01 04 35 05 FF",
          "81 01 04 43 00 00 05 0A FF", "81 01 14 05 03 FF", "81 01 04 3D 06 FF", "81 01 04 21 00 00 01 04 FF",
          "81 01 04 37 02 02 FF", "81 01 04 34 02 FF", "81 01 04 28 0C 00 00 00 FF", "81 01 04 1E 00 00 00 01 00 05 FF",
          "81 11 04 08 21 FF", "81 11 04 07 01 FF", "81 01 14 02 28 FF", "81 01 04 1F 49 00 00 08 00 FF",
          "81 01 04 1F 4F 00 02 00 00 FF"})
        Set(cam, c);

    MyControlTabBase* basic = Open(BASIC);
    // The shutter was set to 0F. The box shows the exposure time for that step, while the slider
    // checked below stands at the step itself, 15.
    EXPECT_EQ(Box(basic, 9155), "1/1000");
    EXPECT_EQ(Box(basic, 9158), "(3)") << "an iris outside the table shows its raw value";
    // The red gain was sent as the nibbles 05 0A: 5 * 16 + 10 = 90.
    EXPECT_EQ(Box(basic, 9134), "90");
    EXPECT_EQ(ComboOf(basic, 9146)->GetValue(), "MANUAL");
    EXPECT_EQ(ComboOf(basic, 9131)->GetValue(), "MANUAL");
    EXPECT_EQ(ComboOf(basic, 9174)->GetValue(), "OFF");
    EXPECT_TRUE(SliderOf(basic, 9154)->IsEnabled()) << "manual exposure: shutter on";
    EXPECT_FALSE(SliderOf(basic, 9163)->IsEnabled()) << "manual exposure: bright off";
    EXPECT_TRUE(SliderOf(basic, 9133)->IsEnabled()) << "manual white balance: gains on";
    EXPECT_EQ(SliderOf(basic, 9154)->GetValue(), 15);

    MyControlTabBase* picture = Open(PICTURE);
    EXPECT_TRUE(Selected(picture, 10057)) << "WDR VE";
    EXPECT_FALSE(Selected(picture, 10058));
    // Sent as 01 04, which is 16 + 4 = 20.
    EXPECT_EQ(Box(picture, 10069), "20");
    EXPECT_EQ(ComboOf(picture, 10075)->GetValue(), "MID");
    EXPECT_EQ(ComboOf(picture, 10064)->GetValue(), "ON");
    // The text depends on the lens: the same code 0C 00 00 00 reads "1m" on the QLB lens in the
    // model test further down.
    EXPECT_EQ(Box(picture, 10005), "0.8m");
    // The shutter has a row on this page too, and it shows the same setting as box 9155 of the
    // basic page.
    EXPECT_EQ(Box(picture, 10037), "1/1000");

    MyControlTabBase* advanced = Open(ADVANCED);
    // The fourth value byte is the sign and the last two are the nibbles of the amount: 00 00 00
    // 01 00 05 is minus 5.
    EXPECT_EQ(Box(advanced, 11011), "-5");
    // The 0x21 sent above is 33, shown as 330/sec with the slider at 43: the wire, the box and the
    // slider each have their own scale.
    EXPECT_EQ(Box(advanced, 11028), "330/sec");
    EXPECT_EQ(SliderOf(advanced, 11027)->GetValue(), 43);
    EXPECT_EQ(ComboOf(advanced, 11017)->GetValue(), "HOME");
    EXPECT_EQ(Box(advanced, 11051), "40") << "a volume above the slider's range still shows";
    EXPECT_EQ(SliderOf(advanced, 11050)->GetValue(), 1) << "... and leaves the slider where it was";

    MyControlTabBase* color = Open(COLOR);
    // The master gain was set to 08 00, raw 128, and the page shows that as 100. The session's
    // last colours checked below keep the raw number.
    EXPECT_EQ(Box(color, 12001), "100");
    EXPECT_EQ(SliderOf(color, 12000)->GetValue(), 100);
    // Each colour takes three ids, so 12021 + 3 * 2 + 1 is the box of hue 2, the one set to 00 00
    // above. Raw 0 is shown as -128.
    EXPECT_EQ(Box(color, 12028), "-128");
    EXPECT_TRUE(SliderOf(color, 12003)->IsEnabled()) << "per-colour control";
    // Opening the colour page fills the session's last colours, the values its restore button
    // later sends back.
    EXPECT_EQ(Session()->LastColors().gain[0], 128);
    EXPECT_TRUE(Session()->LastColors().valid);
    // A read without an answer leaves a message in the status line, so empty text on all four
    // pages shows that no read failed.
    for (MyControlTabBase* page : {basic, picture, advanced, color})
        EXPECT_EQ(page->GetStatusText(), "");
}

TEST_F(Pages, EveryKindOfControlChangesTheCamera)
{
    const char* cam = "127.0.66.12";
    SimProcess sim({"--ip", std::string(cam) + ",model=0610"}, 1);
    ASSERT_TRUE(sim.Ready());
    // Set before loading because the basic page enables the gain controls used below in manual
    // white balance.
    Set(cam, "81 01 04 35 05 FF"); // manual white balance
    ASSERT_TRUE(Load(cam));

    MyControlTabBase* basic = Open(BASIC);
    // Slider, let go at 13.
    Slide(basic, 9154, 13);
    EXPECT_EQ(Ask(cam, "81 09 04 4A FF"), Hex("90 50 00 00 00 0D FF"));
    // The box may follow after the exchange has ended, so it is polled instead of compared once.
    EXPECT_TRUE(RunLoopUntil([&] { return Box(basic, 9155) == "1/500"; }, 2000)) << Box(basic, 9155);
    EXPECT_TRUE(Red(basic, 9153)) << "changed since the page was opened";
    // Toggle.
    Click(basic, 9106);
    EXPECT_EQ(Ask(cam, "81 09 04 66 FF"), Hex("90 50 02 FF"));
    EXPECT_TRUE(Selected(basic, 9106));
    // Combo.
    Choose(basic, 9174, "OFF");
    EXPECT_EQ(Ask(cam, "81 09 14 05 FF"), Hex("90 50 03 FF"));
    // Step button: one up from the camera's red gain.
    const int red = basic->GetCameraInfo()->m_nRedGain;
    Click(basic, 9135);
    const Bytes gain = Ask(cam, "81 09 04 43 FF");
    // Guards the indexing below: the last two value bytes are the nibbles of the gain, so a step
    // from 08 00 to 08 01 is 128 to 129.
    ASSERT_EQ(gain.size(), 7u);
    EXPECT_EQ((gain[4] << 4 | gain[5]), red + 1);
    EXPECT_EQ(Box(basic, 9134), wxString::Format("%d", red + 1));
    // Drive lever: zoom towards tele while held, stopped when let go.
    MySlider* zoom = SliderOf(basic, 9125);
    // The lever drives for as long as it is held away from its rest position 1. Going back with
    // "Released" is what stops the zoom.
    ASSERT_TRUE(zoom->SetPosition(0, ""));
    RunLoopFor(400);
    ASSERT_TRUE(zoom->SetPosition(1, "Released"));
    Settle(basic);
    // The two start out different, so positions that were never decoded cannot pass as a stopped
    // zoom.
    int z1 = -1, z2 = -2;
    EXPECT_TRUE(Position4(Ask(cam, "81 09 04 47 FF"), z1));
    // A zoom still moving would report another position after this pause.
    SleepMs(200);
    EXPECT_TRUE(Position4(Ask(cam, "81 09 04 47 FF"), z2));
    EXPECT_GT(z1, 0) << "the zoom moved";
    EXPECT_EQ(z1, z2) << "and stopped";
    // A label reads its setting back.
    Set(cam, "81 01 04 53 01 FF");
    ClickLabel(basic, 9165);
    EXPECT_EQ(basic->GetCameraInfo()->m_nNR, 1);
    EXPECT_EQ(Box(basic, 9167), "1");

    MyControlTabBase* picture = Open(PICTURE);
    Slide(picture, 10068, 25);
    // Slider position 25 goes out as the nibbles 01 09: 16 + 9.
    EXPECT_EQ(Ask(cam, "81 09 04 21 FF"), Hex("90 50 00 00 01 09 FF"));
    Click(picture, 10057);
    EXPECT_EQ(Ask(cam, "81 09 04 3D FF"), Hex("90 50 06 FF"));
    Choose(picture, 10066, "AUTO");
    EXPECT_EQ(Ask(cam, "81 09 04 51 FF"), Hex("90 50 02 FF"));
    // This one choice touches two settings: 04 51 goes to off (03) and 04 01 to on (02). If 04 51
    // stayed at 02, the camera could switch back by itself.
    Choose(picture, 10066, "NIGHT");
    EXPECT_EQ(Ask(cam, "81 09 04 51 FF"), Hex("90 50 03 FF")) << "a manual choice ends the automatic switching";
    EXPECT_EQ(Ask(cam, "81 09 04 01 FF"), Hex("90 50 02 FF"));
    // Backlight outside full auto exposure: told, not sent.
    Set(cam, "81 01 04 39 03 FF");
    ClickLabel(picture, 10027);
    ASSERT_EQ(picture->GetCameraInfo()->m_nExposureMode, 3);
    LogCapture log;
    Click(picture, 10053);
    // The reply 03 is off: the click did not reach the camera.
    EXPECT_EQ(Ask(cam, "81 09 04 33 FF"), Hex("90 50 03 FF"));
    bool told = false;
    for (const std::string& line : LogCapture::Texts(log.Take()))
        told = told || line.find("Only working with the full auto exposure mode.") != std::string::npos;
    EXPECT_TRUE(told);
    EXPECT_FALSE(Selected(picture, 10053)) << "the choice shows the camera's";

    MyControlTabBase* advanced = Open(ADVANCED);
    Slide(advanced, 11010, 0);
    // Position 0 of this slider is -16: sign 01, then the nibbles 01 00 for 16.
    EXPECT_EQ(Ask(cam, "81 09 04 1E FF"), Hex("90 50 00 00 00 01 01 00 FF"));
    EXPECT_TRUE(RunLoopUntil([&] { return Box(advanced, 11011) == "-16"; }, 2000));
    Click(advanced, 11020);
    EXPECT_EQ(Ask(cam, "81 19 04 06 FF"), Hex("90 50 02 FF"));
    Choose(advanced, 11048, "MIC");
    EXPECT_EQ(Ask(cam, "81 09 14 01 FF"), Hex("90 50 02 FF"));

    MyControlTabBase* color = Open(COLOR);
    // Asked right after the page's read, so this is the gain that the restore has to bring back.
    const Bytes masterAtRead = Ask(cam, "81 09 04 1F 49 00 FF");
    Slide(color, 12000, 50);
    // 100 on the slider is raw 128, so 50 is 64, sent as 04 00.
    EXPECT_EQ(Ask(cam, "81 09 04 1F 49 00 FF"), Hex("90 50 04 00 FF"));
    // Restoring the gains of the last colour read.
    MessageBoxCatcher boxes;
    wxCommandEvent restore(wxEVT_BUTTON);
    static_cast<MyTabColor*>(color)->OnButtonSaveColorGain(restore);
    Settle(color);
    ASSERT_EQ(boxes.m_shown.size(), 1u);
    EXPECT_EQ(boxes.m_shown[0].first, "Restore last values?");
    EXPECT_EQ(boxes.m_shown[0].second, "Restore color gains");
    EXPECT_EQ(Ask(cam, "81 09 04 1F 49 00 FF"), masterAtRead);
    EXPECT_EQ(color->GetCameraInfo()->m_nColorGain[0], Session()->LastColors().gain[0]);
    // 12021 + 3 * 5 is the hue slider of colour 5, which matches the index 05 in the inquiry.
    Slide(color, 12036, 0);
    EXPECT_EQ(Ask(cam, "81 09 04 1F 4F 05 FF"), Hex("90 50 00 00 FF"));
    EXPECT_TRUE(RunLoopUntil([&] { return Box(color, 12037) == "-128"; }, 2000));
}

TEST_F(Pages, SaveThenChangesThenRevertBringsTheCameraBack)
{
    const char* cam = "127.0.66.13";
    SimProcess sim({"--ip", std::string(cam) + ",model=0610"}, 1);
    ASSERT_TRUE(sim.Ready());
    ASSERT_TRUE(Load(cam));
    MessageBoxCatcher boxes;

    // One page's round: which page, what is altered on it, what the camera has to answer both
    // before the changes and after REVERT, and how many settings REVERT has to report.
    struct Change {
        int tab;
        std::function<void(MyControlTabBase*)> change;
        std::vector<std::pair<const char*, const char*>> saved; // inquiry, reply at SAVE
        int count;
    };
    const Change changes[] = {
        {BASIC,
         [&](MyControlTabBase* p) {
             // The mode comes first because the red gain can be moved in manual white balance.
             // Together with the flip that makes the three settings counted below.
             Choose(p, 9131, "MANUAL");
             Slide(p, 9133, 40);
             Click(p, 9106);
         },
         {{"81 09 04 35 FF", "90 50 00 FF"},
          {"81 09 04 66 FF", "90 50 03 FF"},
          {"81 09 04 43 FF", "90 50 00 00 08 00 FF"}},
         3},
        {PICTURE,
         [&](MyControlTabBase* p) {
             Slide(p, 10068, 20);
             Choose(p, 10075, "HIGH");
             Slide(p, 10036, 3);
         },
         {{"81 09 04 21 FF", "90 50 00 00 00 08 FF"},
          {"81 09 04 37 FF", "90 50 03 00 FF"},
          {"81 09 04 4A FF", "90 50 00 00 00 0B FF"}},
         3},
        {ADVANCED,
         [&](MyControlTabBase* p) {
             Slide(p, 11010, 30);
             Choose(p, 11037, "HIGH");
         },
         {{"81 09 04 1E FF", "90 50 00 00 00 00 00 00 FF"}, {"81 09 16 09 FF", "90 50 00 FF"}},
         2},
        {COLOR,
         [&](MyControlTabBase* p) {
             // 12000 + 3 * 2 is the gain of colour 2 and 12024 = 12021 + 3 the hue of colour 1,
             // hence the indices 02 and 01 in the inquiries.
             Slide(p, 12006, 150);
             Slide(p, 12024, 10);
         },
         {{"81 09 04 1F 49 02 FF", "90 50 08 00 FF"}, {"81 09 04 1F 4F 01 FF", "90 50 08 00 FF"}},
         2},
    };
    // The pages share one simulated camera, so each round also depends on the earlier ones having
    // put their settings back.
    for (const Change& c : changes) {
        SCOPED_TRACE(c.tab);
        MyControlTabBase* page = Open(c.tab);
        for (const auto& s : c.saved)
            ASSERT_EQ(Ask(cam, s.first), Hex(s.second)) << s.first << ": the camera before the changes";
        // SAVE takes the snapshot that REVERT sends back and that the labels are compared with, so
        // it has to come before the changes.
        Press(page->GetSaveButton());
        c.change(page);
        // Without this check a change that never reached the camera would make the final
        // comparison pass for nothing.
        for (const auto& s : c.saved)
            EXPECT_NE(Ask(cam, s.first), Hex(s.second)) << s.first << " changed";
        boxes.m_shown.clear();
        Press(page->GetRevertButton());
        // The first box is the question and the second the result, which comes once the settings
        // have been answered. Waiting for both makes the inquiries below see the finished state.
        ASSERT_TRUE(RunLoopUntil([&] { return boxes.m_shown.size() == 2; }, 5000));
        const wxString caption = c.tab == COLOR ? "Revert color gain and hue" : "Revert values";
        EXPECT_EQ(boxes.m_shown[0].first, "Revert to saved values?");
        EXPECT_EQ(boxes.m_shown[0].second, caption);
        EXPECT_EQ(boxes.m_shown[1].first, wxString::Format("%d settings restored.", c.count));
        EXPECT_EQ(boxes.m_shown[1].second, caption);
        for (const auto& s : c.saved)
            EXPECT_EQ(Ask(cam, s.first), Hex(s.second)) << s.first << " is back";
        // Every label white again: nothing differs from the snapshot.
        for (const ControlRow* row : ControlRowsOf(page->GetControlPage())) {
            // Not every row has a label window on the page, and Red needs one.
            if (page->GetControl(LabelIdOf(row->key))) {
                EXPECT_FALSE(Red(page, LabelIdOf(row->key))) << row->label;
            }
        }
        // A second REVERT has nothing to send and reports nothing.
        boxes.m_shown.clear();
        Press(page->GetRevertButton());
        Settle(page);
        // The one box is the question itself; no result box follows it.
        EXPECT_EQ(boxes.m_shown.size(), 1u);
    }
}

TEST_F(Pages, RevertToASilentCameraReportsThatEverySettingFailed)
{
    const char* cam = "127.0.66.14";
    SimProcess sim({"--ip", std::string(cam)}, 1);
    ASSERT_TRUE(sim.Ready());
    ASSERT_TRUE(Load(cam));
    MessageBoxCatcher boxes;
    MyControlTabBase* advanced = Open(ADVANCED);
    Press(advanced->GetSaveButton());
    Slide(advanced, 11050, 5);
    Slide(advanced, 11053, 6);
    Choose(advanced, 11048, "LINE");
    // Proves that a change arrived while the camera was alive, so REVERT has a real difference to
    // send once the simulator is gone.
    ASSERT_EQ(Ask(cam, "81 09 14 02 FF"), Hex("90 50 05 FF"));
    sim.Kill();
    boxes.m_shown.clear();
    Press(advanced->GetRevertButton());
    EXPECT_TRUE(advanced->IsReverting());
    EXPECT_FALSE(advanced->GetRevertButton()->IsEnabled()) << "one REVERT at a time";
    // The result comes only after the settings have gone unanswered, so this wait is longer than
    // the others.
    ASSERT_TRUE(RunLoopUntil([&] { return boxes.m_shown.size() == 2; }, 10000));
    EXPECT_EQ(boxes.m_shown[1].first, "Reverting failed: the camera accepted none of the 3 settings.");
    EXPECT_TRUE(advanced->GetRevertButton()->IsEnabled());
    // The record keeps what the camera holds, and the labels say it differs from the snapshot.
    EXPECT_EQ(advanced->GetCameraInfo()->m_nAudioLineVol, 5);
    EXPECT_TRUE(Red(advanced, 11049));
    EXPECT_EQ(Box(advanced, 11051), "5");
}

TEST_F(Pages, ControlsTheModelCannotUseAreDisabled)
{
    const char* cam = "127.0.66.15";
    // ZX-64: a "QLB" lens, no per-colour control, no tally lamp.
    SimProcess sim({"--ip", std::string(cam) + ",model=0801"}, 1);
    ASSERT_TRUE(sim.Ready());
    ASSERT_TRUE(Load(cam));
    // The lens name comes from the identified model and decides the distance table checked below.
    ASSERT_EQ(Properties()->GetCurrentInfo()->m_strLensModel, "QLB-04");

    MyControlTabBase* basic = Open(BASIC);
    EXPECT_FALSE(ComboOf(basic, 9172)->IsEnabled()) << "no tally lamp";
    EXPECT_EQ(ComboOf(basic, 9131)->GetCount(), 6u) << "six white balance modes";
    MyControlTabBase* picture = Open(PICTURE);
    EXPECT_EQ(SliderOf(picture, 10004)->GetMax(), 6);
    EXPECT_EQ(ComboOf(picture, 10017)->GetCount(), 6u);
    Slide(picture, 10004, 5);
    // The slider counts entries of the lens's table: entry 5 holds 12, sent as 0C in the first
    // value byte.
    EXPECT_EQ(Ask(cam, "81 09 04 28 FF"), Hex("90 50 0C 00 00 00 FF")) << "position 5 of this lens is 12";
    EXPECT_TRUE(RunLoopUntil([&] { return Box(picture, 10005) == "1m"; }, 2000));
    MyControlTabBase* advanced = Open(ADVANCED);
    EXPECT_FALSE(ComboOf(advanced, 11056)->IsEnabled());
    MyControlTabBase* color = Open(COLOR);
    EXPECT_TRUE(SliderOf(color, 12000)->IsEnabled());
    EXPECT_TRUE(SliderOf(color, 12021)->IsEnabled());
    EXPECT_EQ(SliderOf(color, 12000)->GetMax(), 14);
    EXPECT_EQ(SliderOf(color, 12021)->GetMax(), 14);
    // Index 0 is the master gain and hue, which this model has. Indices 1 to 6 are the single
    // colours, three ids apart, and have to be off.
    for (int c = 1; c < 7; ++c) {
        EXPECT_FALSE(SliderOf(color, 12000 + 3 * c)->IsEnabled()) << c;
        EXPECT_FALSE(SliderOf(color, 12021 + 3 * c)->IsEnabled()) << c;
    }
    Slide(color, 12000, 7);
    EXPECT_EQ(Ask(cam, "81 09 04 1F 49 00 FF"), Hex("90 50 00 07 FF"));
    // This model's gain runs from 0 to 14 and goes out as it is. The middle, 7, is shown as 100,
    // like raw 128 on the other model.
    EXPECT_TRUE(RunLoopUntil([&] { return Box(color, 12001) == "100"; }, 2000));
}

TEST_F(Pages, ACameraThatStopsAnsweringMidReadLeavesThePageUsableAndSaysSo)
{
    ColourCamera camera("127.0.66.30");
    ASSERT_TRUE(camera.Bound());
    ASSERT_TRUE(Load("127.0.66.30"));
    LogCapture log;
    // Switched on after Load, so the camera is identified and loaded normally and just the colour
    // page's read breaks off halfway.
    camera.silentHueBlock = true;
    // Pressed directly because Open would wait for the end of the read, and the test wants to see
    // it under way.
    Press(Properties()->GetTabButton(COLOR));
    MyControlTabBase* color = Page(COLOR);
    EXPECT_TRUE(color->IsReading());
    ASSERT_TRUE(RunLoopUntil([&] { return !color->IsReading(); }, 5000));
    EXPECT_EQ(color->GetStatusText(), "The camera did not answer: the values shown are the last ones read.");
    bool logged = false;
    for (const std::string& line : LogCapture::Texts(log.Take()))
        logged = logged || line.find("the settings of the page were not read") != std::string::npos;
    EXPECT_TRUE(logged);
    // The gain block came, the hue block did not: the page shows the camera and works.
    EXPECT_EQ(color->GetCameraInfo(), Properties()->GetCurrentInfo());
    EXPECT_TRUE(color->IsEnabled());
    ASSERT_TRUE(SliderOf(color, 12000)->IsEnabled());
    camera.silentHueBlock = false;
    Slide(color, 12000, 100);
    // Shows that writing works after the failed read: slider 100 arrives as raw 128.
    EXPECT_TRUE(RunLoopUntil([&] { return camera.Gain(0) == 128; }, 3000)) << camera.Gain(0);
    EXPECT_TRUE(RunLoopUntil([&] { return Box(color, 12001) == "100"; }, 2000));
    // Opened again while the camera answers: read, and nothing more to tell.
    Open(BASIC);
    Open(COLOR);
    EXPECT_EQ(color->GetStatusText(), "");
}

TEST_F(Pages, ASliderDraggedAcrossItsRangeReachesTheCameraAsAShortStreamEndingAtTheFinalValue)
{
    ColourCamera camera("127.0.66.31");
    ASSERT_TRUE(camera.Bound());
    ASSERT_TRUE(Load("127.0.66.31"));
    MyControlTabBase* color = Open(COLOR);
    MySlider* slider = SliderOf(color, 12000);
    ASSERT_EQ(slider->GetValue(), 0);
    camera.SetLatency(25); // each exchange takes a while: values pile up behind it
    RunLoopFor(100);

    // Picks out commands for the master gain. The length is tested first so that shorter messages
    // are not indexed past their end.
    const auto isGain = [](const Bytes& m) { return m.size() == 10 && m[3] == 0x1F && m[4] == 0x49 && m[6] == 0; };
    // Arrivals from loading and opening are left out by starting the later count here.
    const size_t before = camera.Arrivals().size();
    // The drag has to begin on the knob, and all later events keep its height.
    const wxPoint knob = slider->GetKnobPosition();
    const int width = slider->GetClientSize().x;
    auto mouse = [&](wxEventType type, int x) {
        wxMouseEvent event(type);
        event.m_x = x;
        event.m_y = knob.y;
        // Motion counts as dragging only with the button reported down, so it is set for every
        // event but the release.
        event.m_leftDown = type != wxEVT_LEFT_UP;
        event.SetEventObject(slider);
        slider->GetEventHandler()->ProcessEvent(event);
    };
    mouse(wxEVT_LEFT_DOWN, knob.x);
    const int steps = 100; // one second
    const auto start = Clock::now();
    int knobValues = 0;
    for (int i = 1; i <= steps; ++i) {
        const int before_move = slider->GetValue();
        // Spreads the moves evenly from the knob to the right edge. With the knob at 10 and a
        // width of 210, move 50 is at 110 and move 100 at 210.
        mouse(wxEVT_MOTION, knob.x + (width - knob.x) * i / steps);
        knobValues += slider->GetValue() != before_move;
        // Each move is timed from the start of the drag, so one late step does not delay all that
        // follow. The event loop runs meanwhile, which lets the page send during the drag.
        RunLoopUntil([&] { return Clock::now() - start >= std::chrono::milliseconds(10 * i); }, 20);
    }
    mouse(wxEVT_LEFT_UP, width);
    const auto released = Clock::now();
    const double dragMs = std::chrono::duration<double, std::milli>(released - start).count();
    EXPECT_EQ(slider->GetValue(), 200);

    // The final value arrives, then nothing more.
    ASSERT_TRUE(RunLoopUntil([&] { return camera.Gain(0) == 255; }, 3000)) << camera.Gain(0);
    // A full second of quiet, so that a stray older value arriving late would end up last in the
    // list and fail the checks.
    RunLoopFor(1000);
    std::vector<int> values;
    Clock::time_point last;
    const auto arrivals = camera.Arrivals();
    for (size_t i = before; i < arrivals.size(); ++i) {
        if (!isGain(arrivals[i].message))
            continue;
        values.push_back((arrivals[i].message[7] & 15) * 16 + (arrivals[i].message[8] & 15));
        last = arrivals[i].at;
    }
    ASSERT_FALSE(values.empty());
    const double afterRelease = std::chrono::duration<double, std::milli>(last - released).count();
    printf("slider drag 0 to 200 in %.0f ms (%d mouse moves, %d knob values): %zu datagrams reached the camera, "
           "the last %.0f ms after the release, value %d\n",
           dragMs, steps, knobValues, values.size(), afterRelease, values.back());
    EXPECT_LT(values.size(), static_cast<size_t>(knobValues)) << "fewer datagrams than knob values";
    EXPECT_EQ(values.back(), 255) << "the last value the camera got is the final one";
    EXPECT_GE(values.size(), 3u) << "the camera follows the knob while it moves";
    // At 25 ms an exchange, a drag of one second has room for about 40 datagrams, so 60 leaves
    // some slack while still catching a queue that sends every value.
    EXPECT_LT(values.size(), 60u) << "values that piled up were replaced by newer ones";
    // Equal neighbours are allowed; a smaller value after a larger one would mean that an old
    // position overtook a new one.
    for (size_t i = 1; i < values.size(); ++i)
        EXPECT_LE(values[i - 1], values[i]) << "in order";
    EXPECT_LT(afterRelease, 500) << "the final value follows the release at once";
    EXPECT_EQ(camera.Gain(0), 255);
    EXPECT_EQ(Box(color, 12001), "200");
    EXPECT_EQ(color->GetCameraInfo()->m_nColorGain[0], 255);
}

} // namespace
