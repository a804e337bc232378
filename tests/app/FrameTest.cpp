// The main frame: layout, toggles, Refresh, view modes and the close sequence.
#include "AppHarness.h"

#include "AppLog.h"
#include "LogRouting.h"
#include "MyAdvancedWindow.h"
#include "MyInfoDialog.h"
#include "MyListCtrl.h"
#include "MyTitlebar.h"
#include "MyToolbar.h"
#include "MySimpleWindow.h"
#include "MyEvents.h"
#include "CNDIDetectThread.h"
#include "IdleBuild.h"
#include "MyControlTabBase.h"
#include "MyProperties.h"
#include "SimHarness.h"
#include "VISCAEngine.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/tglbtn.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Drives the real main frame through its toolbar, title bar and queued events, and checks what the
// user would see: layout, view modes, lists, messages and teardown. The helpers here send button
// events straight to the handlers and add cameras to the frame's own table; the fixture adds a log
// of visibility changes that notes whether video was still loaded. Tests start the application
// first, act, then let the event loop run wherever the result comes through a queue or another
// thread. The last, parameterized test closes the frame from each view mode while a worker thread
// keeps logging.
void Click(wxWindow* button)
{
    ASSERT_TRUE(button->IsEnabled()) << button->GetLabel();
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

// SetValue changes the button without sending an event, so the event is built by hand. It carries
// the new state in its int, as a real press does.
void Toggle(MyToolButton* button, bool on)
{
    button->SetValue(on);
    wxCommandEvent event(wxEVT_TOGGLEBUTTON, button->GetId());
    event.SetEventObject(button);
    event.SetInt(on);
    button->GetEventHandler()->ProcessEvent(event);
}

// The address serves as both IP address and URL. For a serial camera it is a device path, and the
// connection type tells the two apart.
MyCameraSource Camera(const char* address, const char* name, int connection = CONNECTION_IP)
{
    MyCameraSource source;
    source.m_strName = name;
    source.m_strIPAddress = address;
    source.m_strURL = address;
    source.m_nConnectionType = connection;
    return source;
}

// The order is fixed: IsLaidOutAsDesigned compares it position by position with its own list, so a
// button added here needs a value at the same place there.
std::vector<bool> EnabledStates(MyToolbar* t)
{
    return {t->m_pRefresh->IsEnabled(),     t->m_pSerialPort->IsEnabled(), t->m_pWeb->IsEnabled(),
            t->m_pHighQuality->IsEnabled(), t->m_pAddress->IsEnabled(),    t->m_pLog->IsEnabled(),
            t->m_pOSD->IsEnabled(),         t->m_pAdvanced->IsEnabled(),   t->m_pSimple->IsEnabled(),
            t->m_pFull->IsEnabled(),        t->m_pInfo->IsEnabled()};
}

class MainFrame : public AppTest {
protected:
    MyToolbar* Tools() { return Frame()->GetToolbar(); }

    // Records each change of the full view's visibility with whether video was still loaded then.
    const std::vector<std::string>& WatchFullView()
    {
        MySimpleWindow* simple = Frame()->GetSimpleWindow();
        // Whether video is loaded is read at the moment of the event, because the order of the two
        // steps is what the tests check. Skip lets the normal handling of the event go on.
        simple->GetFullPanel()->Bind(wxEVT_SHOW, [this, simple](wxShowEvent& e) {
            m_fullViewChanges.push_back(std::string(e.IsShown() ? "full shown" : "full hidden") +
                                        (simple->GetLoadedCameraSourceCount() ? " with video" : " without video"));
            e.Skip();
        });
        // The caller gets a reference to the member, so changes that come after this call show up
        // in it.
        return m_fullViewChanges;
    }

    // Queues a tile's request to the application object, as a tile does.
    void QueueTileEvent(wxEventType type, const wxString& address)
    {
        // QueueEvent takes ownership of the event, so it must come from the heap and must not be
        // deleted here.
        auto* event = new wxCommandEvent(type);
        event->SetString(address);
        App().QueueEvent(event);
    }

    std::vector<std::string> m_fullViewChanges;

    // Adds a camera to the frame's table and loads it into the video area, as ticking it will.
    MyCameraSource* LoadCamera(const char* address, const char* name, int connection = CONNECTION_IP)
    {
        MyCameraSource source = Camera(address, name, connection);
        const int count = Frame()->AddSourceItem(&source, -1);
        EXPECT_GT(count, 0);
        // AddSourceItem gives the new number of cameras, so the added one sits at count - 1: a
        // result of 2 means index 1. The video area gets the frame's entry and not the local
        // source, which ends with this function.
        MyCameraSource* entry = &Frame()->GetCameraSources()[count - 1];
        EXPECT_TRUE(Frame()->GetSimpleWindow()->AddCameraSource(entry));
        return entry;
    }
};

TEST_F(MainFrame, IsLaidOutAsDesigned)
{
    StartApp();
    MyLayout2* f = Frame();
    EXPECT_EQ(f->GetTitle(), "TAVLIN Manager");
    EXPECT_EQ(f->GetName(), "frame");
    EXPECT_EQ(f->GetMinSize(), wxSize(1024, 768));
    EXPECT_TRUE(f->HasFlag(wxRESIZE_BORDER));
    EXPECT_FALSE(f->HasFlag(wxCAPTION));
    EXPECT_EQ(f->GetViewMode(), 0);
    EXPECT_TRUE(f->IsLogShown());
    EXPECT_TRUE(f->IsCameraInfoShown());
    EXPECT_FALSE(f->IsHighQuality());

    EXPECT_TRUE(f->GetMainSplitter()->IsSplit());
    EXPECT_EQ(f->GetMainSplitter()->GetSplitMode(), wxSPLIT_VERTICAL);
    EXPECT_EQ(f->GetMainSplitter()->GetMinimumPaneSize(), 300);
    EXPECT_EQ(f->GetMainSplitter()->GetWindow1(), f->GetLeftPanel());
    EXPECT_EQ(f->GetLeftSplitter()->GetSplitMode(), wxSPLIT_HORIZONTAL);
    EXPECT_EQ(f->GetLeftSplitter()->GetMinimumPaneSize(), 120);
    EXPECT_EQ(f->GetRightSplitter()->GetSplitMode(), wxSPLIT_HORIZONTAL);
    EXPECT_EQ(f->GetRightSplitter()->GetMinimumPaneSize(), 60);
    EXPECT_EQ(f->GetRightSplitter()->GetWindow1(), (wxWindow*)f->GetSimpleWindow());
    EXPECT_EQ(f->GetRightSplitter()->GetWindow2(), (wxWindow*)f->GetLogCtrl());
    EXPECT_EQ(f->GetSimpleWindow()->GetName(), "MySimplePanel");
    EXPECT_FALSE(f->GetAdvancedWindow()->IsShown());
    EXPECT_EQ(f->GetAdvancedWindow()->GetName(), "scrolledWindow");

    MyListCtrl* cameras = f->GetCameraList();
    EXPECT_EQ(cameras->GetId(), 6006);
    ASSERT_EQ(cameras->GetColumnCount(), 3);
    const char* cameraColumns[] = {"ADDRESS", "NAME", "CLASS/ID"};
    // Columns are as wide as their headers until rows come.
    RunLoopFor(100);
    for (int i = 0; i < 3; i++) {
        wxListItem column;
        column.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_WIDTH);
        ASSERT_TRUE(cameras->GetColumn(i, column));
        EXPECT_EQ(column.GetText(), cameraColumns[i]);
        // The comparison is strict: a column exactly as wide as its header text would leave no
        // margin around it.
        EXPECT_GT(cameras->GetColumnWidth(i), cameras->GetTextExtent(cameraColumns[i]).x);
    }
    EXPECT_TRUE(cameras->HasCheckBoxes());
    MyListCtrl* info = f->GetSourceInfoList();
    EXPECT_EQ(info->GetId(), 6007);
    EXPECT_FALSE(info->HasCheckBoxes());
    ASSERT_EQ(info->GetColumnCount(), 2);
    const char* infoColumns[] = {"PROPERTY", "VALUE"};
    for (int i = 0; i < 2; i++) {
        wxListItem column;
        column.SetMask(wxLIST_MASK_TEXT);
        ASSERT_TRUE(info->GetColumn(i, column));
        EXPECT_EQ(column.GetText(), infoColumns[i]);
        EXPECT_GT(info->GetColumnWidth(i), info->GetTextExtent(infoColumns[i]).x);
    }

    wxTextCtrl* log = f->GetLogCtrl();
    EXPECT_TRUE(log->IsMultiLine());
    EXPECT_EQ(log->GetBackgroundColour(), wxColour(36, 36, 36));
    // The cast finds a text control target only if the frame has installed one as the active log
    // target, so wxLog messages end up in a text control.
    EXPECT_NE(dynamic_cast<wxLogTextCtrl*>(wxLog::GetActiveTarget()), nullptr);

    // Refresh, Serial port, Web, High quality, Address, Log, OSD, Advanced, 2x2, Full, Info.
    const std::vector<bool> enabled = {true, true, false, true, true, true, false, false, false, false, true};
    EXPECT_EQ(EnabledStates(Tools()), enabled);
}

