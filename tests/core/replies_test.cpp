/*
 * Checks how camera replies are taken apart, from raw bytes to a number. GetPacket and
 * LocateVISCAMessage find the message behind an optional 8-byte header, ClassifyReply sorts it,
 * and the GetValue family reads numbers out of inquiry answers. Hand-written byte tables feed each
 * step separately, so a failure points at one step. The hex text helpers are tested in both
 * directions, and one of them also labels failures in the classification table.
 */
#include "MyVISCA.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// The tables use unsigned char because 0x90 in braces would not fit a signed char, while the
// GetValue calls take char pointers. The result points into the vector, so the vector must outlive
// its use.
const char* C(const Bytes& b)
{
    return reinterpret_cast<const char*>(b.data());
}

// The high half of byte 1 picks the class: 4 acknowledge, 5 completion, 6 error, with the 0x50 row
// set apart as an inquiry answer. The closing 0xFF is needed too, so 90 41 alone gives REPLY_NONE.
TEST(Replies, ClassesByByteOne)
{
    struct Case {
        Bytes msg;
        VISCAReplyClass cls;
    } cases[] = {
        {{0x90, 0x41, 0xFF}, REPLY_ACK},
        {{0x90, 0x4F, 0xFF}, REPLY_ACK},
        {{0x90, 0x50, 0x02, 0xFF}, REPLY_INQUIRY},
        {{0x90, 0x51, 0xFF}, REPLY_COMPLETION},
        {{0x90, 0x5F, 0xFF}, REPLY_COMPLETION},
        {{0x90, 0x60, 0x02, 0xFF}, REPLY_ERROR},
        {{0x90, 0x62, 0x41, 0xFF}, REPLY_ERROR},
        {{0x90, 0x38, 0xFF}, REPLY_NONE},
        {{0x90, 0x70, 0xFF}, REPLY_NONE},
        {{0x90, 0x41}, REPLY_NONE},       // no terminator
        {{0x90, 0x41, 0x00}, REPLY_NONE}, // not terminated by FF
        {{0x90}, REPLY_NONE},
        {{}, REPLY_NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyReply(c.msg.data(), static_cast<int>(c.msg.size())), c.cls)
            << FormatBytes(c.msg.data(), c.msg.size());
    EXPECT_EQ(ClassifyReply(nullptr, 3), REPLY_NONE);
}

// The pointer returned lies in the caller's buffer and is not a copy. Bytes 0 and 1 must be 01 11,
// bytes 2 and 3 hold the payload length, and the message starts at offset 8.
TEST(Replies, GetPacketFindsTheMessageOfAReplyDatagram)
{
    MyVISCA v;
    Bytes reply = {0x01, 0x11, 0x00, 0x03, 0x00, 0x00, 0x00, 0x03, 0x90, 0x41, 0xFF};
    int payload = -1;
    char* msg = v.GetPacket(reinterpret_cast<char*>(reply.data()), 11, payload);
    ASSERT_EQ(msg, reinterpret_cast<char*>(reply.data()) + 8);
    EXPECT_EQ(payload, 3);

    // Refusal gives null and a length of 0. In the third row 0x0010 declares 16 bytes, but only 11
    // - 8 = 3 follow the header.
    struct Bad {
        Bytes datagram;
        const char* why;
    } bad[] = {
        {{0x01, 0x10, 0x00, 0x03, 0x00, 0x00, 0x00, 0x03, 0x90, 0x41, 0xFF}, "inquiry payload type"},
        {{0x01, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x03, 0x90, 0x41, 0xFF}, "command payload type"},
        {{0x01, 0x11, 0x00, 0x10, 0x00, 0x00, 0x00, 0x03, 0x90, 0x41, 0xFF}, "header promises 16 bytes"},
        {{0x01, 0x11, 0x00}, "shorter than the header"},
        {{0x90, 0x41, 0xFF}, "bare message"},
    };
    for (Bad& b : bad) {
        // Set to -1 again so that the 0 checked below must come from this call.
        payload = -1;
        EXPECT_EQ(v.GetPacket(reinterpret_cast<char*>(b.datagram.data()), static_cast<int>(b.datagram.size()), payload),
                  nullptr)
            << b.why;
        EXPECT_EQ(payload, 0) << b.why;
    }
    EXPECT_EQ(v.GetPacket(nullptr, 20, payload), nullptr);
}

TEST(Replies, ValueForms)
{
    char c[8];
    Bytes one = {0x90, 0x50, 0xFE, 0xFF};
    EXPECT_EQ(MyVISCA::GetValue(C(one), 4), -2); // signed byte
    Bytes two = {0x90, 0x50, 0x0A, 0x0B, 0xFF};
    // Each byte carries four bits, so 0x0A * 16 + 0x0B = 0xAB. The two halves also come back
    // through the references.
    EXPECT_EQ(MyVISCA::GetValue2(C(two), 5, c[0], c[1]), 0xAB);
    EXPECT_EQ(c[0], 0x0A);
    EXPECT_EQ(c[1], 0x0B);
    // At 7 bytes this form joins the halves at offsets 4 and 5: 0x0C and 0x0D give 0xCD.
    Bytes pq = {0x90, 0x50, 0x00, 0x00, 0x0C, 0x0D, 0xFF};
    EXPECT_EQ(MyVISCA::GetValue(C(pq), 7, c[0], c[1]), 0xCD);

    Bytes zoom = {0x90, 0x50, 0x01, 0x02, 0x03, 0x04, 0xFF};
    // Whole bytes are joined here, high one first; joining four-bit halves would give 0x1234. The
    // length must be exactly 7.
    EXPECT_EQ(MyVISCA::GetValue(C(zoom), 7, c[0], c[1], c[2], c[3]), 0x01020304);
    EXPECT_EQ(MyVISCA::GetValue(C(zoom), 6, c[0], c[1], c[2], c[3]), -1);
    EXPECT_EQ(MyVISCA::GetValue(C(zoom), 8, c[0], c[1], c[2], c[3]), -1);
    // Length and terminator fit, so only the leading 60 02 in place of 90 50 can cause the
    // refusal.
    Bytes syntax = {0x60, 0x02, 0x01, 0x02, 0x03, 0x04, 0xFF};
    EXPECT_EQ(MyVISCA::GetValue(C(syntax), 7, c[0], c[1], c[2], c[3]), -1);

    Bytes pt = {0x90, 0x50, 0x01, 0x02, 0x03, 0x04, 0x0F, 0x0E, 0x0D, 0x0C, 0xFF};
    // The result holds just the last four data bytes. The first four reach the caller only through
    // the references, hence the check of c[0].
    EXPECT_EQ(MyVISCA::GetValue(C(pt), 11, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]), 0x0F0E0D0C);
    EXPECT_EQ(c[0], 0x01);
    EXPECT_EQ(MyVISCA::GetValue(C(pt), 10, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]), -1);
    Bytes ptSyntax = pt;
    ptSyntax[0] = 0x60;
    ptSyntax[1] = 0x02;
    EXPECT_EQ(MyVISCA::GetValue(C(ptSyntax), 11, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]), -1);
}

