/*
 * Checks the decoding of camera replies into MyCameraInfo: the version reply that identifies the
 * model, and the 16-byte block replies. Block builds a framed reply from its data bytes, Fresh
 * gives a record in its initial state, and ExpectFields compares members by name through the
 * CameraField table. Separate tests pin bit layouts, codes that must leave a member alone, and
 * refusal of wrong lengths. The last test fills records with marker values and compares them
 * before and after decoding, so that each block kind's field list and its decoder cannot drift
 * apart.
 */
#include "CameraFields.h"
#include "CameraReadout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// A 16-byte block reply with bytes 2 to 14 given.
Bytes Block(std::vector<unsigned char> data)
{
    // The two leading bytes, 13 data bytes and the terminator add up to 16. Shorter data is padded
    // with zeros, so a test need only give the bytes it cares about; data[0] is reply byte 2.
    Bytes b = {0x90, 0x50};
    data.resize(13, 0);
    b.insert(b.end(), data.begin(), data.end());
    b.push_back(0xFF);
    return b;
}

// Starts from InitCameraInfo so that members a decoder leaves alone have known values, such as
// m_nPTSpeed = 9.
MyCameraInfo Fresh()
{
    MyCameraInfo info;
    InitCameraInfo(info);
    return info;
}

// Going through the field table lets booleans and integers share one map, with true read as 1. The
// fatal check on an unknown name leaves only this helper, and the calling test carries on.
void ExpectFields(const MyCameraInfo& info, const std::map<std::string, int>& expected)
{
    for (const auto& [name, value] : expected) {
        const CameraField* f = FindCameraField(name.c_str());
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(f->Get(info), value) << name;
    }
}

// An unknown model still gets its flags from the family: 08 09 has extended colour but no tally,
// while an unknown family such as 12 has both. Known models may differ from their family, as 08 01
// and 11 03 lack extended colour.
TEST(ModelTable, Identification)
{
    struct Case {
        unsigned char family, model;
        const char* name;
        const char* lens;
        bool ext, tally;
    } cases[] = {
        {0x06, 0x10, "ZX-24", "", true, true},         {0x08, 0x01, "ZX-64", "QLB-04", false, false},
        {0x08, 0x09, "NO MODEL", "", true, false},     {0x01, 0x08, "ZX-06", "QLB-01", true, false},
        {0x02, 0x02, "ZX-08", "QLB-03", true, false},  {0x04, 0x14, "ZX-10", "", true, true},
        {0x11, 0x03, "ZX-65", "QLB-01", false, false}, {0x11, 0x07, "ZX-85", "", true, true},
        {0x03, 0x02, "NO MODEL", "", true, true},      {0x05, 0x01, "NO MODEL", "", true, false},
        {0x0A, 0x01, "NO MODEL", "", true, true},      {0x00, 0x01, "NO MODEL", "", true, true},
        {0x12, 0x01, "NO MODEL", "", true, true},      {0xFF, 0xFF, "NO MODEL", "", true, true},
    };
    for (const Case& c : cases) {
        CameraModel m = LookupCameraModel(c.family, c.model);
        // The casts make the bytes print as hex numbers and not as characters.
        SCOPED_TRACE(testing::Message() << std::hex << int(c.family) << " " << int(c.model));
        EXPECT_EQ(m.model, c.name);
        EXPECT_EQ(m.lensModel, c.lens);
        EXPECT_EQ(m.extColor, c.ext);
        EXPECT_EQ(m.hasTally, c.tally);
    }
}

TEST(VersionReply, FillsModelAndRomVersion)
{
    MyCameraInfo info = Fresh();
    Bytes reply = {0x90, 0x50, 0x00, 0x20, 0x06, 0x10, 0x01, 0x23, 0x02, 0xFF};
    // Bytes 4 and 5 (06 10) select the model. Bytes 6 and 7 (01 23) become the text "0123",
    // keeping the leading zero.
    ASSERT_TRUE(IdentifyCamera(reply.data(), 10, info));
    EXPECT_EQ(info.m_strModel, "ZX-24");
    EXPECT_EQ(info.m_strROMVersion, "0123");
    EXPECT_TRUE(info.m_bExtColor);
    EXPECT_TRUE(info.m_bHasTally);

    Bytes other = {0x90, 0x50, 0x00, 0x20, 0x08, 0x01, 0xAB, 0xCD, 0x02, 0xFF};
    // Reuses the filled record, so the second reply must overwrite the first. The digits a to f
    // come out in lower case.
    ASSERT_TRUE(IdentifyCamera(other.data(), 10, info));
    EXPECT_EQ(info.m_strLensModel, "QLB-04");
    EXPECT_EQ(info.m_strROMVersion, "abcd");

    // Only a length of exactly 10 is accepted. The buffer holds 10 bytes, so 11 must be refused
    // before anything is read.
    for (int len : {0, 9, 11}) {
        MyCameraInfo before = info;
        EXPECT_FALSE(IdentifyCamera(other.data(), len, info));
        EXPECT_EQ(info.m_strModel, before.m_strModel);
        EXPECT_EQ(info.m_strROMVersion, before.m_strROMVersion);
    }
}

