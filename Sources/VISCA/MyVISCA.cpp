#include "MyVISCA.h"

#include <cctype>
#include <cstring>

const unsigned char VISCA_command[2] = {0x01, 0x00};
const unsigned char VISCA_inquiry[2] = {0x01, 0x10};
const unsigned char VISCA_reply[2] = {0x01, 0x11};

int MyVISCA::m_nSequenceNumber = 0;

VISCAReplyClass ClassifyReply(const unsigned char* msg, int len)
{
    if (!msg || len < 3 || msg[len - 1] != 0xFF)
        return REPLY_NONE;
    unsigned char b = msg[1];
    if (b >= 0x40 && b <= 0x4F)
        return REPLY_ACK;
    if (b == 0x50)
        return REPLY_INQUIRY;
    if (b >= 0x51 && b <= 0x5F)
        return REPLY_COMPLETION;
    if (b >= 0x60 && b <= 0x6F)
        return REPLY_ERROR;
    return REPLY_NONE;
}

MyVISCA::MyVISCA()
{
    std::memset(m_buffer, 0, sizeof(m_buffer));
    std::memset(m_message, 0, sizeof(m_message));
}

MyVISCA::~MyVISCA() = default;

namespace {
// The payload length a VISCA-over-IP header announces.
inline int DeclaredPayload(const unsigned char* b)
{
    return (b[2] << 8) | b[3];
}
inline bool IsReplyHeader(const unsigned char* b)
{
    return b[0] == VISCA_reply[0] && b[1] == VISCA_reply[1];
}
} // namespace

char* MyVISCA::GetPacket(char* buf, int len, int& payloadLength)
{
    payloadLength = 0;
    if (!buf || len < VISCA_HEADER_LENGTH)
        return nullptr;
    const unsigned char* b = reinterpret_cast<const unsigned char*>(buf);
    if (!IsReplyHeader(b))
        return nullptr;
    int payload = DeclaredPayload(b);
    if (payload > len - VISCA_HEADER_LENGTH)
        return nullptr; // the header promises more than arrived
    payloadLength = payload;
    return buf + VISCA_HEADER_LENGTH;
}

bool LocateVISCAMessage(const unsigned char* data, int len, VISCAMessageLocation& loc, std::string& error)
{
    loc = VISCAMessageLocation();
    // A VISCA message starts with 8x or 9x, never with a payload type.
    bool header = data && len >= VISCA_HEADER_LENGTH && (data[0] == 0x01 || data[0] == 0x02) && data[1] <= 0x20;
    if (!header) {
        loc.msg = data;
        loc.len = data ? len : 0;
        return true;
    }
    loc.datagram = true;
    loc.sequence = (unsigned(data[4]) << 24) | (unsigned(data[5]) << 16) | (unsigned(data[6]) << 8) | data[7];
    loc.msg = data + VISCA_HEADER_LENGTH;
    const int present = len - VISCA_HEADER_LENGTH;
    if (!IsReplyHeader(data)) {
        loc.len = present;
        return true;
    }
    const int declared = DeclaredPayload(data);
    if (declared > present) {
        error = "datagram shorter than its header says (" + std::to_string(declared) + " payload bytes declared, " +
                std::to_string(present) + " present)";
        return false;
    }
    loc.reply = true;
    loc.len = declared;
    return true;
}

int MyVISCA::GetPacketLength(int type)
{
    const VISCACatalogueEntry* e = FindVISCACommand(type);
    return e ? e->length : 0;
}

char* MyVISCA::SetVISCACommand(VISCA_COMMAND_TYPE type, int& length, unsigned char a1, unsigned char a2,
                               unsigned char a3, unsigned char a4, unsigned char a5, unsigned char a6, unsigned char a7,
                               unsigned char a8, unsigned char a9, unsigned char a10, unsigned char a11,
                               unsigned char a12, unsigned char a13, unsigned char a14, unsigned char a15,
                               unsigned char a16, unsigned char a17, unsigned char a18)
{
    length = 0;
    const unsigned char args[18] = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17, a18};
    const int built = BuildVISCAMessage(type, args, m_message);
    if (built == 0)
        return nullptr;

    const unsigned char* kind = IsVISCAInquiry(type) ? VISCA_inquiry : VISCA_command;
    m_buffer[0] = kind[0];
    m_buffer[1] = kind[1];
    m_buffer[2] = 0;
    m_buffer[3] = static_cast<unsigned char>(built);
    unsigned int seq = static_cast<unsigned int>(m_nSequenceNumber);
    m_buffer[4] = static_cast<unsigned char>(seq >> 24);
    m_buffer[5] = static_cast<unsigned char>(seq >> 16);
    m_buffer[6] = static_cast<unsigned char>(seq >> 8);
    m_buffer[7] = static_cast<unsigned char>(seq);
    length = built;
    return reinterpret_cast<char*>(m_message);
}

