// The advanced mode in the running station under Xvfb: simulated cameras with
// video through the stand-in runtime (and a camera the test plays), the
// station's VISCA engine on 127.0.67.100 and the test's own VISCA socket on
// 127.0.67.101 to ask the cameras what they hold. File dialogs are answered
// through the column's file chooser, message boxes by a modal dialog hook.
#include "AppHarness.h"
#include "FileJobs.h"
#include "LogRouting.h"
#include "MyAdvPreset.h"
#include "MyAdvancedPanel.h"
#include "MyAdvancedPresetPanel.h"
#include "MyAdvancedWindow.h"
#include "MyButton.h"
#include "MyValueBox.h"
#include "MyCombo.h"
#include "MyEvents.h"
#include "MyFullImagePanel.h"
#include "KeypadPanel.h"
#include "MyKeypad.h"
#include "MyListCtrl.h"
#include "MyProperties.h"
#include "MySimpleWindow.h"
#include "MySnapImagePanel.h"
#include "MyToolbar.h"
#include "MyWriteBackDialog.h"
#include "PlayedCamera.h"
#include "PresetBank.h"
#include "SettingsCompare.h"
#include "SettingsFile.h"
#include "SimHarness.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <set>
#include <thread>

using namespace camsim_test;

// Discovery sees only the cameras these tests start.
static const bool kOwnNetwork = RequestOwnNetwork();

namespace {

constexpr const char* kStation = "127.0.67.100";
constexpr const char* kCheck = "127.0.67.101";

std::string Url(const std::string& address)
{
    return address + ":5961";
}

// The VISCA message of TYPE with its arguments, from the station's catalogue.
Bytes Message(VISCA_COMMAND_TYPE type, std::initializer_list<unsigned char> args = {})
{
    unsigned char a[18] = {};
    std::copy(args.begin(), args.end(), a);
    MyVISCA visca;
    int length = 0;
    const char* m = visca.SetVISCACommand(type, length, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9],
                                          a[10], a[11], a[12], a[13], a[14], a[15], a[16], a[17]);
    return m ? Bytes(m, m + length) : Bytes();
}

std::string TempPath(const char* name)
{
    return std::string("/tmp/tavlin-advanced-") + std::to_string(getpid()) + "-" + name + ".txt";
}

class Advanced : public StationTest {
protected:
    Advanced() : StationTest(kStation, true) {}
    void SetUp() override
    {
        StationTest::SetUp();
        if (IsSkipped())
            return;
        MyAdvancedPanel::SetFileChooser([this](wxWindow*, const wxString& message, const wxString&, long style) {
            m_chooserAsked.push_back({message, style});
            return wxString::FromUTF8(m_nextFile.c_str());
        });
    }
    void TearDown() override
    {
        MyAdvancedPanel::SetFileChooser(nullptr);
        StationTest::TearDown();
    }

    // Simulated cameras with video at ADDRESSES (SETTINGS after each address).
    std::unique_ptr<SimProcess> Cameras(const std::vector<std::string>& addresses, const std::string& settings = "")
    {
        std::vector<std::string> args = {"--width", "320", "--height", "180", "--fps", "15"};
        for (const std::string& a : addresses) {
            args.push_back("--ip");
            args.push_back(a + ",speed=40,name=CAM " + a.substr(a.rfind('.') + 1) + settings);
        }
        SimProcess::Options options;
        options.ndi = true;
        return std::make_unique<SimProcess>(args, (int)addresses.size(), options);
    }

    MyImagePanel* Tile(int i) { return Frame()->GetSimpleWindow()->GetImagePanels()[i]; }
    MyAdvancedWindow* Window() { return Frame()->GetAdvancedWindow(); }
    MyAdvancedPanel* Column(int i) { return Window()->GetColumnPanel(i); }
    MyAdvancedPresetPanel* Settings(int i) { return Column(i)->GetPresetPanel(); }
    MyAdvPreset* Editor(int i) { return Settings(i)->GetEditor(); }