TEST(Replies, ShortOrMissingBuffersGiveMinusOne)
{
    char c[8];
    Bytes tiny = {0x90, 0x50};
    EXPECT_EQ(MyVISCA::GetValue(C(tiny), 2), -1);
    EXPECT_EQ(MyVISCA::GetValue2(C(tiny), 2, c[0], c[1]), -1);
    EXPECT_EQ(MyVISCA::GetValue(C(tiny), 2, c[0], c[1]), -1);
    EXPECT_EQ(MyVISCA::GetValue(nullptr, 7), -1);
    // 7 is a length this form accepts, so the null pointer alone must cause the refusal.
    EXPECT_EQ(MyVISCA::GetValue(nullptr, 7, c[0], c[1], c[2], c[3]), -1);
}

// A buffer counts as a datagram when it has at least 8 bytes, byte 0 is 01 or 02 and byte 1 is at
// most 20 hex; otherwise all of it is a bare message with sequence 0. For a reply the header's
// length sets len. For other datagrams it is the size minus 8, so a command declaring 9 bytes with
// 3 present gives 3.
TEST(Replies, LocateMessageWithOrWithoutHeader)
{
    struct Case {
        Bytes data;
        int offset; // where the message starts in DATA
        int len;
        bool datagram, reply;
        unsigned int sequence;
        const char* why;
    } cases[] = {
        {{0x01, 0x11, 0x00, 0x03, 0x01, 0x02, 0x03, 0x04, 0x90, 0x41, 0xFF},
         8,
         3,
         true,
         true,
         0x01020304u,
         "reply datagram"},
        {{0x01, 0x11, 0x00, 0x03, 0x00, 0x00, 0x00, 0x07, 0x90, 0x41, 0xFF, 0x00, 0x00},
         8,
         3,
         true,
         true,
         7u,
         "reply datagram with trailing bytes: the header's length counts"},
        {{0x01, 0x11, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, 8, 0, true, true, 0u, "reply header, empty payload"},
        {{0x01, 0x10, 0x00, 0x05, 0x00, 0x00, 0x00, 0x09, 0x81, 0x09, 0x04, 0x47, 0xFF},
         8,
         5,
         true,
         false,
         9u,
         "inquiry datagram"},
        {{0x01, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00, 0x01, 0x81, 0x01, 0xFF},
         8,
         3,
         true,
         false,
         1u,
         "command header whose length is not checked"},
        {{0x02, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x01}, 8, 1, true, false, 2u, "control datagram"},
        {{0x90, 0x41, 0xFF}, 0, 3, false, false, 0u, "bare acknowledge"},
        {{0x90, 0x50, 0x00, 0x20, 0x06, 0x10, 0x01, 0x23, 0x02, 0xFF}, 0, 10, false, false, 0u, "bare version reply"},
        {{0x01, 0x11, 0x00, 0x03, 0x00, 0x00, 0x00}, 0, 7, false, false, 0u, "shorter than a header: bare"},
        {{0x01, 0x21, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x90}, 0, 9, false, false, 0u, "byte 1 above 20: bare"},
        {{0x03, 0x11, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x90}, 0, 9, false, false, 0u, "byte 0 not 01/02: bare"},
    };
    for (const Case& c : cases) {
        VISCAMessageLocation loc;
        std::string error;
        ASSERT_TRUE(LocateVISCAMessage(c.data.data(), static_cast<int>(c.data.size()), loc, error)) << c.why;
        EXPECT_EQ(loc.msg, c.data.data() + c.offset) << c.why;
        EXPECT_EQ(loc.len, c.len) << c.why;
        EXPECT_EQ(loc.datagram, c.datagram) << c.why;
        EXPECT_EQ(loc.reply, c.reply) << c.why;
        EXPECT_EQ(loc.sequence, c.sequence) << c.why;
        EXPECT_EQ(error, "") << c.why;
    }
}

TEST(Replies, LocateRejectsAReplyShorterThanItsHeaderSays)
{
    Bytes data = {0x01, 0x11, 0x00, 0x10, 0x00, 0x00, 0x00, 0x03, 0x90, 0x41, 0xFF};
    VISCAMessageLocation loc;
    std::string error;
    EXPECT_FALSE(LocateVISCAMessage(data.data(), static_cast<int>(data.size()), loc, error));
    EXPECT_EQ(error, "datagram shorter than its header says (16 payload bytes declared, 3 present)");
    // One byte short of what is announced is short too.
    data[3] = 0x04;
    EXPECT_FALSE(LocateVISCAMessage(data.data(), static_cast<int>(data.size()), loc, error));
    EXPECT_EQ(error, "datagram shorter than its header says (4 payload bytes declared, 3 present)");
    // The high byte of the length counts.
    data[2] = 0x01;
    // 0x0103 is 259. The low byte alone would be 3, which matches the bytes present, so ignoring
    // the high byte would let this datagram through.
    data[3] = 0x03;
    EXPECT_FALSE(LocateVISCAMessage(data.data(), static_cast<int>(data.size()), loc, error));
    EXPECT_EQ(error, "datagram shorter than its header says (259 payload bytes declared, 3 present)");
}

TEST(Replies, HexTextBothWays)
{
    Bytes msg = {0x81, 0x01, 0x04, 0x07, 0x25, 0xFF};
    EXPECT_EQ(FormatHex(msg.data(), 6), "81 01 04 07 25 ff");
    EXPECT_EQ(FormatHex(msg.data(), 1), "81");
    EXPECT_EQ(FormatHex(msg.data(), 0), "");
    EXPECT_EQ(FormatBytes(msg.data(), 6).ToStdString(), "81 01 04 07 25 ff ");

    // Digits are paired in order and separators skipped, so a space may even split a byte: "8 1"
    // still gives 0x81.
    for (const char* text : {"81 01 04 07 25 ff", "81010407 25FF", "8 1 0 1 0 4 0 7 2 5 f f", "81,01:04\t07 25 Ff"}) {
        Bytes out = {0x55}; // earlier contents are dropped
        std::string error;
        ASSERT_TRUE(ParseHexBytes(text, out, error)) << text << ": " << error;
        EXPECT_EQ(out, msg) << text;
        EXPECT_EQ(FormatHex(out.data(), static_cast<int>(out.size())), "81 01 04 07 25 ff") << text;
    }
    // A 0x prefix is refused because x is no digit, and text made of separators alone counts as
    // empty.
    struct Bad {
        const char* text;
        const char* error;
    } bad[] = {
        {"81 0g", "not a hexadecimal digit: 'g'"},
        {"0x81", "not a hexadecimal digit: 'x'"},
        {"81 0", "odd number of hexadecimal digits"},
        {"", "no bytes given"},
        {" ,: ", "no bytes given"},
    };
    for (const Bad& b : bad) {
        Bytes out;
        std::string error;
        EXPECT_FALSE(ParseHexBytes(b.text, out, error)) << b.text;
        EXPECT_EQ(error, b.error) << b.text;
    }
}

} // namespace
