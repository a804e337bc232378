/*
 * Checks how VISCA commands become bytes on the wire and how replies are tied back to them.
 * Hand-written cases pass through Encode, which pads the arguments, calls SetVISCACommand and
 * turns the result into hex text for comparison. A sweep over the whole catalogue then applies
 * structural rules to each entry and compares the bare message with the one BuildVISCADatagram
 * wraps in a header. The remaining tests cover values with no entry, leftover arguments in a
 * reused MyVISCA object, and the header's byte order and reply matching.
 */
#include "MyVISCA.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Each byte becomes two lower-case digits and a space, the last one included, so expected strings
// must end in a space.
std::string Hex(const unsigned char* p, int n)
{
    return FormatBytes(p, n).ToStdString();
}

struct EncodeCase {
    VISCA_COMMAND_TYPE type;
    // Position matters, not just order. The pan-tilt rows fill the first eight places because the
    // bytes after 06 01 come from a9 and a10. Some leading arguments are dropped: COM_GAMMA_OFFSET
    // with 1 to 6 sends 00 00 00 04 05 06.
    std::vector<unsigned char> args; // a1, a2, ...
    const char* message;
};

// The vector is taken by value so that it can be padded here without touching the shared case
// table. A null message becomes an empty string, which matches no expected row.
std::string Encode(MyVISCA& v, VISCA_COMMAND_TYPE type, std::vector<unsigned char> a, int& len)
{
    // Indexing up to a[17] below needs 18 elements. Omitted arguments therefore count as zero, as
    // for COM_FOCUS_FAR.
    a.resize(18, 0);
    char* msg = v.SetVISCACommand(type, len, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11],
                                  a[12], a[13], a[14], a[15], a[16], a[17]);
    return msg ? Hex(reinterpret_cast<unsigned char*>(msg), len) : std::string();
}

// One case per way of placing arguments, with the bytes written out by hand.
const EncodeCase kCases[] = {
    {COM_ZOOM_TELE, {5}, "81 01 04 07 25 ff "},
    {COM_ZOOM_WIDE, {7}, "81 01 04 07 37 ff "},
    {COM_FOCUS_NEAR, {3}, "81 01 04 08 33 ff "},
    {COM_FOCUS_FAR, {0}, "81 01 04 08 20 ff "},
    // Out-of-range speeds show the two forms: zoom adds, focus combines bits.
    {COM_ZOOM_TELE, {0x30}, "81 01 04 07 50 ff "},
    {COM_FOCUS_FAR, {0x30}, "81 01 04 08 30 ff "},
    {COM_POWER_ON, {}, "81 01 04 00 02 ff "},
    {COM_AE_RESPONSE, {9}, "81 01 04 5d 09 ff "},
    {COM_TALLY_ENABLE, {}, "81 01 7e 01 0a 01 05 ff "},
    {COM_MEMORY_RECALL, {0x7f}, "81 01 04 3f 02 7f ff "},
    {COM_SWING_SET, {3}, "81 11 04 01 00 03 ff "},
    {COM_SYS_MENU_ENTER, {}, "81 01 7e 01 02 00 01 ff "},
    {COM_DE_FOG_ON, {2}, "81 01 04 37 02 02 ff "},
    {COM_VIDEO_SYSTEM_SET, {8}, "81 01 06 35 00 08 ff "},
    {COM_IR_RECEIVE_RETURN_OFF, {}, "81 01 7d 01 13 00 00 ff "},
    {COM_ZOOM_DIRECT, {1, 2, 3, 4}, "81 01 04 47 01 02 03 04 ff "},
    {COM_WB_R_GAIN_DIRECT, {0xA, 0xB}, "81 01 04 43 00 00 0a 0b ff "},
    {COM_COLOR_HUE_DIRECT, {6}, "81 01 04 4f 00 00 00 06 ff "},
    {COM_PAN_TILT_DRIVE_UP, {1, 2, 3, 4, 5, 6, 7, 8, 0x18, 0x14}, "81 01 06 01 18 14 03 01 ff "},
    {COM_PAN_TILT_DRIVE_STOP, {0, 0, 0, 0, 0, 0, 0, 0, 9, 9}, "81 01 06 01 09 09 03 03 ff "},
    {COM_PAN_TILT_ZOOM_DRIVE_LEFT, {2, 0, 0, 0, 0, 0, 0, 0, 5, 6}, "81 01 16 01 05 06 01 03 02 ff "},
    {COM_PAN_TILT_ZOOM_DRIVE_STOP, {1, 0, 0, 0, 0, 0, 0, 0, 9, 10}, "81 01 16 01 09 0a 03 03 01 ff "},
    {COM_ZOOM_FOCUS, {1, 2, 3, 4, 5, 6, 7, 8}, "81 01 04 47 01 02 03 04 05 06 07 08 ff "},
    {COM_PAN_TILT_ZOOM_D_DRIVE_DOWN, {}, "81 01 16 04 00 00 03 02 00 00 00 00 ff "},
    {COM_PAN_TILT_DRIVE_ABSOLUTE_POSITION,
     {0, 0, 0, 0, 0, 0, 0, 0, 0x18, 0x14, 1, 2, 3, 4, 5, 6, 7, 8},
     "81 01 06 02 18 14 01 02 03 04 05 06 07 08 ff "},
    {COM_PAN_TILT_LIMIT_CLEAR,
     {0, 0, 0, 0, 0, 0, 0, 0, 9, 1, 7, 0xF, 0xF, 0xF, 7, 0xF, 0xF, 0xF},
     "81 01 06 07 01 01 07 0f 0f 0f 07 0f 0f 0f ff "},
    {COM_GAMMA_OFFSET, {1, 2, 3, 4, 5, 6}, "81 01 04 1e 00 00 00 04 05 06 ff "},
    {COM_EX_COLOR_GAIN, {1, 2, 3, 4}, "81 01 04 1f 49 00 02 03 04 ff "},
    {COM_SMART_FLIP_ON, {}, "81 11 04 06 02 ff "},
    {INQ_ZOOM_POSITION, {}, "81 09 04 47 ff "},
    {INQ_COLOR_GAIN, {4}, "81 09 04 1f 49 04 ff "},
    {INQ_TALLY_LAMP, {}, "81 09 7e 01 0a ff "},
    {INQ_TALLY_LAMP_MODE, {}, "81 09 7e 01 0a 01 ff "},
    {INQ_BLOCK_COLOR_HUE, {}, "81 19 7e 7e 04 ff "},
    {INQ_VERSION, {}, "81 09 00 02 ff "},
    {INQ_CAM_VERSION, {}, "81 09 00 02 ff "},
    {INQ_SYS_MENU_MODE, {}, "81 09 06 06 ff "},
};