TEST(BasicBlock, DecodesEveryField)
{
    MyCameraInfo info = Fresh();
    //         b2    b3    b4    b5    b6    b7    b8    b9    b10   b11   b12   b13   b14
    Bytes b = Block({0xA5, 0x3A, 0x0B, 0x0C, 0xD0, 0x27, 0x1E, 0x0F, 0x0D, 0x0E, 0x7C, 0x5B, 0x06});
    // Gains are split over two bytes: red 0xAB is the low nibble of byte 3 (0x3A) and that of byte
    // 4 (0x0B), while blue 0xCD is the low nibble of byte 5 and the high nibble of byte 6. Byte 12
    // (0x7C) gives aperture 7 and gain 13, one more than its low nibble. Byte 13 (0x5B, 01011 011)
    // gives brightness 11 and noise reduction 3.
    ASSERT_TRUE(DecodeBasicBlock(b.data(), 16, info));
    ExpectFields(info, {{"m_bImageFlip", 1},
                        {"m_nPTDirection", 3},
                        {"m_nFocusMode", 3},
                        {"m_bDZoom", 1},
                        {"m_nWBMode", 3},
                        {"m_nRedGain", 0xAB},
                        {"m_nBlueGain", 0xCD},
                        {"m_nExposureMode", 10},
                        {"m_nGainLimit", 7},
                        {"m_nExpComp", 0xEF},
                        {"m_nShutter", 13},
                        {"m_nIris", 14},
                        {"m_nAperture", 7},
                        {"m_nGain", 13},
                        {"m_nBright", 11},
                        {"m_nNR", 3},
                        {"m_nTally", 15},
                        {"m_nDisplay", 0}});
}

// Many codes are translated and not stored as they come. Focus sits in bits 3-2 of byte 2, where
// 0, 1 and 2 become 2, 3 and 34, and code 3 has no mapping. Tally and display share byte 14 in the
// same two-bit fashion.
TEST(BasicBlock, CodeMappingsAndUnchangedCodes)
{
    struct Case {
        int byte; // 2, 7 or 14
        unsigned char value;
        const char* field;
        int expected; // -100: unchanged
    } cases[] = {
        {2, 0x00, "m_nFocusMode", 2},     {2, 0x04, "m_nFocusMode", 3},       {2, 0x08, "m_nFocusMode", 34},
        {2, 0x0C, "m_nFocusMode", -100},  {2, 0x00, "m_nPTDirection", 2},     {7, 0x00, "m_nExposureMode", 0},
        {7, 0x10, "m_nExposureMode", 13}, {7, 0x20, "m_nExposureMode", 10},   {7, 0x30, "m_nExposureMode", 11},
        {7, 0x40, "m_nExposureMode", 3},  {7, 0x50, "m_nExposureMode", -100}, {7, 0x70, "m_nExposureMode", -100},
        {14, 0x00, "m_nTally", 5},        {14, 0x04, "m_nTally", 15},         {14, 0x08, "m_nTally", 0},
        {14, 0x0C, "m_nTally", -100},     {14, 0x00, "m_nDisplay", 3},        {14, 0x01, "m_nDisplay", 2},
        {14, 0x02, "m_nDisplay", 0},      {14, 0x03, "m_nDisplay", -100},
    };
    for (const Case& c : cases) {
        MyCameraInfo info = Fresh();
        const CameraField* f = FindCameraField(c.field);
        // 77 is not a result of any mapping listed above, so finding it afterwards proves that the
        // member was not written.
        f->Set(info, 77);
        std::vector<unsigned char> data(13, 0);
        // The data starts at reply byte 2, hence the shift.
        data[c.byte - 2] = c.value;
        Bytes b = Block(data);
        ASSERT_TRUE(DecodeBasicBlock(b.data(), 16, info));
        EXPECT_EQ(f->Get(info), c.expected == -100 ? 77 : c.expected)
            << c.field << " from byte " << c.byte << " = " << int(c.value);
    }
}

