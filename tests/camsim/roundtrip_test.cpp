// Round trip between two independent implementations: settings are set in a
// running tavlin-camsim with VISCA commands over UDP, the camera's block and
// version replies are fetched over UDP and decoded by the core library's
// decoders, and the decoded record must hold what was set.
//
// Addresses (this program only): controller 127.0.51.1 (ephemeral ports,
// the simulator runs with --reply-port 0); cameras 127.0.51.2 to 127.0.51.9,
// one per test as written in each test.
#include <gtest/gtest.h>

#include "CameraReadout.h"
#include "MyCameraInfo.h"

#include "SimHarness.h"

using namespace camsim_test;

namespace {

const char* kLocal = "127.0.51.1";

// The values index the inquiry list in the test below, so kHue, the fifth, asks with 81 19 7E 7E
// 04 FF. Keep the two in the same order.
enum Block { kBasic, kPreset, kAdvanced, kGain, kHue };

// One setting and the value it must decode to. A row fills intField or boolField and leaves the
// other null; colour rows leave both null and use colour as the array index.
struct Row {
    const char* commands; // separated by '|'
    Block block;
    // Pointers to members of the settings record let one loop compare different fields; the test
    // applies them to the MyCameraInfo that the decoders fill.
    int MyCameraSettings::*intField;
    bool MyCameraSettings::*boolField;
    int colour; // for kGain and kHue: the entry
    // For boolField rows this is 1 or 0, for the others the number itself; -1 stands for exposure
    // compensation switched off.
    int expected;
};

// Each macro expands to three initialisers, for intField, boolField and colour in that order, so a
// row written with four parts fills the six members of Row. A change to the order of those members
// must be made here too.
#define INT(f) &MyCameraSettings::f, nullptr, 0
#define BOOL(f) nullptr, &MyCameraSettings::f, 0
#define COLOUR(i) nullptr, nullptr, i

// The rows run in order on one camera, and settings stay until a later row changes them. Several
// settings are moved more than once, as with the image flip set to 1 and then 0, so a decoder that
// returned a constant would fail. Larger numbers travel as low nibbles: 05 0A is 0x5A, and 0C 08
// is 0xC8, or 200. The gamma offset has a sign byte before its two digits: 01 00 05 is -5, and 00
// 03 07 is 0x37.
const Row kRows[] = {
    // basic block
    {"81 01 04 66 02 FF", kBasic, BOOL(m_bImageFlip), 1},
    {"81 01 04 66 03 FF", kBasic, BOOL(m_bImageFlip), 0},
    {"81 01 16 07 03 FF", kBasic, INT(m_nPTDirection), 3},
    {"81 01 16 07 02 FF", kBasic, INT(m_nPTDirection), 2},
    {"81 01 04 38 03 FF", kBasic, INT(m_nFocusMode), 3},
    {"81 01 04 38 22 FF", kBasic, INT(m_nFocusMode), 34},
    {"81 01 04 38 02 FF", kBasic, INT(m_nFocusMode), 2},
    {"81 01 04 06 02 FF", kBasic, BOOL(m_bDZoom), 1},
    {"81 01 04 35 05 FF", kBasic, INT(m_nWBMode), 5},
    {"81 01 04 43 00 00 05 0A FF", kBasic, INT(m_nRedGain), 0x5A},
    {"81 01 04 44 00 00 0A 05 FF", kBasic, INT(m_nBlueGain), 0xA5},
    {"81 01 04 39 00 FF", kBasic, INT(m_nExposureMode), 0},
    {"81 01 04 39 0D FF", kBasic, INT(m_nExposureMode), 13},
    {"81 01 04 39 0A FF", kBasic, INT(m_nExposureMode), 10},
    {"81 01 04 39 0B FF", kBasic, INT(m_nExposureMode), 11},
    {"81 01 04 39 03 FF", kBasic, INT(m_nExposureMode), 3},
    {"81 01 04 2C 0A FF", kBasic, INT(m_nGainLimit), 10},
    {"81 01 04 3E 02 FF|81 01 04 4E 00 00 00 0B FF", kBasic, INT(m_nExpComp), 11},
    {"81 01 04 3E 03 FF", kBasic, INT(m_nExpComp), -1},
    {"81 01 04 4A 00 00 01 03 FF", kBasic, INT(m_nShutter), 0x13},
    {"81 01 04 4B 00 00 00 0E FF", kBasic, INT(m_nIris), 0x0E},
    {"81 01 04 4C 00 00 00 07 FF", kBasic, INT(m_nGain), 7},
    {"81 01 04 4D 00 00 01 05 FF", kBasic, INT(m_nBright), 0x15},
    {"81 01 04 53 03 FF", kBasic, INT(m_nNR), 3},
    {"81 01 04 42 00 00 00 0C FF", kBasic, INT(m_nAperture), 12},
    {"81 01 7E 01 0A 01 0F FF", kBasic, INT(m_nTally), 15},
    {"81 01 7E 01 0A 01 00 FF", kBasic, INT(m_nTally), 0},
    {"81 01 7E 01 0A 01 05 FF", kBasic, INT(m_nTally), 5},
    {"81 01 14 05 03 FF", kBasic, INT(m_nDisplay), 3},
    {"81 01 14 05 00 FF", kBasic, INT(m_nDisplay), 0},
    {"81 01 14 05 02 FF", kBasic, INT(m_nDisplay), 2},
    // preset block
    {"81 01 04 66 02 FF", kPreset, BOOL(m_bImageFlip), 1},
    {"81 01 04 38 03 FF", kPreset, INT(m_nFocusMode), 3},
    {"81 01 04 43 00 00 0C 03 FF", kPreset, INT(m_nRedGain), 0xC3},
    {"81 01 04 44 00 00 03 0C FF", kPreset, INT(m_nBlueGain), 0x3C},
    {"81 01 04 28 05 00 00 00 FF", kPreset, INT(m_nNearLimit), 5},
    {"81 01 04 28 10 00 00 00 FF", kPreset, INT(m_nNearLimit), 16},
    {"81 01 04 5A 02 FF", kPreset, BOOL(m_bSlowShutter), 1},
    {"81 01 04 33 02 FF", kPreset, BOOL(m_bBLC), 1},
    {"81 01 04 3D 02 FF", kPreset, BOOL(m_bWDR), 1},
    {"81 01 04 3D 03 FF", kPreset, BOOL(m_bWDR), 0},
    {"81 01 04 52 02 FF", kPreset, BOOL(m_bHRMode), 1},
    {"81 01 04 34 02 FF", kPreset, INT(m_nStabilizer), 2},
    {"81 01 04 34 00 FF", kPreset, INT(m_nStabilizer), 0},
    {"81 01 04 34 03 FF", kPreset, INT(m_nStabilizer), 3},
    {"81 01 04 39 0B FF", kPreset, INT(m_nExposureMode), 11},
    {"81 01 04 2C 06 FF", kPreset, INT(m_nGainLimit), 6},
    {"81 01 04 5B 01 FF", kPreset, INT(m_nGammaMode), 1},
    {"81 01 04 37 02 02 FF", kPreset, INT(m_nDefog), 2},
    {"81 01 04 37 03 00 FF", kPreset, INT(m_nDefog), 0},
    {"81 01 04 4E 00 00 00 09 FF", kPreset, INT(m_nExpComp), 9},
    {"81 01 04 63 04 FF", kPreset, INT(m_nPictureEffect), 4},
    {"81 01 04 63 02 FF", kPreset, INT(m_nPictureEffect), 2},
    {"81 01 04 5E 02 FF", kPreset, BOOL(m_bHighSensitivity), 1},
    {"81 01 04 4A 00 00 01 01 FF", kPreset, INT(m_nShutter), 0x11},
    {"81 01 14 06 02 FF", kPreset, BOOL(m_bFreezeInPreset), 1},
    {"81 01 04 4B 00 00 00 0A FF", kPreset, INT(m_nIris), 10},
    {"81 01 04 42 00 00 00 0F FF", kPreset, INT(m_nAperture), 15},
    {"81 01 04 4C 00 00 01 00 FF", kPreset, INT(m_nGain), 16},
    {"81 01 04 4D 00 00 00 03 FF", kPreset, INT(m_nBright), 3},
    {"81 01 04 53 05 FF", kPreset, INT(m_nNR), 5},
    {"81 01 04 01 02 FF", kPreset, INT(m_nDayNight), 2},
    {"81 01 04 01 03 FF", kPreset, INT(m_nDayNight), 3},
    {"81 01 04 51 02 FF", kPreset, BOOL(m_bDayNightAuto), 1},
    {"81 01 04 21 00 00 01 01 FF", kPreset, INT(m_nDayNightThreshold), 0x11},
    // advanced block
    {"81 01 04 5F 02 FF", kAdvanced, INT(m_nChromaSuppress), 2},
    {"81 01 16 07 03 FF", kAdvanced, INT(m_nPTDirection), 3},
    {"81 01 04 1E 00 00 00 01 00 05 FF", kAdvanced, INT(m_nGammaOffset), -5},
    {"81 01 04 1E 00 00 00 00 03 07 FF", kAdvanced, INT(m_nGammaOffset), 0x37},
    {"81 01 16 08 02 FF", kAdvanced, BOOL(m_bActionLock), 1},
    {"81 01 16 08 03 FF", kAdvanced, BOOL(m_bActionLock), 0},
    {"81 11 04 07 03 FF", kAdvanced, INT(m_nPowerUpAction), 3},
    {"81 11 04 07 02 FF", kAdvanced, INT(m_nPowerUpAction), 2},
    {"81 11 04 07 01 FF", kAdvanced, INT(m_nPowerUpAction), 1},
    {"81 11 04 07 00 FF", kAdvanced, INT(m_nPowerUpAction), 0},
    {"81 11 04 06 02 FF", kAdvanced, BOOL(m_bSmartFlip), 1},
    {"81 11 04 08 0C FF", kAdvanced, INT(m_nPresetSpeed), 12},
    {"81 11 04 09 10 FF", kAdvanced, INT(m_nPTMaxSpeed), 16},
    {"81 01 16 00 02 FF", kAdvanced, BOOL(m_bPTWithZoom), 1},
    {"81 01 16 09 02 FF", kAdvanced, INT(m_nAcceleration), 2},
    {"81 01 14 01 02 FF", kAdvanced, INT(m_nAudioInput), 2},
    {"81 01 14 02 2A FF", kAdvanced, INT(m_nAudioLineVol), 42},
    {"81 01 14 03 11 FF", kAdvanced, INT(m_nAudioMicVol), 17},
    {"81 01 7E 01 0A 01 0F FF", kAdvanced, INT(m_nTally), 15},
    // colour blocks: every entry, including the two that are split over bytes 12 to 14
    {"81 01 04 1F 49 00 00 0A 05 FF", kGain, COLOUR(0), 0xA5},
    {"81 01 04 1F 49 00 01 01 04 FF", kGain, COLOUR(1), 0x14},
    {"81 01 04 1F 49 00 02 0C 08 FF", kGain, COLOUR(2), 200},
    {"81 01 04 1F 49 00 03 08 00 FF", kGain, COLOUR(3), 128},
    {"81 01 04 1F 49 00 04 0F 0F FF", kGain, COLOUR(4), 255},
    {"81 01 04 1F 49 00 05 0B 07 FF", kGain, COLOUR(5), 0xB7},
    {"81 01 04 1F 49 00 06 0C 03 FF", kGain, COLOUR(6), 0xC3},
    {"81 01 04 1F 49 00 06 0F 0E FF", kGain, COLOUR(6), 0xFE},
    {"81 01 04 49 00 00 00 09 FF", kGain, COLOUR(0), 9},
    {"81 01 04 1F 4F 00 00 00 01 FF", kHue, COLOUR(0), 1},
    {"81 01 04 1F 4F 00 05 0E 01 FF", kHue, COLOUR(5), 0xE1},
    {"81 01 04 1F 4F 00 06 07 0F FF", kHue, COLOUR(6), 0x7F},
    {"81 01 04 1F 4F 00 06 08 01 FF", kHue, COLOUR(6), 0x81},
    {"81 01 04 4F 00 00 00 0D FF", kHue, COLOUR(0), 13},
};

// Cuts a command list at '|': "A|B" gives "A" and "B". Text with no bar comes back whole as one
// piece, and empty text as one empty piece, so the result holds at least one element.
std::vector<std::string> Split(const std::string& s)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t bar = s.find('|', start);
        // On the last piece bar is npos, so bar - start is a very large count; substr stops at the
        // end of the string.
        out.push_back(s.substr(start, bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return out;
}

TEST(CamsimRoundTrip, BlockRepliesDecodeToWhatWasSet)
{
    SimProcess sim({"--ip", "127.0.51.2", "--reply-port", "0"}, 1);
    ASSERT_EQ(sim.Lines().size(), 1u);
    UdpPeer peer(kLocal);
    ASSERT_TRUE(peer.Bound());
    const char* cam = "127.0.51.2";
    const char* inquiries[] = {"81 19 7E 7E 00 FF", "81 19 7E 7E 01 FF", "81 19 7E 7E 02 FF", "81 19 7E 7E 03 FF",
                               "81 19 7E 7E 04 FF"};
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.commands);
        for (const std::string& c : Split(row.commands)) {
            // Do returns the acknowledgement and the completion. Checking the completion here
            // means the setting is in force before the block is asked for, and a refused command
            // fails at its own row.
            auto replies = peer.Do(cam, Hex(c));
            ASSERT_EQ(replies.size(), 2u);
            ASSERT_EQ(ToHex(replies[1]), "90 51 FF");
        }
        Bytes msg = peer.Ask(cam, Hex(inquiries[row.block]));
        // The decoders get the whole message, with its leading 90 and closing FF counted in the
        // sixteen bytes.
        ASSERT_EQ(msg.size(), 16u);
        MyCameraInfo info;
        // A record that starts from the initial values each time keeps one row's decoded result
        // from passing as the next one's.
        InitCameraInfo(info);
        int n = static_cast<int>(msg.size());
        // Each decoder gets only the reply of its own block. Gain and hue replies share a decoder,
        // so the array passed in decides which setting is filled.
        switch (row.block) {
        case kBasic:
            ASSERT_TRUE(DecodeBasicBlock(msg.data(), n, info));
            break;
        case kPreset:
            ASSERT_TRUE(DecodePresetBlock(msg.data(), n, info));
            break;
        case kAdvanced:
            ASSERT_TRUE(DecodeAdvancedBlock(msg.data(), n, info));
            break;
        case kGain:
            ASSERT_TRUE(DecodeColorBlock(msg.data(), n, info.m_nColorGain));
            break;
        case kHue:
            ASSERT_TRUE(DecodeColorBlock(msg.data(), n, info.m_nColorHue));
            break;
        }
        // The macros leave both pointers null for colour rows, so those fall through to the last
        // two branches, where the block tells gain from hue.
        if (row.intField)
            EXPECT_EQ(info.*(row.intField), row.expected);
        else if (row.boolField)
            EXPECT_EQ(info.*(row.boolField) ? 1 : 0, row.expected);
        else if (row.block == kGain)
            EXPECT_EQ(info.m_nColorGain[row.colour], row.expected);
        else
            EXPECT_EQ(info.m_nColorHue[row.colour], row.expected);
    }
}