    // Ticks the camera at ADDRESS once discovery lists it and waits until it is read.
    bool Load(const std::string& address) { return TickWhenListed(Url(address)); }
    // A camera without video that the test plays, checked in the list.
    bool LoadPlayed(const std::string& address)
    {
        MyCameraSource s;
        s.m_strName = wxString::FromUTF8(("PLAYED " + address).c_str());
        s.m_strIPAddress = wxString::FromUTF8(Url(address).c_str());
        s.m_strURL = s.m_strIPAddress;
        const int count = Frame()->AddSourceItem(&s, -1);
        if (count <= 0)
            return false;
        Frame()->GetCameraList()->CheckItem(count - 1, true);
        wxTheApp->ProcessPendingEvents();
        return RunLoopUntil(
            [&] {
                MyCameraInfo* info = Session()->Records().Find(s.m_strIPAddress);
                return info && info->m_bLoaded;
            },
            8000);
    }
    void EnterAdvanced()
    {
        Press(Frame()->GetToolbar()->m_pAdvanced);
        ASSERT_EQ(Frame()->GetViewMode(), MyLayout2::VIEW_ADVANCED);
        ASSERT_TRUE(Window()->IsShown());
        // The editors come on the screen a column at a time.
        ASSERT_TRUE(RunLoopUntil([&] { return Window()->AreEditorsShown(); }, 5000));
    }
    void LeaveAdvanced()
    {
        Press(Frame()->GetToolbar()->m_pSimple);
        ASSERT_EQ(Frame()->GetViewMode(), MyLayout2::VIEW_SIMPLE);
    }
    // Waits until the column's camera work and every settings file saved or
    // opened are done and shown.
    bool WaitIdle(int column, int timeoutMs = 20000)
    {
        RunLoopFor(20);
        return RunLoopUntil(
            [&] {
                return !Settings(column)->IsBusy() && !Column(column)->IsCopying() &&
                       FileJobs::Shared().Unfinished() == 0;
            },
            timeoutMs);
    }
    // What the camera at ADDRESS answers to INQUIRY, asked from the test's own socket.
    Bytes Ask(const std::string& address, VISCA_COMMAND_TYPE inquiry)
    {
        m_check.ReceiveAll(10, 10);
        return m_check.Ask(address.c_str(), Message(inquiry));
    }
    void Do(const std::string& address, VISCA_COMMAND_TYPE command, std::initializer_list<unsigned char> args = {})
    {
        m_check.ReceiveAll(10, 10);
        const std::vector<Bytes> replies = m_check.Do(address.c_str(), Message(command, args));
        ASSERT_FALSE(replies.empty()) << FindVISCACommand(command)->name;
        ASSERT_EQ(replies[0].size(), 3u) << FindVISCACommand(command)->name;
        ASSERT_EQ(replies[0][1], 0x41) << FindVISCACommand(command)->name;
    }
    static int Nibbles(const Bytes& reply) { return reply.size() == 7 ? (reply[4] & 15) * 16 + (reply[5] & 15) : -1; }
    static int Byte(const Bytes& reply) { return reply.size() == 4 ? reply[2] : -1; }

    wxColour LabelColour(int column, int offset)
    {
        wxWindow* label = Editor(column)->GetLabel(offset);
        EXPECT_NE(label, nullptr) << offset;
        return label ? label->GetForegroundColour() : wxColour();
    }
    // The label offsets of the compared settings shown red in COLUMN.
    std::set<int> RedLabels(int column)
    {
        std::set<int> red;
        int count = 0;
        const ComparedSetting* settings = ComparedSettings(&count);
        for (int i = 0; i < count; i++)
            if (LabelColour(column, settings[i].labelOffset) == wxColour(255, 0, 0))
                red.insert(settings[i].labelOffset);
        return red;
    }
    wxString Box(int column, int id)
    {
        auto* box = dynamic_cast<MyValueBox*>(Editor(column)->GetControl(id));
        return box ? box->GetValue() : wxString("(none)");
    }
    wxString ComboText(int column, int id)
    {
        auto* combo = dynamic_cast<MyCombo*>(Editor(column)->GetControl(id));
        return combo ? combo->GetValue() : wxString("(none)");
    }

    UdpPeer m_check{kCheck, 52381};
    std::string m_nextFile;
    std::vector<std::pair<wxString, long>> m_chooserAsked;
};

TEST_F(Advanced, FourColumnsShowTheirCamerasLivePicturesWithTheirOwnRecords)
{
    const std::vector<std::string> cams = {"127.0.67.111", "127.0.67.112", "127.0.67.113", "127.0.67.114"};
    auto sim = Cameras(cams);
    ASSERT_TRUE(sim->Ready());
    // A record the panel holds for another camera first: the panel's records
    // and the grid's tiles are no longer in the same order.
    MyCameraSource other;
    other.m_strIPAddress = "127.0.67.199:5961";
    bool existed = false;
    ASSERT_NE(Session()->Records().Attach(other, existed), nullptr);
    for (const std::string& c : cams)
        ASSERT_TRUE(Load(c)) << c;
    for (int i = 0; i < 4; i++)
        ASSERT_TRUE(WaitShown(Tile(i), 2)) << i;
    EXPECT_EQ(Session()->Records().SlotOf(Session()->Records().Find(Url(cams[0]))), 1);

    EnterAdvanced();
    EXPECT_FALSE(Frame()->GetMainSplitter()->IsShown());
    EXPECT_EQ(Frame()->GetTitle(), "TAVLIN Manager - Advanced mode");
    // The window lies under the toolbar, where the main splitter was.
    EXPECT_GE(Window()->GetPosition().y, Frame()->GetToolbar()->GetRect().GetBottom());
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Window()->GetColumnTile(i), Tile(i));
        MyFullImagePanel* video = Window()->GetColumnVideo(i);
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(video->GetTile(), Tile(i));
        // The column's record is its camera's, found by address.
        MyCameraInfo* info = Column(i)->GetCameraInfo();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->m_strAddress, Tile(i)->GetSource().m_strIPAddress);
        EXPECT_EQ(info, Session()->Records().Find(wxString::FromUTF8(Url(cams[i]).c_str())));
        EXPECT_TRUE(Column(i)->IsEnabled());
        EXPECT_EQ(Settings(i)->GetBaseId(), 150 * (i + 1));
        // Live: the tile makes its pictures at the column's size and they are shown there.
        ASSERT_TRUE(WaitShown(Tile(i), 3));
        ASSERT_TRUE(RunLoopUntil([&] { return Tile(i)->GetPictures().Current()->width <= video->GetClientSize().x; }));
        const wxImage shown = Grab(video);
        double sum = 0;
        for (int p = 0; p < shown.GetWidth() * shown.GetHeight() * 3; p++)
            sum += shown.GetData()[p];
        EXPECT_GT(sum / (shown.GetWidth() * shown.GetHeight() * 3), 20.0) << "a picture, not black";
    }
    if (const char* shot = getenv("TAVLIN_ADVANCED_SHOT"))
        Grab(Frame()).SaveFile(shot, wxBITMAP_TYPE_PNG);

    // The menus of COPY TO and COMPARE in the second column.
    std::unique_ptr<wxMenu> copy(Column(1)->BuildColumnMenu(true));
    std::vector<wxString> labels;
    for (wxMenuItem* item : copy->GetMenuItems())
        labels.push_back(item->GetItemLabelText());
    EXPECT_EQ(labels, (std::vector<wxString>{"1", "3", "4", "ALL"}));
    std::unique_ptr<wxMenu> compare(Column(1)->BuildColumnMenu(false));
    EXPECT_EQ(compare->GetMenuItemCount(), 3u);

    // POCKET SQUARE shows and hides the keypad, with its picture and colour.
    MyButton* pocket = Column(0)->GetButtonKeypad();
    EXPECT_FALSE(Column(0)->GetKeypad()->IsShown());
    Press(pocket);
    EXPECT_TRUE(Column(0)->GetKeypad()->IsShown());
    EXPECT_EQ(pocket->GetBackgroundColour(), wxColour(16, 16, 16));
    EXPECT_EQ(Column(0)->GetKeypad()->GetCameraInfo(), Column(0)->GetCameraInfo());
    Press(pocket);
    EXPECT_FALSE(Column(0)->GetKeypad()->IsShown());
    EXPECT_EQ(pocket->GetBackgroundColour(), wxColour(160, 160, 160));

    // SNAP: a still beside the column's picture; again: hidden.
    Press(Column(2)->GetButton(MyAdvancedPanel::SNAP));
    MySnapImagePanel* snap = Column(2)->GetSnap();
    EXPECT_TRUE(snap->IsShown());
    EXPECT_EQ(snap->m_nPosX, Window()->GetColumnVideo(2)->GetScreenPosition().x + 40);
    EXPECT_EQ(snap->GetSize(), Window()->GetColumnVideo(2)->GetSize());
    EXPECT_TRUE(snap->GetPicture().IsOk());
    Press(Column(2)->GetButton(MyAdvancedPanel::SNAP));
    EXPECT_FALSE(snap->IsShown());

    // Back to the grid: the tiles have their pictures back, the columns none.
    LeaveAdvanced();
    EXPECT_TRUE(Frame()->GetMainSplitter()->IsShown());
    EXPECT_FALSE(Window()->IsShown());
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(Tile(i)->GetFullPanel(), nullptr);
        EXPECT_EQ(Window()->GetColumnVideo(i), nullptr);
        ASSERT_TRUE(WaitShown(Tile(i), 3)) << "the grid goes on with the live picture";
    }
}