TEST(BasicBlock, ExposureCompensationOffUnlessBitFour)
{
    MyCameraInfo info = Fresh();
    // Both low nibbles are F, yet bit 4 of byte 8 is clear, so the level is ignored and -1 stands
    // for off.
    Bytes off = Block({0, 0, 0, 0, 0, 0, 0x0F, 0x0F});
    ASSERT_TRUE(DecodeBasicBlock(off.data(), 16, info));
    EXPECT_EQ(info.m_nExpComp, -1);
    // With bit 4 set, zero nibbles are a real level of 0, which must stay distinct from off.
    Bytes on = Block({0, 0, 0, 0, 0, 0, 0x10, 0x00});
    ASSERT_TRUE(DecodeBasicBlock(on.data(), 16, info));
    EXPECT_EQ(info.m_nExpComp, 0);
}

TEST(PresetBlock, DecodesEveryField)
{
    MyCameraInfo info = Fresh();
    //         b2    b3    b4    b5    b6    b7    b8    b9    b10   b11   b12   b13   b14
    Bytes b = Block({0x88, 0x51, 0x92, 0x73, 0x54, 0x4F, 0x6A, 0x2B, 0x3F, 0x25, 0x31, 0xF9, 0x7E});
    // Near limit is a nibble plus one: 9 in the upper half of byte 4 (0x92) gives 10. Picture
    // effect doubles its code, so 2 in the upper half of byte 9 gives 4. Exposure compensation
    // reads 0xAB although bit 4 of byte 8 (0x6A) is clear, so its on flag is not where the basic
    // block has it. The day-night threshold is the low five bits of byte 14: 0x7E gives 30.
    ASSERT_TRUE(DecodePresetBlock(b.data(), 16, info));
    ExpectFields(info, {{"m_bImageFlip", 1},
                        {"m_nPTDirection", 2},
                        {"m_nFocusMode", 34},
                        {"m_bDZoom", 0},
                        {"m_nWBMode", 5},
                        {"m_nRedGain", 0x12},
                        {"m_nNearLimit", 10},
                        {"m_bSlowShutter", 1},
                        {"m_bBLC", 1},
                        {"m_bWDR", 1},
                        {"m_nBlueGain", 0x34},
                        {"m_bHRMode", 1},
                        {"m_nStabilizer", 2},
                        {"m_nExposureMode", 3},
                        {"m_nGainLimit", 15},
                        {"m_nGammaMode", 1},
                        {"m_nDefog", 2},
                        {"m_nExpComp", 0xAB},
                        {"m_nPictureEffect", 4},
                        {"m_bHighSensitivity", 1},
                        {"m_nShutter", 31},
                        {"m_bFreezeInPreset", 1},
                        {"m_nIris", 5},
                        {"m_nAperture", 3},
                        {"m_nGain", 2},
                        {"m_nBright", 31},
                        {"m_nNR", 1},
                        {"m_nDayNight", 2},
                        {"m_bDayNightAuto", 1},
                        {"m_nDayNightThreshold", 30}});
    // Byte 6 = 0x30 carries stabilizer code 3, byte 9 = 0x30 carries picture effect code 3, and
    // the rest are zero.
    Bytes day = Block({0, 0, 0, 0, 0x30, 0, 0, 0x30, 0, 0, 0, 0, 0x00});
    // A marker value, to show that a code without a mapping leaves the member as it was.
    info.m_nStabilizer = 42;
    ASSERT_TRUE(DecodePresetBlock(day.data(), 16, info));
    EXPECT_EQ(info.m_nDayNight, 3);
    EXPECT_EQ(info.m_nStabilizer, 42); // code 3: unchanged
    EXPECT_EQ(info.m_nPictureEffect, 6);
    // The zero nibble gives 1, so the stored near limit starts at 1 and not 0.
    EXPECT_EQ(info.m_nNearLimit, 1);
}

