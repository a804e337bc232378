// Serial cameras in the running application: the serial dialog, the camera
// list's check boxes and the lines they open, against the simulator's daisy
// chain on real pseudo-terminals; replies travel through the frame's engine.
#include "AppHarness.h"
#include "SerialTestSupport.h"

#include "MyListCtrl.h"
#include "MySerialPort.h"
#include "MySimpleWindow.h"
#include "MyToolbar.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <memory>

using namespace serial_test;
using camsim_test::SimProcess;

namespace {

// The text colour the vanished-device test expects on rows whose line was lost, and no longer
// expects once the line is open again.
const wxColour kOffline(255, 69, 0);

// Answers the serial dialog as an operator would: picks a device, a baud rate
// and a number of cameras, then OK (or Cancel); keeps what the dialog showed.
class SerialDialogAnswer : public wxModalDialogHook {
public:
    // Registration comes last, when every member is initialised, and lasts until the destructor.
    // An instance therefore has to be alive while the button that opens the dialog is pressed.
    SerialDialogAnswer(wxString device, wxString baud, wxString count, bool ok = true)
        : m_device(std::move(device)), m_baud(std::move(baud)), m_count(std::move(count)), m_ok(ok)
    {
        Register();
    }
    ~SerialDialogAnswer() override { Unregister(); }

    // Counts serial dialogs only, since other dialogs leave Enter before the increment. Tests
    // assert 1 to show that one press opened exactly one dialog.
    int m_shown = 0;
    // Starts true and can only turn false, so an empty device list would leave it true. The test
    // that reads it first asserts that m_items is not empty.
    bool m_widestItemFits = true;
    wxString m_title, m_name, m_baudShown, m_countShown;
    wxArrayString m_items, m_paths, m_rates;

protected:
    // wxWidgets calls this before a modal dialog is shown. Any result other than wxID_NONE skips
    // the modal loop and becomes the result of ShowModal, so no real click will follow and the
    // dialog's own handlers have to be called here.
    int Enter(wxDialog* dialog) override
    {
        auto* d = dynamic_cast<MySerialPort*>(dialog);
        // Any other dialog is left to run its normal course.
        if (!d)
            return wxID_NONE;
        m_shown++;
        m_title = d->GetTitle();
        m_name = d->GetName();
        m_items = d->GetPortChoice()->GetStrings();
        for (const wxString& item : m_items)
            m_widestItemFits =
                m_widestItemFits && d->GetPortChoice()->GetMinSize().x >= d->GetPortChoice()->GetTextExtent(item).x;
        // m_paths is filled in the order of the choice's items, so an index found in it below is
        // also the item to select.
        for (unsigned i = 0; i < d->GetPortChoice()->GetCount(); i++)
            m_paths.Add(d->GetDevicePath(i));
        // The preset values have to be read before the answers are written further down, or the
        // test would see its own input instead of the dialog's defaults.
        m_rates = d->GetBaudChoice()->GetStrings();
        m_baudShown = d->GetBaudChoice()->GetStringSelection();
        m_countShown = d->GetCameraCountCtrl()->GetValue();

        // A device that is not offered leaves the selection as the dialog preset it; the tests
        // notice this through the addresses or the number of cameras added.
        const int item = m_paths.Index(m_device);
        if (item != wxNOT_FOUND)
            d->GetPortChoice()->SetSelection(item);
        d->GetBaudChoice()->SetStringSelection(m_baud);
        d->GetCameraCountCtrl()->SetValue(m_count);
        wxCommandEvent click(wxEVT_BUTTON, m_ok ? wxID_OK : wxID_CANCEL);
        if (m_ok)
            d->OnOK(click);
        else
            d->OnCancel(click);
        // Has to agree with the handler just called, because the code that opened the dialog
        // learns the outcome from this value.
        return m_ok ? wxID_OK : wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

private:
    wxString m_device, m_baud, m_count;
    bool m_ok;
};

// Starts the application per test and drives it through its own controls. A row number is used
// both for the list and for the frame's camera sources, so the helpers rely on the two being in
// the same order.
class SerialWindow : public AppTest {
protected:
    MyListCtrl* List() { return Frame()->GetCameraList(); }
    MyCameraSource& Camera(int row) { return Frame()->GetCameraSources()[row]; }
    std::string Address(int row) { return Camera(row).m_strIPAddress.utf8_string(); }

