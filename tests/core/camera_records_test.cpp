// The panel's sixteen camera records.
#include "CameraRecords.h"
#include "MyVISCASerialPort.h"

#include <gtest/gtest.h>

namespace {

// The address doubles as the name. Only a serial source gets a descriptor, and 9 is a recognisable
// value that the test expects to find again in the port.
MyCameraSource Source(const wxString& address, int connection = CONNECTION_IP)
{
    MyCameraSource s;
    s.m_strIPAddress = address;
    s.m_strName = address;
    s.m_nConnectionType = connection;
    s.m_nSerialFd = connection == CONNECTION_SERIAL ? 9 : 0;
    return s;
}

TEST(CameraRecords, AttachesSixteenCamerasEachWithItsTransport)
{
    CameraRecords records;
    // Starts as true so that the check below proves Attach has written it.
    bool existed = true;
    MyCameraInfo* serial = records.Attach(Source("/dev/ttyUSB0:81", CONNECTION_SERIAL), existed);
    ASSERT_NE(serial, nullptr);
    EXPECT_FALSE(existed);
    auto* port = dynamic_cast<MyVISCASerialPort*>(serial->m_pVISCA);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->m_nFd, 9);
    EXPECT_EQ(port->m_strAddress, "/dev/ttyUSB0:81");
    // The serial camera holds the first slot, so fifteen network cameras fill the remaining ones.
    for (int i = 1; i < CameraRecords::SLOTS; i++) {
        MyCameraInfo* ip = records.Attach(Source(wxString::Format("10.0.0.%d:5961", i)), existed);
        ASSERT_NE(ip, nullptr);
        EXPECT_EQ(ip->m_pVISCA->m_nConnectionType, CONNECTION_IP);
    }
    EXPECT_EQ(records.Count(), 16);
    EXPECT_EQ(records.Attach(Source("10.0.0.99:5961"), existed), nullptr) << "no seventeenth";
    // An address already attached gets its existing record back even when all slots are taken.
    EXPECT_EQ(records.Attach(Source("10.0.0.3:5961"), existed), records.Find("10.0.0.3:5961"));
    EXPECT_TRUE(existed);
}

TEST(CameraRecords, ResetFreesOnlyItsSlotOnce)
{
    CameraRecords records;
    bool existed = false;
    for (int i = 0; i < 7; i++)
        records.Attach(Source(wxString::Format("10.0.1.%d", i)), existed);
    MyCameraInfo* fifth = records.Find("10.0.1.5");
    // Slots are filled from 0 upwards, so the address ending in 5 is in slot 5.
    ASSERT_EQ(records.SlotOf(fifth), 5);
    // Values unlike the defaults, so that the reset can be seen.
    fifth->m_nRedGain = 200;
    fifth->m_bLoaded = true;
    const unsigned generation = records.Generation(5);

    EXPECT_TRUE(records.Reset("10.0.1.5"));
    EXPECT_EQ(records.Count(), 6);
    EXPECT_TRUE(fifth->m_strAddress.empty());
    EXPECT_EQ(fifth->m_pVISCA, nullptr);
    EXPECT_FALSE(fifth->m_bLoaded);
    EXPECT_EQ(fifth->m_nRedGain, 0);
    // The reset restores defaults and not plain zeros: this one is 9.
    EXPECT_EQ(fifth->m_nPTSpeed, 9);
    EXPECT_NE(records.Generation(5), generation) << "a read still running for the old camera is recognised";
    EXPECT_NE(records.Find("10.0.1.4"), nullptr);
    EXPECT_NE(records.Find("10.0.1.6"), nullptr);

    // The address went with the first reset, so a second one finds nothing and must not lower the
    // count again.
    EXPECT_FALSE(records.Reset("10.0.1.5"));
    EXPECT_EQ(records.Count(), 6);
    // The freed slot is the next one taken.
    EXPECT_EQ(records.SlotOf(records.Attach(Source("10.0.1.50"), existed)), 5);
}

} // namespace