TEST(AdvancedBlock, DecodesEveryFieldAndSigns)
{
    MyCameraInfo info = Fresh();
    //         b2    b3    b4    b5    b6    b7    b8    b9    b10   b11   b12   b13   b14
    Bytes b = Block({0xE0, 0x85, 0x01, 0x03, 0x01, 0xFE, 0x18, 0x01, 0x02, 0x02, 0x3F, 0x21, 0x08});
    // Two sign formats occur in one block. Gamma offset has a sign bit and a magnitude, so 0x85 is
    // -5, whereas preset speed is two's complement, so 0xFE is -2.
    ASSERT_TRUE(DecodeAdvancedBlock(b.data(), 16, info));
    ExpectFields(info, {{"m_nChromaSuppress", 3},
                        {"m_nPTDirection", 3},
                        {"m_nGammaOffset", -5},
                        {"m_bActionLock", 1},
                        {"m_nPowerUpAction", 1},
                        {"m_bSmartFlip", 1},
                        {"m_nPresetSpeed", -2},
                        {"m_nPTMaxSpeed", 24},
                        {"m_bPTWithZoom", 1},
                        {"m_nAcceleration", 2},
                        {"m_nAudioInput", 2},
                        {"m_nAudioLineVol", 63},
                        {"m_nAudioMicVol", 33},
                        {"m_nTally", 0}});
    // Indexed by the code in byte 5: code 0 gives 3, 1 gives 2, 2 gives 0 and 3 gives 1.
    const int powerUp[4] = {3, 2, 0, 1};
    for (int code = 0; code < 4; ++code) {
        Bytes p = Block({0, 0x05, 0, static_cast<unsigned char>(code)});
        ASSERT_TRUE(DecodeAdvancedBlock(p.data(), 16, info));
        EXPECT_EQ(info.m_nPowerUpAction, powerUp[code]);
        // The same magnitude as above with the sign bit clear, so the result is positive.
        EXPECT_EQ(info.m_nGammaOffset, 5);
    }
}

TEST(ColorBlock, SevenValuesIncludingTheSplitLastOne)
{
    int v[7] = {};
    //         b2    b3    b4    b5    b6    b7    b8    b9    b10   b11   b12   b13   b14
    Bytes b = Block({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0xC1, 0xAD});
    // The first five values each join the low nibbles of two bytes, so 0x01 and 0x02 make 0x12.
    // The sixth takes its lower half from the high nibble of byte 13 (0xC1), which makes 0xBC and
    // leaves that byte's lowest bit for the seventh.
    ASSERT_TRUE(DecodeColorBlock(b.data(), 16, v));
    EXPECT_EQ(v[0], 0x12);
    EXPECT_EQ(v[1], 0x34);
    EXPECT_EQ(v[2], 0x56);
    EXPECT_EQ(v[3], 0x78);
    EXPECT_EQ(v[4], 0x9A);
    EXPECT_EQ(v[5], 0xBC);
    // hi: bit 0 of byte 13 (1) then bits 7-5 of byte 14 (101): 1101; lo: 1101.
    EXPECT_EQ(v[6], 0xDD);
}

