// The camera list's menu, checks and deletion, driven through the real list
// control: menu choices by their ids, checks by the list's own events.
// Addresses: 127.0.80.40 to 127.0.80.53.
#include "DiscoveryHarness.h"

#include "MyListCtrl.h"
#include "MyToolbar.h"
#include "MySimpleWindow.h"
#include "MyEvents.h"

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/tglbtn.h>

#include <pty.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The camera-list events that reach the frame.
class ListEvents {
public:
    explicit ListEvents(wxWindow* frame) : m_frame(frame)
    {
        // wxWidgets tries the handler bound last first, so OnEvent sees an event before the
        // handlers bound to the frame earlier.
        m_frame->Bind(wxEventTypeTag<wxCommandEvent>(wxEVT_COMMAND_CAMERA_NUM_SELECTED), &ListEvents::OnEvent, this);
        m_frame->Bind(wxEventTypeTag<wxCommandEvent>(wxEVT_COMMAND_CAMERA_DELETE_SELECTED), &ListEvents::OnEvent, this);
    }
    ~ListEvents()
    {
        // The arguments must match those of Bind. MenuChoices makes one recorder per case on the
        // same frame, so a handler left bound would point to a destroyed object.
        m_frame->Unbind(wxEventTypeTag<wxCommandEvent>(wxEVT_COMMAND_CAMERA_NUM_SELECTED), &ListEvents::OnEvent, this);
        m_frame->Unbind(wxEventTypeTag<wxCommandEvent>(wxEVT_COMMAND_CAMERA_DELETE_SELECTED), &ListEvents::OnEvent,
                        this);
    }
    struct Seen {
        bool deleted;
        // The list row the event names, counted from 0.
        int row;
        std::string text;
    };
    std::vector<Seen> m_seen;

private:
    void OnEvent(wxCommandEvent& event)
    {
        m_seen.push_back({event.GetEventType() == wxEVT_COMMAND_CAMERA_DELETE_SELECTED, event.GetInt(),
                          event.GetString().utf8_string()});
        // Passes the event on to the frame's other handlers; without it, recording would keep them
        // from acting on the choice.
        event.Skip();
    }
    wxWindow* m_frame;
};

MyCameraSource Record(const std::string& address, const std::string& name, int connection)
{
    MyCameraSource source;
    source.m_strName = wxString::FromUTF8(name);
    source.m_strIPAddress = wxString::FromUTF8(address);
    // The URL is the address text unchanged, with the port or the serial camera's number still in
    // it.
    source.m_strURL = source.m_strIPAddress;
    source.m_nConnectionType = connection;
    return source;
}

class CameraList : public DiscoveryTest {
protected:
    // Chooses menu item ID from the camera menu opened for ROW, as the pop-up menu delivers it.
    void Choose(long row, int id)
    {
        std::unique_ptr<wxMenu> menu(List()->CreateCameraMenu(row));
        wxMenu* owner = nullptr;
        // FindItem sets owner to the menu that holds the item, which for a class or ID is the
        // submenu. For an id without an item, such as 7 or 50, the top menu sends the event, so
        // the list's handling of unknown ids is exercised too.
        if (!menu->FindItem(id, &owner) || !owner)
            owner = menu.get();
        owner->SendEvent(id);
        wxTheApp->ProcessPendingEvents(); // the list's events are queued to its parent
    }

    void Check(long row, bool on)
    {
        List()->CheckItem(row, on); // the list reports it at once
        wxTheApp->ProcessPendingEvents();
    }
};

TEST_F(CameraList, MenuActsOnTheFirstSelectedRow)
{
    StartWithoutRuntime();
    for (int n = 1; n <= 3; n++) {
        MyCameraSource source = Record("127.0.80." + std::to_string(200 + n) + ":5961", "Camera", CONNECTION_IP);
        // With -1 as the second argument the source is appended, and the result is the new number
        // of rows: 1, 2, 3.
        ASSERT_EQ(Frame()->AddSourceItem(&source, -1), n);
    }
    EXPECT_EQ(List()->MenuRow(), -1) << "no row selected: the menu's choices do nothing";
    List()->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    EXPECT_EQ(List()->MenuRow(), 1);
    // Menu id 3 is class 3. The row has no code yet, so the ID digit becomes 0 and the code reads
    // "30"; the rows on both sides must stay empty.
    Choose(List()->MenuRow(), 3);
    EXPECT_EQ(Cell(1, MyListCtrl::COLUMN_CLASS_ID), "30");
    EXPECT_EQ(Cell(0, MyListCtrl::COLUMN_CLASS_ID), "");
    EXPECT_EQ(Cell(2, MyListCtrl::COLUMN_CLASS_ID), "");
}