TEST_F(Advanced, TheWindowStaysUnderTheToolbarAndRefreshLeavesTheModeFirst)
{
    const std::string cam = "127.0.67.119";
    auto sim = Cameras({cam});
    ASSERT_TRUE(sim->Ready());
    ASSERT_TRUE(Load(cam));
    EnterAdvanced();
    ASSERT_NE(Window()->GetColumnVideo(0), nullptr);
    // A smaller frame: the window still leaves the title bar and toolbar free.
    Frame()->SetSize(1100, 800);
    RunLoopFor(200);
    EXPECT_GE(Window()->GetPosition().y, Frame()->GetToolbar()->GetRect().GetBottom());
    EXPECT_LE(Window()->GetRect().GetBottom(), Frame()->GetClientSize().y);
    EXPECT_TRUE(Frame()->GetToolbar()->m_pSimple->IsShownOnScreen());

    // Refresh stops the tiles: the columns give their pictures back first.
    Press(Frame()->GetToolbar()->m_pRefresh);
    EXPECT_EQ(Frame()->GetViewMode(), MyLayout2::VIEW_SIMPLE);
    EXPECT_FALSE(Window()->IsShown());
    EXPECT_TRUE(Frame()->GetMainSplitter()->IsShown());
    EXPECT_FALSE(Tile(0)->IsLoaded());
    EXPECT_EQ(Window()->GetColumnVideo(0), nullptr);
    RunLoopFor(300);
}

TEST_F(Advanced, TheFirstOpeningShowsTheEditorsAColumnAtATimeAndEachShowsItsRecord)
{
    const std::string cam = "127.0.67.116";
    auto sim = Cameras({cam});
    ASSERT_TRUE(sim->Ready());
    ASSERT_TRUE(Load(cam));
    MyCameraInfo* info = Session()->Records().Find(wxString::FromUTF8(Url(cam).c_str()));
    ASSERT_NE(info, nullptr);
    info->m_nWBMode = 5;
    info->m_nRedGain = 0x5A;
    // Shared with the handlers, which stay bound after the test's body.
    auto shown = std::make_shared<std::vector<int>>();
    for (int i = 0; i < AdvancedColumns::COLUMNS; i++)
        Editor(i)->Bind(wxEVT_SHOW, [shown, i](wxShowEvent& e) {
            if (e.IsShown())
                shown->push_back(i);
            e.Skip();
        });

    // The click shows the window; the editors come after it, not within it.
    Press(Frame()->GetToolbar()->m_pAdvanced);
    ASSERT_TRUE(Window()->IsShown());
    EXPECT_FALSE(Window()->AreEditorsShown());
    EXPECT_TRUE(shown->empty());
    // Leaving at once stops them; coming back brings the rest.
    LeaveAdvanced();
    RunLoopFor(200);
    EXPECT_FALSE(Window()->AreEditorsShown());
    EnterAdvanced();
    EXPECT_EQ(*shown, (std::vector<int>{0, 1, 2, 3}));
    for (int i = 0; i < AdvancedColumns::COLUMNS; i++)
        EXPECT_TRUE(Editor(i)->IsShownOnScreen()) << i;
    // The first column's editor shows its record as it was when it came.
    EXPECT_EQ(ComboText(0, 10017), "MANUAL");
    EXPECT_EQ(Box(0, 10020), "90");
}

