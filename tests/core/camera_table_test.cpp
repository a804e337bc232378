// The table of known cameras: sixteen at most, one per address, deletion
// moving later rows up, the selected camera following its row, and the
// transports chosen for cameras.
#include "CameraTable.h"

#include <gtest/gtest.h>

namespace {

// Different N give different addresses, and the address is what the table tells cameras apart by.
MyCameraSource Camera(int n, int connection = CONNECTION_IP)
{
    MyCameraSource source;
    source.m_strName = wxString::Format("Camera %d", n);
    source.m_strIPAddress = wxString::Format("10.0.0.%d:5961", n);
    source.m_strURL = source.m_strIPAddress;
    source.m_nConnectionType = connection;
    return source;
}

// The addresses of the used rows, in order.
std::vector<std::string> Addresses(CameraTable& table)
{
    std::vector<std::string> out;
    // Only rows below Count() are read; At() gives null beyond them.
    for (int i = 0; i < table.Count(); i++)
        out.push_back(table.At(i)->m_strIPAddress.ToStdString());
    return out;
}

TEST(CameraTable, KeepsSixteenCamerasOnePerAddress)
{
    CameraTable table;
    for (int n = 1; n <= 16; n++) {
        // Add returns the number of cameras after adding, so the new row is one less; its refusals
        // are separate ADD_ codes.
        ASSERT_EQ(table.Add(Camera(n)), n);
        EXPECT_EQ(table.Selected(), table.At(n - 1)) << "a new camera is selected";
    }
    EXPECT_EQ(table.Add(Camera(17)), CameraTable::ADD_FULL);
    EXPECT_EQ(table.RowOf("10.0.0.17:5961"), -1);

    CameraTable other;
    other.Add(Camera(1));
    // The same address under another name is refused as a duplicate, and the row already there
    // keeps its own name.
    MyCameraSource renamed = Camera(1);
    renamed.m_strName = "Another name";
    EXPECT_EQ(other.Add(renamed), CameraTable::ADD_DUPLICATE);
    EXPECT_EQ(other.Count(), 1);
    EXPECT_EQ(other.At(0)->m_strName, "Camera 1");
}

struct RemoveCase {
    const char* name;
    int selected; // row selected before, -1 none
    int removed;
    int selectedAfter; // row selected after, -1 none
    std::vector<std::string> rows;
};

class CameraTableRemove : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(CameraTableRemove, MovesLaterRowsUpAndKeepsTheSelectedCamera)
{
    const RemoveCase& c = GetParam();
    CameraTable table;
    for (int n = 1; n <= 3; n++)
        table.Add(Camera(n));
    // Selection is by pointer to a row of the table; null selects none.
    table.Select(c.selected >= 0 ? table.At(c.selected) : nullptr);
    // Copied before the removal, because afterwards the same row may hold another camera. In
    // "SelectedAfter" row 2 is selected and row 1 removed: camera 3 moves up to row 1 and the
    // selection must follow it there.
    const wxString selectedAddress = c.selected >= 0 ? table.At(c.selected)->m_strIPAddress : wxString();

    EXPECT_TRUE(table.Remove(c.removed));
    EXPECT_EQ(Addresses(table), c.rows);
    EXPECT_EQ(table.Selected(), c.selectedAfter >= 0 ? table.At(c.selectedAfter) : nullptr);
    if (c.selectedAfter >= 0) {
        EXPECT_EQ(table.Selected()->m_strIPAddress, selectedAddress) << "the same camera stays selected";
    }
    // The freed row is a fresh record again.
    const MyCameraSource& freed = table.Rows()[2];
    EXPECT_TRUE(freed.m_strIPAddress.empty());
    EXPECT_EQ(freed.m_nConnectionType, CONNECTION_IP);
    EXPECT_EQ(freed.m_nCameraNumber, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraTableRemove,
                         ::testing::Values(RemoveCase{"SelectedBefore", 0, 1, 0, {"10.0.0.1:5961", "10.0.0.3:5961"}},
                                           RemoveCase{"SelectedAfter", 2, 1, 1, {"10.0.0.1:5961", "10.0.0.3:5961"}},
                                           RemoveCase{"SelectedRemoved", 1, 1, -1, {"10.0.0.1:5961", "10.0.0.3:5961"}},
                                           RemoveCase{"LastRemoved", 0, 2, 0, {"10.0.0.1:5961", "10.0.0.2:5961"}},
                                           RemoveCase{"NoneSelected", -1, 0, -1, {"10.0.0.2:5961", "10.0.0.3:5961"}}),
                         [](const ::testing::TestParamInfo<RemoveCase>& info) { return std::string(info.param.name); });

TEST(CameraTable, RefusesRowsOutsideTheTable)
{
    CameraTable table;
    table.Add(Camera(1));
    EXPECT_FALSE(table.Remove(-1));
    // Row 1 is the first one after the only camera, so this checks the upper limit exactly.
    EXPECT_FALSE(table.Remove(1));
    EXPECT_EQ(table.At(1), nullptr);
    EXPECT_EQ(table.At(-1), nullptr);
    EXPECT_EQ(table.Count(), 1);
}

TEST(CameraTable, ClearForgetsCamerasSelectionAndDescriptors)
{
    CameraTable table;
    table.Add(Camera(1, CONNECTION_SERIAL));
    table.At(0)->m_nSerialFd = 7;
    table.Clear();
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(table.Selected(), nullptr);
    // The row itself has to be emptied, not just the count set to 0: a descriptor left behind
    // would pass to the next camera put there.
    EXPECT_EQ(table.Rows()[0].m_nSerialFd, 0);
    EXPECT_EQ(table.FindByAddress("10.0.0.1:5961"), nullptr);
    // The same camera may be added again afterwards.
    EXPECT_EQ(table.Add(Camera(1)), 1);
}

TEST(CameraTable, ATransportChosenForACameraHoldsForItsHostAndOutlivesItsRow)
{
    CameraTable table;
    const VISCATransport tcp = VISCATransport::Default(VISCATransportKind::RawTcp);
    table.Add(Camera(1));
    MyCameraSource second = Camera(1);
    // Only the port differs. As an address this is new, so Add accepts it, but the host is that of
    // the first camera.
    second.m_strIPAddress = "10.0.0.1:5962"; // another source of the same camera
    table.Add(second);
    table.Add(Camera(2));
    table.Add(Camera(3, CONNECTION_SERIAL));
    EXPECT_EQ(table.At(0)->m_transport, VISCATransport()) << "VISCA over IP on 52381 unless chosen";

    // Set through row 0 only; row 1 changes with it because it has the same host, and row 2 with
    // another host does not.
    EXPECT_TRUE(table.SetTransport(0, tcp));
    EXPECT_EQ(table.At(0)->m_transport, tcp);
    EXPECT_EQ(table.At(1)->m_transport, tcp) << "one host, one VISCA link";
    EXPECT_EQ(table.At(2)->m_transport, VISCATransport());
    EXPECT_FALSE(table.SetTransport(3, tcp)) << "a serial camera has no network transport";
    // Four cameras were added, so row 4 is just past the end.
    EXPECT_FALSE(table.SetTransport(4, tcp));

    // Refresh empties the table; the camera found again keeps its transport.
    table.Clear();
    // Added in the opposite order: camera 1 is now in row 1 and still has its TCP transport, while
    // camera 2 in row 0 has the default. The choice is kept by host and not by row.
    table.Add(Camera(2));
    table.Add(Camera(1));
    EXPECT_EQ(table.At(0)->m_transport, VISCATransport());
    EXPECT_EQ(table.At(1)->m_transport, tcp);
}

} // namespace