TEST_F(MainFrame, ThePageOnTheScreenIsBuiltBeforeTheHiddenWindows)
{
    // OnInit alone: what idle time builds is still queued.
    ASSERT_TRUE(wxTheApp->CallOnInit());
    // The application was started without StartApp, so the fixture's flag is set by hand.
    m_started = true;
    MyControlTabBase* basic = Frame()->GetSimpleWindow()->GetProperties()->GetCurrentTab();
    // If the page were already built, the loop below would not run and the test would prove
    // nothing.
    ASSERT_FALSE(basic->IsBuilt());
    // The advanced mode's columns are its children once built.
    const size_t advancedChildren = Frame()->GetAdvancedWindow()->GetChildren().size();

    // A slice goes on with the next queued work once the page is done, so the hidden
    // columns may start in the slice that finishes the page, never before it.
    while (!basic->IsBuilt() && idle_build::Pending()) {
        idle_build::RunSlice();
        // A changed child count is the sign that an advanced column was made. It is checked after
        // each slice, so a column that comes too early is caught in the slice that made it.
        if (Frame()->GetAdvancedWindow()->GetChildren().size() != advancedChildren) {
            EXPECT_TRUE(basic->IsBuilt()) << "an advanced column was built before the page on the screen";
        }
    }
    // The loop also ends when no work is left, so this tells a finished page from a queue that ran
    // dry without building it.
    EXPECT_TRUE(basic->IsBuilt());
}