TEST_F(Advanced, ReadPresetFillsTheEditorWithTheCamerasValues)
{
    const std::string cam = "127.0.67.115";
    auto sim = Cameras({cam});
    ASSERT_TRUE(sim->Ready());
    ASSERT_TRUE(Load(cam));
    EnterAdvanced();
    // The camera changes behind the station's back.
    Do(cam, COM_WB_MANUAL);
    Do(cam, COM_WB_R_GAIN_DIRECT, {0x05, 0x0A});
    Do(cam, COM_AE_MANUAL);
    Do(cam, COM_NR, {4});
    Do(cam, COM_APERTURE_DIRECT, {0, 12});
    Do(cam, COM_PRESET_SPEED, {5});
    Do(cam, COM_ZOOM_DIRECT, {0, 3, 2, 1});
    EXPECT_NE(Box(0, 10020), "90");

    Press(Column(0)->GetButton(MyAdvancedPanel::READ));
    EXPECT_TRUE(Settings(0)->IsReading());
    EXPECT_FALSE(Column(0)->GetButton(MyAdvancedPanel::READ)->IsEnabled()) << "the column is busy";
    ASSERT_TRUE(WaitIdle(0));
    MyCameraInfo* info = Column(0)->GetCameraInfo();
    EXPECT_EQ(info->m_nWBMode, 5);
    EXPECT_EQ(info->m_nRedGain, 0x5A);
    EXPECT_EQ(info->m_nExposureMode, 3);
    EXPECT_EQ(info->m_nNR, 4);
    EXPECT_EQ(info->m_nAperture, 12);
    EXPECT_EQ(info->m_nPresetSpeed, 5);
    EXPECT_EQ(info->m_nZoomPos, 0x00030201);
    // The editor shows them.
    EXPECT_EQ(ComboText(0, 10017), "MANUAL");
    EXPECT_EQ(Box(0, 10020), "90");
    EXPECT_EQ(ComboText(0, 10028), "MANUAL");
    EXPECT_EQ(Box(0, 10084), "4");
    EXPECT_EQ(Box(0, 10091), "12");
    EXPECT_TRUE(Column(0)->GetButton(MyAdvancedPanel::READ)->IsEnabled());
    // The control panel's record is the same record.
    EXPECT_EQ(info, Session()->Records().Find(wxString::FromUTF8(Url(cam).c_str())));
}

