#include "MyVISCA.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

const char* C(const Bytes& b)
{
    return reinterpret_cast<const char*>(b.data());
}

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

TEST(Replies, GetPacketFindsTheMessageOfAReplyDatagram)
{
    MyVISCA v;
    Bytes reply = {0x01, 0x11, 0x00, 0x03, 0x00, 0x00, 0x00, 0x03, 0x90, 0x41, 0xFF};
    int payload = -1;
    char* msg = v.GetPacket(reinterpret_cast<char*>(reply.data()), 11, payload);
    ASSERT_EQ(msg, reinterpret_cast<char*>(reply.data()) + 8);
    EXPECT_EQ(payload, 3);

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
    EXPECT_EQ(MyVISCA::GetValue2(C(two), 5, c[0], c[1]), 0xAB);
    EXPECT_EQ(c[0], 0x0A);
    EXPECT_EQ(c[1], 0x0B);
    Bytes pq = {0x90, 0x50, 0x00, 0x00, 0x0C, 0x0D, 0xFF};
    EXPECT_EQ(MyVISCA::GetValue(C(pq), 7, c[0], c[1]), 0xCD);

    Bytes zoom = {0x90, 0x50, 0x01, 0x02, 0x03, 0x04, 0xFF};
    EXPECT_EQ(MyVISCA::GetValue(C(zoom), 7, c[0], c[1], c[2], c[3]), 0x01020304);
    EXPECT_EQ(MyVISCA::GetValue(C(zoom), 6, c[0], c[1], c[2], c[3]), -1);
    EXPECT_EQ(MyVISCA::GetValue(C(zoom), 8, c[0], c[1], c[2], c[3]), -1);
    Bytes syntax = {0x60, 0x02, 0x01, 0x02, 0x03, 0x04, 0xFF};
    EXPECT_EQ(MyVISCA::GetValue(C(syntax), 7, c[0], c[1], c[2], c[3]), -1);

    Bytes pt = {0x90, 0x50, 0x01, 0x02, 0x03, 0x04, 0x0F, 0x0E, 0x0D, 0x0C, 0xFF};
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
    EXPECT_EQ(MyVISCA::GetValue(nullptr, 7, c[0], c[1], c[2], c[3]), -1);
}

} // namespace