TEST_F(MainFrame, AddressTogglesTheCameraInformationSide)
{
    StartApp();
    RunLoopFor(300); // the window reaches its size and the list fits its columns
    wxSplitterWindow* split = Frame()->GetMainSplitter();
    // The list as wide as its columns, at least its minimum of 300.
    const int initial = split->GetSashPosition();
    EXPECT_GE(initial, 300);
    EXPECT_GE(initial, Frame()->GetCameraList()->GetWantedWidth());
    // Moves the sash away from its first place. Otherwise the last check could not tell a return
    // to the initial width from a width that was kept.
    split->SetSashPosition(520);
    RunLoopFor(20);
    EXPECT_EQ(split->GetSashPosition(), 520);

    Click(Tools()->m_pAddress);
    EXPECT_FALSE(Frame()->IsCameraInfoShown());
    EXPECT_FALSE(split->IsSplit());
    EXPECT_FALSE(Frame()->GetLeftPanel()->IsShown());
    // With one pane left, the splitter holds it as its first window. That is why the right panel
    // is expected here and the left panel again after the second click.
    EXPECT_EQ(split->GetWindow1(), Frame()->GetRightPanel());

    Click(Tools()->m_pAddress);
    EXPECT_TRUE(Frame()->IsCameraInfoShown());
    EXPECT_TRUE(split->IsSplit());
    EXPECT_TRUE(Frame()->GetLeftPanel()->IsShown());
    EXPECT_EQ(split->GetWindow1(), Frame()->GetLeftPanel());
    RunLoopFor(20);
    // Back where it started, not at the width it had.
    EXPECT_EQ(split->GetSashPosition(), initial);
}

TEST_F(MainFrame, LogTogglesTheLogPane)
{
    StartApp();
    RunLoopFor(100); // the window reaches its size
    wxSplitterWindow* split = Frame()->GetRightSplitter();
    const int initial = split->GetSashPosition();
    // Four lines of the log (and its margins).
    const int lines = Frame()->GetLogCtrl()->GetCharHeight();
    // The height of the lower pane is what remains below the sash. With a splitter of 700, the
    // sash at 620 and a sash size of 5, it is 75; at 17 per line that lies between 68 and 85, so
    // four lines fit and a fifth does not.
    const int height = split->GetSize().GetHeight() - initial - split->GetSashSize();
    EXPECT_GE(height, 4 * lines);
    EXPECT_LT(height, 5 * lines);

    Click(Tools()->m_pLog);
    EXPECT_FALSE(Frame()->IsLogShown());
    EXPECT_FALSE(split->IsSplit());
    EXPECT_FALSE(Frame()->GetLogCtrl()->IsShown());

    // Lines still arrive while the pane is hidden.
    SendLogMessage("while hidden");
    // The line reaches the control through the event loop, so the test waits for it and does not
    // read the text at once.
    ASSERT_TRUE(RunLoopUntil([&] { return Frame()->GetLogCtrl()->GetValue().Contains("while hidden"); }));

    Click(Tools()->m_pLog);
    EXPECT_TRUE(Frame()->IsLogShown());
    EXPECT_TRUE(split->IsSplit());
    EXPECT_TRUE(Frame()->GetLogCtrl()->IsShown());
    RunLoopFor(20);
    // The position is worked out anew when the pane returns, so a difference up to the thickness
    // of the sash is accepted.
    EXPECT_NEAR(split->GetSashPosition(), initial, split->GetSashSize());
}

