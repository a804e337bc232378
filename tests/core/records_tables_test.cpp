/*
 * Pins the copying rules of MyCameraSource, the starting state of MyCameraInfo and selected
 * entries of the value tables. The record tests first put distinct values into members, so that a
 * kept, copied or reset member can be told apart. The table tests concentrate on first entries,
 * gaps and index offsets, where a shifted row would show.
 */
#include "MyCameraInfo.h"
#include "ValueTables.h"

#include <gtest/gtest.h>

namespace {

TEST(CameraSource, AssignmentKeepsTheSerialDescriptorCopyTakesIt)
{
    MyCameraSource a;
    a.m_strName = "/dev/ttyUSB0:2";
    a.m_strIPAddress = a.m_strName;
    a.m_nConnectionType = CONNECTION_SERIAL;
    a.m_nCameraNumber = 2;
    a.m_nSerialFd = 7;
    a.m_nVideoWidth = 1920;

    MyCameraSource b;
    // A descriptor of its own, different from the source's 7, shows which one survives the
    // assignment.
    b.m_nSerialFd = 3;
    b = a;
    EXPECT_EQ(b.m_nSerialFd, 3);
    EXPECT_EQ(b.m_strIPAddress, "/dev/ttyUSB0:2");
    EXPECT_EQ(b.m_nConnectionType, CONNECTION_SERIAL);
    EXPECT_EQ(b.m_nCameraNumber, 2);
    EXPECT_EQ(b.m_nVideoWidth, 1920);

    MyCameraSource c(a);
    // Unlike assignment, copy construction leaves two objects holding the same descriptor number.
    EXPECT_EQ(c.m_nSerialFd, 7);

    MyCameraSource d;
    EXPECT_EQ(d.m_nConnectionType, CONNECTION_IP);
    EXPECT_EQ(d.m_nCameraNumber, 1);
    EXPECT_TRUE(d.m_strURL.empty());
}

TEST(CameraInfo, InitialisedAsThePanelDoes)
{
    MyCameraInfo info;
    // Values are dirtied first, so the checks below prove a reset and not just construction
    // defaults.
    info.m_nRedGain = 99;
    info.m_bLoaded = true;
    info.m_nColorHue[6] = 3;
    info.m_strAddress = "127.0.0.11:5961";
    info.m_nConnectionType = CONNECTION_IP;
    InitCameraInfo(info);
    EXPECT_EQ(info.m_nPTSpeed, 9);
    EXPECT_EQ(info.m_nZoomSpeed, 4);
    EXPECT_EQ(info.m_nFocusSpeed, 4);
    EXPECT_FALSE(info.m_bLoaded);
    EXPECT_EQ(info.m_nRedGain, 0);
    EXPECT_EQ(info.m_nColorHue[6], 0);
    EXPECT_EQ(info.m_nConnectionType, 0);
    EXPECT_TRUE(info.m_strAddress.empty());
    EXPECT_EQ(info.m_pVISCA, nullptr);
}

TEST(ValueTables, LookupsAtTheirEdges)
{
    EXPECT_EQ(table_iris[0], "CLOSE");
    EXPECT_EQ(IrisValueOfPosition(0), 0);
    // Position 0 stays 0, but from position 1 the values checked here run four ahead: 1 gives 5
    // and 13 gives 17.
    EXPECT_EQ(IrisValueOfPosition(1), 5);
    EXPECT_EQ(IrisValueOfPosition(13), 17);
    EXPECT_EQ(table_shutter_speed5994[11], "1/250");
    EXPECT_EQ(table_exposure_gain[6], "21.4dB");
    EXPECT_EQ(table_exposure_gain_limit[0], "10.7dB");
    EXPECT_EQ(table_stabilizer[1], "");
    EXPECT_EQ(table_WB_mode[9], "SODIUM OUT AUTO");

    // Results do not follow the order of the inputs: 3 gives 13, 36 gives 47 and 125 gives 12,
    // while 50 and 101 both give 0.
    EXPECT_EQ(PresetSpeedPosition(33), 43);
    EXPECT_EQ(PresetSpeedPosition(50), 0);
    EXPECT_EQ(PresetSpeedPosition(101), 0);
    EXPECT_EQ(PresetSpeedPosition(125), 12);
    EXPECT_EQ(PresetSpeedPosition(3), 13);
    EXPECT_EQ(PresetSpeedPosition(36), 47);

    for (int v : {1, 2, 5, 7, 9, 10, 11})
        EXPECT_EQ(near_limit_LUT[v - 1], 0) << v;
    for (int p = 0; p < 7; ++p)
        EXPECT_EQ(near_limit_LUT[near_limit_LUT_Inv[p] - 1], p);

    EXPECT_EQ(table_wb_mode[5], COM_WB_MANUAL);
    EXPECT_EQ(table_wb_mode[6], COM_WB_OUTDOOR_AUTO); // one-push trigger is skipped
    EXPECT_EQ(table_wb_mode[9], COM_WB_SODIUM_LAMP_OUTDOOR_AUTO);
}

} // namespace