TEST(Blocks, WrongLengthLeavesTheRecordUnchanged)
{
    // All data bits are set, so a decoder that wrote anything before checking the length would
    // disturb the values checked below.
    Bytes b = Block({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    for (int len : {0, 4, 15, 17}) {
        // The copy is capped at the 16 bytes available; for 17 the resize below supplies the extra
        // byte, so each length has a real buffer behind it.
        Bytes buf(b.begin(), b.begin() + std::min<size_t>(len, b.size()));
        buf.resize(len, 0xFF);
        MyCameraInfo info = Fresh();
        info.m_nRedGain = 9;
        int colors[7] = {1, 1, 1, 1, 1, 1, 1};
        EXPECT_FALSE(DecodeBasicBlock(buf.data(), len, info));
        EXPECT_FALSE(DecodePresetBlock(buf.data(), len, info));
        EXPECT_FALSE(DecodeAdvancedBlock(buf.data(), len, info));
        EXPECT_FALSE(DecodeColorBlock(buf.data(), len, colors));
        EXPECT_EQ(info.m_nRedGain, 9);
        // 9 is the initial pan-tilt speed set by InitCameraInfo.
        EXPECT_EQ(info.m_nPTSpeed, 9);
        EXPECT_EQ(colors[6], 1);
    }
}

TEST(BlockKinds, NamesAndDecoders)
{
    int count = 0;
    const CameraBlockKind* kinds = CameraBlockKinds(&count);
    // Fatal, because the loop below indexes the table up to this count.
    ASSERT_EQ(count, 5);
    const char* names[] = {"basic", "preset", "advanced", "color-gain", "color-hue"};
    for (int i = 0; i < count; ++i) {
        EXPECT_STREQ(kinds[i].name, names[i]);
        // The lookup must return the table's own entry and not a copy.
        EXPECT_EQ(FindCameraBlockKind(names[i]), &kinds[i]);
    }
    EXPECT_EQ(FindCameraBlockKind("basic")->decode, &DecodeBasicBlock);
    EXPECT_EQ(FindCameraBlockKind("preset")->decode, &DecodePresetBlock);
    EXPECT_EQ(FindCameraBlockKind("advanced")->decode, &DecodeAdvancedBlock);
    EXPECT_EQ(FindCameraBlockKind("sideways"), nullptr);
    // Names are case-sensitive, and a null name is answered with null.
    EXPECT_EQ(FindCameraBlockKind("Basic"), nullptr);
    EXPECT_EQ(FindCameraBlockKind(nullptr), nullptr);

    // The colour kinds fill their own array with what DecodeColorBlock reads.
    Bytes b = Block({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0xC1, 0xAD});
    int expected[7];
    ASSERT_TRUE(DecodeColorBlock(b.data(), 16, expected));
    // Two separate records, so that a colour kind writing into the other kind's array would be
    // seen.
    MyCameraInfo gain = Fresh(), hue = Fresh();
    ASSERT_TRUE(FindCameraBlockKind("color-gain")->decode(b.data(), 16, gain));
    ASSERT_TRUE(FindCameraBlockKind("color-hue")->decode(b.data(), 16, hue));
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(gain.m_nColorGain[k], expected[k]) << k;
        EXPECT_EQ(gain.m_nColorHue[k], 0) << k;
        EXPECT_EQ(hue.m_nColorHue[k], expected[k]) << k;
        EXPECT_EQ(hue.m_nColorGain[k], 0) << k;
    }
    for (int i = 0; i < count; ++i) {
        MyCameraInfo info = Fresh();
        // The length check must also hold when a decoder is reached through the table.
        EXPECT_FALSE(kinds[i].decode(b.data(), 15, info)) << kinds[i].name;
    }
}

// Every kind lists exactly the members its decoder writes: decoding leaves all
// other members alone, and each listed member is written by some block.
TEST(BlockKinds, FieldListsAreWhatTheDecodersFill)
{
    // Several bit patterns are needed because one reply may carry codes that leave a member
    // unchanged. Between them, each listed member has to change at least once.
    const std::vector<std::vector<unsigned char>> patterns = {
        std::vector<unsigned char>(13, 0x00),
        std::vector<unsigned char>(13, 0xFF),
        {0x5A, 0xA5, 0x5A, 0xA5, 0x5A, 0xA5, 0x5A, 0xA5, 0x5A, 0xA5, 0x5A, 0xA5, 0x5A},
        {0xA5, 0x5A, 0xA5, 0x5A, 0xA5, 0x5A, 0xA5, 0x5A, 0xA5, 0x5A, 0xA5, 0x5A, 0xA5},
        {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0xC1, 0xAD},
        {0x85, 0x13, 0x24, 0x35, 0x46, 0x57, 0x68, 0x79, 0x8A, 0x9B, 0xAC, 0xBD, 0xCE},
    };
    int fieldCount = 0;
    const CameraField* fields = CameraFields(&fieldCount);
    int count = 0;
    const CameraBlockKind* kinds = CameraBlockKinds(&count);
    for (int k = 0; k < count; ++k) {
        SCOPED_TRACE(kinds[k].name);
        std::set<std::string> listed;
        // The list of names ends with a null pointer.
        for (const char* const* name = kinds[k].fields; *name; ++name) {
            EXPECT_NE(FindCameraField(*name), nullptr) << *name;
            // insert reports false in second when the name was already in the set.
            EXPECT_TRUE(listed.insert(*name).second) << *name << " listed twice";
        }
        ASSERT_FALSE(listed.empty());
        std::set<std::string> written;
        for (const auto& pattern : patterns)
            for (int fill : {0, 1}) { // booleans start false, then true
                // Integers start at -7777 - f, a different marker for each field, so writing a
                // decoded value shows up as a change. A boolean has only two states and hides a
                // write of the value it already has, hence the run with each starting state.
                MyCameraInfo before;
                for (int f = 0; f < fieldCount; ++f)
                    fields[f].Set(before, fields[f].IsBool() ? fill : -7777 - f);
                MyCameraInfo after = before;
                Bytes b = Block(pattern);
                ASSERT_TRUE(kinds[k].decode(b.data(), 16, after));
                for (int f = 0; f < fieldCount; ++f) {
                    // An equal value counts as not written, for this pattern and starting state
                    // only.
                    if (fields[f].Get(after) == fields[f].Get(before))
                        continue;
                    EXPECT_TRUE(listed.count(fields[f].name)) << fields[f].name << " written but not listed";
                    // Collected over all patterns and fills, then compared with the list once both
                    // loops are done.
                    written.insert(fields[f].name);
                }
            }
        // The other direction: a listed name that no pattern could change is an error as well.
        for (const std::string& name : listed)
            EXPECT_TRUE(written.count(name)) << name << " listed but never written";
    }
}

} // namespace