TEST_F(MainFrame, HighQualityFollowsItsToggle)
{
    StartApp();
    // The third step presses the button again, to show that switching off leaves nothing behind
    // that blocks the next switch on.
    struct Step {
        bool pressed;
        wxColour background;
    } steps[] = {{true, wxColour(160, 160, 160)}, {false, wxColour(120, 120, 120)}, {true, wxColour(160, 160, 160)}};
    for (const Step& s : steps) {
        Toggle(Tools()->m_pHighQuality, s.pressed);
        EXPECT_EQ(Frame()->IsHighQuality(), s.pressed);
        EXPECT_EQ(Tools()->m_pHighQuality->GetBackgroundColour(), s.background);
    }
}

TEST_F(MainFrame, RefreshEmptiesTheListsAndRestartsDiscovery)
{
    // Set before StartApp, so that the application finds this runtime directory while starting.
    // The test needs a running discovery thread.
    ScopedEnv env("NDI_RUNTIME_DIR_V4", TAVLIN_STANDIN_DIR);
    StartApp();
    {
        // The thread pointer is read under the application's mutex. The block ends the lock before
        // the event loop runs, so that the old thread and its handlers can take it.
        wxMutexLocker lock(App().m_mutex);
        ASSERT_NE(App().m_pDetectThread, nullptr);
    }
    // A discovery thread reports when it has ended.
    auto ended = std::make_shared<int>(0);
    // The handler stays bound to the application after this function returns, so it shares
    // ownership of the counter; a reference to a local would dangle. Skip passes the event on to
    // the application's own handling.
    App().Bind(wxEventTypeTag<wxCommandEvent>(wxEVT_COMMAND_NDIDetectTHREAD_COMPLETED), [ended](wxCommandEvent& e) {
        ++*ended;
        e.Skip();
    });

    MyCameraSource* a = LoadCamera("127.0.61.1:5961", "A");
    LoadCamera("127.0.61.2:5961", "B");
    // A row put in by hand, so that the check for an empty information list below has something to
    // see removed.
    Frame()->GetSourceInfoList()->InsertItem(0, "NAME");
    Frame()->SetSelectedSource(a);
    Frame()->SetFullPanel(a);
    ASSERT_EQ(Frame()->GetViewMode(), 1);
    ASSERT_EQ(Frame()->GetCameraList()->GetItemCount(), 2);
    const std::vector<std::string>& order = WatchFullView();

    Click(Tools()->m_pRefresh);
    EXPECT_EQ(Frame()->GetViewMode(), 0);
    EXPECT_FALSE(Frame()->GetSimpleWindow()->IsFullViewShown());
    // One entry is expected, taken while cameras were still loaded. "full hidden without video"
    // would mean that the tiles stopped first, and a second entry that the view flickered.
    const std::vector<std::string> gridFirst = {"full hidden with video"};
    EXPECT_EQ(order, gridFirst) << "the grid returns before the tiles stop";
    EXPECT_EQ(Frame()->GetSimpleWindow()->GetLoadedCameraSourceCount(), 0);
    EXPECT_EQ(Frame()->GetCameraSourceCount(), 0);
    EXPECT_EQ(Frame()->GetCameraList()->GetItemCount(), 0);
    EXPECT_EQ(Frame()->GetSourceInfoList()->GetItemCount(), 0);
    EXPECT_TRUE(Frame()->GetCameraSources()[0].m_strIPAddress.empty());

    // The stop and restart requests are queued to the application, which runs them afterwards:
    // the old thread ends and a new one runs.
    EXPECT_EQ(*ended, 0);
    ASSERT_TRUE(RunLoopUntil([&] { return *ended == 1; }));
    // Runs a little longer after the first ending, so that a second restart would show up as a
    // count of 2.
    RunLoopFor(50);
    EXPECT_EQ(*ended, 1);
    {
        wxMutexLocker lock(App().m_mutex);
        EXPECT_NE(App().m_pDetectThread, nullptr);
    }
}

TEST_F(MainFrame, AdvancedModeNeedsALoadedCamera)
{
    StartApp();
    MessageBoxCatcher boxes;
    // The button is disabled until a camera is selected; the command itself still refuses.
    wxCommandEvent click(wxEVT_BUTTON, Tools()->m_pAdvanced->GetId());
    const std::vector<bool> before = EnabledStates(Tools());
    // The handler is called directly, since Click requires an enabled button. A refusal must leave
    // the view mode and each button's state as they were.
    Frame()->OnAdvancedMode(click);
    ASSERT_EQ(boxes.m_shown.size(), 1u);
    EXPECT_EQ(boxes.m_shown[0].first, "No Camera sources.");
    EXPECT_EQ(boxes.m_shown[0].second, "Message");
    EXPECT_EQ(Frame()->GetViewMode(), 0);
    EXPECT_EQ(EnabledStates(Tools()), before);
}