TEST_F(Advanced, OpenPresetWritesTheFileToTheCameraAndABadFileNothing)
{
    const std::string cam = "127.0.67.116";
    auto sim = Cameras({cam});
    ASSERT_TRUE(sim->Ready());
    ASSERT_TRUE(Load(cam));
    EnterAdvanced();
    MessageBoxCatcher boxes;

    // A file that is not a settings file: refused with its line, nothing sent.
    const std::string bad = TempPath("bad");
    {
        MyCameraSettings s{};
        std::string text = SettingsFileText(s);
        text.replace(text.find("TILT_POS           0"), 20, "TILT_POS           x");
        std::ofstream(bad) << text;
    }
    m_nextFile = bad;
    const Bytes nrBefore = Ask(cam, INQ_NR);
    Press(Column(0)->GetButton(MyAdvancedPanel::OPEN));
    ASSERT_TRUE(WaitIdle(0));
    ASSERT_EQ(m_chooserAsked.size(), 1u);
    EXPECT_EQ(m_chooserAsked[0].first, "Open Preset File?");
    EXPECT_EQ(m_chooserAsked[0].second, wxFD_OPEN);
    ASSERT_EQ(boxes.m_shown.size(), 1u);
    EXPECT_NE(boxes.m_shown[0].first.Find("line 2"), wxNOT_FOUND) << boxes.m_shown[0].first;
    EXPECT_NE(boxes.m_shown[0].first.Find("Nothing was sent"), wxNOT_FOUND);
    EXPECT_EQ(boxes.m_shown[0].second, "Error");
    EXPECT_FALSE(Settings(0)->IsBusy());
    EXPECT_EQ(Settings(0)->GetProgressDialog(), nullptr);

    // A binary file likewise.
    const std::string binary = TempPath("binary");
    std::ofstream(binary, std::ios::binary) << std::string("\x7f"
                                                           "ELF\x02\x01\x01\0\0\0",
                                                           10)
                                            << std::string(600, '\0');
    m_nextFile = binary;
    Press(Column(0)->GetButton(MyAdvancedPanel::OPEN));
    ASSERT_TRUE(WaitIdle(0));
    ASSERT_EQ(boxes.m_shown.size(), 2u);
    EXPECT_NE(boxes.m_shown[1].first.Find("line 1"), wxNOT_FOUND) << boxes.m_shown[1].first;
    EXPECT_EQ(Ask(cam, INQ_NR), nrBefore);

    // A value out of its setting's range: refused by its member, nothing sent.
    const std::string range = TempPath("range");
    {
        MyCameraInfo wrong = *Column(0)->GetCameraInfo();
        wrong.m_nGainLimit = 255;
        std::ofstream(range) << SettingsFileText(wrong);
    }
    m_nextFile = range;
    Press(Column(0)->GetButton(MyAdvancedPanel::OPEN));
    ASSERT_TRUE(WaitIdle(0));
    ASSERT_EQ(boxes.m_shown.size(), 3u);
    EXPECT_NE(boxes.m_shown[2].first.Find("m_nGainLimit 255 is out of range"), wxNOT_FOUND) << boxes.m_shown[2].first;
    EXPECT_NE(boxes.m_shown[2].first.Find("Nothing was sent"), wxNOT_FOUND);
    EXPECT_FALSE(Settings(0)->IsBusy());
    EXPECT_EQ(Ask(cam, INQ_NR), nrBefore);

    // A settings file: what differs from the camera goes, as the progress shows.
    MyCameraInfo values = *Column(0)->GetCameraInfo();
    // Those the column has not read yet are written as the camera holds them.
    values.m_nNearLimit = 1;
    values.m_nPresetSpeed = 0x18;
    values.m_nWBMode = 5;
    values.m_nRedGain = 0x5A;
    values.m_nNR = 4;
    values.m_nAperture = 12;
    values.m_bFreezeInPreset = true;
    const std::string good = TempPath("good");
    std::ofstream(good) << SettingsFileText(values);
    m_nextFile = good;
    Press(Column(0)->GetButton(MyAdvancedPanel::OPEN));
    ASSERT_TRUE(RunLoopUntil([&] { return Settings(0)->GetProgressDialog() != nullptr; }, 5000));
    MyWriteBackDialog* dialog = Settings(0)->GetProgressDialog();
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->GetTitle(), "Please wait");
    int seen = 0;
    ASSERT_TRUE(RunLoopUntil(
        [&] {
            if (Settings(0)->GetProgressDialog())
                seen = std::max(seen, Settings(0)->GetProgressDialog()->GetProgress());
            return !Settings(0)->IsBusy();
        },
        20000));
    EXPECT_GE(seen, 86) << "the progress followed the replies";
    EXPECT_EQ(Settings(0)->GetProgressDialog(), nullptr);
    EXPECT_EQ(boxes.m_shown.size(), 3u) << "no message when everything was written: " << boxes.m_shown.back().first;
    EXPECT_EQ(Byte(Ask(cam, INQ_WB_MODE)), 5);
    EXPECT_EQ(Nibbles(Ask(cam, INQ_R_GAIN)), 0x5A);
    EXPECT_EQ(Byte(Ask(cam, INQ_NR)), 4);
    EXPECT_EQ(Nibbles(Ask(cam, INQ_APERTURE)), 12);
    EXPECT_EQ(Byte(Ask(cam, INQ_FREEZE_MODE)), 2);
    // The record and the editor follow what the camera took.
    EXPECT_EQ(Column(0)->GetCameraInfo()->m_nRedGain, 0x5A);
    EXPECT_EQ(Box(0, 10020), "90");
    EXPECT_EQ(Box(0, 10084), "4");
    for (const std::string& p : {bad, binary, range, good})
        unlink(p.c_str());
}

TEST_F(Advanced, CancelStopsTheWriteBackAfterTheCommandOnItsWay)
{
    const std::string cam = "127.0.67.117";
    PlayedCamera camera(cam.c_str(), kStation);
    ASSERT_TRUE(camera.Bound());
    ASSERT_TRUE(LoadPlayed(cam));
    EnterAdvanced();
    MessageBoxCatcher boxes;
    ASSERT_TRUE(Column(0)->IsEnabled());
    Column(0)->ReadPreset();
    ASSERT_TRUE(WaitIdle(0));

    MyCameraInfo values = *Column(0)->GetCameraInfo();
    values.m_bDZoom = true;
    values.m_nRedGain = 0x40;
    values.m_nBlueGain = 0x41;
    values.m_nShutter = 9;
    values.m_nNR = 4;
    values.m_nAperture = 12;
    values.m_nPresetSpeed = 3;
    const std::string file = TempPath("cancel");
    std::ofstream(file) << SettingsFileText(values);
    m_nextFile = file;
    camera.latencyMs = 300;
    Press(Column(0)->GetButton(MyAdvancedPanel::OPEN));
    // The read, then the write-back: cancel once the first setting went through.
    ASSERT_TRUE(RunLoopUntil(
        [&] {
            MyWriteBackDialog* d = Settings(0)->GetProgressDialog();
            return d && d->GetProgress() > 0;
        },
        20000));
    const size_t beforeCancel = camera.Count();
    Press(Settings(0)->GetProgressDialog()->GetCancelButton());
    EXPECT_TRUE(Settings(0)->GetProgressDialog()->IsCancelling());
    // The window goes on meanwhile: events are handled, the column stays busy.
    EXPECT_TRUE(Settings(0)->IsWriting());
    ASSERT_TRUE(WaitIdle(0));
    EXPECT_EQ(Settings(0)->GetProgressDialog(), nullptr);
    const size_t afterCancel = camera.Count();
    EXPECT_LE(afterCancel, beforeCancel + 1) << "at most the command on its way when Cancel was pressed";
    RunLoopFor(1000);
    EXPECT_EQ(camera.Count(), afterCancel) << "nothing more after the cancel";
    ASSERT_EQ(boxes.m_shown.size(), 1u);
    EXPECT_NE(boxes.m_shown[0].first.Find("Cancelled."), wxNOT_FOUND) << boxes.m_shown[0].first;
    EXPECT_NE(boxes.m_shown[0].first.Find("Written: D-ZOOM"), wxNOT_FOUND) << boxes.m_shown[0].first;
    EXPECT_NE(boxes.m_shown[0].first.Find("Not written:"), wxNOT_FOUND);
    EXPECT_NE(boxes.m_shown[0].first.Find("PAN TILT POSITION"), wxNOT_FOUND);
    // The record holds what was written, not what was not.
    EXPECT_TRUE(Column(0)->GetCameraInfo()->m_bDZoom);
    EXPECT_NE(Column(0)->GetCameraInfo()->m_nPresetSpeed, 3);
    unlink(file.c_str());
}