int BuildVISCAMessage(VISCA_COMMAND_TYPE type, const unsigned char args[18], unsigned char out[VISCA_MAX_MESSAGE])
{
    const VISCACatalogueEntry* e = FindVISCACommand(type);
    if (!e || e->length == 0 || e->length > VISCA_MAX_MESSAGE)
        return 0;
    std::memcpy(out, e->tmpl, e->length);
    for (int i = 0; i < e->slotCount; ++i) {
        const VISCAArgSlot& s = e->slots[i];
        const unsigned char v = s.argument >= 1 && s.argument <= 18 ? args[s.argument - 1] : 0;
        switch (s.kind) {
        case ARG_PLAIN:
            out[s.position] = v;
            break;
        case ARG_SPEED_ADD:
            out[s.position] = static_cast<unsigned char>(e->tmpl[s.position] + v);
            break;
        case ARG_SPEED_OR:
            out[s.position] = static_cast<unsigned char>(e->tmpl[s.position] | v);
            break;
        }
    }
    return e->length;
}

namespace {
inline bool IsSyntaxError(const char* msg)
{
    return static_cast<unsigned char>(msg[0]) == 0x60 && static_cast<unsigned char>(msg[1]) == 0x02;
}
inline int Nibble(char c)
{
    return static_cast<unsigned char>(c) & 0x0F;
}
} // namespace

int MyVISCA::GetValue(const char* msg, int len)
{
    if (!msg || len < 3)
        return -1;
    return static_cast<signed char>(msg[2]);
}

int MyVISCA::GetValue2(const char* msg, int len, char& b2, char& b3)
{
    if (!msg || len < 4)
        return -1;
    b2 = msg[2];
    b3 = msg[3];
    return Nibble(b2) * 16 + Nibble(b3);
}

int MyVISCA::GetValue(const char* msg, int len, char& b4, char& b5)
{
    if (!msg || len < 6)
        return -1;
    b4 = msg[4];
    b5 = msg[5];
    return Nibble(b4) * 16 + Nibble(b5);
}

int MyVISCA::GetValue(const char* msg, int len, char& p, char& q, char& r, char& s)
{
    if (!msg || len != 7 || IsSyntaxError(msg))
        return -1;
    p = msg[2];
    q = msg[3];
    r = msg[4];
    s = msg[5];
    return (Nibble(p) << 24) | (Nibble(q) << 16) | (Nibble(r) << 8) | Nibble(s);
}

int MyVISCA::GetValue(const char* msg, int len, char& p1, char& p2, char& p3, char& p4, char& t1, char& t2, char& t3,
                      char& t4)
{
    if (!msg || len != 11 || IsSyntaxError(msg))
        return -1;
    p1 = msg[2];
    p2 = msg[3];
    p3 = msg[4];
    p4 = msg[5];
    t1 = msg[6];
    t2 = msg[7];
    t3 = msg[8];
    t4 = msg[9];
    return (Nibble(t1) << 24) | (Nibble(t2) << 16) | (Nibble(t3) << 8) | Nibble(t4);
}

bool MyVISCA::AcceptReplySequence(unsigned int sequence)
{
    if (sequence != static_cast<unsigned int>(m_nSequenceNumber))
        return false;
    m_nSequenceNumber = m_nSequenceNumber >= 255 ? 0 : m_nSequenceNumber + 1;
    return true;
}

namespace {
const char kHexDigits[] = "0123456789abcdef";
} // namespace

wxString FormatBytes(const unsigned char* data, int len)
{
    wxString out;
    out.reserve(len * 3);
    for (int i = 0; i < len; ++i) {
        out += kHexDigits[data[i] >> 4];
        out += kHexDigits[data[i] & 0x0F];
        out += ' ';
    }
    return out;
}

std::string FormatHex(const unsigned char* data, int len)
{
    std::string out;
    for (int i = 0; i < len; ++i) {
        if (i)
            out += ' ';
        out += kHexDigits[data[i] >> 4];
        out += kHexDigits[data[i] & 0x0F];
    }
    return out;
}

bool ParseHexBytes(const std::string& text, std::vector<unsigned char>& out, std::string& error)
{
    out.clear();
    std::string digits;
    for (char c : text) {
        if (c == ' ' || c == ',' || c == ':' || c == '\t')
            continue;
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            error = std::string("not a hexadecimal digit: '") + c + "'";
            return false;
        }
        digits += c;
    }
    if (digits.empty()) {
        error = "no bytes given";
        return false;
    }
    if (digits.size() % 2) {
        error = "odd number of hexadecimal digits";
        return false;
    }
    for (size_t i = 0; i < digits.size(); i += 2)
        out.push_back(static_cast<unsigned char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return true;
}