TEST(Catalogue, MessagesAreByteExact)
{
    MyVISCA v;
    for (const EncodeCase& c : kCases) {
        int len = 0;
        // Tele with speed 0x30 must give 0x20 + 0x30 = 0x50, while focus far gives 0x20 | 0x30 =
        // 0x30. The name lookup runs only when the comparison fails.
        EXPECT_EQ(Encode(v, c.type, c.args, len), c.message) << FindVISCACommand(c.type)->name;
        // The static length lookup must agree with the length the encoder reported.
        EXPECT_EQ(len, MyVISCA::GetPacketLength(c.type));
    }
}

TEST(Catalogue, EveryEntryIsAWellFormedMessage)
{
    int count = 0;
    const VISCACatalogueEntry* all = VISCACatalogue(&count);
    // Adding or removing a catalogue entry means changing this number too.
    EXPECT_EQ(count, 272);
    MyVISCA v;
    for (int i = 0; i < count; ++i) {
        const VISCACatalogueEntry& e = all[i];
        SCOPED_TRACE(e.name);
        int len = 0;
        char* raw = v.SetVISCACommand(e.type, len, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);
        // A fatal check, since the lines below read through the pointer.
        ASSERT_NE(raw, nullptr);
        auto* msg = reinterpret_cast<unsigned char*>(raw);
        EXPECT_GE(len, 5);
        EXPECT_LE(len, 15);
        EXPECT_EQ(msg[0], 0x81);
        EXPECT_EQ(msg[len - 1], 0xFF);
        // The arguments are all 1, so an 0xFF found here would come from the entry's fixed bytes.
        // It would end the message early for a receiver.
        for (int k = 1; k < len - 1; ++k)
            EXPECT_NE(msg[k], 0xFF) << "terminator inside the message at " << k;
        // Three sources must agree on what is an inquiry: the name prefix, IsVISCAInquiry and the
        // second message byte, 0x09 or 0x19.
        bool inquiryName = std::strncmp(e.name, "INQ_", 4) == 0;
        EXPECT_EQ(IsVISCAInquiry(e.type), inquiryName);
        EXPECT_EQ(msg[1] == 0x09 || msg[1] == 0x19, inquiryName);
        // Header: payload type by group, length, sequence number.
        const unsigned char ones[18] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        unsigned char datagram[VISCA_HEADER_LENGTH + VISCA_MAX_MESSAGE];
        ASSERT_EQ(BuildVISCADatagram(e.type, ones, 0, datagram), len + VISCA_HEADER_LENGTH);
        EXPECT_EQ(datagram[0], 0x01);
        EXPECT_EQ(datagram[1], inquiryName ? 0x10 : 0x00);
        EXPECT_EQ(datagram[2], 0x00);
        // One byte is enough here because messages are at most 15 bytes long, so the high length
        // byte stays 0.
        EXPECT_EQ(datagram[3], len);
        EXPECT_EQ(std::memcmp(datagram + VISCA_HEADER_LENGTH, msg, len), 0);
        // Comparing addresses also proves names unique: with a duplicate, the lookup could return
        // only one of the two entries.
        EXPECT_EQ(FindVISCACommandByName(e.name), &e);
        if (i > 0) {
            // Strictly ascending types rule out duplicates and keep the table in sorted order.
            EXPECT_LT(all[i - 1].type, e.type);
        }
    }
}

