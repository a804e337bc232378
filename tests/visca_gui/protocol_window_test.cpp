// A camera's protocol in the running station under Xvfb: "Protocol..." in the
// camera list's menu for IP cameras, its dialog (transport, port, a bad port
// refused with a message), the choice in the source information and the
// engine, a camera read over raw VISCA on TCP, and a camera that does not
// accept connections turning offline while the window goes on, then coming
// back. Addresses: the station's engine on 127.0.71.2; cameras on
// 127.0.71.21 and 127.0.71.22.
#include "AppHarness.h"
#include "CameraSession.h"
#include "MyListCtrl.h"
#include "MyProtocolDialog.h"
#include "SimHarness.h"

#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <chrono>
#include <memory>

using camsim_test::SimProcess;

namespace {

using Clock = std::chrono::steady_clock;
const wxColour kOnline(*wxYELLOW);
const wxColour kOffline(255, 69, 0);

// Answers the protocol dialog as an operator would: each step chooses a
// transport (an item of the choice, or -1 to keep it), types a port and
// presses OK; the dialog's message after each OK is kept. Cancel when the
// last step is not accepted and CANCEL_AT_END is set.
class ProtocolAnswer : public wxModalDialogHook {
public:
    struct Step {
        int item;
        const char* port; // null: leave the field
    };
    ProtocolAnswer(std::vector<Step> steps, bool cancelAtEnd = false) : m_steps(std::move(steps)), m_cancel(cancelAtEnd)
    {
        Register();
    }
    ~ProtocolAnswer() override { Unregister(); }

    int m_shown = 0;
    wxString m_title, m_portShown;
    int m_itemShown = -1;
    std::vector<wxString> m_portsAfterChoice, m_messages;

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* d = dynamic_cast<MyProtocolDialog*>(dialog);
        if (!d)
            return wxID_NONE;
        m_shown++;
        m_title = d->GetTitle();
        m_itemShown = d->GetTransportChoice()->GetSelection();
        m_portShown = d->GetPortCtrl()->GetValue();
        for (const Step& s : m_steps) {
            if (s.item >= 0) {
                d->GetTransportChoice()->SetSelection(s.item);
                wxCommandEvent chosen(wxEVT_CHOICE, d->GetTransportChoice()->GetId());
                chosen.SetEventObject(d->GetTransportChoice());
                chosen.SetInt(s.item);
                d->GetTransportChoice()->GetEventHandler()->ProcessEvent(chosen);
                m_portsAfterChoice.push_back(d->GetPortCtrl()->GetValue());
            }
            if (s.port)
                d->GetPortCtrl()->SetValue(s.port);
            if (m_cancel && &s == &m_steps.back()) {
                wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
                d->OnCancel(click);
                return wxID_CANCEL;
            }
            wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
            d->SetReturnCode(wxID_NONE);
            d->OnOK(click);
            m_messages.push_back(d->GetMessage());
            if (d->GetReturnCode() == wxID_OK)
                return wxID_OK;
        }
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

private:
    std::vector<Step> m_steps;
    bool m_cancel;
};

class ProtocolWindow : public StationTest {
protected:
    ProtocolWindow() : StationTest("127.0.71.2") {}

    MyListCtrl* List() { return Frame()->GetCameraList(); }