TEST_F(MainFrame, FullViewNeedsASelectedCamera)
{
    StartApp();
    MessageBoxCatcher boxes;
    wxCommandEvent click(wxEVT_BUTTON, Tools()->m_pFull->GetId());
    Frame()->OnFullviewMode(click);
    ASSERT_EQ(boxes.m_shown.size(), 1u);
    EXPECT_EQ(boxes.m_shown[0].first, "Select a camera.");
    EXPECT_EQ(boxes.m_shown[0].second, "Notice");
    EXPECT_EQ(Frame()->GetViewMode(), 0);
}

TEST_F(MainFrame, SwitchesBetweenSimpleFullAndAdvancedModes)
{
    StartApp();
    // Two kinds of camera are needed because the toolbar depends on the selection: both enable
    // Advanced, but only the IP camera enables Full.
    MyCameraSource* ip = LoadCamera("127.0.61.3:5961", "IP camera");
    MyCameraSource* serial = LoadCamera("/dev/ttyS9", "Serial camera", CONNECTION_SERIAL);

    Frame()->SetSelectedSource(serial);
    EXPECT_TRUE(Tools()->m_pWeb->IsEnabled());
    EXPECT_TRUE(Tools()->m_pOSD->IsEnabled());
    EXPECT_TRUE(Tools()->m_pAdvanced->IsEnabled());
    EXPECT_FALSE(Tools()->m_pFull->IsEnabled()) << "no full view of a serial camera";

    Frame()->SetSelectedSource(ip);
    EXPECT_TRUE(Tools()->m_pFull->IsEnabled());

    Click(Tools()->m_pFull);
    EXPECT_EQ(Frame()->GetViewMode(), 1);
    EXPECT_TRUE(Frame()->GetSimpleWindow()->IsFullViewShown());
    EXPECT_FALSE(Tools()->m_pAdvanced->IsEnabled());
    // The same button leaves the full view again, so it has to stay enabled in that mode while
    // Advanced is off.
    Click(Tools()->m_pFull);
    EXPECT_EQ(Frame()->GetViewMode(), 0);
    EXPECT_TRUE(Tools()->m_pAdvanced->IsEnabled());

    Click(Tools()->m_pAdvanced);
    EXPECT_EQ(Frame()->GetViewMode(), 2);
    EXPECT_EQ(Frame()->GetTitle(), "TAVLIN Manager - Advanced mode");
    EXPECT_FALSE(Frame()->GetMainSplitter()->IsShown());
    EXPECT_TRUE(Frame()->GetAdvancedWindow()->IsShown());
    EXPECT_TRUE(Tools()->m_pSimple->IsEnabled());
    for (MyToolButton* off : {Tools()->m_pAdvanced, Tools()->m_pFull, Tools()->m_pLog, Tools()->m_pAddress})
        EXPECT_FALSE(off->IsEnabled()) << off->GetLabel();

    // In advanced mode a selection only enables Web, and the full view is refused.
    Frame()->SetSelectedSource(ip);
    EXPECT_FALSE(Tools()->m_pFull->IsEnabled());
    // Asks for the full view past the disabled button, to check that the frame itself refuses it
    // in advanced mode.
    Frame()->SetFullPanel(ip);
    EXPECT_EQ(Frame()->GetViewMode(), 2);

    Click(Tools()->m_pSimple);
    EXPECT_EQ(Frame()->GetViewMode(), 0);
    EXPECT_EQ(Frame()->GetTitle(), "TAVLIN Manager");
    EXPECT_TRUE(Frame()->GetMainSplitter()->IsShown());
    EXPECT_FALSE(Frame()->GetAdvancedWindow()->IsShown());
    EXPECT_FALSE(Tools()->m_pSimple->IsEnabled());
    for (MyToolButton* on : {Tools()->m_pAdvanced, Tools()->m_pFull, Tools()->m_pLog, Tools()->m_pAddress})
        EXPECT_TRUE(on->IsEnabled()) << on->GetLabel();
}