TEST_F(Advanced, ACameraThatStopsAnsweringEndsTheWriteBackWithAMessage)
{
    const std::string cam = "127.0.67.118";
    PlayedCamera camera(cam.c_str(), kStation);
    ASSERT_TRUE(camera.Bound());
    ASSERT_TRUE(LoadPlayed(cam));
    EnterAdvanced();
    MessageBoxCatcher boxes;
    Column(0)->ReadPreset();
    ASSERT_TRUE(WaitIdle(0));
    MyCameraInfo values = *Column(0)->GetCameraInfo();
    values.m_bDZoom = true;
    values.m_nRedGain = 0x40;
    values.m_nNR = 4;
    const std::string file = TempPath("silent");
    std::ofstream(file) << SettingsFileText(values);
    m_nextFile = file;
    // The read's seven inquiries and the first two commands are answered.
    const size_t answered = camera.Count() + 7 + 2;
    camera.silentAfter = static_cast<int>(answered) + 1; // the RESET counts too
    Press(Column(0)->GetButton(MyAdvancedPanel::OPEN));
    ASSERT_TRUE(WaitIdle(0, 30000));
    ASSERT_EQ(boxes.m_shown.size(), 1u);
    const wxString& text = boxes.m_shown[0].first;
    EXPECT_EQ(boxes.m_shown[0].second, "Error");
    EXPECT_NE(text.Find("stopped answering at NR"), wxNOT_FOUND) << text;
    EXPECT_NE(text.Find("Written: D-ZOOM, R GAIN."), wxNOT_FOUND) << text;
    EXPECT_NE(text.Find("Not written: NR, ZOOM POSITION, PAN TILT POSITION."), wxNOT_FOUND) << text;
    const size_t count = camera.Count();
    RunLoopFor(1000);
    EXPECT_EQ(camera.Count(), count);
    unlink(file.c_str());
}

TEST_F(Advanced, CompareMarksTheDifferingRowsAndCopyToMakesThemEqual)
{
    const std::vector<std::string> cams = {"127.0.67.121", "127.0.67.122", "127.0.67.123"};
    auto sim = Cameras(cams);
    ASSERT_TRUE(sim->Ready());
    for (const std::string& c : cams)
        ASSERT_TRUE(Load(c)) << c;
    // The first camera differs in its white balance, red gain and noise reduction.
    Do(cams[0], COM_WB_MANUAL);
    Do(cams[0], COM_WB_R_GAIN_DIRECT, {0x05, 0x0A});
    Do(cams[0], COM_NR, {4});
    EnterAdvanced();
    for (int i = 0; i < 3; i++) {
        Column(i)->ReadPreset();
        ASSERT_TRUE(WaitIdle(i)) << i;
    }
    MessageBoxCatcher boxes;

    Column(0)->CompareWith(2);
    EXPECT_TRUE(Settings(0)->IsCompareMode());
    EXPECT_TRUE(Settings(1)->IsCompareMode());
    EXPECT_EQ(Settings(0)->GetPartner(), Settings(1));
    const std::set<int> expected = {10016, 10018, 10082};
    EXPECT_EQ(RedLabels(0), expected);
    EXPECT_EQ(RedLabels(1), expected);
    EXPECT_TRUE(RedLabels(2).empty());
    const wxColour normal = LabelColour(0, 10001);
    // Scrolling one of the two brings the other to the same rows.
    auto scroll = [&](int column, int position) {
        wxScrollWinEvent event(wxEVT_SCROLLWIN_THUMBTRACK, position, wxVERTICAL);
        event.SetEventObject(Settings(column));
        Settings(column)->GetEventHandler()->ProcessEvent(event);
        RunLoopFor(50);
    };
    scroll(0, 30);
    EXPECT_EQ(Settings(0)->GetViewStart().y, 30);
    EXPECT_TRUE(RunLoopUntil([&] { return Settings(1)->GetViewStart().y == 30; }, 3000))
        << Settings(1)->GetViewStart().y;
    EXPECT_EQ(Settings(2)->GetViewStart().y, 0);

    // COPY TO the second column: the camera takes the first one's settings.
    Column(0)->CopyTo(2);
    EXPECT_TRUE(Column(0)->IsCopying());
    ASSERT_TRUE(WaitIdle(0, 30000));
    ASSERT_TRUE(WaitIdle(1));
    EXPECT_TRUE(boxes.m_shown.empty());
    EXPECT_EQ(Byte(Ask(cams[1], INQ_WB_MODE)), 5);
    EXPECT_EQ(Nibbles(Ask(cams[1], INQ_R_GAIN)), 0x5A);
    EXPECT_EQ(Byte(Ask(cams[1], INQ_NR)), 4);
    // The comparison follows: nothing differs any more.
    EXPECT_TRUE(RedLabels(0).empty());
    EXPECT_TRUE(RedLabels(1).empty());

    // COMPARE in the other column ends it in both.
    Press(Column(1)->GetButton(MyAdvancedPanel::COMPARE));
    EXPECT_FALSE(Settings(0)->IsCompareMode());
    EXPECT_FALSE(Settings(1)->IsCompareMode());
    EXPECT_EQ(LabelColour(1, 10018), normal);
    scroll(0, 10);
    EXPECT_EQ(Settings(1)->GetViewStart().y, 30) << "no longer together";

    // ALL: the other columns in their order.
    Do(cams[0], COM_APERTURE_DIRECT, {0, 13});
    Column(0)->ReadPreset();
    ASSERT_TRUE(WaitIdle(0));
    Column(0)->CopyTo(0);
    std::vector<int> order;
    ASSERT_TRUE(RunLoopUntil(
        [&] {
            for (int i : {1, 2})
                if (Settings(i)->IsWriting() && (order.empty() || order.back() != i))
                    order.push_back(i);
            return !Column(0)->IsCopying();
        },
        30000));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(Nibbles(Ask(cams[1], INQ_APERTURE)), 13);
    EXPECT_EQ(Nibbles(Ask(cams[2], INQ_APERTURE)), 13);
    EXPECT_EQ(Nibbles(Ask(cams[2], INQ_R_GAIN)), 0x5A);
    EXPECT_TRUE(boxes.m_shown.empty());
}