TEST_F(CameraList, MenuOffersClassIdAndDelete)
{
    StartWithoutRuntime();
    std::unique_ptr<wxMenu> menu(List()->CreateCameraMenu(0));
    ASSERT_EQ(menu->GetMenuItemCount(), 3u);
    EXPECT_EQ(menu->FindItemByPosition(0)->GetItemLabelText(), "CLASS");
    EXPECT_EQ(menu->FindItemByPosition(1)->GetItemLabelText(), "ID");
    EXPECT_EQ(menu->FindItemByPosition(2)->GetItemLabelText(), "DELETE");
    EXPECT_EQ(menu->FindItemByPosition(2)->GetId(), 100);

    wxMenu* classMenu = menu->FindItemByPosition(0)->GetSubMenu();
    ASSERT_NE(classMenu, nullptr);
    // The menu id is the value of the hexadecimal digit shown, so 10 is "A" and 14 is "E". Class 7
    // is left out, which makes 13 items, and the ids jump from 6 to 8.
    const std::vector<std::pair<int, std::string>> classItems = {{1, "1"},  {2, "2"},  {3, "3"}, {4, "4"},  {5, "5"},
                                                                 {6, "6"},  {8, "8"},  {9, "9"}, {10, "A"}, {11, "B"},
                                                                 {12, "C"}, {13, "D"}, {14, "E"}};
    ASSERT_EQ(classMenu->GetMenuItemCount(), classItems.size());
    for (size_t i = 0; i < classItems.size(); i++) {
        EXPECT_EQ(classMenu->FindItemByPosition(i)->GetId(), classItems[i].first);
        EXPECT_EQ(classMenu->FindItemByPosition(i)->GetItemLabelText().utf8_string(), classItems[i].second);
    }
    wxMenu* idMenu = menu->FindItemByPosition(1)->GetSubMenu();
    ASSERT_NE(idMenu, nullptr);
    ASSERT_EQ(idMenu->GetMenuItemCount(), 15u);
    for (int digit = 1; digit <= 15; digit++) {
        // ID items are numbered from 21 so that they do not collide with the class ids: digit 5
        // has id 25 and digit F has id 35.
        EXPECT_EQ(idMenu->FindItemByPosition(digit - 1)->GetId(), 20 + digit);
        EXPECT_EQ(idMenu->FindItemByPosition(digit - 1)->GetItemLabelText(), wxString::Format("%X", digit));
    }
}