TEST_F(MainFrame, TileRequestsSelectACameraAndToggleItsFullView)
{
    StartApp();
    LoadCamera("127.0.61.5:5961", "A");
    MyCameraSource* b = LoadCamera("127.0.61.6:5961", "B");
    // Clears the selection, so that finding camera B selected below can only come from the tile's
    // request.
    Frame()->SetSelectedSource(nullptr);

    QueueTileEvent(wxEVT_COMMAND_IMAGE_PANEL_SELECTED, "127.0.61.6:5961");
    ASSERT_TRUE(RunLoopUntil([&] { return Frame()->GetSelectedSource() == b; }));
    EXPECT_TRUE(Tools()->m_pWeb->IsEnabled());

    QueueTileEvent(wxEVT_COMMAND_IMAGE_PANEL_FULL, "127.0.61.6:5961");
    ASSERT_TRUE(RunLoopUntil([&] { return Frame()->GetViewMode() == 1; }));
    EXPECT_TRUE(Frame()->GetSimpleWindow()->IsFullViewShown());
    QueueTileEvent(wxEVT_COMMAND_IMAGE_PANEL_FULL, "127.0.61.6:5961");
    ASSERT_TRUE(RunLoopUntil([&] { return Frame()->GetViewMode() == 0; }));

    // A camera the frame does not know changes nothing.
    QueueTileEvent(wxEVT_COMMAND_IMAGE_PANEL_SELECTED, "127.0.61.99:5961");
    QueueTileEvent(wxEVT_COMMAND_IMAGE_PANEL_FULL, "127.0.61.99:5961");
    // No change is expected, so there is no condition to wait for; a fixed time gives both
    // requests the chance to do harm.
    RunLoopFor(50);
    EXPECT_EQ(Frame()->GetSelectedSource(), b);
    EXPECT_EQ(Frame()->GetViewMode(), 0);
}

TEST_F(MainFrame, TileRequestsAfterTheFrameIsGoneAreIgnored)
{
    StartApp();
    LoadCamera("127.0.61.7:5961", "A");
    Frame()->Close(true);
    // Requests a tile queued while the window was closing arrive after it is gone.
    QueueTileEvent(wxEVT_COMMAND_IMAGE_PANEL_SELECTED, "127.0.61.7:5961");
    QueueTileEvent(wxEVT_COMMAND_IMAGE_PANEL_FULL, "127.0.61.7:5961");
    bool gone = false;
    // Close only marks the frame for deletion, so it can still be used here. After the loop below
    // it is gone and Frame() must not be used as a window.
    Frame()->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& e) {
        gone = true;
        e.Skip();
    });
    ASSERT_TRUE(RunLoopUntil([] { return wxTopLevelWindows.empty(); }));
    ASSERT_TRUE(gone);
    // Delivers whatever is still queued to the application now that no frame exists. The next pair
    // of requests covers the other case, where the request itself is made after the frame is gone.
    App().ProcessPendingEvents();
    QueueTileEvent(wxEVT_COMMAND_IMAGE_PANEL_SELECTED, "127.0.61.7:5961");
    QueueTileEvent(wxEVT_COMMAND_IMAGE_PANEL_FULL, "127.0.61.7:5961");
    RunLoopFor(50);
    StopApp();
}

TEST_F(MainFrame, InfoShowsTheEditionBuildDateAndVersion)
{
    StartApp();
    // Answers the dialog at once and keeps what it showed.
    struct Hook : wxModalDialogHook {
        int Enter(wxDialog* dialog) override
        {
            if (auto* info = dynamic_cast<MyInfoDialog*>(dialog)) {
                text = info->GetText()->GetValue();
                name = info->GetName();
            }
            // Any value other than wxID_NONE keeps the dialog from being shown and becomes the
            // result of ShowModal, so the test never blocks on it.
            return wxID_OK;
        }
        void Exit(wxDialog*) override {}
        wxString text, name;
    } hook;
    hook.Register();
    Click(Tools()->m_pInfo);
    // wxWidgets keeps a pointer to the registered hook, so it must be removed before this local
    // object ends.
    hook.Unregister();
    EXPECT_EQ(hook.name, "MyInfoDialog");
    EXPECT_EQ(hook.text, "TAVLIN Manager\n[Build date: 2021-11-24 12:29:00]\n[Version: 1.0.0.2]\n"
                         "=================================================\nContact: TAVLIN support\n");
}

TEST_F(MainFrame, WebPageOpensOnlyTheAddressOfAnIPCamera)
{
    StartApp();
    MessageBoxCatcher boxes;
    std::vector<wxString> opened;
    bool browserWorks = true;
    // The launcher records the URL in place of starting a browser. It captures browserWorks by
    // reference, so each case below can choose whether the launch succeeds.
    Frame()->SetBrowserLauncher([&](const wxString& url) {
        opened.push_back(url);
        return browserWorks;
    });
    wxCommandEvent click(wxEVT_BUTTON, Tools()->m_pWeb->GetId());
    struct WebCase {
        const char* address;
        int connection;
        bool browser;
        const char* opens; // nullptr: the message instead
    };
    const WebCase cases[] = {{"192.168.0.10:5961", CONNECTION_IP, true, "http://192.168.0.10"},
                             {"/dev/ttyUSB0:81", CONNECTION_SERIAL, true, nullptr},
                             {"10.0.0.1/admin", CONNECTION_IP, true, nullptr},
                             {"file:///etc/passwd", CONNECTION_IP, true, nullptr},
                             {"192.168.0.11", CONNECTION_IP, false, "http://192.168.0.11"}};
    for (const WebCase& c : cases) {
        opened.clear();
        boxes.m_shown.clear();
        browserWorks = c.browser;
        MyCameraSource source = Camera(c.address, "Camera", c.connection);
        const int count = Frame()->AddSourceItem(&source, -1);
        ASSERT_GT(count, 0);
        Frame()->SetSelectedSource(&Frame()->GetCameraSources()[count - 1]);
        Frame()->OnWebOpen(click);
        EXPECT_EQ(opened, c.opens ? std::vector<wxString>{c.opens} : std::vector<wxString>{}) << c.address;
        const bool message = !c.opens || !c.browser;
        ASSERT_EQ(boxes.m_shown.size(), message ? 1u : 0u) << c.address;
        if (message) {
            EXPECT_EQ(boxes.m_shown[0].first, "Failed to execute a web browswer.");
            EXPECT_EQ(boxes.m_shown[0].second, "Message");
        }
    }
    // No camera selected.
    boxes.m_shown.clear();
    Frame()->SetSelectedSource(nullptr);
    Frame()->OnWebOpen(click);
    EXPECT_EQ(boxes.m_shown.size(), 1u);
}