TEST_F(Advanced, ASettingsFileThatArrivesAfterItsColumnIsGoneIsDropped)
{
    const std::string cam = "127.0.67.125";
    auto sim = Cameras({cam});
    ASSERT_TRUE(sim->Ready());
    ASSERT_TRUE(Load(cam));
    EnterAdvanced();
    MessageBoxCatcher boxes;

    // The file is a FIFO: its reading waits for the test to write it, which
    // the test does only once the frame, with its columns, is being destroyed.
    const std::string fifo = TempPath("fifo");
    unlink(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] {
        const int fd = open(fifo.c_str(), O_WRONLY); // returns once the file is being read
        while (g_pLayout2.load() != nullptr)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const std::string text = "not a settings file\n";
        EXPECT_EQ(write(fd, text.data(), text.size()), (ssize_t)text.size());
        close(fd);
    });
    m_nextFile = fifo;
    Press(Column(0)->GetButton(MyAdvancedPanel::OPEN));
    EXPECT_EQ(FileJobs::Shared().Unfinished(), 1);
    Frame()->Close(true);
    // The read's result arrives after the column is gone, and is dropped there.
    EXPECT_TRUE(RunLoopUntil([] { return wxTopLevelWindows.empty() && FileJobs::Shared().Unfinished() == 0; }));
    writer.join();
    EXPECT_TRUE(boxes.m_shown.empty()) << boxes.m_shown.front().first;
    // The rest of the application's end, as the harness does it.
    m_started = false;
    App().OnExit();
    App().DeletePendingEvents();
    unlink(fifo.c_str());
}

TEST_F(Advanced, SavePresetWritesTheCamerasSettingsAndAFailedSaveSaysWhy)
{
    const std::string cam = "127.0.67.124";
    auto sim = Cameras({cam});
    ASSERT_TRUE(sim->Ready());
    ASSERT_TRUE(Load(cam));
    Do(cam, COM_NR, {5});
    Do(cam, COM_PRESET_SPEED, {9});
    EnterAdvanced();
    MessageBoxCatcher boxes;

    const std::string path = TempPath("saved");
    m_nextFile = path;
    Press(Column(0)->GetButton(MyAdvancedPanel::SAVE));
    ASSERT_EQ(m_chooserAsked.size(), 1u);
    EXPECT_EQ(m_chooserAsked[0].first, "Save a preset?");
    EXPECT_EQ(m_chooserAsked[0].second, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    ASSERT_TRUE(WaitIdle(0));
    EXPECT_TRUE(boxes.m_shown.empty());
    MyCameraSettings saved{};
    std::string error;
    ASSERT_TRUE(ReadSettingsFile(path, saved, error)) << error;
    EXPECT_EQ(saved.m_nNR, 5) << "read from the camera before saving";
    EXPECT_EQ(saved.m_nPresetSpeed, 9);
    EXPECT_EQ(SettingsFileText(saved), SettingsFileText(*Column(0)->GetCameraInfo()));

    // A file that cannot be written: the reason, and the old file as it was.
    std::ifstream in(path);
    std::stringstream before;
    before << in.rdbuf();
    m_nextFile = "/nonexistent-tavlin-dir/camera.txt";
    Press(Column(0)->GetButton(MyAdvancedPanel::SAVE));
    ASSERT_TRUE(WaitIdle(0));
    ASSERT_EQ(boxes.m_shown.size(), 1u);
    EXPECT_EQ(boxes.m_shown[0].second, "Error");
    EXPECT_NE(boxes.m_shown[0].first.Find("The settings were not saved"), wxNOT_FOUND) << boxes.m_shown[0].first;
    EXPECT_NE(boxes.m_shown[0].first.Find("No such file or directory"), wxNOT_FOUND) << boxes.m_shown[0].first;

    // Cancelling the dialog does nothing.
    m_nextFile.clear();
    Press(Column(0)->GetButton(MyAdvancedPanel::SAVE));
    EXPECT_FALSE(Settings(0)->IsBusy());
    EXPECT_EQ(boxes.m_shown.size(), 1u);
    std::ifstream again(path);
    std::stringstream after;
    after << again.rdbuf();
    EXPECT_EQ(after.str(), before.str());
    unlink(path.c_str());
}

} // namespace