TEST(Catalogue, ValuesOutsideTheTableGiveNoMessage)
{
    MyVISCA v;
    for (int value : {0, -1, 0x0F0017, 0x060087, 0x0D0001, 0x100501, 0x100601, 0x0F0015, 0x7FFFFFFF}) {
        // Starts at a nonzero value so that the check below proves the call resets the length on
        // failure.
        int len = 99;
        EXPECT_EQ(v.SetVISCACommand(static_cast<VISCA_COMMAND_TYPE>(value), len), nullptr) << std::hex << value;
        EXPECT_EQ(len, 0);
        EXPECT_EQ(MyVISCA::GetPacketLength(value), 0);
    }
}

TEST(Catalogue, ArgumentsOfAnEarlierCallDoNotLeak)
{
    // One object serves all three calls, so bytes kept from the first would show up in the later
    // ones.
    MyVISCA v;
    int len = 0;
    Encode(v, COM_ZOOM_DIRECT, {1, 2, 3, 4}, len);
    EXPECT_EQ(Encode(v, COM_ZOOM_DIRECT, {}, len), "81 01 04 47 00 00 00 00 ff ");
    // A shorter message after a longer one must also end at its own terminator.
    EXPECT_EQ(Encode(v, COM_ZOOM_TELE, {}, len), "81 01 04 07 20 ff ");
}

TEST(Framing, DatagramCarriesSequenceNumberAndRepliesMatchOnlyTheirOwn)
{
    const unsigned char five[18] = {5};
    unsigned char datagram[VISCA_HEADER_LENGTH + VISCA_MAX_MESSAGE];
    // Speed 5 gives 0x20 + 5 = 0x25. The six message bytes appear as length 00 06, followed by
    // sequence 00 00 00 03.
    int len = BuildVISCADatagram(COM_ZOOM_TELE, five, 3, datagram);
    EXPECT_EQ(Hex(datagram, len), "01 00 00 06 00 00 00 03 81 01 04 07 25 ff ");

    // A reply is taken for the answer to the datagram whose number it carries.
    const unsigned char reply[] = {0x01, 0x11, 0x00, 0x03, 0x00, 0x00, 0x00, 0x03, 0x90, 0x41, 0xFF};
    VISCAHeader header;
    ASSERT_TRUE(ReadVISCAHeader(reply, sizeof reply, header));
    EXPECT_TRUE(header.Is(VISCA_reply));
    EXPECT_EQ(header.payloadLength, 3);
    EXPECT_FALSE(header.IsReplyTo(7));
    EXPECT_EQ(header.sequence, 3u);
    EXPECT_TRUE(header.IsReplyTo(3));
    // The datagram itself is no reply, whatever its number.
    ASSERT_TRUE(ReadVISCAHeader(datagram, len, header));
    // The number 3 matches here, so only the payload type can make this false.
    EXPECT_FALSE(header.IsReplyTo(3));
    // Seven bytes are one short of a full header.
    EXPECT_FALSE(ReadVISCAHeader(reply, VISCA_HEADER_LENGTH - 1, header));

    // The last number before the count starts afresh, and 0 again.
    WriteVISCAHeader(datagram, VISCA_reply, 3, 255);
    // Only the eight header bytes are passed although the length field says 3, so reading a header
    // does not require the payload to be present.
    ASSERT_TRUE(ReadVISCAHeader(datagram, VISCA_HEADER_LENGTH, header));
    EXPECT_TRUE(header.IsReplyTo(255));
    EXPECT_EQ(Hex(datagram, 8), "01 11 00 03 00 00 00 ff ");
    const unsigned char none[18] = {};
    len = BuildVISCADatagram(INQ_ZOOM_POSITION, none, 0, datagram);
    EXPECT_EQ(Hex(datagram, 8), "01 10 00 05 00 00 00 00 ");
    // Eight header bytes plus the five of the inquiry.
    EXPECT_EQ(len, 13);
    // Every byte of the number and the length, big-endian.
    WriteVISCAHeader(datagram, VISCA_control_command, 0x0102, 0x0A0B0C0D);
    EXPECT_EQ(Hex(datagram, 8), "02 00 01 02 0a 0b 0c 0d ");
    ASSERT_TRUE(ReadVISCAHeader(datagram, VISCA_HEADER_LENGTH, header));
    EXPECT_EQ(header.payloadLength, 0x0102);
    EXPECT_EQ(header.sequence, 0x0A0B0C0Du);
}

} // namespace