// Row 0 is another camera with the code 21; row 1 is the camera under test.
TEST_F(CameraList, MenuChoices)
{
    struct Case {
        const char* what;
        const char* address; // row 1; a serial camera's name is its address
        int connection;
        const char* code; // row 1's CLASS/ID text before the choice
        bool checked;
        int id;
        int answer; // the button that answers a message box
        // An empty text means that no message box may appear.
        const char* box;
        const char* caption;
        // Null means that the row is deleted, and addressAfter is then null as well.
        const char* codeAfter;
        const char* addressAfter;
        int event; // 0 none, 1 number chosen, 2 deleted
        // For a chosen number this is the new two-digit code. For a deletion it is the second
        // digit of the code, so "2B" gives "B", and "0" if the code does not have two digits.
        const char* eventText;
    };
    const char* serial = "/dev/pts/90:1";
    // A checked serial camera holds its line open: the loaded cases need a device that opens.
    int master = -1, slave = -1;
    char device[128];
    ASSERT_EQ(openpty(&master, &slave, device, nullptr, nullptr), 0);
    // The number after the colon makes this a serial camera's address in the same form as the
    // fixed one above.
    const std::string loadedSerial = std::string(device) + ":1";
    // The cases keep this bare pointer, so loadedSerial must stay unchanged and alive until the
    // loop is done.
    const char* loaded = loadedSerial.c_str();
    const int S = CONNECTION_SERIAL, N = CONNECTION_IP;
    const int OK = wxID_OK, CANCEL = wxID_CANCEL;
    // A class choice replaces the first digit and an ID choice the second: "05" with class 14
    // becomes "E5", "20" with id 28 becomes "28". A code without two digits counts as "00", so "1"
    // with class 2 becomes "20". A serial address takes the new code after its colon, while a
    // network address keeps its port. Row 0 holds "21", so id 21 on "20" is a duplicate; choosing
    // the code the row already has is refused in the same way.
    const std::vector<Case> cases = {
        {"class of a one-digit serial code", serial, S, "1", false, 2, OK, "", "", "20", "/dev/pts/90:20", 1, "20"},
        {"ID of an NDI camera", "127.0.80.41:5961", N, "", false, 25, OK, "", "", "05", "127.0.80.41:5961", 1, "05"},
        {"ID 8 keeps its digit", serial, S, "20", false, 28, OK, "", "", "28", "/dev/pts/90:28", 1, "28"},
        {"ID E keeps its digit", serial, S, "20", false, 34, OK, "", "", "2E", "/dev/pts/90:2E", 1, "2E"},
        {"ID F", serial, S, "20", false, 35, OK, "", "", "2F", "/dev/pts/90:2F", 1, "2F"},
        {"class E", "127.0.80.41:5961", N, "05", false, 14, OK, "", "", "E5", "127.0.80.41:5961", 1, "E5"},
        {"address starting with a colon", ":/dev/pts/90", S, "1", false, 3, OK, "", "", "30", ":30", 1, "30"},
        {"code of another row", serial, S, "20", false, 21, OK, "Same number exists.", "Error", "20", serial, 0, ""},
        {"the row's own code", serial, S, "25", false, 25, OK, "Same number exists.", "Error", "25", serial, 0, ""},
        {"class of a loaded camera", loaded, S, "20", true, 2, OK, "The camera should not be selected.", "Notice", "20",
         loaded, 0, ""},
        {"ID of a loaded camera", loaded, S, "20", true, 23, OK, "The camera should not be selected.", "Notice", "20",
         loaded, 0, ""},
        {"deleting a loaded camera", loaded, S, "20", true, 100, OK, "The camera should not be selected.", "Notice",
         "20", loaded, 0, ""},
        {"delete cancelled", serial, S, "2B", false, 100, CANCEL, "Delete the camera?", "Delete", "2B", serial, 0, ""},
        {"delete", serial, S, "2B", false, 100, OK, "Delete the camera?", "Delete", nullptr, nullptr, 2, "B"},
        {"delete without a two-digit code", "127.0.80.41:5961", N, "1", false, 100, OK, "Delete the camera?", "Delete",
         nullptr, nullptr, 2, "0"},
        {"the left-out class 7", serial, S, "20", false, 7, OK, "", "", "20", serial, 0, ""},
        {"an id of no item", serial, S, "20", false, 50, OK, "", "", "20", serial, 0, ""},
    };

    StartWithoutRuntime();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no loaded camera and an empty list, so the two additions below
        // return 1 and 2 and the camera under test is in row 1.
        Frame()->GetSimpleWindow()->Stop();
        Frame()->ResetSourceInfo();
        MyCameraSource other = Record("127.0.80.40:5961", "OTHER", N);
        ASSERT_EQ(Frame()->AddSourceItem(&other, -1), 1);
        List()->SetItem(0, MyListCtrl::COLUMN_CLASS_ID, "21");
        MyCameraSource camera = Record(c.address, c.connection == S ? c.address : "CAMERA", c.connection);
        ASSERT_EQ(Frame()->AddSourceItem(&camera, -1), 2);
        // Replaces the code taken from the address when the row was added: "/dev/pts/90:1" starts
        // as "1", while many cases need "20" or "2B".
        List()->SetItem(1, MyListCtrl::COLUMN_CLASS_ID, c.code);
        if (c.checked) {
            Check(1, true);
            ASSERT_TRUE(List()->IsItemChecked(1));
        }

        // The recorder and the box hook come after the setup, so that adding and checking the rows
        // cannot leave anything in them.
        ListEvents events(Frame());
        BoxAnswer boxes(c.answer);
        Choose(1, c.id);

        if (*c.box) {
            // A fatal check, because the next lines read the first entry.
            ASSERT_EQ(boxes.m_shown.size(), 1u);
            EXPECT_EQ(boxes.m_shown[0].first, c.box);
            EXPECT_EQ(boxes.m_shown[0].second, c.caption);
        } else {
            EXPECT_TRUE(boxes.m_shown.empty());
        }
        if (c.event == 0) {
            EXPECT_TRUE(events.m_seen.empty());
        } else {
            ASSERT_EQ(events.m_seen.size(), 1u);
            EXPECT_EQ(events.m_seen[0].deleted, c.event == 2);
            EXPECT_EQ(events.m_seen[0].row, 1);
            EXPECT_EQ(events.m_seen[0].text, c.eventText);
        }
        EXPECT_EQ(Cell(0, MyListCtrl::COLUMN_CLASS_ID), "21");
        // The list has one row left and the table entry behind it must be blank. The remaining
        // checks read row 1, which no longer exists, so they are skipped.
        if (!c.codeAfter) { // deleted
            EXPECT_EQ(List()->GetItemCount(), 1);
            EXPECT_EQ(Frame()->GetCameraSourceCount(), 1);
            EXPECT_EQ(Frame()->GetCameraSources()[1].m_strIPAddress, "");
            continue;
        }
        ASSERT_EQ(List()->GetItemCount(), 2);
        EXPECT_EQ(Frame()->GetCameraSourceCount(), 2);
        EXPECT_EQ(Cell(1, MyListCtrl::COLUMN_CLASS_ID), c.codeAfter);
        EXPECT_EQ(Cell(1, MyListCtrl::COLUMN_ADDRESS), c.addressAfter);
        // A serial camera's name is its address and has to change along with it; a network camera
        // keeps its name.
        EXPECT_EQ(Cell(1, MyListCtrl::COLUMN_NAME), c.connection == S ? c.addressAfter : "CAMERA");
        // The frame's table follows the row's address.
        EXPECT_EQ(Frame()->GetCameraSources()[1].m_strIPAddress.utf8_string(), c.addressAfter);
    }
    ::close(master);
    ::close(slave);
}