TEST_F(MainFrame, CameraListShowsWhetherACameraAnswers)
{
    // The camera at 127.0.61.20 does not exist until the simulator starts it.
    ScopedEnv bind("TAVLIN_VISCA_BIND", "127.0.61.250");
    StartApp();
    VISCAEngine* engine = App().GetVISCAEngine();
    ASSERT_NE(engine, nullptr);
    ASSERT_TRUE(engine->IsListening());
    LoadCamera("127.0.61.21:5961", "Live");
    LoadCamera("127.0.61.20:5961", "Dead");
    MyListCtrl* list = Frame()->GetCameraList();
    MyListCtrl* info = Frame()->GetSourceInfoList();
    // Row 1 is the second camera loaded, the one that does not answer. Selecting it fills the
    // information list that infoState reads.
    list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // Searches the rows anew at each call, because the list may change while the event loop runs.
    // A missing row gives a text of its own, which makes a failed comparison readable.
    auto infoState = [&] {
        for (long row = 0; row < info->GetItemCount(); row++) {
            if (info->GetItemText(row, 0) == "VISCA")
                return info->GetItemText(row, 1).utf8_string();
        }
        return std::string("(no VISCA row)");
    };
    // A camera counts as online until exchanges fail; nothing has been submitted to this one by
    // the test yet.
    EXPECT_EQ(infoState(), "online");

    // Three exchanges without a reply take the camera offline.
    for (int i = 0; i < 3; i++)
        engine->Submit("127.0.61.20:5961", false, VISCARequest{INQ_CAM_VERSION, {}}, [](const VISCAResult&) {});
    ASSERT_TRUE(RunLoopUntil([&] { return infoState() == "offline"; }, 8000)) << infoState();
    EXPECT_EQ(list->GetItemTextColour(1), wxColour(255, 69, 0));
    EXPECT_NE(list->GetItemTextColour(0), wxColour(255, 69, 0)) << "the other camera is not marked";
    EXPECT_TRUE(Frame()->GetLogCtrl()->GetValue().Contains("127.0.61.20:5961 does not answer: offline."));

    // The engine's probe finds it once it answers.
    camsim_test::SimProcess camera({"--ip", "127.0.61.20"}, 1);
    ASSERT_TRUE(camera.Ready());
    ASSERT_TRUE(RunLoopUntil([&] { return infoState() == "online"; }, 6000));
    EXPECT_NE(list->GetItemTextColour(1), wxColour(255, 69, 0));
}

// The mode uses the numbers of GetViewMode: 0 for the grid, 1 for the full view, 2 for advanced.
// The name becomes the suffix of the test's name, so it must be unique and made of letters, digits
// or underscores.
struct CloseCase {
    const char* name;
    int mode;
    bool fromTitlebar;
};

class CloseSequence : public MainFrame, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseSequence, RestoresTheGridStopsVideoAndTearsDownInOrder)
{
    ScopedEnv env("NDI_RUNTIME_DIR_V4", TAVLIN_STANDIN_DIR);
    // Taken before StartApp, because the frame installs its own log target while it is created and
    // must put this one back.
    wxLog* const before = wxLog::GetActiveTarget();
    StartApp();
    MyLayout2* f = Frame();
    MyCameraSource* cam = LoadCamera("127.0.61.4:5961", "A");
    f->SetSelectedSource(cam);
    if (GetParam().mode == 1)
        Click(Tools()->m_pFull);
    if (GetParam().mode == 2)
        Click(Tools()->m_pAdvanced);
    ASSERT_EQ(f->GetViewMode(), GetParam().mode);