    // The Serial port button with the dialog answered.
    void AddCameras(const std::string& device, const char* baud, const char* count)
    {
        SerialDialogAnswer answer(device, baud, count);
        Press(Frame()->GetToolbar()->m_pSerialPort);
        ASSERT_EQ(answer.m_shown, 1);
    }
    // Sends the click straight to the button's handlers, without the mouse or the event queue.
    // ProcessEvent returns false when no handler took the event, so an unconnected button fails
    // the test here.
    void Press(wxWindow* button)
    {
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        ASSERT_TRUE(button->GetEventHandler()->ProcessEvent(click));
    }

    // Gives row ROW the class and ID digits of CODE through the list's menu, as an operator does.
    void Renumber(int row, int classDigit, int idDigit)
    {
        // Two choices are made one after the other: the class digit is itself a menu id, the ID
        // digit is offset by ID_MENU_ID_BASE. Renumber(1, 8, 2) chooses 8 and then ID_MENU_ID_BASE
        // + 2, each from a freshly built menu.
        for (int id : {classDigit, MyListCtrl::ID_MENU_ID_BASE + idDigit}) {
            std::unique_ptr<wxMenu> menu(List()->CreateCameraMenu(row));
            wxCommandEvent choice(wxEVT_MENU, id);
            choice.SetEventObject(menu.get());
            List()->OnMenuSelected(choice);
        }
        // Class 8 and ID 2 give "82", so the row's address has to end in ":82". The digits are
        // upper-case hexadecimal.
        const wxString expected = wxString::Format("%X%X", classDigit, idDigit);
        ASSERT_TRUE(RunLoopUntil([&] { return Camera(row).m_strIPAddress.EndsWith(":" + expected); }));
    }

    // The short run of the loop lets events queued by the check be handled before the caller looks
    // at descriptors, colours or boxes.
    void Check(int row, bool on)
    {
        List()->CheckItem(row, on);
        RunLoopFor(10);
    }

    // The first two bytes of the camera's answer to a version inquiry sent
    // through the frame's engine, or how the exchange ended.
    std::string Answer(const std::string& address)
    {
        // The future is polled with a zero wait so that the event loop keeps turning; blocking on
        // it would freeze the application under test.
        std::shared_future<VISCAResult> result = Ask(*Frame()->GetVISCAEngine(), address, INQ_CAM_VERSION);
        if (!RunLoopUntil([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }))
            return "no result";
        // The reference points into the state shared with the local future, which lives until the
        // function returns.
        const VISCAResult& r = result.get();
        // A failed exchange yields the outcome's name, which tests compare with VISCAOutcomeName.
        // A successful reply of fewer than two bytes takes this way too, so the indexing below
        // stays within the reply.
        if (!r.Succeeded() || r.reply.size() < 2)
            return VISCAOutcomeName(r.outcome);
        return camsim_test::ToHex({r.reply[0], r.reply[1]});
    }