TEST_F(CameraList, MenuWithoutASelectedRowDoesNothing)
{
    StartWithoutRuntime();
    MyCameraSource camera = Record("/dev/pts/90:1", "/dev/pts/90:1", CONNECTION_SERIAL);
    ASSERT_EQ(Frame()->AddSourceItem(&camera, 1), 1);
    // The code comes from the text after the colon of the serial address.
    EXPECT_EQ(Cell(0, MyListCtrl::COLUMN_CLASS_ID), "1");
    ListEvents events(Frame());
    BoxAnswer boxes;
    // One class, one ID and the delete item, each sent for no row (-1) and for a row past the end
    // (5). Even deleting must not ask a question.
    for (int id : {2, 25, 100}) {
        Choose(-1, id);
        Choose(5, id);
    }
    EXPECT_TRUE(boxes.m_shown.empty());
    EXPECT_TRUE(events.m_seen.empty());
    EXPECT_EQ(List()->GetItemCount(), 1);
    EXPECT_EQ(Cell(0, MyListCtrl::COLUMN_CLASS_ID), "1");
}

// Four tiles: the fifth checked camera is refused and its mark taken back.
TEST_F(CameraList, FifthCheckIsTakenBack)
{
    StartWithoutRuntime();
    for (int i = 0; i < 5; i++) {
        MyCameraSource camera = Record("127.0.80.4" + std::to_string(i + 2) + ":5961", "FIVE", CONNECTION_IP);
        ASSERT_EQ(Frame()->AddSourceItem(&camera, -1), i + 1);
    }
    // The rows are checked in order, so the first four fill the tiles and row 4 is the one
    // refused.
    for (int i = 0; i < 5; i++)
        Check(i, true);
    for (int i = 0; i < 4; i++)
        EXPECT_TRUE(List()->IsItemChecked(i)) << i;
    EXPECT_FALSE(List()->IsItemChecked(4));
    EXPECT_EQ(Frame()->GetSimpleWindow()->GetLoadedCameraSourceCount(), 4);
    EXPECT_EQ(Count(Log(), "No more space for a camera.\n"), 1);
    EXPECT_EQ(Count(Log(), "No found the camera source.\n"), 0) << "taking the mark back is no unload";
    // Four cameras are still loaded, so the refusal must not switch the camera buttons off.
    EXPECT_TRUE(Frame()->GetToolbar()->m_pAdvanced->IsEnabled());
}