    // Leaving the mode must come before the video stops.
    std::vector<std::string> order;
    // While this is set, the three handlers below write to one list, so the order between
    // different windows is kept as well. They capture locals by reference and so must not outlive
    // this function.
    bool watching = true;
    MySimpleWindow* simple = f->GetSimpleWindow();
    simple->GetFullPanel()->Bind(wxEVT_SHOW, [&](wxShowEvent& e) {
        if (watching)
            order.push_back(std::string(e.IsShown() ? "full shown" : "full hidden") +
                            (simple->GetLoadedCameraSourceCount() ? " with video" : " without video"));
        e.Skip();
    });
    f->GetMainSplitter()->Bind(wxEVT_SHOW, [&](wxShowEvent& e) {
        if (watching)
            order.push_back(std::string(e.IsShown() ? "splitter shown" : "splitter hidden") +
                            (simple->GetLoadedCameraSourceCount() ? " with video" : " without video"));
        e.Skip();
    });
    f->GetAdvancedWindow()->Bind(wxEVT_SHOW, [&](wxShowEvent& e) {
        if (watching)
            order.push_back(std::string(e.IsShown() ? "advanced shown" : "advanced hidden") +
                            (simple->GetLoadedCameraSourceCount() ? " with video" : " without video"));
        e.Skip();
    });

    // A worker logs all through the close.
    std::atomic<bool> stop{false};
    // Keeps log lines coming from another thread while the window, the log pane and the
    // application go away, so a path that still uses the destroyed frame has many chances to show.
    std::thread chatter([&] {
        while (!stop) {
            SendLogMessage("[1] RX: closing");
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });

    bool destroyed = false;
    f->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& e) {
        // Destroy events of child windows propagate up to the frame, so only the frame's own event
        // counts.
        if (e.GetEventObject() == f)
            destroyed = true;
        e.Skip();
    });

    if (GetParam().fromTitlebar) {
        // The title bar queues its request to the frame; the frame handles it when it dequeues it.
        // Events are taken one at a time, in the order they were queued (log lines come first).
        Click(f->GetTitlebar()->m_pClose);
        // Only the frame's own queue is processed, not the event loop, so no idle time comes and
        // the frame is not deleted yet. The loop ends once the frame is marked; the limit turns a
        // lost request into a failed check and not an endless wait.
        for (int i = 0; i < 100000 && !wxPendingDelete.Member(f); i++)
            static_cast<wxEvtHandler*>(f)->ProcessPendingEvents();
    } else {
        f->Close(true);
    }

    // The frame is only marked for deletion: it goes at the next idle time.
    ASSERT_FALSE(destroyed);
    EXPECT_TRUE(wxPendingDelete.Member(f));
    EXPECT_EQ(f->GetViewMode(), 0);
    EXPECT_EQ(simple->GetLoadedCameraSourceCount(), 0);
    EXPECT_FALSE(simple->IsFullViewShown());
    EXPECT_FALSE(f->GetAdvancedWindow()->IsShown());
    // Stops the record here, so that show events from the destruction itself do not count.
    watching = false;
    if (GetParam().mode == 2) {
        // From advanced mode the normal panes come back before the advanced window hides, and both
        // happen while the camera is still loaded.
        const std::vector<std::string> expected = {"splitter shown with video", "advanced hidden with video"};
        EXPECT_EQ(order, expected);
    } else if (GetParam().mode == 1) {
        const std::vector<std::string> expected = {"full hidden with video"};
        EXPECT_EQ(order, expected);
    } else {
        EXPECT_TRUE(order.empty());
    }

    // The event loop now reaches idle time and deletes the frame. From here on f and simple point
    // to destroyed windows.
    ASSERT_TRUE(RunLoopUntil([] { return wxTopLevelWindows.empty(); }));
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(g_pLayout2.load(), nullptr);
    EXPECT_EQ(wxLog::GetActiveTarget(), before) << "the previous log target is restored";

    // The application is shut down by hand while the worker is still logging. Events left in the
    // queue are then dropped, and clearing m_started tells the fixture that the application is no
    // longer running.
    App().OnExit();
    App().DeletePendingEvents();
    m_started = false;
    stop = true;
    // The worker reads stop by reference and a thread must be joined before its object is
    // destroyed, so this has to come before the function returns.
    chatter.join();
    EXPECT_EQ(App().m_pDetectThread, nullptr);
    EXPECT_EQ(App().GetNDILib(), nullptr);
}

// Each of the three modes is closed twice: directly with Close, and through the title bar's
// button, whose request takes the way through the frame's queue.
INSTANTIATE_TEST_SUITE_P(Modes, CloseSequence,
                         ::testing::Values(CloseCase{"Simple", 0, false}, CloseCase{"Full", 1, false},
                                           CloseCase{"Advanced", 2, false}, CloseCase{"SimpleTitlebar", 0, true},
                                           CloseCase{"FullTitlebar", 1, true}, CloseCase{"AdvancedTitlebar", 2, true}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

} // namespace