    // Searches the whole log, so a line written before the call counts as well. Tests that wait
    // for a new event need a text that has not appeared earlier.
    bool LogShows(const wxString& text, int timeoutMs = 3000)
    {
        return RunLoopUntil([&] { return Frame()->GetLogCtrl()->GetValue().Contains(text); }, timeoutMs);
    }
};

TEST_F(SerialWindow, DialogOffersTheNamedPseudoTerminalAndAddsOneCameraPerNumber)
{
    SimProcess sim({"--serial", "3"}, 3);
    ASSERT_TRUE(sim.Ready());
    const std::string pty = PtyOf(sim);
    // Set before the application starts and in force until the test ends, so the dialog finds the
    // pseudo-terminal among the named devices.
    ScopedEnv env("TAVLIN_SERIAL_DEVICES", pty.c_str());
    StartApp();

    // Built here rather than through AddCameras because the test goes on to read what the dialog
    // showed.
    SerialDialogAnswer answer(pty, "38400", "3");
    Press(Frame()->GetToolbar()->m_pSerialPort);
    ASSERT_EQ(answer.m_shown, 1);
    EXPECT_EQ(answer.m_title, "Connect to a serial port.");
    EXPECT_EQ(answer.m_name, "MyCommDlg");
    ASSERT_FALSE(answer.m_items.empty());
    EXPECT_EQ(answer.m_items[0], pty) << "a pseudo-terminal is shown by its path alone";
    EXPECT_EQ(answer.m_paths[0], pty);
    EXPECT_TRUE(answer.m_widestItemFits) << "every device's path and description can be read in full";
    ASSERT_EQ(answer.m_rates.size(), 2u);
    EXPECT_EQ(answer.m_rates[0], "9600");
    EXPECT_EQ(answer.m_rates[1], "38400");
    EXPECT_EQ(answer.m_baudShown, "9600");
    EXPECT_EQ(answer.m_countShown, "");

    ASSERT_EQ(Frame()->GetCameraSourceCount(), 3);
    ASSERT_EQ(List()->GetItemCount(), 3);
    // Camera n sits in row n - 1: for n = 2, row 1 has the address "<path>:2" and shows "2" as its
    // class and ID.
    for (int n = 1; n <= 3; n++) {
        const wxString address = wxString::Format("%s:%d", pty, n);
        const MyCameraSource& c = Camera(n - 1);
        EXPECT_EQ(c.m_strIPAddress, address);
        EXPECT_EQ(c.m_strName, address);
        EXPECT_EQ(c.m_strURL, address);
        EXPECT_EQ(c.m_nConnectionType, CONNECTION_SERIAL);
        EXPECT_EQ(c.m_nCameraNumber, n);
        // 0 stands for "no open line" in this field, which is why other tests ask for a descriptor
        // greater than 0 once a camera is checked.
        EXPECT_EQ(c.m_nSerialFd, 0);
        EXPECT_EQ(List()->GetItemText(n - 1, MyListCtrl::COLUMN_ADDRESS), address);
        EXPECT_EQ(List()->GetItemText(n - 1, MyListCtrl::COLUMN_NAME), address);
        EXPECT_EQ(List()->GetItemText(n - 1, MyListCtrl::COLUMN_CLASS_ID), wxString::Format("%d", n));
    }
    EXPECT_EQ(Frame()->GetSerialPath(), pty);
    EXPECT_EQ(Frame()->GetSerialBaud(), 38400);
    EXPECT_EQ(OpenDescriptorsOn(pty), 0) << "nothing opens before a camera is checked";
}

TEST_F(SerialWindow, CancelOrACountThatIsNotANumberAddsNothing)
{
    Pty pty;
    ScopedEnv env("TAVLIN_SERIAL_DEVICES", pty.Path().c_str());
    StartApp();
    // The first case has a valid count, so only Cancel can be what stops it; the others press OK
    // with a count that is no positive number. One application serves all cases, so a camera added
    // by one would still show in the next.
    struct Case {
        const char* count;
        bool ok;
    } cases[] = {{"2", false}, {"two", true}, {"", true}, {"0", true}, {"-3", true}};
    for (const Case& c : cases) {
        SerialDialogAnswer answer(pty.Path(), "9600", c.count, c.ok);
        Press(Frame()->GetToolbar()->m_pSerialPort);
        ASSERT_EQ(answer.m_shown, 1);
        EXPECT_EQ(Frame()->GetCameraSourceCount(), 0) << c.count << (c.ok ? " OK" : " Cancel");
    }
}

TEST_F(SerialWindow, DialogOffersMoreThanTenDevices)
{
    std::vector<std::unique_ptr<Pty>> ptys;
    std::string variable;
    for (int i = 0; i < 12; i++) {
        ptys.push_back(std::make_unique<Pty>());
        // Joins the paths with colons, with none before the first: "p0:p1:...:p11".
        variable += (i ? ":" : "") + ptys.back()->Path();
    }
    ScopedEnv env("TAVLIN_SERIAL_DEVICES", variable.c_str());
    StartApp();
    SerialDialogAnswer answer(ptys[11]->Path(), "9600", "1");
    Press(Frame()->GetToolbar()->m_pSerialPort);
    // Other devices of the machine may follow the named ones, so the size is a lower bound, while
    // the first twelve entries must keep the variable's order.
    ASSERT_GE(answer.m_paths.size(), 12u);
    for (int i = 0; i < 12; i++)
        EXPECT_EQ(answer.m_paths[i], ptys[i]->Path());
    ASSERT_EQ(Frame()->GetCameraSourceCount(), 1);
    EXPECT_EQ(Camera(0).m_strIPAddress, ptys[11]->Path() + ":1") << "the twelfth device can be chosen";
}

TEST_F(SerialWindow, CheckedCamerasShareOneDescriptorAndTheLastUncheckClosesIt)
{
    SimProcess sim({"--serial", "3"}, 3);
    ASSERT_TRUE(sim.Ready());
    const std::string pty = PtyOf(sim);
    ScopedEnv env("TAVLIN_SERIAL_DEVICES", pty.c_str());
    StartApp();
    AddCameras(pty, "38400", "3");
    ASSERT_EQ(List()->GetItemCount(), 3);
    // From here on the two rows are addressed as "<path>:81" and "<path>:82", while the third
    // camera stays unchecked and must not count as a user.
    Renumber(0, 8, 1);
    Renumber(1, 8, 2);
    VISCAEngine* engine = Frame()->GetVISCAEngine();

    Check(0, true);
    Check(1, true);
    ASSERT_TRUE(List()->IsItemChecked(0) && List()->IsItemChecked(1));
    EXPECT_EQ(OpenDescriptorsOn(pty), 1) << "the line is opened once";
    EXPECT_EQ(Frame()->GetSerialLines().Users(pty), 2);
    // The descriptor the engine holds has to be the same number both camera records carry.
    const int fd = engine->SerialLineDescriptor(pty);
    ASSERT_GT(fd, 0);
    EXPECT_EQ(Camera(0).m_nSerialFd, fd);
    EXPECT_EQ(Camera(1).m_nSerialFd, fd);
    termios t{};
    // Reads the settings back from the open line itself, so the baud rate picked in the dialog is
    // proved to have reached the device in both directions.
    ASSERT_EQ(tcgetattr(fd, &t), 0);
    EXPECT_EQ(cfgetospeed(&t), B38400);
    EXPECT_EQ(cfgetispeed(&t), B38400);
    EXPECT_TRUE(LogShows(wxString::Format("Serial port %s open at 38400 baud.", pty)));

    // Both answer through the daisy chain, each from its own address.
    EXPECT_EQ(Answer(Address(0)), "90 50");
    EXPECT_EQ(Answer(Address(1)), "A0 50");

    // Users go from two to one, so the line has to stay open for the camera in row 1.
    Check(0, false);
    EXPECT_EQ(OpenDescriptorsOn(pty), 1);
    EXPECT_EQ(Camera(0).m_nSerialFd, 0);
    EXPECT_EQ(Answer(Address(1)), "A0 50") << "the other camera keeps working";

    Check(1, false);
    EXPECT_EQ(OpenDescriptorsOn(pty), 0) << "the last uncheck closes the line";
    EXPECT_FALSE(engine->HasSerialLine(pty));
    EXPECT_EQ(Answer(Address(1)), VISCAOutcomeName(VISCAOutcome::NoTransport));
    EXPECT_TRUE(LogShows(wxString::Format("Serial port %s closed.", pty)));

    Check(1, true);
    EXPECT_EQ(OpenDescriptorsOn(pty), 1) << "checking again opens the line again";
    EXPECT_EQ(Answer(Address(1)), "A0 50");
}

struct OpenFailureCase {
    const char* name;
    bool missing; // otherwise held by another program
    const char* says;
};

class SerialOpenFailure : public SerialWindow, public ::testing::WithParamInterface<OpenFailureCase> {};

TEST_P(SerialOpenFailure, IsToldAndLeavesTheOtherCamerasWorking)
{
    SimProcess sim({"--serial", "1"}, 1);
    ASSERT_TRUE(sim.Ready());
    const std::string pty = PtyOf(sim);
    Pty other;
    // The missing case names a path with no device behind it; the other uses a second
    // pseudo-terminal that exists but will be held.
    const std::string bad = GetParam().missing ? std::string("/dev/tavlin-unplugged") : other.Path();
    ScopedEnv env("TAVLIN_SERIAL_DEVICES", (pty + ":" + bad).c_str());
    StartApp();
    AddCameras(pty, "9600", "1");
    Renumber(0, 8, 1);
    Check(0, true);
    ASSERT_EQ(Answer(Address(0)), "90 50");
    // Adding the camera opens nothing, so it succeeds even for a device that cannot be opened; the
    // refusal comes when the row is checked.
    AddCameras(bad, "9600", "1");
    ASSERT_EQ(List()->GetItemCount(), 2);

    // Created only after the working camera is checked, so the single box expected below can come
    // from the refused check alone.
    MessageBoxCatcher boxes;
    {
        // The holder lives to the end of this block, so the device is taken during the whole
        // attempt to open it. Holding is asserted first, because otherwise the check could succeed
        // and the test would prove nothing.
        std::unique_ptr<HeldByAnotherProgram> holder;
        if (!GetParam().missing) {
            holder = std::make_unique<HeldByAnotherProgram>(bad);
            ASSERT_TRUE(holder->Holding());
        }
        Check(1, true);
    }
    ASSERT_EQ(boxes.m_shown.size(), 1u);
    EXPECT_TRUE(boxes.m_shown[0].first.Contains(bad)) << boxes.m_shown[0].first;
    EXPECT_TRUE(boxes.m_shown[0].first.Contains(GetParam().says)) << boxes.m_shown[0].first;
    EXPECT_EQ(boxes.m_shown[0].second, "Error");
    EXPECT_FALSE(List()->IsItemChecked(1)) << "a camera whose line cannot open is not loaded";
    EXPECT_EQ(Frame()->GetSimpleWindow()->GetLoadedCameraSourceCount(), 1);
    EXPECT_EQ(Frame()->GetSerialLines().Users(bad), 0);
    EXPECT_EQ(Answer(Address(0)), "90 50") << "the other line keeps working";

    // Unchecking the refused camera later releases nothing of the working line.
    Check(1, false);
    EXPECT_EQ(Frame()->GetSerialLines().Users(pty), 1);
    EXPECT_EQ(OpenDescriptorsOn(pty), 1);
}

// The case name becomes the end of the test's name, as in
// "Devices/SerialOpenFailure.IsToldAndLeavesTheOtherCamerasWorking/Missing", so names have to be
// unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Devices, SerialOpenFailure,
    ::testing::Values(OpenFailureCase{"Missing", true, "is not there"},
                      OpenFailureCase{"HeldByAnotherProgram", false, "is in use by another program"}),
    [](const ::testing::TestParamInfo<OpenFailureCase>& info) { return std::string(info.param.name); });

TEST_F(SerialWindow, AVanishedDeviceIsReportedAndWorksAgainOncePluggedBackIn)
{
    // Gives one path that stays the same while the pseudo-terminal behind it changes, so the
    // cameras keep their addresses across the replugging.
    PluggableDevice device;
    auto sim = std::make_unique<SimProcess>(std::vector<std::string>{"--serial", "2"}, 2);
    ASSERT_TRUE(sim->Ready());
    ASSERT_TRUE(device.PlugIn(PtyOf(*sim)));
    ScopedEnv env("TAVLIN_SERIAL_DEVICES", device.Path().c_str());
    StartApp();
    AddCameras(device.Path(), "9600", "2");
    Renumber(0, 8, 1);
    Renumber(1, 8, 2);
    Check(0, true);
    Check(1, true);
    ASSERT_EQ(Answer(Address(0)), "90 50");

    // The far end goes away, as when the adapter is pulled out.
    MessageBoxCatcher boxes;
    sim->Kill();
    device.Unplug();
    ASSERT_TRUE(LogShows(wxString::Format("The serial port %s stopped working", device.Path())));
    EXPECT_TRUE(boxes.m_shown.empty()) << "no box interrupts the operator at work";
    EXPECT_EQ(List()->GetItemTextColour(0), kOffline);
    EXPECT_EQ(List()->GetItemTextColour(1), kOffline);
    EXPECT_EQ(Camera(0).m_nSerialFd, 0);
    EXPECT_EQ(Answer(Address(1)), VISCAOutcomeName(VISCAOutcome::NoTransport));
    // Losing the line does not uncheck the rows; both cameras still count as users, which the last
    // line of this test relies on.
    EXPECT_TRUE(List()->IsItemChecked(0) && List()->IsItemChecked(1));

    // Plugged back in: unchecking and checking a camera connects the line again for both.
    sim = std::make_unique<SimProcess>(std::vector<std::string>{"--serial", "2"}, 2);
    ASSERT_TRUE(sim->Ready());
    ASSERT_TRUE(device.PlugIn(PtyOf(*sim)));
    // Only row 0 is touched. Row 1 must get its descriptor and colour back without any action of
    // its own.
    Check(0, false);
    Check(0, true);
    EXPECT_TRUE(boxes.m_shown.empty());
    EXPECT_TRUE(LogShows(wxString::Format("Serial port %s is open again.", device.Path())));
    EXPECT_NE(List()->GetItemTextColour(0), kOffline);
    EXPECT_NE(List()->GetItemTextColour(1), kOffline);
    EXPECT_GT(Camera(1).m_nSerialFd, 0);
    EXPECT_EQ(Answer(Address(0)), "90 50");
    EXPECT_EQ(Answer(Address(1)), "A0 50");
    // The loss left two users; the uncheck took one away and the check added it again, so the
    // count has to be two, not one or three.
    EXPECT_EQ(Frame()->GetSerialLines().Users(device.Path()), 2);
}

TEST_F(SerialWindow, RefreshAndClosingTheWindowCloseTheLineWhateverItsUsers)
{
    SimProcess sim({"--serial", "2"}, 2);
    ASSERT_TRUE(sim.Ready());
    const std::string pty = PtyOf(sim);
    ScopedEnv env("TAVLIN_SERIAL_DEVICES", pty.c_str());
    StartApp();
    AddCameras(pty, "9600", "2");
    Check(0, true);
    Check(1, true);
    ASSERT_EQ(OpenDescriptorsOn(pty), 1);

    // Both cameras are still checked here, so the line has to close although no uncheck ever
    // brought its users down to zero.
    Press(Frame()->GetToolbar()->m_pRefresh);
    EXPECT_EQ(Frame()->GetCameraSourceCount(), 0);
    EXPECT_EQ(OpenDescriptorsOn(pty), 0);
    EXPECT_FALSE(Frame()->GetSerialLines().InUse());

    AddCameras(pty, "9600", "2");
    Check(0, true);
    Check(1, true);
    ASSERT_EQ(OpenDescriptorsOn(pty), 1);
    VISCAEngine* engine = Frame()->GetVISCAEngine();
    Frame()->Close(true);
    // Close(true) cannot be vetoed, but wxWidgets destroys a frame later, from the event loop, so
    // the loop runs until no top-level window is left.
    ASSERT_TRUE(RunLoopUntil([] { return wxTopLevelWindows.empty(); }));
    EXPECT_FALSE(engine->HasSerialLine(pty));
    EXPECT_EQ(OpenDescriptorsOn(pty), 0);
}

} // namespace