// 127.0.80.51 to 127.0.80.53: deleting the middle camera moves the third up,
// so checking the second row afterwards loads the camera that was third.
TEST_F(CameraList, DeletingARowMovesTheTableWithIt)
{
    Cameras cameras(Cameras::Range(51, 3, "ROW "));
    ASSERT_TRUE(cameras.Ready());
    StartWithRuntime();
    ASSERT_TRUE(WaitListed(cameras)) << Log();
    const auto& a = cameras.List()[0];
    const auto& b = cameras.List()[1];
    const auto& c = cameras.List()[2];
    // Cameras are listed in the order they are found, which need not follow their numbers, so rows
    // are looked up by address.
    const long rowB = RowOf(b.Url());
    const int countBefore = Frame()->GetCameraSourceCount();
    // The pointer is used again after the deletion to see how the entries have moved.
    MyCameraSource* table = Frame()->GetCameraSources();
    ASSERT_EQ(table[rowB].m_strIPAddress.utf8_string(), b.Url());
    const long rowCBefore = RowOf(c.Url());
    // A copy, since the deletion may move the third camera's record to another entry of the table.
    MyCameraSource cameraC = table[rowCBefore];

    ListEvents events(Frame());
    {
        BoxAnswer boxes(wxID_OK);
        Choose(rowB, MyListCtrl::ID_MENU_DELETE);
        ASSERT_EQ(boxes.m_shown.size(), 1u);
    }
    ASSERT_EQ(events.m_seen.size(), 1u);
    EXPECT_EQ(Frame()->GetCameraSourceCount(), countBefore - 1);
    EXPECT_EQ(RowOf(b.Url()), -1);
    // Each remaining row must match the table entry with the same index, because a check on a row
    // loads the camera from that entry.
    for (long row = 0; row < Frame()->GetCameraSourceCount(); row++)
        EXPECT_EQ(table[row].m_strIPAddress, List()->GetItemText(row, MyListCtrl::COLUMN_ADDRESS)) << row;
    EXPECT_EQ(table[countBefore - 1].m_strIPAddress, "") << "the freed entry is a fresh record";

    // High quality is taken into the record of the camera being checked.
    MyToolButton* hq = Frame()->GetToolbar()->m_pHighQuality;
    hq->SetValue(true);
    // The event is built by hand, with the button as its object and 1 as its state. ProcessEvent
    // handles it before returning, so high quality is on before the row is checked.
    wxCommandEvent toggle(wxEVT_TOGGLEBUTTON, hq->GetId());
    toggle.SetEventObject(hq);
    toggle.SetInt(1);
    hq->GetEventHandler()->ProcessEvent(toggle);

    const long rowC = RowOf(c.Url());
    // With the second camera in row 1 and the third in row 2, the third moves to row 1. Had it
    // been listed above the deleted row, it would keep its place.
    EXPECT_EQ(rowC, rowCBefore > rowB ? rowCBefore - 1 : rowCBefore);
    Check(rowC, true);
    MySimpleWindow* video = Frame()->GetSimpleWindow();
    EXPECT_EQ(video->GetLoadedCameraSourceCount(), 1);
    // UpdateCameraProperties serves as a probe here: it returns true for the record of a loaded
    // camera.
    EXPECT_TRUE(video->UpdateCameraProperties(&cameraC)) << "the third camera is the one loaded";
    // Differs from the third camera's record in the address alone, so the false result below shows
    // that the deleted camera is not the one loaded.
    MyCameraSource cameraB = cameraC;
    cameraB.m_strIPAddress = wxString::FromUTF8(b.Url());
    EXPECT_FALSE(video->UpdateCameraProperties(&cameraB));
    EXPECT_TRUE(table[rowC].m_bHighBandwidth);
    // The setting must reach the checked camera's record and leave the first camera's as it was.
    EXPECT_FALSE(table[RowOf(a.Url())].m_bHighBandwidth);
    EXPECT_TRUE(Frame()->GetToolbar()->m_pAdvanced->IsEnabled());

    // Unchecking unloads it; with nothing loaded the camera buttons go off.
    Check(rowC, false);
    EXPECT_EQ(video->GetLoadedCameraSourceCount(), 0);
    EXPECT_FALSE(Frame()->GetToolbar()->m_pAdvanced->IsEnabled());
    EXPECT_FALSE(Frame()->GetToolbar()->m_pWeb->IsEnabled());
    EXPECT_FALSE(Frame()->GetToolbar()->m_pFull->IsEnabled());
}

} // namespace