namespace {

// The panel's preset bank, with cameras that send pictures.
class PresetBankTest : public Advanced {
protected:
    int Pan(const std::string& address)
    {
        int pan = 0, tilt = 0;
        return PanTilt(Ask(address, INQ_PT_POSITION), pan, tilt) ? pan : -99999;
    }
    void PanTo(const std::string& address, int pan)
    {
        const unsigned p = static_cast<unsigned>(pan) & 0xFFFF;
        Bytes m = Hex("81 01 06 02 18 14 00 00 00 00 00 00 00 00 FF");
        for (int i = 0; i < 4; i++)
            m[6 + i] = (p >> (12 - 4 * i)) & 15;
        m_check.ReceiveAll(10, 10);
        m_check.Do(address.c_str(), m);
        ASSERT_TRUE(RunLoopUntil([&] { return Pan(address) == pan; }, 6000)) << Pan(address);
    }
    void SelectCamera(const std::string& address)
    {
        auto* event = new wxCommandEvent(wxEVT_COMMAND_IMAGE_PANEL_SELECTED);
        event->SetString(wxString::FromUTF8(Url(address).c_str()));
        App().QueueEvent(event);
        ASSERT_TRUE(RunLoopUntil([&] { return Properties()->IsControlEnabled(); }, 8000));
    }
    void PressKey(wxWindow* button)
    {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
};

TEST_F(PresetBankTest, AStoredPresetKeepsItsPictureAcrossARestartAndItsEntryRecallsItsMemory)
{
    const std::string cam = "127.0.67.131";
    auto sim = Cameras({cam});
    ASSERT_TRUE(sim->Ready());
    ASSERT_TRUE(Load(cam));
    ASSERT_TRUE(WaitShown(Tile(0), 2));
    SelectCamera(cam);
    PresetBank& bank = Properties()->Bank();
    EXPECT_EQ(bank.GetCamera(), wxString::FromUTF8(Url(cam).c_str()));
    EXPECT_EQ(bank.GetCount(), 0);

    // SET, PRESET, 5: memory 4 of the camera, kept here with a still and a name.
    PanTo(cam, 400);
    KeypadPanel& keys = Properties()->Keypad();
    PressKey(keys.GetButtonPreset());
    PressKey(keys.GetButtonSet());
    PressKey(keys.GetKeypadDigit(5));
    ASSERT_TRUE(RunLoopUntil([&] { return bank.GetCount() == 1; }, 6000));
    ASSERT_NE(bank.GetPreset(4), nullptr);
    EXPECT_EQ(bank.GetPreset(4)->name, "Preset 5");
    EXPECT_TRUE(bank.HasPicture(4)) << "a still of the tile's picture";
    ASSERT_TRUE(bank.Rename(4, "Lectern"));

    // SET stays selected: 2 stores memory 1 too. Then away from both.
    PanTo(cam, -300);
    PressKey(keys.GetKeypadDigit(2));
    ASSERT_TRUE(RunLoopUntil([&] { return bank.GetCount() == 2; }, 6000));
    PanTo(cam, 0);

    StopApp();
    StartApp();
    ASSERT_TRUE(Load(cam)) << "checked again from the station file, or by the test";
    SelectCamera(cam);
    PresetBank& again = Properties()->Bank();
    ASSERT_EQ(again.GetCount(), 2);
    EXPECT_EQ(again.GetPreset(4)->name, "Lectern");
    EXPECT_TRUE(again.HasPicture(4));
    EXPECT_EQ(again.GetPreset(1)->name, "Preset 2");

    // A click on the entry recalls its own memory, and the entry is marked.
    wxMouseEvent click(wxEVT_LEFT_UP);
    click.SetEventObject(again.GetEntry(4));
    again.GetEntry(4)->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(RunLoopUntil([&] { return Pan(cam) == 400; }, 6000)) << Pan(cam);
    EXPECT_TRUE(RunLoopUntil([&] { return again.GetCurrent() == 4; }));

    // Recalled from the keypad: the bank marks that one.
    PressKey(Properties()->Keypad().GetButtonPreset());
    PressKey(Properties()->Keypad().GetKeypadDigit(2));
    EXPECT_TRUE(RunLoopUntil([&] { return again.GetCurrent() == 1; }));
    EXPECT_TRUE(RunLoopUntil([&] { return Pan(cam) == -300; }, 6000)) << Pan(cam);

    // Stored again from the bank at another position: the same name, the new
    // place, and a still of the picture the tile shows by then.
    PanTo(cam, 200);
    ASSERT_TRUE(WaitShown(Frame()->GetSimpleWindow()->GetImagePanel(wxString::FromUTF8(Url(cam).c_str())), 2));
    again.StoreAgain(4);
    ASSERT_TRUE(RunLoopUntil([&] { return again.GetCurrent() == 4; }));
    EXPECT_EQ(again.GetPreset(4)->name, "Lectern");
    EXPECT_TRUE(again.HasPicture(4));
    PanTo(cam, 0);
    again.Recall(4);
    EXPECT_TRUE(RunLoopUntil([&] { return Pan(cam) == 200; }, 6000)) << Pan(cam);

    ASSERT_TRUE(again.DeletePicture(4));
    EXPECT_FALSE(again.HasPicture(4));
    EXPECT_EQ(again.GetPreset(4)->name, "Lectern");
}

} // namespace