    int Add(const wxString& address, int connection = CONNECTION_IP)
    {
        MyCameraSource source;
        source.m_strName = "CAM " + address;
        source.m_strIPAddress = address;
        source.m_strURL = address;
        source.m_nConnectionType = connection;
        const int count = Frame()->AddSourceItem(&source, -1);
        EXPECT_GT(count, 0);
        return count - 1;
    }
    static bool HasProtocolItem(wxMenu* menu) { return menu->FindItem(MyListCtrl::ID_MENU_PROTOCOL) != nullptr; }
    // "Protocol..." chosen in ROW's menu; the frame opens the dialog from the event loop.
    void ChooseProtocol(long row)
    {
        std::unique_ptr<wxMenu> menu(List()->CreateCameraMenu(row));
        ASSERT_TRUE(HasProtocolItem(menu.get()));
        wxCommandEvent choice(wxEVT_MENU, MyListCtrl::ID_MENU_PROTOCOL);
        choice.SetEventObject(menu.get());
        List()->OnMenuSelected(choice);
        wxTheApp->ProcessPendingEvents();
    }
    void Select(long row)
    {
        List()->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        wxTheApp->ProcessPendingEvents();
    }
    // The value of the source information's row LABEL.
    std::string Info(const char* label)
    {
        MyListCtrl* info = Frame()->GetSourceInfoList();
        for (long row = 0; row < info->GetItemCount(); row++)
            if (info->GetItemText(row, 0) == label)
                return info->GetItemText(row, 1).utf8_string();
        return std::string("(no row ") + label + ")";
    }
    bool LogShows(const wxString& text, int timeoutMs = 3000)
    {
        return RunLoopUntil([&] { return Frame()->GetLogCtrl()->GetValue().Contains(text); }, timeoutMs);
    }
    bool WaitRead(const wxString& address, int timeoutMs)
    {
        return RunLoopUntil(
            [&] {
                MyCameraInfo* info = Session()->Find(address);
                return info && info->m_bLoaded && !info->m_strModel.empty();
            },
            timeoutMs);
    }
};

TEST_F(ProtocolWindow, TheDialogSetsAnIPCamerasTransportAndRefusesABadPort)
{
    SimProcess sim({"--ip", "127.0.71.21", "--port", "0", "--raw-tcp", "5678"}, 1);
    ASSERT_TRUE(sim.Ready());
    const long row = Add("127.0.71.21:5961");
    const long serialRow = Add("/dev/ttyUSB7:1", CONNECTION_SERIAL);
    {
        std::unique_ptr<wxMenu> menu(List()->CreateCameraMenu(serialRow));
        EXPECT_FALSE(HasProtocolItem(menu.get())) << "a serial camera has no network protocol";
    }
    Select(row);
    EXPECT_EQ(Info("Protocol"), "VISCA over IP, UDP 52381");
    Select(serialRow);
    EXPECT_EQ(Info("Protocol"), "serial line");
    Select(row);

    // Raw VISCA over TCP: the port follows; a bad port is refused with a
    // message and the dialog stays until a good one is typed.
    ProtocolAnswer answer({{2, "70000"}, {-1, "56x"}, {-1, ""}, {-1, "5678"}});
    ChooseProtocol(row);
    ASSERT_EQ(answer.m_shown, 1);
    EXPECT_EQ(answer.m_title, "Protocol of 127.0.71.21:5961");
    EXPECT_EQ(answer.m_itemShown, 0);
    EXPECT_EQ(answer.m_portShown, "52381");
    EXPECT_EQ(answer.m_portsAfterChoice, std::vector<wxString>{"5678"});
    const std::vector<wxString> messages{"Port 70000 is out of range (1 to 65535).",
                                         "Port '56x' is not a number from 1 to 65535.",
                                         "No port given (a number from 1 to 65535).", ""};
    EXPECT_EQ(answer.m_messages, messages);

    const VISCATransport tcp = VISCATransport::Default(VISCATransportKind::RawTcp);
    EXPECT_EQ(Frame()->GetCameraTable().At(row)->m_transport, tcp);
    EXPECT_EQ(Frame()->GetVISCAEngine()->Transport("127.0.71.21"), tcp);
    EXPECT_EQ(Info("Protocol"), "raw VISCA, TCP 5678");
    EXPECT_TRUE(LogShows("Protocol of 127.0.71.21:5961: raw VISCA, TCP 5678."));

    // Checked, the camera is read over its TCP connection.
    List()->CheckItem(row, true);
    EXPECT_TRUE(WaitRead("127.0.71.21:5961", 5000));
    EXPECT_EQ(List()->GetItemTextColour(row), kOnline);
    EXPECT_EQ(Info("VISCA"), "online");

    // While it is checked its protocol stays as it is.
    MessageBoxCatcher boxes;
    ProtocolAnswer none({{1, "1259"}});
    ChooseProtocol(row);
    EXPECT_EQ(none.m_shown, 0);
    ASSERT_EQ(boxes.m_shown.size(), 1u);
    EXPECT_EQ(boxes.m_shown[0].first, "The camera should not be selected.");
    EXPECT_EQ(Frame()->GetCameraTable().At(row)->m_transport, tcp);
}

TEST_F(ProtocolWindow, ACameraThatDoesNotAcceptTurnsOfflineWhileTheWindowGoesOnAndComesBack)
{
    const long row = Add("127.0.71.22:5961");
    // Cancel leaves the protocol as it was.
    {
        ProtocolAnswer cancelled({{1, "1300"}}, true);
        ChooseProtocol(row);
        ASSERT_EQ(cancelled.m_shown, 1);
        EXPECT_EQ(Frame()->GetCameraTable().At(row)->m_transport, VISCATransport());
    }
    {
        ProtocolAnswer answer({{2, nullptr}});
        ChooseProtocol(row);
        ASSERT_EQ(answer.m_shown, 1);
    }
    Select(row);
    EXPECT_EQ(Info("Protocol"), "raw VISCA, TCP 5678");

    // Nothing takes the connection: the camera is tried, and turns offline
    // as a silent camera does; the event loop never stalls meanwhile.
    std::vector<Clock::time_point> ticks;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { ticks.push_back(Clock::now()); });
    timer.Start(10);
    List()->CheckItem(row, true);
    EXPECT_TRUE(RunLoopUntil([&] { return List()->GetItemTextColour(row) == kOffline; }, 10000));
    timer.Stop();
    ASSERT_GT(ticks.size(), 100u);
    long long longest = 0;
    for (size_t i = 1; i < ticks.size(); i++)
        longest = std::max<long long>(
            longest, std::chrono::duration_cast<std::chrono::milliseconds>(ticks[i] - ticks[i - 1]).count());
    EXPECT_LT(longest, 250) << "the window waited for the camera";
    EXPECT_EQ(Info("VISCA"), "offline");
    EXPECT_TRUE(LogShows("raw-tcp://127.0.71.22:5678: cannot connect: "));

    // The camera starts taking connections: a probe finds it and it is read.
    SimProcess sim({"--ip", "127.0.71.22", "--port", "0", "--raw-tcp", "5678"}, 1);
    ASSERT_TRUE(sim.Ready());
    EXPECT_TRUE(WaitRead("127.0.71.22:5961", 10000));
    EXPECT_EQ(List()->GetItemTextColour(row), kOnline);
}

} // namespace