TEST(CamsimRoundTrip, VersionReplyIdentifiesTheModelSetByOption)
{
    // Options after a comma belong to the address before them. The second camera has none and the
    // third no rom, so their expected values show the defaults, among them ROM version 0123.
    SimProcess sim({"--ip", "127.0.51.3,model=0801,rom=0456", "--ip", "127.0.51.4", "--ip", "127.0.51.5,model=0809",
                    "--reply-port", "0"},
                   3);
    ASSERT_EQ(sim.Lines().size(), 3u);
    UdpPeer peer(kLocal);
    // What one version reply must decode to. extColor and tally are set by no option here; the
    // decoder works them out from the version reply.
    struct Case {
        const char* cam;
        const char* model;
        const char* lens;
        bool extColor, tally;
        const char* rom;
    } cases[] = {
        {"127.0.51.3", "ZX-64", "QLB-04", false, false, "0456"},
        {"127.0.51.4", "ZX-24", "", true, true, "0123"},
        {"127.0.51.5", "NO MODEL", "", true, false, "0123"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cam);
        Bytes msg = peer.Ask(c.cam, Hex("81 09 00 02 FF"));
        MyCameraInfo info;
        InitCameraInfo(info);
        // A model code without a name of its own, such as 0809, still counts as identified: the
        // call returns true and the name becomes "NO MODEL".
        ASSERT_TRUE(IdentifyCamera(msg.data(), static_cast<int>(msg.size()), info));
        EXPECT_EQ(info.m_strModel, c.model);
        EXPECT_EQ(info.m_strLensModel, c.lens);
        EXPECT_EQ(info.m_bExtColor, c.extColor);
        EXPECT_EQ(info.m_bHasTally, c.tally);
        EXPECT_EQ(info.m_strROMVersion, c.rom);
    }
}

} // namespace
