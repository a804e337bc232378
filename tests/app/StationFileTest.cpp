// The station comes back as it was left: cameras known and checked in their
// tiles, panes, quality and window, across a real close and start of the
// application; a station file that cannot be read starts a fresh station.
#include "AppHarness.h"
#include "EngineHarness.h"
#include "MyImagePanel.h"
#include "MyLayout2.h"
#include "MyListCtrl.h"
#include "MySimpleWindow.h"
#include "MyTitlebar.h"
#include "MyToolbar.h"
#include "SafeFile.h"
#include "SimHarness.h"
#include "StationFile.h"

#include <gtest/gtest.h>

#include <wx/tglbtn.h>

#include <dirent.h>

namespace {

class Station : public AppTest {
protected:
    std::string Folder() const { return StationDirectory(); }
    // Both paths are worked out anew at each call, so they follow the folder in force at that
    // moment.
    std::string File() const { return StationFilePath(Folder()); }

    void Press(MyToolButton* button)
    {
        const bool toggle = button->IsToggle();
        // A real click changes a toggle before its event is sent. An event made by hand does not,
        // so the value is turned over first.
        if (toggle)
            button->SetValue(!button->GetValue());
        wxCommandEvent click(toggle ? wxEVT_TOGGLEBUTTON : wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        // The event is handled before this call returns; what the handler leaves for the event
        // loop has to be waited for by the test.
        button->GetEventHandler()->ProcessEvent(click);
    }

    void Check(const std::string& address, bool serial = false)
    {
        MyCameraSource source;
        source.m_strName = source.m_strIPAddress = source.m_strURL = wxString::FromUTF8(address);
        source.m_nConnectionType = serial ? CONNECTION_SERIAL : CONNECTION_IP;
        // The second argument is the number after the colon for a serial camera, here 1, and -1
        // for an IP camera.
        const int count = Frame()->AddSourceItem(&source, serial ? 1 : -1);
        ASSERT_GT(count, 0) << address;
        // AddSourceItem returns the new number of cameras, so the new row is one less. Ticking
        // that row is what puts the camera into a tile.
        Frame()->GetCameraList()->CheckItem(count - 1, true);
    }

    // The address each tile shows, "" for a free one.
    std::vector<std::string> Tiles()
    {
        std::vector<std::string> out;
        MyImagePanel** tiles = Frame()->GetSimpleWindow()->GetImagePanels();
        // One entry for each tile, free ones included, so the index is the tile's number.
        for (int t = 0; t < MySimpleWindow::MAX_TILES; t++)
            out.push_back(tiles[t]->IsLoaded() ? tiles[t]->GetSource().m_strIPAddress.utf8_string() : "");
        return out;
    }

    std::vector<std::string> Listed()
    {
        std::vector<std::string> out;
        // The tick is part of the text, so one comparison of two lists covers the cameras, their
        // order and which of them are checked.
        for (int row = 0; row < Frame()->GetCameraSourceCount(); row++)
            out.push_back(Frame()->GetCameraSources()[row].m_strIPAddress.utf8_string() +
                          (Frame()->GetCameraList()->IsItemChecked(row) ? " checked" : ""));
        return out;
    }
};

TEST_F(Station, ComesBackWithItsCamerasInTheirTilesItsPanesAndItsWindow)
{
    camsim_test::SimProcess sim({"--serial", "1"}, 1);
    ASSERT_TRUE(sim.Ready());
    // The address of a serial camera is the device's path, a colon and the camera's number. The
    // simulator has to be running first, since the path comes from its output.
    const std::string serial = visca_test::SerialPathOf(sim.Lines()[0]) + ":1";

    // rfind with position 0 finds the text at the very beginning or not at all. The check stands
    // before the start, ahead of anything that could write the file.
    ASSERT_TRUE(Folder().rfind("/tmp/tavlin-config-", 0) == 0) << "the tests never touch the user's own file";
    StartApp();
    // B first, then the serial camera, then A: their tiles are 0, 1 and 2; C is only listed.
    Check("127.0.76.11:5961");
    Check(serial, true);
    Check("127.0.76.10:5961");
    MyCameraSource listed;
    listed.m_strName = listed.m_strIPAddress = listed.m_strURL = "127.0.76.12:5961";
    ASSERT_GT(Frame()->AddSourceItem(&listed, -1), 0);
    // C's VISCA goes raw over TCP.
    VISCATransport raw;
    raw.kind = VISCATransportKind::RawTcp;
    raw.port = 5678;
    // Row 3 is C, as the rows follow the order of adding: B, the serial camera, A, C.
    ASSERT_TRUE(Frame()->SetCameraTransport(3, raw));
    const std::vector<std::string> tiles = Tiles();
    // Tiles are filled in the order of ticking, not by address, and the fourth stays free because
    // C was not ticked.
    ASSERT_EQ(tiles, (std::vector<std::string>{"127.0.76.11:5961", serial, "127.0.76.10:5961", ""}));
    const std::vector<std::string> listedBefore = Listed();

    Press(Frame()->GetToolbar()->m_pLog);
    Press(Frame()->GetToolbar()->m_pHighQuality);
    // The frame starts maximised and has to be put back before it can take a size of its own.
    Press(Frame()->GetTitlebar()->m_pMaximize);
    ASSERT_TRUE(RunLoopUntil([&] { return !Frame()->IsFrameMaximized(); }));
    const wxRect rect(60, 40, 1200, 800);
    Frame()->SetSize(rect);
    ASSERT_TRUE(RunLoopUntil([&] { return Frame()->GetRect() == rect; }));
    ASSERT_FALSE(Frame()->IsLogShown());
    ASSERT_TRUE(Frame()->IsHighQuality());

    // Written a while after the last change, without closing.
    ASSERT_TRUE(RunLoopUntil([&] {
        // The file may not exist yet or may hold an earlier state, so the wait goes on until both
        // the last camera and the new width are in it.
        std::string text;
        return ReadWholeFile(File(), text) && text.find("127.0.76.12:5961") != std::string::npos &&
               text.find("\"width\": 1200") != std::string::npos;
    }));

    // Everything compared after the restart was copied before it, because the first frame and its
    // controls are gone.
    StopApp();
    StartApp();
    EXPECT_EQ(Listed(), listedBefore);
    EXPECT_TRUE(Frame()->GetCameraSources()[3].m_transport == raw) << "the protocol chosen for C";
    // The camera in row 2 was left alone and must have the default transport, so the choice made
    // for C has not spread.
    EXPECT_TRUE(Frame()->GetCameraSources()[2].m_transport == VISCATransport());
    EXPECT_EQ(Tiles(), tiles);
    EXPECT_FALSE(Frame()->IsLogShown());
    EXPECT_TRUE(Frame()->IsHighQuality());
    EXPECT_TRUE(Frame()->GetToolbar()->m_pHighQuality->GetValue());
    EXPECT_FALSE(Frame()->IsFrameMaximized());
    // Just the size is compared after the restart, not the position on the screen.
    EXPECT_TRUE(RunLoopUntil([&] { return Frame()->GetSize() == rect.GetSize(); }))
        << Frame()->GetSize().x << " x " << Frame()->GetSize().y;

    // Refresh starts from nothing and leaves the file as it was.
    std::string before;
    ASSERT_TRUE(ReadWholeFile(File(), before));
    wxCommandEvent refresh(wxEVT_BUTTON, Frame()->GetToolbar()->m_pRefresh->GetId());
    Frame()->GetToolbar()->m_pRefresh->GetEventHandler()->ProcessEvent(refresh);
    EXPECT_EQ(Frame()->GetCameraSourceCount(), 0);
    // The file is written some time after a change, so an unwanted write would not show at once.
    RunLoopFor(1200);
    std::string after;
    ASSERT_TRUE(ReadWholeFile(File(), after));
    EXPECT_EQ(after, before);
}

TEST_F(Station, AStationFileThatCannotBeReadStartsAFreshStationWithOneLogLine)
{
    ASSERT_TRUE(MakeDirectories(Folder()));
    std::string error;
    // This is well-formed JSON, but the address is a number where a text belongs, so it is the
    // content that must be refused and not the syntax.
    ASSERT_TRUE(WriteFileReplacing(File(), "{\"version\": 1, \"cameras\": [{\"address\": 5}]}", error)) << error;
    StartApp();
    EXPECT_EQ(Frame()->GetCameraSourceCount(), 0);
    ASSERT_TRUE(RunLoopUntil([&] { return Frame()->GetLogCtrl()->GetValue().Contains("could not be read"); }));
    // A second report would have time to arrive before the lines are counted.
    RunLoopFor(300);
    const wxString log = Frame()->GetLogCtrl()->GetValue();
    int lines = 0;
    for (const wxString& line : wxSplit(log, '\n'))
        lines += line.Contains("station file") ? 1 : 0;
    EXPECT_EQ(lines, 1) << log;
    // Kept aside, not lost.
    std::vector<std::string> names;
    // If the folder cannot be opened the list stays empty and the check below fails.
    if (DIR* d = opendir(Folder().c_str())) {
        while (dirent* e = readdir(d))
            names.push_back(e->d_name);
        closedir(d);
    }
    // Only the beginning of the name is compared; whatever follows the prefix is left open.
    EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                            [](const std::string& n) { return n.rfind("station.json.bad-", 0) == 0; }));
}

} // namespace
